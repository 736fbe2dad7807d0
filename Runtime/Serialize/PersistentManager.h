#pragma once
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <memory_resource>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "Runtime/Serialize/ArenaAllocator.h"
#include "Runtime/Serialize/FileIdentifier.h"
#include "Runtime/Serialize/Remapper.h"
#include "Runtime/Serialize/ThreadedObjectActivation.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/WakeEvent.h"

class Object;
class ResourceImage;
class SerializedFile;

// Knows which live objects came from which serialized file and turns a reference to an object that is not in
// memory into a loaded object. Keeps the table of open files (streams, opened lazily and reopened on demand)
// with the file-ID translation each file needs for its references to other files. Abstract: how a file index
// gets its path is the concrete class's (PathNamePersistentManager). One instance at a time; the constructor
// installs it as the process-wide one.
class PersistentManager
{
public:
    // What a file on disk looks like from outside (the stat error, or its identity, size, time and type): a
    // file that failed to open is tried again only once this changes, so each failure is reported once.
    struct FileStamp
    {
        long long values[6] = {};
        bool operator==(const FileStamp& other) const;
    };
    struct StreamNameSpace
    {
        std::unique_ptr<SerializedFile> stream;
        std::unique_ptr<ResourceImage> resourceImages[3];
        int highestID = 0;
        bool hasFailedToOpen = false; // reported; stays until the file changes or opens
        FileStamp failedStamp;
        StreamNameSpace();
        ~StreamNameSpace();
        StreamNameSpace(StreamNameSpace&&) noexcept;
        StreamNameSpace& operator=(StreamNameSpace&&) noexcept;
    };

    explicit PersistentManager(int readCacheCount);
    virtual ~PersistentManager();
    PersistentManager(const PersistentManager&) = delete;
    PersistentManager& operator=(const PersistentManager&) = delete;

    // File index of a path or external reference, created when create is set; -1 when unknown.
    virtual int InsertFileIdentifier(const FileIdentifier& identifier, bool create) = 0;
    virtual int InsertPathName(const std::string& path, bool create) = 0;
    virtual std::string PathIDToPathName(int fileIndex) = 0;
    virtual FileIdentifier PathIDToFileIdentifier(int fileIndex) = 0;

    void Lock() { m_Mutex.Lock(); }
    void Unlock() { m_Mutex.Unlock(); }

    // Mapping between stored objects and instance IDs.
    int InstanceIDForPathAndFileID(const std::string& path, int localIdentifier);
    std::string PathNameForInstanceID(int instanceID);
    virtual bool HasPathNameForInstanceID(int instanceID);
    // Conversions of references while a file is read or written; relative to the file being read.
    virtual int LocalIdentifierToInstanceID(int fileID, int pathID);
    virtual void InstanceIDToLocalIdentifier(int instanceID, int* fileID, int* pathID);
    virtual bool IsObjectAvailable(int instanceID);
    // -1 when the file cannot be opened or does not hold the object.
    int GetSerializedClassID(const std::string& path, int localIdentifier);
    // An empty replacement removes the path's remap; an existing remap (any letter case) is kept.
    void SetPathRemap(const std::string& path, const std::string& replacement);
    std::string RemapToAbsolutePath(const std::string& path);
    // From now on file objects get IDs from 10002 up and run-time objects from -10002 down.
    void SetupInstanceIDRanges();

    // Streams. Callers hold the lock.
    StreamNameSpace& GetStreamNameSpace(int fileIndex);
    SerializedFile* GetSerializedFile(const std::string& path);
    bool IsStreamLoaded(const std::string& path);
    // A stream read from memory blocks (a file inside a compressed web stream).
    bool LoadMemoryBlockStream(const std::string& path, const std::vector<unsigned char*>& blocks, int readOffset,
                               int byteSize);
    bool IsFileLoaded(const std::string& path);
    void UnloadStream(const std::string& path);
    void UnloadNonDirtyStreams();

    // Reading on the main thread; called on another thread it reads as LoadObjectThreaded does.
    virtual Object* LoadObject(int instanceID);
    virtual Object* LoadObjectThreaded(int instanceID);
    bool ReloadFromDisk(Object* object);
    // Mode 1 and 2 also mark the object destroyed in its file; every mode forgets its instance ID.
    virtual void MakeObjectUnpersistent(int instanceID, int mode);

    // Writes objects into a serialized file at path with the binary write transfer (for the data builder).
    // Objects already mapped to the file keep their local identifiers; others get new ones. References to
    // objects of other known files become external references; references to unknown objects become null.
    // The objects become persistent and mapped to the file. False when the file cannot be written.
    bool WriteFile(const std::string& path, const std::vector<Object*>& objects);

    Remapper& GetRemapper() { return m_Remapper; }

