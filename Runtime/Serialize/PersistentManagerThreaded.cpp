// The loading-thread side of the persistent manager: reads into the activation queue and the main thread's
// integration of what was read. Lock order: m_Mutex, then m_IntegrationMutex, then the object lock.
#define OXBEL_LOG_FILE "Runtime/Serialize/PersistentManager"
#include "Runtime/Serialize/PersistentManager.h"

#include <algorithm>
#include <chrono>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/InstanceIDToObjectMap.h"
#include "Runtime/Serialize/ObjectAwakeQueue.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
const double kIntegrationPollSeconds = 0.1;
const int kReadAheadRecords = 8;

// Monotonic seconds; only differences matter, so the serialization layer need not depend on the time source.
double NowSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
} // namespace

ThreadedObjectActivation& PersistentManager::CreateThreadActivationQueueEntry(int instanceID)
{
    Mutex::AutoLock lock(m_IntegrationMutex);
    ThreadedObjectActivation record;
    record.instanceID = instanceID;
    m_ActivationQueue->records.push_back(record);
    auto last = std::prev(m_ActivationQueue->records.end());
    m_ActivationQueue->index[instanceID] = last;
    return *last;
}

// Caller holds m_IntegrationMutex. Nothing refers to a record once it has left the queue: the loading thread
// keeps a record only while it reads it, and a record is queued for all of that time.
void PersistentManager::DropActivationQueueIfEmpty()
{
    if (!m_ActivationQueue->records.empty())
        return;
    m_ActivationQueue = std::make_unique<ActivationQueue>();
    m_QueueEmptied.Signal();
}

Object* PersistentManager::FindInActivationQueue(int instanceID)
{
    Mutex::AutoLock lock(m_IntegrationMutex);
    auto found = m_ActivationQueue->index.find(instanceID);
    return found == m_ActivationQueue->index.end() ? nullptr : found->second->object;
}

bool PersistentManager::IsInstanceIDLoadingThreaded(int instanceID)
{
    Mutex::AutoLock lock(m_IntegrationMutex);
    return m_ActivationQueue->index.count(instanceID) != 0 || m_ThreadedLoadingIDs.count(instanceID) != 0;
}

void PersistentManager::RemoveLoadedOrQueuedInstanceIDs(int* instanceIDs, int count)
{
    {
        Mutex::AutoLock lock(m_IntegrationMutex);
        for (int i = 0; i < count; ++i)
            if (m_ActivationQueue->index.count(instanceIDs[i]) != 0)
                instanceIDs[i] = 0;
    }
    LockObjectCreation();
    RemoveLoadedInstanceIDs(instanceIDs, count);
    UnlockObjectCreation();
}

bool PersistentManager::HasThreadedObjectsToIntegrate()
{
    Mutex::AutoLock lock(m_IntegrationMutex);
    return !m_ActivationQueue->records.empty();
}

bool PersistentManager::CanIntegrateThreadedObjects()
{
    Mutex::AutoLock lock(m_IntegrationMutex);
    return !m_ActivationQueue->records.empty() && m_AllowIntegrateThreadedObjects;
}

void PersistentManager::SetIntegrationListener(WakeEvent* listener)
{
    Mutex::AutoLock lock(m_IntegrationMutex);
    m_IntegrationListener = listener;
}

// Reads one object on the loading thread into a fresh queue record. Caller holds m_Mutex.
void PersistentManager::ReadObjectThreaded(SerializedFile& file, int fileIndex, int localIdentifier, int instanceID,
                                           bool isPersistent)
{
    ThreadedObjectActivation& record = CreateThreadActivationQueueEntry(instanceID);
    // The record's object is written as soon as it is produced, before its fields are read, so that a read
    // that comes back to the same ID on this thread finds it. The main thread reads it only after it has seen
    // the completion flag, which is set under the integration lock after this write.
    m_ActiveNameSpace.push_back(fileIndex);
    file.ReadObject(localIdentifier, instanceID, kCreateObjectFromNonMainThread, isPersistent, &record.object);
    m_ActiveNameSpace.pop_back();
    FinishThreadedRead(record);
}

void PersistentManager::FinishThreadedRead(ThreadedObjectActivation& record)
{
    if (record.object)
        record.object->DidLoadThreaded();
    Mutex::AutoLock lock(m_IntegrationMutex);
    record.isComplete = true;
}

