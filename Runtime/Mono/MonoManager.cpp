// Owns the player's script assemblies and the engine's lookups into them. Serialized data supplies
// the assembly names and the registered scripts. DidLoad then runs ReloadAssemblies, which does
// the following in order: finishes background loading, drops script instances and cached wrappers,
// and maps and opens each selected assembly through LoadAssemblies. When the engine assembly at
// index 0 has loaded, it also rebuilds the class ID table and the common class and method entries,
// then the scripts. The image slots, the class ID table and the common entries are shared state
// read by index. Without an engine image, all three are reset to null.
#define OXBEL_LOG_FILE "Runtime/Mono/MonoManager"
#include "Runtime/Mono/MonoManager.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string_view>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/MonoBehaviourHooks.h"
#include "Runtime/Mono/MonoCall.h"
#include "Runtime/Mono/MonoConversions.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptFieldLayout.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
const char kEngineNamespace[] = "OxbelEngine";
const int kLogModeAssemblyLoadFailed = 0x44;

// Assembly names come from the main data file, which is outside input: an assembly is a file of the Managed
// folder, never a path that leads elsewhere, or a data file could make the player run any library on the machine.
bool IsPlainAssemblyName(const std::string& name)
{
    // Worked example: "Game.dll" passes, while "../x.dll", "sub\\x.dll", "." and "" are refused.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

// An assembly file mapped read-only for the rest of the process: a loaded image is never unloaded, and the
// runtime reads it in place instead of a copy of its own (pages the runtime never reads are never loaded).
// An empty file gives empty bytes, which the runtime refuses like any broken image.
bool MapAssemblyFile(const std::string& path, std::string_view& bytes)
{
    // O_CLOEXEC keeps the descriptor from leaking into any child process.
    int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return false;
    struct stat status;
    bool isMapped = false;
    // Directories, devices and files that fstat cannot read are refused.
    if (fstat(file, &status) == 0 && S_ISREG(status.st_mode))
    {
        static const char kNoBytes[1] = {};
        size_t size = static_cast<size_t>(status.st_size);
        // mmap refuses a zero length, so an empty file points at the static array instead, with a
        // size of 0.
        void* mapping = size == 0 ? const_cast<char*>(kNoBytes) : mmap(nullptr, size, PROT_READ, MAP_PRIVATE, file, 0);
        isMapped = mapping != MAP_FAILED;
        if (isMapped)
            bytes = std::string_view(static_cast<const char*>(mapping), size);
    }
    // Closing the descriptor leaves the mapping valid.
    close(file);
    return isMapped;
}

// The mapping of an assembly the runtime refused.
void UnmapAssemblyFile(std::string_view bytes)
{
    // An empty view is the static array, which is not a mapping and must not reach munmap.
    if (!bytes.empty())
        munmap(const_cast<char*>(bytes.data()), bytes.size());
}
} // namespace

OXBEL_IMPLEMENT_CLASS(MonoManager)
IMPLEMENT_OBJECT_SERIALIZE(MonoManager)

MonoManager::MonoManager(BaseAllocator* allocator, ObjectCreationMode mode) : GlobalGameManager(allocator, mode)
{
    // Until the first load, every class ID slot is null but still published, and the common
    // entries are zeroed, so lookups made earlier return null.
    RebuildClassIDTable(nullptr);
    ClearCommonEntries();
}

MonoManager::~MonoManager()
{
    // The published pointer refers into m_ClassIDToTypeHandle, so it is withdrawn before that
    // vector is destroyed.
    PublishClassIDTypeTable(nullptr, 0);
}

template <class TransferFunction> void MonoManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    // Files hold script references; memory keeps their instance IDs. Remapping visits the references of a copy,
    // so the stored IDs stay as they are.
    std::set<PPtr<MonoScript>> scripts;
    if (!TransferFunction::IsReading())
        for (int instanceID : m_Scripts)
            scripts.insert(PPtr<MonoScript>::FromInstanceID(instanceID));
    transfer.Transfer(scripts, "m_Scripts");
    if (TransferFunction::IsReading())
    {
        m_Scripts.clear();
        for (const PPtr<MonoScript>& script : scripts)
            m_Scripts.insert(script.GetInstanceID());
    }
    transfer.Transfer(m_AssemblyNames, "m_AssemblyNames");
}

