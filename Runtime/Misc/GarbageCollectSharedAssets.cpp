#define OXBEL_LOG_FILE "Runtime/Misc/GarbageCollectSharedAssets"
#include "Runtime/Misc/GarbageCollectSharedAssets.h"

#include <algorithm>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/InstanceIDToObjectMap.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
const int kMarkReachedAll = GarbageCollector::kMarkVisited | GarbageCollector::kMarkReached;
// Reference collection traverses without writing back and with these options.
const int kMarkTraversalOptions = 0x2002000;

UnusedAssetScriptHooks gScriptHooks = {};

bool IsVisited(const Object& object)
{
    return (object.GetTemporaryFlags() & GarbageCollector::kMarkVisited) != 0;
}

bool IsReached(const Object& object)
{
    return (object.GetTemporaryFlags() & GarbageCollector::kMarkReached) != 0;
}

void MarkReached(Object& object)
{
    object.SetTemporaryFlags(object.GetTemporaryFlags() | kMarkReachedAll);
}

bool IsKept(const Object& object)
{
    return (object.GetHideFlags() & kDontUnloadUnusedAsset) != 0;
}

// The walks over every live object wait on memory for each one; start reading a few objects ahead.
void PrefetchAhead(const std::vector<Object*>& objects, size_t i)
{
    const size_t kDistance = 8;
    if (i + kDistance < objects.size())
        __builtin_prefetch(objects[i + kDistance]);
}

int CountLiveObjects()
{
    return static_cast<int>(GetInstanceIDToObjectMap().GetSize());
}
} // namespace

void SetUnusedAssetScriptHooks(const UnusedAssetScriptHooks* hooks)
{
    gScriptHooks = hooks ? *hooks : UnusedAssetScriptHooks{};
}

void CollectScriptGarbage()
{
    if (gScriptHooks.collectAllGenerations)
        gScriptHooks.collectAllGenerations();
}

int GarbageCollector::GenerateID(int instanceID, int)
{
    // Every reference counts, strong or not; marking never loads an object.
    if (instanceID == 0)
        return instanceID;
    Object* object = InstanceIDToObject(instanceID);
    if (object && !IsVisited(*object))
        MarkObjectForGarbageCollection(*this, object);
    return instanceID;
}

void MarkObjectForGarbageCollection(GarbageCollector& collector, Object* object)
{
    if (object->SkipReferenceTracking())
    {
        MarkReached(*object);
        return;
    }
    object->SetTemporaryFlags(object->GetTemporaryFlags() | GarbageCollector::kMarkVisited);
    collector.GetPendingStack().push_back(object);
}

void MarkRootsAndReachable(GarbageCollector& collector, const std::vector<Object*>& roots, bool expandGameObjects)
{
    for (Object* root : roots)
    {
        GameObject* gameObject = DynamicCastByClassID<GameObject>(root);
        if (gameObject && !gameObject->IsPersistent() && expandGameObjects)
        {
            MarkReached(*gameObject);
            for (int i = 0; i < gameObject->GetComponentCount(); ++i)
            {
                Component* component = gameObject->GetComponentPtrAtIndex(i);
                if (!component || IsVisited(*component))
                    continue;
                if (component->GetClassID() == ClassID(Transform))
                    MarkReached(*component);
                else
                    MarkObjectForGarbageCollection(collector, component);
            }
        }
        else if (!IsVisited(*root))
            MarkObjectForGarbageCollection(collector, root);
    }

    PPtrRemapTransfer transfer(kMarkTraversalOptions, false);
    transfer.SetGenerateIDFunctor(&collector);
    std::vector<Object*>& pending = collector.GetPendingStack();
    while (!pending.empty())
    {
        Object* object = pending.back();
        pending.pop_back();
        object->VirtualRedirectTransfer(transfer);
        MarkReached(*object);
    }
}

void DestroyUnmarkedObjectsByID(const std::vector<int>& instanceIDs, int classID)
{
    for (int instanceID : instanceIDs)
    {
        Object* object = InstanceIDToObjectNoLock(instanceID);
        if (object && object->IsDerivedFrom(classID) && !IsReached(*object) && !IsKept(*object))
            DestroyObjectAndFree(object);
    }
}

