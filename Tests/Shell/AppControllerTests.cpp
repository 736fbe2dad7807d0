/*
 * Each test drives an AppController with a FakeEngine whose callbacks only record their names, so
 * it can compare the exact order of engine calls. The tests cover launch, frame repaints, focus
 * changes, termination, the accelerometer watchdog, scripted touches and frame limits. The fixture
 * starts the shared Application for each test, and it clears the Accelerometer delegate before and
 * after each test because controllers register themselves there. TearDown restarts the main
 * RunLoop, which quit and frame-limit tests leave stopped. Several tests capture stdout to check
 * the lines the controller prints for each platform callback.
 */
#include <gtest/gtest.h>

#include "Platform/AppKit/Accelerometer.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/RunLoop.h"
#include "PlatformDependent/Player/TouchInput.h"
#include "Shell/AppController.h"

namespace
{
// Records what the controller asks of the engine.
struct FakeEngine
{
    // Every engine callback appends its name here, with startup also appending the bundle path, so
    // tests can compare the whole sequence of calls.
    std::vector<std::string> calls;
    // Returned by the startup callback; false makes StartOxbel fail before keyboard setup or any
    // frame.
    bool startupWorks = true;
    // Returned by playerLoop after it records "loop"; true reports that the game asked to quit
    // during that frame.
    bool quitAfterLoop = false;

    // The callbacks capture this pointer, so the FakeEngine must outlive any controller built from
    // the returned Engine.
    AppController::Engine Make()
    {
        AppController::Engine engine;
        engine.startup = [this](const std::string& bundle)
        {
            calls.push_back("startup " + bundle);
            return startupWorks;
        };
        engine.updateInput = [this] { calls.push_back("input"); };
        engine.playerLoop = [this]
        {
            calls.push_back("loop");
            return quitAfterLoop;
        };
        engine.presentLastFrame = [this] { calls.push_back("present"); };
        engine.setPause = [this](bool paused) { calls.push_back(paused ? "pause" : "resume"); };
        engine.cleanup = [this] { calls.push_back("cleanup"); };
        engine.keyboardInit = [this] { calls.push_back("keyboard"); };
        return engine;
    }
    // Counts recorded calls with one name, for checks where order does not matter.
    size_t Count(const std::string& name) const { return std::count(calls.begin(), calls.end(), name); }
};

class AppControllerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Application::Shared().Start(nullptr, true);
        Accelerometer::Shared().SetDelegate(nullptr);
    }
    void TearDown() override
    {
        Accelerometer::Shared().SetDelegate(nullptr);
        RunLoop::Main().Restart();
    }
    FakeEngine m_Engine;
};
} // namespace

TEST_F(AppControllerTest, LaunchStartsTheEngineThenRunsTwoFramesDirectly)
{
    AppController controller("/bundle", m_Engine.Make());
    testing::internal::CaptureStdout();
    ASSERT_TRUE(controller.StartOxbel());
    controller.StopRendering(); // only the direct frames count here
    std::string out = testing::internal::GetCapturedStdout();
    // A launch calls startup with the bundle path, then keyboard setup, then two direct frames of
    // input and loop, which gives the six calls below.
    ASSERT_GE(m_Engine.calls.size(), 6u);
    const std::vector<std::string> first = {"startup /bundle", "keyboard", "input", "loop", "input", "loop"};
    EXPECT_EQ(std::vector<std::string>(m_Engine.calls.begin(), m_Engine.calls.begin() + 6), first);
    // A successful launch makes the controller the accelerometer delegate and sets the update
    // interval to 1/60 s.
    EXPECT_EQ(Accelerometer::Shared().GetDelegate(), &controller);
    EXPECT_DOUBLE_EQ(Accelerometer::Shared().GetUpdateInterval(), 1.0 / 60.0);
}

TEST_F(AppControllerTest, FailedStartupStopsBeforeAnyFrame)
{
    m_Engine.startupWorks = false;
    AppController controller("/bundle", m_Engine.Make());
    EXPECT_FALSE(controller.StartOxbel());
    // Only startup ran: no keyboard setup and no frames, and the delegate is never set.
    EXPECT_EQ(m_Engine.calls, std::vector<std::string>{"startup /bundle"});
    EXPECT_EQ(Accelerometer::Shared().GetDelegate(), nullptr);
}

