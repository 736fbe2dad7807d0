// Creates, identifies, finds and destroys engine objects through one process-wide map from
// instance ID to object, guarded by one object lock. Produce picks an allocator, builds the object
// through its class's factory, and then either registers the ID it was given or hands out a new
// negative run-time ID; the destructor removes the entry again. Lookups fall back to the
// persistent manager for positive IDs, which can be loaded, while run-time IDs exist only in the
// map. Each object may also hold a handle to a script wrapper, created and released through hooks
// installed by SetScriptingWrapperHooks; without hooks no wrapper is kept.
#define OXBEL_LOG_FILE "Runtime/BaseClasses/BaseObject"
#include "Runtime/BaseClasses/BaseObject.h"

#include <atomic>
#include <set>
#include <utility>

#include "Runtime/Allocator/OxbelDefaultAllocator.h"
#include "Runtime/Allocator/PooledObjectAllocator.h"
#include "Runtime/BaseClasses/InstanceIDToObjectMap.h"
#include "Runtime/BaseClasses/LazyObjectPtr.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
const size_t kInitialIDMapBuckets = 0x20000;
// Run-time IDs count down by two from here, so the first is -12 and the next -14; they are never
// positive.
const int kFirstInstanceIDCounter = -10;
// ResetInstanceIDCounter moves the counter here while it is still above -10000, so the next
// run-time ID after such a reset is -10002.
const int kInstanceIDCounterAfterManagers = -10000;

// Built on first use and never destroyed, so objects freed by late static destructors still find them.
InstanceIDToObjectMap& IDMap()
{
    static InstanceIDToObjectMap* map = new InstanceIDToObjectMap(kInitialIDMapBuckets);
    return *map;
}

// Taken for ID allocation and registration through the locked entry points, for locked lookups,
// and around destruction in DestroySingleObject.
Mutex& ObjectLock()
{
    static Mutex* mutex = new Mutex();
    return *mutex;
}

// The last run-time ID handed out; ResetInstanceIDCounter changes it only under the object lock.
int gLowestInstanceID = kFirstInstanceIDCounter;
std::atomic<bool> gImmediateDestructionDisabled{false};
ScriptingWrapperHooks gWrapperHooks = {};
bool gHasWrapperHooks = false;

// Takes no lock itself: AllocateAndAssignInstanceID wraps it in the object lock, but the NoLock
// variant does not.
int NextRunTimeInstanceID()
{
    gLowestInstanceID -= 2;
    return gLowestInstanceID;
}
} // namespace

void SetScriptingWrapperHooks(const ScriptingWrapperHooks* hooks)
{
    // The table is copied by value, so the caller's copy need not outlive the call; a null
    // argument clears every hook, and every hook call in this file is gated on gHasWrapperHooks.
    gHasWrapperHooks = hooks != nullptr;
    gWrapperHooks = hooks ? *hooks : ScriptingWrapperHooks{};
}

Object::Object(BaseAllocator* allocator, ObjectCreationMode)
    : m_Allocator(allocator), m_InstanceID(0), m_IsPersistent(0), m_HideFlags(0), m_TemporaryFlags(0),
      m_MonoReference(0), m_CachedManagedObject(nullptr)
{
}

// Erasing the entry makes lookups of this ID return null from now on; releasing the handle also
// clears the wrapper's pointer back to this object when hooks are installed.
Object::~Object()
{
    if (m_InstanceID != 0)
        IDMap().Erase(m_InstanceID);
    if (m_MonoReference != 0)
        SetCachedManagedObject(nullptr);
    m_InstanceID = 0;
}

void Object::DidLoad(int) {}

void Object::DidLoadThreaded() {}

void Object::CheckConsistency() {}

void Object::Reset() {}

void Object::ResetWithContext() {}

const char* Object::GetName() const
{
    return "";
}

void Object::SetName(const char*) {}

void Object::ClearLinksAndHideFlags()
{
    m_HideFlags = 0;
}

bool Object::SkipReferenceTracking() const
{
    return false;
}

int Object::GetClassID() const
{
    return ClassID(Object);
}

void Object::SetHideFlags(int flags)
{
    // Only the low four bits are kept, and any higher bits passed in are dropped.
    m_HideFlags = static_cast<uint16_t>(flags & 0xF);
}

int Object::GetRuntimeMemorySize() const
{
    return 0;
}

bool Object::IsScriptBehaviour() const
{
    return false;
}

void Object::VirtualRedirectTransfer(TypeTreeTransfer&) {}

void Object::VirtualRedirectTransfer(BinaryWriteTransfer&) {}

