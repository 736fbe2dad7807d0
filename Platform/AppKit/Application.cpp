// Runs the application's main loop. Start binds the main run loop and chooses SDL or headless.
// Each RunOnce pass then pumps platform events, dispatches the script events due on the script
// clock, ticks the modal views, runs posted work and checks for a quit signal. Time is either the
// steady clock since Start or, after UseFrameClock, a frame clock that FrameRan advances. The
// script clock is derived from that time. Pointer reports and script touches go through the touch
// tracker and reach the delegate only when one is set.
#define OXBEL_LOG_FILE "Platform/AppKit/Application"
#include "Platform/AppKit/Application.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Platform/AppKit/Accelerometer.h"
#include "Platform/AppKit/AppDelegate.h"
#include "Platform/AppKit/AppDevice.h"
#include "Platform/AppKit/AppKeyboard.h"
#include "Platform/AppKit/AppModal.h"
#include "Platform/AppKit/AppScreen.h"
#include "Platform/AppKit/AppTouch.h"
#include "Platform/AppKit/QuitSignals.h"
#include "Platform/AppKit/RunLoop.h"
#include "Platform/AppKit/SdlDriver.h"
#include "Platform/AppKit/UserDefaults.h"
#include "Runtime/Utilities/LogAssert.h"

extern char** environ;

Application& Application::Shared()
{
    static Application application;
    return application;
}

bool Application::Start(AppDelegate* delegate, bool forceHeadless)
{
    m_Delegate = delegate;
    m_IsTerminating = false;
    // Clock and script state are reset so a repeated Start begins at time 0 on the real clock. The
    // stale frame-clock fields go unused while m_FrameSeconds is 0.
    m_StartTime = std::chrono::steady_clock::now();
    m_ScriptStart = 0.0;
    m_ScriptFollowsFrames = false;
    m_ScriptClockAtFrame = 0.0;
    m_FrameSeconds = 0.0;
    RunLoop::Main().BindToCurrentThread();
    RunLoop::Main().Restart();
    // When SDL cannot start, the run goes on headless.
    m_HasDisplay = !forceHeadless && SdlDriver::TryStart();
    return true;
}

void Application::Shutdown()
{
    if (m_HasDisplay)
        SdlDriver::Shutdown();
    m_HasDisplay = false;
}

void Application::EndForLostDisplay(const char* reason)
{
    fprintf(stderr, "The display went away (%s): quitting, with the preferences saved.\n", reason);
    UserDefaults::Standard().Synchronize();
    // _exit runs no atexit handlers or static destructors, so nothing of a half-finished frame
    // runs; the preferences are synchronized first so they survive.
    _exit(1);
}

double Application::GetTime() const
{
    // The frame clock ignores the wall clock. Example: started at 2.0 with frameSeconds 1/60, it
    // reads 2.5 after 30 frames, however long they took.
    if (m_FrameSeconds > 0.0)
        return m_FrameClockStart + static_cast<double>(m_FramesOnFrameClock) * m_FrameSeconds;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_StartTime).count();
}

void Application::UseFrameClock(double frameSeconds)
{
    // GetTime is read before m_FrameSeconds changes, so the frame clock continues from the current
    // time without a jump.
    m_FrameClockStart = GetTime();
    m_FramesOnFrameClock = 0;
    m_FrameSeconds = frameSeconds;
}

void Application::SetEventScript(EventScript script)
{
    m_Script = std::move(script);
    // The script's time 0 is the moment it is set.
    m_ScriptStart = GetTime();
    m_ScriptClockAtFrame = 0.0;
}

double Application::GetScriptClock() const
{
    double sinceStart = GetTime() - m_ScriptStart;
    // The script is held back only on the real clock and only after a first frame ran. Example:
    // the last frame left the script clock at 1.00 and 1.30 seconds have passed, so this returns
    // 1.05. An event at 1.06 then waits for the next frame.
    bool waitsForFrames = m_ScriptFollowsFrames && m_FrameSeconds == 0.0;
    return waitsForFrames ? std::min(sinceStart, m_ScriptClockAtFrame + kScriptLeadOverFrame) : sinceStart;
}

void Application::FrameRan()
{
    if (m_FrameSeconds > 0.0)
        ++m_FramesOnFrameClock;
    // The frame counter moves first, so the recorded script clock already includes the new frame.
    m_ScriptClockAtFrame = GetScriptClock();
    m_ScriptFollowsFrames = true;
}

bool Application::RunOnce(double timeoutSeconds)
{
    if (m_HasDisplay)
        SdlDriver::PumpEvents(*this);
    std::vector<ScriptEvent> due;
    // Events with a time at or before the script clock are appended in script order.
    m_Script.TakeDue(GetScriptClock(), due);
    for (const ScriptEvent& event : due)
        Dispatch(event);
    AppModal::Shared().Tick(!m_HasDisplay, m_Script.HasAnswersAhead());
    // With a display, events arrive outside the run loop's queue: never block longer than a millisecond.
    RunLoop::Main().RunPending(m_HasDisplay && timeoutSeconds > 0.001 ? 0.001 : timeoutSeconds);
    // Ctrl+C or kill: the run ends as when the window is closed.
    if (TakeQuitSignal())
        RequestTermination();
    return !m_IsTerminating;
}

