/*
 * Checks Thread: starting an entry function, stopping it by a quit request, running one object
 * again, the report for a thread left unjoined, and two pure helpers. One helper maps priority
 * kinds into a scheduling policy's range and the other turns seconds into a sleep interval. Both
 * entry functions get their data through the user pointer: one polls its own Thread for the quit
 * flag, and the other records where it ran.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "Runtime/Threads/Thread.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Polls every millisecond and ends only after a quit request; userData must be the Thread running
// it.
void* LoopUntilQuit(void* userData)
{
    Thread* self = static_cast<Thread*>(userData);
    while (!self->IsQuitSignaled())
        Thread::Sleep(0.001);
    return nullptr;
}

// Filled by RecordThread on the new thread and read by the main thread after it ends; ran is
// atomic because those are two threads.
struct Record
{
    std::atomic<bool> ran{false};
    Thread::ThreadID id{};
    bool wasMain = true;
};

void* RecordThread(void* userData)
{
    Record* record = static_cast<Record*>(userData);
    record->id = Thread::GetCurrentThreadID();
    record->wasMain = Thread::IsMainThread();
    record->ran = true;
    return nullptr;
}
} // namespace

TEST(Thread, WaitForExitWithQuitStopsALoopingEntry)
{
    Thread thread;
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(thread.GetPriority(), Thread::kNormalPriority);
    thread.Run(&LoopUntilQuit, &thread, 512 * 1024);
    EXPECT_TRUE(thread.IsRunning());
    // true signals quit before joining; without it this wait would never end, as the entry loops
    // until quit.
    thread.WaitForExit(true);
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_TRUE(thread.IsQuitSignaled());
}

TEST(Thread, RunsOffTheMainThreadAndMayRunAgainWithoutReports)
{
    LogCapture capture;
    Thread thread;
    // Entries that end at once, many times: the start must never race the priority read.
    for (int round = 0; round < 50; ++round)
    {
        Record record;
        thread.Run(&RecordThread, &record);
        // false joins without a quit request, which is enough because RecordThread returns at
        // once.
        thread.WaitForExit(false);
        EXPECT_TRUE(record.ran);
        EXPECT_FALSE(record.wasMain);
        EXPECT_FALSE(Thread::IsCurrentThread(record.id));
        EXPECT_FALSE(thread.IsQuitSignaled()) << "Run clears the quit request";
    }
    EXPECT_TRUE(Thread::IsMainThread());
    EXPECT_EQ(capture.Count(), 0u) << capture.Console();
}

TEST(Thread, EndedButUnjoinedThreadIsReportedOnDestruction)
{
    LogCapture capture;
    Record record;
    {
        Thread thread;
        thread.Run(&RecordThread, &record);
        // Waits for the entry to end without joining, so the destructor meets an ended but
        // unjoined thread.
        while (thread.IsRunning())
            Thread::Sleep(0.001);
        EXPECT_TRUE(record.ran);
        // The handle is deliberately left unjoined; detach it so the process does not keep it.
        pthread_detach(record.id);
    }
    EXPECT_TRUE(capture.Contains("***Thread was not cleaned up!***"));
    EXPECT_NE(capture.Console().find("(Filename: Runtime/Threads/Thread Line: 301)"), std::string::npos);
}

TEST(Thread, NeverStartedThreadNeedsNoCleanUp)
{
    LogCapture capture;
    {
        Thread thread;
        thread.SetPriority(Thread::kBelowNormalPriority);
        EXPECT_EQ(thread.GetPriority(), Thread::kBelowNormalPriority) << "kept for when the thread starts";
        thread.WaitForExit(true);
    }
    EXPECT_EQ(capture.Count(), 0u);
}

TEST(Thread, PriorityKindsMapIntoThePolicyRange)
{
    struct Case
    {
        int kind;
        int expected;
    };
    // Policy range 10..50, default priority 31.
    const Case kCases[] = {
        {Thread::kLowestPriority, 10},  {Thread::kBelowNormalPriority, 20},
        {Thread::kNormalPriority, 31},  {3, 10},
        {Thread::kHighestPriority, 50}, {7, 10},
    };
    // Lowest and Highest take the ends of the range, Normal takes the default, and the raw kinds 3
    // and 7 in this table land on the minimum 10.
    for (const Case& c : kCases)
        EXPECT_EQ(Thread::PriorityForKind(c.kind, 31, 10, 50), c.expected) << "kind " << c.kind;
}

TEST(Thread, PrioritySetBeforeRunIsAppliedWithoutReports)
{
    LogCapture capture;
    const int kinds[] = {Thread::kLowestPriority, Thread::kBelowNormalPriority, Thread::kHighestPriority, 3};
    for (int kind : kinds)
    {
        Thread thread;
        thread.SetPriority(kind);
        thread.Run(&LoopUntilQuit, &thread);
        // Changing priority while the thread runs must also go unreported.
        thread.SetPriority(Thread::kNormalPriority);
        thread.WaitForExit(true);
        EXPECT_EQ(thread.GetPriority(), Thread::kNormalPriority);
    }
    // The normal policy's range is 0..0 for unprivileged processes, so every kind is accepted.
    EXPECT_EQ(capture.Count(), 0u) << capture.Console();
}

TEST(Thread, SleepIntervalHasMicrosecondResolution)
{
    struct Case
    {
        double seconds;
        long wholeSeconds;
        long nanoseconds;
    };
    // Parts below a microsecond are dropped: 0.0000004 gives 0 and 0.0000015 gives 1000 ns.
    // 0.99999999 gives 999999000 ns rather than rounding up to a second, and zero or negative
    // input gives an empty interval.
    const Case kCases[] = {
        {1.5, 1, 500000000},        {0.0000004, 0, 0}, {0.0000015, 0, 1000}, {2.0, 2, 0},
        {0.99999999, 0, 999999000}, {0.0, 0, 0},       {-0.5, 0, 0},
    };
    for (const Case& c : kCases)
    {
        timespec interval = Thread::SleepInterval(c.seconds);
        EXPECT_EQ(interval.tv_sec, c.wholeSeconds) << c.seconds;
        EXPECT_EQ(interval.tv_nsec, c.nanoseconds) << c.seconds;
    }
}
