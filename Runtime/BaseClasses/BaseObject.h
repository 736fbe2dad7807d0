#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/ClassIDs.h"

class BaseAllocator;
class Object;
class TypeTreeTransfer;
class BinaryWriteTransfer;
class SwappedBinaryReadTransfer;
class BinaryReadTransfer;
class PPtrRemapTransfer;

// Where an object is created, which decides how it enters the instance-ID map.
enum ObjectCreationMode : int
{
    kCreateObjectDefault = 0,           // main thread: the ID map is changed under the object lock
    kCreateObjectFromNonMainThread = 1, // loading thread: a given ID is not entered in the map until integration
    kCreateObjectDefaultNoLock = 2,     // the caller already holds the object lock
};

// Modes of Object::DidLoad: what just happened to the object.
enum DidLoadMode : int
{
    kDidLoadAttachedInactive = 0,
    kDidLoadFromMainThread = 1,
    kDidLoadThreadedAndIntegrated = 3,
    kDidLoadCreated = 4,
    kDidLoadActivated = 8,
};

// Hide flags live in four bits of the flag word.
enum HideFlags : int
{
    kHideFlagsNone = 0,
    kDontUnloadUnusedAsset = 4,
    kHiddenEngineInternal = 13,
    kHideFlagsAll = 15,
};

typedef Object* (*ObjectProducer)(BaseAllocator* allocator, ObjectCreationMode mode);
typedef void (*ClassCallback)();

// The record of one registered class; records live for the whole run, so pointers to them stay valid.
struct RTTI
{
    RTTI* base;
    ObjectProducer factory;
    int classID;
    std::string className;
    int size;
    bool isAbstract;
};

// The three per-class callbacks, in order of use: register (engine start-up), init (graphics start-up),
// cleanup (engine clean-up). Any of them may be null.
struct ClassCallbacks
{
    ClassCallback registerClass;
    ClassCallback initClass;
    ClassCallback cleanupClass;
};

// How the engine reaches the scripting runtime's collector handles of script wrappers. The scripting bridge
// installs these at start-up; until then objects have no wrappers and nothing is called.
struct ScriptingWrapperHooks
{
    // A pinned strong handle for the wrapper.
    uint32_t (*createStrongHandle)(void* wrapper);
    // A weak handle that tracks resurrection.
    uint32_t (*createWeakHandle)(void* wrapper);
    // The object behind a handle; null when it was collected.
    void* (*getHandleTarget)(uint32_t handle);
    void (*freeHandle)(uint32_t handle);
    // Sets the wrapper's pointer to its engine object; null makes the wrapper no longer reach it.
    void (*setWrapperCachedPointer)(void* wrapper, Object* object);
};
void SetScriptingWrapperHooks(const ScriptingWrapperHooks* hooks);

// Root of every engine class: instance ID, allocator, flag word and the script wrapper link.
// Created through Produce (or AllocateAndAssignInstanceID), destroyed through DestroySingleObject.
class Object
{
public:
    typedef Object Super;

    Object(BaseAllocator* allocator, ObjectCreationMode mode);
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // The virtual operations, in the engine's fixed order.
    virtual void DidLoad(int mode);
    virtual void DidLoadThreaded();
    virtual void CheckConsistency();
    virtual void Reset();
    virtual void ResetWithContext();
    virtual const char* GetName() const;
    virtual void SetName(const char* name);
    virtual void ClearLinksAndHideFlags();
    virtual bool SkipReferenceTracking() const;
    virtual int GetClassID() const;
    virtual void SetHideFlags(int flags);
    virtual int GetRuntimeMemorySize() const;
    virtual bool IsScriptBehaviour() const;
    // One entry per transfer kind; a class implements them from its templated Transfer.
    virtual void VirtualRedirectTransfer(TypeTreeTransfer& transfer);
    virtual void VirtualRedirectTransfer(BinaryWriteTransfer& transfer);
    virtual void VirtualRedirectTransfer(SwappedBinaryReadTransfer& transfer);
    virtual void VirtualRedirectTransfer(BinaryReadTransfer& transfer);
    virtual void VirtualRedirectTransfer(PPtrRemapTransfer& transfer);

    static int GetClassIDStatic() { return ClassID(Object); }
    static const char* GetClassStringStatic() { return "Object"; }
    static void RegisterClassAndBase();

    int GetInstanceID() const { return m_InstanceID; }
    // Only for Produce, the persistent manager and the ID allocation.
    void SetInstanceID(int instanceID) { m_InstanceID = instanceID; }
    BaseAllocator* GetAllocator() const { return m_Allocator; }

