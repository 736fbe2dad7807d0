// Connects engine objects to their managed wrappers. A wrapper is made on demand from a
// per-class-ID table of runtime type records that the scripting manager publishes. It is bound
// under the object-creation lock, so an engine object keeps the first wrapper bound to it.
// Instance-ID lookups take a different loading path when the caller is the loading thread. The
// hook table lets engine code make, resolve and free GC handles and set a wrapper's native pointer
// without calling the runtime itself. Tracked references give records that are not engine objects
// the same kind of wrapper, with the handle kept in the record's first word.
#define OXBEL_LOG_FILE "Runtime/Mono/ManagedWrapper"
#include "Runtime/Mono/ManagedWrapper.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/Mono/MonoIncludes.h"

namespace
{
// Null until PublishClassIDTypeTable runs; the count is kept at 0 whenever the table is null.
void* const* gClassIDTypeTable = nullptr;
int gClassIDTypeTableCount = 0;

uint32_t CreateStrongHandle(void* wrapper)
{
    // The second argument asks for a pinned handle, so the wrapper does not move while the handle
    // lives.
    return mono_gchandle_new(static_cast<MonoObject*>(wrapper), 1);
}

uint32_t CreateWeakHandle(void* wrapper)
{
    // The second argument makes the weak reference track resurrection.
    return mono_gchandle_new_weakref(static_cast<MonoObject*>(wrapper), 1);
}

void* GetHandleTarget(uint32_t handle)
{
    return mono_gchandle_get_target(handle);
}

void FreeHandle(uint32_t handle)
{
    mono_gchandle_free(handle);
}

void SetWrapperCachedPointer(void* wrapper, Object* object)
{
    GetWrapperFields(static_cast<MonoObject*>(wrapper))->cachedPtr = object;
}

// Aggregate initialisation: these pointers must stay in the field order of ScriptingWrapperHooks.
const ScriptingWrapperHooks kWrapperHooks = {&CreateStrongHandle, &CreateWeakHandle, &GetHandleTarget, &FreeHandle,
                                             &SetWrapperCachedPointer};
} // namespace

void PublishClassIDTypeTable(void* const* vtables, int count)
{
    gClassIDTypeTable = vtables;
    // A null table always publishes a count of 0, so every class ID is then rejected.
    gClassIDTypeTableCount = vtables ? count : 0;
}

void* GetClassIDTypeHandle(int classID)
{
    // Valid IDs are 0 to count-1; with a count of 100, ID 100 and any negative ID give null.
    if (!gClassIDTypeTable || classID < 0 || classID >= gClassIDTypeTableCount)
        return nullptr;
    return gClassIDTypeTable[classID];
}

MonoObject* GetManagedWrapper(Object* object)
{
    if (!object)
        return nullptr;
    // Fast path without the lock; BindManagedWrapper checks again under the lock before binding.
    if (void* existing = object->GetCachedManagedObject())
        return static_cast<MonoObject*>(existing);
    int classID = object->GetClassID();
    // A script component's managed object is an instance of its script class, made by the component itself.
    if (classID == kClassIDMonoBehaviour)
        return nullptr;
    MonoVTable* vtable = static_cast<MonoVTable*>(GetClassIDTypeHandle(classID));
    if (!vtable)
        return nullptr;
    // Allocation only; no managed constructor runs on the wrapper.
    MonoObject* wrapper = mono_object_new_specific(vtable);
    if (!wrapper)
        return nullptr;
    return BindManagedWrapper(wrapper, object);
}

MonoObject* BindManagedWrapper(MonoObject* wrapper, Object* object)
{
    if (!wrapper || !object)
        return nullptr;
    LockObjectCreation();
    // Checking and binding both happen under the lock, so two threads racing for the same object
    // end up with the same wrapper. The loser's new object is simply not returned.
    if (void* existing = object->GetCachedManagedObject())
    {
        UnlockObjectCreation();
        return static_cast<MonoObject*>(existing);
    }
    ManagedWrapperFields* fields = GetWrapperFields(wrapper);
    fields->cachedPtr = object;
    fields->instanceID = object->GetInstanceID();
    // The fields are filled before the object publishes the wrapper, so a wrapper found through
    // the object never has an empty native pointer.
    object->SetCachedManagedObject(wrapper);
    UnlockObjectCreation();
    return wrapper;
}

MonoObject* InstanceIDToManagedWrapper(int instanceID, bool onLoadingThread)
{
    if (instanceID == 0)
        return nullptr;
    if (!onLoadingThread)
        return GetManagedWrapper(DereferenceInstanceID(instanceID));
    LockObjectCreation();
    // While the lock is held, an already loaded object is looked up and wrapped.
    if (Object* loaded = InstanceIDToObjectNoLock(instanceID))
    {
        MonoObject* wrapper = GetManagedWrapper(loaded);
        UnlockObjectCreation();
        return wrapper;
    }
    // The lock is released before the object is loaded through the loading thread's path.
    UnlockObjectCreation();
    return GetManagedWrapper(InstanceIDToObjectThreaded(instanceID));
}

Object* DereferenceInstanceID(int instanceID)
{
    // An object already in memory wins; only an unknown one is read through the loading path.
    if (Object* loaded = InstanceIDToObject(instanceID))
        return loaded;
    return InstanceIDToObjectLoading(instanceID);
}

bool IsManagedInstanceAlive(MonoObject* wrapper)
{
    // A wrapper whose native pointer was cleared, or a null one, counts as dead.
    return wrapper && GetWrapperFields(wrapper)->cachedPtr != nullptr;
}

void InstallManagedWrapperHooks()
{
    SetScriptingWrapperHooks(&kWrapperHooks);
}

void UninstallManagedWrapperHooks()
{
    SetScriptingWrapperHooks(nullptr);
}

MonoObject* TrackedReferenceToMono(void* record, MonoClass* klass)
{
    if (!record)
        return nullptr;
    // The record's first word is read and written as the 32-bit handle.
    uint32_t& handle = *static_cast<uint32_t*>(record);
    if (handle != 0)
    {
        // A live target is reused. A handle whose target is gone is freed, and a new object takes
        // its place.
        if (MonoObject* target = mono_gchandle_get_target(handle))
            return target;
        mono_gchandle_free(handle);
        handle = 0;
    }
    MonoObject* object = mono_object_new(mono_domain_get(), klass);
    if (!object)
        return nullptr;
    // A strong pinned handle keeps the object alive and in place for as long as the record holds
    // the handle.
    handle = mono_gchandle_new(object, 1);
    *reinterpret_cast<void**>(reinterpret_cast<char*>(object) + kManagedObjectHeaderSize) = record;
    return object;
}

void ReleaseTrackedReference(void* record)
{
    uint32_t& handle = *static_cast<uint32_t*>(record);
    // A record that never had an object, or whose object was already released, needs nothing.
    if (handle == 0)
        return;
    // The managed object's back pointer is cleared first, so the object no longer reaches the
    // record once it goes.
    if (MonoObject* target = mono_gchandle_get_target(handle))
        *reinterpret_cast<void**>(reinterpret_cast<char*>(target) + kManagedObjectHeaderSize) = nullptr;
    mono_gchandle_free(handle);
    handle = 0;
}
