#define OXBEL_LOG_FILE "Runtime/Misc/Player"
#include "Runtime/Misc/Player.h"

#include <cmath>

#include "Runtime/Allocator/FrameArena.h"
#include "Runtime/Allocator/LinearAllocator.h"
#include "Runtime/Animation/AnimationManagerHooks.h"
#include "Runtime/Audio/AudioManagerHooks.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/RenderingFrameHooks.h"
#include "Runtime/GUI/GUIManagerHooks.h"
#include "Runtime/GameCode/BaseBehaviourManager.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/GfxDevice/GfxDeviceFrameHooks.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Input/TimeSource.h"
#include "Runtime/Misc/PluginMessageQueue.h"
#include "Runtime/Misc/ScreenManager.h"
#include "Runtime/Serialize/LevelLoaderHooks.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
struct PlayerFrameState
{
    bool insideLoop = false;
    bool firstFramePending = true; // nothing is presented before the first frame was rendered
    int pauseState = kPlayerRunning;
    int targetFrameRate = -1;
};

PlayerFrameState gFrame;
PlayerLevelState gLevel;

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
    if (input == nullptr)
        return;
    ScreenManager& screen = GetScreenManager();
    const float* mouse = input->GetMousePosition();
    float width = static_cast<float>(screen.GetWidth());
    float height = static_cast<float>(screen.GetHeight());
    screen.SetMouseInsideScreen(mouse[0] >= 0.0F && mouse[0] <= width && mouse[1] >= 0.0F && mouse[1] <= height);
}

bool IsDeviceValid(GfxDeviceFrameHooks* device)
{
    return device != nullptr && device->IsValidState();
}

// Fixed steps until the fixed clock has caught up with the frame clock.
void RunFixedSteps(TimeManager& time, DelayedCallManager* calls, bool playMode)
{
    AudioManagerHooks* audio = GetAudioManagerHooks();
    AnimationManagerHooks* animation = GetAnimationManagerHooks();
    bool firstStep = true;
    while (time.StepFixedTime())
    {
        // Out of play mode the fixed clock still advances but nothing runs.
        if (!playMode)
            continue;
        if (firstStep)
            CallManagerHook(kPhysicsManagerSlot, &GameManager::BeforeFixedSteps);
        firstStep = false;
        if (audio)
            audio->FixedUpdate();
        GetFixedBehaviourManager().Update();
        if (animation)
            animation->Update();
        CallManagerHook(kPhysicsManagerSlot, &GameManager::FixedStep);
        if (calls)
            calls->Update(DelayedCallManager::kRunFixedStep);
    }
    if (playMode)
        CallManagerHook(kPhysicsManagerSlot, &GameManager::AfterFixedSteps);
}

// GUI input, the behaviour updates with their delayed calls, animation, controllers, network.
void RunUpdates(DelayedCallManager* calls, bool playMode)
{
    if (GUIManagerHooks* gui = GetGUIManagerHooks())
        gui->ProcessInputEvents();
    GetBehaviourManager().Update();
    if (calls)
        calls->Update(DelayedCallManager::kRunDynamicFrame);
    if (playMode)
    {
        if (AnimationManagerHooks* animation = GetAnimationManagerHooks())
            animation->Update();
        CallManagerHook(kPhysicsManagerSlot, &GameManager::AfterUpdate);
        CallManagerHook(kNetworkManagerSlot, &GameManager::NetworkUpdate);
        CallManagerHook(kMasterServerInterfaceSlot, &GameManager::NetworkUpdate);
    }
    GetLateBehaviourManager().Update();
    if (calls)
        calls->Update(DelayedCallManager::kRunDynamicFrame);
    if (AudioManagerHooks* audio = GetAudioManagerHooks())
        audio->Update();
}

