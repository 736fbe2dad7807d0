#include "Runtime/GameCode/CloneObject.h"

#include <algorithm>
#include <string>

#include "Runtime/Allocator/FrameArena.h"
#include "Runtime/Allocator/LinearAllocator.h"
#include "Runtime/Allocator/TemporaryAllocator.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClonedObjects.h"
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/BlockMemoryCacher.h"
#include "Runtime/Serialize/ObjectAwakeQueue.h"
#include "Runtime/Serialize/RemapFunctorVectorMap.h"
#include "Runtime/Serialize/SerializeFlags.h"

namespace
{
const size_t kCloneSetReserve = 64;
// Keep references leaving the set, but clear those flagged to be cleared (the root transform's father).
const int kCloneRemapOptions = kNoRemapMask | kClearOnRemapMask;

GameObject* OwningGameObject(Object& source)
{
    if (GameObject* gameObject = DynamicCastByClassID<GameObject>(&source))
        return gameObject;
    if (Component* component = DynamicCastByClassID<Component>(&source))
        return component->GetGameObjectPtr();
    return nullptr;
}

void AppendGameObjectAndComponents(GameObject& gameObject, std::vector<Object*>& cloneSet)
{
    cloneSet.push_back(&gameObject);
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        if (Component* component = gameObject.GetComponentPtrAtIndex(i))
            cloneSet.push_back(component);
}

// Copies the source's transferred fields into the copy through one reused memory stream.
void CopyFields(Object& source, Object& copy, BlockMemoryCacher& stream)
{
    BinaryWriteTransfer writer;
    writer.SetupWrite(stream, 0);
    source.VirtualRedirectTransfer(writer);
    int length = writer.CompleteWriting();
    BinaryReadTransfer reader;
    reader.SetupRead(stream, 0, length, 0);
    copy.VirtualRedirectTransfer(reader);
    reader.EndRead();
}

// Fills the copy with its source's fields. Game objects and transforms, most of any hierarchy, are copied field
// by field with their references remapped at once; every other class goes through its transfer functions and
// is remapped once all copies are filled. Returns whether the copy still needs remapping.
bool FillCopy(const ClonedObjects::Entry& entry, const ClonedObjects& cloned, BlockMemoryCacher& stream)
{
    const int classID = entry.copy->GetClassID();
    if (classID == ClassID(GameObject))
        static_cast<GameObject*>(entry.copy)->CopyFieldsForClone(*static_cast<GameObject*>(entry.source), cloned);
    else if (classID == ClassID(Transform))
        static_cast<Transform*>(entry.copy)->CopyFieldsForClone(*static_cast<Transform*>(entry.source), cloned);
    else
    {
        CopyFields(*entry.source, *entry.copy, stream);
        return true;
    }
    return false;
}

void AppendCloneSuffix(Object& copy)
{
    std::string name = copy.GetName();
    name += "(Clone)";
    copy.SetName(name.c_str());
}
} // namespace

void CollectHierarchyForCloning(Transform& root, std::vector<Object*>& cloneSet)
{
    // Pre-order with an explicit stack, children in order: hierarchies may be far deeper than the call stack.
    std::vector<Transform*> pending(1, &root);
    while (!pending.empty())
    {
        Transform* transform = pending.back();
        pending.pop_back();
        GameObject* gameObject = transform->GetGameObjectPtr();
        if (!gameObject)
            continue;
        AppendGameObjectAndComponents(*gameObject, cloneSet);
        // Only children whose father link points back belong to the hierarchy.
        for (int i = transform->GetChildrenCount(); i-- > 0;)
            if (Transform* child = transform->GetChild(i); child && child->GetParent() == transform)
                pending.push_back(child);
    }
}

