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

private:
    void AwakeLists(int mode);

    std::vector<Item> m_Lists[kListCount];
};
