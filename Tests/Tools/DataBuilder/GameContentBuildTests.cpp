/*
 * Checks that a project carrying the game's generated content builds into a data folder: the
 * resource manager finds the generated texts, textures, fonts and sounds, prefabs load inactive
 * with their hierarchy, and the managers hold the layer names and collision matrix. GameBuilder
 * builds the project once per test program behind a function-local static. Each GameDataFolderTest
 * writes that shared builder's files into a fresh DataFolderScope, loads the resource manager from
 * "mainData" and looks objects up by resource path. The remaining tests feed small JSON projects
 * to Generated().AddToProject to check how "@gen:" references are replaced by atlas values or
 * refused. Those tests expect each error to carry the field's path.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/BaseClasses/TextAsset.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Tests/Runtime/Misc/AssetsTestSupport.h"
#include "Tools/ContentGen/Generators/GameContent.h"
#include "Tools/DataBuilder/Builder/ContentBuilder.h"
#include "Tools/DataBuilder/Builder/DataBuilder.h"
#include "Tools/DataBuilder/Builder/GameContentAssets.h"

namespace
{
// Root of the content sources: the game is generated from its "/Game" folder, and ContentBuilder
// reads its images from the same root.
const std::string kContentFolder = std::string(OXBEL_SOURCE_DIR) + "/Content";

// A project with the game's generated content, one scene, and prefabs for every object the levels name (the
// block in the first world's folder, the rest by their bare names).
nlohmann::json GameProject()
{
    // The shared asset keyed "size" lets the first test check that a scene's own assets stay in
    // sharedassets0.assets rather than the resources file.
    nlohmann::json project = nlohmann::json::parse(R"({
        "game": "Game",
        "scenes": [ { "name": "Assets/Only.scene", "gameObjects": [ { "key": "note", "name": "Note" } ] } ],
        "sharedAssets": [ { "key": "size", "class": "TextAsset", "fields": { "m_Name": "Size", "m_Script": "x" } } ],
        "prefabs": {
            "Meadow/Block": { "name": "Block", "fields": { "m_Layer": 8 },
                              "components": [ { "class": "BoxCollider" } ],
                              "children": [ { "name": "Face" } ] }
        }
    })");
    // Each name becomes a prefab whose GameObject is named after its first slash, so "Shots/Plain"
    // gives "Plain"; for "Wall", find returns npos, npos + 1 wraps to 0, and the whole name is
    // kept.
    for (const char* name :
         {"Wall", "Block", "Target", "WeakSpotTarget", "ShelledTarget", "CappedTarget", "Walker", "Stopper", "Crate",
          "Barrel", "Slider", "Platform", "Shots/Plain", "Shots/Spread", "Shots/Bomb", "Shots/Split"})
        project["prefabs"][name] = {{"name", std::string(name).substr(std::string(name).find('/') + 1)}};
    return project;
}

// The game's content, generated once for the tests of this file.
const GameContentAssets& Generated()
{
    // The lambda runs once, on the first call; the heap object is never freed, so the reference
    // stays valid to the end of the program. A failed generation is reported in whichever test
    // called first, and the object is returned anyway.
    static const GameContentAssets& assets = *[]
    {
        auto* made = new GameContentAssets();
        std::string error;
        EXPECT_TRUE(made->Generate(kContentFolder + "/Game", std::string(), error)) << error;
        return made;
    }();
    return assets;
}

// The builder of GameProject(), made once: generating the game's content takes seconds.
DataBuilder& GameBuilder()
{
    // Engine classes are set up before the builder is made; like Generated(), the builder lives
    // for the whole program and a build error fails only the first caller.
    static DataBuilder& builder = *[]
    {
        SetUpEngineClassesOnce();
        auto* made = new DataBuilder();
        // ContentBuilder adds its objects to *made, which keeps them after this local goes out of
        // scope.
        ContentBuilder content(*made);
        content.SetImageFolders(kContentFolder, std::string());
        std::string error;
        EXPECT_TRUE(content.Build(GameProject(), error)) << error;
        return made;
    }();
    return builder;
}

class GameDataFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetUpEngineClassesOnce();
        m_Data = std::make_unique<DataFolderScope>();
        // Every test writes the same shared builder's files into its own folder; a failed ASSERT
        // here stops the test before its body runs.
        ASSERT_TRUE(m_Builder.WriteFiles(m_Data->Folder())) << m_Builder.GetError();
        // The resource manager is the object with path ID 15 of "mainData"; a different object
        // there makes the cast yield null and fails the setup.
        m_Resources = dynamic_cast<ResourceManager*>(m_Data->Load("mainData", 15));
        ASSERT_NE(m_Resources, nullptr);
    }
    void TearDown() override { m_Data.reset(); }

    // Returns null when the path is not listed or its object is not a T; when several objects
    // share a path, the first entry of the range is used.
    template <class T> T* Resource(const std::string& path)
    {
        ResourceManager::Range range = m_Resources->GetPathRange(path);
        return range.first == range.second ? nullptr
                                           : dynamic_cast<T*>(m_Data->LoadID(range.first->second.GetInstanceID()));
    }

    DataBuilder& m_Builder = GameBuilder();
    std::unique_ptr<DataFolderScope> m_Data;
    ResourceManager* m_Resources = nullptr;
};
} // namespace

TEST_F(GameDataFolderTest, GeneratedAssetsAreResourcesOfTheResourcesFile)
{
    const GameContent& content = Generated().GetContent();
    TextAsset* table = Resource<TextAsset>("LevelTable");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetScript(), content.levelTable);
    // The last generated level's text is expected under this path.
    TextAsset* level = Resource<TextAsset>("p2w4l60");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetScript(), content.levels.back().fileText);
    TextAsset* font = Resource<TextAsset>("Fonts/UI");
    ASSERT_NE(font, nullptr);
    // rfind with position 0 is a prefix test: the font's text must begin with this header.
    EXPECT_EQ(font->GetScript().rfind("info face=\"UI\" size=48", 0), 0u);
    Texture2D* atlas = Resource<Texture2D>("Atlases/UI");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->GetDataWidth(), content.FindAtlas("UI")->image.GetWidth());
    // The game's pictures are never read back: each texture lets go of its pixels once uploaded.
    for (const char* path : {"Atlases/UI", "Backdrops/GlacierLow", "Fonts/ScoreLowTexture"})
    {
        Texture2D* texture = Resource<Texture2D>(path);
        ASSERT_NE(texture, nullptr) << path;
        EXPECT_FALSE(texture->IsReadable()) << path;
    }
    EXPECT_NE(Resource<AudioClip>("Sounds/MenuMusic"), nullptr);
    std::string file;
    int pathID = 0;
    // FindObject reports which file a builder key was written to, so the atlas is shown to live in
    // the resources file.
    ASSERT_TRUE(m_Builder.FindObject("gen:atlas:UI", file, pathID));
    EXPECT_EQ(file, GameContentAssets::kResourcesFile);
    // The shared assets of the first scene stay small: the generated content is loaded only on demand.
    ASSERT_TRUE(m_Builder.FindObject("size", file, pathID));
    EXPECT_EQ(file, "sharedassets0.assets");
}

// Prefabs are stored inactive, children too: a loaded prefab never takes part in the scene (no collider of it in
// the physics scene, no script of it woken); only its clones do.
TEST_F(GameDataFolderTest, PrefabsLoadAsInactiveGameObjectsWithTheirHierarchy)
{
    GameObject* block = Resource<GameObject>("Meadow/Block");
    ASSERT_NE(block, nullptr);
    EXPECT_STREQ(block->GetName(), "Block");
    EXPECT_EQ(block->GetLayer(), 8);
    EXPECT_EQ(block->GetComponentCount(), 2); // the transform and the collider
    EXPECT_FALSE(block->IsActive());
    Transform* transform = FindComponentOfClass<Transform>(*block);
    ASSERT_NE(transform, nullptr);
    ASSERT_EQ(transform->GetChildrenCount(), 1);
    // The child is stored inactive as well, not only the root.
    EXPECT_FALSE(transform->GetChild(0)->GetGameObject().IsActive());
}

TEST_F(GameDataFolderTest, LayersAreNamedAndTheCollisionMatrixComesFromTheLiterals)
{
    // Loaded first so that the layer names it holds are in place when LayerToString is asked.
    TagManager* tags = dynamic_cast<TagManager*>(m_Data->Load("mainData", 3));
    ASSERT_NE(tags, nullptr);
    EXPECT_EQ(LayerToString(9), "Shot");
    EXPECT_EQ(LayerToString(15), "SwitchBody");
    PhysicsManager* physics = dynamic_cast<PhysicsManager*>(m_Data->Load("mainData", 11));
    ASSERT_NE(physics, nullptr);
    const std::vector<uint32_t>& matrix = physics->GetLayerCollisionMatrixInternal();
    // One mask per layer: bit j of matrix[i] tells whether layer i collides with layer j, so 9
    // ignores itself but meets 10, 12 meets nothing, and 0 skips 13.
    ASSERT_EQ(matrix.size(), 32u);
    EXPECT_EQ(matrix[9] >> 9 & 1, 0u);
    EXPECT_EQ(matrix[9] >> 10 & 1, 1u);
    EXPECT_EQ(matrix[12], 0u);
    EXPECT_EQ(matrix[0] >> 13 & 1, 0u);
}

TEST(GameContentAssets, AtlasValuesReplaceTheirReferencesInFields)
{
    SetUpEngineClassesOnce();
    nlohmann::json project = nlohmann::json::parse(R"({
        "scenes": [ { "gameObjects": [ { "components": [ { "script": "Button", "fields": {
            "frame": "@gen:atlas:UI#PlayButton", "animations": ["@gen:anim:UI#Star"],
            "size": "@gen:size:UILow#LevelButtonLocked", "uvs": "@gen:uvs:Game#Barrel", "texture": "@gen:atlas:UI",
            "offset": "@gen:uvOffset:UI#PlayButton", "scale": "@gen:uvScale:UI#PlayButton" } } ] } ] } ]
    })");
    DataBuilder builder;
    std::string error;
    // AddToProject rewrites the project in place: value references become JSON values, and
    // generated assets referenced by key are listed under "resources".
    ASSERT_TRUE(Generated().AddToProject(builder, project, error)) << error;
    const nlohmann::json& fields = project["scenes"][0]["gameObjects"][0]["components"][0]["fields"];
    const Atlas& ui = *Generated().GetContent().FindAtlas("UI");
    float uvs[4];
    ui.GetUVs(*ui.FindFrame("PlayButton"), uvs);
    // An atlas frame reference becomes an object with the frame's four UVs and a scale factor.
    EXPECT_FLOAT_EQ(fields["frame"]["uvs"][0].get<float>(), uvs[0]);
    EXPECT_FLOAT_EQ(fields["frame"]["uvs"][3].get<float>(), uvs[3]);
    EXPECT_EQ(fields["frame"]["scaleFactor"], nlohmann::json::parse("[0.5, 0.5]"));
    const nlohmann::json& star = fields["animations"][0];
    EXPECT_EQ(star["name"], "Star");
    EXPECT_EQ(star["sourceIds"], nlohmann::json::parse(R"(["UI/StarOff", "UI/StarOn"])"));
    EXPECT_EQ(star["layouts"].size(), 2u);
    EXPECT_EQ(fields["size"], nlohmann::json::parse("[38, 38]"));
    EXPECT_EQ(fields["uvs"].size(), 4u);
    // A material's texture offset and scale that show one frame on a whole quad.
    EXPECT_EQ(fields["offset"], nlohmann::json({uvs[0], uvs[1]}));
    EXPECT_EQ(fields["scale"], nlohmann::json({uvs[2], uvs[3]}));
    EXPECT_EQ(fields["texture"], "@gen:atlas:UI"); // a reference, resolved by key when the file is written
    EXPECT_EQ(project["resources"]["Atlases/UI"], "@gen:atlas:UI");
}

TEST(GameContentAssets, UnknownAtlasValuesAndReferencesAreRefusedNamingTheField)
{
    SetUpEngineClassesOnce();
    struct Case
    {
        const char* value;
        const char* message;
    };
    // Each value is a malformed or unknown "@gen:" reference, paired with the fragment its error
    // must contain.
    const Case cases[] = {
        {"@gen:atlas:Nope#PlayButton", "no generated atlas is named 'Nope'"},
        {"@gen:atlas:UI#Nope", "atlas 'UI' has no frame 'Nope'"},
        {"@gen:anim:UI#PlayButton", "has no animation 'PlayButton'"},
        {"@gen:shape:UI#PlayButton", "'shape' is none of"},
        {"@gen:UI#PlayButton", "@gen:<kind>:<atlas>#<name>"},
    };
    for (const Case& c : cases)
    {
        // The nested braces build scenes[0].gameObjects[0].fields.m_Frame, the path each error
        // must name after "content.".
        nlohmann::json project = {
            {"scenes", {{{"gameObjects", {{{"name", "Button"}, {"fields", {{"m_Frame", c.value}}}}}}}}}};
        DataBuilder builder;
        std::string error;
        EXPECT_FALSE(Generated().AddToProject(builder, project, error)) << c.value;
        EXPECT_NE(error.find("content.scenes[0].gameObjects[0].fields.m_Frame"), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    // A reference to a generated asset that does not exist fails when its file is written, naming the object.
    DataBuilder builder;
    nlohmann::json project = nlohmann::json::object();
    std::string error;
    // Even an empty project gets the generated assets registered, so "@gen:" keys can be used by
    // objects added afterwards.
    ASSERT_TRUE(Generated().AddToProject(builder, project, error)) << error;
    ASSERT_TRUE(
        builder.AddObject("sharedassets0.assets", "clipUser", "AudioSource", {{"m_audioClip", "@gen:sound:Click"}}));
    std::vector<unsigned char> bytes;
    // An existing generated sound resolves, so this file builds.
    EXPECT_TRUE(builder.BuildFile("sharedassets0.assets", bytes)) << builder.GetError();
    ASSERT_TRUE(
        builder.AddObject("sharedassets1.assets", "badClipUser", "AudioSource", {{"m_audioClip", "@gen:sound:Nope"}}));
    // The unknown key is accepted by AddObject and only refused when the file is built.
    EXPECT_FALSE(builder.BuildFile("sharedassets1.assets", bytes));
    EXPECT_NE(builder.GetError().find("'badClipUser'"), std::string::npos) << builder.GetError();
    EXPECT_NE(builder.GetError().find("m_audioClip"), std::string::npos) << builder.GetError();
    EXPECT_NE(builder.GetError().find("gen:sound:Nope"), std::string::npos) << builder.GetError();
}

TEST(GameContentAssets, ContentWithPrefabsMissingALevelObjectIsRefused)
{
    SetUpEngineClassesOnce();
    nlohmann::json project = GameProject();
    // Without "Target" and with no "Meadow/Target" either, a level's object has no prefab, and the
    // build must fail naming that level.
    project["prefabs"].erase("Target");
    DataBuilder builder;
    ContentBuilder content(builder);
    content.SetImageFolders(kContentFolder, std::string());
    std::string error;
    EXPECT_FALSE(content.Build(project, error));
    EXPECT_NE(error.find("content rule: level p1w1l01: 'Target' is a prefab resource neither as 'Meadow/Target'"),
              std::string::npos)
        << error;
}