void MonoManager::DidLoad(int)
{
    ReloadAssemblies(GetAvailableAssemblies());
}

void MonoManager::RegisterScript(MonoScript* script)
{
    m_Scripts.insert(script ? script->GetInstanceID() : 0);
}

MonoManager::AssemblyMask MonoManager::GetAvailableAssemblies() const
{
    AssemblyMask mask(m_AssemblyNames.size(), false);
    for (size_t i = 0; i < m_AssemblyNames.size(); ++i)
    {
        // Index 0 is always available and index 1 never is. For names {engine, editor,
        // "Game.dll"}, the mask is {true, false, whether Managed/Game.dll is a regular file}.
        if (i == 0)
            mask[i] = true;
        else if (i >= 2)
            mask[i] = IsPlainAssemblyName(m_AssemblyNames[i]) && IsRegularFile(GetAssemblyPath(static_cast<int>(i)));
    }
    return mask;
}

std::string MonoManager::GetAssemblyPath(int index) const
{
    // There is no bounds check: index must be below the number of assembly names.
    return "Managed/" + m_AssemblyNames[static_cast<size_t>(index)];
}

void MonoManager::LoadAssemblies(AssemblyMask selection)
{
    for (size_t i = 0; i < m_AssemblyNames.size(); ++i)
    {
        std::string path = GetAssemblyPath(static_cast<int>(i));
        // A selection shorter than the name list counts the missing entries as unselected. An
        // unselected slot is cleared only when it already exists, so the slot vector is never
        // grown for it.
        bool selected = i < selection.size() && selection[i];
        if (!selected)
        {
            if (i < m_LoadedImages.size())
                m_LoadedImages[i] = nullptr;
            continue;
        }
        if (m_LoadedImages.size() < i + 1)
            m_LoadedImages.resize(i + 1, nullptr);
        // The slot is reset first so that any failure below leaves it null, which ReloadAssemblies
        // reads as a failed load.
        m_LoadedImages[i] = nullptr;

        if (!IsPlainAssemblyName(m_AssemblyNames[i]))
        {
            PrintConsole("Assembly name '%s' is not a file of the Managed folder; it is not loaded\n",
                         m_AssemblyNames[i].c_str());
            continue;
        }
        std::string_view bytes;
        if (!MapAssemblyFile(MakeAbsolutePath(path), bytes))
            continue;
        MonoImageOpenStatus status = MONO_IMAGE_OK;
        // The runtime reads the image from the mapping, which stays for as long as the process.
        MonoImage* image = mono_image_open_from_data_with_name(
            const_cast<char*>(bytes.data()), static_cast<uint32_t>(bytes.size()), 0, &status, 0, path.c_str());
        if (!image || status != MONO_IMAGE_OK)
        {
            PrintConsole("Failed loading assembly %s\n", path.c_str());
            // The mapping is released only when no image was made; once the runtime has an image,
            // the mapping stays.
            if (!image)
                UnmapAssemblyFile(bytes);
            continue;
        }
        MonoAssembly* assembly = mono_assembly_load_from_full(image, path.c_str(), &status, 0);
        if (!assembly || status != MONO_IMAGE_OK)
        {
            PrintConsole("Failed loading assembly '%s'\n", path.c_str());
            continue;
        }
        m_LoadedImages[i] = mono_assembly_get_image(assembly);
    }
}

