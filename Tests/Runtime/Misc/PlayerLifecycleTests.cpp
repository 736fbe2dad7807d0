#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Allocator/OxbelDefaultAllocator.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/Camera/RenderingFrameHooks.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/ComponentUtility.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Serialize/LevelLoaderHooks.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Tests/Runtime/Misc/PlayerTestClasses.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Cleared in SetUp; tests compare it whole, so both the order and the count of the entries matter.
std::vector<std::string> gEvents;

// The component class that listens to the player's messages in these tests; any concrete component will do.
const int kListenerClassID = ClassID(Light);
// When set by a test, each quit notice a listener hears asks the input manager to cancel the quit.
bool gCancelQuit = false;

void HeardPause(Object* receiver, int, MessageData& data)
{
    gEvents.push_back(std::string(static_cast<Component*>(receiver)->GetName()) + " pause " +
                      (data.GetBool() ? "true" : "false"));
}
void HeardQuit(Object* receiver, int, MessageData&)
{
    gEvents.push_back(std::string(static_cast<Component*>(receiver)->GetName()) + " quit");
    if (gCancelQuit)
        GetInputManager().CancelQuitApplication();
}
void HeardLevel(Object* receiver, int, MessageData& data)
{
    gEvents.push_back(std::string(static_cast<Component*>(receiver)->GetName()) + " level " +
                      std::to_string(data.GetInt()));
}

// Message registration is process-wide, so the static flag makes it run only once across all
// tests. The callbacks are registered after the identifiers are set up and before the handlers are
// built.
void SetUpMessagesOnce()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    GameObject::InitializeMessageIdentifiers();
    RegisterMessageCallback(kListenerClassID, kOnApplicationPause, &HeardPause, kMessageParameterBool);
    RegisterMessageCallback(kListenerClassID, kOnApplicationQuit, &HeardQuit, 0);
    RegisterMessageCallback(kListenerClassID, kOnLevelWasLoaded, &HeardLevel, kMessageParameterInt);
    GameObject::InitializeMessageHandlers();
}

// The audio manager in its slot, recording the pause states it is given.
class LifecycleAudio : public AudioManager
{
public:
    LifecycleAudio() : AudioManager(&GetDefaultAllocator(), kCreateObjectDefault) {}
    // Logs the raw state number; the pause test's expected entries show suspended as 2, running as
    // 0 and paused as 1.
    void SetPauseState(int state) override { gEvents.push_back("audio " + std::to_string(state)); }
};

class RecordingLifecycle : public LevelLoaderHooks, public RenderingFrameHooks
{
public:
    // Loading: the unload destroys every game object not marked to survive.
    void CreatePersistentManager(const std::string& dataFolder, const std::string& builtinResources) override
    {
        gEvents.push_back("persistent manager " + dataFolder + " " + builtinResources);
    }
    bool InitializeEngine() override
    {
        gEvents.push_back("initialize engine");
        return engineStarts;
    }
    std::string PreloadGlobalManagers(const std::string& path) override
    {
        gEvents.push_back("preload " + path);
        return preloadError;
    }
    bool InitializeEngineGraphics() override
    {
        gEvents.push_back("initialize graphics");
        return graphicsStarts;
    }
    std::string LoadGlobalManagers(const std::string& path) override
    {
        gEvents.push_back("load managers " + path);
        return loadError;
    }
    void CreateSharedHiddenTransform() override { gEvents.push_back("hidden transform"); }
    void LoadFirstLevel() override { gEvents.push_back("first level"); }
    void UpdateWebStreams() override {}
    void UpdatePreloadingForFrame() override {}
    bool IsLoadingOrQueued() override { return false; }
    void UnloadSceneObjects() override
    {
        std::vector<Object*> gameObjects;
        FindObjectsOfType(ClassID(GameObject), &gameObjects);
        for (Object* object : gameObjects)
        {
            GameObject* gameObject = static_cast<GameObject*>(object);
            // Logs a kept object's active flag at unload time: the level-switch test expects
            // "inactive" here, although the object is active once the switch ends.
            if ((gameObject->GetHideFlags() & kDontUnloadUnusedAsset) != 0)
                gEvents.push_back(std::string("keep ") + gameObject->GetName() +
                                  (gameObject->IsActive() ? " active" : " inactive"));
            else
                DestroyObjectImmediate(gameObject, true);
        }
    }
    void CompleteLevelLoad(const std::string& path, const std::vector<int>& ids) override
    {
        gEvents.push_back("complete " + path + " " + std::to_string(ids.size()));
    }
    void StopPreloadManager() override { gEvents.push_back("stop preload"); }
    void CleanupPreloadManager() override { gEvents.push_back("cleanup preload"); }
    void CleanupEngine() override { gEvents.push_back("cleanup engine"); }
    void DeletePersistentManager() override { gEvents.push_back("delete persistent manager"); }
    // Rendering: only the re-seeding matters here.
    void SceneFrameUpdate(short) override {}
    void GarbageCollectRenderBuffers() override {}
    void UpdateAllEmitters() override {}
    void UpdateAllRenderers() override {}
    void UpdateAllSkinning() override {}
    void ClearIntermediateRenderers() override {}
    // The three numbers are joined with no separator, so "seed 235" reads as 2, 3 and 5 only while
    // each value is a single digit.
    void SeedParticleGenerators(unsigned animator, unsigned ellipsoid, unsigned emitter) override
    {
        gEvents.push_back("seed " + std::to_string(animator) + std::to_string(ellipsoid) + std::to_string(emitter));
    }

