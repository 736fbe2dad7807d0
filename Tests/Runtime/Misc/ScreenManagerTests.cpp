/*
 * Tests ScreenManagerIPhone. Each test starts the shared application, clears stored defaults, sets
 * a 640x960 screen and attaches a listener that records every window and screen rectangle the
 * manager reports. The tests check what an orientation turn changes and stores, and that requests
 * which change nothing stay silent. They check that resolution requests wait for
 * ApplyPendingChanges, and that the base ScreenManager keeps its fixed answers.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "Platform/AppKit/AppPaths.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/UserDefaults.h"
#include "Runtime/Math/Rectf.h"
#include "Runtime/Misc/PlayerPrefs.h"
#include "Runtime/Misc/ScreenManagerIPhone.h"

namespace
{
// Keeps every rectangle the manager reports, in call order, so tests can count the callbacks and
// inspect each one.
struct RectRecorder : ScreenRectListener
{
    std::vector<Rectf> windows;
    std::vector<Rectf> screens;
    void SetWindowRect(const Rectf& rect) override { windows.push_back(rect); }
    void SetScreenRect(const Rectf& rect) override { screens.push_back(rect); }
};

class ScreenManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The shared application is process-wide, and the first test reads its interface
        // orientation back after a turn.
        Application::Shared().Start(nullptr, true);
        // Empties the stored defaults so that keys written by an earlier test cannot satisfy or
        // break the preference checks below.
        UserDefaults::Standard().RemoveAll();
        // Portrait-shaped start, width 640 and height 960, which every size check in this fixture
        // compares against.
        m_Screen.SetScreenSize(640, 960);
        m_Screen.SetRectListener(&m_Rects);
    }
    ScreenManagerIPhone m_Screen;
    RectRecorder m_Rects;
};
} // namespace

TEST_F(ScreenManagerTest, OrientationTurnsTheSizeAndIsStored)
{
    EXPECT_EQ(m_Screen.GetScreenOrientation(), 1);
    EXPECT_EQ(m_Screen.GetWidth(), 640);
    EXPECT_EQ(m_Screen.GetHeight(), 960);
    // Orientation 3 swaps the reported size to 960x640. It should store that swapped size and a
    // full-screen flag of 0, send one window rect with the turned size, and keep the screen rect
    // at 640x960.
    m_Screen.RequestOrientation(3);
    EXPECT_EQ(m_Screen.GetWidth(), 960);
    EXPECT_EQ(m_Screen.GetHeight(), 640);
    EXPECT_EQ(PlayerPrefsGetInt("Screenmanager Resolution Width", 0), 960);
    EXPECT_EQ(PlayerPrefsGetInt("Screenmanager Resolution Height", 0), 640);
    EXPECT_EQ(PlayerPrefsGetInt("Screenmanager Is Fullscreen mode", -1), 0);
    ASSERT_EQ(m_Rects.windows.size(), 1u);
    EXPECT_EQ(m_Rects.windows[0], Rectf(0, 0, 960, 640));
    EXPECT_EQ(m_Rects.screens[0], Rectf(0, 0, 640, 960));
    EXPECT_EQ(Application::Shared().GetInterfaceOrientation(), 3);
    // Turns back to 1 because the shared application keeps its interface orientation into later
    // tests.
    m_Screen.RequestOrientation(1);
}

TEST_F(ScreenManagerTest, InvalidOrUnchangedOrientationChangesNothing)
{
    // 1 is already current, and 5 and -1 lie outside 1 to 4. None may send a rect or write the
    // stored width.
    for (int orientation : {1, 5, -1})
    {
        m_Screen.RequestOrientation(orientation);
        EXPECT_EQ(m_Screen.GetScreenOrientation(), 1) << orientation;
    }
    EXPECT_TRUE(m_Rects.windows.empty());
    EXPECT_FALSE(PlayerPrefsHasKey("Screenmanager Resolution Width"));
}

TEST_F(ScreenManagerTest, ResolutionRequestsApplyAtTheEndOfTheFrame)
{
    struct Case
    {
        int startOrientation;
        int width, height;
        int orientation;
    };
    // Each case gives start orientation, requested width and height, and expected orientation. A
    // wider request ends at 3 unless the start is 4, which stays; a taller request ends at 1; a
    // start of 0 stays 0.
    const Case kCases[] = {{2, 960, 640, 3}, {2, 100, 200, 1}, {3, 640, 960, 1}, {4, 300, 200, 3},
                           {4, 960, 640, 4}, {1, 640, 960, 1}, {0, 100, 200, 0}};
    for (const Case& c : kCases)
    {
        // A fresh manager per case, with no listener, so that no case inherits another's pending
        // request or orientation.
        ScreenManagerIPhone screen;
        screen.SetScreenSize(960, 640);
        screen.RequestOrientation(c.startOrientation);
        screen.RequestResolution(c.width, c.height, true, 60);
        // The request alone must not turn the screen; only ApplyPendingChanges may.
        EXPECT_EQ(screen.GetScreenOrientation(), c.startOrientation);
        screen.ApplyPendingChanges();
        EXPECT_EQ(screen.GetScreenOrientation(), c.orientation)
            << "from " << c.startOrientation << " asking " << c.width << "x" << c.height;
        // Applied once only.
        screen.RequestOrientation(c.startOrientation == 1 ? 2 : 1);
        // Turned by hand after the apply. A second ApplyPendingChanges must leave this
        // orientation, so the first apply has to consume the resolution request.
        int turned = screen.GetScreenOrientation();
        screen.ApplyPendingChanges();
        EXPECT_EQ(screen.GetScreenOrientation(), turned);
    }
}

TEST_F(ScreenManagerTest, CurrentResolutionIsPortraitShapedInEveryOrientation)
{
    for (int orientation : {1, 2, 3, 4})
    {
        m_Screen.RequestOrientation(orientation);
        // The current resolution stays 640x960 at 60 in every orientation, unlike GetWidth and
        // GetHeight, which swap.
        ScreenManager::Resolution resolution = m_Screen.GetCurrentResolution();
        EXPECT_EQ(resolution.width, 640);
        EXPECT_EQ(resolution.height, 960);
        EXPECT_EQ(resolution.refreshRate, 60);
    }
}

TEST(ScreenManagerBase, SizeIsStoredAndResolutionRequestsFail)
{
    // The base class stores the size, refuses immediate resolution changes, lists no resolutions
    // and keeps the cursor flag as given.
    ScreenManager screen;
    screen.SetSize(800, 600);
    EXPECT_EQ(screen.GetCurrentResolution().width, 800);
    EXPECT_FALSE(screen.SetResolutionImmediate(1, 1, false, 0));
    EXPECT_TRUE(screen.GetResolutions().empty());
    screen.SetCursorShown(false);
    EXPECT_FALSE(screen.GetCursorShown());
}
