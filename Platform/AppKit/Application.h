#pragma once
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/AppKit/EventScript.h"
#include "Platform/AppKit/TouchTracker.h"

class AppDelegate;
class AppWindow;

// The application object: chooses the platform driver (a desktop window through SDL when a display exists,
// headless otherwise), pumps its events and the main run loop, plays the event script, and routes touches,
// accelerometer samples, orientation, typing and focus changes to the delegate and the other services.
// Main thread, apart from what RunLoop::Main() accepts from other threads.
class Application
{
public:
    static Application& Shared();

    // Binds the main run loop to the calling thread and starts the driver. forceHeadless skips the display.
    // Returns false only when a display was required and could not be opened.
    bool Start(AppDelegate* delegate, bool forceHeadless);
    // Releases the driver (the window must be gone).
    void Shutdown();
    bool IsHeadless() const { return !m_HasDisplay; }
    AppDelegate* GetDelegate() const { return m_Delegate; }
    void SetDelegate(AppDelegate* delegate) { m_Delegate = delegate; }

    // Seconds since Start (touch and accelerometer timestamps use this clock).
    double GetTime() const;
    // From now on the clock stands still within a frame and moves on by frameSeconds with each frame the game runs,
    // however long the frame took: the game's time and the event script's clock then advance with the frames, so
    // a headless run plays the same on a loaded machine as on an idle one, only slower.
    void UseFrameClock(double frameSeconds);

    void SetEventScript(EventScript script);
    EventScript& GetEventScript() { return m_Script; }
    // Told after each frame the game ran. On the real clock the event script's clock then runs at most
    // kScriptLeadOverFrame seconds ahead of where it stood at the last frame: when frames run late (a loaded
    // machine, a long level load) the script waits for them, so events written apart reach the game in
    // different frames, as they do on time. On the frame clock it moves the clock on by one frame.
    void FrameRan();
    static constexpr double kScriptLeadOverFrame = 0.05;

    // One pass of the main loop: platform events, due script events, then posted work (waiting up to
    // timeoutSeconds for some). False once termination was requested, also by a quit signal (QuitSignals).
    bool RunOnce(double timeoutSeconds);
    // Runs passes until termination; sends WillTerminate to the delegate at the end.
    void Run();
    void RequestTermination() { m_IsTerminating = true; }
    // The display went away under the running player: prints the reason, writes the preferences and ends the
    // process at once with status 1. Called from inside the window system's calls, where nothing else (the
    // engine may be half way through a frame) can safely run.
    [[noreturn]] void EndForLostDisplay(const char* reason);
    bool IsTerminating() const { return m_IsTerminating; }

    // Hands the URL to the desktop's opener as one argument (no shell involved). Headless runs only record it.
    // Anything but "scheme:address" is refused (reported, false).
    bool OpenURL(const std::string& url);
    const std::vector<std::string>& GetOpenedURLs() const { return m_OpenedURLs; }

    // The window the keyboard views attach to.
    void SetKeyWindow(AppWindow* window) { m_KeyWindow = window; }
    AppWindow* GetKeyWindow() const { return m_KeyWindow; }

    // The interface orientation (1 to 4) the game asked for. The window keeps showing the portrait surface (the
    // engine turns its own projection), so pointer positions are portrait window points in every orientation.
    void SetInterfaceOrientation(int orientation);
    int GetInterfaceOrientation() const { return m_InterfaceOrientation; }

    // Pointer reports in portrait window points. They become touch events for the delegate.
    void PointerDown(int64_t pointer, float x, float y);
    void PointerMove(int64_t pointer, float x, float y);
    void PointerUp(int64_t pointer, float x, float y, bool isCancelled);
    void PointerDrop(int64_t pointer) { m_Touches.Drop(pointer); }

    void SetActive(bool isActive);
    bool IsActive() const { return m_IsActive; }
    void Dispatch(const ScriptEvent& event);

    // Whether typed desktop keys go to the on-screen keyboard (the keyboard switches it).
    void SetTextInputEnabled(bool enabled);

private:
    // Seconds of the event script's clock (see FrameRan).
    double GetScriptClock() const;

    AppDelegate* m_Delegate = nullptr;
    bool m_HasDisplay = false;
    bool m_IsTerminating = false;
    bool m_IsActive = true;
    int m_InterfaceOrientation = 1;
    AppWindow* m_KeyWindow = nullptr;
    EventScript m_Script;
    double m_ScriptStart = 0.0;
    bool m_ScriptFollowsFrames = false;
    double m_ScriptClockAtFrame = 0.0;
    double m_FrameSeconds = 0.0; // 0: the real clock
    double m_FrameClockStart = 0.0;
    int64_t m_FramesOnFrameClock = 0;
    TouchTracker m_Touches;
    std::vector<std::string> m_OpenedURLs;
    std::chrono::steady_clock::time_point m_StartTime = std::chrono::steady_clock::now();
};