void Object::VirtualRedirectTransfer(SwappedBinaryReadTransfer&) {}

void Object::VirtualRedirectTransfer(BinaryReadTransfer&) {}

void Object::VirtualRedirectTransfer(PPtrRemapTransfer&) {}

const std::string& Object::GetClassName() const
{
    return ClassIDToString(GetClassID());
}

bool Object::IsDerivedFrom(int baseClassID) const
{
    return IsDerivedFromClassID(GetClassID(), baseClassID);
}

// With a wrapper, any held handle is replaced by a new strong one, but nothing changes when no
// hooks are installed. With null, the wrapper's pointer to this object is cleared and the handle
// freed, and both fields are zeroed even without hooks.
void Object::SetCachedManagedObject(void* wrapper)
{
    if (wrapper)
    {
        if (!gHasWrapperHooks)
            return;
        // A handle already held would otherwise stay pinned for ever.
        if (m_MonoReference != 0)
            gWrapperHooks.freeHandle(m_MonoReference);
        m_CachedManagedObject = wrapper;
        m_MonoReference = gWrapperHooks.createStrongHandle(wrapper);
        return;
    }
    if (m_MonoReference == 0)
        return;
    if (gHasWrapperHooks)
    {
        if (m_CachedManagedObject)
            gWrapperHooks.setWrapperCachedPointer(m_CachedManagedObject, nullptr);
        gWrapperHooks.freeHandle(m_MonoReference);
    }
    m_CachedManagedObject = nullptr;
    m_MonoReference = 0;
}

void Object::MakeManagedHandleWeak()
{
    if (m_MonoReference == 0 || !gHasWrapperHooks)
        return;
    void* target = gWrapperHooks.getHandleTarget(m_MonoReference);
    // The weak handle is made before SetCachedManagedObject frees the strong one, so the target is
    // still pinned while it is created. Afterwards m_CachedManagedObject is null and only the weak
    // handle remains.
    uint32_t weak = gWrapperHooks.createWeakHandle(target);
    SetCachedManagedObject(nullptr);
    m_MonoReference = weak;
}

bool Object::MakeManagedHandleStrong()
{
    if (m_MonoReference == 0 || !gHasWrapperHooks)
        return false;
    void* target = gWrapperHooks.getHandleTarget(m_MonoReference);
    gWrapperHooks.freeHandle(m_MonoReference);
    m_MonoReference = 0;
    // The weak handle's target is already gone: the object is left with no handle at all and
    // reports failure.
    if (!target)
        return false;
    // A new pinned handle. Weakening cleared the wrapper's pointer to this object (a wrapper must not reach an
    // object destroyed while its handle is weak), so it is set again: otherwise every object that survives an
    // unused-asset pass would look destroyed to its scripts.
    m_CachedManagedObject = target;
    m_MonoReference = gWrapperHooks.createStrongHandle(target);
    gWrapperHooks.setWrapperCachedPointer(target, this);
    return true;
}

namespace
{
#if defined(__SANITIZE_ADDRESS__)
const bool kIsAddressSanitized = true;
#elif defined(__has_feature)
const bool kIsAddressSanitized = __has_feature(address_sanitizer);
#else
const bool kIsAddressSanitized = false;
#endif

// The allocator of objects produced without one. Game objects and transforms, made and destroyed by the
// thousand with every hierarchy, take their memory from pools of their own; every other class from the heap.
// Under AddressSanitizer each object keeps a heap block of its own, so a use after destruction is still caught.
BaseAllocator& ProducingAllocator(const RTTI& record)
{
    if (!kIsAddressSanitized)
    {
        // Never destroyed: objects freed by late static destructors still find their pool.
        if (record.classID == ClassID(GameObject))
        {
            // Each pool is made once, on the first call, with the class size from that call's
            // record.
            static PooledObjectAllocator* gameObjects = new PooledObjectAllocator(static_cast<size_t>(record.size));
            return *gameObjects;
        }
        if (record.classID == ClassID(Transform))
        {
            static PooledObjectAllocator* transforms = new PooledObjectAllocator(static_cast<size_t>(record.size));
            return *transforms;
        }
    }
    return GetDefaultAllocator();
}
} // namespace