bool MonoManager::ReloadAssemblies(AssemblyMask selection)
{
    // Background loading finishes and stops first: script assets must not be rebuilt on the loading thread while
    // classes are looked up again.
    GetPreloadManager().WaitForAllAsyncOperationsToComplete();
    StopPreloadManager();
    // The error is logged and the reload still goes ahead.
    if (!m_LoadedImages.empty())
        ErrorString("Reload Assembly may not be called multiple times in the player");

    // These instance IDs are held until the engine assembly has loaded, then handed to
    // RebuildScriptsAfterAssemblyLoad.
    std::vector<int> behaviours = ReleaseAllScriptInstances();

    // Wrappers of the old assemblies must not survive: the next demand makes a new one.
    std::vector<Object*> objects;
    FindObjectsOfType(kClassIDObject, &objects);
    for (Object* object : objects)
        if (object->GetCachedManagedObject())
            object->SetCachedManagedObject(nullptr);

    // A first load has no older assemblies whose objects a collection would free.
    bool hadAssemblies = !m_LoadedImages.empty();
    // The platform-assembly callback is installed before any assembly is opened.
    InitializeMonoSecurity();
    LoadAssemblies(selection);

    bool failed = false;
    // Compares the selection with the resulting slots. For example, with a selection of {true,
    // false, true} and slot 2 still null, Managed/ plus name 2 is reported and failed becomes
    // true.
    for (size_t i = 0; i < m_AssemblyNames.size(); ++i)
    {
        bool selected = i < selection.size() && selection[i];
        if (selected && (i >= m_LoadedImages.size() || !m_LoadedImages[i]))
        {
            ReportLogMessageString("Loading script assembly \"" + GetAssemblyPath(static_cast<int>(i)) + "\" failed!",
                                   0, OXBEL_LOG_FILE, __LINE__, kLogModeAssemblyLoadFailed, GetInstanceID());
            failed = true;
        }
    }

    // Cached script class layouts are dropped before the collection and before anything is rebuilt
    // from the new classes.
    ClearScriptClassLayouts();
    if (hadAssemblies)
        mono_gc_collect(mono_gc_max_generation());

    if (MonoImage* engineImage = GetEngineImage())
    {
        // The class table must be rebuilt before SetupCommonClasses, because class-table entries
        // of LookUpCommonClasses read it.
        RebuildClassIDTable(engineImage);
        SetupCommonClasses();
        RebuildScriptsAfterAssemblyLoad(behaviours);
        return failed;
    }

    // Without an engine image, even loaded script images are dropped and the saved behaviours are
    // not rebuilt.
    for (MonoImage*& image : m_LoadedImages)
        image = nullptr;
    RebuildClassIDTable(nullptr);
    ClearCommonEntries();
    return failed;
}

void MonoManager::SetupCommonClasses()
{
    // Classes below kCommonAnimationEvent are looked up first, then the methods, then the
    // remaining classes. Reported methods log an error when missing; the others stay null
    // silently.
    LookUpCommonClasses(0, kCommonAnimationEvent);
    for (int id = 0; id < kCommonMethodCount; ++id)
    {
        const CommonMethodEntry& entry = GetCommonMethodEntry(id);
        m_CommonMethods[id] = entry.isReported ? GetEngineMethodChecked(entry.className, entry.methodName)
                                               : FindEngineMethod(entry.className, entry.methodName);
    }
    LookUpCommonClasses(kCommonAnimationEvent, kCommonClassCount);
    CallSetProjectFolder();
}

void MonoManager::LookUpCommonClasses(int first, int end)
{
    for (int id = first; id < end; ++id)
    {
        const CommonClassEntry& entry = GetCommonClassEntry(id);
        switch (entry.lookup)
        {
        case kLookupFromClassIDTable:
            // Every entry of this kind gets the managed class of kClassIDMonoBehaviour, whatever
            // its name is.
            m_CommonClasses[id] = ClassIDToMonoClass(kClassIDMonoBehaviour);
            break;
        case kLookupEngineReported:
        case kLookupEngineOptional:
            // Only the optional kind suppresses the missing-class error.
            m_CommonClasses[id] = GetEngineClass(entry.name, entry.lookup == kLookupEngineOptional);
            break;
        case kLookupCoreLibrary:
            m_CommonClasses[id] = mono_class_from_name(mono_get_corlib(), entry.nameSpace, entry.name);
            break;
        }
    }
}

