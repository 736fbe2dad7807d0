/*
 * Paces frames either on a thread that posts each frame to the main run loop and sleeps, or,
 * without pacing, by having each frame post the next one. Start always stops a previous run first,
 * and a shared flag lets Stop cancel an unpaced frame that is already queued.
 */
#include "Shell/FramePacer.h"

#include <chrono>

#include "Platform/AppKit/RunLoop.h"

double ComputePacingSleep(double frameSeconds)
{
    double rest = kPacedFrameSeconds - frameSeconds;
    // With 20 ms spent, it sleeps about 13.3 ms; with 34 ms, rest is -0.67 ms, so 0; with 40 ms,
    // rest is -6.7 ms, so 1 ms.
    if (rest < -0.001)
        return 0.001;
    return rest > 0.0 ? rest : 0.0;
}

void FramePacer::Start(std::function<void()> frame)
{
    Stop();
    m_Frame = std::move(frame);
    m_ShouldStop = false;
    if (m_IsPacing)
    {
        m_Thread = std::thread([this] { Run(); });
        return;
    }
    // Each start gets a new flag, so a frame still queued from an earlier run holds the old,
    // cleared flag and never runs.
    m_UnpacedFrames = std::make_shared<bool>(true);
    PostUnpacedFrame();
}

void FramePacer::Stop()
{
    m_ShouldStop = true;
    if (m_Thread.joinable())
        m_Thread.join();
    if (m_UnpacedFrames)
        *m_UnpacedFrames = false;
    m_UnpacedFrames.reset();
}

void FramePacer::PostUnpacedFrame()
{
    // The posted frame keeps its own reference, so the flag outlives Stop's reset and a queued
    // frame sees it cleared.
    std::shared_ptr<bool> isRunning = m_UnpacedFrames;
    RunLoop::Main().Perform(
        [this, isRunning]
        {
            if (!*isRunning)
                return;
            // The frame may stop the pacer; then no next frame is posted.
            m_Frame();
            if (*isRunning)
                PostUnpacedFrame();
        },
        false);
}

void FramePacer::Run()
{
    using Clock = std::chrono::steady_clock;
    while (!m_ShouldStop)
    {
        Clock::time_point start = Clock::now();
        // A stopped run loop refuses the post: the application is ending.
        if (!RunLoop::Main().Perform(m_Frame, true))
            break;
        double frameSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        double sleep = ComputePacingSleep(frameSeconds);
        if (sleep > 0.0)
            std::this_thread::sleep_for(std::chrono::duration<double>(sleep));
    }
}
