// Starts and stops the engine and finishes level loads on the main thread. InitializeEngine and
// InitializeEngineGraphics prepare classes and resources. PreloadGlobalManagers and
// PlayerLoadGlobalManagers read the global managers from main data, each slot from local
// identifier slot + 1, and point the manager table at them. A level load ends with one of the
// Complete functions, which reconcile the manager table with the managers actually alive and
// integrate what the loading thread read. UnloadSceneObjects clears the current scene's objects
// and level managers, and DestroyAllObjects and CleanupEngine tear everything down.
#define OXBEL_LOG_FILE "Runtime/Misc/SaveAndLoadHelper"
#include "Runtime/Misc/SaveAndLoadHelper.h"

#include <map>

#include "External/shaderkit/Library/Pass.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Camera/Culler.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/RenderingFrameHooks.h"
#include "Runtime/GUI/TextMeshGenerator2.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/GarbageCollectSharedAssets.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Slots 0 through 16 hold global managers: they are read from main data, and FindManagersForTable
// reports them when missing or duplicated.
const int kLastGlobalManagerSlot = 16;
// The five managers PreloadGlobalManagers reads, in this order.
const int kPreloadSlots[] = {kPlayerSettingsSlot, kInputManagerSlot, kBuildSettingsSlot, kRenderManagerSlot,
                             kQualitySettingsSlot};

// Cleared by CleanupEngine, so a later InitializeEngineGraphics runs again.
bool gEngineGraphicsInitialized = false;

bool IsDoNotSave(const Object& object)
{
    // Objects flagged kDontUnloadUnusedAsset are spared by the scene collections and by the first
    // teardown passes.
    return (object.GetHideFlags() & kDontUnloadUnusedAsset) != 0;
}

Object* LoadObjectOfFile(const std::string& path, int localIdentifier)
{
    // An object already in memory is returned as is; otherwise it is fetched through
    // InstanceIDToObjectLoading.
    int instanceID = GetPersistentManager().InstanceIDForPathAndFileID(path, localIdentifier);
    if (Object* object = InstanceIDToObject(instanceID))
        return object;
    return InstanceIDToObjectLoading(instanceID);
}

void DestroyImmediateByID(const std::vector<int>& instanceIDs)
{
    // IDs whose object is already gone, for example a child destroyed with its parent, are
    // skipped.
    for (int instanceID : instanceIDs)
        if (Object* object = InstanceIDToObject(instanceID))
            DestroyObjectImmediate(object, true);
}

void RunAfterLevelLoadCalls()
{
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->Update(DelayedCallManager::kAfterLevelLoad);
}

void ApplyQualitySettings()
{
    if (QualitySettings* quality = GetQualitySettingsPtr())
        quality->ApplySettings();
}

void CloseLevelStreamUnlessLoadedFromMemory(const std::string& levelPath)
{
    PersistentManager& persistent = GetPersistentManager();
    if (!persistent.IsFileLoaded(levelPath))
        persistent.UnloadStream(levelPath);
}

// Frees, without the destroy path, every live object the filter accepts. The list is taken afresh.
template <class Filter> void FreeObjects(Filter filter)
{
    // IDs are gathered before anything is freed and looked up again, so an object that went with
    // an earlier one is skipped.
    std::vector<Object*> objects;
    FindObjectsOfType(ClassID(Object), &objects);
    std::vector<int> ids;
    for (Object* object : objects)
        if (filter(*object))
            ids.push_back(object->GetInstanceID());
    for (int instanceID : ids)
        if (Object* object = InstanceIDToObjectNoLock(instanceID))
            DestroyObjectAndFree(object);
}
} // namespace

bool InitializeEngine()
{
    // The registry is process-wide and built once per run.
    if (!IsClassIDRegistered(ClassID(GameObject)))
    {
        RegisterAllClasses();
        InitializeClassRegistry();
    }
    // The remaining steps run on every call.
    GameObject::InitializeMessageIdentifiers();
    InitializeManagerClassIDs();
    RegisterDefaultTagsAndLayerMasks();
    InitializeRenderBufferManager();
    return true;
}

std::string PreloadGlobalManagers(const std::string& mainDataPath)
{
    ManagerTable& table = GetGameManagerTable();
    for (int slot : kPreloadSlots)
    {
        // Example: quality settings in slot 13 are read from local identifier 14.
        Object* object = LoadObjectOfFile(mainDataPath, slot + 1);
        // The first slot that is absent, unmapped or of the wrong class ends the preload with an
        // error; slots after it are left as they were.
        if (!object || table.classIDs[slot] == -1 || !object->IsDerivedFrom(table.classIDs[slot]))
            return Format("Could not preload global game manager #%i", slot);
        SetManagerPtrInContext(slot, static_cast<GameManager*>(object));
    }
    return std::string();
}

