/*
 * Runs the player's life cycle for the application. Launch starts the engine, registers the
 * accelerometer, initialises the keyboard and starts the pacer, whose Repaint calls drive each
 * frame. Each frame counts toward the frame limit and, when samples stop arriving, re-registers
 * the accelerometer. Quitting goes through m_HasQuit, which ensures the engine's cleanup runs at
 * most once, whether the game quit inside a frame or the system terminated the application. The
 * quit listener fires once, before cleanup.
 */
#include "Shell/AppController.h"

#include <cstdio>
#include <cstdlib>

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/RunLoop.h"
#include "PlatformDependent/Player/GLView.h"
#include "PlatformDependent/Player/TouchInput.h"

// Frames between two forced registrations of an accelerometer that sends nothing.
static const int kWatchdogFrames = 90;

// The shell's own lines go to standard output whatever the console printer's state.
static void ShellPrint(const char* text)
{
    fputs(text, stdout);
    fputc('\n', stdout);
    fflush(stdout);
}

AppController::AppController(const std::string& bundlePath, Engine engine)
    : m_BundlePath(bundlePath), m_Engine(std::move(engine))
{
}

AppController::~AppController()
{
    // Rendering stops before the accelerometer delegate and the GL view go away, so no frame runs
    // during teardown.
    StopRendering();
    // The delegate is cleared only if it is still this controller.
    if (Accelerometer::Shared().GetDelegate() == this)
        Accelerometer::Shared().SetDelegate(nullptr);
    DestroyGLView();
}

void AppController::DidFinishLaunching()
{
    ShellPrint("-> applicationDidFinishLaunching()");
    if (!StartOxbel())
        std::exit(1);
}

bool AppController::StartOxbel()
{
    if (!m_Engine.startup(m_BundlePath))
        return false;
    RegisterAccelerometer();
    m_Engine.keyboardInit();
    // The pacer starts only after the engine has started, so every paced Repaint finds a running
    // player.
    m_Pacer.Start([this] { Repaint(); });
    // Two frames before the first paced one.
    Repaint();
    Repaint();
    return true;
}

void AppController::RegisterAccelerometer()
{
    Accelerometer& accelerometer = Accelerometer::Shared();
    // The delegate is cleared, the interval set, then the delegate set again, so calling this on
    // an already registered controller repeats the whole registration.
    accelerometer.SetDelegate(nullptr);
    accelerometer.SetUpdateInterval(1.0 / 60.0);
    accelerometer.SetDelegate(this);
}

void AppController::DidAccelerate(const AppAcceleration& acceleration)
{
    ProcessAccelerationEvent(static_cast<float>(acceleration.x), static_cast<float>(acceleration.y),
                             static_cast<float>(acceleration.z), acceleration.timestamp);
    m_HasReceivedAcceleration = true;
}

void AppController::Repaint()
{
    // Frames posted after the game quit or after the limit was reached do nothing.
    if (m_HasQuit || (m_FrameLimit > 0 && m_FrameCount >= m_FrameLimit))
        return;
    m_Engine.updateInput();
    bool hasQuit = m_Engine.playerLoop();
    ++m_FrameCount;
    Application::Shared().FrameRan();
    // With a limit of 3, frames 1 and 2 run normally; frame 3 is the last, so it is presented, the
    // listener is notified and termination is requested.
    bool isLastFrame = m_FrameLimit > 0 && m_FrameCount >= m_FrameLimit;
    // The player presents a frame at the start of the next one; the limit's last frame has no next one.
    if (isLastFrame && !hasQuit)
        m_Engine.presentLastFrame();
    if (hasQuit || isLastFrame)
        NotifyQuit();
    // Setting m_HasQuit makes WillTerminate skip cleanup, because the player already cleaned
    // itself up inside this frame.
    if (hasQuit)
    {
        // The player is cleaned up; end the run (main returns status 0).
        m_HasQuit = true;
        Application::Shared().RequestTermination();
        RunLoop::Main().Stop();
        return;
    }
    // m_HasQuit stays false here, so WillTerminate still calls cleanup.
    if (isLastFrame)
    {
        // The run ends like a termination by the system: WillTerminate cleans the player up.
        Application::Shared().RequestTermination();
        RunLoop::Main().Stop();
        return;
    }
    // Once any sample has arrived, the watchdog only acts if the delegate has since been cleared.
    if (m_HasReceivedAcceleration && Accelerometer::Shared().GetDelegate())
        return;
    // The counter starts at 0, so the first frame that reaches this point registers again, and
    // after that every 90 frames.
    if (m_WatchdogCounter <= 0)
    {
        ShellPrint("-> force accelerometer registration");
        RegisterAccelerometer();
        m_WatchdogCounter = kWatchdogFrames;
    }
    --m_WatchdogCounter;
}

void AppController::TouchesChanged(const AppTouchEvent& event)
{
    ProcessTouchEvents(event);
}

void AppController::WillResignActive()
{
    ShellPrint("-> applicationDidResignActive()");
    m_Engine.setPause(true);
    m_IsPausedByFocusLoss = true;
}

void AppController::DidBecomeActive()
{
    ShellPrint("-> applicationDidBecomeActive()");
    // Only a pause that this controller made is undone, so a pause set elsewhere stays in place.
    if (m_IsPausedByFocusLoss)
        m_Engine.setPause(false);
    m_IsPausedByFocusLoss = false;
}

void AppController::ScreenshotRequested(const std::string& fileName)
{
    // The screenshot entry point is optional, and without it a request is ignored.
    if (m_Engine.screenshot)
        m_Engine.screenshot(fileName);
}

void AppController::WillTerminate()
{
    ShellPrint("-> applicationWillTerminate()");
    NotifyQuit();
    StopRendering();
    // Cleanup is skipped if the game's quit already cleaned the player up, and m_HasQuit keeps a
    // repeated termination from cleaning twice.
    if (!m_HasQuit)
        m_Engine.cleanup();
    m_HasQuit = true;
}

void AppController::NotifyQuit()
{
    if (!m_QuitListener)
        return;
    // The listener is moved out and cleared before it is called, so it runs at most once, even if
    // it leads to another NotifyQuit.
    std::function<void()> listener = std::move(m_QuitListener);
    m_QuitListener = nullptr;
    listener();
}

void AppController::DidReceiveMemoryWarning()
{
    ShellPrint("WARNING -> applicationDidReceiveMemoryWarning()");
}
void AppController::WillEnterForeground()
{
    ShellPrint("-> applicationWillEnterForeground()");
}
void AppController::DidEnterBackground()
{
    ShellPrint("-> applicationDidEnterBackground()");
}

void AppController::StopRendering()
{
    // A second call, or a call before launch, does nothing.
    if (!m_Pacer.IsRunning())
        return;
    RunLoop::Main().Stop();
    m_Pacer.Stop();
}
