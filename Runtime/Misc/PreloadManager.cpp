/*
 * Runs queued loads on one background thread and hands each one's results back to the main thread.
 * AddToQueue retains an operation and wakes the thread, and UpdatePreloading starts the thread
 * when work waits. RunLoop takes the highest-priority operation and performs it. When the
 * operation has a main-thread step, RunLoop parks it in m_IntegrateMainThreadOperation and blocks
 * on m_IntegrationSemaphore until the main thread has run that step. The finished operation then
 * moves to m_FinishedOperations, where the main thread resumes its coroutine and drops the queue's
 * reference.
 */
#include "Runtime/Misc/PreloadManager.h"

#include "Runtime/Graphics/PendingTextureUploads.h"
#include "Runtime/Misc/PreloadManagerOperation.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Serialize/PersistentManager.h"

namespace
{
const size_t kLoadingThreadStackSize = 512 * 1024;
// The loading thread rechecks the queue at this interval even when no signal arrives.
const double kQueuePollSeconds = 0.1;
const double kWaitPollSeconds = 0.02;
const double kStopPollSeconds = 0.01;

PreloadManager* gPreloadManager = nullptr;
} // namespace

PreloadManager& GetPreloadManager()
{
    if (!gPreloadManager)
        gPreloadManager = new PreloadManager();
    return *gPreloadManager;
}

void StopPreloadManager()
{
    if (gPreloadManager)
        gPreloadManager->Stop();
}

void CleanupPreloadManager()
{
    delete gPreloadManager;
    gPreloadManager = nullptr;
}

// The semaphore starts at zero, so the loading thread's first wait on a main-thread step blocks
// until the main thread signals.
PreloadManager::PreloadManager()
    : m_LoadingOperation(nullptr), m_IntegrateMainThreadOperation(nullptr), m_IntegrationSemaphore(0),
      m_QuitRequested(false)
{
}

PreloadManager::~PreloadManager()
{
    Stop();
}

void PreloadManager::AddToQueue(PreloadManagerOperation* operation)
{
    {
        // The reference is taken under the lock, so the queue never holds an operation without its
        // reference; the signal comes after the lock is released.
        Mutex::AutoLock lock(m_QueueMutex);
        operation->Retain();
        m_Queue.push_back(operation);
    }
    m_QueueChanged.Signal();
}

int PreloadManager::IntegrationBudgetMilliseconds(int priorityKind)
{
    // Unknown kinds fall back to 4 ms; for example kind 4 (highest) gives 50 ms, which
    // UpdatePreloading passes on as 0.05 s.
    switch (priorityKind)
    {
    case Thread::kLowestPriority:
        return 2;
    case Thread::kBelowNormalPriority:
        return 4;
    case Thread::kNormalPriority:
        return 10;
    case Thread::kHighestPriority:
        return 50;
    default:
        return 4;
    }
}

void PreloadManager::SetThreadPriority(int priorityKind)
{
    m_Thread.SetPriority(priorityKind);
}

void PreloadManager::UpdatePreloadingForFrame()
{
    bool mustComplete = false;
    {
        Mutex::AutoLock lock(m_QueueMutex);
        // Every operation is asked; one that must complete makes the frame wait for all of them.
        for (PreloadManagerOperation* operation : m_Queue)
            mustComplete = operation->MustCompleteNextFrame() || mustComplete;
        if (m_LoadingOperation)
            mustComplete = m_LoadingOperation->MustCompleteNextFrame() || mustComplete;
    }
    if (mustComplete)
        WaitForAllAsyncOperationsToComplete();
    else
        UpdatePreloading();
}

void PreloadManager::UpdatePreloading()
{
    bool hasQueued;
    {
        Mutex::AutoLock lock(m_QueueMutex);
        hasQueued = !m_Queue.empty();
    }
    // While stopping, a thread that has just ended must not be started again.
    if (hasQueued && !m_QuitRequested.load() && !m_Thread.IsRunning())
    {
        // A new loading thread always starts below normal, whatever kind was asked for meanwhile.
        m_Thread.WaitForExit(false);
        if (PersistentManager* persistent = GetPersistentManagerPtr())
            persistent->SetIntegrationListener(&m_MainThreadWork);
        m_Thread.SetPriority(Thread::kBelowNormalPriority);
        m_Thread.Run(&PreloadManager::Run, this, kLoadingThreadStackSize);
    }

    UploadPendingTextures();
    if (PersistentManager* persistent = GetPersistentManagerPtr())
    {
        int budget = IntegrationBudgetMilliseconds(m_Thread.GetPriority());
        persistent->IntegrateThreadedObjects(static_cast<float>(budget) / 1000.0f);
    }

    // The loading thread keeps waiting while the slot is set, so the step never overlaps the rest
    // of its loop.
    if (PreloadManagerOperation* operation = m_IntegrateMainThreadOperation.load())
    {
        operation->IntegrateMainThread();
        // Sequentially consistent store: the full barrier before the loading thread is woken.
        m_IntegrateMainThreadOperation.store(nullptr);
        m_IntegrationSemaphore.Signal();
    }

    ProcessFinishedOperations();
}