bool InitializeEngineGraphics()
{
    if (gEngineGraphicsInitialized)
        return true;
    // Set before the work, so a call made during it returns true at once.
    gEngineGraphicsInitialized = true;
    InitializeAllClasses();
    GameObject::InitializeMessageHandlers();
    InitializeBuiltinResources();
    return true;
}

bool IsEngineGraphicsInitialized()
{
    return gEngineGraphicsInitialized;
}

GameManager* CreateDefaultManager(int classID)
{
    // An object that is not a GameManager is destroyed and null is returned.
    Object* object = Produce(classID, 0, nullptr, kCreateObjectDefault);
    GameManager* manager = DynamicCastByClassID<GameManager>(object);
    if (!manager)
    {
        DestroySingleObject(object);
        return nullptr;
    }
    // Reset fills the defaults, DidLoad runs as for an inactive attached object, and the class
    // name becomes the object's name.
    manager->Reset();
    manager->DidLoad(kDidLoadAttachedInactive);
    manager->SetName(ClassIDToString(classID).c_str());
    return manager;
}

std::string PlayerLoadGlobalManagers(const std::string& mainDataPath)
{
    ShaderKit::ReleaseGrabTexture();
    ManagerTable& table = GetGameManagerTable();
    PersistentManager& persistent = GetPersistentManager();
    // Covers the 17 global slots; an unmapped slot is cleared.
    for (int slot = 0; slot <= kLastGlobalManagerSlot; ++slot)
    {
        int slotClassID = table.classIDs[slot];
        if (slotClassID == -1)
        {
            SetManagerPtrInContext(slot, nullptr);
            continue;
        }
        GameManager* manager = nullptr;
        // Only an entry whose stored class derives from GlobalGameManager is read; when the stored
        // class is -1 or any other class, the slot gets a default manager.
        int storedClassID = persistent.GetSerializedClassID(mainDataPath, slot + 1);
        if (storedClassID != -1 && IsDerivedFromClassID(storedClassID, ClassID(GlobalGameManager)))
        {
            Object* object = LoadObjectOfFile(mainDataPath, slot + 1);
            if (!object || !object->IsDerivedFrom(slotClassID))
                return Format("Could not load global game manager #%i\n", slot);
            manager = static_cast<GameManager*>(object);
        }
        else
            manager = CreateDefaultManager(slotClassID);
        SetManagerPtrInContext(slot, manager);
    }
    // Rebuilds every slot from the live managers, so a manager that is missing or loaded twice is
    // caught here.
    std::string complaint = FindManagersForTable();
    if (!complaint.empty())
        return Format("PlayerLoadGlobalManagers: %s\n", complaint.c_str());
    // Instance ID ranges are set up only after every global manager is in place.
    persistent.SetupInstanceIDRanges();
    return std::string();
}

std::string FindManagersForTable()
{
    ManagerTable& table = GetGameManagerTable();
    std::vector<Object*> managers;
    FindObjectsOfType(ClassID(GameManager), &managers);
    std::string complaint;
    // Each mapped slot is cleared and refilled only when exactly one live manager derives from its
    // class; otherwise it stays empty, and for a global slot the complaint grows by " Missing " or
    // " Too many instances of " followed by the class name.
    for (int slot = 0; slot < kManagerCount; ++slot)
    {
        int slotClassID = table.classIDs[slot];
        if (slotClassID == -1)
            continue;
        SetManagerPtrInContext(slot, nullptr);
        GameManager* found = nullptr;
        int count = 0;
        for (Object* object : managers)
        {
            if (!object->IsDerivedFrom(slotClassID))
                continue;
            ++count;
            found = static_cast<GameManager*>(object);
        }
        if (count == 1)
            SetManagerPtrInContext(slot, found);
        else if (slot <= kLastGlobalManagerSlot)
            complaint += (count == 0 ? " Missing " : " Too many instances of ") + ClassIDToString(slotClassID);
    }
    return complaint;
}

