#pragma once
#include <condition_variable>
#include <mutex>

// Wakes one waiting thread when another has news for it (work queued, work done). A signal given while nobody
// waits is kept until the next wait, so none is lost between a check and the wait that follows it; several
// signals before a wait count as one. Waits are bounded, so a waiter also rechecks its condition now and then.
class WakeEvent
{
public:
    WakeEvent() = default;
    WakeEvent(const WakeEvent&) = delete;
    WakeEvent& operator=(const WakeEvent&) = delete;

    void Signal();
    // Returns once signalled (consuming the signal) or after timeoutSeconds; true when signalled.
    bool WaitFor(double timeoutSeconds);

private:
    std::mutex m_Lock;
    std::condition_variable m_Changed;
    bool m_IsSignalled = false;
};
