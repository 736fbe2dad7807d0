#pragma once
#include <pthread.h>

// A recursive lock over a POSIX mutex: the thread that holds it may lock it again and must unlock it as often.
class Mutex
{
public:
    Mutex();
    ~Mutex();
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void Lock();
    void Unlock();
    // True when the lock was taken; any failure counts as not taken.
    bool TryLock();
    // True when another thread holds the lock. The holder itself gets false, since its recursive lock succeeds.
    bool IsLocked();

    // Scoped lock for one critical section.
    class AutoLock
    {
    public:
        explicit AutoLock(Mutex& mutex) : m_Mutex(mutex) { m_Mutex.Lock(); }
        ~AutoLock() { m_Mutex.Unlock(); }
        AutoLock(const AutoLock&) = delete;
        AutoLock& operator=(const AutoLock&) = delete;

    private:
        Mutex& m_Mutex;
    };

private:
    pthread_mutex_t m_Mutex;
};
