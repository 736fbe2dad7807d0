#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class URLTransfer;

// The one thread that runs every URL transfer of the process (a libcurl multi handle), started with the first
// connection and stopped at exit. Transfers are added and removed from any thread; the thread picks the changes
// up at once.
class URLLoadingThread
{
public:
    // First called on the main thread (the main run loop must exist before the thread posts to it).
    static URLLoadingThread& Shared();
    ~URLLoadingThread();
    URLLoadingThread(const URLLoadingThread&) = delete;
    URLLoadingThread& operator=(const URLLoadingThread&) = delete;

    void Add(const std::shared_ptr<URLTransfer>& transfer);
    // Ends the transfer if it still runs; it completes no more.
    void Remove(const std::shared_ptr<URLTransfer>& transfer);

private:
    URLLoadingThread();
    void Run();
    // Loading thread: applies the queued additions and removals; false once stopping.
    bool ApplyQueuedChanges();
    void CompleteEndedTransfers();

    void* m_Multi;     // CURLM; null when libcurl could not be loaded
    std::mutex m_Lock; // guards the queues and the stop flag
    std::vector<std::shared_ptr<URLTransfer>> m_ToAdd;
    std::vector<std::shared_ptr<URLTransfer>> m_ToRemove;
    bool m_IsStopping = false;
    std::map<void*, std::shared_ptr<URLTransfer>> m_Running; // loading thread only, by easy handle
    std::thread m_Thread;
};