Object* PersistentManager::LoadObjectThreaded(int instanceID)
{
    Mutex::AutoLock lock(m_Mutex);
    if (Object* queued = FindInActivationQueue(instanceID))
        return queued;
    int fileIndex, localIdentifier;
    if (!m_Remapper.InstanceIDToSerializedObjectIdentifier(instanceID, fileIndex, localIdentifier))
        return nullptr;
    SerializedFile* file = GetStreamNameSpace(fileIndex).stream.get();
    if (!file)
        return nullptr;
    {
        Mutex::AutoLock integration(m_IntegrationMutex);
        m_ThreadedLoadingIDs.insert(instanceID);
    }
    // IDs of a reserved block belong to objects that are not persistent.
    bool isPersistent = m_Remapper.IsInstanceIDMapped(instanceID) && !m_Remapper.IsInPreallocatedBlock(instanceID);
    ReadObjectThreaded(*file, fileIndex, localIdentifier, instanceID, isPersistent);
    return FindInActivationQueue(instanceID);
}

void PersistentManager::LoadObjectsThreaded(const int* instanceIDs, int count)
{
    if (count <= 0)
        return;
    Mutex::AutoLock lock(m_Mutex);
    std::vector<int> ids(instanceIDs, instanceIDs + count);
    RemoveLoadedOrQueuedInstanceIDs(ids.data(), count);
    for (int instanceID : ids)
    {
        // A list may name an object twice (a damaged preload table): a second read would make a second object
        // under the same ID, which integration cannot register and so loses.
        if (instanceID == 0 || IsInstanceIDLoadingThreaded(instanceID))
            continue;
        int fileIndex, localIdentifier;
        if (!m_Remapper.InstanceIDToSerializedObjectIdentifier(instanceID, fileIndex, localIdentifier))
            continue;
        SerializedFile* file = GetStreamNameSpace(fileIndex).stream.get();
        if (!file)
            continue;
        ReadObjectThreaded(*file, fileIndex, localIdentifier, instanceID, true);
    }
    Mutex::AutoLock integration(m_IntegrationMutex);
    m_ThreadedLoadingIDs.clear();
}

void PersistentManager::LoadFileCompletelyThreaded(const std::string& path, const int* localIdentifiers,
                                                   int* instanceIDs, int count, bool preallocate)
{
    Mutex::AutoLock lock(m_Mutex);
    int fileIndex = InsertPathName(path, true);
    SerializedFile* file = GetStreamNameSpace(fileIndex).stream.get();
    if (!file)
        return;
    std::vector<int> allIdentifiers;
    std::vector<int> scratchIDs;
    if (count == -1)
    {
        file->GetAllFileIDs(allIdentifiers);
        localIdentifiers = allIdentifiers.data();
        count = static_cast<int>(allIdentifiers.size());
        scratchIDs.resize(allIdentifiers.size());
        instanceIDs = scratchIDs.data();
    }
    else if (!instanceIDs)
    {
        scratchIDs.resize(static_cast<size_t>(std::max(count, 0)));
        instanceIDs = scratchIDs.data();
    }
    if (count <= 0)
        return;

    if (preallocate)
    {
        // A damaged file's negative or huge identifier has no ID in the block: such an object is not read.
        m_Remapper.PreallocateIDs(fileIndex, *std::max_element(localIdentifiers, localIdentifiers + count));
        for (int i = 0; i < count; ++i)
        {
            instanceIDs[i] = m_Remapper.GetOrCreateInstanceID(fileIndex, localIdentifiers[i]);
            if (instanceIDs[i] == 0)
                ErrorString(Format("%s: object %d has an identifier outside 0 to %d and is not loaded", path.c_str(),
                                   localIdentifiers[i], m_Remapper.GetPreallocatedLocalIdentifierLimit()));
        }
    }
    else
    {
        for (int i = 0; i < count; ++i)
            instanceIDs[i] = m_Remapper.GetOrCreateInstanceID(fileIndex, localIdentifiers[i]);
        RemoveLoadedOrQueuedInstanceIDs(instanceIDs, count);
    }

    for (int i = 0; i < count; ++i)
    {
        if (instanceIDs[i] == 0 || IsInstanceIDLoadingThreaded(instanceIDs[i]))
            continue;
        ReadObjectThreaded(*file, fileIndex, localIdentifiers[i], instanceIDs[i], !preallocate);
    }

    {
        Mutex::AutoLock integration(m_IntegrationMutex);
        m_ThreadedLoadingIDs.clear();
    }
    if (preallocate)
        m_Remapper.ClearPreallocatedIDs();
}