void CollectSceneGameObjects(std::vector<int>& instanceIDs)
{
    std::vector<Object*> gameObjects;
    // Appends without clearing; persistent and do-not-save game objects are left out.
    FindObjectsOfType(ClassID(GameObject), &gameObjects);
    for (Object* object : gameObjects)
        if (!object->IsPersistent() && !IsDoNotSave(*object))
            instanceIDs.push_back(object->GetInstanceID());
}

void CollectLevelManagers(std::vector<int>& instanceIDs)
{
    for (int slot = 0; slot < kManagerCount; ++slot)
    {
        GameManager* manager = FindGameManagerByIndex(slot);
        if (manager && manager->IsDerivedFrom(ClassID(LevelGameManager)))
            instanceIDs.push_back(manager->GetInstanceID());
    }
}

void UnloadSceneObjects()
{
    // Cameras keep lists of the scene's visible renderers; they must not outlive the renderers.
    FlushAllCullers();
    TextMeshGenerator2::Flush();
    std::vector<int> scene;
    CollectSceneGameObjects(scene);
    // Destroying a parent destroys its children, which are then skipped; a second pass takes what is left.
    for (int instanceID : scene)
        if (GameObject* gameObject = DynamicCastByClassID<GameObject>(InstanceIDToObject(instanceID)))
            DestroyObjectImmediate(gameObject, true);
    DestroyImmediateByID(scene);

    // Level managers go after the scene objects, and the physics manager is told once both are
    // gone.
    std::vector<int> levelManagers;
    CollectLevelManagers(levelManagers);
    DestroyImmediateByID(levelManagers);
    if (GameManager* physics = FindGameManagerByIndex(kPhysicsManagerSlot))
        physics->AfterSceneUnload();
}

void ValidateLoadedManagers(const std::vector<int>& loadedIDs)
{
    // Every ID the level brought must be a manager; each one that is not only logs an error.
    for (int instanceID : loadedIDs)
    {
        Object* object = InstanceIDToObject(instanceID);
        if (!object)
            object = InstanceIDToObjectLoading(instanceID);
        if (!DynamicCastByClassID<GameManager>(object))
            ErrorString("manager == NULL");
    }

    std::map<int, std::vector<GameManager*>> byClass;
    std::vector<Object*> managers;
    FindObjectsOfType(ClassID(GameManager), &managers);
    // Grouped by exact class ID, so unlike FindManagersForTable a derived class does not fill its
    // base class's slot here.
    for (Object* object : managers)
        byClass[object->GetClassID()].push_back(static_cast<GameManager*>(object));

    ManagerTable& table = GetGameManagerTable();
    for (int slot = 0; slot < kManagerCount; ++slot)
    {
        int slotClassID = table.classIDs[slot];
        if (slotClassID == -1)
        {
            SetManagerPtrInContext(slot, nullptr);
            continue;
        }
        std::vector<GameManager*>& live = byClass[slotClassID];
        // A slot class with no live manager gets a default manager.
        if (live.empty())
            SetManagerPtrInContext(slot, CreateDefaultManager(slotClassID));
        else
        {
            if (live.size() > 1)
                ErrorString("Multiple managers are loaded of type: " + ClassIDToString(slotClassID));
            // The last one read is the one the level brought.
            SetManagerPtrInContext(slot, live.back());
        }
    }
}

void CompleteLevelLoad(const std::string& levelPath, const std::vector<int>& loadedIDs)
{
    // Managers are settled first; then the remaining threaded objects are integrated, the level
    // stream is closed and the table rebuilt, and only then are shared assets collected and the
    // scene refreshed.
    ValidateLoadedManagers(loadedIDs);
    GetPersistentManager().IntegrateAllThreadedObjects();
    CloseLevelStreamUnlessLoadedFromMemory(levelPath);
    FindManagersForTable();
    GarbageCollectSharedAssets(true);
    RefreshAfterLevelLoad();
    ApplyQualitySettings();
}

