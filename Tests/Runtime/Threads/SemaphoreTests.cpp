/*
 * Checks Semaphore as a counting handoff between threads, and checks that a failed post or wait is
 * reported through the log in the engine's filename-and-line form.
 */
#include <gtest/gtest.h>

#include <semaphore.h>

#include <atomic>
#include <thread>

#include "Runtime/Threads/Semaphore.h"
#include "Tests/Support/LogCapture.h"

TEST(Semaphore, SignalHandsOverToAWaitingThread)
{
    Semaphore toWorker, toMain;
    std::atomic<int> stage{0};
    std::thread worker(
        [&]
        {
            toWorker.WaitForSignal();
            stage = 1;
            toMain.Signal();
        });
    // The worker is blocked on toWorker, so it can't have changed stage yet.
    EXPECT_EQ(stage.load(), 0);
    toWorker.Signal();
    toMain.WaitForSignal();
    EXPECT_EQ(stage.load(), 1);
    worker.join();
}

TEST(Semaphore, SignalsAreCounted)
{
    Semaphore semaphore;
    semaphore.Signal();
    semaphore.Signal();
    semaphore.WaitForSignal();
    semaphore.WaitForSignal(); // would block forever if the second signal were lost
    SUCCEED();
}

TEST(Semaphore, FailedPostIsReportedWithItsLine)
{
    LogCapture capture;
    // Starting at SEM_VALUE_MAX makes the next post overflow the count, so Signal logs the errno
    // instead of posting.
    Semaphore semaphore(SEM_VALUE_MAX);
    semaphore.Signal();
    ASSERT_EQ(capture.Count(), 1u);
    EXPECT_EQ(capture.Entries()[0].message, "Failed to post to a semaphore (errno:75)\n");
    EXPECT_NE(capture.Console().find("(Filename: Runtime/Threads/Semaphore Line: 120)"), std::string::npos);
    semaphore.WaitForSignal(); // the count is unchanged and still usable
}

TEST(Semaphore, WaitOnADestroyedSemaphoreFailsAtOnce)
{
    LogCapture capture;
    Semaphore semaphore;
    // After Destroy, the wait fails at once and logs instead of blocking.
    semaphore.Destroy();
    semaphore.WaitForSignal();
    EXPECT_TRUE(capture.Contains("Failed to wait on a semaphore (errno:22)"));
    EXPECT_NE(capture.Console().find("Line: 110)"), std::string::npos);
}
