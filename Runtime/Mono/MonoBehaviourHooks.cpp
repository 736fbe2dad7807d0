/*
 * Connects the script runtime to engine-side component services by filling a query object and two
 * hook tables with functions that work on MonoBehaviour instances, MonoScript assets and managed
 * classes. InstallScriptComponentHooks registers all of them along with the plugin message
 * receiver, and UninstallScriptComponentHooks sets each registration back to null. The queries map
 * between engine components and managed classes through the MonoManager's list of script assets,
 * and make a run-time script asset when a class name matches none of them. For an assembly reload,
 * ReleaseAllScriptInstances runs before the load, and its returned IDs go to
 * RebuildScriptsAfterAssemblyLoad afterwards, which rebuilds the script assets before the
 * behaviours that use them.
 */
#include "Runtime/Mono/MonoBehaviourHooks.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/GarbageCollectSharedAssets.h"
#include "Runtime/Mono/GUIIDList.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoCall.h"
#include "Runtime/Mono/MonoCommonClasses.h"
#include "Runtime/Mono/MonoConversions.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptComponentQueries.h"
#include "Runtime/Mono/ScriptPluginMessages.h"

namespace
{
// Unchecked downcast: every caller must already know the component is a MonoBehaviour.
MonoBehaviour& AsBehaviour(Component& component)
{
    return static_cast<MonoBehaviour&>(component);
}

// False when the behaviour has no managed instance or no class is given; the last argument 1 also
// counts an interface that the instance's class implements as a match.
bool InstanceDerivesFrom(MonoBehaviour& behaviour, MonoClass* klass)
{
    MonoObject* instance = behaviour.GetInstance();
    return instance && klass && mono_class_is_subclass_of(mono_object_get_class(instance), klass, 1);
}

// Linear scan of the manager's script instance IDs that returns the first live MonoScript the
// predicate accepts. IDs whose object is gone or is not a MonoScript are skipped, and the result
// is null when there is no manager or no match.
template <class Predicate> MonoScript* FindScript(Predicate matches)
{
    MonoManager* manager = GetMonoManagerPtr();
    if (!manager)
        return nullptr;
    for (int instanceID : manager->GetScriptInstanceIDs())
    {
        MonoScript* script = DynamicCastByClassID<MonoScript>(InstanceIDToObject(instanceID));
        if (script && matches(*script))
            return script;
    }
    return nullptr;
}

// A script class of the loaded assemblies that no script asset names (a script adding a component by class
// name, as for one added by type): a run-time script asset for it. Null for anything but a MonoBehaviour class.
MonoScript* CreateScriptForClassName(const std::string& fullName)
{
    MonoManager* manager = GetMonoManagerPtr();
    if (!manager)
        return nullptr;
    // Splits at the last dot, so "Game.AI.Enemy" gives namespace "Game.AI" and name "Enemy"; a
    // name without a dot is looked up in the empty namespace.
    size_t dot = fullName.rfind('.');
    std::string nameSpace = dot == std::string::npos ? std::string() : fullName.substr(0, dot);
    std::string name = dot == std::string::npos ? fullName : fullName.substr(dot + 1);
    MonoClass* klass = manager->FindClassInAssemblies(name.c_str(), nameSpace.c_str());
    MonoClass* behaviourClass = manager->GetCommonClass(kCommonMonoBehaviour);
    // Here the interface flag is 0, so only real subclasses of MonoBehaviour get a script asset.
    if (!klass || !behaviourClass || !mono_class_is_subclass_of(klass, behaviourClass, 0))
        return nullptr;
    return CreateMonoScriptForClass(klass);
}

class MonoScriptComponentQueries : public ScriptComponentQueries
{
public:
    int GetScriptState(MonoScript& script) override
    {
        int type = script.GetScriptType();
        // A MonoBehaviour-derived script whose class is not loaded reports 4 instead of its type;
        // every other type is returned unchanged.
        if (type == kScriptTypeMonoBehaviourDerived)
            return script.GetClass() ? 0 : 4;
        return type;
    }
    bool IsEditorScript(MonoScript& script) override { return script.IsEditorScript(); }
    void* GetScriptClass(MonoScript& script) override { return script.GetClass(); }
    std::string GetScriptName(MonoScript& script) override { return script.GetScriptClassName(); }
    MonoScript* GetScript(Component& scriptComponent) override { return AsBehaviour(scriptComponent).GetScript(); }
    void SetScript(Component& scriptComponent, MonoScript* script) override
    {
        AsBehaviour(scriptComponent).SetScript(script);
    }