namespace
{
struct CollectionLists
{
    std::vector<Object*> wrapped;
    std::vector<int> gameObjects;
    std::vector<Object*> roots;
};

CollectionLists CollectRoots()
{
    CollectionLists lists;
    std::vector<Object*> objects;
    FindObjectsOfType(ClassID(Object), &objects);
    for (size_t i = 0; i < objects.size(); ++i)
    {
        PrefetchAhead(objects, i);
        Object* object = objects[i];
        object->SetTemporaryFlags(0);
        if (object->GetMonoReference() != 0)
            lists.wrapped.push_back(object);
        int classID = object->GetClassID();
        if (classID == ClassID(GameObject))
        {
            lists.gameObjects.push_back(object->GetInstanceID());
            if (!object->IsPersistent() || IsKept(*object))
                lists.roots.push_back(object);
        }
        else if (classID == ClassID(AssetBundle) || IsKept(*object))
            lists.roots.push_back(object);
    }
    for (int slot = 0; slot < kManagerCount; ++slot)
        if (GameManager* manager = FindGameManagerByIndex(slot))
            lists.roots.push_back(manager);
    return lists;
}

// Lets the scripting runtime's collector decide which wrapped objects scripts still reference.
void MarkScriptReferences(GarbageCollector& collector, const std::vector<Object*>& wrapped, bool keepScriptReferences)
{
    for (Object* object : wrapped)
        if (!(object->GetClassID() == ClassID(MonoBehaviour) && IsReached(*object)))
            object->MakeManagedHandleWeak();
    CollectScriptGarbage();
    for (Object* object : wrapped)
    {
        bool isScript = object->GetClassID() == ClassID(MonoBehaviour);
        if (isScript && IsReached(*object))
            continue;
        bool survived = object->MakeManagedHandleStrong();
        if (survived && keepScriptReferences && !IsVisited(*object))
            MarkObjectForGarbageCollection(collector, object);
        if (isScript && !survived)
            object->SetTemporaryFlags(object->GetTemporaryFlags() | GarbageCollector::kMarkLostScriptInstance);
    }
    MarkRootsAndReachable(collector, std::vector<Object*>(), false);
}

// The component's game object when it is in memory. Runs under the object lock, so it never loads.
GameObject* InMemoryGameObject(Object& component)
{
    LazyObjectPtr& pointer = static_cast<Component&>(component).GetGameObjectPtrInternal();
    Object* owner = pointer.IsResolved() ? ResolveLazyObjectPointer<Object>(pointer)
                                         : InstanceIDToObjectNoLock(pointer.GetInstanceID());
    return DynamicCastByClassID<GameObject>(owner);
}
// Whether the pass frees the transform: with its unreached game object, or as an unreached object of its own.
bool IsTransformToFree(Object& transform)
{
    GameObject* owner = InMemoryGameObject(transform);
    return (owner && !IsReached(*owner)) || (!IsReached(transform) && !IsKept(transform));
}

// The transform a hierarchy link names when it is in memory; never loads.
Transform* InMemoryTransform(const LazyObjectPtr& link)
{
    Object* object =
        link.IsResolved() ? reinterpret_cast<Object*>(link.GetWord()) : InstanceIDToObjectNoLock(link.GetInstanceID());
    return DynamicCastByClassID<Transform>(object);
}

// Damaged data can link a transform that no one reaches (one its game object does not hold) into a hierarchy that
// stays. Before anything is freed, while every object is still in memory, the transforms that stay forget the
// ones about to go, so that none keeps a link to freed memory.
void UnlinkTransformsToFree()
{
    std::vector<Object*> transforms;
    FindObjectsOfType(ClassID(Transform), &transforms);
    for (Object* object : transforms)
    {
        if (!IsTransformToFree(*object))
            continue;
        Transform& going = static_cast<Transform&>(*object);
        const int goingID = going.GetInstanceID();
        if (Transform* father = InMemoryTransform(going.GetParentPtrInternal()); father && !IsTransformToFree(*father))
        {
            Transform::ChildList& siblings = father->GetChildrenInternal();
            siblings.erase(std::remove_if(siblings.begin(), siblings.end(),
                                          [goingID](const LazyObjectPtr& link)
                                          { return link.GetInstanceID() == goingID; }),
                           siblings.end());
        }
        for (const LazyObjectPtr& link : going.GetChildrenInternal())
            if (Transform* child = InMemoryTransform(link);
                child && !IsTransformToFree(*child) && child->GetParentPtrInternal().GetInstanceID() == goingID)
                child->GetParentPtrInternal().SetObject(nullptr);
    }
}
} // namespace

