#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <signal.h>
#include <thread>

#include "Platform/AppKit/Accelerometer.h"
#include "Platform/AppKit/AppDelegate.h"
#include "Platform/AppKit/AppDevice.h"
#include "Platform/AppKit/AppTouch.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/QuitSignals.h"
#include "Tests/Support/LogCapture.h"

namespace
{
struct RecordingDelegate : AppDelegate, AccelerometerDelegate
{
    std::vector<AppTouchEvent> touches;
    std::vector<AppAcceleration> samples;
    int resigned = 0;
    int activated = 0;
    void TouchesChanged(const AppTouchEvent& event) override { touches.push_back(event); }
    void WillResignActive() override { ++resigned; }
    void DidBecomeActive() override { ++activated; }
    void DidAccelerate(const AppAcceleration& a) override { samples.push_back(a); }
};
} // namespace

TEST(Application, ScriptEventsReachTheDelegateAndTheServices)
{
    Application& application = Application::Shared();
    RecordingDelegate delegate;
    application.Start(&delegate, true);
    EXPECT_TRUE(application.IsHeadless());
    Accelerometer::Shared().SetDelegate(&delegate);
    EventScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("0 touch 1 began 10 20\n0 touch 1 moved 12 20\n0 touch 1 ended 12 20\n"
                             "0 accel 0 -1 0.5\n0 orientation 4\n0 focus lost\n0 focus lost\n0 focus gained\n"
                             "0 quit\n",
                             "script", error))
        << error;
    application.SetEventScript(std::move(script));
    EXPECT_FALSE(application.RunOnce(0.0));
    ASSERT_EQ(delegate.touches.size(), 3u);
    EXPECT_EQ(delegate.touches[2].changed[0].phase, kAppTouchEnded);
    ASSERT_EQ(delegate.samples.size(), 1u);
    EXPECT_DOUBLE_EQ(delegate.samples[0].z, 0.5);
    AppDevice::Current().BeginGeneratingOrientationNotifications();
    EXPECT_EQ(AppDevice::Current().GetOrientation(), 4);
    AppDevice::Current().EndGeneratingOrientationNotifications();
    EXPECT_EQ(AppDevice::Current().GetOrientation(), 0);
    EXPECT_EQ(delegate.resigned, 1);
    EXPECT_EQ(delegate.activated, 1);
    Accelerometer::Shared().SetDelegate(nullptr);
    application.SetDelegate(nullptr);
}

// Once frames are reported, late frames hold the script back: events a tenth of a second apart reach the
// delegate in different frames however long the frames take.
TEST(Application, ScriptClockWaitsForLateFrames)
{
    Application& application = Application::Shared();
    RecordingDelegate delegate;
    application.Start(&delegate, true);
    EventScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("0 touch 1 began 10 20\n0.1 touch 1 ended 10 20\n0.19 quit\n", "script", error)) << error;
    application.SetEventScript(std::move(script));
    application.FrameRan();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(application.RunOnce(0.0));
    EXPECT_EQ(delegate.touches.size(), 1u) << "a frame far later than the script's times still sees one step of it";
    application.FrameRan();
    EXPECT_TRUE(application.RunOnce(0.0));
    EXPECT_EQ(delegate.touches.size(), 2u);
    application.FrameRan();
    EXPECT_TRUE(application.RunOnce(0.0)) << "the quit waits for another frame";
    application.FrameRan();
    EXPECT_FALSE(application.RunOnce(0.0));
    application.SetDelegate(nullptr);
}

// On the frame clock time stands still within a frame and moves on by one frame's time per frame, however long
// the frames take, and the script follows it: events a frame apart reach the delegate in consecutive frames.
TEST(Application, FrameClockAdvancesByWholeFrames)
{
    Application& application = Application::Shared();
    RecordingDelegate delegate;
    application.Start(&delegate, true);
    application.UseFrameClock(0.25);
    double start = application.GetTime();
    EventScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("0 touch 1 began 10 20\n0.2 touch 1 ended 10 20\n0.45 quit\n", "script", error)) << error;
    application.SetEventScript(std::move(script));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(application.GetTime(), start);
    EXPECT_TRUE(application.RunOnce(0.0));
    EXPECT_EQ(delegate.touches.size(), 1u);
    application.FrameRan();
    EXPECT_EQ(application.GetTime(), start + 0.25);
    EXPECT_TRUE(application.RunOnce(0.0));
    EXPECT_EQ(delegate.touches.size(), 2u);
    application.FrameRan();
    EXPECT_FALSE(application.RunOnce(0.0));
    application.Start(nullptr, true);
    EXPECT_LT(application.GetTime(), 0.25) << "a new start is back on the real clock";
}

