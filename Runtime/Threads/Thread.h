#pragma once
#include <pthread.h>

// A worker thread over POSIX threads, and the record of the main thread.
class Thread
{
public:
    typedef pthread_t ThreadID;

    static ThreadID GetCurrentThreadID();
    static bool IsCurrentThread(ThreadID thread);

    // The engine's start-up records the main thread before anything else.
    static void SetMainThreadID(ThreadID thread);
    static ThreadID GetMainThreadID();
    static bool IsMainThread();
};
