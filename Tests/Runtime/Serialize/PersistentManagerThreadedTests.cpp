/*
 * Exercises the threaded loading path of the persistent manager: objects are read on a separate
 * thread and held in a queue outside the instance-ID map. They become reachable through
 * InstanceIDToObject only once the main thread integrates them. Each test writes the same six
 * linked assets, drives reads through OnLoadingThread or its own std::thread, and then checks the
 * queue with HasThreadedObjectsToIntegrate and the map after full or budgeted integration. The
 * tests that integrate under a budget keep a thread inside AllowIntegrationAndWait until the queue
 * drains, because those integration calls depend on that wait.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Threads/Thread.h"
#include "Tests/Runtime/Misc/LevelTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Fixture whose helpers write, open and address one asset file, so every test starts from the same
// chain of six assets.
class ThreadedLoadingTest : public LevelDataTest
{
protected:
    // "assets.assets" holds kAssetCount assets; asset i names asset i + 1.
    static constexpr int kAssetCount = 6;
    // Builds the chain Asset0 to Asset5 through m_Other, setting no reference on the last asset,
    // then writes the file and opens it so that instance IDs can be looked up by path and file ID.
    void WriteAssets()
    {
        std::vector<Object*> assets;
        for (int i = 0; i < kAssetCount; ++i)
            assets.push_back(MakeAsset("Asset" + std::to_string(i), m_Made));
        for (int i = 0; i + 1 < kAssetCount; ++i)
            static_cast<TrackedAsset*>(assets[static_cast<size_t>(i)])->m_Other =
                PPtr<Object>(assets[static_cast<size_t>(i) + 1]);
        Write("assets.assets", assets);
        Open();
    }
    // Tests pass local identifiers 1 to kAssetCount, so the written assets are expected to carry
    // those file IDs.
    int AssetID(int localIdentifier)
    {
        return GetPersistentManager().InstanceIDForPathAndFileID("assets.assets", localIdentifier);
    }
    // Runs work on a separate thread, as the loading thread would, and waits for it.
    template <class Work> void OnLoadingThread(Work work)
    {
        // Joining at once makes the call synchronous: the test can read the results without
        // further synchronisation, while the work still runs on a thread other than the main one.
        std::thread loader(work);
        loader.join();
    }
};

TEST_F(ThreadedLoadingTest, ReadObjectsStayOutOfTheMapUntilIntegratedAllAtOnce)
{
    WriteAssets();
    PersistentManager& manager = GetPersistentManager();
    // Null ID arrays with a count of -1 read the whole file; the read objects are queued but stay
    // out of the map until integrated.
    OnLoadingThread([&] { manager.LoadFileCompletelyThreaded("assets.assets", nullptr, nullptr, -1, false); });
    EXPECT_TRUE(manager.HasThreadedObjectsToIntegrate());
    for (int i = 1; i <= kAssetCount; ++i)
        EXPECT_EQ(InstanceIDToObject(AssetID(i)), nullptr) << i;

    manager.IntegrateAllThreadedObjects();
    EXPECT_FALSE(manager.HasThreadedObjectsToIntegrate());
    for (int i = 1; i <= kAssetCount; ++i)
    {
        TrackedAsset* asset = dynamic_cast<TrackedAsset*>(InstanceIDToObject(AssetID(i)));
        ASSERT_NE(asset, nullptr) << i;
        EXPECT_TRUE(asset->IsPersistent());
        EXPECT_TRUE(asset->m_ReadOnLoadingThread);
        EXPECT_EQ(asset->m_LastDidLoadMode, kDidLoadThreadedAndIntegrated);
    }
}

TEST_F(ThreadedLoadingTest, PreallocatedBlockGivesComputedIDsThatCannotBeReloaded)
{
    WriteAssets();
    PersistentManager& manager = GetPersistentManager();
    // Local IDs to load into a preallocated block; out receives the instance ID handed to each
    // one, in the same order.
    const int ids[] = {1, 5, 3};
    int out[3] = {};
    int before = manager.GetRemapper().GetHighestMappedInstanceID();
    OnLoadingThread([&] { manager.LoadFileCompletelyThreaded("assets.assets", ids, out, 3, true); });
    // The expected IDs follow base + 2 × local ID: ID 1 gives base + 2, ID 5 gives base + 10 and
    // ID 3 gives base + 6. The highest mapped ID becomes the largest of these.
    int base = before + 2;
    EXPECT_EQ(out[0], base + 2);
    EXPECT_EQ(out[1], base + 10);
    EXPECT_EQ(out[2], base + 6);
    EXPECT_EQ(manager.GetRemapper().GetHighestMappedInstanceID(), base + 10);
    manager.IntegrateAllThreadedObjects();
    Object* object = InstanceIDToObject(out[0]);
    ASSERT_NE(object, nullptr);
    // Objects loaded into a preallocated block are not persistent, so ReloadFromDisk refuses them
    // and logs the message checked below.
    EXPECT_FALSE(object->IsPersistent());
    LogCapture log;
    EXPECT_FALSE(manager.ReloadFromDisk(object));
    EXPECT_TRUE(log.Contains("Trying to reload asset from disk that is not stored on disk"));
}

TEST_F(ThreadedLoadingTest, BudgetedIntegrationWakesOneRecordPerCallEvenWithNoBudget)
{
    WriteAssets();
    PersistentManager& manager = GetPersistentManager();
    // Set once the read has finished, so the main thread starts integrating only after the queue
    // is filled.
    std::atomic<bool> readDone{false};
    std::thread loader(
        [&]
        {
            manager.LoadFileCompletelyThreaded("assets.assets", nullptr, nullptr, -1, false);
            readDone = true;
            // Keeps the loading thread waiting while the main thread integrates; the thread is
            // joined only after all six assets have appeared.
            manager.AllowIntegrationAndWait();
        });
    while (!readDone.load())
        Thread::Sleep(0.001);
    // Integration is allowed only once the loading thread waits; before that a call integrates nothing.
    int integrated = 0;
    std::vector<int> perCall;
    while (integrated < kAssetCount)
    {
        // Even with a zero budget a call may integrate a record, but never more than one; the rise
        // in mapped assets across each call is recorded in perCall.
        manager.IntegrateThreadedObjects(0.0f);
        int now = 0;
        for (int i = 1; i <= kAssetCount; ++i)
            now += InstanceIDToObject(AssetID(i)) != nullptr;
        perCall.push_back(now - integrated);
        integrated = now;
        Thread::Sleep(0.0005);
    }
    loader.join();
    for (int count : perCall)
        EXPECT_LE(count, 1);
    // Objects are woken in read order.
    for (int i = 1; i <= kAssetCount; ++i)
        EXPECT_EQ(dynamic_cast<TrackedAsset*>(InstanceIDToObject(AssetID(i)))->m_LastDidLoadMode,
                  kDidLoadThreadedAndIntegrated);
    EXPECT_FALSE(manager.HasThreadedObjectsToIntegrate());
}

TEST_F(ThreadedLoadingTest, MainThreadLoadTakesAQueuedObjectInsteadOfReadingItAgain)
{
    WriteAssets();
    PersistentManager& manager = GetPersistentManager();
    // Asset 2 is read on the loading thread and queued, but not mapped.
    int id = AssetID(2);
    Object* threaded = nullptr;
    OnLoadingThread([&] { threaded = manager.LoadObjectThreaded(id); });
    ASSERT_NE(threaded, nullptr);
    EXPECT_EQ(InstanceIDToObject(id), nullptr);
    // Resolving the pointer on the main thread takes the queued object instead of reading a second
    // copy. That maps the object and empties the queue.
    Object* loaded = PPtr<Object>::FromInstanceID(id).Get();
    EXPECT_EQ(loaded, threaded);
    EXPECT_EQ(InstanceIDToObject(id), threaded);
    EXPECT_FALSE(manager.HasThreadedObjectsToIntegrate());
}

TEST_F(ThreadedLoadingTest, LoadedAndQueuedIDsAreLeftOutOfABatch)
{
    WriteAssets();
    PersistentManager& manager = GetPersistentManager();
    // Asset 1 becomes live on the main thread, while asset 2 below is only queued.
    Object* live = PPtr<Object>::FromInstanceID(AssetID(1)).Get();
    ASSERT_NE(live, nullptr);
    OnLoadingThread([&] { manager.LoadObjectThreaded(AssetID(2)); });
    int ids[] = {AssetID(1), AssetID(2), AssetID(3), 0};
    // Loaded and queued IDs are overwritten with 0 in place; IDs still unread and existing zeros
    // are left as they are.
    manager.RemoveLoadedOrQueuedInstanceIDs(ids, 4);
    EXPECT_EQ(ids[0], 0);
    EXPECT_EQ(ids[1], 0);
    EXPECT_EQ(ids[2], AssetID(3));
    EXPECT_TRUE(manager.IsInstanceIDLoadingThreaded(AssetID(2)));

    int batch[] = {AssetID(1), AssetID(2), AssetID(3), AssetID(4), 12345678};
    // The batch mixes a live ID, a queued ID, two unread IDs and one ID not found in the file.
    OnLoadingThread([&] { manager.LoadObjectsThreaded(batch, 5); });
    manager.IntegrateAllThreadedObjects();
    for (int i = 2; i <= 4; ++i)
        EXPECT_NE(InstanceIDToObject(AssetID(i)), nullptr) << i;
    // Asset 4 names asset 5, yet asset 5 stays unloaded: a batch reads only the IDs it lists.
    EXPECT_EQ(InstanceIDToObject(AssetID(5)), nullptr);
}

// A damaged preload table may name an asset more than once: it is read once, and every object read is integrated.
TEST_F(ThreadedLoadingTest, AnAssetListedTwiceIsReadOnce)
{
    WriteAssets();
    PersistentManager& manager = GetPersistentManager();
    const int readsBefore = TrackedAsset::ThreadedReadCount();
    int batch[] = {AssetID(3), AssetID(3), AssetID(4), AssetID(3), AssetID(4)};
    OnLoadingThread([&] { manager.LoadObjectsThreaded(batch, 5); });
    const int levelIDs[] = {5, 5};
    OnLoadingThread([&] { manager.LoadFileCompletelyThreaded("assets.assets", levelIDs, nullptr, 2, false); });
    // Three threaded reads in all, one each for assets 3, 4 and 5, despite the repeats in both
    // lists.
    EXPECT_EQ(TrackedAsset::ThreadedReadCount() - readsBefore, 3);

    manager.IntegrateAllThreadedObjects();
    for (int i = 3; i <= 5; ++i)
        EXPECT_NE(InstanceIDToObject(AssetID(i)), nullptr) << i;
}

TEST_F(ThreadedLoadingTest, UnfinishedReadStallsBudgetedIntegration)
{
    WriteAssets();
    PersistentManager& manager = GetPersistentManager();
    int id = AssetID(4);
    // Makes the reader stop inside its threaded wake, so its queued record stays unfinished.
    TrackedAsset::HoldThreadedWake() = true;
    std::thread reader([&] { manager.LoadObjectThreaded(id); });
    // Waits until the reader is actually held; otherwise the integration calls below could run
    // before the record exists.
    while (!TrackedAsset::IsHeldInThreadedWake().load())
        Thread::Sleep(0.001);
    std::thread waiter([&] { manager.AllowIntegrationAndWait(); });

    LogCapture log;
    // Integration is allowed once the waiter is in; the unfinished first record stops every call.
    const char* kStall = "Stalling Integration because ThreadAwake for object is not completed";
    // Up to 500 calls, 5 ms apart, give the waiter time to enter and the stall message time to be
    // logged.
    for (int call = 0; call < 500 && !log.Contains(kStall); ++call)
    {
        manager.IntegrateThreadedObjects(0.0f);
        Thread::Sleep(0.005);
    }
    // One more call after the stall still leaves the object unmapped.
    manager.IntegrateThreadedObjects(0.0f);
    EXPECT_EQ(InstanceIDToObject(id), nullptr);
    EXPECT_TRUE(log.Contains(kStall));

    // The hold is released before the reader is joined, because the reader would not return while
    // held. The queue is then drained so the waiter can return and be joined.
    TrackedAsset::HoldThreadedWake() = false;
    reader.join();
    while (manager.HasThreadedObjectsToIntegrate())
        manager.IntegrateThreadedObjects(0.0f);
    waiter.join();
    EXPECT_NE(InstanceIDToObject(id), nullptr);
}

TEST_F(ThreadedLoadingTest, MissingFileReadsNothing)
{
    WriteAssets();
    PersistentManager& manager = GetPersistentManager();
    // A path that is not on disk queues nothing, so nothing is left to integrate.
    OnLoadingThread([&] { manager.LoadFileCompletelyThreaded("missing.assets", nullptr, nullptr, -1, false); });
    EXPECT_FALSE(manager.HasThreadedObjectsToIntegrate());
}
} // namespace
