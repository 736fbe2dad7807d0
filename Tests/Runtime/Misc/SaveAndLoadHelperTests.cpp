/*
 * Tests loading a game through the save-and-load helpers: preloading and loading the global
 * managers from mainData, loading the first level, replacing and adding levels asynchronously, and
 * validating and destroying loaded managers. LevelLoadingTest writes small asset files into the
 * test folder with WriteGame, opens them, and installs an EngineLevelLoader as the level loader
 * hooks for the test's duration. StartUp must follow WriteGame, because it reads the files
 * WriteGame wrote: it preloads and loads the global managers, resets the level state and loads the
 * first level. Tests then find objects by game-object name and check IDs, parents, asset
 * references and log output.
 */
#include <gtest/gtest.h>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/EngineLevelLoader.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Misc/PreloadLevelOperation.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Tests/Runtime/Misc/LevelTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Searches all game objects linearly and returns the first with the given name, or null.
GameObject* FindGameObjectNamed(const std::string& name)
{
    std::vector<Object*> gameObjects;
    FindObjectsOfType(ClassID(GameObject), &gameObjects);
    for (Object* object : gameObjects)
        if (name == object->GetName())
            return static_cast<GameObject*>(object);
    return nullptr;
}

class LevelLoadingTest : public LevelDataTest
{
protected:
    void SetUp() override
    {
        LevelDataTest::SetUp();
        SetLevelLoaderHooks(&m_Loader);
    }
    void TearDown() override
    {
        // Unhooks before the base tear-down so no hook still points at m_Loader once the fixture
        // is gone.
        SetLevelLoaderHooks(nullptr);
        LevelDataTest::TearDown();
    }

    // mainData: the global managers, a render-settings level manager, then a scene "Root" with a child "Child"
    // whose holder names an asset of sharedassets0.assets. level1 and sharedassets1.assets hold "Level1Root"
    // and its asset.
    void WriteGame(bool withTimeManager = true)
    {
        // sharedassets0.assets: preload data listing Preloaded0, followed by Shared0 and
        // Preloaded0 themselves.
        TrackedAsset* shared0 = MakeAsset("Shared0", m_Made);
        PreloadData* preload = static_cast<PreloadData*>(MakeObject(ClassID(PreloadData), m_Made));
        TrackedAsset* preloaded = MakeAsset("Preloaded0", m_Made);
        preload->GetAssetsForEditing().push_back(PPtr<Object>(preloaded));
        Write("sharedassets0.assets", std::vector<Object*>{preload, shared0, preloaded});

        std::vector<Object*> main = MakeGlobalManagers();
        // A plain asset takes the time manager's slot, so loading has to create a default time
        // manager.
        if (!withTimeManager)
            main[kTimeManagerSlot] = MakeAsset("NotATimeManager", m_Made);
        main.push_back(MakeObject(ClassID(RenderSettings), m_Made));
        GameObject* root = MakeGameObject("Root", nullptr, m_Made);
        GameObject* child = MakeGameObject("Child", root, m_Made);
        AddHolder(*child, shared0, m_Made);
        // After the managers and the render settings, mainData gets Root and its transform, then
        // the child's components, then the child.
        for (Object* object : {static_cast<Object*>(root), static_cast<Object*>(TransformOf(*root))})
            main.push_back(object);
        for (int i = 0; i < child->GetComponentCount(); ++i)
            main.push_back(child->GetComponentPtrAtIndex(i));
        main.push_back(child);
        Write("mainData", main);

        TrackedAsset* shared1 = MakeAsset("Shared1", m_Made);
        Write("sharedassets1.assets", std::vector<Object*>{MakeAsset("Filler1", m_Made), shared1});
        GameObject* level1 = MakeGameObject("Level1Root", nullptr, m_Made);
        AddHolder(*level1, shared1, m_Made);
        std::vector<Object*> levelObjects = {MakeObject(ClassID(RenderSettings), m_Made), level1};
        for (int i = 0; i < level1->GetComponentCount(); ++i)
            levelObjects.push_back(level1->GetComponentPtrAtIndex(i));
        Write("level1", levelObjects);
        Open();
    }

