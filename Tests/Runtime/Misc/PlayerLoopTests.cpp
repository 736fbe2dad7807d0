/*
 * Tests the player's per-frame loop by putting recording subclasses into every hook and manager
 * slot the loop reaches; each recorder appends a phase name to the shared gPhases list. Time comes
 * from a fake clock, so each Frame call advances gNow by the seconds given, clears the list,
 * optionally queues a screenshot and a plug-in message, runs PlayerLoop and returns the phases for
 * comparison with expected sequences. Camera drawing is inferred from the recording GL device's
 * clear count, and the screenshot from its failure log message, and Phase folds both into the same
 * list. SetUp installs everything in slot order and TearDown removes the hooks before destroying
 * the objects they point at.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Platform/GLES/RecordingGLES.h"
#include "Runtime/Allocator/FrameArena.h"
#include "Runtime/Allocator/LinearAllocator.h"
#include "Runtime/Allocator/OxbelDefaultAllocator.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderingFrameHooks.h"
#include "Runtime/GUI/GUIManagerHooks.h"
#include "Runtime/GameCode/BaseBehaviourManager.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/GfxDevice/GfxCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceFrameHooks.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/CaptureScreenshot.h"
#include "Runtime/Misc/ComponentUtility.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerGfxDeviceFrameHooks.h"
#include "Runtime/Misc/PluginMessageQueue.h"
#include "Runtime/Misc/ScreenManager.h"
#include "Runtime/Serialize/LevelLoaderHooks.h"
#include "Runtime/Utilities/ListNode.h"
#include "Tests/Runtime/Misc/PlayerTestClasses.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Global rather than a fixture member because the recorders are called from engine code with no
// fixture pointer; Frame clears it before each loop run and returns a copy.
std::vector<std::string> gPhases;
// Seconds read by the time manager; SetUp starts it at 100.0 and Frame adds exactly the delta a
// test passes, so frame timing is fully controlled.
double gNow = 0.0;
// Installed through TimeManager::SetClock so the time manager reads gNow instead of a real clock.
double FakeClock()
{
    return gNow;
}
// Cameras draw through the device: the clears they made show up as the "cameras" phase, before the next phase.
size_t gClearsSeen = 0;
void NoteCameraClears()
{
    RecordingGLES* gl = RecordingGLES::Current();
    // With no current recording device the count stays 0, so no "cameras" phase can be recorded.
    const size_t clears = gl ? gl->Count("Clear") : 0;
    // Example: gClearsSeen 3 and a count of 4 means a clear happened since the last recorded
    // phase, so "cameras" is inserted before the phase now being recorded.
    if (clears > gClearsSeen)
        gPhases.push_back("cameras");
    // Storing the latest count reports each batch of clears only once.
    gClearsSeen = clears;
}
void Phase(const std::string& name)
{
    // Checked first so that camera drawing lands before the phase whose hook noticed it, matching
    // "cameras" before "gui repaint" in kAfterFixedSteps.
    NoteCameraClears();
    gPhases.push_back(name);
}
// The frame's screenshot goes to a folder that does not exist: its failure report marks the phase.
void NoteScreenshotReport(const std::string& message, const std::string&, int)
{
    // Only this exact message counts; every other log message is ignored.
    if (message == "Failed to store screen shot")
        Phase("screenshot");
}

// Every subsystem the loop calls, recording the calls in order.
class RecordingSubsystems : public GUIManagerHooks,
                            public GfxDeviceFrameHooks,
                            public RenderingFrameHooks,
                            public LevelLoaderHooks,
                            public PluginMessageReceiver
{
public:
    // GUI
    void ProcessInputEvents() override { Phase("gui input"); }
    void Repaint() override { Phase("gui repaint"); }
    void GarbageCollectTextMeshes() override { Phase("text meshes gc"); }
    // Device
    void PresentFrame() override { Phase("present"); }
    void ResetFrameStats() override { Phase("reset stats"); }
    void BeginFrame() override { Phase("begin frame"); }
    void EndFrame() override { Phase("end frame"); }
    // Lets a test simulate a lost device by clearing deviceValid.
    bool IsValidState() override { return deviceValid; }
    // Rendering
    void SceneFrameUpdate(short counter) override { Phase("scene " + std::to_string(counter)); }
    void GarbageCollectRenderBuffers() override { Phase("render buffers gc"); }
    void UpdateAllEmitters() override { Phase("particles"); }
    void UpdateAllRenderers() override { Phase("renderers"); }
    void UpdateAllSkinning() override { Phase("skinning"); }
    void ClearIntermediateRenderers() override { Phase("clear intermediate"); }
    void SeedParticleGenerators(unsigned, unsigned, unsigned) override { Phase("seed particles"); }
    // Loading
    void CreatePersistentManager(const std::string&, const std::string&) override {}
    // The start-up hooks record nothing and report success, so only per-frame loading calls show
    // up in the phases.
    bool InitializeEngine() override { return true; }
    std::string PreloadGlobalManagers(const std::string&) override { return ""; }
    bool InitializeEngineGraphics() override { return true; }
    std::string LoadGlobalManagers(const std::string&) override { return ""; }
    void CreateSharedHiddenTransform() override {}
    void LoadFirstLevel() override {}
    void UpdateWebStreams() override { Phase("web streams"); }
    void UpdatePreloadingForFrame() override { Phase("preloading"); }
    // Reports no pending load.
    bool IsLoadingOrQueued() override { return false; }
    void UnloadSceneObjects() override { Phase("unload scene"); }
    void CompleteLevelLoad(const std::string&, const std::vector<int>&) override { Phase("complete level"); }
    void StopPreloadManager() override { Phase("stop preload"); }
    void CleanupPreloadManager() override { Phase("cleanup preload"); }
    void CleanupEngine() override { Phase("cleanup engine"); }
    void DeletePersistentManager() override { Phase("delete persistent manager"); }
    // Plug-in messages
    GameObject* FindActiveGameObject(const std::string&) override
    {
        // A posted plug-in message shows up when its receiver is looked up by name; no object is
        // returned.
        Phase("plugin messages");
        return nullptr;
    }
    bool SendMessageToScripts(GameObject&, const std::string&, const PluginValue&) override { return false; }

    // True by default; LostDeviceSkipsRenderingWithALogMessage sets it false.
    bool deviceValid = true;
};

// The animation manager, telling its animate-physics updates (inside a fixed step) from the frame ones.
class AnimationRecorder : public AnimationManager
{
public:
    AnimationRecorder() : AnimationManager(&GetDefaultAllocator(), kCreateObjectDefault) {}
    // Asks the time manager whether a fixed step is in progress, which is why kOneFixedStep holds
    // "animation physics" while the frame-level call records "animation".
    void Update() override { Phase(GetTimeManager().IsInsideFixedStep() ? "animation physics" : "animation"); }
};

// The audio manager in its slot, recording the loop's calls instead of driving a sound kit.
class RecordingAudio : public AudioManager
{
public:
    RecordingAudio() : AudioManager(&GetDefaultAllocator(), kCreateObjectDefault) {}
    void FixedUpdate() override { Phase("audio fixed"); }
    void Update() override { Phase("audio"); }
    // The pause state number is part of the name, e.g. "audio pause 1".
    void SetPauseState(int state) override { Phase("audio pause " + std::to_string(state)); }
};

// The physics, network and master-server managers as the loop sees them: GameManager hooks.
class RecordingManager : public GameManager
{
public:
    // One class serves three slots; every phase is prefixed with the name, so the network
    // manager's NetworkUpdate records "network network".
    explicit RecordingManager(const char* name)
        : GameManager(&GetDefaultAllocator(), kCreateObjectDefault), m_Name(name)
    {
    }
    void AfterUpdate() override { Phase(m_Name + " after update"); }
    void BeforeFixedSteps() override { Phase(m_Name + " before fixed steps"); }
    void BeforeRenderers() override { Phase(m_Name + " before renderers"); }
    void FixedStep() override { Phase(m_Name + " step"); }
    void AfterFixedSteps() override { Phase(m_Name + " after fixed steps"); }
    void ZeroTimeScaleUpdate() override { Phase(m_Name + " zero time scale"); }
    void NetworkUpdate() override { Phase(m_Name + " network"); }

private:
    std::string m_Name;
};

// A native behaviour in one of the four update lists.
class ListedBehaviour : public Behaviour
{
public:
    // The manager is taken as a function and only called in AddToManager, so fixture members can
    // be built before SetUp runs InitializeBehaviourManagers; the list node points back at this
    // behaviour.
    ListedBehaviour(BaseBehaviourManager& (*manager)(), const char* name)
        : Behaviour(&GetDefaultAllocator(), kCreateObjectDefault), m_Manager(manager), m_Name(name), m_Node(this)
    {
    }
    // Unlinks the node so no update list keeps a pointer to a destroyed behaviour.
    ~ListedBehaviour() override { ListNode::RemoveFromList(m_Node); }
    // All three callbacks record the same name; each behaviour sits in just one list, so the name
    // tells which list ran.
    void Update() override { Phase(m_Name); }
    void FixedUpdate() override { Phase(m_Name); }
    void LateUpdate() override { Phase(m_Name); }
    void AddToManager() override { m_Manager().AddBehaviour(m_Node, 0); }
    void RemoveFromManager() override { ListNode::RemoveFromList(m_Node); }

private:
    BaseBehaviourManager& (*m_Manager)();
    std::string m_Name;
    ListNode m_Node;
};

void RecordDelayedCall(Object*, void* userData)
{
    // userData is the call's name from kCalls, recorded unchanged as its phase.
    Phase(static_cast<const char*>(userData));
}

// Default managers created in code, the recording subsystems installed, one behaviour per list and one delayed
// call per update point (repeating with a negative rate, so each runs at every matching point).
class PlayerLoopTest : public testing::Test
{
protected:
    void SetUp() override
    {
        EnsurePlayerTestClassesRegistered();
        ResetPlayerLoopState();
        gPhases.clear();
        // A non-zero start; ResetTime below reads this value, so the first frame counts as time 0.
        gNow = 100.0;
        time = static_cast<TimeManager*>(Produce(ClassID(TimeManager), 0, nullptr, kCreateObjectDefault));
        // The clock is set before ResetTime so the reset reads the fake clock.
        time->SetClock(&FakeClock);
        time->ResetTime();
        SetManagerPtrInContext(kTimeManagerSlot, time);
        input = static_cast<InputManager*>(Produce(ClassID(InputManager), 0, nullptr, kCreateObjectDefault));
        SetManagerPtrInContext(kInputManagerSlot, input);
        calls =
            static_cast<DelayedCallManager*>(Produce(ClassID(DelayedCallManager), 0, nullptr, kCreateObjectDefault));
        SetManagerPtrInContext(kDelayedCallManagerSlot, calls);
        SetManagerPtrInContext(kPhysicsManagerSlot, &physics);
        SetManagerPtrInContext(kNetworkManagerSlot, &network);
        SetManagerPtrInContext(kMasterServerInterfaceSlot, &masterServer);
        // Must precede enabling any ListedBehaviour, whose AddToManager calls these managers.
        InitializeBehaviourManagers();
        SetManagerPtrInContext(kAudioManagerSlot, &audio);
        SetGUIManagerHooks(&subsystems);
        SetGfxDeviceFrameHooks(&subsystems);
        SetRenderingFrameHooks(&subsystems);
        SetManagerPtrInContext(kAnimationManagerSlot, &animation);
        SetLevelLoaderHooks(&subsystems);
        SetPluginMessageReceiver(&subsystems);
        // The object passed as owner of every delayed call.
        target = Produce(ClassID(GameObject), 0, nullptr, kCreateObjectDefault);
    }
    // A screen camera on a recording device, so that the frame's camera pass is seen, and a screenshot asked for
    // in every frame.
    void WatchCamerasAndScreenshots()
    {
        // Graphics caps are reset to defaults before the device is created from them.
        GetGraphicsCaps() = GfxCaps();
        device.reset(GfxDevice::Create());
        SetGfxDevice(device.get());
        renderManager = static_cast<RenderManager*>(Produce(ClassID(RenderManager), 0, nullptr, kCreateObjectDefault));
        SetManagerPtrInContext(kRenderManagerSlot, renderManager);
        // A game object with Transform and Camera components gives the frame a camera to draw,
        // whose clears become the "cameras" phase.
        camera = &CreateGameObject("Camera", {"Transform", "Camera"});
        SetLogCallback(&NoteScreenshotReport, true);
    }
    void TearDown() override
    {
        // Hooks are removed first, so nothing the loop can reach still points at fixture members
        // that are destroyed afterwards.
        SetManagerPtrInContext(kAudioManagerSlot, nullptr);
        SetGUIManagerHooks(nullptr);
        SetGfxDeviceFrameHooks(nullptr);
        SetRenderingFrameHooks(nullptr);
        SetManagerPtrInContext(kAnimationManagerSlot, nullptr);
        SetLevelLoaderHooks(nullptr);
        SetPluginMessageReceiver(nullptr);
        CleanupBehaviourManagers();
        SetManagerPtrInContext(kPhysicsManagerSlot, nullptr);
        SetManagerPtrInContext(kNetworkManagerSlot, nullptr);
        SetManagerPtrInContext(kMasterServerInterfaceSlot, nullptr);
        // Set only when WatchCamerasAndScreenshots ran; each object is unhooked from its slot
        // before it is destroyed, and the device is detached before it is freed.
        if (camera)
        {
            SetLogCallback(nullptr, false);
            DestroyGameObjectHierarchy(*camera);
            SetManagerPtrInContext(kRenderManagerSlot, nullptr);
            DestroySingleObject(renderManager);
            SetGfxDevice(nullptr);
            device.reset();
        }
        // Objects made by Produce are destroyed in reverse order of creation.
        DestroySingleObject(target);
        DestroySingleObject(calls);
        DestroySingleObject(input);
        DestroySingleObject(time);
    }

    void AddEveryListAndDelayedCall()
    {
        // Enabling each behaviour puts it into its update list.
        for (ListedBehaviour* behaviour : {&fixedUpdate, &update, &lateUpdate, &genericUpdate})
            behaviour->UpdateEnabledState(true);
        const struct
        {
            const char* name;
            int mode;
        } kCalls[] = {{"calls startup", DelayedCallManager::kRunStartupFrame},
                      {"calls fixed", DelayedCallManager::kRunFixedStep},
                      {"calls frame", DelayedCallManager::kRunDynamicFrame},
                      {"calls end of frame", DelayedCallManager::kEndOfFrame}};
        // A time of -1 makes each call due at once; the mode picks the update point where it runs,
        // and the const_cast only suits the void* parameter, since RecordDelayedCall only reads
        // it.
        for (const auto& call : kCalls)
            calls->CallDelayed(&RecordDelayedCall, target, -1.0F, const_cast<char*>(call.name), -1.0F, nullptr,
                               call.mode);
    }
    std::vector<std::string> Frame(double seconds, bool headless = false, bool render = true)
    {
        // The clock moves before the loop, so the loop sees exactly this delta.
        gNow += seconds;
        gPhases.clear();
        // Clears from earlier frames or set-up are not counted as this frame's camera pass.
        gClearsSeen = gl.Count("Clear");
        if (camera)
            QueueScreenshot("no-such-folder/shot.png");
        if (postPluginMessage)
            GetPluginMessageQueue().Post("Receiver", "Method", "");
        // headless and render are passed straight to the loop; the list returned holds only this
        // frame's phases.
        PlayerLoop(headless, render);
        return gPhases;
    }

    bool postPluginMessage = false; // the recording receiver notes its delivery as a phase
    TimeManager* time = nullptr;
    InputManager* input = nullptr;
    DelayedCallManager* calls = nullptr;
    Object* target = nullptr;
    // Members are constructed before SetUp installs them, and their addresses stay fixed for the
    // whole test.
    RecordingAudio audio;
    RecordingManager physics{"physics"};
    RecordingManager network{"network"};
    RecordingManager masterServer{"master server"};
    RecordingSubsystems subsystems;
    RecordingGLES gl;
    std::unique_ptr<GfxDevice> device;
    RenderManager* renderManager = nullptr;
    GameObject* camera = nullptr;
    AnimationRecorder animation;
    // One behaviour per update list, each named as the phase it records.
    ListedBehaviour fixedUpdate{&GetFixedBehaviourManager, "FixedUpdate"};
    ListedBehaviour update{&GetBehaviourManager, "Update"};
    ListedBehaviour lateUpdate{&GetLateBehaviourManager, "LateUpdate"};
    ListedBehaviour genericUpdate{&GetUpdateManager, "generic Update"};
};

typedef std::vector<std::string> Phases;

// The phases after the fixed steps, the same in every rendered frame.
const Phases kAfterFixedSteps = {
    "physics after fixed steps",
    "gui input",
    "Update",
    "calls frame",
    "animation",
    "physics after update",
    "network network",
    "master server network",
    "LateUpdate",
    "calls frame",
    "audio",
    "particles",
    "physics before renderers",
    "renderers",
    "skinning",
    "plugin messages",
    "generic Update",
    "cameras",
    "gui repaint",
    "calls end of frame",
    "clear intermediate",
    "screenshot",
    "end frame",
};

// Phases of a single fixed step, in order; a frame taking n steps holds this sequence n times.
const Phases kOneFixedStep = {"audio fixed", "FixedUpdate", "animation physics", "physics step", "calls fixed"};

// Joins the parts in order: {{"a"}, {"b", "c"}} gives {"a", "b", "c"}.
Phases Concat(std::initializer_list<Phases> parts)
{
    Phases all;
    for (const Phases& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST_F(PlayerLoopTest, FramesRunTheirPhasesInOrderAndPresentFromTheSecondFrameOn)
{
    // "calls frame" appears twice in kAfterFixedSteps because the frame-mode delayed call runs at
    // two update points of one frame.
    AddEveryListAndDelayedCall();
    WatchCamerasAndScreenshots();
    postPluginMessage = true;
    // Frame 1 stays at time 0 and takes the one fixed step at fixed time 0; nothing is presented yet.
    Phases first = Concat({{"begin frame", "web streams", "preloading", "scene 0", "render buffers gc",
                            "text meshes gc", "calls startup", "physics before fixed steps"},
                           kOneFixedStep,
                           kAfterFixedSteps});
    // The first frame begins with "begin frame": there is no earlier image to present.
    EXPECT_EQ(Frame(0.0), first);
    // Frame 2 resynchronises to 0.02 s: one fixed step.
    Frame(0.02);
    // Frame 3 is 0.05 s later: two fixed steps catch up, with one before-fixed-steps hook.
    Phases third = Concat({{"present", "reset stats", "begin frame", "web streams", "preloading", "scene 2",
                            "render buffers gc", "text meshes gc", "calls startup", "physics before fixed steps"},
                           kOneFixedStep,
                           kOneFixedStep,
                           kAfterFixedSteps});
    EXPECT_EQ(Frame(0.05), third);
}

// A run that ends after a frame presents that frame's image by itself, since no next frame will.
TEST_F(PlayerLoopTest, TheLastFrameIsPresentedOnRequestButNothingBeforeTheFirstFrame)
{
    PresentLastPlayerFrame();
    // Nothing has been drawn yet, so nothing is presented.
    EXPECT_EQ(gPhases, Phases{});
    Frame(0.0);
    gPhases.clear();
    PresentLastPlayerFrame();
    // After one frame, exactly one present is issued.
    EXPECT_EQ(gPhases, Phases{"present"});
}

TEST_F(PlayerLoopTest, HeadlessFramesNeitherPresentNorRender)
{
    AddEveryListAndDelayedCall();
    // A first frame is run so that the second would have an image to present if it were not
    // headless.
    Frame(0.0, true);
    Phases phases = Frame(0.01, true);
    for (const char* skipped : {"present", "cameras", "gui repaint", "calls end of frame"})
        EXPECT_EQ(std::count(phases.begin(), phases.end(), skipped), 0) << skipped;
    // Headless frames still reset stats and update renderers once each.
    EXPECT_EQ(std::count(phases.begin(), phases.end(), "reset stats"), 1);
    EXPECT_EQ(std::count(phases.begin(), phases.end(), "renderers"), 1);
}

TEST_F(PlayerLoopTest, LostDeviceSkipsRenderingWithALogMessage)
{
    subsystems.deviceValid = false;
    LogCapture capture;
    Phases phases = Frame(0.0);
    EXPECT_TRUE(capture.Contains("Skipped rendering frame because GfxDevice is in invalid state (device lost)"));
    // With an invalid device, skinning, the before-renderers hook and the camera pass are all left
    // out.
    for (const char* skipped : {"cameras", "skinning", "physics before renderers"})
        EXPECT_EQ(std::count(phases.begin(), phases.end(), skipped), 0) << skipped;
}

TEST_F(PlayerLoopTest, ZeroTimeScaleRunsThePausedPhysicsHookEveryFrame)
{
    time->SetTimeScale(0.0F);
    for (int frame = 0; frame < 3; ++frame)
    {
        // Each frame advances the clock by 0.02 s, but time scale 0 keeps game time standing.
        Phases phases = Frame(0.02);
        EXPECT_EQ(std::count(phases.begin(), phases.end(), "physics zero time scale"), 1) << frame;
        // Only the first frame after the reset takes its fixed step at time 0; standing time takes none.
        EXPECT_EQ(std::count(phases.begin(), phases.end(), "physics step"), frame == 0 ? 1 : 0) << frame;
    }
}

class ReenteringBehaviour : public ListedBehaviour
{
public:
    ReenteringBehaviour() : ListedBehaviour(&GetBehaviourManager, "reenter") {}
    // Calls the loop from inside a running frame to hit the recursion guard; it replaces Update,
    // so no "reenter" phase is recorded.
    void Update() override { PlayerLoop(true, false); }
};

TEST_F(PlayerLoopTest, NestedCallIsRefusedAndTheRunningFrameContinues)
{
    ReenteringBehaviour reentering;
    reentering.UpdateEnabledState(true);
    LogCapture capture;
    Phases phases = Frame(0.0);
    // Exactly one log entry: the nested call reports once and the outer frame logs nothing else.
    ASSERT_EQ(capture.Count(), 1u);
    EXPECT_EQ(capture.Entries()[0].message, "PlayerLoop called recursively!");
    // The outer frame ran on to its last phase after the nested call was refused.
    EXPECT_EQ(phases.back(), "end frame");
    capture.Clear();
    Frame(0.02);
    EXPECT_EQ(capture.Count(), 1u); // the guard was released at the end of the frame
}

TEST_F(PlayerLoopTest, FrameArenaKeepsOneRewoundBlockAcrossFrames)
{
    LinearAllocator& arena = GetFrameArena();
    for (int frame = 0; frame < 3; ++frame)
    {
        // Two allocations of a full block each need at least two blocks, so the frame must drop
        // the extra block and rewind the one kept.
        arena.Allocate(kFrameArenaBlockSize, 16);
        arena.Allocate(kFrameArenaBlockSize, 16);
        Frame(0.02);
        EXPECT_EQ(arena.GetBlockCount(), 1u);
        EXPECT_EQ(arena.GetUsedBytes(), 0u);
    }
}

TEST_F(PlayerLoopTest, ManyFramesRunWithDefaultManagersAndNothingInstalled)
{
    // Only these slots and hooks are cleared; the time, input, delayed-call, network and
    // master-server managers and the plug-in receiver stay in place.
    SetManagerPtrInContext(kAudioManagerSlot, nullptr);
    SetGUIManagerHooks(nullptr);
    SetGfxDeviceFrameHooks(nullptr);
    SetRenderingFrameHooks(nullptr);
    SetManagerPtrInContext(kAnimationManagerSlot, nullptr);
    SetLevelLoaderHooks(nullptr);
    SetManagerPtrInContext(kPhysicsManagerSlot, nullptr);
    AddEveryListAndDelayedCall();
    // 100 frames of 1/30 s give about 3.33 s, so the current time passes 3.0 and the scene counter
    // reaches 100.
    for (int frame = 0; frame < 100; ++frame)
        Frame(1.0 / 30.0);
    EXPECT_GT(time->GetCurTime(), 3.0);
    EXPECT_EQ(time->GetSceneFrameCounter(), 100);
}
TEST_F(PlayerLoopTest, FrameWithoutATimeManagerIsRefusedWithAReport)
{
    SetManagerPtrInContext(kTimeManagerSlot, nullptr);
    LogCapture capture;
    // The refused call still returns true, and it reports the missing manager through the log.
    EXPECT_TRUE(PlayerLoop(true, false));
    EXPECT_TRUE(capture.Contains("PlayerLoop needs the time manager"));
    // A one-second call run straight through the delayed-call manager while no time manager is
    // set; the empty phase list shows it did not run here.
    calls->CallDelayed(&RecordDelayedCall, target, 1.0F, const_cast<char*>("late"), 0.0F, nullptr,
                       DelayedCallManager::kRunDynamicFrame);
    calls->Update(DelayedCallManager::kRunDynamicFrame);
    SetManagerPtrInContext(kTimeManagerSlot, time);
    EXPECT_TRUE(gPhases.empty());
    Frame(0.0);
    // The next frame runs normally once the time manager is back.
    EXPECT_FALSE(gPhases.empty()); // a refused frame leaves no guard behind
}

TEST_F(PlayerLoopTest, GameObjectsCreatedInCodeUpdateUntilDeactivatedOrDestroyed)
{
    // TestUpdater appends its object's name to this shared list on each update.
    std::vector<std::string>& updates = TestUpdater::Updates();
    GameObject& a = CreateGameObject("A", {"TestUpdater"});
    GameObject& b = CreateGameObject("B", {"TestUpdater"});
    GameObject& c = CreateGameObject("C", {"TestUpdater"});
    int aID = a.GetInstanceID();
    int cID = c.GetInstanceID();
    TestUpdater& aUpdater = *static_cast<TestUpdater*>(FindComponentOfClass(a, TestUpdater::kClassID));
    updates.clear();
    Frame(0.0);
    // Objects update in creation order.
    EXPECT_EQ(updates, (std::vector<std::string>{"A", "B", "C"}));

    // A destroys C before its turn and deactivates B: neither runs, and the walk goes on.
    aUpdater.onUpdate = [&]
    {
        // C is destroyed immediately, before its turn in this frame's walk, and B is deactivated
        // from script.
        DestroyObjectImmediate(&c);
        b.Deactivate(kDeactivateByScript);
    };
    updates.clear();
    Frame(0.02);
    EXPECT_EQ(updates, (std::vector<std::string>{"A"}));
    // The destroyed object's instance ID no longer resolves.
    EXPECT_EQ(InstanceIDToObject(cID), nullptr);

    // B comes back at the end of the list; A asks for its own destruction, due in this frame's per-frame calls.
    aUpdater.onUpdate = [&] { DestroyObjectDelayed(&a, 0.0F); };
    b.Activate();
    updates.clear();
    Frame(0.02);
    EXPECT_EQ(updates, (std::vector<std::string>{"A", "B"}));
    // By the end of the frame A is gone.
    EXPECT_EQ(InstanceIDToObject(aID), nullptr);
    updates.clear();
    Frame(0.02);
    EXPECT_EQ(updates, (std::vector<std::string>{"B"}));
    DestroyObjectImmediate(&b);
}
} // namespace

namespace
{
TEST_F(PlayerLoopTest, EngineDeviceHooksAreInstalledOnlyForAnExistingDeviceAndNeverOverOthers)
{
    // Refused because SetUp installed the recording hooks.
    EXPECT_FALSE(InstallPlayerGfxDeviceFrameHooks()); // other hooks are installed
    SetGfxDeviceFrameHooks(nullptr);
    // Refused again, this time because no device exists in this process.
    EXPECT_FALSE(InstallPlayerGfxDeviceFrameHooks()); // no device in this process
    EXPECT_EQ(GetGfxDeviceFrameHooks(), nullptr);
    // A hooks object without a device reports an invalid state; present and reset are called with
    // no device and must simply return.
    PlayerGfxDeviceFrameHooks withoutDevice;
    EXPECT_FALSE(withoutDevice.IsValidState());
    withoutDevice.PresentFrame();
    withoutDevice.ResetFrameStats();
}
} // namespace

namespace
{
TEST_F(PlayerLoopTest, MouseInsideScreenIncludesBothEdgesAndIsLeftAloneWhenHeadless)
{
    ScreenManager& screen = GetScreenManager();
    float width = static_cast<float>(screen.GetWidth()), height = static_cast<float>(screen.GetHeight());
    ASSERT_GT(width, 1.0F);
    struct Case
    {
        float x, y;
        bool inside;
    };
    // Both edges count as inside: (0, 0) and (width, height) are inside, while half a pixel or one
    // pixel past any edge is outside.
    const Case kCases[] = {{0, 0, true},
                           {width, height, true},
                           {width / 2, height / 2, true},
                           {width + 0.5F, 1, false},
                           {-0.5F, 1, false},
                           {1, height + 0.5F, false},
                           {1, -1, false}};
    for (const Case& c : kCases)
    {
        input->SetMousePosition(c.x, c.y);
        Frame(0.02);
        EXPECT_EQ(screen.GetMouseInsideScreen(), c.inside) << c.x << ", " << c.y;
    }
    // The flag is set by hand and the mouse moved off screen, then a headless frame must leave the
    // flag untouched.
    screen.SetMouseInsideScreen(true);
    input->SetMousePosition(-10, -10);
    Frame(0.02, true);
    EXPECT_TRUE(screen.GetMouseInsideScreen());
}
} // namespace
