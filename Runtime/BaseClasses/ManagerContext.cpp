#include "Runtime/BaseClasses/ManagerContext.h"

#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/NotificationManager.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
const char* const kSlotClassNames[kManagerCount] = {
    "PlayerSettings",
    "InputManager",
    "TagManager",
    "AudioManager",
    "ScriptMapper",
    "MonoManager",
    "RenderManager",
    "TimeManager",
    "AnimationManager",
    "DelayedCallManager",
    "PhysicsManager",
    "BuildSettings",
    "NotificationManager",
    "QualitySettings",
    "ResourceManager",
    "NetworkManager",
    "MasterServerInterface",
    "Scene",
    "RenderSettings",
    "HaloManager",
    "LightmapSettings",
};

// Cleared before main runs (zero-initialised static storage): loaders fill it during start-up.
ManagerTable gManagerTable = {{}, {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}};
} // namespace

ManagerTable& GetGameManagerTable()
{
    return gManagerTable;
}

void InitializeManagerClassIDs(ManagerTable& table)
{
    for (int slot = 0; slot < kManagerCount; ++slot)
        table.classIDs[slot] = -1;
    for (int slot = 0; slot < kManagerCount; ++slot)
        table.classIDs[slot] = StringToClassID(kSlotClassNames[slot]);
}

void InitializeManagerClassIDs()
{
    InitializeManagerClassIDs(gManagerTable);
}

GameManager* GetGameManagerByIndex(int slot)
{
    return gManagerTable.managers[slot];
}

GameManager* FindGameManagerByIndex(int slot)
{
    return gManagerTable.managers[slot];
}

GameManager* GetGameManagerPtr(int slot)
{
    return gManagerTable.managers[slot];
}

GameManager* GetManagerPtrFromContext(int slot)
{
    return gManagerTable.managers[slot];
}

GameManager& GetManagerFromContext(int slot)
{
    return *gManagerTable.managers[slot];
}

void SetManagerPtrInContext(int slot, GameManager* manager)
{
    RETURN_VOID_IF(slot < 0 || slot >= kManagerCount, "manager slot %d must be between 0 and %d", slot, kManagerCount - 1);
    gManagerTable.managers[slot] = manager;
    if (slot == kPlayerSettingsSlot && manager)
        EnableConsoleOutput();
}

PlayerSettings& GetPlayerSettings()
{
    return *static_cast<PlayerSettings*>(gManagerTable.managers[kPlayerSettingsSlot]);
}

PlayerSettings* GetPlayerSettingsPtr()
{
    return static_cast<PlayerSettings*>(gManagerTable.managers[kPlayerSettingsSlot]);
}

InputManager& GetInputManager()
{
    return *static_cast<InputManager*>(gManagerTable.managers[kInputManagerSlot]);
}

InputManager* GetInputManagerPtr()
{
    return static_cast<InputManager*>(gManagerTable.managers[kInputManagerSlot]);
}

TagManager& GetTagManager()
{
    return *static_cast<TagManager*>(gManagerTable.managers[kTagManagerSlot]);
}

TagManager* GetTagManagerPtr()
{
    return static_cast<TagManager*>(gManagerTable.managers[kTagManagerSlot]);
}

AudioManager& GetAudioManager()
{
    return *static_cast<AudioManager*>(gManagerTable.managers[kAudioManagerSlot]);
}

AudioManager* GetAudioManagerPtr()
{
    return static_cast<AudioManager*>(gManagerTable.managers[kAudioManagerSlot]);
}

ScriptMapper& GetScriptMapper()
{
    return *static_cast<ScriptMapper*>(gManagerTable.managers[kScriptMapperSlot]);
}

ScriptMapper* GetScriptMapperPtr()
{
    return static_cast<ScriptMapper*>(gManagerTable.managers[kScriptMapperSlot]);
}

MonoManager& GetMonoManager()
{
    return *static_cast<MonoManager*>(gManagerTable.managers[kMonoManagerSlot]);
}

MonoManager* GetMonoManagerPtr()
{
    return static_cast<MonoManager*>(gManagerTable.managers[kMonoManagerSlot]);
}

RenderManager& GetRenderManager()
{
    return *static_cast<RenderManager*>(gManagerTable.managers[kRenderManagerSlot]);
}

RenderManager* GetRenderManagerPtr()
{
    return static_cast<RenderManager*>(gManagerTable.managers[kRenderManagerSlot]);
}

