/*
 * Builds a two-scene project with the data builder, writes its files into the test's temporary
 * folder and starts the engine's level loader from them. SetUp runs the content builder, writes
 * the files, calls Open so nothing the builder made stays in memory, and only then installs the
 * loader as the level loader hooks; TearDown removes the hooks before the base tear-down. The test
 * loads the global managers and the first level from mainData, checks the hierarchy, then preloads
 * level0 and checks the switch to level 1.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/EngineLevelLoader.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PreloadLevelOperation.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Tests/Runtime/Misc/LevelTestSupport.h"
#include "Tools/DataBuilder/Builder/ContentBuilder.h"
#include "Tools/DataBuilder/Builder/DataBuilder.h"

namespace
{
// Walks every loaded GameObject and returns the first whose name matches, or null when none does;
// the test uses it to tell which scene's objects are alive.
GameObject* FindNamed(const std::string& name)
{
    std::vector<Object*> gameObjects;
    FindObjectsOfType(ClassID(GameObject), &gameObjects);
    for (Object* object : gameObjects)
        if (name == object->GetName())
            return static_cast<GameObject*>(object);
    return nullptr;
}

// Two scenes: scene 0 in mainData with a table and its leg, scene 1 in level0 with a lamp.
nlohmann::json Project()
{
    return nlohmann::json::parse(R"({
        "managers": { "PlayerSettings": { "productName": "Levels" } },
        "scenes": [
            { "name": "Assets/First.scene", "gameObjects": [
                { "key": "table", "name": "Table", "transform": { "m_LocalPosition": [1, 2, 3] },
                  "children": [ { "key": "leg", "name": "Leg" } ] } ] },
            { "name": "Assets/Second.scene", "gameObjects": [ { "key": "lamp", "name": "Lamp" } ] }
        ],
        "sharedAssets": [ { "level": 1, "key": "note", "class": "TextAsset", "fields": { "m_Name": "Note" } } ]
    })");
}

// The engine starts from a data folder written by the data builder, as the player does.
class BuilderDataStartupTest : public LevelDataTest
{
protected:
    void SetUp() override
    {
        LevelDataTest::SetUp();
        DataBuilder builder;
        ContentBuilder content(builder);
        std::string error;
        // An assertion inside SetUp ends the test before the body runs and prints the builder's
        // own error text.
        ASSERT_TRUE(content.Build(Project(), error)) << error;
        ASSERT_TRUE(builder.WriteFiles(m_Folder)) << builder.GetError();
        // Open destroys the builder's in-memory objects and replaces the persistent manager, so
        // every object below must come back from the written files.
        Open();
        SetLevelLoaderHooks(&m_Loader);
    }
    void TearDown() override
    {
        SetLevelLoaderHooks(nullptr);
        LevelDataTest::TearDown();
    }
    EngineLevelLoader m_Loader;
};

TEST_F(BuilderDataStartupTest, StartsUpAndSwitchesToTheNextLevel)
{
    // The loader reports success with an empty string; managers are preloaded before they are
    // loaded.
    ASSERT_EQ(m_Loader.PreloadGlobalManagers("mainData"), "");
    ASSERT_EQ(m_Loader.LoadGlobalManagers("mainData"), "");
    // Level state is set to 0 before the first level loads and again at the end, so the test
    // leaves it as it found it.
    ResetLevelState(0);
    m_Loader.LoadFirstLevel();
    EXPECT_STREQ(GetGameManagerPtr(kPlayerSettingsSlot)->GetName(), "PlayerSettings");
    GameObject* table = FindNamed("Table");
    ASSERT_NE(table, nullptr);
    Transform* tableTransform = FindComponentOfClass<Transform>(*table);
    ASSERT_EQ(tableTransform->GetChildrenCount(), 1);
    EXPECT_STREQ(tableTransform->GetChild(0)->GetGameObjectPtr()->GetName(), "Leg");
    // The table's y comes from m_LocalPosition [1, 2, 3] in the project, so 2.0 shows the
    // transform was read from the built data.
    EXPECT_FLOAT_EQ(tableTransform->GetLocalPosition().y, 2.0f);

    // Scene index 1 is stored in level0, and its shared assets, where the level-1 "note" asset
    // goes, are in sharedassets1.assets.
    PreloadLevelOperation* operation =
        PreloadLevelOperation::LoadLevel("level0", "sharedassets1.assets", 1, PreloadLevelOperation::kLoadLevel, true);
    // A single frame of preloading is expected to finish the whole operation.
    m_Loader.UpdatePreloadingForFrame();
    EXPECT_TRUE(operation->IsDone());
    operation->Release();
    // The level load replaces scene 0, so the Table is gone while scene 1's Lamp is loaded.
    EXPECT_EQ(FindNamed("Table"), nullptr);
    EXPECT_NE(FindNamed("Lamp"), nullptr);
    EXPECT_EQ(GetLoadedLevel(), 1);
    ResetLevelState(0);
}
} // namespace
