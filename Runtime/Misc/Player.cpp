// Runs the player's frame loop and its lifecycle: engine start-up without and then with graphics,
// loading the first level, finishing a level switch, pausing, quitting and cleanup. PlayerLoop
// drives one frame in a fixed order: begin frame, time, loading, fixed steps, updates, renderers,
// rendering, end frame. Each subsystem is fetched through its getter at the moment of use and
// skipped when absent. State shared between calls lives in two file-scope globals, one for the
// frame (recursion guard, first-frame flag, pause state, target frame rate) and one for the level
// (loaded index, DontDestroyOnLoad IDs).
#define OXBEL_LOG_FILE "Runtime/Misc/Player"
#include "Runtime/Misc/Player.h"

#include <cmath>

#include "PlatformDependent/Player/Keyboard.h"
#include "PlatformDependent/Player/TouchInput.h"

#include "Runtime/Allocator/FrameArena.h"
#include "Runtime/Allocator/LinearAllocator.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderingFrameHooks.h"
#include "Runtime/GUI/GUIManagerHooks.h"
#include "Runtime/GameCode/BaseBehaviourManager.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/GfxDevice/GfxDeviceFrameHooks.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Input/TimeSource.h"
#include "Runtime/Misc/CaptureScreenshot.h"
#include "Runtime/Misc/ComponentUtility.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/PlayerGfxDeviceFrameHooks.h"
#include "Runtime/Misc/PlayerPrefs.h"
#include "Runtime/Misc/PluginMessageQueue.h"
#include "Runtime/Misc/ScreenManager.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Mono/NativeRecordRelease.h"
#include "Runtime/Serialize/IDCollectorFunctor.h"
#include "Runtime/Serialize/LevelLoaderHooks.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/Rand.h"