    // The defaults make every start-up step succeed; the start-up cases switch one of them to a
    // failure at a time.
    bool engineStarts = true;
    bool graphicsStarts = true;
    std::string preloadError;
    std::string loadError;
};

// Used for both the network and the master-server slots; the name tells their quit entries apart.
class RecordingNetwork : public GameManager
{
public:
    explicit RecordingNetwork(const char* name)
        : GameManager(&GetDefaultAllocator(), kCreateObjectDefault), m_Name(name)
    {
    }
    void ApplicationQuit() override { gEvents.push_back(m_Name + " quit"); }

private:
    std::string m_Name;
};

// Global managers created in code and two listening game objects.
class PlayerLifecycleTest : public testing::Test
{
protected:
    void SetUp() override
    {
        EnsurePlayerTestClassesRegistered();
        SetUpMessagesOnce();
        ResetPlayerLoopState();
        ResetLevelState(0);
        gEvents.clear();
        gCancelQuit = false;
        // The nested ternaries map each slot to its position in kClassIDs, so both must keep the
        // same order.
        for (int slot : {kTimeManagerSlot, kInputManagerSlot, kBuildSettingsSlot, kPlayerSettingsSlot})
        {
            static const int kClassIDs[] = {ClassID(TimeManager), ClassID(InputManager), ClassID(BuildSettings),
                                            ClassID(PlayerSettings)};
            int index = slot == kTimeManagerSlot     ? 0
                        : slot == kInputManagerSlot  ? 1
                        : slot == kBuildSettingsSlot ? 2
                                                     : 3;
            GameManager* manager =
                static_cast<GameManager*>(Produce(kClassIDs[index], 0, nullptr, kCreateObjectDefault));
            SetManagerPtrInContext(slot, manager);
            managers.push_back(manager);
        }
        SetManagerPtrInContext(kNetworkManagerSlot, &network);
        SetManagerPtrInContext(kMasterServerInterfaceSlot, &masterServer);
        SetManagerPtrInContext(kAudioManagerSlot, &audio);
        SetLevelLoaderHooks(&recorder);
        SetRenderingFrameHooks(&recorder);
        // Kept is created before Scene, which is why broadcasts reach Scene first.
        kept = &CreateGameObject("Kept", {"Light"});
        scene = &CreateGameObject("Scene", {"Light"});
    }
    void TearDown() override
    {
        SetManagerPtrInContext(kAudioManagerSlot, nullptr);
        SetLevelLoaderHooks(nullptr);
        SetRenderingFrameHooks(nullptr);
        std::vector<Object*> gameObjects;
        FindObjectsOfType(ClassID(GameObject), &gameObjects);
        for (Object* gameObject : gameObjects)
            DestroyObjectImmediate(gameObject, true);
        SetManagerPtrInContext(kNetworkManagerSlot, nullptr);
        SetManagerPtrInContext(kMasterServerInterfaceSlot, nullptr);
        for (GameManager* manager : managers)
            DestroySingleObject(manager);
        ResetPlayerLoopState();
    }

