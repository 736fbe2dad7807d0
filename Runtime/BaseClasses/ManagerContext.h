#pragma once

class GameManager;
class PlayerSettings;
class InputManager;
class TagManager;
class AudioManager;
class ScriptMapper;
class MonoManager;
class RenderManager;
class TimeManager;
class AnimationManager;
class DelayedCallManager;
class PhysicsManager;
class BuildSettings;
class NotificationManager;
class QualitySettings;
class ResourceManager;
class NetworkManager;
class MasterServerInterface;
class Scene;
class RenderSettings;
class HaloManager;
class LightmapSettings;

// The fixed slots of the manager table. The order is part of the engine: loaders fill slots by index.
enum ManagerSlot : int
{
    kPlayerSettingsSlot = 0,
    kInputManagerSlot = 1,
    kTagManagerSlot = 2,
    kAudioManagerSlot = 3,
    kScriptMapperSlot = 4,
    kMonoManagerSlot = 5,
    kRenderManagerSlot = 6,
    kTimeManagerSlot = 7,
    kAnimationManagerSlot = 8,
    kDelayedCallManagerSlot = 9,
    kPhysicsManagerSlot = 10,
    kBuildSettingsSlot = 11,
    kNotificationManagerSlot = 12,
    kQualitySettingsSlot = 13,
    kResourceManagerSlot = 14,
    kNetworkManagerSlot = 15,
    kMasterServerInterfaceSlot = 16,
    kSceneSlot = 17,
    kRenderSettingsSlot = 18,
    kHaloManagerSlot = 19,
    kLightmapSettingsSlot = 20,
    kManagerCount = 21,
};

// The process-wide manager table: one pointer per slot (null until a loader stores a manager) and the class ID
// each slot expects (-1 until InitializeManagerClassIDs, and for classes that are not compiled in).
struct ManagerTable
{
    GameManager* managers[kManagerCount];
    int classIDs[kManagerCount];
};

ManagerTable& GetGameManagerTable();
// Looks every slot's class name up in the class registry, in slot order.
void InitializeManagerClassIDs(ManagerTable& table);
void InitializeManagerClassIDs();

// Slots are 0 to 20 by contract; these do not check the index.
GameManager* GetGameManagerByIndex(int slot);
// The same as GetGameManagerByIndex, for places where absence is expected.
GameManager* FindGameManagerByIndex(int slot);
GameManager* GetGameManagerPtr(int slot);
GameManager* GetManagerPtrFromContext(int slot);
GameManager& GetManagerFromContext(int slot);
// Stores a manager (or null) in its slot. Storing the player settings turns console output on: nothing is
// printed before they exist.
void SetManagerPtrInContext(int slot, GameManager* manager);

// Typed getters. The reference forms do not check for null; the Ptr forms answer null for an empty slot.
PlayerSettings& GetPlayerSettings();
PlayerSettings* GetPlayerSettingsPtr();
InputManager& GetInputManager();
InputManager* GetInputManagerPtr();
TagManager& GetTagManager();
TagManager* GetTagManagerPtr();
AudioManager& GetAudioManager();
AudioManager* GetAudioManagerPtr();
ScriptMapper& GetScriptMapper();
ScriptMapper* GetScriptMapperPtr();
MonoManager& GetMonoManager();
MonoManager* GetMonoManagerPtr();
RenderManager& GetRenderManager();
RenderManager* GetRenderManagerPtr();
TimeManager& GetTimeManager();
TimeManager* GetTimeManagerPtr();
AnimationManager& GetAnimationManager();
AnimationManager* GetAnimationManagerPtr();
DelayedCallManager& GetDelayedCallManager();
DelayedCallManager* GetDelayedCallManagerPtr();
PhysicsManager& GetPhysicsManager();
PhysicsManager* GetPhysicsManagerPtr();
BuildSettings& GetBuildSettings();
BuildSettings* GetBuildSettingsPtr();
NotificationManager& GetNotificationManager();
NotificationManager* GetNotificationManagerPtr();
QualitySettings& GetQualitySettings();
QualitySettings* GetQualitySettingsPtr();
ResourceManager& GetResourceManager();
ResourceManager* GetResourceManagerPtr();
NetworkManager& GetNetworkManager();
NetworkManager* GetNetworkManagerPtr();
MasterServerInterface& GetMasterServerInterface();
MasterServerInterface* GetMasterServerInterfacePtr();
Scene& GetScene();
Scene* GetScenePtr();
RenderSettings& GetRenderSettings();
RenderSettings* GetRenderSettingsPtr();
HaloManager& GetHaloManager();
HaloManager* GetHaloManagerPtr();
LightmapSettings& GetLightmapSettings();
LightmapSettings* GetLightmapSettingsPtr();