void MonoManager::CallSetProjectFolder()
{
    MonoMethod* method = GetEngineMethodChecked("StackTraceUtility", "SetProjectFolder");
    if (!method)
        return;
    std::string folder = GetBasePath();
    // Worked example: "/game/Data" becomes "/game/Data/", and an empty base path stays empty.
    if (!folder.empty())
        folder += "/";
    void* arguments[] = {MonoStringFromStdString(folder)};
    CallStaticMonoMethod(method, arguments);
}

void MonoManager::ClearCommonEntries()
{
    for (MonoClass*& klass : m_CommonClasses)
        klass = nullptr;
    for (MonoMethod*& method : m_CommonMethods)
        method = nullptr;
}

MonoImage* MonoManager::GetEngineImage() const
{
    return GetLoadedImage(0);
}

MonoImage* MonoManager::GetLoadedImage(int index) const
{
    // Negative or past-the-end indices give null, so callers may ask before any load.
    if (index < 0 || static_cast<size_t>(index) >= m_LoadedImages.size())
        return nullptr;
    return m_LoadedImages[static_cast<size_t>(index)];
}

int MonoManager::GetAssemblyIndex(MonoImage* image) const
{
    // A null image matches the first empty slot.
    for (size_t i = 0; i < m_LoadedImages.size(); ++i)
        if (m_LoadedImages[i] == image)
            return static_cast<int>(i);
    return -1;
}

int MonoManager::FindAssemblyName(const std::string& name) const
{
    for (size_t i = 0; i < m_AssemblyNames.size(); ++i)
        if (m_AssemblyNames[i] == name)
            return static_cast<int>(i);
    return -1;
}

MonoClass* MonoManager::GetEngineClass(const char* className, bool optional)
{
    MonoImage* image = GetEngineImage();
    // Only the engine image and the OxbelEngine namespace are searched.
    MonoClass* klass = image ? mono_class_from_name(image, kEngineNamespace, className) : nullptr;
    if (!klass && !optional)
        ErrorString(Format("Mono Class %s couldn't be found! This might lead to random crashes later on!", className));
    return klass;
}

MonoMethod* MonoManager::FindEngineMethod(const char* className, const char* methodName)
{
    MonoClass* klass = FindClassInAssemblies(className, kEngineNamespace);
    // Unlike GetEngineClass, this searches every loaded image. A count of -1 takes the first
    // method of that name with any parameter count.
    return klass ? mono_class_get_method_from_name(klass, methodName, -1) : nullptr;
}

MonoMethod* MonoManager::GetEngineMethodChecked(const char* className, const char* methodName)
{
    MonoMethod* method = FindEngineMethod(className, methodName);
    if (!method)
        ErrorString(Format("Mono Class %s and method %s couldn't be found! This might lead to random crashes later on!",
                           className, methodName));
    return method;
}

MonoClass* MonoManager::FindClassInAssemblies(const char* className, const char* nameSpace)
{
    // The first image in index order that has the class wins.
    for (MonoImage* image : m_LoadedImages)
        if (image)
            if (MonoClass* klass = mono_class_from_name(image, nameSpace, className))
                return klass;
    return nullptr;
}

MonoClass* MonoManager::GetMonoClass(const std::string& className, const std::string& nameSpace,
                                     const std::string& assemblyName)
{
    MonoImage* image = nullptr;
    int index = FindAssemblyName(assemblyName);
    if (index >= 0)
    {
        // A name from the manager's own list uses its slot even when that slot is null; the
        // runtime is not asked in that case.
        image = GetLoadedImage(index);
    }
    else if (MonoAssemblyName* name = mono_assembly_name_new(assemblyName.c_str()))
    {
        // Only assemblies the runtime already has loaded are found; nothing new is loaded. The
        // name's contents are freed first, then the name itself.
        if (MonoAssembly* assembly = mono_assembly_loaded(name))
            image = mono_assembly_get_image(assembly);
        mono_assembly_name_free(name);
        mono_free(name);
    }
    if (!image)
        return nullptr;
    return mono_class_from_name(image, nameSpace.c_str(), className.c_str());
}

