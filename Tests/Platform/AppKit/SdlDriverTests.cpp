#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>

#include "Platform/AppKit/AppDelegate.h"
#include "Platform/AppKit/AppKeyboard.h"
#include "Platform/AppKit/AppScreen.h"
#include "Platform/AppKit/AppTextInput.h"
#include "Platform/AppKit/AppTouch.h"
#include "Platform/AppKit/AppWindow.h"
#include "Platform/AppKit/Application.h"

namespace
{
struct Recorder : AppDelegate
{
    std::vector<AppTouchEvent> events;
    int resigned = 0;
    void TouchesChanged(const AppTouchEvent& event) override { events.push_back(event); }
    void WillResignActive() override { ++resigned; }
};

// SDL's dummy video driver stands in for a display, so the desktop driver runs without one.
class SdlDriverTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const char* display = getenv("DISPLAY");
        m_HadDisplay = display != nullptr;
        m_Display = display ? display : "";
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("DISPLAY", ":dummy", 1);
        AppScreen::Main().SetScale(2.0F);
        if (!Application::Shared().Start(&m_Recorder, false) || Application::Shared().IsHeadless())
            GTEST_SKIP() << "SDL's dummy video driver is not available";
        m_Window = SDL_CreateWindow("test", 0, 0, 640, 960, SDL_WINDOW_HIDDEN);
        ASSERT_NE(m_Window, nullptr);
    }
    void TearDown() override
    {
        if (m_Window)
            SDL_DestroyWindow(m_Window);
        Application::Shared().SetDelegate(nullptr);
        Application::Shared().Shutdown();
        unsetenv("SDL_VIDEODRIVER");
        if (m_HadDisplay)
            setenv("DISPLAY", m_Display.c_str(), 1);
        else
            unsetenv("DISPLAY");
    }
    void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1); }
    static SDL_Event Mouse(Uint32 type, Uint8 button, int x, int y)
    {
        SDL_Event event{};
        event.type = type;
        event.button.button = button;
        event.button.x = x;
        event.button.y = y;
        return event;
    }

    Recorder m_Recorder;
    SDL_Window* m_Window = nullptr;
    bool m_HadDisplay = false;
    std::string m_Display;
};
} // namespace

TEST_F(SdlDriverTest, MouseButtonsBecomeTouchesInWindowPoints)
{
    Push(Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 20, 40));
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 30;
    motion.motion.y = 40;
    motion.motion.state = SDL_BUTTON_LMASK;
    Push(motion);
    Push(Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 30, 40));
    Push(Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 30, 40)); // never went down: nothing
    Application::Shared().RunOnce(0.0);
    ASSERT_EQ(m_Recorder.events.size(), 3u);
    const AppTouch& began = m_Recorder.events[0].changed[0];
    EXPECT_EQ(began.phase, kAppTouchBegan);
    EXPECT_FLOAT_EQ(began.x, 10.0F);
    EXPECT_FLOAT_EQ(began.y, 20.0F);
    EXPECT_EQ(m_Recorder.events[1].changed[0].phase, kAppTouchMoved);
    EXPECT_FLOAT_EQ(m_Recorder.events[1].changed[0].x, 15.0F);
    EXPECT_EQ(m_Recorder.events[2].changed[0].phase, kAppTouchEnded);
    EXPECT_EQ(m_Recorder.events[2].changed[0].identity, began.identity);
}

TEST_F(SdlDriverTest, FingersBecomeTouchesAndFocusLossReachesTheDelegate)
{
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.windowID = SDL_GetWindowID(m_Window);
    finger.tfinger.fingerId = 5;
    finger.tfinger.x = 0.5F;
    finger.tfinger.y = 0.25F;
    Push(finger);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(focus);
    Application::Shared().RunOnce(0.0);
    ASSERT_EQ(m_Recorder.events.size(), 1u);
    EXPECT_FLOAT_EQ(m_Recorder.events[0].changed[0].x, 160.0F); // half of 640 pixels at scale 2
    EXPECT_FLOAT_EQ(m_Recorder.events[0].changed[0].y, 120.0F);
    EXPECT_EQ(m_Recorder.resigned, 1);
    Application::Shared().SetActive(true);
}

TEST_F(SdlDriverTest, TypedTextGoesToTheFocusedControl)
{
    AppWindow window(AppRect{0, 0, 320, 480});
    AppTextInput field(AppRect{0, 0, 320, 30}, false);
    window.AddSubview(&field);
    ASSERT_TRUE(field.BecomeFirstResponder());
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "ok", sizeof(text.text.text));
    Push(text);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    EXPECT_FALSE(Application::Shared().RunOnce(0.0));
    EXPECT_EQ(field.GetText(), "ok");
    field.ResignFirstResponder();
}
