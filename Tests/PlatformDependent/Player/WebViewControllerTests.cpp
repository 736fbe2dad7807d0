/*
 * Checks the web view controller against a 320 by 480 main window. Constructing it lays out a web
 * view and a Close button. Load puts both into the window and shows the status bar, and the button
 * or the controller's destruction takes them out again. Loads finish later, so a test sees their
 * outcome only after RunLoopPass has run what was posted. The fixture hides the status bar first
 * so that the show and the hide can be observed.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "Platform/AppKit/AppWindow.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/RunLoop.h"
#include "PlatformDependent/Player/DeviceServices.h"
#include "PlatformDependent/Player/WebViewController.h"

namespace
{
class WebViewControllerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Application::Shared().Start(nullptr, true);
        SetMainWindow(&m_Window);
        // Starting hidden lets the tests see Load show the bar and closing hide it again.
        StatusBar::SetHidden(true);
    }
    // The window is a fixture member, so it is removed as main window before it is destroyed with
    // the fixture.
    void TearDown() override { SetMainWindow(nullptr); }
    // Runs what the views posted (the ends of loads).
    void RunLoopPass() { RunLoop::Main().RunPending(0.0); }

    AppWindow m_Window{AppRect{0, 0, 320, 480}};
};
} // namespace

TEST_F(WebViewControllerTest, ShowsThePageOverTheGameAndClosingRemovesIt)
{
    WebViewController controller;
    // The web view starts at 16 and is 432 high, so it ends at 448, where the 32-high button
    // starts: 16 + 432 + 32 = 480.
    EXPECT_EQ(controller.GetWebView().GetFrame(), (AppRect{0, 16, 320, 432}));
    EXPECT_EQ(controller.GetCloseButton().GetFrame(), (AppRect{0, 448, 320, 32}));
    EXPECT_EQ(controller.GetCloseButton().GetTitle(), "Close");
    EXPECT_EQ(controller.GetCloseButton().GetBackgroundColor(), 0u);
    EXPECT_EQ(controller.GetWebView().GetBackgroundColor(), 0xFFFFFFFFu);
    EXPECT_TRUE(controller.GetWebView().GetScalesPageToFit());

    // The process id keeps runs that happen at the same time from sharing one file.
    std::string page = "/tmp/oxbel-webview-" + std::to_string(getpid()) + ".html";
    std::ofstream(page) << "<html>news</html>";
    controller.Load("file://" + page);
    ASSERT_EQ(m_Window.GetSubviews().size(), 2u);
    EXPECT_EQ(m_Window.GetSubviews()[0], &controller.GetWebView());
    EXPECT_EQ(m_Window.GetSubviews()[1], &controller.GetCloseButton());
    EXPECT_FALSE(StatusBar::IsHidden());
    EXPECT_EQ(controller.GetWebView().GetRequestedURL(), "file://" + page);
    RunLoopPass();
    // The successful load writes no HTML of its own into the view.
    EXPECT_TRUE(controller.GetWebView().GetHTML().empty());

    controller.GetCloseButton().SendTouchUpInside();
    EXPECT_TRUE(m_Window.GetSubviews().empty());
    EXPECT_TRUE(StatusBar::IsHidden());
    unlink(page.c_str());
}

TEST_F(WebViewControllerTest, AFailedPageShowsTheErrorInRedAndCloseStillWorks)
{
    WebViewController controller;
    controller.Load("http://example.org/news");
    RunLoopPass();
    EXPECT_EQ(controller.GetWebView().GetHTML(),
              "<html><center><font size=+5 color='red'>An error occurred:<br>The Internet connection appears to be "
              "offline.</font></center></html>");
    controller.GetCloseButton().SendTouchUpInside();
    EXPECT_TRUE(m_Window.GetSubviews().empty());
}

TEST_F(WebViewControllerTest, DroppingTheControllerWhileShownRemovesItsViewsAndItsPendingLoad)
{
    {
        WebViewController controller;
        controller.Load("file:///nonexistent/page.html");
        EXPECT_EQ(m_Window.GetSubviews().size(), 2u);
    }
    EXPECT_TRUE(m_Window.GetSubviews().empty());
    // After the controller is gone, running the posted end of its load must not touch the
    // destroyed view.
    RunLoopPass(); // the load's end finds no view any more
}