// The lightmaps an additive level brought join the scene's; its renderers' indices shift past the ones already
// there. The level's own lightmap settings go.
void MergeAdditiveLightmaps(const std::vector<int>& loadedIDs)
{
    LightmapSettings* loaded = nullptr;
    // The first LightmapSettings among the loaded objects is the level's own.
    for (size_t i = 0; i < loadedIDs.size() && !loaded; ++i)
        loaded = DynamicCastByClassID<LightmapSettings>(InstanceIDToObject(loadedIDs[i]));
    if (!loaded)
        return;
    LightmapSettings* scene = GetLightmapSettingsPtr();
    if (scene && scene != loaded && !loaded->GetLightmaps().empty())
    {
        // Example: with 3 lightmaps in the scene, a level renderer using lightmap 1 moves to 4;
        // with none there, indices stay as they are.
        const int shift = static_cast<int>(scene->GetLightmaps().size());
        for (int instanceID : loadedIDs)
        {
            Renderer* renderer = shift > 0 ? DynamicCastByClassID<Renderer>(InstanceIDToObject(instanceID)) : nullptr;
            if (renderer && renderer->IsLightmapped())
                renderer->SetLightmapIndex(renderer->GetLightmapIndex() + shift);
        }
        scene->AppendLightmaps(loaded->GetLightmaps());
    }
    // Destroyed whether or not its lightmaps were merged.
    DestroyObjectImmediate(loaded, true);
}

void CompleteAdditiveLevelLoad(const std::string& levelPath, const std::vector<int>* loadedIDs)
{
    // Without loaded IDs, only the stream is closed.
    if (loadedIDs)
        MergeAdditiveLightmaps(*loadedIDs);
    CloseLevelStreamUnlessLoadedFromMemory(levelPath);
}

void CompleteMainDataLoad(const std::vector<int>& loadedIDs)
{
    // Unlike CompleteLevelLoad, existing level managers are destroyed first, and no table rebuild,
    // asset collection or refresh follows.
    std::vector<int> levelManagers;
    CollectLevelManagers(levelManagers);
    DestroyImmediateByID(levelManagers);
    ValidateLoadedManagers(loadedIDs);
    GetPersistentManager().IntegrateAllThreadedObjects();
    CloseLevelStreamUnlessLoadedFromMemory("mainData");
    RunAfterLevelLoadCalls();
    ApplyQualitySettings();
}

void RefreshAfterLevelLoad()
{
    // Script garbage is collected before render textures are released and renderers updated.
    CollectScriptGarbage();
    // Render textures make their surfaces again on their next use in the new level.
    RenderTexture::ReleaseAll();
    if (RenderingFrameHooks* rendering = GetRenderingFrameHooks())
    {
        rendering->UpdateAllEmitters();
        rendering->UpdateAllRenderers();
    }
    RunAfterLevelLoadCalls();
}

void DestroyAllObjects()
{
    // The first pass destroys scene game objects other than do-not-save ones; the second takes
    // every non-persistent game object still alive.
    std::vector<Object*> gameObjects;
    FindObjectsOfType(ClassID(GameObject), &gameObjects);
    std::vector<int> ids;
    for (Object* object : gameObjects)
        if (!object->IsPersistent() && !IsDoNotSave(*object))
            ids.push_back(object->GetInstanceID());
    DestroyImmediateByID(ids);

    gameObjects.clear();
    ids.clear();
    FindObjectsOfType(ClassID(GameObject), &gameObjects);
    for (Object* object : gameObjects)
        if (!object->IsPersistent())
            ids.push_back(object->GetInstanceID());
    DestroyImmediateByID(ids);

    // The managers are forgotten by the persistent manager before the object lock is taken: its lock comes
    // first in the engine's lock order.
    if (PersistentManager* persistent = GetPersistentManagerPtr())
        for (int slot = kManagerCount - 1; slot >= 1; --slot)
            if (GameManager* manager = FindGameManagerByIndex(slot))
                persistent->MakeObjectUnpersistent(manager->GetInstanceID(), 0);

    // While creation is locked, objects are freed in four rounds: non-managers without the
    // do-not-save flag, then the remaining non-managers, then the managers from the last slot
    // down, then everything left.
    LockObjectCreation();
    FreeObjects([](Object& object) { return !object.IsDerivedFrom(ClassID(GameManager)) && !IsDoNotSave(object); });
    FreeObjects([](Object& object) { return !object.IsDerivedFrom(ClassID(GameManager)); });
    for (int slot = kManagerCount - 1; slot >= 1; --slot)
    {
        GameManager* manager = FindGameManagerByIndex(slot);
        if (!manager)
            continue;
        SetManagerPtrInContext(slot, nullptr);
        DestroyObjectAndFree(manager);
    }
    FreeObjects([](Object&) { return true; });
    UnlockObjectCreation();
}

void CleanupEngine()
{
    // The render buffer manager is cleaned up and text meshes flushed before the objects are
    // destroyed and the classes cleaned up.
    CleanupRenderBufferManager();
    TextMeshGenerator2::Flush();
    DestroyAllObjects();
    CleanupAllClasses();
    gEngineGraphicsInitialized = false;
}
