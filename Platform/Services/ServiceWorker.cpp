/*
 * Runs posted tasks one at a time on a single thread that the first Post starts. A mutex guards
 * the queue and both flags. One condition variable signals new tasks, finished tasks and shutdown
 * to the thread and to WaitUntilIdle. The destructor sets the stop flag and joins, and the thread
 * drains the queue before it leaves.
 */
#include "Platform/Services/ServiceWorker.h"

ServiceWorker& ServiceWorker::Shared()
{
    static ServiceWorker worker;
    return worker;
}

ServiceWorker::~ServiceWorker()
{
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_IsStopping = true;
    }
    m_Changed.notify_all();
    if (m_Thread.joinable())
        m_Thread.join();
}

void ServiceWorker::Post(std::function<void()> task)
{
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Tasks.push_back(std::move(task));
        // The thread is started while the lock is held, so two concurrent first posts cannot each
        // start one.
        if (!m_Thread.joinable())
            m_Thread = std::thread(&ServiceWorker::Run, this);
    }
    m_Changed.notify_all();
}

void ServiceWorker::WaitUntilIdle()
{
    std::unique_lock<std::mutex> lock(m_Lock);
    m_Changed.wait(lock, [this] { return m_Tasks.empty() && !m_IsRunningTask; });
}

void ServiceWorker::Run()
{
    std::unique_lock<std::mutex> lock(m_Lock);
    for (;;)
    {
        // Returns only when stopping with an empty queue; a wake-up with tasks left keeps running
        // them.
        m_Changed.wait(lock, [this] { return m_IsStopping || !m_Tasks.empty(); });
        // Tasks posted before the end still run: their answers may be waited for.
        if (m_Tasks.empty())
            return;
        std::function<void()> task = std::move(m_Tasks.front());
        m_Tasks.pop_front();
        m_IsRunningTask = true;
        // The lock is released while the task runs, so the task can Post further work without
        // blocking on its own worker.
        lock.unlock();
        task();
        lock.lock();
        m_IsRunningTask = false;
        // Wakes WaitUntilIdle, which needs both an empty queue and no running task.
        m_Changed.notify_all();
    }
}
