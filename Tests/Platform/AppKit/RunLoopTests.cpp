/*
 * Tests for RunLoop. A loop bound to the current thread runs work handed to Perform, either queued
 * or waited on, when RunPending drains the queue, and Stop turns away waiting and later posts.
 */
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

#include "Platform/AppKit/RunLoop.h"

TEST(RunLoop, WorkPostedFromAnotherThreadRunsOnTheLoopThreadAndReleasesTheWaiter)
{
    RunLoop loop;
    loop.BindToCurrentThread();
    std::thread::id ranOn;
    std::atomic<bool> posterDone{false};
    std::thread poster(
        [&]
        {
            // With true, Perform blocks the poster until the loop thread has run the work, and the
            // test expects it to report success.
            EXPECT_TRUE(loop.Perform([&] { ranOn = std::this_thread::get_id(); }, true));
            posterDone = true;
        });
    // The loop thread has to keep draining, with a short wait each pass, or the waiting poster is
    // never released.
    while (!posterDone)
        loop.RunPending(0.01);
    poster.join();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(RunLoop, WaitingPostOnTheLoopThreadRunsAtOnce)
{
    RunLoop loop;
    loop.BindToCurrentThread();
    int runs = 0;
    // A waiting post made on the loop's own thread runs inline, so runs is already 1.
    EXPECT_TRUE(loop.Perform([&] { ++runs; }, true));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(loop.Perform([&] { ++runs; }, false));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(loop.RunPending(0.0), 1);
    EXPECT_EQ(runs, 2);
}

TEST(RunLoop, WorkPostedWhileRunningWaitsForTheNextPass)
{
    RunLoop loop;
    loop.BindToCurrentThread();
    int runs = 0;
    std::function<void()> again = [&]
    {
        ++runs;
        // The work posts itself again each time it runs, but each pass still reports one item, so
        // work queued during a pass waits for the next one.
        loop.Perform(again, false);
    };
    loop.Perform(again, false);
    EXPECT_EQ(loop.RunPending(0.0), 1);
    EXPECT_EQ(loop.RunPending(0.0), 1);
    EXPECT_EQ(runs, 2);
}

TEST(RunLoop, StopReleasesAWaitingPosterWithoutRunningItsWork)
{
    RunLoop loop;
    loop.BindToCurrentThread();
    std::atomic<int> result{-1};
    bool ran = false;
    std::thread poster([&] { result = loop.Perform([&] { ran = true; }, true) ? 1 : 0; });
    while (result == -1)
    {
        // Stop is repeated until the poster has its answer, because a Perform made after Stop
        // fails too.
        loop.Stop();
        std::this_thread::yield();
    }
    poster.join();
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(ran);
    EXPECT_FALSE(loop.Perform([] {}, false));
}
