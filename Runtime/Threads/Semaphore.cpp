/*
 * Wraps a POSIX unnamed semaphore, with m_IsCreated checked by every call, so a repeated Create or
 * Destroy is ignored and a wait or signal on an uncreated semaphore is only reported. Failures go
 * to the error log with the current errno.
 */
#include "Runtime/Threads/Semaphore.h"

#include <errno.h>

#include "Runtime/Utilities/LogAssert.h"

namespace
{
void ReportSemaphoreFailure(const char* verb, int line)
{
    ReportLogMessageString(Format("Failed to %s a semaphore (errno:%d)\n", verb, errno), 0, "Runtime/Threads/Semaphore",
                           line, kLogModeError);
}
} // namespace

Semaphore::Semaphore(unsigned int initialCount) : m_Semaphore(), m_IsCreated(false)
{
    // A failed init leaves m_IsCreated false, so later waits and signals report instead of
    // touching the semaphore.
    Create(initialCount);
}

Semaphore::~Semaphore()
{
    Destroy();
}

void Semaphore::Create(unsigned int initialCount)
{
    if (m_IsCreated)
        return;
    if (sem_init(&m_Semaphore, 0, initialCount) != 0)
    {
        ReportSemaphoreFailure("open", 90);
        return;
    }
    m_IsCreated = true;
}

void Semaphore::Destroy()
{
    if (!m_IsCreated)
        return;
    // A failed destroy keeps m_IsCreated true, so the destructor or a later Destroy tries again.
    if (sem_destroy(&m_Semaphore) != 0)
    {
        ReportSemaphoreFailure("close", 100);
        return;
    }
    m_IsCreated = false;
}

void Semaphore::WaitForSignal()
{
    // An interrupting signal is not a failure (the script runtime suspends threads with signals): wait again.
    if (!m_IsCreated)
    {
        // Set so the report carries EINVAL instead of a stale errno.
        errno = EINVAL;
        ReportSemaphoreFailure("wait on", 110);
        return;
    }
    int result;
    do
        result = sem_wait(&m_Semaphore);
    while (result != 0 && errno == EINTR);
    if (result != 0)
        ReportSemaphoreFailure("wait on", 110);
}

void Semaphore::Signal()
{
    // As in WaitForSignal, the report then shows EINVAL.
    if (!m_IsCreated)
        errno = EINVAL;
    if (!m_IsCreated || sem_post(&m_Semaphore) != 0)
        ReportSemaphoreFailure("post to", 120);
}