void Application::Run()
{
    // Each pass waits up to 5 ms for posted work; with a display, RunOnce cuts this to 1 ms.
    while (RunOnce(0.005))
    {
    }
    // The run loop is stopped before WillTerminate, so the delegate's farewell runs after the last
    // pass.
    RunLoop::Main().Stop();
    if (m_Delegate)
        m_Delegate->WillTerminate();
}

// "scheme:rest" with a scheme of a letter followed by letters, digits, "+", "-" or ".": anything else (a text
// starting with "-" in particular) could reach the opener as one of its options.
static bool HasURLScheme(const std::string& url)
{
    size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == url.size() ||
        !isalpha(static_cast<unsigned char>(url[0])))
        return false;
    for (size_t i = 1; i < colon; ++i)
    {
        unsigned char c = static_cast<unsigned char>(url[i]);
        if (!isalnum(c) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return true;
}

bool Application::OpenURL(const std::string& url)
{
    RETURN_IF(!HasURLScheme(url), false, "Cannot open URL '%s': it is not of the form scheme:address", url.c_str());
    // The URL is recorded before anything is spawned, so it stays listed even if the opener later
    // fails.
    m_OpenedURLs.push_back(url);
    if (!m_HasDisplay)
        return true;
    // The URL is one argument of the opener: no shell ever parses it.
    char opener[] = "xdg-open";
    // The copy supplies the non-const char* that the argument vector needs.
    std::string argument = url;
    char* arguments[] = {opener, argument.data(), nullptr};
    pid_t child = 0;
    // posix_spawnp searches PATH and returns an error number rather than setting errno, hence
    // strerror(result).
    int result = posix_spawnp(&child, opener, nullptr, nullptr, arguments, environ);
    RETURN_IF(result != 0, false, "Cannot open URL '%s': %s", url.c_str(), strerror(result));
    // The opener returns at once after handing the URL on; reap it so no zombie is left.
    int status = 0;
    // This waits until the opener exits; success means it exited normally with status 0.
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Application::SetInterfaceOrientation(int orientation)
{
    // An orientation outside 1 to 4 is ignored and the previous one kept.
    if (orientation < 1 || orientation > 4)
        return;
    m_InterfaceOrientation = orientation;
}

void Application::PointerDown(int64_t pointer, float x, float y)
{
    AppTouchEvent event;
    // The tracker decides whether a report yields an event, stamped with GetTime. Only then, and
    // only with a delegate, is it delivered.
    if (m_Touches.Begin(pointer, x, y, GetTime(), event) && m_Delegate)
        m_Delegate->TouchesChanged(event);
}

void Application::PointerMove(int64_t pointer, float x, float y)
{
    AppTouchEvent event;
    if (m_Touches.Move(pointer, x, y, GetTime(), event) && m_Delegate)
        m_Delegate->TouchesChanged(event);
}

void Application::PointerUp(int64_t pointer, float x, float y, bool isCancelled)
{
    AppTouchEvent event;
    if (m_Touches.End(pointer, x, y, GetTime(), isCancelled, event) && m_Delegate)
        m_Delegate->TouchesChanged(event);
}

void Application::SetActive(bool isActive)
{
    // A report of the current state is dropped, so the delegate gets one call per real change.
    if (m_IsActive == isActive)
        return;
    m_IsActive = isActive;
    if (!m_Delegate)
        return;
    if (isActive)
        m_Delegate->DidBecomeActive();
    else
        m_Delegate->WillResignActive();
}

void Application::SetTextInputEnabled(bool enabled)
{
    if (m_HasDisplay)
        SdlDriver::SetTextInput(enabled);
}

void Application::Dispatch(const ScriptEvent& event)
{
    switch (event.kind)
    {
    case ScriptEvent::kTouchBegan:
        PointerDown(event.pointer, event.x, event.y);
        break;
    case ScriptEvent::kTouchMoved:
        PointerMove(event.pointer, event.x, event.y);
        break;
    case ScriptEvent::kTouchEnded:
    case ScriptEvent::kTouchCancelled:
        PointerUp(event.pointer, event.x, event.y, event.kind == ScriptEvent::kTouchCancelled);
        break;
    case ScriptEvent::kTouchDrop:
        PointerDrop(event.pointer);
        break;
    case ScriptEvent::kAccelerate:
        Accelerometer::Shared().Deliver(
            AppAcceleration{event.acceleration[0], event.acceleration[1], event.acceleration[2], GetTime()});
        break;
    case ScriptEvent::kOrientation:
        AppDevice::Current().SetOrientation(event.orientation);
        break;
    case ScriptEvent::kTypeText:
        AppKeyboard::Shared().TypeText(event.text);
        break;
    case ScriptEvent::kPressReturn:
        AppKeyboard::Shared().PressReturn();
        break;
    case ScriptEvent::kFocusLost:
    case ScriptEvent::kFocusGained:
        // Focus events go through SetActive, so a repeated lost or gained does nothing.
        SetActive(event.kind == ScriptEvent::kFocusGained);
        break;
    case ScriptEvent::kScreenshot:
        if (m_Delegate)
            m_Delegate->ScreenshotRequested(event.text);
        break;
    case ScriptEvent::kAnswerAlert:
    case ScriptEvent::kAnswerPrompt:
        AppModal::Shared().QueueScriptedAnswer(event.kind == ScriptEvent::kAnswerPrompt, event.text);
        break;
    case ScriptEvent::kQuit:
        RequestTermination();
        break;
    }
}
