#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// The main thread's queue of work posted from any thread (the frame pacing thread posts each frame here).
// The main thread drains it between platform events with RunPending.
class RunLoop
{
public:
    static RunLoop& Main();

    // Makes the calling thread the one that runs the posted work.
    void BindToCurrentThread();
    bool IsOnLoopThread() const;

    // Queues work for the loop thread. With waitUntilDone the caller blocks until the work has run; on the
    // loop thread itself the work then runs at once. False when the loop was stopped (the work never runs).
    bool Perform(std::function<void()> work, bool waitUntilDone);

    // Loop thread: runs the queued work, first waiting up to timeoutSeconds for some to arrive. Returns how
    // many items ran.
    int RunPending(double timeoutSeconds);

    // Refuses further work and releases every waiting caller; queued work is dropped.
    void Stop();
    // Accepts work again (tests restart the loop).
    void Restart();
    bool IsStopped() const;

private:
    struct Item
    {
        std::function<void()> work;
        std::shared_ptr<bool> done; // set when a waiting caller may go on
    };

    mutable std::mutex m_Lock;
    std::condition_variable m_Changed;
    std::deque<Item> m_Queue;
    std::thread::id m_LoopThread = std::this_thread::get_id();
    bool m_IsStopped = false;
};
