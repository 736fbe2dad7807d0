#include "Platform/URLKit/URLLoadingThread.h"

#include "Platform/AppKit/RunLoop.h"
#include "Platform/URLKit/CurlLibrary.h"
#include "Platform/URLKit/URLTransfer.h"

namespace
{
// The longest the thread sleeps without being woken; transfers' own timeouts are checked at least this often.
const int kPollMilliseconds = 1000;
} // namespace

URLLoadingThread& URLLoadingThread::Shared()
{
    static URLLoadingThread thread;
    return thread;
}

URLLoadingThread::URLLoadingThread()
{
    // Made first, the run loop outlives this thread, which posts to it.
    RunLoop::Main();
    // Without libcurl no transfer gets a handle, so nothing is ever added and no thread is needed.
    const CurlLibrary* curl = CurlLibrary::TryOpen();
    m_Multi = curl ? curl->MultiInit() : nullptr;
    if (m_Multi)
        m_Thread = std::thread([this] { Run(); });
}

URLLoadingThread::~URLLoadingThread()
{
    if (!m_Multi)
        return;
    const CurlLibrary& curl = CurlLibrary::Get();
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_IsStopping = true;
    }
    curl.MultiWakeup(m_Multi);
    m_Thread.join();
    for (auto& [handle, transfer] : m_Running)
        curl.MultiRemoveHandle(m_Multi, handle);
    m_Running.clear();
    curl.MultiCleanup(m_Multi);
}

void URLLoadingThread::Add(const std::shared_ptr<URLTransfer>& transfer)
{
    if (!transfer->GetHandle() || !m_Multi)
        return;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_ToAdd.push_back(transfer);
    }
    CurlLibrary::Get().MultiWakeup(m_Multi);
}

void URLLoadingThread::Remove(const std::shared_ptr<URLTransfer>& transfer)
{
    if (!m_Multi)
        return;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_ToRemove.push_back(transfer);
    }
    CurlLibrary::Get().MultiWakeup(m_Multi);
}

void URLLoadingThread::Run()
{
    const CurlLibrary& curl = CurlLibrary::Get();
    while (ApplyQueuedChanges())
    {
        int runningCount = 0;
        curl.MultiPerform(m_Multi, &runningCount);
        CompleteEndedTransfers();
        curl.MultiPoll(m_Multi, nullptr, 0, kPollMilliseconds, nullptr);
    }
}

bool URLLoadingThread::ApplyQueuedChanges()
{
    std::vector<std::shared_ptr<URLTransfer>> added;
    std::vector<std::shared_ptr<URLTransfer>> removed;
    const CurlLibrary& curl = CurlLibrary::Get();
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        if (m_IsStopping)
            return false;
        added.swap(m_ToAdd);
        removed.swap(m_ToRemove);
    }
    // Additions first: a transfer added and removed before the thread woke is never started.
    for (const std::shared_ptr<URLTransfer>& transfer : added)
        if (curl.MultiAddHandle(m_Multi, transfer->GetHandle()) == CURLM_OK)
            m_Running[transfer->GetHandle()] = transfer;
        else
            transfer->Complete(CURLE_FAILED_INIT);
    for (const std::shared_ptr<URLTransfer>& transfer : removed)
    {
        auto running = m_Running.find(transfer->GetHandle());
        if (running == m_Running.end())
            continue;
        curl.MultiRemoveHandle(m_Multi, running->first);
        m_Running.erase(running);
    }
    return true;
}

void URLLoadingThread::CompleteEndedTransfers()
{
    const CurlLibrary& curl = CurlLibrary::Get();
    int queuedCount = 0;
    while (CURLMsg* message = curl.MultiInfoRead(m_Multi, &queuedCount))
    {
        if (message->msg != CURLMSG_DONE)
            continue;
        auto running = m_Running.find(message->easy_handle);
        if (running == m_Running.end())
            continue;
        // The message does not outlive the handle's removal.
        const CURLcode result = message->data.result;
        std::shared_ptr<URLTransfer> transfer = running->second;
        curl.MultiRemoveHandle(m_Multi, running->first);
        m_Running.erase(running);
        transfer->Complete(result);
    }
}