namespace
{
// Read and written by PlayerLoop, the pause and cleanup functions; ResetPlayerLoopState puts back
// exactly these defaults.
struct PlayerFrameState
{
    // Set for the whole of PlayerLoop, so a callback that re-enters the loop is refused with an
    // error instead of nesting a frame.
    bool insideLoop = false;
    bool firstFramePending = true; // nothing is presented before the first frame was rendered
    // Holds whatever state SetPlayerPause or PlayerCleanup stored; IsPlayerPaused returns it
    // unchanged, not as a yes or no.
    int pauseState = kPlayerRunning;
    // Only stored and returned in this file; -1 is the value before any SetTargetFrameRate call.
    int targetFrameRate = -1;
};

PlayerFrameState gFrame;
// Loaded level index and the instance IDs kept with DontDestroyOnLoad; ResetLevelState empties the
// ID set.
PlayerLevelState gLevel;
// A process-wide generator of the player's own, re-seeded in its place among the particle generators after a
// level switch; nothing draws from it yet.
Rand gPlayerRandom(4);

// A pointer to member, so one helper can invoke any GameManager hook on whichever manager fills a
// slot.
typedef void (GameManager::*ManagerHook)();

// The physics, network and master-server hooks go to whatever manager sits in the slot; an empty slot is skipped.
void CallManagerHook(int slot, ManagerHook hook)
{
    if (GameManager* manager = GetGameManagerPtr(slot))
        (manager->*hook)();
}

// Both bounds are inclusive.
void UpdateMouseInsideScreen(InputManager* input)
{
    // Without an input manager the inside-screen flag keeps its previous value.
    if (input == nullptr)
        return;
    ScreenManager& screen = GetScreenManager();
    const float* mouse = input->GetMousePosition();
    float width = static_cast<float>(screen.GetWidth());
    float height = static_cast<float>(screen.GetHeight());
    // With a width of 800, x = 800 counts as inside while x = 800.5 or x = -0.1 counts as outside.
    screen.SetMouseInsideScreen(mouse[0] >= 0.0F && mouse[0] <= width && mouse[1] >= 0.0F && mouse[1] <= height);
}

// Subsystems are looked up at each call: any callback of the frame may install or remove them.
bool IsDeviceValid()
{
    // A missing device counts as invalid, so every step guarded by this check is skipped when no
    // device hook exists.
    GfxDeviceFrameHooks* device = GetGfxDeviceFrameHooks();
    return device != nullptr && device->IsValidState();
}

void UpdateDelayedCalls(int mask)
{
    // The mask picks which kind of delayed calls run; with no manager nothing runs.
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->Update(mask);
}

// The previous frame's image is presented at the start of the next frame, never on the very first one.
void BeginPlayerFrame(bool headless)
{
    // Headless frames skip the mouse check and, below, the present.
    if (!headless)
        UpdateMouseInsideScreen(GetInputManagerPtr());
    GfxDeviceFrameHooks* device = GetGfxDeviceFrameHooks();
    // On the first call firstFramePending is still true, so neither present nor stats reset
    // happens; from the second frame on, the image rendered in the previous frame is presented
    // here.
    if (!gFrame.firstFramePending && device)
    {
        if (!headless)
            device->PresentFrame();
        device->ResetFrameStats();
    }
    gFrame.firstFramePending = false;
    // BeginFrame runs on every frame, the first included, whenever a device hook exists.
    if (device)
        device->BeginFrame();
}

// Streams and background loading, the scene's frame counter, and the trimming of the render caches.
void UpdateLoadingAndScene(TimeManager& time)
{
    if (LevelLoaderHooks* loader = GetLevelLoaderHooks())
    {
        loader->UpdateWebStreams();
        loader->UpdatePreloadingForFrame();
    }
    // Rendering gets this frame's counter before the increment below; the cast to short keeps only
    // its low 16 bits.
    if (RenderingFrameHooks* rendering = GetRenderingFrameHooks())
        rendering->SceneFrameUpdate(static_cast<short>(time.GetSceneFrameCounter()));
    time.IncrementSceneFrameCounter();
    // Fetched again rather than reused, since the hook may have changed during SceneFrameUpdate.
    if (RenderingFrameHooks* rendering = GetRenderingFrameHooks())
        rendering->GarbageCollectRenderBuffers();
    if (GUIManagerHooks* gui = GetGUIManagerHooks())
        gui->GarbageCollectTextMeshes();
}

// Fixed steps until the fixed clock has caught up with the frame clock.
void RunFixedSteps(TimeManager& time, bool playMode)
{
    // BeforeFixedSteps fires once per frame, before the first step that runs in play mode; if no
    // step is due it does not fire at all.
    bool firstStep = true;
    // Each true return is one fixed step; the loop ends at the first false.
    while (time.StepFixedTime())
    {
        // Out of play mode the fixed clock still advances but nothing runs.
        if (!playMode)
            continue;
        if (firstStep)
            CallManagerHook(kPhysicsManagerSlot, &GameManager::BeforeFixedSteps);
        firstStep = false;
        if (AudioManager* audio = GetAudioManagerPtr())
            audio->FixedUpdate();
        // Per step the order is audio, fixed behaviours, animation, the physics step, then the
        // fixed-step delayed calls.
        GetFixedBehaviourManager().Update();
        if (AnimationManager* animation = GetAnimationManagerPtr())
            animation->Update();
        CallManagerHook(kPhysicsManagerSlot, &GameManager::FixedStep);
        UpdateDelayedCalls(DelayedCallManager::kRunFixedStep);
    }
    // AfterFixedSteps fires in play mode even when no step ran, unlike BeforeFixedSteps.
    if (playMode)
        CallManagerHook(kPhysicsManagerSlot, &GameManager::AfterFixedSteps);
}

// GUI input, the behaviour updates with their delayed calls, animation, controllers, network, audio.
void RunUpdates(bool playMode)
{
    if (GUIManagerHooks* gui = GetGUIManagerHooks())
        gui->ProcessInputEvents();
    // Dynamic-frame delayed calls run twice per frame: once after the regular behaviours and once
    // after the late ones.
    GetBehaviourManager().Update();
    UpdateDelayedCalls(DelayedCallManager::kRunDynamicFrame);
    if (playMode)
    {
        if (AnimationManager* animation = GetAnimationManagerPtr())
            animation->Update();
        CallManagerHook(kPhysicsManagerSlot, &GameManager::AfterUpdate);
        CallManagerHook(kNetworkManagerSlot, &GameManager::NetworkUpdate);
        CallManagerHook(kMasterServerInterfaceSlot, &GameManager::NetworkUpdate);
    }
    // Late behaviours and audio update in and out of play mode; animation, physics and network
    // only in play mode.
    GetLateBehaviourManager().Update();
    UpdateDelayedCalls(DelayedCallManager::kRunDynamicFrame);
    if (AudioManager* audio = GetAudioManagerPtr())
        audio->Update();
}

// Particles, renderers and skinning, then plug-in messages and the generic update list.
void UpdateRenderersAndMessages(bool playMode, bool render)
{
    if (RenderingFrameHooks* rendering = GetRenderingFrameHooks())
        rendering->UpdateAllEmitters();
    // BeforeRenderers needs play mode, rendering enabled and a valid device; emitters and
    // renderers update regardless.
    if (playMode && render && IsDeviceValid())
        CallManagerHook(kPhysicsManagerSlot, &GameManager::BeforeRenderers);
    if (RenderingFrameHooks* rendering = GetRenderingFrameHooks())
        rendering->UpdateAllRenderers();
    // Skinning is skipped when the frame does not render or the device is invalid.
    if (RenderingFrameHooks* rendering = GetRenderingFrameHooks(); rendering && render && IsDeviceValid())
        rendering->UpdateAllSkinning();
    DeliverQueuedPluginMessages(GetPluginMessageQueue());
    GetUpdateManager().Update();
}

// Cameras, GUI repaint and end-of-frame calls, when the frame renders; then a pending screenshot.
void RenderFrame(bool headless, bool render)
{
    // Headless or non-rendering frames skip cameras, GUI repaint and the end-of-frame delayed
    // calls altogether.
    if (!headless && render && IsDeviceValid())
    {
        if (RenderManager* cameras = GetRenderManagerPtr())
        {
            cameras->RenderOffscreenCameras();
            cameras->RenderCameras();
        }
        if (GUIManagerHooks* gui = GetGUIManagerHooks())
            gui->Repaint();
        UpdateDelayedCalls(DelayedCallManager::kEndOfFrame);
        if (RenderingFrameHooks* rendering = GetRenderingFrameHooks())
            rendering->ClearIntermediateRenderers();
    }
    else if (GetGfxDeviceFrameHooks() != nullptr && !IsDeviceValid())
    {
        // Logged only when a device hook exists but reports an invalid state; a frame skipped
        // merely for being headless or non-rendering with a valid device logs nothing.
        ReportLogMessage("Skipped rendering frame because GfxDevice is in invalid state (device lost)", 0,
                         OXBEL_LOG_FILE, 1571, kLogModeLog);
    }
    // Runs on every frame, whether or not anything was rendered.
    ProcessPendingScreenshot();
}

// Device end of frame, screen changes, the input frame and the per-frame arena.
void EndPlayerFrame(bool hadTextFieldInput)
{
    if (GfxDeviceFrameHooks* device = GetGfxDeviceFrameHooks())
        device->EndFrame();
    GetScreenManager().ApplyPendingChanges();
    if (InputManager* input = GetInputManagerPtr())
    {
        // Per-frame input is reset on every frame before the text-field check below.
        input->ResetFrameInput();
        // A text field took keyboard input this frame: the keys it consumed must not reach the game.
        if (input->GetTextFieldInput() && !hadTextFieldInput)
            input->ResetInput();
    }
    // Anything taken from the frame arena during this frame is purged here, at the very end.
    GetFrameArena().Purge(false);
    // Native records that managed finalizers released on the collector's thread are freed here.
    ProcessPendingNativeRecordReleases();
}
} // namespace

