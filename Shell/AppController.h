#pragma once
#include <functional>
#include <string>

#include "Platform/AppKit/Accelerometer.h"
#include "Platform/AppKit/AppDelegate.h"
#include "Shell/FramePacer.h"

// The application's delegate: starts the engine on launch, runs the frame pacing thread, turns focus and
// termination notices into pause and quit, feeds touches and accelerometer samples to the input, and
// re-registers an accelerometer that stopped delivering. Owned by main; main thread apart from the pacer.
class AppController : public AppDelegate, public AccelerometerDelegate
{
public:
    // What the controller calls of the engine; the real entry points (ShellEntryPoints) by default, tests put
    // their own.
    struct Engine
    {
        std::function<bool(const std::string&)> startup;
        std::function<void()> updateInput;
        std::function<bool()> playerLoop;       // true when the game asked to quit
        std::function<void()> presentLastFrame; // after the last frame of the frame limit
        std::function<void(bool)> setPause;
        std::function<void()> cleanup;
        std::function<void()> keyboardInit;
        std::function<void(const std::string&)> screenshot;
    };
    static Engine RealEngine();

    explicit AppController(const std::string& bundlePath, Engine engine = RealEngine());
    ~AppController() override;

    void DidFinishLaunching() override;
    // The launch sequence; false when the engine could not start (the process then ends with status 1).
    bool StartOxbel();
    void RegisterAccelerometer();
    void DidAccelerate(const AppAcceleration& acceleration) override;
    // One frame on the main thread: input, player loop, accelerometer watchdog.
    void Repaint();
    void TouchesChanged(const AppTouchEvent& event) override;
    void WillResignActive() override;
    void DidBecomeActive() override;
    void WillTerminate() override;
    void ScreenshotRequested(const std::string& fileName) override;
    void DidReceiveMemoryWarning() override;
    void WillEnterForeground() override;
    void DidEnterBackground() override;

    // Stops the pacing thread; the main run loop is stopped first so a waiting post is released.
    void StopRendering();
    bool HasQuit() const { return m_HasQuit; }
    // After this many frames (0: no limit), the last one presented, the application is asked to terminate, as the
    // system would.
    void SetFrameLimit(int frames) { m_FrameLimit = frames; }
    int GetFrameCount() const { return m_FrameCount; }
    // Off: frames run back to back instead of at 30 a second. Set before launch.
    void SetPacing(bool isPacing) { m_Pacer.SetPacing(isPacing); }
    bool IsPausedByFocusLoss() const { return m_IsPausedByFocusLoss; }
    // Called once when the run is to end: after the last frame of the frame limit or the system's termination,
    // both before the player is cleaned up, or after the frame in which the game quit (its clean-up runs inside
    // that frame). Exit-time measurements start here.
    void SetQuitListener(std::function<void()> listener) { m_QuitListener = std::move(listener); }

private:
    void NotifyQuit();

    std::string m_BundlePath;
    Engine m_Engine;
    FramePacer m_Pacer;
    bool m_HasReceivedAcceleration = false;
    int m_WatchdogCounter = 0;
    bool m_IsPausedByFocusLoss = false;
    bool m_HasQuit = false;
    int m_FrameLimit = 0;
    int m_FrameCount = 0;
    std::function<void()> m_QuitListener;
};
