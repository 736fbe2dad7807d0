#pragma once
#include <functional>
#include <memory>
#include <string>

#include "Platform/AppKit/AppView.h"

// The platform's web view, as a stand-in: it shows no page, but records what it was asked to show (the URL
// of the last request, or the HTML text of the last page loaded from text) and tells its delegate how loading
// went. A request for a "file:" URL or an absolute path loads when the file exists and fails otherwise; other
// requests (no network here) fail with "The Internet connection appears to be offline.". Main thread.
class WebView : public AppView
{
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void WebViewDidStartLoad(WebView&) {}
        virtual void WebViewDidFinishLoad(WebView&) {}
        virtual void WebViewDidFailLoad(WebView&, const std::string& localizedDescription) = 0;
    };

    explicit WebView(const AppRect& frame) : AppView(frame) {}

    void SetDelegate(Delegate* delegate) { m_Delegate = delegate; }
    void SetBackgroundColor(unsigned int rgba) { m_BackgroundColor = rgba; }
    unsigned int GetBackgroundColor() const { return m_BackgroundColor; }
    void SetScalesPageToFit(bool scales) { m_ScalesPageToFit = scales; }
    bool GetScalesPageToFit() const { return m_ScalesPageToFit; }

    // The delegate hears of the start at once and of the end at the run loop's next pass.
    void LoadRequest(const std::string& url);
    void LoadHTMLString(const std::string& html, const std::string& baseURL);
    const std::string& GetRequestedURL() const { return m_RequestedURL; }
    const std::string& GetHTML() const { return m_HTML; }

private:
    Delegate* m_Delegate = nullptr;
    unsigned int m_BackgroundColor = 0xFFFFFFFF;
    bool m_ScalesPageToFit = false;
    std::string m_RequestedURL;
    std::string m_HTML;
    // Work posted for the view checks it is still alive.
    std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
};

// The platform's rounded-rectangle button: a title per state, a background colour, and an action sent when a
// touch ends inside it (control event 64). Main thread.
class Button : public AppView
{
public:
    static constexpr int kTouchUpInside = 64;

    explicit Button(const AppRect& frame) : AppView(frame) {}
    void SetTitle(const std::string& title) { m_Title = title; }
    const std::string& GetTitle() const { return m_Title; }
    void SetBackgroundColor(unsigned int rgba) { m_BackgroundColor = rgba; }
    unsigned int GetBackgroundColor() const { return m_BackgroundColor; }
    void AddTarget(std::function<void()> action, int controlEvents);
    // A touch that ends inside the button.
    void SendTouchUpInside();

private:
    std::string m_Title;
    unsigned int m_BackgroundColor = 0xFFFFFFFF;
    std::function<void()> m_Action;
};

// The status bar above the game, hidden while the game plays.
class StatusBar
{
public:
    static void SetHidden(bool hidden);
    static bool IsHidden();
};