// Runs one frame and returns true on every path, including the refused and missing-time-manager
// cases; headless suppresses mouse, present and rendering, and render false suppresses rendering.
bool PlayerLoop(bool headless, bool render)
{
    // Re-entry is refused before any state changes, so the outer frame continues undisturbed.
    if (gFrame.insideLoop)
    {
        ReportLogMessage("PlayerLoop called recursively!", 0, OXBEL_LOG_FILE, 1201, kLogModeError);
        return true;
    }
    TimeManager* time = GetTimeManagerPtr();
    // Leaves without touching insideLoop, so a later call can still run once the managers exist.
    RETURN_IF(time == nullptr, true, "PlayerLoop needs the time manager; load the global managers first");
    gFrame.insideLoop = true;

    BeginPlayerFrame(headless);
    // Read once, after BeginPlayerFrame, and used by every later step of this frame.
    bool playMode = IsPlayMode();
    time->Update();
    UpdateLoadingAndScene(*time);
    if (InputManager* input = GetInputManagerPtr(); input && playMode)
        input->UpdateAxes();
    UpdateDelayedCalls(DelayedCallManager::kRunStartupFrame);
    // A time scale with magnitude under 1e-6, e.g. 0.0000005 or 0, counts as zero and gets the
    // physics hook before the fixed steps.
    if (std::fabs(time->GetTimeScale()) < 1e-6F)
        CallManagerHook(kPhysicsManagerSlot, &GameManager::ZeroTimeScaleUpdate);
    RunFixedSteps(*time, playMode);

    // Captured before the updates so EndPlayerFrame can tell whether a text field started taking
    // input during this frame.
    InputManager* input = GetInputManagerPtr();
    bool hadTextFieldInput = input && input->GetTextFieldInput();
    RunUpdates(playMode);
    UpdateRenderersAndMessages(playMode, render);
    RenderFrame(headless, render);
    EndPlayerFrame(hadTextFieldInput);

    // Cleared only after the frame completes.
    gFrame.insideLoop = false;
    return true;
}