    void StartUp()
    {
        // The global managers are preloaded, then loaded, before the level state is reset and the
        // first level is loaded.
        ASSERT_EQ(PreloadGlobalManagers("mainData"), "");
        ASSERT_EQ(PlayerLoadGlobalManagers("mainData"), "");
        ResetLevelState(0);
        m_Loader.LoadFirstLevel();
    }

    EngineLevelLoader m_Loader;
};

TEST_F(LevelLoadingTest, PreloadRefusesAMainDataWhoseSlot11IsNotBuildSettings)
{
    std::vector<Object*> main = MakeGlobalManagers();
    // Slot 11 holds a plain asset in place of the build settings.
    main[kBuildSettingsSlot] = MakeAsset("NotBuildSettings", m_Made);
    Write("mainData", main);
    Open();

    EXPECT_EQ(PreloadGlobalManagers("mainData"), "Could not preload global game manager #11");
    // Slots are filled in the order 0, 1, 11, 6, 13: the first two are in, the ones after the bad slot not.
    EXPECT_NE(GetGameManagerPtr(kPlayerSettingsSlot), nullptr);
    EXPECT_NE(GetGameManagerPtr(kInputManagerSlot), nullptr);
    EXPECT_EQ(GetGameManagerPtr(kRenderManagerSlot), nullptr);
    EXPECT_EQ(GetGameManagerPtr(kQualitySettingsSlot), nullptr);
}

TEST_F(LevelLoadingTest, MissingGlobalManagerIsCreatedWithDefaultsAndIDRangesMoveOn)
{
    // mainData has no time manager; loading is expected to create one named TimeManager that
    // belongs to no file.
    WriteGame(false);
    ASSERT_EQ(PreloadGlobalManagers("mainData"), "");
    ASSERT_EQ(PlayerLoadGlobalManagers("mainData"), "");
    TimeManager* time = GetTimeManagerPtr();
    ASSERT_NE(time, nullptr);
    EXPECT_STREQ(time->GetName(), "TimeManager");
    EXPECT_FALSE(time->IsPersistent());
    // File objects continue from 10002 after the managers.
    EXPECT_EQ(GetPersistentManager().InstanceIDForPathAndFileID("level9", 3), 10002);
}

TEST_F(LevelLoadingTest, TwoLiveManagersOfOneGlobalClassFailTheLoad)
{
    WriteGame();
    ASSERT_EQ(PreloadGlobalManagers("mainData"), "");
    // A second live time manager is made before loading, so the load reports too many instances.
    CreateDefaultManager(ClassID(TimeManager));
    EXPECT_EQ(PlayerLoadGlobalManagers("mainData"), "PlayerLoadGlobalManagers:  Too many instances of TimeManager\n");
}

TEST_F(LevelLoadingTest, FirstLevelLoadsSceneAndPreloadedAssetsOfMainData)
{
    WriteGame();
    StartUp();
    // StartUp is expected to leave nothing loading or queued.
    EXPECT_FALSE(GetPreloadManager().IsLoadingOrQueued());
    GameObject* root = FindGameObjectNamed("Root");
    GameObject* child = FindGameObjectNamed("Child");
    ASSERT_NE(root, nullptr);
    ASSERT_NE(child, nullptr);
    // Scene objects get a fresh block of IDs and do not belong to the file; assets keep theirs.
    EXPECT_FALSE(root->IsPersistent());
    EXPECT_EQ(TransformOf(*child)->GetParent(), TransformOf(*root));
    HolderComponent* holder = FindComponentOfClass<HolderComponent>(*child);
    ASSERT_NE(holder, nullptr);
    TrackedAsset* shared = dynamic_cast<TrackedAsset*>(holder->m_Target.Get());
    ASSERT_NE(shared, nullptr);
    EXPECT_STREQ(shared->GetName(), "Shared0");
    EXPECT_TRUE(shared->IsPersistent());
    // The DidLoad mode shows that the asset was read on the loading thread and then integrated.
    EXPECT_TRUE(shared->m_ReadOnLoadingThread);
    EXPECT_EQ(shared->m_LastDidLoadMode, kDidLoadThreadedAndIntegrated);
    EXPECT_NE(GetRenderSettingsPtr(), nullptr);
}