TimeManager& GetTimeManager()
{
    return *static_cast<TimeManager*>(gManagerTable.managers[kTimeManagerSlot]);
}

TimeManager* GetTimeManagerPtr()
{
    return static_cast<TimeManager*>(gManagerTable.managers[kTimeManagerSlot]);
}

AnimationManager& GetAnimationManager()
{
    return *static_cast<AnimationManager*>(gManagerTable.managers[kAnimationManagerSlot]);
}

AnimationManager* GetAnimationManagerPtr()
{
    return static_cast<AnimationManager*>(gManagerTable.managers[kAnimationManagerSlot]);
}

DelayedCallManager& GetDelayedCallManager()
{
    return *static_cast<DelayedCallManager*>(gManagerTable.managers[kDelayedCallManagerSlot]);
}

DelayedCallManager* GetDelayedCallManagerPtr()
{
    return static_cast<DelayedCallManager*>(gManagerTable.managers[kDelayedCallManagerSlot]);
}

PhysicsManager& GetPhysicsManager()
{
    return *static_cast<PhysicsManager*>(gManagerTable.managers[kPhysicsManagerSlot]);
}

PhysicsManager* GetPhysicsManagerPtr()
{
    return static_cast<PhysicsManager*>(gManagerTable.managers[kPhysicsManagerSlot]);
}

BuildSettings& GetBuildSettings()
{
    return *static_cast<BuildSettings*>(gManagerTable.managers[kBuildSettingsSlot]);
}

BuildSettings* GetBuildSettingsPtr()
{
    return static_cast<BuildSettings*>(gManagerTable.managers[kBuildSettingsSlot]);
}

NotificationManager& GetNotificationManager()
{
    return *static_cast<NotificationManager*>(gManagerTable.managers[kNotificationManagerSlot]);
}

NotificationManager* GetNotificationManagerPtr()
{
    return static_cast<NotificationManager*>(gManagerTable.managers[kNotificationManagerSlot]);
}

QualitySettings& GetQualitySettings()
{
    return *static_cast<QualitySettings*>(gManagerTable.managers[kQualitySettingsSlot]);
}

QualitySettings* GetQualitySettingsPtr()
{
    return static_cast<QualitySettings*>(gManagerTable.managers[kQualitySettingsSlot]);
}

ResourceManager& GetResourceManager()
{
    return *static_cast<ResourceManager*>(gManagerTable.managers[kResourceManagerSlot]);
}

ResourceManager* GetResourceManagerPtr()
{
    return static_cast<ResourceManager*>(gManagerTable.managers[kResourceManagerSlot]);
}

NetworkManager& GetNetworkManager()
{
    return *static_cast<NetworkManager*>(gManagerTable.managers[kNetworkManagerSlot]);
}

NetworkManager* GetNetworkManagerPtr()
{
    return static_cast<NetworkManager*>(gManagerTable.managers[kNetworkManagerSlot]);
}

MasterServerInterface& GetMasterServerInterface()
{
    return *static_cast<MasterServerInterface*>(gManagerTable.managers[kMasterServerInterfaceSlot]);
}

MasterServerInterface* GetMasterServerInterfacePtr()
{
    return static_cast<MasterServerInterface*>(gManagerTable.managers[kMasterServerInterfaceSlot]);
}

Scene& GetScene()
{
    return *static_cast<Scene*>(gManagerTable.managers[kSceneSlot]);
}

Scene* GetScenePtr()
{
    return static_cast<Scene*>(gManagerTable.managers[kSceneSlot]);
}

RenderSettings& GetRenderSettings()
{
    return *static_cast<RenderSettings*>(gManagerTable.managers[kRenderSettingsSlot]);
}

RenderSettings* GetRenderSettingsPtr()
{
    return static_cast<RenderSettings*>(gManagerTable.managers[kRenderSettingsSlot]);
}

HaloManager& GetHaloManager()
{
    return *static_cast<HaloManager*>(gManagerTable.managers[kHaloManagerSlot]);
}

HaloManager* GetHaloManagerPtr()
{
    return static_cast<HaloManager*>(gManagerTable.managers[kHaloManagerSlot]);
}

LightmapSettings& GetLightmapSettings()
{
    return *static_cast<LightmapSettings*>(gManagerTable.managers[kLightmapSettingsSlot]);
}

LightmapSettings* GetLightmapSettingsPtr()
{
    return static_cast<LightmapSettings*>(gManagerTable.managers[kLightmapSettingsSlot]);
}