// Shows the last rendered image again without running a frame; nothing happens before the first
// frame or without a device.
void PresentLastPlayerFrame()
{
    GfxDeviceFrameHooks* device = GetGfxDeviceFrameHooks();
    if (!gFrame.firstFramePending && device)
        device->PresentFrame();
}

int IsPlayerPaused()
{
    return gFrame.pauseState;
}

int GetTargetFrameRate()
{
    return gFrame.targetFrameRate;
}

void SetTargetFrameRate(int frameRate)
{
    gFrame.targetFrameRate = frameRate;
}

void ResetLevelState(int loadedLevel)
{
    gLevel.loadedLevel = loadedLevel;
    gLevel.dontDestroyOnLoad.clear();
}

const PlayerLevelState& GetPlayerLevelState()
{
    return gLevel;
}

int GetLoadedLevel()
{
    return gLevel.loadedLevel;
}

void DontDestroyOnLoad(Object* object)
{
    // A null object adds ID 0 to the kept set.
    gLevel.dontDestroyOnLoad.insert(object ? object->GetInstanceID() : 0);
}

void ResetPlayerLoopState()
{
    // Also sets firstFramePending again, so the next frame presents nothing.
    gFrame = PlayerFrameState();
}

namespace
{
void SendPauseMessage(bool paused)
{
    MessageData data = MessageData::FromBool(paused, kMessageParameterBool);
    SendMessageToAllActiveGameObjects(kOnApplicationPause, data);
}

// The objects kept with DontDestroyOnLoad and everything they reference strongly.
std::set<int> CollectKeptObjects()
{
    // The set removes duplicates when several kept objects reference the same one; IDs whose
    // objects no longer exist are skipped.
    std::set<int> kept;
    for (int instanceID : gLevel.dontDestroyOnLoad)
        if (Object* object = InstanceIDToObject(instanceID))
            CollectPPtrs(*object, kept);
    return kept;
}
} // namespace

