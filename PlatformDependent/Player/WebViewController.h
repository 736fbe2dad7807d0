#pragma once
#include <string>

#include "Platform/Services/WebView.h"

// Shows a web page over the game: a full-width web view with a "Close" button below it, laid over the main
// window. Closing removes both and resumes the player. Nothing in the game opens one; it is offered to plug-ins
// that want an in-game page. Main thread.
class WebViewController : public WebView::Delegate
{
public:
    WebViewController();
    // Removes the views if they are still shown.
    ~WebViewController() override;
    WebViewController(const WebViewController&) = delete;
    WebViewController& operator=(const WebViewController&) = delete;

    // Adds the web view and then the button to the main window, shows the status bar and loads the URL.
    void Load(const std::string& url);
    // The close button's action: removes both views, hides the status bar, sets the player running.
    void Close();

    WebView& GetWebView() { return m_WebView; }
    Button& GetCloseButton() { return m_CloseButton; }

    // A page that fails shows its failure in red in the same view.
    void WebViewDidFailLoad(WebView& view, const std::string& localizedDescription) override;

private:
    WebView m_WebView;
    Button m_CloseButton;
};
