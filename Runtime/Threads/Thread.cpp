#include "Runtime/Threads/Thread.h"

#include <errno.h>

#include <cmath>

#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Until start-up records it, the thread that loaded the program counts as the main thread.
Thread::ThreadID gMainThreadID = pthread_self();

const char* const kThreadFile = "Runtime/Threads/Thread";

void ReportThreadError(const char* message, int errorNumber, int line)
{
    ReportLogMessage(message, errorNumber, kThreadFile, line, kLogModeError);
}
} // namespace

Thread::Thread()
    : m_Thread(), m_HasThread(false), m_DefaultPriority(0), m_UserData(nullptr), m_EntryFunction(nullptr),
      m_Running(false), m_QuitRequested(false), m_PriorityKind(kNormalPriority)
{
}

Thread::~Thread()
{
    if (m_Running.load() || m_HasThread)
        ReportThreadError("***Thread was not cleaned up!***", 0, 301);
}

void* Thread::RunThreadWrapper(void* self)
{
    Thread* thread = static_cast<Thread*>(self);
    thread->m_StartGate.WaitForSignal();
    void* result = thread->m_EntryFunction(thread->m_UserData);
    // Sequentially consistent store: a full barrier, so pollers on other threads see the end.
    thread->m_Running.store(false);
    return result;
}

void Thread::Run(EntryFunction entry, void* userData, size_t stackSize)
{
    m_UserData = userData;
    m_EntryFunction = entry;
    m_QuitRequested = false;
    m_Running = true;
    m_DefaultPriority = 0;

    int result;
    if (stackSize != 0)
    {
        pthread_attr_t attributes;
        pthread_attr_init(&attributes);
        pthread_attr_setstacksize(&attributes, stackSize);
        result = pthread_create(&m_Thread, &attributes, &Thread::RunThreadWrapper, this);
        pthread_attr_destroy(&attributes);
    }
    else
        result = pthread_create(&m_Thread, nullptr, &Thread::RunThreadWrapper, this);

    if (result != 0)
    {
        // Nothing runs, so nothing may count as running or wait for a join.
        ReportThreadError("pthread_create failed", result, __LINE__);
        m_Running = false;
        return;
    }
    m_HasThread = true;

    int policy = 0;
    sched_param param = {};
    result = pthread_getschedparam(m_Thread, &policy, &param);
    if (result != 0)
        ReportThreadError("pthread_getschedparam(thread, &policy, &param)", result, 336);
    else
        m_DefaultPriority = param.sched_priority;

    if (m_PriorityKind != kNormalPriority)
        ApplyPriority(m_PriorityKind, 84);
    m_StartGate.Signal();
}

void Thread::WaitForExit(bool signalQuit)
{
    if (m_Running.load() && signalQuit)
        m_QuitRequested = true;

    if (m_HasThread)
    {
        int result = pthread_join(m_Thread, nullptr);
        if (result != 0)
            ReportLogMessageString(Format("Error joining threads: %d", result), 0, kThreadFile, 356, kLogModeError);
        m_HasThread = false;
        m_Thread = ThreadID();
    }

    if (m_Running.load())
        ReportThreadError("Thread shouldn't be running anymore", 0, 362);
    m_Running = false;
}

int Thread::PriorityForKind(int kind, int defaultPriority, int minimum, int maximum)
{
    switch (kind)
    {
    case kBelowNormalPriority:
        return minimum + (defaultPriority - minimum) / 2;
    case kNormalPriority:
        return defaultPriority;
    case kHighestPriority:
        return maximum;
    default:
        return minimum;
    }
}

void Thread::ApplyPriority(int kind, int readLine)
{
    int policy = 0;
    sched_param param = {};
    int result = pthread_getschedparam(m_Thread, &policy, &param);
    if (result != 0)
    {
        ReportThreadError("pthread_getschedparam(thread, &policy, &param)", 0, readLine);
        return;
    }
    int minimum = sched_get_priority_min(policy);
    int maximum = sched_get_priority_max(policy);
    param.sched_priority = PriorityForKind(kind, m_DefaultPriority, minimum, maximum);
    result = pthread_setschedparam(m_Thread, policy, &param);
    if (result != 0)
        ReportThreadError("pthread_setschedparam(thread, policy, &param)", 0, 117);
}

void Thread::SetPriority(int kind)
{
    // A thread that already ended keeps its handle until joined; changing its priority is harmless.
    if (m_HasThread && kind != m_PriorityKind)
        ApplyPriority(kind, 84);
    m_PriorityKind = kind;
}

timespec Thread::SleepInterval(double seconds)
{
    timespec interval = {};
    // Whole seconds are taken in double precision: rounding to single precision first could round up past
    // the value (0.99999999 becomes 1) and leave a negative rest, which the kernel refuses.
    if (!(seconds > 0.0))
        return interval;
    double whole = std::floor(seconds);
    interval.tv_sec = static_cast<time_t>(whole);
    interval.tv_nsec = static_cast<long>((seconds - whole) * 1000000.0) * 1000;
    return interval;
}

void Thread::Sleep(double seconds)
{
    timespec interval = SleepInterval(seconds);
    timespec remaining = {};
    // A signal (the script runtime suspends threads with them) must not cut the sleep short.
    while (nanosleep(&interval, &remaining) != 0 && errno == EINTR)
        interval = remaining;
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
