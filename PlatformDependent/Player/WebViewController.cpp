/*
 * Builds a fixed-frame web view with a transparent Close button beneath it, wiring the button to
 * Close and load failures to WebViewDidFailLoad. Load adds both views to the main window and
 * starts the request, Close removes them and resumes the player, and the destructor removes them
 * in any case.
 */
#include "PlatformDependent/Player/WebViewController.h"

#include "Platform/AppKit/AppWindow.h"
#include "PlatformDependent/Player/DeviceServices.h"
#include "Runtime/Misc/Player.h"

namespace
{
// The web view spans y 16 to 448 and the button 448 to 480, both 320 points wide.
const AppRect kWebViewFrame = {0.0F, 16.0F, 320.0F, 432.0F};
const AppRect kCloseButtonFrame = {0.0F, 448.0F, 320.0F, 32.0F};
const unsigned int kWhite = 0xFFFFFFFF;
const unsigned int kClear = 0x00000000;
} // namespace

WebViewController::WebViewController() : m_WebView(kWebViewFrame), m_CloseButton(kCloseButtonFrame)
{
    m_WebView.SetBackgroundColor(kWhite);
    m_WebView.SetScalesPageToFit(true);
    m_WebView.SetDelegate(this);
    m_CloseButton.SetTitle("Close");
    m_CloseButton.SetBackgroundColor(kClear);
    m_CloseButton.AddTarget([this] { Close(); }, Button::kTouchUpInside);
}

WebViewController::~WebViewController()
{
    // Detaching the delegate first keeps the web view from calling into the object being
    // destroyed.
    m_WebView.SetDelegate(nullptr);
    m_WebView.RemoveFromSuperview();
    m_CloseButton.RemoveFromSuperview();
}

void WebViewController::Load(const std::string& url)
{
    // Without a main window the page still loads but is not shown.
    if (AppWindow* window = GetMainWindow())
    {
        window->AddSubview(&m_WebView);
        window->AddSubview(&m_CloseButton);
    }
    StatusBar::SetHidden(false);
    m_WebView.LoadRequest(url);
}

void WebViewController::Close()
{
    m_WebView.RemoveFromSuperview();
    m_CloseButton.RemoveFromSuperview();
    StatusBar::SetHidden(true);
    SetPlayerPause(kPlayerRunning);
}

void WebViewController::WebViewDidFailLoad(WebView& view, const std::string& localizedDescription)
{
    view.LoadHTMLString("<html><center><font size=+5 color='red'>An error occurred:<br>" + localizedDescription +
                            "</font></center></html>",
                        std::string());
}
