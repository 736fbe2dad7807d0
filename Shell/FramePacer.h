#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

// The time of one paced frame: the player runs at most 30 frames a second.
constexpr double kPacedFrameSeconds = 1.0 / 30.0;

// Seconds to sleep after a frame that took frameSeconds, in a 1/30 s budget: what is left of the budget; none
// after an overrun of at most 1 ms; 1 ms after a longer overrun, so the main thread's run loop still gets time
// for platform events before the next frame.
double ComputePacingSleep(double frameSeconds);

// The frame pacing thread: it asks the main thread for one frame at a time (posting it to the main run loop and
// waiting until it has run) and sleeps by ComputePacingSleep. It only reads the clock, posts and sleeps.
// Without pacing there is nothing to wait for and no thread: each frame posts the next one to the main run loop,
// which runs it on its next pass, after the platform's events.
class FramePacer
{
public:
    FramePacer() = default;
    ~FramePacer() { Stop(); }
    FramePacer(const FramePacer&) = delete;
    FramePacer& operator=(const FramePacer&) = delete;

    // frame runs on the main thread once per paced frame. Main thread.
    void Start(std::function<void()> frame);
    // Ends the frames: the pacing thread after its current frame (the main run loop must keep running, or be
    // stopped, meanwhile). Main thread.
    void Stop();
    // Without pacing the next frame is asked for as soon as one has run (measurements); set before Start.
    void SetPacing(bool isPacing) { m_IsPacing = isPacing; }
    bool IsRunning() const { return m_Thread.joinable() || m_UnpacedFrames; }

private:
    void Run();
    void PostUnpacedFrame();

    std::function<void()> m_Frame;
    std::atomic<bool> m_ShouldStop{false};
    bool m_IsPacing = true;
    std::thread m_Thread;
    // While unpaced frames run: shared with the posted frame, which runs only while it is set.
    std::shared_ptr<bool> m_UnpacedFrames;
};
