/*
 * Implements the web view's simulated loading, the button's touch-up action and a process-wide
 * status-bar flag. LoadRequest decides success or failure at once from the URL and the file
 * system. It then posts the delegate's finish or fail call to the main run loop, guarded by a weak
 * pointer to the view's alive token.
 */
#include "Platform/Services/WebView.h"

#include <sys/stat.h>

#include "Platform/AppKit/RunLoop.h"

namespace
{
// Hidden until SetHidden(false) is called.
bool gStatusBarHidden = true;

// The local file a URL names, or empty when it names none.
std::string LocalPath(const std::string& url)
{
    const std::string scheme = "file://";
    if (url.compare(0, scheme.size(), scheme) == 0)
        return url.substr(scheme.size());
    // An absolute path counts as local. Anything else, such as http URLs or relative paths, gives
    // empty and fails as offline.
    return !url.empty() && url[0] == '/' ? url : std::string();
}

bool IsReadableFile(const std::string& path)
{
    struct stat status;
    return !path.empty() && stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}
} // namespace

void WebView::LoadRequest(const std::string& url)
{
    m_RequestedURL = url;
    // Clears text loaded earlier, so GetHTML reflects only a later LoadHTMLString.
    m_HTML.clear();
    if (m_Delegate)
        m_Delegate->WebViewDidStartLoad(*this);
    std::string path = LocalPath(url);
    std::string failure;
    if (path.empty())
        failure = "The Internet connection appears to be offline.";
    else if (!IsReadableFile(path))
        failure = "The requested URL was not found on this server.";
    // The end is told later, as a real view finishes loading after the request returned.
    std::weak_ptr<int> alive = m_Alive;
    RunLoop::Main().Perform(
        [this, alive, failure]
        {
            // The delegate is read when the call runs, so a delegate set or cleared after the
            // request decides who hears the end.
            if (alive.expired() || !m_Delegate)
                return;
            if (failure.empty())
                m_Delegate->WebViewDidFinishLoad(*this);
            else
                m_Delegate->WebViewDidFailLoad(*this, failure);
        },
        false);
}

void WebView::LoadHTMLString(const std::string& html, const std::string&)
{
    m_HTML = html;
}

void Button::AddTarget(std::function<void()> action, int controlEvents)
{
    // One action is kept: a later touch-up target replaces the earlier one, and a call whose
    // events lack bit 64 is ignored.
    if (controlEvents & kTouchUpInside)
        m_Action = std::move(action);
}

void Button::SendTouchUpInside()
{
    if (m_Action)
        m_Action();
}

void StatusBar::SetHidden(bool hidden)
{
    gStatusBarHidden = hidden;
}

bool StatusBar::IsHidden()
{
    return gStatusBarHidden;
}