// Returns null for an unknown class, a class without a factory, or a failed factory call. A
// nonzero instanceID is set on the object in every mode but registered only in the two default
// modes. Zero gets a fresh run-time ID in every mode, under the lock unless the mode is
// kCreateObjectDefaultNoLock.
Object* Produce(int classID, int instanceID, BaseAllocator* allocator, ObjectCreationMode mode)
{
    const RTTI* record = ClassIDToRTTI(classID);
    if (!record || !record->factory)
        return nullptr;
    if (!allocator)
        allocator = &ProducingAllocator(*record);
    Object* object = record->factory(allocator, mode);
    if (!object)
        return nullptr;

    if (instanceID != 0)
    {
        object->SetInstanceID(instanceID);
        if (mode == kCreateObjectDefault)
            RegisterInstanceID(object);
        else if (mode == kCreateObjectDefaultNoLock)
            RegisterInstanceIDNoLock(object);
    }
    else if (mode == kCreateObjectDefaultNoLock)
        AllocateAndAssignInstanceIDNoLock(object);
    else
        AllocateAndAssignInstanceID(object);
    return object;
}

Object* AllocateAndAssignInstanceID(Object* object)
{
    Mutex::AutoLock lock(ObjectLock());
    return AllocateAndAssignInstanceIDNoLock(object);
}

Object* AllocateAndAssignInstanceIDNoLock(Object* object)
{
    int instanceID = NextRunTimeInstanceID();
    object->SetInstanceID(instanceID);
    IDMap().Insert(instanceID, object, object->GetClassID());
    return object;
}

void RegisterInstanceID(Object* object)
{
    Mutex::AutoLock lock(ObjectLock());
    RegisterInstanceIDNoLock(object);
}

void RegisterInstanceIDNoLock(Object* object)
{
    IDMap().Insert(object->GetInstanceID(), object, object->GetClassID());
}

// After three run-time IDs the counter is -16, so it jumps to -10000 and the next ID is -10002.
// Once the counter is at or below -10000 it is left alone, so no ID is handed out twice.
void ResetInstanceIDCounter()
{
    Mutex::AutoLock lock(ObjectLock());
    if (gLowestInstanceID >= -9999)
        gLowestInstanceID = kInstanceIDCounterAfterManagers;
}

// For callers of the NoLock variants, which take no lock of their own; each call needs a matching
// UnlockObjectCreation.
void LockObjectCreation()
{
    ObjectLock().Lock();
}

void UnlockObjectCreation()
{
    ObjectLock().Unlock();
}

// Reads the map without the object lock; InstanceIDToObjectLocked takes the lock around the same
// lookup.
Object* InstanceIDToObject(int instanceID)
{
    return IDMap().Find(instanceID);
}

Object* InstanceIDToObjectNoLock(int instanceID)
{
    return IDMap().Find(instanceID);
}

Object* InstanceIDToObjectLocked(int instanceID)
{
    Mutex::AutoLock lock(ObjectLock());
    return IDMap().Find(instanceID);
}

Object* InstanceIDToObjectLoading(int instanceID)
{
    // Run-time objects cannot be loaded: a destroyed one stays null.
    if (instanceID <= 0)
        return nullptr;
    PersistentManager* manager = GetPersistentManagerPtr();
    return manager ? manager->LoadObject(instanceID) : nullptr;
}

// On the main thread the map is read unlocked and a miss is loaded synchronously. On any other
// thread the map is read under the lock and a miss goes to the threaded loader, again only for
// positive IDs.
Object* InstanceIDToObjectThreaded(int instanceID)
{
    if (Thread::IsMainThread())
    {
        if (Object* object = InstanceIDToObject(instanceID))
            return object;
        return InstanceIDToObjectLoading(instanceID);
    }
    if (Object* object = InstanceIDToObjectLocked(instanceID))
        return object;
    PersistentManager* manager = GetPersistentManagerPtr();
    return manager && instanceID > 0 ? manager->LoadObjectThreaded(instanceID) : nullptr;
}

bool IsObjectAvailable(int instanceID)
{
    // True if the object is already in memory, or if the persistent manager reports it as
    // available.
    if (IDMap().Contains(instanceID))
        return true;
    PersistentManager* manager = GetPersistentManagerPtr();
    return manager && manager->IsObjectAvailable(instanceID);
}

// Zeroes in place every ID that is already in the map, leaving only IDs not yet loaded; a count of
// 0 or less does nothing.
void RemoveLoadedInstanceIDs(int* instanceIDs, int count)
{
    for (int i = 0; i < count; ++i)
        if (IDMap().Contains(instanceIDs[i]))
            instanceIDs[i] = 0;
}

int LocalIdentifierToInstanceID(int fileID, int pathID)
{
    PersistentManager* manager = GetPersistentManagerPtr();
    // Returns 0 when there is no persistent manager.
    return manager ? manager->LocalIdentifierToInstanceID(fileID, pathID) : 0;
}

void InstanceIDToLocalIdentifier(int instanceID, int* fileID, int* pathID)
{
    *fileID = 0;
    *pathID = 0;
    if (PersistentManager* manager = GetPersistentManagerPtr())
        manager->InstanceIDToLocalIdentifier(instanceID, fileID, pathID);
}

