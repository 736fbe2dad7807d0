/*
 * Buckets objects into four class lists and wakes them list by list, looking each one up again by
 * its ID. A global pointer, swapped by ActiveScope, names the queue that is running, so a nested
 * load pushes its own queue and restores the outer one. A sorted ID index is built lazily for
 * Contains and kept sorted by later Adds.
 */
#include "Runtime/Serialize/ObjectAwakeQueue.h"

#include <algorithm>

#include "Runtime/BaseClasses/BaseObject.h"

namespace
{
const int kRigidbodyClassID = 54;
const int kMonoBehaviourClassID = 114;
// How many items ahead the wake loop prefetches the stored object pointer.
const size_t kReadAhead = 8;

ObjectAwakeQueue* gActiveQueue = nullptr;
// Pre-incremented by each constructor, so the first queue gets 1.
unsigned gBatchCounter = 0;
} // namespace

// Makes a queue the active one for a scope and restores the previous one (queues nest through loads).
class ObjectAwakeQueue::ActiveScope
{
public:
    explicit ActiveScope(ObjectAwakeQueue& queue) : m_Previous(gActiveQueue) { gActiveQueue = &queue; }
    ~ActiveScope() { gActiveQueue = m_Previous; }
    ActiveScope(const ActiveScope&) = delete;
    ActiveScope& operator=(const ActiveScope&) = delete;

private:
    ObjectAwakeQueue* m_Previous;
};

ObjectAwakeQueue::ObjectAwakeQueue() : m_BatchNumber(++gBatchCounter) {}

ObjectAwakeQueue* ObjectAwakeQueue::GetActive()
{
    return gActiveQueue;
}

bool ObjectAwakeQueue::Contains(int instanceID)
{
    if (!m_IsIndexed)
    {
        // Later Adds insert into m_Members in order, which keeps the index valid without
        // rebuilding it.
        m_IsIndexed = true;
        m_Members.reserve(GetCount());
        for (const std::vector<Item>& list : m_Lists)
            for (const Item& item : list)
                m_Members.push_back(item.instanceID);
        std::sort(m_Members.begin(), m_Members.end());
    }
    return std::binary_search(m_Members.begin(), m_Members.end(), instanceID);
}

int ObjectAwakeQueue::ListForClassID(int classID)
{
    // Tested before the component test, so these two classes get their own lists whatever they
    // derive from.
    if (classID == kMonoBehaviourClassID)
        return kScriptBehaviours;
    if (classID == kRigidbodyClassID)
        return kRigidbodies;
    if (classID == ClassID(GameObject) || IsDerivedFromClassID(classID, ClassID(Component)))
        return kGameObjectsAndComponents;
    return kOtherObjects;
}

void ObjectAwakeQueue::Reserve(size_t count)
{
    for (std::vector<Item>& list : m_Lists)
        list.reserve(count);
}

void ObjectAwakeQueue::Add(Object* object)
{
    if (!object)
        return;
    int classID = object->GetClassID();
    m_Lists[ListForClassID(classID)].push_back(Item{object->GetInstanceID(), classID, object});
    if (m_IsIndexed)
    {
        const int instanceID = object->GetInstanceID();
        // lower_bound keeps the index sorted; an ID added twice is stored twice, which
        // binary_search tolerates.
        m_Members.insert(std::lower_bound(m_Members.begin(), m_Members.end(), instanceID), instanceID);
    }
}

size_t ObjectAwakeQueue::GetCount() const
{
    size_t count = 0;
    for (const std::vector<Item>& list : m_Lists)
        count += list.size();
    return count;
}

void ObjectAwakeQueue::AwakeAll(int mode)
{
    AwakeLists(mode);
}

void ObjectAwakeQueue::SortAndAwakeAll(int mode)
{
    auto byInstanceID = [](const Item& a, const Item& b) { return a.instanceID < b.instanceID; };
    // A level's objects are read in the order of their file, which is usually the order of their IDs already.
    for (std::vector<Item>& list : m_Lists)
        if (!std::is_sorted(list.begin(), list.end(), byInstanceID))
            std::sort(list.begin(), list.end(), byInstanceID);
    AwakeLists(mode);
}

void ObjectAwakeQueue::CheckConsistencyAll()
{
    // The queue is active during checks too, so objects can ask it about their batch.
    ActiveScope active(*this);
    for (std::vector<Item>& list : m_Lists)
    {
        // Only objects already in memory are checked; nothing is loaded here.
        for (const Item& item : list)
            if (Object* object = InstanceIDToObject(item.instanceID))
                object->CheckConsistency();
    }
}

void ObjectAwakeQueue::AwakeLists(int mode)
{
    {
        ActiveScope active(*this);
        for (std::vector<Item>& list : m_Lists)
        {
            // Waking one object may destroy or load others, so every object is looked up again by its ID.
            for (size_t i = 0; i < list.size(); ++i)
            {
                // The size is re-read on every pass, so objects added to this list while waking
                // are woken as well; the reference is not used after DidLoad, which may reallocate
                // the list.
                const Item& item = list[i];
                if (i + kReadAhead < list.size())
                    __builtin_prefetch(list[i + kReadAhead].readAheadHint);
                Object* object = InstanceIDToObject(item.instanceID);
                if (!object)
                    object = InstanceIDToObjectLoading(item.instanceID);
                if (!object)
                    continue;
                // Set only around the queue's own call, so IsWaking is false for objects whose
                // DidLoad this call triggers.
                m_WakingInstanceID = item.instanceID;
                object->DidLoad(mode);
                m_WakingInstanceID = 0;
            }
        }
    }
    // Emptied only at the end: until then the queue answers Contains for objects of every list.
    for (std::vector<Item>& list : m_Lists)
        list.clear();
    // The index is dropped with the lists, so a queue that is used again builds it afresh.
    m_Members.clear();
    m_IsIndexed = false;
}
