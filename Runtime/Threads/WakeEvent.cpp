/*
 * Keeps a signal flag under a mutex, so a signal given before a wait is kept for it.
 */
#include "Runtime/Threads/WakeEvent.h"

#include <chrono>

void WakeEvent::Signal()
{
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_IsSignalled = true;
    }
    // Notifies after releasing the lock.
    m_Changed.notify_one();
}

bool WakeEvent::WaitFor(double timeoutSeconds)
{
    std::unique_lock<std::mutex> lock(m_Lock);
    // The predicate covers spurious wakeups and signals given before the wait.
    m_Changed.wait_for(lock, std::chrono::duration<double>(timeoutSeconds), [this] { return m_IsSignalled; });
    bool wasSignalled = m_IsSignalled;
    m_IsSignalled = false;
    return wasSignalled;
}
