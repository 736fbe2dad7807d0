#pragma once
#include <semaphore.h>

// A counting semaphore over a kernel semaphore; waiters wake in arrival order. Failures are reported and
// leave the semaphore unchanged.
class Semaphore
{
public:
    // The count starts at initialCount (0 for a hand-over between two threads).
    explicit Semaphore(unsigned int initialCount = 0);
    ~Semaphore();
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    void Create(unsigned int initialCount = 0);
    void Destroy();
    // Blocks until the count is above 0, then lowers it. A failed wait returns at once.
    void WaitForSignal();
    void Signal();

private:
    sem_t m_Semaphore;
    bool m_IsCreated;
};
