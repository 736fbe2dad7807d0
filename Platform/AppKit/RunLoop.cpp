/*
 * Runs closures posted from any thread on one bound thread. Perform appends to a mutex-guarded
 * queue and, when asked to wait, sleeps on the condition variable until RunPending sets the item's
 * shared done flag or Stop ends the loop. RunPending drains a snapshot of the queue, releasing the
 * lock around each closure.
 */
#include "Platform/AppKit/RunLoop.h"

#include <chrono>

RunLoop& RunLoop::Main()
{
    static RunLoop loop;
    return loop;
}

void RunLoop::BindToCurrentThread()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_LoopThread = std::this_thread::get_id();
}

bool RunLoop::IsOnLoopThread() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_LoopThread == std::this_thread::get_id();
}

bool RunLoop::Perform(std::function<void()> work, bool waitUntilDone)
{
    // Waiting on the loop thread for its own queue would never finish, so the work runs inline
    // here.
    if (waitUntilDone && IsOnLoopThread())
    {
        if (IsStopped())
            return false;
        work();
        return true;
    }
    std::unique_lock<std::mutex> lock(m_Lock);
    if (m_IsStopped)
        return false;
    // The done flag is shared so the poster still holds it after Stop clears the queue and
    // destroys the item.
    Item item{std::move(work), waitUntilDone ? std::make_shared<bool>(false) : nullptr};
    std::shared_ptr<bool> done = item.done;
    m_Queue.push_back(std::move(item));
    m_Changed.notify_all();
    if (!done)
        return true;
    m_Changed.wait(lock, [&] { return *done || m_IsStopped; });
    return *done;
}

int RunLoop::RunPending(double timeoutSeconds)
{
    std::unique_lock<std::mutex> lock(m_Lock);
    if (m_Queue.empty() && timeoutSeconds > 0.0)
        m_Changed.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                           [&] { return !m_Queue.empty() || m_IsStopped; });
    int count = 0;
    // Work posted while this runs waits for the next call, so a poster that keeps posting cannot starve events.
    size_t pending = m_Queue.size();
    // Example: three items are queued and the first posts two more; pending starts at 3, so three
    // run, 3 is returned and the two new ones wait.
    while (pending-- > 0 && !m_Queue.empty() && !m_IsStopped)
    {
        Item item = std::move(m_Queue.front());
        m_Queue.pop_front();
        // Unlocked so the work can itself call Perform or Stop without deadlock.
        lock.unlock();
        item.work();
        ++count;
        lock.lock();
        if (item.done)
        {
            *item.done = true;
            m_Changed.notify_all();
        }
    }
    return count;
}

void RunLoop::Stop()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_IsStopped = true;
    m_Queue.clear();
    m_Changed.notify_all();
}

void RunLoop::Restart()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_IsStopped = false;
}

bool RunLoop::IsStopped() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_IsStopped;
}
