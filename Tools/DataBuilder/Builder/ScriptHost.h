#pragma once
#include <string>
#include <vector>

class MonoBehaviour;
class MonoManager;
class Object;

// The scripting runtime as the data builder needs it: started over a data folder's Managed/ assemblies, it finds
// which assembly holds a script class and makes script components of a class, whose serialized form (type tree
// and default field values) the builder then writes. The runtime starts once per process; main thread only.
class ScriptHost
{
public:
    ScriptHost() = default;
    ~ScriptHost();
    ScriptHost(const ScriptHost&) = delete;
    ScriptHost& operator=(const ScriptHost&) = delete;

    // Loads the assemblies named as the scripting manager names them (index 0 the engine's). False with a
    // message when the runtime or the engine assembly cannot be loaded.
    bool Start(const std::string& dataFolder, const std::vector<std::string>& assemblyNames, std::string& error);
    bool IsStarted() const { return m_Manager != nullptr; }

    // The assembly file holding the class ("Namespace.Class" or "Class"), searched in load order; empty when
    // no script assembly has it.
    std::string FindAssembly(const std::string& fullClassName) const;
    // A script component of the class with its managed instance (default field values), owned by the host;
    // null when the class is no usable script component.
    Object* MakeScriptComponent(const std::string& fullClassName);
    // Whether the class or one of its base classes has a method of that name.
    bool HasMethod(const std::string& fullClassName, const std::string& method) const;

private:
    MonoManager* m_Manager = nullptr;
    std::vector<Object*> m_Made;
};

// "Game.Menu" -> ("Game", "Menu"); a name without a dot has the empty namespace.
void SplitScriptClassName(const std::string& fullClassName, std::string& nameSpace, std::string& className);
