/*
 * Checks the frame pacer in two ways. First, a table pins how long `ComputePacingSleep` sleeps
 * after a frame of a given length. Then it drives a `FramePacer` on the shared main `RunLoop` and
 * checks when and where frames run. Each loop test binds the loop to the test thread and restarts
 * it before starting the pacer, then pumps the loop with `RunPending`. Paced frames must run one
 * at a time on the main thread. Unpaced frames must run one per pass, with no thread.
 */
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

#include "Platform/AppKit/RunLoop.h"
#include "Shell/FramePacer.h"

TEST(FramePacer, SleepFillsTheThirtiethOfASecondAndYieldsAMillisecondAfterAnOverrun)
{
    struct Case
    {
        double frameSeconds;
        double sleepSeconds;
    };
    // Short frames sleep up to 1/30 s, so 0.020 sleeps about 0.0133. Overruns of up to 0.0009 past
    // 1/30 sleep nothing, while 0.0011 or more yields 0.001.
    const Case kCases[] = {{0.040, 0.001},
                           {0.0335, 0.0},
                           {0.020, 1.0 / 30.0 - 0.020},
                           {0.0, 1.0 / 30.0},
                           {1.0 / 30.0, 0.0},
                           {1.0 / 30.0 + 0.0009, 0.0},
                           {1.0 / 30.0 + 0.0011, 0.001},
                           {5.0, 0.001}};
    for (const Case& c : kCases)
        EXPECT_NEAR(ComputePacingSleep(c.frameSeconds), c.sleepSeconds, 1e-9) << c.frameSeconds;
}

TEST(FramePacer, FramesRunOnTheMainLoopOneAtATime)
{
    RunLoop& loop = RunLoop::Main();
    loop.BindToCurrentThread();
    loop.Restart();
    std::atomic<int> inside{0};
    int frames = 0;
    bool overlapped = false;
    std::thread::id mainThread = std::this_thread::get_id();
    bool offMain = false;
    FramePacer pacer;
    pacer.Start(
        [&]
        {
            // `fetch_add` returns the count before this frame, so non-zero means another frame was
            // still inside.
            overlapped |= inside.fetch_add(1) != 0;
            offMain |= std::this_thread::get_id() != mainThread;
            ++frames;
            inside.fetch_sub(1);
        });
    while (frames < 3)
        loop.RunPending(0.05);
    loop.Stop(); // releases the pacer's waiting post
    pacer.Stop();
    EXPECT_FALSE(pacer.IsRunning());
    EXPECT_FALSE(overlapped);
    EXPECT_FALSE(offMain);
    loop.Restart();
}

TEST(FramePacer, UnpacedFramesRunOnePerPassOfTheMainLoopWithoutAThread)
{
    RunLoop& loop = RunLoop::Main();
    loop.BindToCurrentThread();
    loop.Restart();
    std::thread::id mainThread = std::this_thread::get_id();
    bool offMain = false;
    int frames = 0;
    FramePacer pacer;
    pacer.SetPacing(false);
    pacer.Start(
        [&]
        {
            offMain |= std::this_thread::get_id() != mainThread;
            if (++frames == 5)
                pacer.Stop(); // as a quit inside a frame does
        });
    EXPECT_TRUE(pacer.IsRunning());
    // Each pass runs one frame, so the platform's events are handled between frames.
    for (int pass = 1; pass <= 3; ++pass)
    {
        // `RunPending` returns how many posted items it ran, so 1 means exactly one frame per
        // pass.
        EXPECT_EQ(loop.RunPending(0.0), 1);
        EXPECT_EQ(frames, pass);
    }
    while (loop.RunPending(0.0) > 0)
    {
    }
    EXPECT_EQ(frames, 5);
    EXPECT_FALSE(pacer.IsRunning());
    EXPECT_FALSE(offMain);
    // Stopped from outside a frame, a frame already posted does not run.
    pacer.Start([&] { ++frames; });
    pacer.Stop();
    // The posted item is still taken off the loop, but its frame body is skipped, leaving `frames`
    // at 5.
    EXPECT_EQ(loop.RunPending(0.0), 1);
    EXPECT_EQ(frames, 5);
}