void MonoManager::RebuildClassIDTable(MonoImage* engineImage)
{
    std::vector<int> classIDs = GetAllRegisteredClassIDs();
    // The table is sized by the last registered ID, taken as the largest. For example, IDs ending
    // in 114 give 115 slots.
    size_t count = classIDs.empty() ? 1 : static_cast<size_t>(classIDs.back()) + 1;
    // Withdrawn before assign, which may move the storage the published pointer refers to.
    PublishClassIDTypeTable(nullptr, 0);
    m_ClassIDToClass.assign(count, nullptr);
    m_ClassIDToTypeHandle.assign(count, nullptr);
    if (engineImage)
    {
        MonoClass* objectClass = mono_class_from_name(engineImage, kEngineNamespace, "Object");
        for (int classID : classIDs)
        {
            MonoClass* klass = FindMonoClassForClassID(classID, engineImage, objectClass);
            m_ClassIDToClass[static_cast<size_t>(classID)] = klass;
            if (klass)
                m_ClassIDToTypeHandle[static_cast<size_t>(classID)] = mono_class_vtable(mono_get_root_domain(), klass);
        }
    }
    // The table is republished whenever it is rebuilt, because the data pointer and the size may
    // both have changed.
    PublishClassIDTypeTable(m_ClassIDToTypeHandle.data(), static_cast<int>(m_ClassIDToTypeHandle.size()));
}

MonoClass* MonoManager::ClassIDToMonoClass(int classID) const
{
    if (classID < 0 || static_cast<size_t>(classID) >= m_ClassIDToClass.size())
        return nullptr;
    return m_ClassIDToClass[static_cast<size_t>(classID)];
}

MonoMethod* FindMethodInEngineNamespaces(const char* className, const char* methodName)
{
    MonoManager* manager = GetMonoManagerPtr();
    if (!manager)
        return nullptr;
    const char* const nameSpaces[] = {"OxbelEngine", "OxbelEditor", "OxbelEditorInternal"};
    for (const char* nameSpace : nameSpaces)
        if (MonoClass* klass = manager->FindClassInAssemblies(className, nameSpace))
            return mono_class_get_method_from_name(klass, methodName, -1);
    return nullptr;
}

MonoClass* FindMonoClassForClassID(int classID, MonoImage* image, MonoClass* objectClass)
{
    // Walks from the class ID to its bases. Worked example: an ID with no managed class of its own
    // gets the class of its nearest base that has one.
    while (classID >= 0)
    {
        const std::string& name = ClassIDToString(classID);
        MonoClass* klass = name.empty() ? nullptr : mono_class_from_name(image, kEngineNamespace, name.c_str());
        // A null objectClass never matches, so the walk then ends with null.
        if (klass && objectClass && mono_class_is_subclass_of(klass, objectClass, 0))
            return klass;
        // ID 0 is the root and has no base to try.
        if (classID == 0)
            return nullptr;
        classID = GetSuperClassID(classID);
    }
    return nullptr;
}

int GetEngineClassIDOfMonoClass(MonoClass* klass)
{
    for (; klass; klass = mono_class_get_parent(klass))
    {
        // Classes outside OxbelEngine are skipped, so a user script class resolves through its
        // nearest engine base.
        if (strcmp(mono_class_get_namespace(klass), kEngineNamespace) != 0)
            continue;
        const char* name = mono_class_get_name(klass);
        // Worked example: a class Foo deriving from ScriptableObject skips Foo, then maps
        // ScriptableObject to MonoBehaviour's class ID.
        if (strcmp(name, "ScriptableObject") == 0)
            name = "MonoBehaviour";
        int classID = StringToClassID(name);
        if (classID != -1)
            return classID;
    }
    return -1;
}

MonoClass* CommonClass(CommonClassID id)
{
    MonoManager* manager = GetMonoManagerPtr();
    return manager ? manager->GetCommonClass(id) : nullptr;
}