    std::vector<GameManager*> managers;
    RecordingNetwork network{"network"};
    RecordingNetwork masterServer{"master server"};
    RecordingLifecycle recorder;
    LifecycleAudio audio;
    GameObject* kept = nullptr;
    GameObject* scene = nullptr;
};

typedef std::vector<std::string> Events;

TEST_F(PlayerLifecycleTest, PauseStatesTellAudioAndScriptsOnlyWhenTheyChange)
{
    SetPlayerPause(kPlayerSuspended);
    EXPECT_EQ(IsPlayerPaused(), kPlayerSuspended);
    SetPlayerPause(kPlayerPaused); // ignored while suspended
    EXPECT_EQ(IsPlayerPaused(), kPlayerSuspended);
    SetPlayerPause(kPlayerRunning);
    // Going from running to paused tells only audio (state 1), and the repeated request changes
    // nothing and logs nothing. Only suspending sends the scripts "pause true".
    SetPlayerPause(kPlayerPaused);
    SetPlayerPause(kPlayerPaused);
    SetPlayerPause(kPlayerRunning);
    // Game objects created at run time hear broadcasts newest first.
    EXPECT_EQ(gEvents, (Events{"audio 2", "Scene pause true", "Kept pause true", "audio 0", "Scene pause false",
                               "Kept pause false", "audio 1", "audio 0", "Scene pause false", "Kept pause false"}));
}

TEST_F(PlayerLifecycleTest, PauseBeforeTheGlobalManagersAreLoadedDoesNothing)
{
    // Without build settings the global managers count as not loaded yet: the state stays running
    // and nothing is logged.
    SetManagerPtrInContext(kBuildSettingsSlot, nullptr);
    SetPlayerPause(kPlayerSuspended);
    EXPECT_EQ(IsPlayerPaused(), kPlayerRunning);
    EXPECT_TRUE(gEvents.empty());
}

TEST_F(PlayerLifecycleTest, ResumedTimeAdvancesByOneScaledStep)
{
    TimeManager& time = GetTimeManager();
    time.Update();
    time.Update();
    double before = time.GetCurTime();
    SetPlayerPause(kPlayerSuspended);
    SetPlayerPause(kPlayerRunning);
    time.Update();
    // One 0.02 step is expected after the resume, however long the player stayed suspended.
    EXPECT_NEAR(time.GetCurTime() - before, 0.02, 1e-9);
}

TEST_F(PlayerLifecycleTest, ScriptsCanCancelAQuitUnlessItIsForced)
{
    gCancelQuit = true;
    // A cancelled quit returns false after both listeners have heard it.
    EXPECT_FALSE(NotifyPlayerQuit(false));
    EXPECT_EQ(gEvents, (Events{"Scene quit", "Kept quit"}));
    gEvents.clear();
    // Cleanup that is not forced honours the cancel: it returns false and the player keeps
    // running.
    EXPECT_FALSE(PlayerCleanup(false, false));
    EXPECT_EQ(IsPlayerPaused(), kPlayerRunning);
    gEvents.clear();
    // Forced cleanup ignores the cancel. It notifies scripts, then the network and the master
    // server, then stops and cleans up preloading, and deletes the persistent manager. It leaves
    // the player suspended.
    EXPECT_TRUE(PlayerCleanup(false, true));
    EXPECT_EQ(gEvents, (Events{"Scene quit", "Kept quit", "network quit", "master server quit", "stop preload",
                               "cleanup preload", "delete persistent manager"}));
    EXPECT_EQ(IsPlayerPaused(), kPlayerSuspended);
}

TEST_F(PlayerLifecycleTest, QuitBeforeThePlayerSettingsExistSendsNothing)
{
    SetManagerPtrInContext(kPlayerSettingsSlot, nullptr);
    // Without player settings the quit goes ahead (true) but no one is told.
    EXPECT_TRUE(NotifyPlayerQuit(false));
    EXPECT_TRUE(gEvents.empty());
}