TEST_F(LevelLoadingTest, ReplacingLevelUnloadsSceneKeepsMarkedObjectsAndReportsProgress)
{
    WriteGame();
    StartUp();
    std::vector<Object*> runtime;
    // A runtime object marked with DontDestroyOnLoad must survive the replacement; its holder
    // records each level loaded.
    GameObject* kept = MakeGameObject("Kept", nullptr, runtime);
    HolderComponent* keptHolder = AddHolder(*kept, nullptr, runtime);
    kept->Activate();
    kept->UpdateSupportedMessages();
    DontDestroyOnLoad(kept);
    int rootID = FindGameObjectNamed("Root")->GetInstanceID();

    LogCapture log;
    PreloadLevelOperation* operation =
        PreloadLevelOperation::LoadLevel("level1", "sharedassets1.assets", 1, PreloadLevelOperation::kLoadLevel, false);
    std::vector<float> progress;
    // Samples progress each frame, keeping only changes; only 0, 0.9 and 1 are expected, starting
    // at 0 and ending at 1.
    for (int frame = 0; frame < 2000 && !operation->IsDone(); ++frame)
    {
        float value = operation->GetProgress();
        if (progress.empty() || progress.back() != value)
            progress.push_back(value);
        GetPreloadManager().UpdatePreloadingForFrame();
        Thread::Sleep(0.001);
    }
    ASSERT_TRUE(operation->IsDone());
    progress.push_back(operation->GetProgress());
    operation->Release();
    for (float value : progress)
        EXPECT_TRUE(value == 0.0f || value == 0.9f || value == 1.0f) << value;
    EXPECT_EQ(progress.front(), 0.0f);
    EXPECT_EQ(progress.back(), 1.0f);

    // The old scene is gone: the root checked by ID, the child by name.
    EXPECT_EQ(InstanceIDToObject(rootID), nullptr);
    EXPECT_EQ(FindGameObjectNamed("Child"), nullptr);
    ASSERT_NE(FindGameObjectNamed("Kept"), nullptr);
    EXPECT_TRUE(FindGameObjectNamed("Kept")->IsActive());
    EXPECT_EQ(keptHolder->m_LevelsLoaded, std::vector<int>{1});
    ASSERT_NE(FindGameObjectNamed("Level1Root"), nullptr);
    EXPECT_EQ(GetLoadedLevel(), 1);
    // Replacing a level also logs an unload of unused assets.
    EXPECT_NE(log.Console().find("unused Assets to reduce memory usage. Loaded Objects now: "), std::string::npos);
    ResetLevelState(0);
}

TEST_F(LevelLoadingTest, AdditiveLevelAddsToTheScene)
{
    WriteGame();
    StartUp();
    PreloadLevelOperation* operation = PreloadLevelOperation::LoadLevel(
        "level1", "sharedassets1.assets", 1, PreloadLevelOperation::kLoadAdditiveLevel, true);
    // One frame update is expected to complete the additive load.
    GetPreloadManager().UpdatePreloadingForFrame();
    EXPECT_TRUE(operation->IsDone());
    // Only the lightmap settings would be taken of the leading managers: the render settings stay out.
    EXPECT_TRUE(operation->GetLevelManagerIDs().empty());
    // The result is three object IDs and no manager IDs; the render settings written first to
    // level1 is in neither list.
    EXPECT_EQ(operation->GetLevelObjectIDs().size(), 3u);
    operation->Release();
    EXPECT_NE(FindGameObjectNamed("Root"), nullptr);
    EXPECT_NE(FindGameObjectNamed("Level1Root"), nullptr);
}

