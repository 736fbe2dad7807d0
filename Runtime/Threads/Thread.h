#pragma once
#include <pthread.h>
#include <time.h>

#include <atomic>

#include "Runtime/Threads/Semaphore.h"

// A worker thread over POSIX threads (entry function, stack size, priority kind, quit request, checked join),
// and the record of the main thread. A Thread is started and joined by its owner, on the owner's thread.
class Thread
{
public:
    typedef pthread_t ThreadID;
    typedef void* (*EntryFunction)(void* userData);

    // Priority kinds.
    enum
    {
        kLowestPriority = 0,
        kBelowNormalPriority = 1,
        kNormalPriority = 2,
        kHighestPriority = 4,
    };

    Thread();
    // Only reports a thread that was not joined; it neither stops nor joins it.
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Starts entry(userData) on a new thread; stackSize 0 takes the system's default stack.
    void Run(EntryFunction entry, void* userData, size_t stackSize = 0);
    // Joins the thread, first asking it to quit when signalQuit is set. The Thread may be run again afterwards.
    void WaitForExit(bool signalQuit = true);
    // A kind set before Run is applied when the thread starts.
    void SetPriority(int kind);
    int GetPriority() const { return m_PriorityKind; }
    // Polled by the entry function to leave its loop.
    bool IsQuitSignaled() const { return m_QuitRequested.load(); }
    bool IsRunning() const { return m_Running.load(); }

    // Blocks the calling thread, with microsecond resolution.
    static void Sleep(double seconds);
    // The interval Sleep waits for: whole seconds and the rest in whole microseconds (as nanoseconds).
    static timespec SleepInterval(double seconds);
    // The scheduling priority of a kind, between the policy's minimum and maximum.
    static int PriorityForKind(int kind, int defaultPriority, int minimum, int maximum);

    static ThreadID GetCurrentThreadID();
    static bool IsCurrentThread(ThreadID thread);

    // The engine's start-up records the main thread before anything else.
    static void SetMainThreadID(ThreadID thread);
    static ThreadID GetMainThreadID();
    static bool IsMainThread();

private:
    static void* RunThreadWrapper(void* self);
    void ApplyPriority(int kind, int readLine);

    ThreadID m_Thread;
    bool m_HasThread;
    int m_DefaultPriority;
    void* m_UserData;
    EntryFunction m_EntryFunction;
    std::atomic<bool> m_Running;
    std::atomic<bool> m_QuitRequested;
    int m_PriorityKind;
    // Holds the entry function back until Run has read and set the new thread's priority, so a thread that
    // ends at once cannot make that read fail.
    Semaphore m_StartGate;
};
