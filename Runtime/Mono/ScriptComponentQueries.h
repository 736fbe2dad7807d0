#pragma once
#include <string>
#include <vector>

class Component;
class MonoScript;

// What adding and removing components asks of the scripting bridge about scripts and their managed classes.
// A managed class is passed around as an opaque pointer. The scripting bridge implements it and installs it with
// SetScriptComponentQueries; without it a script component counts as having no script. Main thread only.
class ScriptComponentQueries
{
public:
    virtual ~ScriptComponentQueries() = default;

    // The script's state code: 0 usable, -1 not compiled yet, 4 file name does not match the class name, 5 the
    // class is abstract or an interface, any other value: the class does not derive from MonoBehaviour.
    virtual int GetScriptState(MonoScript& script) = 0;
    virtual bool IsEditorScript(MonoScript& script) = 0;
    // The script's managed class; null when it has none.
    virtual void* GetScriptClass(MonoScript& script) = 0;
    virtual std::string GetScriptName(MonoScript& script) = 0;
    // The script of a script component; null when it has none.
    virtual MonoScript* GetScript(Component& scriptComponent) = 0;
    // Gives the new script component its script (null for none) and builds its managed instance.
    virtual void SetScript(Component& scriptComponent, MonoScript* script) = 0;

    // The component types the managed class declares as required, in declaration order, nulls left out.
    virtual std::vector<void*> GetRequiredComponentClasses(void* managedClass) = 0;
    virtual bool IsInterface(void* managedClass) = 0;
    virtual std::string GetClassNamespace(void* managedClass) = 0;
    virtual std::string GetClassName(void* managedClass) = 0;
    // The component's managed class (its script's for a script component, else its engine class's) is
    // managedClass or derives from it, interfaces included.
    virtual bool IsComponentOfClass(Component& component, void* managedClass) = 0;
    virtual MonoScript* FindScriptForClass(void* managedClass) = 0;
    // The script asset of the class; one is made for a MonoBehaviour class of the loaded assemblies that has none.
    virtual MonoScript* FindScriptByClassName(const std::string& className) = 0;
};

inline ScriptComponentQueries*& ScriptComponentQueriesSlot()
{
    static ScriptComponentQueries* queries = nullptr;
    return queries;
}
inline ScriptComponentQueries* GetScriptComponentQueries()
{
    return ScriptComponentQueriesSlot();
}
inline void SetScriptComponentQueries(ScriptComponentQueries* queries)
{
    ScriptComponentQueriesSlot() = queries;
}