// Cameras, GUI repaint and end-of-frame calls, when the frame renders.
void RenderFrame(GfxDeviceFrameHooks* device, DelayedCallManager* calls, bool headless, bool render)
{
    RenderingFrameHooks* rendering = GetRenderingFrameHooks();
    if (!headless && render && IsDeviceValid(device))
    {
        if (rendering)
        {
            rendering->RenderOffscreenCameras();
            rendering->RenderCameras();
        }
        if (GUIManagerHooks* gui = GetGUIManagerHooks())
            gui->Repaint();
        if (calls)
            calls->Update(DelayedCallManager::kEndOfFrame);
        if (rendering)
            rendering->ClearIntermediateRenderers();
    }
    else if (device != nullptr && !device->IsValidState())
    {
        ReportLogMessage("Skipped rendering frame because GfxDevice is in invalid state (device lost)", 0,
                         OXBEL_LOG_FILE, 1571, kLogModeLog);
    }
}

// The previous frame's image is presented at the start of the next frame, never on the very first one.
void BeginPlayerFrame(GfxDeviceFrameHooks* device, bool headless)
{
    if (!headless)
        UpdateMouseInsideScreen(GetInputManagerPtr());
    if (!gFrame.firstFramePending && device)
    {
        if (!headless)
            device->PresentFrame();
        device->ResetFrameStats();
    }
    gFrame.firstFramePending = false;
    if (device)
        device->BeginFrame();
}
} // namespace

bool PlayerLoop(bool headless, bool render)
{
    if (gFrame.insideLoop)
    {
        ReportLogMessage("PlayerLoop called recursively!", 0, OXBEL_LOG_FILE, 1201, kLogModeError);
        return true;
    }
    gFrame.insideLoop = true;

    GfxDeviceFrameHooks* device = GetGfxDeviceFrameHooks();
    TimeManager& time = GetTimeManager();
    BeginPlayerFrame(device, headless);
    bool playMode = IsPlayMode();
    time.Update();
    LevelLoaderHooks* loader = GetLevelLoaderHooks();
    if (loader)
    {
        loader->UpdateWebStreams();
        loader->UpdatePreloadingForFrame();
    }
    RenderingFrameHooks* rendering = GetRenderingFrameHooks();
    if (rendering)
        rendering->SceneFrameUpdate(static_cast<short>(time.GetSceneFrameCounter()));
    time.IncrementSceneFrameCounter();
    if (rendering)
        rendering->GarbageCollectRenderBuffers();
    if (GUIManagerHooks* gui = GetGUIManagerHooks())
        gui->GarbageCollectTextMeshes();

    InputManager* input = GetInputManagerPtr();
    if (playMode && input)
        input->UpdateAxes();
    DelayedCallManager* calls = GetDelayedCallManagerPtr();
    if (calls)
        calls->Update(DelayedCallManager::kRunStartupFrame);
    if (std::fabs(time.GetTimeScale()) < 1e-6F)
        CallManagerHook(kPhysicsManagerSlot, &GameManager::ZeroTimeScaleUpdate);
    RunFixedSteps(time, calls, playMode);

    bool hadTextFieldInput = input && input->GetTextFieldInput();
    RunUpdates(calls, playMode);
    if (rendering)
        rendering->UpdateAllEmitters();
    if (playMode && render && IsDeviceValid(device))
        CallManagerHook(kPhysicsManagerSlot, &GameManager::BeforeRenderers);
    if (rendering)
        rendering->UpdateAllRenderers();
    if (rendering && render && IsDeviceValid(device))
        rendering->UpdateAllSkinning();
    DeliverQueuedPluginMessages(GetPluginMessageQueue());
    GetUpdateManager().Update();
    RenderFrame(device, calls, headless, render);
    if (rendering)
        rendering->ProcessPendingScreenshot();
    if (device)
        device->EndFrame();

    GetScreenManager().ApplyPendingChanges();
    if (input)
    {
        input->ResetFrameInput();
        // A text field took keyboard input this frame: the keys it consumed must not reach the game.
        if (input->GetTextFieldInput() && !hadTextFieldInput)
            input->ResetInput();
    }
    GetFrameArena().Purge(false);

    gFrame.insideLoop = false;
    return true;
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
    gLevel.dontDestroyOnLoad.insert(object ? object->GetInstanceID() : 0);
}

void ResetPlayerLoopState()
{
    gFrame = PlayerFrameState();
}
