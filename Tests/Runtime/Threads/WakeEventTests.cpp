/*
 * Checks WakeEvent: a signal is kept until a wait takes it, several signals before a wait collapse
 * into one, and WaitFor returns false when its timeout passes with no signal.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Runtime/Threads/WakeEvent.h"

TEST(WakeEvent, ASignalGivenBeforeTheWaitIsKeptAndSeveralCountAsOne)
{
    WakeEvent event;
    event.Signal();
    event.Signal();
    EXPECT_TRUE(event.WaitFor(10.0));   // returns at once: the signal was kept
    EXPECT_FALSE(event.WaitFor(0.001)); // the two signals were one
}

TEST(WakeEvent, AnotherThreadWakesTheWaiter)
{
    WakeEvent toWorker, toMain;
    std::atomic<int> stage{0};
    std::thread worker(
        [&]
        {
            // Retries on timeout so that a slow thread start can't fail the test.
            while (!toWorker.WaitFor(10.0))
            {
            }
            stage = 1;
            toMain.Signal();
        });
    toWorker.Signal();
    while (!toMain.WaitFor(10.0))
    {
    }
    EXPECT_EQ(stage.load(), 1);
    worker.join();
}