namespace
{
// CloneObjectImpl, also handing back the copies in table order, so that waking them needs no look-up by ID.
Object* CloneWithCopies(Object& source, CloneRemapTable& table, std::vector<Object*>& copiesInTableOrder)
{
    std::vector<Object*> cloneSet;
    cloneSet.reserve(kCloneSetReserve);
    if (GameObject* gameObject = OwningGameObject(source))
    {
        if (Transform* transform = FindComponentOfClass<Transform>(*gameObject))
            CollectHierarchyForCloning(*transform, cloneSet);
        else
            AppendGameObjectAndComponents(*gameObject, cloneSet);
    }
    else
        cloneSet.push_back(&source);

    // The copies' IDs are allocated and registered together. Originals and copies are kept by address too: the
    // steps below need no lookup by ID.
    ClonedObjects cloned;
    cloned.Reserve(cloneSet.size());
    LockObjectCreation();
    for (Object* original : cloneSet)
        if (Object* copy = Produce(original->GetClassID(), 0, nullptr, kCreateObjectDefaultNoLock))
            cloned.Add(*original, *copy);
    UnlockObjectCreation();
    cloned.Sort();
    const std::vector<ClonedObjects::Entry>& copies = cloned.GetEntries();
    table.reserve(table.size() + copies.size());
    for (const ClonedObjects::Entry& entry : copies)
        table.push_back(std::make_pair(entry.sourceID, entry.copyID));

    // The stream's memory goes back to the frame arena once the fields are copied, so that cloning many objects
    // in one frame does not grow the arena.
    LinearAllocator& arena = GetFrameArena();
    const LinearAllocator::Mark arenaMark = arena.GetMark();
    std::vector<Object*> toRemap;
    {
        TemporaryAllocator scratch(arena);
        BlockMemoryCacher stream(&scratch);
        for (const ClonedObjects::Entry& entry : copies)
        {
            if (FillCopy(entry, cloned, stream))
                toRemap.push_back(entry.copy);
            // A copy starts active whatever the source's state; it is woken later.
            if (GameObject* copiedGameObject = DynamicCastByClassID<GameObject>(entry.copy))
                copiedGameObject->SetIsActiveInternal(true);
        }
    }
    arena.Rewind(arenaMark);

    for (Object* copy : toRemap)
        RemapPPtrsInObject(*copy, table, kCloneRemapOptions);

    Object* sourceCopy = nullptr;
    copiesInTableOrder.reserve(copiesInTableOrder.size() + copies.size());
    for (const ClonedObjects::Entry& entry : copies)
    {
        copiesInTableOrder.push_back(entry.copy);
        if (entry.source == &source)
            sourceCopy = entry.copy;
    }
    return sourceCopy;
}

// Clears the copies' hide flags and wakes them in class order, within a class in the order given.
void AwakeCopies(const std::vector<Object*>& copies)
{
    ObjectAwakeQueue queue;
    queue.Reserve(copies.size());
    for (Object* copy : copies)
    {
        copy->SetHideFlags(0);
        queue.Add(copy);
    }
    queue.AwakeAll(kDidLoadCreated);
}

// The copy renamed and placed at the world position and rotation (when it has a transform); nothing is woken.
// One change message for both: before waking, what listens to it (renderers, colliders, bodies, lights) only
// marks itself moved or has nothing to move yet, and no script runs in between.
void RenameAndPlace(Object& copy, const Vector3f& position, const Quaternionf& rotation)
{
    AppendCloneSuffix(copy);
    if (GameObject* gameObject = OwningGameObject(copy))
        if (Transform* transform = FindComponentOfClass<Transform>(*gameObject))
            transform->SetPositionAndRotation(position, rotation);
}
} // namespace

Object* CloneObjectImpl(Object& source, CloneRemapTable& table)
{
    std::vector<Object*> copies;
    return CloneWithCopies(source, table, copies);
}

void AwakeAndActivateClonedObjects(const CloneRemapTable& table)
{
    std::vector<Object*> copies;
    copies.reserve(table.size());
    for (const std::pair<int, int>& pair : table)
        if (Object* copy = InstanceIDToObject(pair.second))
            copies.push_back(copy);
    AwakeCopies(copies);
}

Object* CloneObject(Object& source)
{
    CloneRemapTable table;
    std::vector<Object*> copies;
    Object* copy = CloneWithCopies(source, table, copies);
    if (copy)
        AppendCloneSuffix(*copy);
    AwakeCopies(copies);
    return copy;
}

Object* InstantiateObject(Object& source, const Vector3f& position, const Quaternionf& rotation, CloneRemapTable& table)
{
    Object* copy = CloneObjectImpl(source, table);
    if (copy)
        RenameAndPlace(*copy, position, rotation);
    return copy;
}

Object* Instantiate(Object& source, const Vector3f& position, const Quaternionf& rotation)
{
    CloneRemapTable table;
    std::vector<Object*> copies;
    Object* copy = CloneWithCopies(source, table, copies);
    if (copy)
        RenameAndPlace(*copy, position, rotation);
    AwakeCopies(copies);
    return copy;
}
