#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// The native packages' background thread: the work they do off the main thread and every answer they send run
// here, one task at a time in posting order, so answers keep the order of the calls that caused them. Started
// by the first post; stopped and joined when the process ends.
class ServiceWorker
{
public:
    static ServiceWorker& Shared();
    ~ServiceWorker();

    // Any thread, a task too.
    void Post(std::function<void()> task);
    // Blocks until every task posted before the call has run (tests; never called from a task).
    void WaitUntilIdle();

private:
    void Run();

    std::mutex m_Lock;
    std::condition_variable m_Changed;
    std::deque<std::function<void()>> m_Tasks;
    std::thread m_Thread;
    bool m_IsRunningTask = false;
    bool m_IsStopping = false;
};
