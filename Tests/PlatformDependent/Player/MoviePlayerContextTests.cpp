/*
 * Tests movie playback contexts. InitAndPlay schedules a movie, and the player is created later on
 * the main run loop. The player takes the settings, and a cancel view is added when touch
 * cancelling is asked for. On finish or cancel the context removes its views, drops the player and
 * clears the global playing flag. The fixture writes a small movie file, registers a 0.05-second
 * length for its URL and deletes the file afterwards. RunUntil pumps posted work, because playback
 * only moves forward through the run loop.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "Platform/AppKit/AppWindow.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/RunLoop.h"
#include "PlatformDependent/Player/DeviceServices.h"
#include "PlatformDependent/Player/MoviePlayerContext.h"
#include "Runtime/Input/TimeSource.h"
#include "Tests/Support/LogCapture.h"

namespace
{
class MoviePlayerContextTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Application::Shared().Start(nullptr, true);
        SetMainWindow(&m_Window);
        // The process id in the name keeps test processes running at the same time from sharing
        // one file.
        m_Movie = "/tmp/oxbel-movie-" + std::to_string(getpid()) + ".mp4";
        std::ofstream(m_Movie) << "movie";
        m_URL = "file://" + m_Movie;
        // A short length lets the movie finish on its own well within RunUntil's limit.
        MoviePlayer::SetMovieLength(m_URL, 0.05);
    }
    void TearDown() override
    {
        SetMainWindow(nullptr);
        unlink(m_Movie.c_str());
    }
    // Runs the main loop's posted work until the condition holds (at most three seconds).
    template <class Condition> bool RunUntil(Condition condition)
    {
        // The condition is checked before each round; the last check is returned, so a timeout
        // shows up as false.
        for (int i = 0; i < 300 && !condition(); ++i)
            RunLoop::Main().RunPending(0.01);
        return condition();
    }

    AppWindow m_Window{AppRect{0, 0, 320, 480}};
    std::string m_Movie;
    std::string m_URL;
};
} // namespace

TEST(MoviePlayerContextTiming, AMovieStartsNoSoonerThanThreeQuartersOfASecondAfterThePrevious)
{
    // The expected values fit a delay of 0.85 s minus the time since the previous movie while that
    // time is under 0.75 s, and no delay from 0.75 s on. For example, 0.3 s after gives 0.55 and 0
    // s after gives 0.85.
    EXPECT_NEAR(MoviePlayerContext::StartDelay(10.3, 10.0), 0.55, 1e-9);
    EXPECT_NEAR(MoviePlayerContext::StartDelay(10.0, 10.0), 0.85, 1e-9);
    EXPECT_EQ(MoviePlayerContext::StartDelay(10.75, 10.0), 0.0);
    EXPECT_EQ(MoviePlayerContext::StartDelay(20.0, 10.0), 0.0);
}

TEST_F(MoviePlayerContextTest, PlaysForTheMoviesLengthThenRestoresTheEngine)
{
    LogCapture log;
    MoviePlayerContext::Settings settings;
    settings.backgroundColor[0] = 0.5F;
    settings.movieControlMode = 2;
    settings.scalingMode = 1;
    settings.cancelOnTouch = true;
    // The context is returned at once, and the global flag is already set before any player
    // exists.
    std::unique_ptr<MoviePlayerContext> context = MoviePlayerContext::InitAndPlay(m_URL, settings);
    EXPECT_TRUE(MoviePlayerContext::IsPlaying());
    // The player only exists once the scheduled start has run, so the run loop is pumped until it
    // plays.
    ASSERT_TRUE(RunUntil([&] { return context->GetMoviePlayer() && context->GetMoviePlayer()->IsPlaying(); }));
    MoviePlayer& player = *context->GetMoviePlayer();
    EXPECT_EQ(player.GetBackgroundColor()[0], 0.5F);
    EXPECT_EQ(player.GetControlStyle(), 2);
    EXPECT_EQ(player.GetScalingMode(), 1);
    ASSERT_NE(context->GetCancelView(), nullptr);
    // cancelOnTouch puts a cancel view on the main window.
    EXPECT_EQ(context->GetCancelView()->GetSuperview(), &m_Window);

    // The 0.05-second movie ends by itself; afterwards no player and no subviews may remain.
    ASSERT_TRUE(RunUntil([] { return !MoviePlayerContext::IsPlaying(); }));
    EXPECT_EQ(context->GetMoviePlayer(), nullptr);
    EXPECT_TRUE(m_Window.GetSubviews().empty());
    std::string console = log.Console();
    // The preload notification must be logged before the playback-finished one.
    EXPECT_LT(console.find("-> moviePreloadDidFinish()\n"), console.find("-> moviePlayBackDidFinish()\n"));
    EXPECT_NE(console.find("-> moviePlayBackDidFinish()\n"), std::string::npos);

    // Right after a finish the next movie waits.
    std::unique_ptr<MoviePlayerContext> next = MoviePlayerContext::InitAndPlay(m_URL, settings);
    // Because a movie has just ended, the new one is delayed by more than 0.1 s and has no player
    // yet.
    EXPECT_GT(next->GetScheduledStartDelay(), 0.1);
    EXPECT_EQ(next->GetMoviePlayer(), nullptr);
    next.reset(); // dropped before it started: nothing stays scheduled for it
    // Any work still posted is run after the reset; none of it may reach the destroyed context.
    RunLoop::Main().RunPending(0.0);
}

TEST_F(MoviePlayerContextTest, AMissingMovieIsReportedAndEndsPlayback)
{
    LogCapture log;
    std::unique_ptr<MoviePlayerContext> context =
        MoviePlayerContext::InitAndPlay("file:///nonexistent/movie.mp4", MoviePlayerContext::Settings());
    ASSERT_TRUE(RunUntil([] { return !MoviePlayerContext::IsPlaying(); }));
    // A file that does not exist is reported in the log, and playback ends with no player left.
    EXPECT_TRUE(log.Contains("The movie file could not be found."));
    EXPECT_EQ(context->GetMoviePlayer(), nullptr);
}

TEST_F(MoviePlayerContextTest, OnlyALateTouchCancelsTheMovie)
{
    // A 60-second length keeps the movie from finishing during the test.
    MoviePlayer::SetMovieLength(m_URL, 60.0);
    MoviePlayerContext::Settings settings;
    settings.cancelOnTouch = true;
    std::unique_ptr<MoviePlayerContext> context = MoviePlayerContext::InitAndPlay(m_URL, settings);
    ASSERT_TRUE(RunUntil([&] { return context->GetCancelView() != nullptr; }));
    context->GetCancelView()->TouchesEnded(); // within 0.5 s of the start
    EXPECT_TRUE(MoviePlayerContext::IsPlaying());

    LogCapture log;
    // A second cancel view is given a start time one second in the past, so its touch counts as
    // late. The touch stops the movie, logs the cancel and removes the view.
    CancelMovieView late(m_Window.GetFrame(), *context, static_cast<float>(GetTimeSinceStartup()) - 1.0F);
    m_Window.AddSubview(&late);
    late.TouchesEnded();
    EXPECT_FALSE(MoviePlayerContext::IsPlaying());
    EXPECT_EQ(context->GetMoviePlayer(), nullptr);
    EXPECT_EQ(late.GetSuperview(), nullptr);
    EXPECT_NE(log.Console().find("-> moviePlayBackCancelled()\n"), std::string::npos);
}

TEST_F(MoviePlayerContextTest, NewerContextPlaysInAViewControllerAtOnce)
{
    MoviePlayer::SetMovieLength(m_URL, 60.0);
    MoviePlayerContext::Settings settings;
    settings.movieControlMode = 3;
    {
        // The newer context needs no start delay. Its controller's view goes straight onto the
        // main window and carries the control style from the settings.
        std::unique_ptr<MoviePlayerContext_OS_3_2> context = MoviePlayerContext_OS_3_2::InitAndPlay(m_URL, settings);
        MoviePlayerViewController* controller = context->GetMovieController();
        ASSERT_NE(controller, nullptr);
        EXPECT_EQ(context->GetScheduledStartDelay(), 0.0);
        EXPECT_EQ(controller->GetView().GetSuperview(), &m_Window);
        EXPECT_EQ(controller->GetMoviePlayer().GetControlStyle(), 3);
        EXPECT_TRUE(controller->ShouldAutorotateToInterfaceOrientation(3));
        // Touching the controller disables the first gesture recognizer on its player.
        controller->TouchesBegan();
        EXPECT_FALSE(controller->GetMoviePlayer().GetGestureRecognizers()[0].isEnabled);
        ASSERT_TRUE(RunUntil([&] { return controller->GetMoviePlayer().IsPlaying(); }));
        // Dropping a context that still plays finishes it.
    }
    // The unique_ptr destroyed the context at the end of the block, which ended playback and
    // removed the view.
    EXPECT_FALSE(MoviePlayerContext::IsPlaying());
    EXPECT_TRUE(m_Window.GetSubviews().empty());
}