void SetPlayerPause(int state)
{
    // Repeating the current state changes nothing.
    if (state == gFrame.pauseState)
        return;
    // A paused request while suspended is ignored; only running leaves suspension.
    if (state == kPlayerPaused && gFrame.pauseState == kPlayerSuspended)
        return;
    // Before the global managers are loaded there is nobody to tell.
    if (GetGameManagerPtr(kBuildSettingsSlot) == nullptr)
        return;
    // Audio and time are told of every accepted change, before the state itself is stored.
    if (AudioManager* audio = GetAudioManagerPtr())
        audio->SetPauseState(state);
    if (TimeManager* time = GetTimeManagerPtr())
        time->SetPauseResync();
    // Suspension also hides the cursor and sends OnApplicationPause(true); other non-running
    // states are stored silently; running calls the input resume hook and sends
    // OnApplicationPause(false).
    if (state == kPlayerSuspended)
    {
        GetScreenManager().SetMouseInsideScreen(false);
        GetScreenManager().SetCursorShown(false);
        gFrame.pauseState = kPlayerSuspended;
        SendPauseMessage(true);
    }
    else if (state != kPlayerRunning)
    {
        gFrame.pauseState = state;
    }
    else
    {
        InputResumeHook();
        gFrame.pauseState = kPlayerRunning;
        SendPauseMessage(false);
    }
}

// Returns false only when a script cancelled a non-forced quit; without the player settings
// manager it returns true at once, sending nothing.
bool NotifyPlayerQuit(bool forceQuit)
{
    if (GetGameManagerPtr(kPlayerSettingsSlot) == nullptr)
        return true;
    InputManager* input = GetInputManagerPtr();
    if (input)
        input->QuitApplication();
    MessageData noData;
    SendMessageToAllActiveGameObjects(kOnApplicationQuit, noData);
    // A script may cancel the quit from OnApplicationQuit.
    if (!forceQuit && input && !input->ShouldQuit())
        return false;
    // Reached only once the quit is settled, so a cancelled quit leaves network, cursor and
    // preloading untouched.
    CallManagerHook(kNetworkManagerSlot, &GameManager::ApplicationQuit);
    CallManagerHook(kMasterServerInterfaceSlot, &GameManager::ApplicationQuit);
    ScreenManager& screen = GetScreenManager();
    screen.SetAllowCursorHide(true);
    screen.SetMouseInsideScreen(false);
    screen.SetCursorLocked(false);
    screen.SetCursorShown(false);
    if (LevelLoaderHooks* loader = GetLevelLoaderHooks())
        loader->StopPreloadManager();
    return true;
}

bool PlayerCleanup(bool cleanupEverything, bool forceQuit)
{
    // Written directly, not through SetPlayerPause, so no audio change or pause message goes out
    // during the quit notification.
    gFrame.pauseState = kPlayerSuspended;
    if (!NotifyPlayerQuit(forceQuit))
    {
        // A cancelled quit puts the player back to running and cleans up nothing.
        gFrame.pauseState = kPlayerRunning;
        return false;
    }
    LevelLoaderHooks* loader = GetLevelLoaderHooks();
    if (loader)
        loader->CleanupPreloadManager();
    // Preferences are synced on both partial and full cleanup.
    PlayerPrefsSync();
    if (cleanupEverything)
    {
        if (loader)
            loader->CleanupEngine();
        CleanupMono();
    }
    InputShutdown();
    // The persistent manager is deleted last, after input has shut down.
    if (loader)
        loader->DeletePersistentManager();
    return true;
}

