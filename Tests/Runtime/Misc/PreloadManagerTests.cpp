/*
 * Tests the preload manager's queue, loading thread and per-frame integration with
 * RecordingOperation, which appends its name to a mutex-guarded global list when Perform runs on
 * the loading thread. An operation without a main-thread step marks itself done inside Perform;
 * one with such a step is only finished by IntegrateMainThread, which the tests expect to run on
 * the main thread during frame updates or waits. Coroutine callbacks count resumes and cleanups in
 * a CoroutineRecord. Each test clears the order list in SetUp, drives the manager frame by frame
 * or waits on it, and releases the references it holds, while the queue keeps its own reference to
 * a pending operation.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Misc/PreloadLevelOperation.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/PreloadManagerOperation.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"
#include "Tests/Runtime/Misc/LevelTestSupport.h"

namespace
{
// The names of performed operations, in the order the loading thread performed them.
Mutex gOrderMutex;
// Written on the loading thread and read on the test thread, so every access takes gOrderMutex.
std::vector<std::string> gOrder;

std::vector<std::string> PerformedOrder()
{
    // Returns a copy taken under the lock, so callers compare a snapshot and not a list the
    // loading thread may still append to.
    Mutex::AutoLock lock(gOrderMutex);
    return gOrder;
}

// An operation that records itself; it may hold the loading thread until released and may have a main-thread
// step.
class RecordingOperation : public PreloadManagerOperation
{
public:
    // mainThreadStep: the operation is done only after IntegrateMainThread. mustComplete: returned
    // from MustCompleteNextFrame, which the tests expect to make one frame update finish all
    // queued work.
    RecordingOperation(const std::string& name, bool mainThreadStep = false, bool mustComplete = false)
        : m_Name(name), m_HasMainThreadStep(mainThreadStep), m_MustComplete(mustComplete)
    {
    }
    void Perform() override
    {
        m_Started = true;
        // Spins while m_Hold is set, so a test can keep this operation loading while it queues
        // more work or stops the manager; m_Started tells the test that Perform has begun.
        while (m_Hold.load())
            Thread::Sleep(0.001);
        {
            Mutex::AutoLock lock(gOrderMutex);
            gOrder.push_back(m_Name);
        }
        // Without a main-thread step, Perform finishes the operation itself; otherwise IsDone
        // stays false until IntegrateMainThread.
        if (!m_HasMainThreadStep)
        {
            m_Progress = 1.0f;
            m_IsDone = true;
        }
    }
    void IntegrateMainThread() override
    {
        // Records which thread integrated, so a test can check that the step does not run on the
        // loading thread.
        m_MainThreadStepOnMainThread = Thread::IsMainThread();
        m_Progress = 1.0f;
        m_IsDone = true;
    }
    bool HasIntegrateMainThread() override { return m_HasMainThreadStep; }
    bool MustCompleteNextFrame() override { return m_MustComplete; }

    std::string m_Name;
    bool m_HasMainThreadStep;
    bool m_MustComplete;
    std::atomic<bool> m_Hold{false};
    std::atomic<bool> m_Started{false};
    // Set only by IntegrateMainThread and read by the test after the frames have run.
    bool m_MainThreadStepOnMainThread = false;
};

struct CoroutineRecord
{
    int resumed = 0;
    int cleanedUp = 0;
};

// Resume callback: counts resumes in the CoroutineRecord passed as user data; the object argument
// is ignored.
void Resume(Object*, void* userData)
{
    ++static_cast<CoroutineRecord*>(userData)->resumed;
}

// Cleanup callback: counts cleanups; the tests expect exactly one per operation, whether or not it
// resumed.
void Cleanup(void* userData)
{
    ++static_cast<CoroutineRecord*>(userData)->cleanedUp;
}

class PreloadManagerTest : public LevelDataTest
{
protected:
    void SetUp() override
    {
        LevelDataTest::SetUp();
        Mutex::AutoLock lock(gOrderMutex);
        gOrder.clear();
    }

    // Pumps up to 3000 frames with 1 ms sleeps and stops early once done returns true; if the
    // limit runs out, the test's following checks fail.
    void RunFramesUntil(const std::function<bool()>& done)
    {
        for (int frame = 0; frame < 3000 && !done(); ++frame)
        {
            GetPreloadManager().UpdatePreloadingForFrame();
            Thread::Sleep(0.001);
        }
    }
};

// Expected order: priority 2, then the two priority-1 operations in queuing order, then low, whose
// priority was left unset.
TEST_F(PreloadManagerTest, HigherPriorityFirstAndOlderFirstAmongEquals)
{
    PreloadManager& manager = GetPreloadManager();
    RecordingOperation* low = new RecordingOperation("low");
    RecordingOperation* high = new RecordingOperation("high");
    RecordingOperation* firstEqual = new RecordingOperation("first");
    RecordingOperation* secondEqual = new RecordingOperation("second");
    high->SetPriority(2);
    firstEqual->SetPriority(1);
    secondEqual->SetPriority(1);
    for (RecordingOperation* operation : {low, high, firstEqual, secondEqual})
        manager.AddToQueue(operation);
    // None of these has a main-thread step, so waiting finishes them without any frame update.
    manager.WaitForAllAsyncOperationsToComplete();
    EXPECT_EQ(PerformedOrder(), (std::vector<std::string>{"high", "first", "second", "low"}));
    for (RecordingOperation* operation : {low, high, firstEqual, secondEqual})
        operation->Release();
}

TEST_F(PreloadManagerTest, OperationWithoutMainThreadStepCompletesOnTheLoadingThreadAndCallsBackLater)
{
    RecordingOperation* operation = new RecordingOperation("alone");
    CoroutineRecord record;
    // Extra reference so the test can read the operation after the manager lets go: the manager
    // drops its own after processing, so the first Release leaves 1 and the second frees it.
    operation->Retain();
    operation->SetCoroutineCallback(&Resume, nullptr, &record, &Cleanup);
    GetPreloadManager().AddToQueue(operation);
    // Waits on the cleanup count rather than IsDone, because the callbacks run in a frame after
    // the loading thread finishes.
    RunFramesUntil([&] { return record.cleanedUp != 0; });
    EXPECT_TRUE(operation->IsDone());
    EXPECT_EQ(operation->GetProgress(), 1.0f);
    // No waiting object: no resume, but the cleanup runs once.
    EXPECT_EQ(record.resumed, 0);
    EXPECT_EQ(record.cleanedUp, 1);
    operation->Release();
    EXPECT_EQ(operation->GetRefCount(), 1);
    operation->Release();
}

TEST_F(PreloadManagerTest, MainThreadStepRunsOnTheMainThreadAndResumesTheWaitingObject)
{
    std::vector<Object*> made;
    TrackedAsset* waiter = MakeAsset("Waiter", made);
    RecordingOperation* operation = new RecordingOperation("stepped", true);
    CoroutineRecord record;
    // Unlike the previous test a waiting object is given, so one resume is expected as well as one
    // cleanup.
    operation->SetCoroutineCallback(&Resume, waiter, &record, &Cleanup);
    GetPreloadManager().AddToQueue(operation);
    RunFramesUntil([&] { return record.cleanedUp != 0; });
    EXPECT_TRUE(operation->m_MainThreadStepOnMainThread);
    EXPECT_EQ(record.resumed, 1);
    EXPECT_EQ(record.cleanedUp, 1);
    operation->Release();
}

TEST_F(PreloadManagerTest, MustCompleteOperationMakesTheFrameWaitForEverythingQueued)
{
    // Both need main-thread steps and the urgent one must complete next frame, so one
    // UpdatePreloadingForFrame is expected to perform and integrate both, leaving nothing loading
    // or queued.
    RecordingOperation* earlier = new RecordingOperation("earlier", true);
    RecordingOperation* urgent = new RecordingOperation("urgent", true, true);
    GetPreloadManager().AddToQueue(earlier);
    GetPreloadManager().AddToQueue(urgent);
    GetPreloadManager().UpdatePreloadingForFrame();
    EXPECT_TRUE(earlier->IsDone());
    EXPECT_TRUE(urgent->IsDone());
    EXPECT_FALSE(GetPreloadManager().IsLoadingOrQueued());
    earlier->Release();
    urgent->Release();
}

TEST_F(PreloadManagerTest, ThreadStartsBelowNormalWhateverWasSetWhileStopped)
{
    PreloadManager& manager = GetPreloadManager();
    // Set while no thread exists: when it starts, the thread still runs below normal, whose
    // integration budget is 4 ms.
    manager.SetThreadPriority(Thread::kHighestPriority);
    RecordingOperation* operation = new RecordingOperation("one", true, true);
    manager.AddToQueue(operation);
    manager.UpdatePreloadingForFrame();
    EXPECT_EQ(manager.GetThreadPriority(), Thread::kBelowNormalPriority);
    EXPECT_EQ(PreloadManager::IntegrationBudgetMilliseconds(manager.GetThreadPriority()), 4);
    // While the thread runs, a new kind applies at once.
    manager.SetThreadPriority(Thread::kHighestPriority);
    EXPECT_TRUE(manager.IsThreadRunning());
    EXPECT_EQ(manager.GetThreadPriority(), Thread::kHighestPriority);
    operation->Release();
}

TEST(PreloadManagerBudget, BudgetFollowsThePriorityKind)
{
    // Pairs of priority kind and budget in ms: kinds 0, 1, 2 and 4 give 2, 4, 10 and 50, and kinds
    // 3 and -1 give 4.
    const int kCases[][2] = {{0, 2}, {1, 4}, {2, 10}, {4, 50}, {3, 4}, {-1, 4}};
    for (const auto& c : kCases)
        EXPECT_EQ(PreloadManager::IntegrationBudgetMilliseconds(c[0]), c[1]) << "kind " << c[0];
}

TEST_F(PreloadManagerTest, StopFinishesTheLoadingOperationAndDropsTheQueuedOnes)
{
    PreloadManager& manager = GetPreloadManager();
    RecordingOperation* loading = new RecordingOperation("loading", true);
    loading->m_Hold = true;
    CoroutineRecord loadingRecord;
    std::vector<Object*> made;
    loading->SetCoroutineCallback(&Resume, MakeAsset("Waiter", made), &loadingRecord, &Cleanup);
    manager.AddToQueue(loading);
    // UpdatePreloading starts the thread without a frame's integration; the loop then waits until
    // Perform is running and held.
    manager.UpdatePreloading();
    while (!loading->m_Started.load())
        Thread::Sleep(0.001);

    std::vector<RecordingOperation*> queued;
    std::vector<CoroutineRecord> records(3);
    for (int i = 0; i < 3; ++i)
    {
        queued.push_back(new RecordingOperation("queued" + std::to_string(i)));
        queued.back()->SetCoroutineCallback(&Resume, nullptr, &records[static_cast<size_t>(i)], &Cleanup);
        manager.AddToQueue(queued.back());
        // 2: the test's reference plus the queue's.
        EXPECT_EQ(queued.back()->GetRefCount(), 2);
    }
    loading->m_Hold = false;
    // The hold is released first so Stop can finish the loading operation, including its
    // main-thread step and resume; the three queued ones are expected to get only their cleanup
    // and to lose the queue's reference.
    manager.Stop();

    EXPECT_FALSE(manager.IsThreadRunning());
    EXPECT_TRUE(loading->IsDone());
    EXPECT_EQ(loadingRecord.resumed, 1);
    EXPECT_EQ(loadingRecord.cleanedUp, 1);
    EXPECT_EQ(loading->GetRefCount(), 1);
    for (size_t i = 0; i < queued.size(); ++i)
    {
        EXPECT_FALSE(queued[i]->IsDone());
        EXPECT_EQ(records[i].resumed, 0);
        EXPECT_EQ(records[i].cleanedUp, 1);
        EXPECT_EQ(queued[i]->GetRefCount(), 1);
        queued[i]->Release();
    }
    EXPECT_EQ(PerformedOrder(), std::vector<std::string>{"loading"});

    // Queued work after a stop starts a fresh thread.
    RecordingOperation* later = new RecordingOperation("later", false, true);
    manager.AddToQueue(later);
    // Must-complete makes one frame enough to start the new thread and finish the operation.
    manager.UpdatePreloadingForFrame();
    EXPECT_TRUE(later->IsDone());
    later->Release();
    // Its count was 1 after Stop, so this last Release frees it.
    loading->Release();
}

TEST_F(PreloadManagerTest, ReleasingWhileQueuedLeavesTheQueueReference)
{
    RecordingOperation* operation = new RecordingOperation("released early", false, true);
    GetPreloadManager().AddToQueue(operation);
    // Drops the test's reference right after queueing; only the queue's reference is left, count
    // 1.
    operation->Release();
    EXPECT_EQ(operation->GetRefCount(), 1);
    // The manager's reference keeps it alive until it has been performed and processed.
    GetPreloadManager().UpdatePreloadingForFrame();
    EXPECT_EQ(PerformedOrder(), std::vector<std::string>{"released early"});
}

TEST_F(PreloadManagerTest, PreloadOnlyOperationLoadsWhatThePreloadDataLists)
{
    // The file holds the preload data, then Listed, then Unlisted; the test reads them back at
    // file IDs 2 and 3, following the write order, and only Listed is named in the preload data.
    TrackedAsset* listed = MakeAsset("Listed", m_Made);
    TrackedAsset* unlisted = MakeAsset("Unlisted", m_Made);
    PreloadData* preload = static_cast<PreloadData*>(MakeObject(ClassID(PreloadData), m_Made));
    preload->GetAssetsForEditing().push_back(PPtr<Object>(listed));
    Write("sharedassets3.assets", std::vector<Object*>{preload, listed, unlisted});
    Open();
    int listedID = GetPersistentManager().InstanceIDForPathAndFileID("sharedassets3.assets", 2);
    int unlistedID = GetPersistentManager().InstanceIDForPathAndFileID("sharedassets3.assets", 3);

    PreloadLevelOperation* operation =
        PreloadLevelOperation::LoadLevel("", "sharedassets3.assets", 3, PreloadLevelOperation::kLoadLevel, false);
    // Waits both for the operation and for an empty queue, so its integration has also run.
    RunFramesUntil([&] { return operation->IsDone() && !GetPreloadManager().IsLoadingOrQueued(); });
    EXPECT_EQ(operation->GetProgress(), 1.0f);
    TrackedAsset* loaded = dynamic_cast<TrackedAsset*>(InstanceIDToObject(listedID));
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->m_ReadOnLoadingThread);
    EXPECT_EQ(loaded->m_LastDidLoadMode, kDidLoadThreadedAndIntegrated);
    // The unlisted asset is never loaded: only what the preload data names is read.
    EXPECT_EQ(InstanceIDToObject(unlistedID), nullptr);
    operation->Release();
}
} // namespace