    std::vector<void*> GetRequiredComponentClasses(void* managedClass) override
    {
        std::vector<void*> classes;
        MonoManager* manager = GetMonoManagerPtr();
        // The required-component lookup is a managed static method; with no manager, no method or
        // no class, the result is an empty list.
        MonoMethod* method = manager ? manager->GetCommonMethod(kCommonGetRequiredComponents) : nullptr;
        if (!method || !managedClass)
            return classes;
        // The method takes the class as a System.Type object, built from the class's type in the
        // current domain.
        void* arguments[] = {
            mono_type_get_object(mono_domain_get(), mono_class_get_type(static_cast<MonoClass*>(managedClass)))};
        MonoArray* types = reinterpret_cast<MonoArray*>(CallStaticMonoMethod(method, arguments));
        // A null result counts as zero entries, and entries that give no class are dropped, so the
        // list can be shorter than the managed array.
        int count = GetMonoArrayLengthOrZero(types);
        for (int i = 0; i < count; ++i)
            if (MonoClass* klass = MonoClassFromSystemType(mono_array_get(types, MonoObject*, i)))
                classes.push_back(klass);
        return classes;
    }
    bool IsInterface(void* managedClass) override
    {
        return (mono_class_get_flags(static_cast<MonoClass*>(managedClass)) & MONO_TYPE_ATTR_INTERFACE) != 0;
    }
    std::string GetClassNamespace(void* managedClass) override
    {
        return mono_class_get_namespace(static_cast<MonoClass*>(managedClass));
    }
    std::string GetClassName(void* managedClass) override
    {
        return mono_class_get_name(static_cast<MonoClass*>(managedClass));
    }
    bool IsComponentOfClass(Component& component, void* managedClass) override
    {
        MonoClass* wanted = static_cast<MonoClass*>(managedClass);
        // A script component is matched through its managed instance; an engine component through
        // the managed class the manager maps to its class ID, with interfaces counted.
        if (component.IsDerivedFrom(ClassID(MonoBehaviour)))
            return InstanceDerivesFrom(AsBehaviour(component), wanted);
        MonoManager* manager = GetMonoManagerPtr();
        MonoClass* engineClass = manager ? manager->ClassIDToMonoClass(component.GetClassID()) : nullptr;
        return engineClass && mono_class_is_subclass_of(engineClass, wanted, 1);
    }
    MonoScript* FindScriptForClass(void* managedClass) override
    {
        return FindScript([&](MonoScript& script) { return script.GetClass() == managedClass; });
    }
    MonoScript* FindScriptByClassName(const std::string& className) override
    {
        // Accepts either the short class name or the namespace-qualified one; when no loaded
        // script asset matches, a run-time asset is made from the assemblies.
        MonoScript* found = FindScript(
            [&](MonoScript& script)
            { return script.GetScriptClassName() == className || script.GetScriptFullClassName() == className; });
        return found ? found : CreateScriptForClassName(className);
    }
};

// Registered by address, so this single object must outlive its registration.
MonoScriptComponentQueries gQueries;

bool IsBeingDestroyed(Component* component)
{
    return AsBehaviour(*component).IsDestroying();
}

std::string ScriptClassName(Component* component)
{
    return AsBehaviour(*component).GetScriptClassName();
}

bool ScriptHasClass(MonoScript* script)
{
    return script && script->GetClass();
}

// False without a script; a script whose class is null fails inside InstanceDerivesFrom.
bool ComponentMatchesScript(Component* component, MonoScript* script)
{
    return script && InstanceDerivesFrom(AsBehaviour(*component), script->GetClass());
}

const ScriptComponentHooks kHooks = {&IsBeingDestroyed, &ScriptClassName, &ScriptHasClass, &ComponentMatchesScript};

// The unused-asset pass: the runtime's full collection, a new instance for a component whose instance was collected,
// and the unload question (OnDisable) for a script object without a game object.
void CollectAllGenerations()
{
    // Before start-up or after shutdown there is no runtime heap to collect.
    if (IsMonoInitialized())
        mono_gc_collect(mono_gc_max_generation());
}

// Objects that are not MonoBehaviours are left alone.
void RebuildCollectedInstance(Object* scriptComponent)
{
    if (MonoBehaviour* behaviour = DynamicCastByClassID<MonoBehaviour>(scriptComponent))
        behaviour->RebuildMonoInstance(nullptr);
}

bool PrepareScriptForUnload(Object* scriptComponent)
{
    MonoBehaviour* behaviour = DynamicCastByClassID<MonoBehaviour>(scriptComponent);
    // Anything that is not a MonoBehaviour may unload without being asked; a behaviour decides
    // through WillUnloadScriptableObject.
    return !behaviour || behaviour->WillUnloadScriptableObject();
}

const UnusedAssetScriptHooks kUnusedAssetHooks = {&CollectAllGenerations, &RebuildCollectedInstance,
                                                  &PrepareScriptForUnload};
} // namespace