namespace
{
// Whether a registered object derives from baseClassID, from the class the map keeps for it: every object
// derives from Object, and only entries registered without a class read the object.
bool IsOfClass(const Object& object, int32_t objectClassID, int baseClassID)
{
    if (baseClassID == ClassID(Object))
        return true;
    if (objectClassID == InstanceIDToObjectMap::kUnknownClassID)
        return object.IsDerivedFrom(baseClassID);
    return IsDerivedFromClassID(objectClassID, baseClassID);
}
} // namespace

// Counts the matches even when result is null, and skips null map entries. The map is walked
// without taking the object lock.
int FindObjectsOfType(int classID, std::vector<Object*>* result)
{
    int count = 0;
    IDMap().ForEachWithClassID(
        [&](int32_t, int32_t objectClassID, Object* object)
        {
            if (!object || !IsOfClass(*object, objectClassID, classID))
                return;
            ++count;
            if (result)
                result->push_back(object);
        });
    return count;
}

int FindObjectIDsOfType(int classID, std::vector<int>* result)
{
    int count = 0;
    IDMap().ForEachWithClassID(
        [&](int32_t instanceID, int32_t objectClassID, Object* object)
        {
            if (!object || !IsOfClass(*object, objectClassID, classID))
                return;
            ++count;
            if (result)
                result->push_back(instanceID);
        });
    return count;
}

void DestroyObjectAndFree(Object* object)
{
    if (!object)
        return;
    // The allocator is read before the destructor ends the object's lifetime. An object without an
    // allocator is destroyed, but its memory is not freed here.
    BaseAllocator* allocator = object->GetAllocator();
    object->~Object();
    if (allocator)
        allocator->Deallocate(object);
}

void DestroySingleObject(Object* object)
{
    if (!object)
        return;
    // A persistent object is made unpersistent first, outside the object lock; the destruction
    // itself, including the map erase in the destructor, runs under the lock.
    if (object->IsPersistent())
        if (PersistentManager* manager = GetPersistentManagerPtr())
            manager->MakeObjectUnpersistent(object->GetInstanceID(), 1);
    Mutex::AutoLock lock(ObjectLock());
    DestroyObjectAndFree(object);
}

void SetDisableImmediateDestruction(bool disable)
{
    gImmediateDestructionDisabled = disable;
}

bool IsImmediateDestructionDisabled()
{
    return gImmediateDestructionDisabled;
}

int LazyObjectPtr::GetInstanceID() const
{
    // Bit 0 set marks a stored instance ID with that bit cleared, so a word of -11 reads as -12.
    // Otherwise the word is an object pointer, or 0 for none.
    if (m_Word & 1u)
        return static_cast<int>(static_cast<intptr_t>(m_Word & ~static_cast<uintptr_t>(1)));
    return m_Word ? reinterpret_cast<Object*>(m_Word)->GetInstanceID() : 0;
}

Object* ResolveLazyObjectID(LazyObjectPtr& pointer, int expectedClassID)
{
    int instanceID = pointer.GetInstanceID();
    Object* object = InstanceIDToObject(instanceID);
    if (!object)
        object = InstanceIDToObjectLoading(instanceID);
    // An object of the wrong class is reported and then treated as missing, so the pointer is set
    // to null rather than to it.
    if (object && !object->IsDerivedFrom(expectedClassID))
    {
        ReportReferenceOfWrongClass(instanceID, *object, expectedClassID);
        object = nullptr;
    }
    pointer.SetObject(object);
    return object;
}

void ReportReferenceOfWrongClass(int instanceID, const Object& found, int expectedClassID)
{
    // Warns only once for each pair of instance ID and expected class. The mutex covers only the
    // set, so the warning is formatted and logged outside the lock.
    static Mutex reportedMutex;
    static std::set<std::pair<int, int>> reported;
    {
        Mutex::AutoLock lock(reportedMutex);
        if (!reported.insert(std::make_pair(instanceID, expectedClassID)).second)
            return;
    }
    WarningString(Format("A stored reference to object %d names a %s where a %s is expected; it reads as null",
                         instanceID, found.GetClassName().c_str(), ClassIDToString(expectedClassID).c_str()));
}

// Test and diagnostic access to the map itself.
const InstanceIDToObjectMap& GetInstanceIDToObjectMap()
{
    return IDMap();
}

void ReserveInstanceIDToObjectMap(size_t count)
{
    // Grows the map ahead of a known number of insertions.
    IDMap().Reserve(count);
}
