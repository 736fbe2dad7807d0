// Holds the process-wide manager table: one manager pointer per fixed slot plus the class ID each
// slot expects, which InitializeManagerClassIDs fills by looking up kSlotClassNames in the class
// registry. SetManagerPtrInContext is the one writer that checks the slot, and storing the player
// settings also turns on console output. Every reader indexes the table directly without a range
// check. The typed getters reinterpret a slot's GameManager pointer as the concrete manager class
// through ManagerAs, so this file needs none of the managers' headers.
#define OXBEL_LOG_FILE "Runtime/BaseClasses/ManagerContext"
#include "Runtime/BaseClasses/ManagerContext.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Indexed by ManagerSlot, so entry n must name the class that the enum puts in slot n (for
// example, entry 17 is "Scene" for kSceneSlot); reordering either one alone gives slots the wrong
// class IDs.
const char* const kSlotClassNames[kManagerCount] = {
    "PlayerSettings",      "InputManager",          "TagManager",
    "AudioManager",        "ScriptMapper",          "MonoManager",
    "RenderManager",       "TimeManager",           "AnimationManager",
    "DelayedCallManager",  "PhysicsManager",        "BuildSettings",
    "NotificationManager", "QualitySettings",       "ResourceManager",
    "NetworkManager",      "MasterServerInterface", "Scene",
    "RenderSettings",      "HaloManager",           "LightmapSettings",
};

// Cleared before main runs (zero-initialised static storage): loaders fill it during start-up.
ManagerTable gManagerTable = {{}, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}};

// Managers derive along one single-inheritance chain from Object, so a manager's address is the address of
// its class; the cast needs no complete type, which keeps this file free of every manager's header.
template <class T> T* ManagerAs(int slot)
{
    // Going through void* rather than a static_cast from GameManager* is what lets T stay an
    // incomplete type here. An empty slot passes through as null, which the Ptr getters return
    // unchanged.
    return static_cast<T*>(static_cast<void*>(gManagerTable.managers[slot]));
}
} // namespace

// Callers that write through this reference skip the range check and the console switch that
// SetManagerPtrInContext performs.
ManagerTable& GetGameManagerTable()
{
    return gManagerTable;
}

// All 21 slots are first reset to -1 and then set, in slot order, to whatever StringToClassID
// answers for that slot's name; the answer is stored unchanged.
void InitializeManagerClassIDs(ManagerTable& table)
{
    for (int slot = 0; slot < kManagerCount; ++slot)
        table.classIDs[slot] = -1;
    for (int slot = 0; slot < kManagerCount; ++slot)
        table.classIDs[slot] = StringToClassID(kSlotClassNames[slot]);
}

// The same initialisation, applied to the process-wide table.
void InitializeManagerClassIDs()
{
    InitializeManagerClassIDs(gManagerTable);
}

// Precondition: slot is between 0 and kManagerCount - 1; any other value indexes outside the
// array.
GameManager* GetGameManagerByIndex(int slot)
{
    return gManagerTable.managers[slot];
}

// Has the same body as GetGameManagerByIndex; only the name differs.
GameManager* FindGameManagerByIndex(int slot)
{
    return gManagerTable.managers[slot];
}

// Another alias with the same unchecked read.
GameManager* GetGameManagerPtr(int slot)
{
    return gManagerTable.managers[slot];
}

GameManager* GetManagerPtrFromContext(int slot)
{
    // Another alias with the same unchecked read.
    return gManagerTable.managers[slot];
}

GameManager& GetManagerFromContext(int slot)
{
    // Precondition: the slot holds a manager, because the pointer is dereferenced without a null
    // test.
    return *gManagerTable.managers[slot];
}

void SetManagerPtrInContext(int slot, GameManager* manager)
{
    // A slot outside 0..20 (for example, 21 or -1) is rejected with a logged message and leaves
    // the table untouched.
    RETURN_VOID_IF(slot < 0 || slot >= kManagerCount, "manager slot %d must be between 0 and %d", slot,
                   kManagerCount - 1);
    gManagerTable.managers[slot] = manager;
    // Only a non-null player settings manager turns console output on. Storing null later does not
    // turn it off, and storing a manager again calls EnableConsoleOutput again.
    if (slot == kPlayerSettingsSlot && manager)
        EnableConsoleOutput();
}

// Each getter pair reads its fixed slot. Before a loader fills slot 0, GetPlayerSettingsPtr
// answers null, while this reference form must not be called.
PlayerSettings& GetPlayerSettings()
{
    return *ManagerAs<PlayerSettings>(kPlayerSettingsSlot);
}

PlayerSettings* GetPlayerSettingsPtr()
{
    return ManagerAs<PlayerSettings>(kPlayerSettingsSlot);
}

InputManager& GetInputManager()
{
    return *ManagerAs<InputManager>(kInputManagerSlot);
}

InputManager* GetInputManagerPtr()
{
    return ManagerAs<InputManager>(kInputManagerSlot);
}

TagManager& GetTagManager()
{
    return *ManagerAs<TagManager>(kTagManagerSlot);
}