    bool IsPersistent() const { return m_IsPersistent; }
    void SetIsPersistent(bool persistent) { m_IsPersistent = persistent; }
    int GetHideFlags() const { return m_HideFlags; }
    int GetTemporaryFlags() const { return m_TemporaryFlags; }
    void SetTemporaryFlags(int flags) { m_TemporaryFlags = static_cast<uint16_t>(flags & 0xFF); }

    const std::string& GetClassName() const;
    bool IsDerivedFrom(int baseClassID) const;

    // The script wrapper (a managed object) and its collector handle.
    void* GetCachedManagedObject() const { return m_CachedManagedObject; }
    uint32_t GetMonoReference() const { return m_MonoReference; }
    void SetCachedManagedObject(void* wrapper);
    void MakeManagedHandleWeak();
    bool MakeManagedHandleStrong();

private:
    BaseAllocator* m_Allocator;
    int32_t m_InstanceID;
    uint16_t m_IsPersistent : 1;
    uint16_t m_HideFlags : 4;
    uint16_t m_TemporaryFlags : 8;
    uint32_t m_MonoReference;
    void* m_CachedManagedObject;
};

// Class registry (written on the main thread during start-up, read-only afterwards).
void RegisterClassCallbacks(int classID, ClassCallback registerClass, ClassCallback initClass,
                            ClassCallback cleanupClass);
// Null when no callbacks were stored for the class ID.
const ClassCallbacks* GetClassCallbacks(int classID);
void RegisterClass(int classID, int baseClassID, const char* name, int size, ObjectProducer producer, bool isAbstract);
void InitClassIDLimit();
void SetMaxClassID(int maxClassID);
int GetMaxClassID();
void InitializeClassRegistry();
void InitializeAllClasses();
void CleanupAllClasses();

// Lookups. Class IDs may come from files: unknown or out-of-range IDs answer null, "", -1 or false.
const RTTI* ClassIDToRTTI(int classID);
const std::string& ClassIDToString(int classID);
int StringToClassID(const char* name);
int StringToClassID(const std::string& name);
int GetSuperClassID(int classID);
bool IsDerivedFromClassID(int classID, int baseClassID);
bool IsClassIDRegistered(int classID);
void FindAllDerivedClasses(int classID, std::vector<int>* result, bool onlyNonAbstract);
// Every registered class ID in ascending order.
std::vector<int> GetAllRegisteredClassIDs();

// Creation and identity.
Object* Produce(int classID, int instanceID, BaseAllocator* allocator, ObjectCreationMode mode);
Object* AllocateAndAssignInstanceID(Object* object);
Object* AllocateAndAssignInstanceIDNoLock(Object* object);
void RegisterInstanceID(Object* object);
void RegisterInstanceIDNoLock(Object* object);
void ResetInstanceIDCounter();
void LockObjectCreation();
void UnlockObjectCreation();

// Finding objects by instance ID.
Object* InstanceIDToObject(int instanceID);
Object* InstanceIDToObjectNoLock(int instanceID);
Object* InstanceIDToObjectLocked(int instanceID);
Object* InstanceIDToObjectLoading(int instanceID);
// Reports, once per ID and expected class, a stored reference that names an object of another class; the
// reference then reads as null. Any thread.
void ReportReferenceOfWrongClass(int instanceID, const Object& found, int expectedClassID);
Object* InstanceIDToObjectThreaded(int instanceID);
bool IsObjectAvailable(int instanceID);
void RemoveLoadedInstanceIDs(int* instanceIDs, int count);
int LocalIdentifierToInstanceID(int fileID, int pathID);
void InstanceIDToLocalIdentifier(int instanceID, int* fileID, int* pathID);

// Live objects whose class is classID or derives from it, in ID-map order. No lock: main thread only.
int FindObjectsOfType(int classID, std::vector<Object*>* result);
int FindObjectIDsOfType(int classID, std::vector<int>* result);

// Destruction.
void DestroyObjectAndFree(Object* object);
void DestroySingleObject(Object* object);
void SetDisableImmediateDestruction(bool disable);
bool IsImmediateDestructionDisabled();

// The object as T when its class is T or derives from it, else null (null for null).
template <class T> T* DynamicCastByClassID(Object* object)
{
    return object && object->IsDerivedFrom(T::GetClassIDStatic()) ? static_cast<T*>(object) : nullptr;
}
