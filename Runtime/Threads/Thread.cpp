#include "Runtime/Threads/Thread.h"

namespace
{
// Until start-up records it, the thread that loaded the program counts as the main thread.
Thread::ThreadID gMainThreadID = pthread_self();
}

Thread::ThreadID Thread::GetCurrentThreadID()
{
    return pthread_self();
}

bool Thread::IsCurrentThread(ThreadID thread)
{
    return pthread_equal(thread, pthread_self()) != 0;
}

void Thread::SetMainThreadID(ThreadID thread)
{
    gMainThreadID = thread;
}

Thread::ThreadID Thread::GetMainThreadID()
{
    return gMainThreadID;
}

bool Thread::IsMainThread()
{
    return IsCurrentThread(gMainThreadID);
}