void FinishLevelLoad(int levelIndex, const std::string& levelPath, const std::vector<int>& loadedIDs)
{
    // Keyboard is closed before kept objects are prepared for the unload.
    HideKeyboardIfOpen();
    // Kept objects survive the unload by carrying the do-not-save flag meanwhile; active kept game objects are
    // deactivated so that the unload does not see them as part of the scene, and come back afterwards.
    std::set<int> flagged;
    std::vector<int> deactivated;
    for (int instanceID : CollectKeptObjects())
    {
        Object* object = InstanceIDToObject(instanceID);
        if (object == nullptr)
            continue;
        // Only objects that lacked the flag are recorded, so afterwards the flag is removed just
        // from those; objects that already carried it keep it.
        if ((object->GetHideFlags() & kDontUnloadUnusedAsset) == 0)
        {
            object->SetHideFlags(object->GetHideFlags() | kDontUnloadUnusedAsset);
            flagged.insert(instanceID);
        }
        GameObject* gameObject = DynamicCastByClassID<GameObject>(object);
        if (gameObject && gameObject->IsActive())
        {
            deactivated.push_back(instanceID);
            gameObject->Deactivate(kDeactivateLevelLoad);
        }
    }
    LevelLoaderHooks* loader = GetLevelLoaderHooks();
    if (loader)
        loader->UnloadSceneObjects();
    // Flags are restored after the unload and before the load completes.
    for (int instanceID : flagged)
        if (Object* object = InstanceIDToObject(instanceID))
            object->SetHideFlags(object->GetHideFlags() & ~kDontUnloadUnusedAsset);
    // The new index is in place before CompleteLevelLoad runs.
    gLevel.loadedLevel = levelIndex;
    if (loader)
        loader->CompleteLevelLoad(levelPath, loadedIDs);
    // Only objects still inactive after the load are reactivated; ones the load activated are left
    // alone.
    for (int instanceID : deactivated)
        if (GameObject* gameObject = DynamicCastByClassID<GameObject>(InstanceIDToObject(instanceID)))
            if (!gameObject->IsActive())
                gameObject->Activate();
    MessageData level = MessageData::FromInt(levelIndex, kMessageParameterInt);
    SendMessageToAllActiveGameObjects(kOnLevelWasLoaded, level);
    // The same seeds after every switch, so that a level plays the same way every time it is loaded.
    if (RenderingFrameHooks* rendering = GetRenderingFrameHooks())
        rendering->SeedParticleGenerators(2, 3, 5);
    gPlayerRandom.SetSeed(4);
}

// Records the main thread first, then needs a mainData file or a loader data stream, creates the
// persistent manager, initializes the engine and preloads the global managers; any failure prints
// a message and returns false.
bool PlayerInitEngineNoGraphics(const std::string& dataFolder, const std::string& applicationFolder)
{
    Thread::SetMainThreadID(Thread::GetCurrentThreadID());
    LevelLoaderHooks* loader = GetLevelLoaderHooks();
    if (!IsRegularFile(JoinPath(dataFolder, "mainData")) && !(loader && loader->HasDataStream()))
    {
        PrintConsole("No mainData file was found, quitting player!\n");
        return false;
    }
    if (loader == nullptr)
    {
        PrintConsole("PlayerInitEngineNoGraphics: InitializeEngine failed\n");
        return false;
    }
    loader->CreatePersistentManager(dataFolder, JoinPath(applicationFolder, "Data/oxbel default resources"));
    if (!loader->InitializeEngine())
    {
        PrintConsole("PlayerInitEngineNoGraphics: InitializeEngine failed\n");
        return false;
    }
    InstallComponentRemovalCheck();
    // A non-empty string is the error; an empty one means success.
    std::string error = loader->PreloadGlobalManagers("mainData");
    if (!error.empty())
    {
        PrintConsole("PlayerInitEngineNoGraphics settings: %s\n", error.c_str());
        return false;
    }
    return true;
}

// Fails when no loader exists, engine graphics fail or the global managers fail to load; the
// hidden transform and frame hooks are set up only after all of these succeed.
bool PlayerInitEngineGraphics()
{
    LevelLoaderHooks* loader = GetLevelLoaderHooks();
    if (loader == nullptr || !loader->InitializeEngineGraphics())
    {
        PrintConsole("PlayerInitEngineGraphics: InitializeEngineGraphics failed\n");
        return false;
    }
    std::string error = loader->LoadGlobalManagers("mainData");
    if (!error.empty())
    {
        PrintConsole("PlayerInitEngineGraphics: %s\n", error.c_str());
        return false;
    }
    loader->CreateSharedHiddenTransform();
    InstallPlayerGfxDeviceFrameHooks();
    return true;
}

// Level 0 is recorded and the kept set emptied before loading, and the clock is reset only after
// the load returns.
void LoadFirstLevel()
{
    ResetLevelState(0);
    if (LevelLoaderHooks* loader = GetLevelLoaderHooks())
        loader->LoadFirstLevel();
    if (TimeManager* time = GetTimeManagerPtr())
        time->ResetTime();
}