namespace
{
const int kTestedQuitSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Puts the system's default action back on the quit signals, as a process starts with it.
void ReleaseTestedQuitSignals()
{
    for (int quitSignal : kTestedQuitSignals)
        signal(quitSignal, SIG_DFL);
}
} // namespace

// Each quit request ends the run at the next pass of the main loop, once. Every quit signal within the grace time
// after the first is a copy of the same request, whichever it is.
TEST(Application, QuitSignalsWithinTheGraceTimeAreOneRequestTakenOnce)
{
    for (int quitSignal : kTestedQuitSignals)
    {
        Application& application = Application::Shared();
        application.Start(nullptr, true);
        CatchQuitSignals();
        EXPECT_TRUE(application.RunOnce(0.0)) << quitSignal;
        raise(quitSignal);
        for (int copy : kTestedQuitSignals)
            raise(copy);
        EXPECT_FALSE(application.RunOnce(0.0)) << quitSignal;
        application.Start(nullptr, true);
        EXPECT_TRUE(application.RunOnce(0.0)) << "the request is taken once, signal " << quitSignal;
    }
    ReleaseTestedQuitSignals();
}

// A quit signal after the grace time ends the process at once, as the signal's default would: the first request
// did not manage to end it.
TEST(ApplicationDeathTest, AQuitSignalAfterTheGraceTimeEndsTheProcessAtOnce)
{
    for (int quitSignal : kTestedQuitSignals)
        EXPECT_EXIT(
            {
                CatchQuitSignals(0.05);
                raise(quitSignal);
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                raise(quitSignal);
                std::exit(0);
            },
            testing::KilledBySignal(quitSignal), "")
            << quitSignal;
}

// A launcher may start the player with a quit signal blocked (a request sent before the handlers are in place
// then waits) or ignored (nohup ignores SIGHUP, a shell script's background job SIGINT).
TEST(Application, QuitSignalsHeldBackByTheLauncherAreTakenAndIgnoredOnesStayIgnored)
{
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
    raise(SIGTERM);
    CatchQuitSignals();
    EXPECT_TRUE(TakeQuitSignal());

    signal(SIGHUP, SIG_IGN);
    CatchQuitSignals();
    struct sigaction current = {};
    sigaction(SIGHUP, nullptr, &current);
    EXPECT_EQ(current.sa_handler, SIG_IGN);
    raise(SIGHUP);
    EXPECT_FALSE(TakeQuitSignal());
    ReleaseTestedQuitSignals();
}

TEST(Application, InterfaceOrientationTakesOnlyOneToFour)
{
    Application::Shared().SetInterfaceOrientation(3);
    Application::Shared().SetInterfaceOrientation(9);
    Application::Shared().SetInterfaceOrientation(0);
    EXPECT_EQ(Application::Shared().GetInterfaceOrientation(), 3);
    Application::Shared().SetInterfaceOrientation(1);
}

TEST(Application, HeadlessOpenURLRecordsTheTextUnchanged)
{
    Application::Shared().Start(nullptr, true);
    std::string url = "http://example.invalid/a b;$(touch /tmp/x)";
    EXPECT_TRUE(Application::Shared().OpenURL(url));
    EXPECT_EQ(Application::Shared().GetOpenedURLs().back(), url);
}

TEST(Application, OpenURLRefusesTextsThatAreNotSchemeColonAddress)
{
    Application::Shared().Start(nullptr, true);
    struct Case
    {
        const char* url;
        bool opened;
    };
    const Case kCases[] = {{"mailto:a@b.invalid", true},
                           {"x-app+v1.2:go", true},
                           {"-h", false},
                           {"--help:x", false},
                           {"1http://a", false},
                           {"http:", false},
                           {":x", false},
                           {"plain words", false},
                           {"", false},
                           {"ht tp://a", false}};
    for (const Case& c : kCases)
    {
        size_t before = Application::Shared().GetOpenedURLs().size();
        LogCapture log;
        EXPECT_EQ(Application::Shared().OpenURL(c.url), c.opened) << c.url;
        EXPECT_EQ(Application::Shared().GetOpenedURLs().size(), before + (c.opened ? 1 : 0)) << c.url;
        EXPECT_EQ(log.Count(), c.opened ? 0u : 1u) << c.url;
    }
}
