#pragma once
#include <cstddef>
#include <cstdint>

#include "Runtime/Mono/MonoTypes.h"

class Object;

// The managed wrapper of an engine object: after the runtime's object header, its first two fields are the
// instance ID and the cached native pointer. Native code alone writes both.
struct ManagedWrapperFields
{
    int32_t instanceID;
    Object* cachedPtr;
};

// The runtime's object header is two pointers (class record and lock word).
constexpr size_t kManagedObjectHeaderSize = 2 * sizeof(void*);

inline ManagedWrapperFields* GetWrapperFields(MonoObject* wrapper)
{
    return reinterpret_cast<ManagedWrapperFields*>(reinterpret_cast<char*>(wrapper) + kManagedObjectHeaderSize);
}

// The wrapper of an object, created on first demand (no managed constructor runs). Null for null, for a script
// component without its instance, and for classes that have no managed class (no engine assembly loaded).
// Main thread or loading thread.
MonoObject* GetManagedWrapper(Object* object);
// Binds a managed object to an engine object under the object lock; when another thread bound one first, that
// one is returned and the given one is dropped.
MonoObject* BindManagedWrapper(MonoObject* wrapper, Object* object);
// The wrapper of an instance ID; loads the object when needed. With onLoadingThread, the lookup takes the object
// lock and loads through the loading thread's path.
MonoObject* InstanceIDToManagedWrapper(int instanceID, bool onLoadingThread);
bool IsManagedInstanceAlive(MonoObject* wrapper);
// A persistent reference by instance ID: the loaded object, else the object read from its file; null for an ID
// that names nothing. Main thread.
Object* DereferenceInstanceID(int instanceID);

// The table of runtime type records per class ID that wrapper creation reads; the scripting manager publishes
// it after every class-table rebuild and clears it when it goes away.
void PublishClassIDTypeTable(void* const* vtables, int count);
void* GetClassIDTypeHandle(int classID);

// Connects the engine's objects to the runtime's handles (installed by runtime start-up).
void InstallManagedWrapperHooks();
void UninstallManagedWrapperHooks();

// A managed object for a native record that is not an engine object: the record's first word holds a strong
// pinned handle to the object, the object's first field the record's address. Null for a null record.
MonoObject* TrackedReferenceToMono(void* record, MonoClass* klass);
// Before a tracked record goes: its live managed object no longer points at it, and the handle is freed.
void ReleaseTrackedReference(void* record);