void InstallScriptComponentHooks()
{
    // Each registration stores a pointer to a static object of this file, and these pointers
    // remain in use until UninstallScriptComponentHooks clears them.
    SetScriptComponentQueries(&gQueries);
    SetScriptComponentHooks(&kHooks);
    SetUnusedAssetScriptHooks(&kUnusedAssetHooks);
    InstallScriptPluginMessageReceiver();
}

void UninstallScriptComponentHooks()
{
    SetScriptComponentQueries(nullptr);
    SetScriptComponentHooks(nullptr);
    SetUnusedAssetScriptHooks(nullptr);
    UninstallScriptPluginMessageReceiver();
}

std::vector<int> ReleaseAllScriptInstances()
{
    // Returns every ID that was found, including IDs whose object could not be resolved and whose
    // instance was not released.
    std::vector<int> behaviours;
    FindObjectIDsOfType(ClassID(MonoBehaviour), &behaviours);
    for (int instanceID : behaviours)
        if (MonoBehaviour* behaviour = DynamicCastByClassID<MonoBehaviour>(InstanceIDToObject(instanceID)))
            behaviour->ReleaseMonoInstance();
    return behaviours;
}

void RebuildScriptsAfterAssemblyLoad(const std::vector<int>& releasedBehaviours)
{
    std::vector<Object*> scripts;
    // Script assets are rebuilt first, so each behaviour rebuilt below finds its script's class in
    // the new assemblies.
    FindObjectsOfType(ClassID(MonoScript), &scripts);
    for (Object* object : scripts)
        static_cast<MonoScript*>(object)->RebuildFromNames();
    for (int instanceID : releasedBehaviours)
    {
        MonoBehaviour* behaviour = DynamicCastByClassID<MonoBehaviour>(InstanceIDToObject(instanceID));
        // A behaviour that was destroyed between release and rebuild no longer resolves and is
        // skipped.
        if (!behaviour)
            continue;
        behaviour->RebuildMonoInstance(nullptr);
        // The game object's supported-message set is worked out again from the behaviour's new
        // instance.
        if (GameObject* gameObject = behaviour->GetGameObjectPtr())
            gameObject->UpdateSupportedMessages();
    }
    RecreateGlobalGUIIDListObject();
}
