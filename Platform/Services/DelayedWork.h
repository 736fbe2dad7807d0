#pragma once
#include <atomic>
#include <functional>
#include <memory>

// Work run on the main run loop after a delay, as the platform's timers and delayed messages do. A timer thread
// sleeps for the delay, then posts the work; it runs at the loop's next pass. Cancel before it ran to drop it.
class DelayedWork
{
public:
    // Any thread. The work runs on the main loop thread unless cancelled first.
    static std::shared_ptr<DelayedWork> Post(double delaySeconds, std::function<void()> work);

    // Main thread: the work will not run (if it has not already).
    void Cancel() { m_IsCancelled = true; }
    bool IsCancelled() const { return m_IsCancelled; }

private:
    std::atomic<bool> m_IsCancelled{false};
};