TagManager* GetTagManagerPtr()
{
    return ManagerAs<TagManager>(kTagManagerSlot);
}

AudioManager& GetAudioManager()
{
    return *ManagerAs<AudioManager>(kAudioManagerSlot);
}

AudioManager* GetAudioManagerPtr()
{
    return ManagerAs<AudioManager>(kAudioManagerSlot);
}

ScriptMapper& GetScriptMapper()
{
    return *ManagerAs<ScriptMapper>(kScriptMapperSlot);
}

ScriptMapper* GetScriptMapperPtr()
{
    return ManagerAs<ScriptMapper>(kScriptMapperSlot);
}

MonoManager& GetMonoManager()
{
    return *ManagerAs<MonoManager>(kMonoManagerSlot);
}

MonoManager* GetMonoManagerPtr()
{
    return ManagerAs<MonoManager>(kMonoManagerSlot);
}

RenderManager& GetRenderManager()
{
    return *ManagerAs<RenderManager>(kRenderManagerSlot);
}

RenderManager* GetRenderManagerPtr()
{
    return ManagerAs<RenderManager>(kRenderManagerSlot);
}

TimeManager& GetTimeManager()
{
    return *ManagerAs<TimeManager>(kTimeManagerSlot);
}

TimeManager* GetTimeManagerPtr()
{
    return ManagerAs<TimeManager>(kTimeManagerSlot);
}

AnimationManager& GetAnimationManager()
{
    return *ManagerAs<AnimationManager>(kAnimationManagerSlot);
}

AnimationManager* GetAnimationManagerPtr()
{
    return ManagerAs<AnimationManager>(kAnimationManagerSlot);
}

DelayedCallManager& GetDelayedCallManager()
{
    return *ManagerAs<DelayedCallManager>(kDelayedCallManagerSlot);
}

DelayedCallManager* GetDelayedCallManagerPtr()
{
    return ManagerAs<DelayedCallManager>(kDelayedCallManagerSlot);
}

PhysicsManager& GetPhysicsManager()
{
    return *ManagerAs<PhysicsManager>(kPhysicsManagerSlot);
}

PhysicsManager* GetPhysicsManagerPtr()
{
    return ManagerAs<PhysicsManager>(kPhysicsManagerSlot);
}

BuildSettings& GetBuildSettings()
{
    return *ManagerAs<BuildSettings>(kBuildSettingsSlot);
}

BuildSettings* GetBuildSettingsPtr()
{
    return ManagerAs<BuildSettings>(kBuildSettingsSlot);
}

NotificationManager& GetNotificationManager()
{
    return *ManagerAs<NotificationManager>(kNotificationManagerSlot);
}

NotificationManager* GetNotificationManagerPtr()
{
    return ManagerAs<NotificationManager>(kNotificationManagerSlot);
}

QualitySettings& GetQualitySettings()
{
    return *ManagerAs<QualitySettings>(kQualitySettingsSlot);
}

QualitySettings* GetQualitySettingsPtr()
{
    return ManagerAs<QualitySettings>(kQualitySettingsSlot);
}

ResourceManager& GetResourceManager()
{
    return *ManagerAs<ResourceManager>(kResourceManagerSlot);
}

ResourceManager* GetResourceManagerPtr()
{
    return ManagerAs<ResourceManager>(kResourceManagerSlot);
}

NetworkManager& GetNetworkManager()
{
    return *ManagerAs<NetworkManager>(kNetworkManagerSlot);
}

NetworkManager* GetNetworkManagerPtr()
{
    return ManagerAs<NetworkManager>(kNetworkManagerSlot);
}

MasterServerInterface& GetMasterServerInterface()
{
    return *ManagerAs<MasterServerInterface>(kMasterServerInterfaceSlot);
}

MasterServerInterface* GetMasterServerInterfacePtr()
{
    return ManagerAs<MasterServerInterface>(kMasterServerInterfaceSlot);
}

// The scene sits in slot 17 and is reached exactly like the managers.
Scene& GetScene()
{
    return *ManagerAs<Scene>(kSceneSlot);
}

Scene* GetScenePtr()
{
    return ManagerAs<Scene>(kSceneSlot);
}

RenderSettings& GetRenderSettings()
{
    return *ManagerAs<RenderSettings>(kRenderSettingsSlot);
}

RenderSettings* GetRenderSettingsPtr()
{
    return ManagerAs<RenderSettings>(kRenderSettingsSlot);
}

HaloManager& GetHaloManager()
{
    return *ManagerAs<HaloManager>(kHaloManagerSlot);
}

HaloManager* GetHaloManagerPtr()
{
    return ManagerAs<HaloManager>(kHaloManagerSlot);
}

// Slot 20 is the last slot; kManagerCount is one past it.
LightmapSettings& GetLightmapSettings()
{
    return *ManagerAs<LightmapSettings>(kLightmapSettingsSlot);
}

LightmapSettings* GetLightmapSettingsPtr()
{
    return ManagerAs<LightmapSettings>(kLightmapSettingsSlot);
}