TEST_F(LevelLoadingTest, UnknownLevelFileReachesTheMainThreadStepWithNothingRead)
{
    WriteGame();
    StartUp();
    // level7 was never written, yet the operation completes with progress 1 and no objects.
    PreloadLevelOperation* operation = PreloadLevelOperation::LoadLevel(
        "level7", "sharedassets7.assets", 7, PreloadLevelOperation::kLoadAdditiveLevel, true);
    GetPreloadManager().UpdatePreloadingForFrame();
    EXPECT_TRUE(operation->IsDone());
    EXPECT_EQ(operation->GetProgress(), 1.0f);
    EXPECT_TRUE(operation->GetLevelObjectIDs().empty());
    operation->Release();
}

TEST_F(LevelLoadingTest, DamagedSharedAssetsAreReportedAndTheLevelStillLoads)
{
    WriteGame();
    StartUp();
    // The header's file size no longer matches the file.
    std::string path = m_Folder + "/sharedassets1.assets";
    FILE* file = fopen(path.c_str(), "r+b");
    ASSERT_NE(file, nullptr);
    // Eight 0xFF bytes overwrite the start of the file.
    const unsigned char garbage[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    fwrite(garbage, 1, sizeof(garbage), file);
    fclose(file);

    LogCapture log;
    PreloadLevelOperation* operation =
        PreloadLevelOperation::LoadLevel("level1", "sharedassets1.assets", 1, PreloadLevelOperation::kLoadLevel, true);
    GetPreloadManager().UpdatePreloadingForFrame();
    EXPECT_TRUE(operation->IsDone());
    operation->Release();
    // A message naming the damaged file is expected; the level still loads, with its holder's
    // target unresolved.
    EXPECT_TRUE(log.Contains("sharedassets1.assets")) << (log.Entries().empty() ? "" : log.Entries()[0].message);
    GameObject* level1 = FindGameObjectNamed("Level1Root");
    ASSERT_NE(level1, nullptr);
    HolderComponent* holder = FindComponentOfClass<HolderComponent>(*level1);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->m_Target.Get(), nullptr);
    ResetLevelState(0);
}

// A level need not come with shared assets: without the file the load goes on silently.
TEST_F(LevelLoadingTest, ALevelWithoutASharedAssetsFileLoadsSilently)
{
    WriteGame();
    StartUp();
    // The level's shared assets file is deleted before the load.
    ASSERT_EQ(remove((m_Folder + "/sharedassets1.assets").c_str()), 0);
    LogCapture log;
    PreloadLevelOperation* operation =
        PreloadLevelOperation::LoadLevel("level1", "sharedassets1.assets", 1, PreloadLevelOperation::kLoadLevel, true);
    GetPreloadManager().UpdatePreloadingForFrame();
    EXPECT_TRUE(operation->IsDone());
    operation->Release();
    EXPECT_NE(FindGameObjectNamed("Level1Root"), nullptr);
    EXPECT_FALSE(log.Contains("could not be opened")) << log.Console();
    ResetLevelState(0);
}

TEST_F(LevelLoadingTest, DestroyAllObjectsLeavesNothingAndEmptiesTheManagerTable)
{
    WriteGame();
    StartUp();
    std::vector<Object*> runtime;
    GameObject* kept = MakeGameObject("Kept", nullptr, runtime);
    // Even an object marked not to be unloaded as an unused asset is destroyed by
    // DestroyAllObjects.
    kept->SetHideFlags(kDontUnloadUnusedAsset);
    ASSERT_GT(FindObjectsOfType(ClassID(Object), nullptr), 0);
    DestroyAllObjects();
    EXPECT_EQ(FindObjectsOfType(ClassID(Object), nullptr), 0);
    for (int slot = 0; slot < kManagerCount; ++slot)
        EXPECT_EQ(GetGameManagerPtr(slot), nullptr) << slot;
}

TEST_F(LevelLoadingTest, GlobalManagerOfTheWrongClassFailsTheLoad)
{
    std::vector<Object*> main = MakeGlobalManagers();
    // An audio manager in the time manager's slot passes preloading but makes the load fail at
    // manager #7.
    main[kTimeManagerSlot] = MakeObject(ClassID(AudioManager), m_Made);
    Write("mainData", main);
    Open();
    ASSERT_EQ(PreloadGlobalManagers("mainData"), "");
    EXPECT_EQ(PlayerLoadGlobalManagers("mainData"), "Could not load global game manager #7\n");
}

