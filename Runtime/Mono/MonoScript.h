#pragma once
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/TextAsset.h"
#include "Runtime/Mono/MonoTypes.h"
#include "Runtime/Serialize/SerializeDeclare.h"

// What a script asset's class turned out to be when its method cache was built.
enum MonoScriptType : int
{
    kScriptTypeNotInitialized = -1,
    kScriptTypeMonoBehaviourDerived = 0,
    kScriptTypeScriptableObjectDerived = 1,
    kScriptTypeEditorScript = 2,
    kScriptTypeEditorScriptableObject = 3,
    kScriptTypeClassNotFound = 4,
    kScriptTypeClassIsAbstract = 5,
};

// Fixed method slots of the cache; the engine's messages follow at kMessageSlotsStart + message ID.
enum ScriptMethodSlot : int
{
    kSlotUpdate = 0,
    kSlotLateUpdate,
    kSlotFixedUpdate,
    kSlotAwake,
    kSlotStart,
    kSlotMain,
    kSlotRenderObject,
    kSlotOnEnable,
    kSlotOnDisable,
    kSlotOnDisableInternal,
    kSlotCoroutineStart,
    kSlotCoroutineMain,
    kSlotRenderImage,
    kSlotDrawGizmos,
    kSlotGUI,
    kSlotValidate,
    kSlotSerializeNetView,
    kSlotNetworkInstantiate,
    kSlotOnDestroy,
    kMessageSlotsStart
};

struct CStringLess
{
    bool operator()(const char* a, const char* b) const { return strcmp(a, b) < 0; }
};

// Names a script class in a script assembly and caches the class's event and message methods, which every
// script component of the script shares; owned by its asset file (or made at run time for a class without one).
// Rebuilt on the loading thread after reading and again at every assembly reload; read on the main thread.
class MonoScript : public TextAsset
{
    OXBEL_DECLARE_CLASS(MonoScript, TextAsset)
    DECLARE_OBJECT_SERIALIZE(MonoScript)
    typedef std::vector<MonoMethod*> MethodTable;
    typedef std::vector<void*> CodeTable;
    // Keys are owned copies of the method names.
    typedef std::map<const char*, MonoMethod*, CStringLess> MethodMap;

    MonoScript(BaseAllocator* allocator, ObjectCreationMode mode);
    // Drops the instances of every script component that uses this script, then frees the cache.
    ~MonoScript() override;

    void DidLoad(int mode) override;
    void DidLoadThreaded() override;
    bool SkipReferenceTracking() const override { return true; }
    const std::string& GetScriptName() const override { return m_ClassName; }

    // Classifies the class (null: not found) and fills the method map and both tables.
    void Rebuild(MonoClass* klass);
    // Looks the class up by the three names through the scripting manager, then rebuilds.
    void RebuildFromNames();
    void InitFromClass(MonoClass* klass);

    // Null when the script has no class or no method of that name.
    MonoMethod* FindMethod(const char* name) const;
    const std::string& GetScriptClassName() const { return m_ClassName; }
    std::string GetScriptFullClassName() const;
    const std::string& GetNameSpace() const { return m_Namespace; }
    const std::string& GetAssemblyName() const { return m_AssemblyName; }
    void SetClassName(const std::string& name) { m_ClassName = name; }
    void SetNameSpace(const std::string& name) { m_Namespace = name; }
    void SetAssemblyName(const std::string& name) { m_AssemblyName = name; }
    void SetEditorScript(bool isEditorScript) { m_IsEditorScript = isEditorScript; }
    bool IsEditorScript() const { return m_IsEditorScript; }

    MonoClass* GetClass() const { return m_Class; }
    int GetScriptType() const { return m_ScriptType; }
    int GetExecutionOrder() const { return m_ExecutionOrder; }
    void SetExecutionOrder(int order) { m_ExecutionOrder = order; }
    const MethodTable& GetMethodTable() const { return m_Methods; }
    // The compiled code address of the method in a slot (null: call it through the runtime's invoke). Looked up
    // on the first call, on the main thread: a look-up compiles a call wrapper, and most methods are never called
    // through their address.
    void* GetCompiledCode(int slot) const;
    const MethodMap& GetMethodMap() const { return m_MethodMap; }

private:
    void ClearMethodMap();
    void FillMethodMap();
    void FillFixedSlots();
    void FillMessageSlots();
    void StoreSlot(int slot, MonoMethod* method);

    int m_ExecutionOrder = 0;
    MonoClass* m_Class = nullptr;
    MethodTable m_Methods;
    mutable CodeTable m_Code;
    MethodMap m_MethodMap;
    std::string m_ClassName;
    std::string m_Namespace;
    std::string m_AssemblyName;
    int m_ScriptType = kScriptTypeNotInitialized;
    bool m_IsEditorScript = false;
};

// A run-time script asset for a class that no asset names (a script adding a component by type); registered with
// the scripting manager and rebuilt at once.
MonoScript* CreateMonoScriptForClass(MonoClass* klass);

// The networking side's hook for methods marked as remote calls; called with each such method's name.
typedef void (*RPCMethodHook)(const char* methodName);
void SetRPCMethodHook(RPCMethodHook hook);