void PreloadManager::ProcessFinishedOperations()
{
    std::vector<PreloadManagerOperation*> finished;
    {
        Mutex::AutoLock lock(m_QueueMutex);
        // Swapping out the list lets the callbacks run without the queue lock; a coroutine may
        // queue new work through AddToQueue, which takes that lock.
        finished.swap(m_FinishedOperations);
    }
    for (PreloadManagerOperation* operation : finished)
    {
        operation->InvokeCoroutine();
        operation->Release();
    }
}

bool PreloadManager::IsLoading()
{
    return m_LoadingMutex.IsLocked();
}

bool PreloadManager::IsLoadingOrQueued()
{
    if (IsLoading())
        return true;
    Mutex::AutoLock lock(m_QueueMutex);
    // m_LoadingOperation covers the moment after TakeNextOperation has removed an operation from
    // the queue and before m_LoadingMutex is taken.
    return m_LoadingOperation != nullptr || !m_Queue.empty();
}

void PreloadManager::WaitForAllAsyncOperationsToComplete()
{
    while (IsLoadingOrQueued())
    {
        UpdatePreloading();
        PersistentManager* persistent = GetPersistentManagerPtr();
        if (!persistent || !persistent->CanIntegrateThreadedObjects())
            m_MainThreadWork.WaitFor(kWaitPollSeconds);
    }
}

void PreloadManager::Stop()
{
    // The flag is raised before the wake, so RunLoop sees it on waking and leaves after its
    // current operation.
    m_QuitRequested = true;
    m_QueueChanged.Signal();
    while (m_Thread.IsRunning())
    {
        // Services a pending main-thread step so that the thread can finish its operation.
        UpdatePreloading();
        m_MainThreadWork.WaitFor(kStopPollSeconds);
    }
    m_Thread.WaitForExit(true);
    ProcessFinishedOperations();

    std::vector<PreloadManagerOperation*> dropped;
    {
        Mutex::AutoLock lock(m_QueueMutex);
        dropped.swap(m_Queue);
        // Anything finished in between was processed above; nothing can be added by the joined thread.
        m_FinishedOperations.clear();
    }
    for (PreloadManagerOperation* operation : dropped)
    {
        operation->CleanupCoroutine();
        operation->Release();
    }
    m_QuitRequested = false;
    if (PersistentManager* persistent = GetPersistentManagerPtr())
        persistent->SetIntegrationListener(nullptr);
}

void* PreloadManager::Run(void* userData)
{
    static_cast<PreloadManager*>(userData)->RunLoop();
    return nullptr;
}

PreloadManagerOperation* PreloadManager::TakeNextOperation()
{
    Mutex::AutoLock lock(m_QueueMutex);
    if (m_Queue.empty())
        return nullptr;
    // The oldest of the highest priority: a later entry wins only when strictly greater.
    size_t best = 0;
    for (size_t i = 1; i < m_Queue.size(); ++i)
        if (m_Queue[i]->GetPriority() > m_Queue[best]->GetPriority())
            best = i;
    PreloadManagerOperation* operation = m_Queue[best];
    m_Queue.erase(m_Queue.begin() + static_cast<std::ptrdiff_t>(best));
    // Set under the same lock as the removal, so IsLoadingOrQueued never misses the operation.
    m_LoadingOperation = operation;
    return operation;
}

void PreloadManager::RunLoop()
{
    // Attached for the thread's lifetime so Perform can call into the Mono runtime.
    AttachCurrentThreadToMono();
    // Quit is checked only between operations, so an operation once taken is always performed and
    // posted.
    while (!m_QuitRequested.load() && !m_Thread.IsQuitSignaled())
    {
        PreloadManagerOperation* operation = TakeNextOperation();
        if (!operation)
        {
            m_QueueChanged.WaitFor(kQueuePollSeconds);
            continue;
        }
        Mutex::AutoLock loading(m_LoadingMutex);
        operation->Perform();
        if (operation->HasIntegrateMainThread())
        {
            m_IntegrateMainThreadOperation.store(operation);
            m_MainThreadWork.Signal();
            // The loop on the slot makes a spurious or failed wake harmless.
            while (m_IntegrateMainThreadOperation.load() != nullptr)
                m_IntegrationSemaphore.WaitForSignal();
        }
        {
            Mutex::AutoLock queue(m_QueueMutex);
            m_FinishedOperations.push_back(operation);
            m_LoadingOperation = nullptr;
        }
        // Wakes a main thread waiting in WaitForAllAsyncOperationsToComplete so it processes the
        // finished operation.
        m_MainThreadWork.Signal();
    }
    DetachCurrentThreadFromMono();
    m_MainThreadWork.Signal();
}
