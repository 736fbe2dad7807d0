#pragma once
#include <set>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GlobalGameManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Mono/MonoCommonClasses.h"
#include "Runtime/Mono/MonoTypes.h"
#include "Runtime/Serialize/SerializeDeclare.h"

class MonoScript;

// Loads the script assemblies named in its data, maps engine classes to managed classes and finds the managed
// classes and methods the engine calls by name; the global settings manager of scripting (manager slot 5).
// Main thread only.
class MonoManager : public GlobalGameManager
{
    OXBEL_DECLARE_CLASS(MonoManager, GlobalGameManager)
    DECLARE_OBJECT_SERIALIZE(MonoManager)
public:
    // One flag per entry of the assembly names.
    typedef std::vector<bool> AssemblyMask;

    MonoManager(BaseAllocator* allocator, ObjectCreationMode mode);
    ~MonoManager() override;

    // Loading notification: loads every available assembly.
    void DidLoad(int mode) override;

    // Index 0 is the engine assembly, index 1 is never loaded in the player, script assemblies follow.
    const std::vector<std::string>& GetAssemblyNames() const { return m_AssemblyNames; }
    void SetAssemblyNames(const std::vector<std::string>& names) { m_AssemblyNames = names; }
    const std::set<int>& GetScriptInstanceIDs() const { return m_Scripts; }
    void RegisterScriptInstanceID(int instanceID) { m_Scripts.insert(instanceID); }
    // A null script enters 0.
    void RegisterScript(MonoScript* script);

    AssemblyMask GetAvailableAssemblies() const;
    // "Managed/" and the name: a path relative to the data folder.
    std::string GetAssemblyPath(int index) const;
    void LoadAssemblies(AssemblyMask selection);
    // True when a selected assembly could not be loaded.
    bool ReloadAssemblies(AssemblyMask selection);
    void SetupCommonClasses();

    MonoImage* GetEngineImage() const;
    MonoImage* GetLoadedImage(int index) const;
    int GetAssemblyIndex(MonoImage* image) const;
    int FindAssemblyName(const std::string& name) const;

    MonoClass* GetEngineClass(const char* className, bool optional = false);
    MonoMethod* GetEngineMethodChecked(const char* className, const char* methodName);
    MonoMethod* FindEngineMethod(const char* className, const char* methodName);
    MonoClass* FindClassInAssemblies(const char* className, const char* nameSpace);
    MonoClass* GetMonoClass(const std::string& className, const std::string& nameSpace,
                            const std::string& assemblyName);

    void RebuildClassIDTable(MonoImage* engineImage);
    MonoClass* ClassIDToMonoClass(int classID) const;

    MonoClass* GetCommonClass(CommonClassID id) const { return m_CommonClasses[id]; }
    MonoMethod* GetCommonMethod(CommonMethodID id) const { return m_CommonMethods[id]; }

private:
    void LookUpCommonClasses(int first, int end);
    void CallSetProjectFolder();
    void ClearCommonEntries();

    std::vector<MonoImage*> m_LoadedImages;
    std::vector<std::string> m_AssemblyNames;
    std::set<int> m_Scripts;
    std::vector<MonoClass*> m_ClassIDToClass;
    std::vector<void*> m_ClassIDToTypeHandle;
    MonoClass* m_CommonClasses[kCommonClassCount];
    MonoMethod* m_CommonMethods[kCommonMethodCount];
};

// GetMonoManager and GetMonoManagerPtr (null while no scripting manager exists) are in ManagerContext.h.

// The class is looked for in "OxbelEngine", then "OxbelEditor", then "OxbelEditorInternal".
MonoMethod* FindMethodInEngineNamespaces(const char* className, const char* methodName);
// The managed class for a class ID: its own, else that of its nearest base with one.
MonoClass* FindMonoClassForClassID(int classID, MonoImage* image, MonoClass* objectClass);
// The engine class ID a managed class stands for, -1 when none (script classes of ScriptableObject give 114).
int GetEngineClassIDOfMonoClass(MonoClass* klass);
// The running scripting manager's common class; null while there is none.
MonoClass* CommonClass(CommonClassID id);
