#pragma once
#include <cstddef>
#include <vector>

class Object;

// Wakes freshly loaded or cloned objects in the engine's fixed class order: other objects (assets, managers),
// then rigid bodies, then game objects with the other components, then script components. Objects must be
// registered in the instance-ID map before they are added. Main thread only; lives for one wake-up.
class ObjectAwakeQueue
{
public:
    struct Item
    {
        int instanceID;
        int classID;
        // The object when it was added. Waking others may free it, so it is only read ahead, never used.
        const Object* readAheadHint;
    };
    enum
    {
        kOtherObjects = 0,
        kRigidbodies = 1,
        kGameObjectsAndComponents = 2,
        kScriptBehaviours = 3,
        kListCount = 4,
    };

    ObjectAwakeQueue();
    ObjectAwakeQueue(const ObjectAwakeQueue&) = delete;
    ObjectAwakeQueue& operator=(const ObjectAwakeQueue&) = delete;

    void Reserve(size_t count);
    // Null objects are ignored.
    void Add(Object* object);
    // Calls Object::DidLoad(mode) list by list, keeping the order of Add within a list.
    void AwakeAll(int mode);
    // The same, each list first sorted by ascending instance ID.
    void SortAndAwakeAll(int mode);
    // Runs Object::CheckConsistency on every object, so data damaged in its file is repaired before any object
    // wakes and walks it. For objects read from files; clones come from consistent objects.
    void CheckConsistencyAll();

    size_t GetCount() const;
    static int ListForClassID(int classID);

    // The queue whose objects are being checked or woken, null when none (nested loads make their own). While
    // it runs, an object can tell the others of its batch apart, which the queue handles itself.
    static ObjectAwakeQueue* GetActive();
    // Whether the object was added to this queue (woken already or not). The first call indexes the queue.
    bool Contains(int instanceID);
    // Whether the queue itself is calling the object's DidLoad now (not a call made from inside another's).
    bool IsWaking(int instanceID) const { return instanceID != 0 && instanceID == m_WakingInstanceID; }
    // Distinct for every queue of the run, never 0: facts an object learns about the batch (a transform's
    // chain reaches a root) can be kept with this number and trusted while the same queue runs.
    unsigned GetBatchNumber() const { return m_BatchNumber; }

private:
    class ActiveScope;
    void AwakeLists(int mode);

    std::vector<Item> m_Lists[kListCount];
    // Instance IDs of every list, sorted; built by the first Contains. A sorted array costs one allocation where
    // a hash set costs one per member, and the queues of clones are small and many.
    std::vector<int> m_Members;
    bool m_IsIndexed = false;
    int m_WakingInstanceID = 0;
    unsigned m_BatchNumber;
};