void GarbageCollectSharedAssets(bool keepScriptReferences)
{
    int countBefore = CountLiveObjects();
    GarbageCollector collector;
    CollectionLists lists = CollectRoots();
    MarkRootsAndReachable(collector, lists.roots, true);
    MarkScriptReferences(collector, lists.wrapped, keepScriptReferences);

    // Freeing holds the object lock; the reload and the closing of files below take the persistent manager's
    // lock, which comes first in the engine's lock order, so it is taken first here.
    PersistentManager* persistent = GetPersistentManagerPtr();
    if (persistent)
        persistent->Lock();
    LockObjectCreation();
    UnlinkTransformsToFree();
    for (int instanceID : lists.gameObjects)
    {
        GameObject* gameObject = DynamicCastByClassID<GameObject>(InstanceIDToObjectNoLock(instanceID));
        if (gameObject && !IsReached(*gameObject))
            DeleteGameObjectAndComponents(gameObject);
    }

    // The walk below reads the listed objects through their pointers, so it calls no script: a script may destroy
    // any object, and one listed after it would be read freed. The rebuilds run once the walk is done.
    std::vector<int> destroyList, unattachedScripts, restoreList, rebuildList;
    std::vector<Object*> objects;
    FindObjectsOfType(ClassID(Object), &objects);
    for (size_t i = 0; i < objects.size(); ++i)
    {
        PrefetchAhead(objects, i);
        Object* object = objects[i];
        if (object->GetClassID() != ClassID(MonoBehaviour))
        {
            if (IsReached(*object))
                continue;
            if (object->GetClassID() == ClassID(GameObject))
                ReportLogMessage("Marking game object for unloading BUG", 0, OXBEL_LOG_FILE, 535, kLogModeError);
            else
                destroyList.push_back(object->GetInstanceID());
            continue;
        }
        GameObject* owner = InMemoryGameObject(*object);
        bool lost = (object->GetTemporaryFlags() & GarbageCollector::kMarkLostScriptInstance) != 0;
        if (!owner && !IsReached(*object))
            unattachedScripts.push_back(object->GetInstanceID());
        else if (lost)
        {
            if (owner)
                rebuildList.push_back(object->GetInstanceID());
            restoreList.push_back(object->GetInstanceID());
        }
    }

    // From here on every callback may destroy anything (itself included): each object is looked up again by its
    // instance ID after a script ran, never kept as a pointer across a call.
    if (gScriptHooks.rebuildMonoInstance)
        for (int instanceID : rebuildList)
        {
            Object* object = InstanceIDToObjectNoLock(instanceID);
            if (object && InMemoryGameObject(*object))
                gScriptHooks.rebuildMonoInstance(object);
        }
    for (int instanceID : unattachedScripts)
    {
        Object* object = InstanceIDToObjectNoLock(instanceID);
        if (!object)
            continue;
        if (gScriptHooks.prepareForUnload && !gScriptHooks.prepareForUnload(object))
            continue;
        // The script's own OnDisable may have destroyed it.
        if (Object* stillLive = InstanceIDToObjectNoLock(instanceID))
            DestroyObjectAndFree(stillLive);
    }
    // The restored scripts were live when listed; a missing one was destroyed by a script since. No load (which
    // would take the integration lock inside the object lock) is needed.
    for (int instanceID : restoreList)
    {
        Object* object = InstanceIDToObjectNoLock(instanceID);
        if (!object)
            continue;
        if (InMemoryGameObject(*object) && persistent)
            persistent->ReloadFromDisk(object);
        else
            DestroyObjectAndFree(object);
    }
    DestroyUnmarkedObjectsByID(destroyList, ClassID(Object));

    int countAfter = CountLiveObjects();
    PrintConsole("\nUnloading %d unused Assets to reduce memory usage. Loaded Objects now: %d.\n",
                 countBefore - countAfter, countAfter);
    if (persistent)
        persistent->UnloadNonDirtyStreams();
    UnlockObjectCreation();
    if (persistent)
        persistent->Unlock();
}