TEST_F(AppControllerTest, SilentAccelerometerIsRegisteredAgainEveryNinetyFrames)
{
    AppController controller("/bundle", m_Engine.Make());
    testing::internal::CaptureStdout();
    // No samples arrive, so the watchdog registers the accelerometer again every 90 frames,
    // starting with the first frame.
    for (int frame = 0; frame < 181; ++frame)
        controller.Repaint();
    std::string out = testing::internal::GetCapturedStdout();
    size_t registrations = 0;
    // Counts occurrences by restarting each search one character past the previous match.
    for (size_t at = out.find("-> force accelerometer registration\n"); at != std::string::npos;
         at = out.find("-> force accelerometer registration\n", at + 1))
        ++registrations;
    EXPECT_EQ(registrations, 3u); // frames 1, 91 and 181

    // Once samples arrive the watchdog is quiet, until the delegate is lost.
    Accelerometer::Shared().Deliver(AppAcceleration{0, -1, 0, 1.0});
    testing::internal::CaptureStdout();
    // A sample has arrived and the delegate is still set, so 200 frames print nothing.
    for (int frame = 0; frame < 200; ++frame)
        controller.Repaint();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // A lost delegate counts down from where the watchdog stood: 89 frames were left after frame 181.
    Accelerometer::Shared().SetDelegate(nullptr);
    testing::internal::CaptureStdout();
    for (int frame = 0; frame < 90; ++frame)
        controller.Repaint();
    // Exactly one registration happens within the next 90 frames, and it restores the controller
    // as delegate.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "-> force accelerometer registration\n");
    EXPECT_EQ(Accelerometer::Shared().GetDelegate(), &controller);
    float x, y, z;
    // The sample delivered earlier can still be read through GetAcceleration after the delegate is
    // restored.
    GetAcceleration(x, y, z);
    EXPECT_FLOAT_EQ(y, -1.0F);
}

TEST_F(AppControllerTest, OnlyAPauseFromFocusLossIsUndoneByRegainingFocus)
{
    AppController controller("/bundle", m_Engine.Make());
    testing::internal::CaptureStdout();
    controller.DidBecomeActive(); // at launch: nothing to resume
    EXPECT_EQ(m_Engine.calls, std::vector<std::string>{});
    controller.WillResignActive();
    controller.DidBecomeActive();
    // Only a pause caused by WillResignActive is undone by DidBecomeActive, while every callback
    // still prints its own line.
    EXPECT_EQ(m_Engine.calls, (std::vector<std::string>{"pause", "resume"}));
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "-> applicationDidBecomeActive()\n-> applicationDidResignActive()\n"
                   "-> applicationDidBecomeActive()\n");
}

TEST_F(AppControllerTest, QuitRequestEndsTheRunAfterCleanUpOnce)
{
    AppController controller("/bundle", m_Engine.Make());
    m_Engine.quitAfterLoop = true;
    // The fake loop returns true, so this single frame ends the run: the controller has quit, the
    // application is terminating and the main run loop is stopped.
    controller.Repaint();
    EXPECT_TRUE(controller.HasQuit());
    EXPECT_TRUE(Application::Shared().IsTerminating());
    EXPECT_TRUE(RunLoop::Main().IsStopped());
    controller.Repaint(); // no frame after the quit
    testing::internal::CaptureStdout();
    controller.WillTerminate(); // clean-up already ran inside the loop's quit
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "-> applicationWillTerminate()\n");
    // The second Repaint ran no frame, so the loop still counts once.
    EXPECT_EQ(m_Engine.Count("loop"), 1u);
    EXPECT_EQ(m_Engine.Count("cleanup"), 0u); // the fake loop's quit path cleans up by itself
}

TEST_F(AppControllerTest, TerminationCleansUpWhenTheGameDidNotQuit)
{
    AppController controller("/bundle", m_Engine.Make());
    testing::internal::CaptureStdout();
    // The game never quit, so WillTerminate runs the clean-up once; the other three callbacks only
    // print, and the memory warning line is prefixed WARNING.
    controller.WillTerminate();
    controller.DidReceiveMemoryWarning();
    controller.WillEnterForeground();
    controller.DidEnterBackground();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "-> applicationWillTerminate()\nWARNING -> applicationDidReceiveMemoryWarning()\n"
              "-> applicationWillEnterForeground()\n-> applicationDidEnterBackground()\n");
    EXPECT_EQ(m_Engine.Count("cleanup"), 1u);
}