TEST_F(PlayerLifecycleTest, LevelSwitchKeepsMarkedObjectsActiveAndTellsThemTheNewLevel)
{
    Component* keptLight = FindComponentOfClass(*kept, ClassID(Light));
    int keptLightID = keptLight->GetInstanceID();
    int sceneID = scene->GetInstanceID();
    DontDestroyOnLoad(kept);
    DontDestroyOnLoad(nullptr);
    // The unload keeps Kept and destroys Scene; two ids reach CompleteLevelLoad. Only Kept hears
    // level 3, and the particle generators are re-seeded last.
    FinishLevelLoad(3, "level3", {10, 12});
    EXPECT_EQ(gEvents, (Events{"keep Kept inactive", "complete level3 2", "Kept level 3", "seed 235"}));
    EXPECT_EQ(InstanceIDToObject(sceneID), nullptr);
    EXPECT_TRUE(kept->IsActive());
    // The survive flag is cleared again after the switch, both on the game object and on its
    // light.
    EXPECT_EQ(kept->GetHideFlags() & kDontUnloadUnusedAsset, 0);
    ASSERT_EQ(InstanceIDToObject(keptLightID),
              static_cast<Object*>(keptLight)); // referenced by the kept object, so it survives too
    EXPECT_EQ(keptLight->GetHideFlags() & kDontUnloadUnusedAsset, 0);
    EXPECT_EQ(GetLoadedLevel(), 3);
    EXPECT_EQ(GetPlayerLevelState().dontDestroyOnLoad.size(), 2u);
}
} // namespace

namespace
{
TEST_F(PlayerLifecycleTest, StartUpRunsTheEngineStepsInOrderAndPrintsEachFailure)
{
    char pattern[] = "/tmp/oxbel-start-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string data = pattern;
    LogCapture capture;
    // With no mainData file, start-up fails with that line before any hook is called.
    EXPECT_FALSE(PlayerInitEngineNoGraphics(data, "/app"));
    EXPECT_EQ(capture.Console(), "No mainData file was found, quitting player!\n");
    EXPECT_TRUE(gEvents.empty());

    WriteBytesToFile("x", 1, JoinPath(data, "mainData"));
    EXPECT_TRUE(PlayerInitEngineNoGraphics(data, "/app"));
    EXPECT_TRUE(PlayerInitEngineGraphics());
    // The built-in resources path is the application folder followed by "/Data/oxbel default
    // resources".
    EXPECT_EQ(gEvents,
              (Events{"persistent manager " + data + " /app/Data/oxbel default resources", "initialize engine",
                      "preload mainData", "initialize graphics", "load managers mainData", "hidden transform"}));

    struct Case
    {
        bool engineStarts;
        std::string preloadError;
        bool graphicsStarts;
        std::string loadError;
        const char* line;
    };
    // Each failure stops start-up with one line naming the step. The load error is printed after
    // the "PlayerInitEngineGraphics: " prefix with a newline added, so an error that already ends
    // in a newline gives two.
    const Case kCases[] = {
        {false, "", true, "", "PlayerInitEngineNoGraphics: InitializeEngine failed\n"},
        {true, "no input manager", true, "", "PlayerInitEngineNoGraphics settings: no input manager\n"},
        {true, "", false, "", "PlayerInitEngineGraphics: InitializeEngineGraphics failed\n"},
        {true, "", true, "PlayerLoadGlobalManagers: bad\n",
         "PlayerInitEngineGraphics: PlayerLoadGlobalManagers: bad\n\n"},
    };
    for (const Case& c : kCases)
    {
        recorder.engineStarts = c.engineStarts;
        recorder.preloadError = c.preloadError;
        recorder.graphicsStarts = c.graphicsStarts;
        recorder.loadError = c.loadError;
        LogCapture failure;
        // && skips the graphics step once the engine step fails, so each case logs only the first
        // failure.
        bool started = PlayerInitEngineNoGraphics(data, "/app") && PlayerInitEngineGraphics();
        EXPECT_FALSE(started) << c.line;
        EXPECT_EQ(failure.Console(), c.line);
    }
    DeleteFileOrDirectory(data);
}

TEST_F(PlayerLifecycleTest, FirstLevelStartsFromLevelZeroWithTimeReset)
{
    DontDestroyOnLoad(kept);
    GetTimeManager().Update();
    GetTimeManager().Update();
    // Loading the first level empties the survive list, sets the loaded level to 0 and resets the
    // frame count, and the hook is called once.
    LoadFirstLevel();
    EXPECT_EQ(gEvents, (Events{"first level"}));
    EXPECT_EQ(GetLoadedLevel(), 0);
    EXPECT_TRUE(GetPlayerLevelState().dontDestroyOnLoad.empty());
    EXPECT_EQ(GetTimeManager().GetFrameCount(), 0);
}
} // namespace