    // Threaded loading (PersistentManagerThreaded.cpp). Reads on the loading thread queue their objects,
    // unregistered, in the activation queue; the main thread makes them live, a few per frame while the
    // loading thread waits in AllowIntegrationAndWait, or all at once in class order.
    // Loading thread: reads the listed objects that are neither live nor queued.
    void LoadObjectsThreaded(const int* instanceIDs, int count);
    // Loading thread: reads the objects of one file (all of them for count -1). With preallocate the objects
    // get a fresh block of IDs (base + 2 * local identifier) and are not persistent. instanceIDs, when given,
    // receives the IDs and must hold count entries.
    void LoadFileCompletelyThreaded(const std::string& path, const int* localIdentifiers, int* instanceIDs, int count,
                                    bool preallocate);
    // Main thread: integrates complete records in read order until budgetSeconds is used (at least one).
    void IntegrateThreadedObjects(float budgetSeconds);
    // Main thread, only while the loading thread is not reading: integrates the whole queue in class order.
    void IntegrateAllThreadedObjects();
    bool HasThreadedObjectsToIntegrate();
    // Whether IntegrateThreadedObjects would integrate something now (records queued and integration allowed).
    bool CanIntegrateThreadedObjects();
    // Loading thread: allows budgeted integration, wakes the main thread's listener and blocks until the queue
    // is empty (woken when it empties).
    void AllowIntegrationAndWait();
    // Signalled whenever the main thread is allowed to integrate; null for none. Main thread.
    void SetIntegrationListener(WakeEvent* listener);
    // Loading thread: the queued object of the ID (possibly still being read), or null.
    Object* FindInActivationQueue(int instanceID);
    bool IsInstanceIDLoadingThreaded(int instanceID);
    // Replaces by 0 every ID that is queued or live.
    void RemoveLoadedOrQueuedInstanceIDs(int* instanceIDs, int count);

protected:
    // Appends one stream entry and two empty name-space maps; the concrete class calls it for a new path.
    void AddStream();

private:
    void SetupStreamNameSpace(int fileIndex);
    void ClearNameSpace(int fileIndex);
    int GlobalToLocalFileID(int activeFile, int globalFile);
    ThreadedObjectActivation& CreateThreadActivationQueueEntry(int instanceID);
    void ReadObjectThreaded(SerializedFile& file, int fileIndex, int localIdentifier, int instanceID,
                            bool isPersistent);
    void FinishThreadedRead(ThreadedObjectActivation& record);
    void IntegrateObjectAndUnlock(ThreadedObjectActivation record);
    // Repairs what a damaged file left inconsistent (Object::CheckConsistency), then Object::DidLoad(mode).
    // Without the repair a file could make walks over the object loop for ever or reach freed objects.
    static void AwakeLoadedObject(Object& object, int mode);
    // Main thread: a complete queued record of the ID is integrated and returned. *isPending is set when a
    // record is queued but its read has not finished.
    Object* LoadFromActivationQueue(int instanceID, bool* isPending);

    std::vector<StreamNameSpace> m_Streams;
    std::vector<std::map<int, int>> m_GlobalToLocalNameSpace;
    std::vector<std::map<int, int>> m_LocalToGlobalNameSpace;
    Remapper m_Remapper;
    std::vector<std::pair<std::string, std::string>> m_PathRemap;
    int m_ReadCacheCount;
    std::deque<int> m_ActiveNameSpace;
    std::set<std::string> m_LoadedMemoryPaths;
    Mutex m_Mutex;
    Mutex m_MemoryPathsMutex;

    // Guards the activation queue, its index, m_ThreadedLoadingIDs, m_AllowIntegrateThreadedObjects and
    // m_IntegrationListener.
    Mutex m_IntegrationMutex;
    bool m_AllowIntegrateThreadedObjects = false;
    WakeEvent* m_IntegrationListener = nullptr;
    WakeEvent m_QueueEmptied;
    // The activation queue in read order and its index by instance ID. Records and index entries are carved
    // from an arena that is dropped whole whenever the queue has emptied: a level completes by integrating tens
    // of thousands of records at once, which must not cost the main thread a heap free per record.
    struct ActivationQueue
    {
        typedef std::list<ThreadedObjectActivation, ArenaAllocator<ThreadedObjectActivation>> Records;
        typedef std::pair<const int, Records::iterator> IndexEntry;
        std::pmr::monotonic_buffer_resource arena;
        Records records{ArenaAllocator<ThreadedObjectActivation>(&arena)};
        std::unordered_map<int, Records::iterator, std::hash<int>, std::equal_to<int>, ArenaAllocator<IndexEntry>>
            index{ArenaAllocator<IndexEntry>(&arena)};
    };
    void DropActivationQueueIfEmpty();
    std::unique_ptr<ActivationQueue> m_ActivationQueue = std::make_unique<ActivationQueue>();
    std::set<int> m_ThreadedLoadingIDs;
};

// The current persistent manager, null before the engine opens one and after it is deleted.
PersistentManager* GetPersistentManagerPtr();
PersistentManager& GetPersistentManager();