TEST_F(AppControllerTest, ScriptedTapReachesTheTouchTableFrameByFrame)
{
    AppController::Engine engine = m_Engine.Make();
    // The input step is replaced so that each frame's input update refreshes the touch table.
    engine.updateInput = [] { UpdateTouches(); };
    AppController controller("/bundle", engine);
    Application::Shared().SetDelegate(&controller);
    InputInit();
    EventScript script;
    std::string error;
    // Both events are at time 0 in one script named "tap": touch 1 begins and ends at (10, 20).
    ASSERT_TRUE(script.Parse("0 touch 1 began 10 20\n0 touch 1 ended 10 20\n", "tap", error)) << error;
    Application::Shared().SetEventScript(std::move(script));
    // Runs the shared application once at time zero, before the first frame reads touches.
    Application::Shared().RunOnce(0.0);

    // Although both events share time 0, each frame shows one phase: began on the first frame and
    // ended on the second.
    const int kPhases[] = {kTouchBegan, kTouchEnded};
    for (int phase : kPhases)
    {
        testing::internal::CaptureStdout();
        controller.Repaint();
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(GetTouchCount(), 1u);
        Touch touch;
        ASSERT_TRUE(GetTouch(0, touch));
        EXPECT_EQ(touch.phase, phase);
        EXPECT_FLOAT_EQ(touch.positionX, 10.0F);
    }
    testing::internal::CaptureStdout();
    controller.Repaint();
    testing::internal::GetCapturedStdout();
    // A third frame finds the ended touch removed from the table.
    EXPECT_EQ(GetTouchCount(), 0u);
    Application::Shared().SetDelegate(nullptr);
}

TEST_F(AppControllerTest, FrameLimitEndsTheRunLikeATerminationAfterTheLastFrame)
{
    AppController controller("/bundle", m_Engine.Make());
    controller.SetFrameLimit(3);
    // 99 is far from any real count here, so if the listener is never told, the checks below fail.
    size_t cleanupsWhenToldOfTheQuit = 99;
    size_t presentsWhenToldOfTheQuit = 99;
    int quitsTold = 0;
    controller.SetQuitListener(
        [&]
        {
            ++quitsTold;
            cleanupsWhenToldOfTheQuit = m_Engine.Count("cleanup");
            presentsWhenToldOfTheQuit = m_Engine.Count("present");
        });
    testing::internal::CaptureStdout();
    // The first two frames leave the application running, and the third reaches the limit of 3 and
    // stops it.
    controller.Repaint();
    controller.Repaint();
    EXPECT_FALSE(Application::Shared().IsTerminating());
    controller.Repaint();
    EXPECT_TRUE(Application::Shared().IsTerminating());
    EXPECT_TRUE(RunLoop::Main().IsStopped());
    controller.Repaint(); // nothing runs past the limit
    EXPECT_EQ(controller.GetFrameCount(), 3);
    EXPECT_EQ(m_Engine.Count("loop"), 3u);
    // Each frame's image is presented at the start of the next frame: the last one is presented at once.
    EXPECT_EQ(m_Engine.calls, (std::vector<std::string>{"input", "loop", "input", "loop", "input", "loop", "present"}));
    // Reaching the limit is not a game quit, so HasQuit stays false and clean-up waits for
    // WillTerminate.
    EXPECT_FALSE(controller.HasQuit());
    // The platform's termination then cleans the player up once.
    controller.WillTerminate();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(m_Engine.Count("cleanup"), 1u);
    // Told once, after the last frame and before the clean-up.
    EXPECT_EQ(quitsTold, 1);
    // When the listener ran it saw one present and no clean-up.
    EXPECT_EQ(cleanupsWhenToldOfTheQuit, 0u);
    EXPECT_EQ(presentsWhenToldOfTheQuit, 1u);
}

// A game that quits in the limit's last frame is cleaned up inside it: nothing is left to present.
TEST_F(AppControllerTest, FrameLimitPresentsNothingAfterTheGameQuitInTheLastFrame)
{
    AppController controller("/bundle", m_Engine.Make());
    // A limit of 1 with a quit in that same frame: the quit path cleans up, so the calls end at
    // loop with no present.
    controller.SetFrameLimit(1);
    m_Engine.quitAfterLoop = true;
    controller.Repaint();
    EXPECT_TRUE(controller.HasQuit());
    EXPECT_EQ(m_Engine.calls, (std::vector<std::string>{"input", "loop"}));
}
