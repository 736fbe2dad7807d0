#include <SDL.h>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "Platform/AppKit/AppDelegate.h"
#include "Platform/AppKit/AppKeyboard.h"
#include "Platform/AppKit/AppTextInput.h"
#include "Platform/AppKit/AppTouch.h"
#include "Platform/AppKit/AppWindow.h"
#include "Platform/AppKit/Application.h"

namespace
{
struct SdlRecorder : AppDelegate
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
        if (!Application::Shared().Start(&m_Recorder, false) || Application::Shared().IsHeadless())
            GTEST_SKIP() << "SDL's dummy video driver is not available";
        m_Window = SDL_CreateWindow("test", 0, 0, 640, 960, SDL_WINDOW_HIDDEN);
        ASSERT_NE(m_Window, nullptr);
        // The game's window shows a 640x960 surface of 320x480 points.
        m_AppWindow.SetNativeHandle(m_Window);
        m_AppWindow.SetSurface(640, 960, 2.0F);
        m_AppWindow.MakeKeyAndVisible();
    }
    void TearDown() override
    {
        Application::Shared().SetKeyWindow(nullptr);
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
    SDL_Event Mouse(Uint32 type, Uint8 button, int x, int y) const
    {
        SDL_Event event{};
        event.type = type;
        event.button.windowID = SDL_GetWindowID(m_Window);
        event.button.button = button;
        event.button.x = x;
        event.button.y = y;
        return event;
    }

    SDL_Event Motion(int x, int y) const
    {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = SDL_GetWindowID(m_Window);
        event.motion.x = x;
        event.motion.y = y;
        event.motion.state = SDL_BUTTON_LMASK;
        return event;
    }
    SDL_Event Key(SDL_Keycode key, Uint16 modifiers) const
    {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.windowID = SDL_GetWindowID(m_Window);
        event.key.keysym.sym = key;
        event.key.keysym.mod = modifiers;
        return event;
    }

    SdlRecorder m_Recorder;
    SDL_Window* m_Window = nullptr;
    AppWindow m_AppWindow{AppRect{0, 0, 320, 480}};
    bool m_HadDisplay = false;
    std::string m_Display;
};
} // namespace

// A display variable that names no server (X, Wayland or both): the application runs headless and says so in one
// line, never falling back to a window nobody sees.
TEST(SdlDriver, ADisplayWithoutAServerRunsHeadlessAndSaysSo)
{
    struct Case
    {
        const char* x;
        const char* wayland;
        const char* said;
    };
    const Case kCases[] = {
        {":77", nullptr, "No display at :77 (x11 not available): running headless.\n"},
        {nullptr, "oxbel-none-1", "No display at oxbel-none-1 (wayland not available): running headless.\n"},
        {":77", "oxbel-none-1", "No display at :77 or oxbel-none-1 (x11,wayland not available): running headless.\n"},
    };
    std::map<std::string, std::optional<std::string>> saved;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER"})
        saved[name] = getenv(name) ? std::optional<std::string>(getenv(name)) : std::nullopt;
    unsetenv("SDL_VIDEODRIVER");
    // Wayland looks for its display in the runtime folder: one with no compositor in it.
    setenv("XDG_RUNTIME_DIR", testing::TempDir().c_str(), 1);
    for (const Case& c : kCases)
    {
        for (auto [name, value] : {std::pair{"DISPLAY", c.x}, std::pair{"WAYLAND_DISPLAY", c.wayland}})
            value ? setenv(name, value, 1) : unsetenv(name);
        testing::internal::CaptureStderr();
        Application::Shared().Start(nullptr, false);
        EXPECT_TRUE(Application::Shared().IsHeadless()) << c.said;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said);
        Application::Shared().Shutdown();
    }
    for (const auto& [name, value] : saved)
        value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
}

TEST_F(SdlDriverTest, MouseButtonsBecomeTouchesInWindowPoints)
{
    Push(Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 20, 40));
    Push(Motion(30, 40));
    Push(Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 30, 40));
    Push(Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 30, 40)); // never went down: nothing
    Application::Shared().RunOnce(0.0);
    ASSERT_EQ(m_Recorder.events.size(), 3u);
    const AppTouch& began = m_Recorder.events[0].changed[0];
    EXPECT_EQ(began.phase, kAppTouchBegan);
    // The middle of the pixel under the pointer, in points.
    EXPECT_FLOAT_EQ(began.x, 10.25F);
    EXPECT_FLOAT_EQ(began.y, 20.25F);
    EXPECT_EQ(m_Recorder.events[1].changed[0].phase, kAppTouchMoved);
    EXPECT_FLOAT_EQ(m_Recorder.events[1].changed[0].x, 15.25F);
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

// The surface shown landscape left in a square window: the 960x640 picture lies between bars above and below. A
// press on a bar does nothing; a press on the picture reaches the game as the portrait point of what is drawn
// there, and after a resize the same place of the picture, now elsewhere in the window, is the same point; a
// press that leaves the picture follows its edge.
TEST_F(SdlDriverTest, ClicksAreMappedThroughTheTurnAndTheScaleAndMissOnTheBars)
{
    m_AppWindow.SetShownOrientation(3);
    SDL_SetWindowSize(m_Window, 1000, 1000); // the picture at (20, 180), 960x640
    Push(Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 500, 100));
    Push(Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 500, 100));
    Application::Shared().RunOnce(0.0);
    EXPECT_TRUE(m_Recorder.events.empty());

    // Picture pixel (100, 50) from its top left; landscape left shows the portrait surface turned a quarter to the
    // left, so that is surface pixel (640 - 50.5, 100.5), point (294.75, 50.25).
    Push(Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 120, 230));
    Application::Shared().RunOnce(0.0);
    SDL_SetWindowSize(m_Window, 2000, 1400); // twice as large: the picture at (40, 60), 1920x1280
    Push(Motion(240, 160));
    Push(Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1990, 700)); // on the right bar: the picture's right edge
    Application::Shared().RunOnce(0.0);
    ASSERT_EQ(m_Recorder.events.size(), 3u);
    const AppTouch& began = m_Recorder.events[0].changed[0];
    EXPECT_EQ(began.phase, kAppTouchBegan);
    EXPECT_NEAR(began.x, 294.75F, 0.01F);
    EXPECT_NEAR(began.y, 50.25F, 0.01F);
    const AppTouch& moved = m_Recorder.events[1].changed[0];
    EXPECT_NEAR(moved.x, 294.75F, 0.3F);
    EXPECT_NEAR(moved.y, 50.25F, 0.3F);
    const AppTouch& ended = m_Recorder.events[2].changed[0];
    EXPECT_EQ(ended.phase, kAppTouchEnded);
    EXPECT_NEAR(ended.y, 480.0F, 0.01F); // the picture's right edge is the surface's bottom edge
}

TEST_F(SdlDriverTest, F11AndAltEnterSwitchFullScreenAndPlainEnterDoesNot)
{
    auto isFullscreen = [this] { return (SDL_GetWindowFlags(m_Window) & SDL_WINDOW_FULLSCREEN) != 0; };
    Push(Key(SDLK_F11, KMOD_NONE));
    Application::Shared().RunOnce(0.0);
    EXPECT_TRUE(isFullscreen());
    Push(Key(SDLK_RETURN, KMOD_NONE));
    Application::Shared().RunOnce(0.0);
    EXPECT_TRUE(isFullscreen());
    Push(Key(SDLK_RETURN, KMOD_LALT));
    Application::Shared().RunOnce(0.0);
    EXPECT_FALSE(isFullscreen());
}
