#pragma once
#include <atomic>
#include <vector>

#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Threads/WakeEvent.h"

class PreloadManagerOperation;

// Owns the background loading thread, the queue of operations it performs and the hand-over of each
// operation's main-thread step. The loading thread is woken when an operation is queued (and looks at the queue
// every 0.1 s besides) and performs the operation of highest priority first; the main thread integrates what
// was read within a per-frame budget and runs the main-thread steps and completion callbacks. A main thread
// waiting for the loads is woken whenever the loading thread leaves it work. One instance (GetPreloadManager); every
// entry point is for the main thread. Lock order: m_LoadingMutex, then m_QueueMutex, then the persistent manager's
// locks.
class PreloadManager
{
public:
    PreloadManager();
    // Stops the loading thread first.
    ~PreloadManager();
    PreloadManager(const PreloadManager&) = delete;
    PreloadManager& operator=(const PreloadManager&) = delete;

    // Retains the operation; the queue's reference is released on the main thread once it has finished.
    void AddToQueue(PreloadManagerOperation* operation);
    // Once per frame: blocks until everything is loaded when any operation must complete next frame,
    // otherwise one UpdatePreloading.
    void UpdatePreloadingForFrame();
    // Starts the thread when work waits, integrates within the budget, runs a pending main-thread step and
    // the completion callbacks of finished operations.
    void UpdatePreloading();
    void WaitForAllAsyncOperationsToComplete();
    bool IsLoadingOrQueued();
    // The loading thread is inside an operation.
    bool IsLoading();
    // Priority kinds of Thread: 0 lowest, 1 below normal, 2 normal, 4 highest.
    void SetThreadPriority(int priorityKind);
    int GetThreadPriority() const { return m_Thread.GetPriority(); }
    // Integration budget of a priority kind, in milliseconds.
    static int IntegrationBudgetMilliseconds(int priorityKind);

    // Finishes the operation being performed (with its main-thread step), joins the thread and drops the
    // queued operations (their coroutines are cleaned up, never resumed). The manager can be used again.
    void Stop();
    bool IsThreadRunning() const { return m_Thread.IsRunning(); }

private:
    static void* Run(void* userData);
    void RunLoop();
    PreloadManagerOperation* TakeNextOperation();
    void ProcessFinishedOperations();

    Thread m_Thread;
    Mutex m_QueueMutex;
    Mutex m_LoadingMutex;
    std::vector<PreloadManagerOperation*> m_Queue;
    std::vector<PreloadManagerOperation*> m_FinishedOperations;
    PreloadManagerOperation* m_LoadingOperation;
    std::atomic<PreloadManagerOperation*> m_IntegrateMainThreadOperation;
    Semaphore m_IntegrationSemaphore;
    WakeEvent m_QueueChanged;   // wakes the loading thread: an operation was queued, or a stop requested
    WakeEvent m_MainThreadWork; // wakes a waiting main thread: objects to integrate, a step, a finished load
    // Thread's own quit request is set only when it is joined; stopping first lets the thread finish.
    std::atomic<bool> m_QuitRequested;
};

// The singleton, created on first use.
PreloadManager& GetPreloadManager();
// Stops the singleton when it exists; never creates it.
void StopPreloadManager();
// Destroys the singleton when it exists.
void CleanupPreloadManager();
