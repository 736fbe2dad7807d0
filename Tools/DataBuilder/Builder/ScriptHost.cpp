/*
 * Runs the Mono scripting runtime for the builder. Start silences the runtime's startup output,
 * makes a MonoManager, places it in the manager context and loads the named assemblies with the
 * base path set to the data folder. FindAssembly, HasMethod and MakeScriptComponent then search
 * the loaded images from index 2 on, and all three dereference m_Manager, so they need Start to
 * have made it first. Every object MakeScriptComponent produces goes into m_Made. The destructor
 * destroys those objects newest first, then clears the context slot and destroys the manager.
 */
#include "Tools/DataBuilder/Builder/ScriptHost.h"

#include <cstdio>
#include <filesystem>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"

void SplitScriptClassName(const std::string& fullClassName, std::string& nameSpace, std::string& className)
{
    // The split is at the last dot, so "A.B.C" becomes ("A.B", "C").
    size_t dot = fullClassName.rfind('.');
    nameSpace = dot == std::string::npos ? std::string() : fullClassName.substr(0, dot);
    className = dot == std::string::npos ? fullClassName : fullClassName.substr(dot + 1);
}

// The runtime itself stays up until the process ends: it cannot be restarted, and the tool ends soon after.
ScriptHost::~ScriptHost()
{
    // Objects are destroyed in reverse order, so a behaviour goes before the script it was given.
    for (auto made = m_Made.rbegin(); made != m_Made.rend(); ++made)
        DestroySingleObject(*made);
    if (m_Manager)
    {
        // The context slot is cleared before the manager is destroyed, so a lookup through the
        // context never finds a destroyed manager.
        SetManagerPtrInContext(kMonoManagerSlot, nullptr);
        DestroySingleObject(m_Manager);
    }
}

// The runtime's start names its assembly folder on the console: a build that writes data folders shows only its
// progress and its errors. The console's lines go where they went before afterwards.
static bool InitializeMonoQuietly(const std::string& managed)
{
    FILE* previous = GetConsoleOutputFile();
    // If the null device cannot be opened, the output goes to stderr for the duration of the
    // start.
    FILE* quiet = fopen("/dev/null", "w");
    EnableConsoleOutput();
    SetConsoleOutputFile(quiet ? quiet : stderr);
    bool isStarted = InitializeMono({managed}, managed);
    // Output goes back to the previous file, or to stderr when there was none. Console output
    // stays enabled after this.
    SetConsoleOutputFile(previous ? previous : stderr);
    if (quiet)
        fclose(quiet);
    return isStarted;
}

bool ScriptHost::Start(const std::string& dataFolder, const std::vector<std::string>& assemblyNames, std::string& error)
{
    // The scripting manager resolves its assemblies against the data folder, which must not depend on the
    // working folder.
    std::string folder = std::filesystem::absolute(dataFolder).lexically_normal().string();
    std::string managed = JoinPath(folder, "Managed");
    RegisterMonoModules();
    if (!InitializeMonoQuietly(managed))
    {
        error = "the scripting runtime could not start over " + managed;
        return false;
    }
    // The manager is placed in the context before DidLoad, so code that looks the manager up while
    // loading finds it.
    m_Manager = static_cast<MonoManager*>(Produce(ClassID(MonoManager), 0, nullptr, kCreateObjectDefault));
    SetManagerPtrInContext(kMonoManagerSlot, m_Manager);
    m_Manager->SetAssemblyNames(assemblyNames);
    // The manager reads its assemblies relative to the data folder.
    std::string previousBase = GetBasePath();
    // The base path is swapped only around DidLoad and is restored straight after it.
    SetBasePath(folder);
    m_Manager->DidLoad(kDidLoadCreated);
    SetBasePath(previousBase);
    if (!m_Manager->GetEngineImage())
    {
        error = "the engine assembly could not be loaded from " + managed;
        return false;
    }
    return true;
}

std::string ScriptHost::FindAssembly(const std::string& fullClassName) const
{
    std::string nameSpace, className;
    SplitScriptClassName(fullClassName, nameSpace, className);
    const std::vector<std::string>& names = m_Manager->GetAssemblyNames();
    // The search starts at index 2, so the first two assemblies named are never searched. Names
    // whose images did not load are skipped, and the first assembly defining the class wins.
    for (int i = 2; i < static_cast<int>(names.size()); ++i)
        if (MonoImage* image = m_Manager->GetLoadedImage(i))
            if (mono_class_from_name(image, nameSpace.c_str(), className.c_str()))
                return names[static_cast<size_t>(i)];
    return std::string();
}

bool ScriptHost::HasMethod(const std::string& fullClassName, const std::string& method) const
{
    std::string nameSpace, className;
    SplitScriptClassName(fullClassName, nameSpace, className);
    const std::vector<std::string>& names = m_Manager->GetAssemblyNames();
    for (int i = 2; i < static_cast<int>(names.size()); ++i)
    {
        MonoImage* image = m_Manager->GetLoadedImage(i);
        MonoClass* found = image ? mono_class_from_name(image, nameSpace.c_str(), className.c_str()) : nullptr;
        // Walks from the class up through its base classes. A parameter count of -1 matches a
        // method of any number of parameters.
        for (MonoClass* klass = found; klass; klass = mono_class_get_parent(klass))
            if (mono_class_get_method_from_name(klass, method.c_str(), -1))
                return true;
        // The first assembly that defines the class decides the answer. Later assemblies with the
        // same class name are not looked at.
        if (found)
            return false;
    }
    return false;
}

Object* ScriptHost::MakeScriptComponent(const std::string& fullClassName)
{
    std::string nameSpace, className;
    SplitScriptClassName(fullClassName, nameSpace, className);
    MonoScript* script = static_cast<MonoScript*>(Produce(ClassID(MonoScript), 0, nullptr, kCreateObjectDefault));
    // The script is recorded at once, so the host also destroys it when this returns null.
    m_Made.push_back(script);
    script->SetClassName(className);
    script->SetNameSpace(nameSpace);
    script->SetAssemblyName(FindAssembly(fullClassName));
    m_Manager->RegisterScript(script);
    script->RebuildFromNames();
    // Only MonoBehaviour- and ScriptableObject-derived classes go on to get a component.
    if (script->GetScriptType() != kScriptTypeMonoBehaviourDerived &&
        script->GetScriptType() != kScriptTypeScriptableObjectDerived)
        return nullptr;
    MonoBehaviour* behaviour =
        static_cast<MonoBehaviour*>(Produce(ClassID(MonoBehaviour), 0, nullptr, kCreateObjectDefault));
    m_Made.push_back(behaviour);
    behaviour->SetScript(script);
    // A behaviour without a managed instance is not returned, but it stays in m_Made and is
    // destroyed with the host.
    return behaviour->GetInstance() ? behaviour : nullptr;
}