TEST_F(LevelLoadingTest, ValidationReportsBadManagersAndRefillsEverySlot)
{
    WriteGame();
    StartUp();
    std::vector<Object*> runtime;
    TrackedAsset* notAManager = MakeAsset("NotAManager", runtime);
    // The level brought no render settings: the one there is goes, and a second appears.
    GameManager* first = GetGameManagerPtr(kRenderSettingsSlot);
    ASSERT_NE(first, nullptr);
    DestroyObjectImmediate(first);
    LogCapture log;
    // Passing the ID of an object that is not a manager logs "manager == NULL"; validation then
    // fills the emptied render-settings slot with a new object.
    ValidateLoadedManagers({notAManager->GetInstanceID()});
    EXPECT_TRUE(log.Contains("manager == NULL"));
    GameManager* fresh = GetGameManagerPtr(kRenderSettingsSlot);
    ASSERT_NE(fresh, nullptr);
    EXPECT_STREQ(fresh->GetName(), "RenderSettings");

    // With a second render settings present, validation reports multiple managers but keeps the
    // slot filled.
    CreateDefaultManager(ClassID(RenderSettings));
    ValidateLoadedManagers({});
    EXPECT_TRUE(log.Contains("Multiple managers are loaded of type: RenderSettings"));
    EXPECT_NE(GetGameManagerPtr(kRenderSettingsSlot), nullptr);
}

TEST(LevelLoadList, LeadingManagersAreChosenByMode)
{
    EnsureLevelTestEngine();
    // BuildLevelLoadList takes object IDs and their class IDs in file order, returns the IDs to
    // load and sets how many leading managers it took.
    const int kRender = ClassID(RenderSettings), kLightmaps = ClassID(LightmapSettings);
    const int kTime = ClassID(TimeManager), kGO = ClassID(GameObject), kTr = ClassID(Transform);
    struct Case
    {
        std::vector<int> classIDs;
        PreloadLevelOperation::LoadMode mode;
        std::vector<int> expected;
        int managers;
    };
    // A full load takes both leading settings as managers; an additive load drops the render
    // settings and takes only lightmaps. Main data drops the time manager, and a render settings
    // after a game object is an ordinary object. A leading game object means no managers, and
    // empty input gives nothing.
    const Case kCases[] = {
        {{kRender, kLightmaps, kGO, kTr}, PreloadLevelOperation::kLoadLevel, {1, 2, 3, 4}, 2},
        {{kRender, kLightmaps, kGO, kTr}, PreloadLevelOperation::kLoadAdditiveLevel, {2, 3, 4}, 1},
        {{kTime, kRender, kGO, kRender}, PreloadLevelOperation::kLoadMainData, {2, 3, 4}, 1},
        {{kGO, kRender, kTr}, PreloadLevelOperation::kLoadLevel, {1, 2, 3}, 0},
        {{}, PreloadLevelOperation::kLoadLevel, {}, 0},
    };
    for (const Case& c : kCases)
    {
        std::vector<int> ids;
        for (size_t i = 0; i < c.classIDs.size(); ++i)
            ids.push_back(static_cast<int>(i) + 1);
        int managers = -1;
        EXPECT_EQ(PreloadLevelOperation::BuildLevelLoadList(ids, c.classIDs, c.mode, &managers), c.expected);
        EXPECT_EQ(managers, c.managers);
    }
}

TEST(EngineGraphics, InitializesOnce)
{
    EnsureLevelTestEngine();
    EXPECT_TRUE(IsEngineGraphicsInitialized());
    // A second initialisation call succeeds and leaves graphics initialised.
    EXPECT_TRUE(InitializeEngineGraphics());
    EXPECT_TRUE(IsEngineGraphicsInitialized());
}
} // namespace