void PersistentManager::IntegrateObjectAndUnlock(ThreadedObjectActivation record)
{
    if (record.object)
        RegisterInstanceID(record.object);
    m_IntegrationMutex.Unlock();
    if (record.object)
        AwakeLoadedObject(*record.object, kDidLoadThreadedAndIntegrated);
}

void PersistentManager::IntegrateThreadedObjects(float budgetSeconds)
{
    if (!m_IntegrationMutex.TryLock())
        return;
    if (m_ActivationQueue->records.empty() || !m_AllowIntegrateThreadedObjects)
    {
        m_IntegrationMutex.Unlock();
        return;
    }
    double start = NowSeconds();
    for (;;)
    {
        ThreadedObjectActivation& first = m_ActivationQueue->records.front();
        if (!first.isComplete)
        {
            ReportLogMessage("Stalling Integration because ThreadAwake for object is not completed", 0, OXBEL_LOG_FILE,
                             988, kLogModeError);
            m_IntegrationMutex.Unlock();
            return;
        }
        ThreadedObjectActivation record = first;
        m_ActivationQueue->index.erase(record.instanceID);
        m_ActivationQueue->records.pop_front();
        DropActivationQueueIfEmpty();
        IntegrateObjectAndUnlock(record);

        if (!m_IntegrationMutex.TryLock())
            return;
        double now = NowSeconds();
        if (m_ActivationQueue->records.empty() || !m_AllowIntegrateThreadedObjects || now - start > budgetSeconds)
        {
            m_IntegrationMutex.Unlock();
            return;
        }
    }
}

void PersistentManager::IntegrateAllThreadedObjects()
{
    ObjectAwakeQueue awakeQueue;
    {
        Mutex::AutoLock lock(m_IntegrationMutex);
        LockObjectCreation();
        ReserveInstanceIDToObjectMap(m_ActivationQueue->records.size());
        awakeQueue.Reserve(m_ActivationQueue->records.size());
        // The objects were read on the loading thread, so each one is a cache miss here: start reading a few ahead.
        auto ahead = m_ActivationQueue->records.begin();
        for (int i = 0; i < kReadAheadRecords && ahead != m_ActivationQueue->records.end(); ++i)
            ++ahead;
        for (const ThreadedObjectActivation& record : m_ActivationQueue->records)
        {
            if (ahead != m_ActivationQueue->records.end())
                __builtin_prefetch((ahead++)->object);
            if (!record.object)
                continue;
            RegisterInstanceIDNoLock(record.object);
            awakeQueue.Add(record.object);
        }
        // The whole queue goes at once, arena and all.
        m_ActivationQueue = std::make_unique<ActivationQueue>();
        m_QueueEmptied.Signal();
        UnlockObjectCreation();
    }
    // Awake outside the integration lock, as one-by-one integration does: awake code may load objects it refers
    // to, which takes the loading lock and then the integration lock.
    awakeQueue.CheckConsistencyAll();
    awakeQueue.SortAndAwakeAll(kDidLoadThreadedAndIntegrated);
}

void PersistentManager::AllowIntegrationAndWait()
{
    {
        Mutex::AutoLock lock(m_IntegrationMutex);
        m_AllowIntegrateThreadedObjects = true;
        if (m_IntegrationListener)
            m_IntegrationListener->Signal();
    }
    // Woken as the queue empties; the bounded wait only guards against a wake that went elsewhere.
    while (HasThreadedObjectsToIntegrate())
        m_QueueEmptied.WaitFor(kIntegrationPollSeconds);
    Mutex::AutoLock lock(m_IntegrationMutex);
    m_AllowIntegrateThreadedObjects = false;
}

Object* PersistentManager::LoadFromActivationQueue(int instanceID, bool* isPending)
{
    *isPending = false;
    m_IntegrationMutex.Lock();
    auto found = m_ActivationQueue->index.find(instanceID);
    if (found == m_ActivationQueue->index.end())
    {
        m_IntegrationMutex.Unlock();
        return nullptr;
    }
    if (!found->second->isComplete)
    {
        // Reading it again here would make a second object under the same ID while the first is being read.
        ReportLogMessage("Internal thread activation error. Activating object that has not been fully thread loaded.",
                         0, OXBEL_LOG_FILE, 880, kLogModeError);
        *isPending = true;
        m_IntegrationMutex.Unlock();
        return nullptr;
    }
    ThreadedObjectActivation record = *found->second;
    m_ActivationQueue->records.erase(found->second);
    m_ActivationQueue->index.erase(found);
    DropActivationQueueIfEmpty();
    IntegrateObjectAndUnlock(record);
    return record.object;
}
