/*
 * Builds small projects with DataBuilder and ContentBuilder into a temporary data folder, then
 * loads the written files back through the scope's persistent manager and checks the objects that
 * come out. DataFolderTest builds SmallProject once for each test and remaps the built-in
 * resources path, so its tests load objects by file name and path ID; the free tests build their
 * own descriptions. Damage tests edit the written bytes in place, then unload the stream and
 * restore the good bytes so the next load reads the disk again. Builder tests check that bad
 * descriptions fail with an error naming the culprit, and that equal content gives equal bytes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Platform/SoundKit/SoundDecoder.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/TextAsset.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GameCode/BaseBehaviourManager.h"
#include "Runtime/GameCode/CloneObject.h"
#include "Runtime/GfxDevice/TextureDecompression.h"
#include "Runtime/GfxDevice/TextureFormat.h"
#include "Runtime/Graphics/Image/Image.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Tests/Runtime/Misc/AssetsTestSupport.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Tools/DataBuilder/DataFixtures.h"
#include "Tools/DataBuilder/Builder/ContentBuilder.h"
#include "Tools/DataBuilder/Builder/DataBuilder.h"
#include "Tools/DataBuilder/Builder/ScriptHost.h"
#include "Tools/DataBuilder/Builder/TextureBuilder.h"

namespace
{
// Fixture holding one freshly built SmallProject data folder for each test; every test in it
// starts from undamaged files.
class DataFolderTest : public ::testing::Test
{
protected:
    // Order matters: engine classes must be registered before the builder can lay out fields, and
    // the files must exist before the remap points at one of them.
    void SetUp() override
    {
        SetUpEngineClassesOnce();
        m_Data = std::make_unique<DataFolderScope>();
        DataBuilder builder;
        ContentBuilder content(builder);
        std::string error;
        ASSERT_TRUE(content.Build(SmallProject(), error)) << error;
        // WriteFiles reports through GetError, while Build reports through the error string it is
        // given.
        ASSERT_TRUE(builder.WriteFiles(m_Data->Folder())) << builder.GetError();
        // References to the built-in resources name a library path, not a file in the folder; the
        // remap sends that path to the file the builder wrote there.
        m_Data->Manager().SetPathRemap("library/oxbel default resources",
                                       m_Data->Folder() + "/" + ContentBuilder::kBuiltinResourcesOutputPath);
    }
    void TearDown() override { m_Data.reset(); }

    // Null both when nothing loads at that file and path ID and when the object loaded is of
    // another class than T.
    template <class T> T* Load(const std::string& path, int localIdentifier)
    {
        return dynamic_cast<T*>(m_Data->Load(path, localIdentifier));
    }
    // Replaces a file of the data folder by its bytes after change, and starts over with a new manager.
    void Corrupt(const std::string& name, void (*change)(std::vector<unsigned char>&))
    {
        // The file is rewritten on disk only; a stream the manager already holds for it keeps the
        // old bytes until it is unloaded.
        std::vector<unsigned char> bytes = ReadBytes(m_Data->Folder() + "/" + name);
        change(bytes);
        WriteBytes(m_Data->Folder() + "/" + name, bytes);
    }

    // Owns the temporary folder and its manager; TearDown resets it so each test's loaded objects
    // and files go before the next SetUp.
    std::unique_ptr<DataFolderScope> m_Data;
};
} // namespace

TEST_F(DataFolderTest, TheBuilderWritesEveryFileOfTheDataFolder)
{
    // These five are the files SmallProject is expected to yield: the main data, one level, two
    // shared asset files and the built-in resources.
    for (const char* name :
         {"mainData", "level0", "sharedassets0.assets", "sharedassets1.assets", "oxbel default resources"})
        EXPECT_TRUE(IsRegularFile(m_Data->Folder() + "/" + name)) << name;
}

TEST_F(DataFolderTest, GlobalManagersSitAtTheirSlotPathIDs)
{
    // The global managers of "mainData" sit at fixed path IDs: 1 for player settings, 12 for build
    // settings, 14 for quality settings and 15 for the resource manager.
    PlayerSettings* player = Load<PlayerSettings>("mainData", 1);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetCompanyName(), "Fixture Co");
    EXPECT_EQ(player->GetRenderingPath(), 2);
    EXPECT_EQ(player->GetDefaultScreenWidth(), 1024) << "fields not described keep their defaults";

    BuildSettings* build = Load<BuildSettings>("mainData", 12);
    ASSERT_NE(build, nullptr);
    // Two levels are listed, so index 1 is the second: its file is "level0" and its name comes
    // from the project.
    EXPECT_EQ(build->GetLevelCount(), 2);
    EXPECT_EQ(build->GetLevelPathName(1), "level0");
    EXPECT_EQ(build->GetLevelName(1), "Second");
    EXPECT_EQ(build->GetPackedVersion(), 0x03308004u);

    EXPECT_NE(Load<QualitySettings>("mainData", 14), nullptr);
    EXPECT_NE(Load<ResourceManager>("mainData", 15), nullptr);
}

TEST_F(DataFolderTest, InstanceIDsAreHandedOutInOrderAndContinueAfterTheManagers)
{
    PersistentManager& manager = m_Data->Manager();
    // The first lookup hands out 2 and the next 4, so IDs step by 2; asking again for path ID 1
    // returns the ID already given, not a new one.
    EXPECT_EQ(manager.InstanceIDForPathAndFileID("mainData", 1), 2);
    EXPECT_EQ(manager.InstanceIDForPathAndFileID("mainData", 2), 4);
    EXPECT_EQ(manager.InstanceIDForPathAndFileID("mainData", 1), 2);
    // After the ranges are set up, new IDs continue from a higher base: the first lookup in
    // "level0" gets 10002.
    manager.SetupInstanceIDRanges();
    EXPECT_EQ(manager.InstanceIDForPathAndFileID("level0", 1), 10002);
}

TEST_F(DataFolderTest, ReferencesResolveAcrossFilesThroughTheExternalReferences)
{
    ResourceManager* resources = Load<ResourceManager>("mainData", 15);
    ASSERT_NE(resources, nullptr);
    // The range covers every resource entry filed under that path; an empty range (first ==
    // second) means no entry, as checked for "texts/missing" below.
    ResourceManager::Range range = resources->GetPathRange("TEXTS/note");
    ASSERT_NE(range.first, range.second);
    int noteID = range.first->second.GetInstanceID();
    // The note is listed in the main data but stored in a shared assets file, so its instance ID
    // must map back to that file's path.
    EXPECT_EQ(m_Data->Manager().PathNameForInstanceID(noteID), "sharedassets0.assets");
    TextAsset* note = dynamic_cast<TextAsset*>(m_Data->LoadID(noteID));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->GetScript(), "hello");
    EXPECT_STREQ(note->GetName(), "Note");

    PreloadData* preload = Load<PreloadData>("sharedassets0.assets", 1);
    ASSERT_NE(preload, nullptr);
    ASSERT_EQ(preload->GetAssets().size(), 1u);
    // The preload list and the resource manager reach the same note, so both references resolve to
    // one instance ID.
    EXPECT_EQ(preload->GetAssets()[0].GetInstanceID(), noteID);
    EXPECT_TRUE(resources->GetPathRange("texts/missing").first == resources->GetPathRange("texts/missing").second);
}

TEST_F(DataFolderTest, SceneObjectsLoadOnDemandWithTheirHierarchy)
{
    // Scene 0 follows the 17 managers in "mainData": camera (18), its transform, its camera, then the parent.
    GameObject* camera = Load<GameObject>("mainData", 18);
    ASSERT_NE(camera, nullptr);
    EXPECT_STREQ(camera->GetName(), "Camera");
    ASSERT_EQ(camera->GetComponentCount(), 2);
    // Component entries are pairs whose second member is the reference; entry 0 is taken here as
    // the transform, and it loads on demand by its instance ID.
    Transform* transform =
        dynamic_cast<Transform*>(m_Data->LoadID(camera->GetComponentContainerInternal()[0].second.GetInstanceID()));
    ASSERT_NE(transform, nullptr);
    EXPECT_FLOAT_EQ(transform->GetLocalPosition().y, 2.0f);

    // Path IDs follow the scene order: the camera at 18, its transform and camera component, then
    // the parent at 21 with its transform at 22.
    GameObject* parent = Load<GameObject>("mainData", 21);
    ASSERT_NE(parent, nullptr);
    EXPECT_STREQ(parent->GetName(), "Parent");
    Transform* parentTransform = Load<Transform>("mainData", 22);
    ASSERT_NE(parentTransform, nullptr);
    ASSERT_EQ(parentTransform->GetChildrenCount(), 1);
    // Path ID 24 is the parent's one child transform; its local position comes from the project.
    Transform* child = Load<Transform>("mainData", 24);
    ASSERT_NE(child, nullptr);
    EXPECT_FLOAT_EQ(child->GetLocalPosition().y, 5.0f);

    // A level file numbers its own objects from 1, independently of the main data.
    GameObject* lonely = Load<GameObject>("level0", 1);
    ASSERT_NE(lonely, nullptr);
    EXPECT_STREQ(lonely->GetName(), "Lonely");
}

TEST_F(DataFolderTest, BuiltinResourcesComeWithAllHideFlagsWhateverTheCaseOfTheirPath)
{
    // The path is written in other letter case than the remap set in SetUp, yet it still reaches
    // the built-in resources file.
    Object* object = m_Data->Load("LIBRARY/Oxbel Default Resources", 10102);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetHideFlags(), 15);
    EXPECT_STREQ(object->GetName(), "Arial.ttf");
    // A scene object of the main data keeps hide flags 0, so the flags come from the file it was
    // read from, not from the object's class.
    Object* scene = m_Data->Load("mainData", 18);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->GetHideFlags(), 0);
}

// Broken variants of the good files: a few bytes changed each time. Every one gives one report naming the
// file and null objects, and never crashes.
TEST_F(DataFolderTest, BrokenHeadersAndTablesRefuseTheFile)
{
    // Each case pairs a label, used in failure messages, with an edit of the file's bytes.
    struct Case
    {
        const char* what;
        void (*change)(std::vector<unsigned char>&);
    };
    const Case kCases[] = {
        {"truncated", [](std::vector<unsigned char>& b) { b.resize(b.size() - 7); }},
        {"shorter than a header", [](std::vector<unsigned char>& b) { b.resize(9); }},
        {"metadata size beyond the file", [](std::vector<unsigned char>& b) { b[0] = 0x7F; }},
        {"format version 9", [](std::vector<unsigned char>& b) { b[11] = 9; }},
        {"format version 1", [](std::vector<unsigned char>& b) { b[11] = 1; }},
        {"endianness byte 7", [](std::vector<unsigned char>& b) { b[b.size() - ReadBigEndian(b, 0)] = 7; }},
        {"object beyond the data",
         [](std::vector<unsigned char>& b) { PutNative(b, ReadObjectTable(b)[0].recordOffset + 8, 1 << 30); }},
        {"negative byte start",
         [](std::vector<unsigned char>& b) { PutNative(b, ReadObjectTable(b)[0].recordOffset + 4, -8); }},
        {"object count past the table",
         [](std::vector<unsigned char>& b) { PutNative(b, ReadObjectTable(b)[0].recordOffset - 4, 0x10000000); }},
    };
    for (const Case& c : kCases)
    {
        // The good bytes are read again each round; the previous round restored them, so every
        // case starts from an undamaged file.
        std::vector<unsigned char> good = ReadBytes(m_Data->Folder() + "/mainData");
        Corrupt("mainData", c.change);
        {
            LogCapture log;
            // Loading path ID 1 is enough: the whole file is refused, so every object of it reads
            // as null.
            EXPECT_EQ(m_Data->Load("mainData", 1), nullptr) << c.what;
            // Exactly one report for each damaged file; a second would mean the damage was noticed
            // again further in.
            ASSERT_EQ(log.Count(), 1u) << c.what;
            EXPECT_TRUE(log.Contains("The serialized file \"" + m_Data->Folder() + "/mainData\" is damaged"))
                << log.Entries()[0].message;
        }
        // Loaded objects go first and the stream second, so the next case reads the restored file
        // from disk instead of the cached one.
        m_Data->DestroyLoaded();
        m_Data->Manager().UnloadStream("mainData");
        WriteBytes(m_Data->Folder() + "/mainData", good);
    }
}

TEST_F(DataFolderTest, DamagedObjectDataIsReportedAndNeverReadPastTheObject)
{
    // The player settings' company name length made huge: the read stays inside the object and reports.
    Corrupt("mainData",
            [](std::vector<unsigned char>& b)
            {
                StoredObject settings = ReadObjectTable(b)[0];
                // The settings object's byte start is taken from its table record; the length is
                // written over the first bytes of its data.
                PutNative(b, (size_t)settings.byteStart + 20, 0x7FFFFFF0);
            });
    LogCapture log;
    Object* settings = m_Data->Load("mainData", 1);
    // Only the report is checked; what the settings object comes out as after the stopped read is
    // left open.
    EXPECT_GT(log.Count(), 0u);
    (void)settings;
}

TEST_F(DataFolderTest, AnUnknownClassIDGivesAReportAndNoObject)
{
    Corrupt("mainData",
            [](std::vector<unsigned char>& b)
            {
                StoredObject settings = ReadObjectTable(b)[0];
                // The two bytes are written low byte first, 0x03E7 = 999, over the class ID field
                // of the first record.
                b[settings.recordOffset + 16] = 0xE7; // class 999
                b[settings.recordOffset + 17] = 0x03;
            });
    LogCapture log;
    EXPECT_EQ(m_Data->Load("mainData", 1), nullptr);
    EXPECT_TRUE(log.Contains("Could not produce class with ID 999"));
}

TEST_F(DataFolderTest, AReferenceThroughAnUnknownFileIDIsNull)
{
    // The preload list's one reference names file ID 9; the file has no such external reference.
    Corrupt("sharedassets0.assets",
            [](std::vector<unsigned char>& b)
            {
                StoredObject preload = ReadObjectTable(b)[0];
                // The file ID sits 8 bytes into the preload object's data; 9 has no external
                // reference entry in this file.
                PutNative(b, (size_t)preload.byteStart + 8, 9);
            });
    PreloadData* preload = Load<PreloadData>("sharedassets0.assets", 1);
    ASSERT_NE(preload, nullptr);
    ASSERT_EQ(preload->GetAssets().size(), 1u);
    // The bad reference keeps its place in the list but resolves to instance ID 0, the null
    // reference.
    EXPECT_EQ(preload->GetAssets()[0].GetInstanceID(), 0);
}

TEST(DataBuilder, DescriptionsThatDoNotFitTheirClassAreRefusedWithTheField)
{
    SetUpEngineClassesOnce();
    struct Case
    {
        const char* fields;
        const char* message;
    };
    // A misspelled field, a field of the wrong type, and a string field given an array: each error
    // must name that field.
    const Case kCases[] = {
        {R"({"m_Nmae": "x"})", "m_Nmae"},
        {R"({"m_Name": 5})", "m_Name"},
        {R"({"m_Script": "ok", "m_PathName": ["a"]})", "m_PathName"},
    };
    for (const Case& c : kCases)
    {
        DataBuilder builder;
        // AddObject takes the fields without checking them against the class; the mismatch is
        // found only when the file is built.
        ASSERT_TRUE(builder.AddObject("file", "asset", "TextAsset", nlohmann::json::parse(c.fields)));
        std::vector<unsigned char> bytes;
        EXPECT_FALSE(builder.BuildFile("file", bytes)) << c.fields;
        EXPECT_NE(builder.GetError().find(c.message), std::string::npos) << builder.GetError();
    }
    DataBuilder builder;
    // Unknown class names fail at once; the last argument fixes the path ID, and both a reused
    // path ID and a reused key in one file are refused.
    EXPECT_FALSE(builder.AddObject("file", "a", "NoSuchClass", nlohmann::json::object()));
    ASSERT_TRUE(builder.AddObject("file", "a", "TextAsset", nlohmann::json::object(), 4));
    EXPECT_FALSE(builder.AddObject("file", "b", "TextAsset", nlohmann::json::object(), 4)) << "path ID taken";
    EXPECT_FALSE(builder.AddObject("file", "a", "TextAsset", nlohmann::json::object())) << "key taken";
    // A reference written "@key" names another object by its key; no object has the key "nobody",
    // so building the file fails and the error names it.
    ASSERT_TRUE(builder.AddObject("file", "c", "PreloadData", {{"m_Assets", {"@nobody"}}}));
    std::vector<unsigned char> bytes;
    EXPECT_FALSE(builder.BuildFile("file", bytes));
    EXPECT_NE(builder.GetError().find("nobody"), std::string::npos);
}

namespace
{
// A project whose one scene holds a chain of game objects, each the only child of the one before: "g0" to "g<n-1>".
nlohmann::json ChainProject(int length)
{
    // The text opens one object and one children array for each link, then closes them all; for
    // length 2 it nests g1 inside g0's children.
    std::string text = R"({"scenes": [ { "name": "Assets/Chain.scene", "gameObjects": [ )";
    for (int i = 0; i < length; ++i)
        text += R"({"key": "g)" + std::to_string(i) + R"(", "children": [ )";
    for (int i = 0; i < length; ++i)
        text += "] }";
    // Parsing the text this produces keeps the parse flat, but the resulting JSON value is as deep
    // as the chain.
    return nlohmann::json::parse(text + "] } ] }");
}
} // namespace

// Copying a description recurses: one nested too deep is refused with the reason before anything copies it.
// Hierarchies as deep as a description may nest them are built without recursion.
TEST(DataBuilder, DescriptionsNestedTooDeepAreRefusedAndDeepHierarchiesAreBuilt)
{
    SetUpEngineClassesOnce();
    std::vector<nlohmann::json> tooDeep;
    // 100000 nested arrays: far beyond any limit, refused by the depth check before a recursive
    // copy could overflow the stack.
    tooDeep.push_back(nlohmann::json::parse(R"({"scenes": [], "deep": )" + std::string(100000, '[') +
                                            std::string(100000, ']') + "}"));
    // 20000 links give 40000 levels of nesting, also refused for its depth instead of being built.
    tooDeep.push_back(ChainProject(20000));
    for (nlohmann::json& project : tooDeep)
    {
        DataBuilder builder;
        ContentBuilder content(builder);
        std::string error;
        EXPECT_FALSE(content.Build(project, error));
        EXPECT_NE(error.find("nested deeper than 1000 levels"), std::string::npos) << error;
        // SelectGameScenes walks the same description and must refuse it with the same check.
        EXPECT_FALSE(ContentBuilder::SelectGameScenes(project, error));
    }

    // Each link costs two nesting levels, its object and its children array, and the scenes
    // wrapper adds more, so half the limit less 4 is a chain that still fits.
    int deepest = static_cast<int>(ContentBuilder::kMaxNesting / 2) - 4;
    DataBuilder builder;
    ContentBuilder content(builder);
    std::string error;
    ASSERT_TRUE(content.Build(ChainProject(deepest), error)) << error;
    // Each game object's transform is filed under its key plus ".Transform"; the last link's
    // father must be the one before it, proving the whole chain was linked.
    nlohmann::json* last = builder.FindObjectFields("g" + std::to_string(deepest - 1) + ".Transform");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ((*last)["m_Father"], "@g" + std::to_string(deepest - 2) + ".Transform");
}

TEST(DataBuilder, SoundRecipesBecomeTheDataOfAudioClips)
{
    SetUpEngineClassesOnce();
    DataFolderScope scope;
    nlohmann::json project = nlohmann::json::parse(R"({
        "scenes": [ { "name": "Assets/Sound.scene" } ],
        "sharedAssets": [
            { "key": "tone", "class": "AudioClip", "fields": { "m_Name": "Tone", "m_3D": false },
              "sound": { "format": "ogg", "rate": 22050, "channels": 2, "seconds": 0.25,
                         "tones": [ { "wave": "sine", "frequency": 300, "seconds": 0.25, "volume": 0.4 } ] } },
            { "key": "stored", "class": "AudioClip", "fields": { "m_Type": 13 },
              "sound": { "format": "mp3", "seconds": 0.1 } } ]
    })");
    DataBuilder builder;
    ContentBuilder content(builder);
    std::string error;
    ASSERT_TRUE(content.Build(project, error)) << error;
    ASSERT_TRUE(builder.WriteFiles(scope.Folder())) << builder.GetError();
    // Without an audio manager the clip keeps its bytes: what the recipe made is there to see.
    AudioClip* clip = dynamic_cast<AudioClip*>(scope.Load("sharedassets0.assets", 2));
    ASSERT_NE(clip, nullptr);
    EXPECT_STREQ(clip->GetName(), "Tone");
    EXPECT_FALSE(clip->Is3D());
    SoundSamples samples;
    // The stored bytes must decode as the format, channel count and rate the recipe asked for.
    ASSERT_EQ(DecodeSound(clip->GetAudioData().data(), clip->GetAudioData().size(), 0, samples), kSoundOK);
    EXPECT_EQ(samples.type, kSoundTypeOggVorbis);
    EXPECT_EQ(samples.channels, 2);
    EXPECT_EQ(samples.rate, 22050);
    // Frame count over the rate gives the length in seconds: 0.25 s at 22050 Hz is about 5512
    // frames, within 0.01 s.
    EXPECT_NEAR(static_cast<double>(samples.GetFrameCount()) / 22050.0, 0.25, 0.01);

    struct Case
    {
        const char* recipe;
        const char* message;
    };
    // Unknown format, a rate too low, three channels, an unknown wave and a frequency too high:
    // each refused with its word in the error.
    const Case kCases[] = {
        {R"({"format": "flac"})", "flac"},
        {R"({"rate": 100})", "rate"},
        {R"({"channels": 3})", "channels"},
        {R"({"tones": [ { "wave": "hum" } ]})", "hum"},
        {R"({"tones": [ { "frequency": 30000 } ]})", "frequency"},
    };
    for (const Case& c : kCases)
    {
        DataBuilder failing;
        ContentBuilder failingContent(failing);
        nlohmann::json broken = {
            {"sharedAssets", {{{"key", "bad"}, {"class", "AudioClip"}, {"sound", nlohmann::json::parse(c.recipe)}}}}};
        EXPECT_FALSE(failingContent.Build(broken, error)) << c.recipe;
        // The error must name the asset's key and the sound recipe, then the offending value.
        EXPECT_NE(error.find("'bad': sound"), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// Building the same content again gives the same bytes: nothing of the clock, of memory addresses or of bytes
// never written reaches the files.
TEST(DataBuilder, TheSameContentBuildsToTheSameBytes)
{
    SetUpEngineClassesOnce();
    DataFolderScope scope;
    nlohmann::json project = SmallProject();
    // One clip in each of the three sound formats, each keyed by its format name so the keys stay
    // unique.
    for (const char* format : {"ogg", "mp3", "wav"})
    {
        nlohmann::json clip = nlohmann::json::parse(R"({ "class": "AudioClip", "sound": {
            "rate": 22050, "seconds": 0.1, "tones": [ { "wave": "sine", "frequency": 300, "seconds": 0.1 } ] } })");
        clip["key"] = format;
        clip["sound"]["format"] = format;
        project["sharedAssets"].push_back(clip);
    }
    project["sharedAssets"].push_back({{"key", "ball"}, {"class", "Mesh"}, {"primitive", "sphere"}});
    // The same description is built into two sibling folders by two separate builders.
    const std::string folders[] = {scope.Folder() + "/first", scope.Folder() + "/second"};
    for (const std::string& folder : folders)
    {
        DataBuilder builder;
        ContentBuilder content(builder);
        std::string error;
        ASSERT_TRUE(content.Build(project, error)) << error;
        ASSERT_TRUE(builder.WriteFiles(folder)) << builder.GetError();
        // WriteDataFiles writes further files beside the serialized ones, so those are compared
        // too.
        ASSERT_TRUE(content.WriteDataFiles(folder, error)) << error;
    }
    int compared = 0;
    // Every regular file of the first folder must equal the file at the same relative path in the
    // second.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folders[0]))
    {
        if (!entry.is_regular_file())
            continue;
        const std::string name = std::filesystem::relative(entry.path(), folders[0]).string();
        EXPECT_TRUE(ReadBytes(entry.path().string()) == ReadBytes(folders[1] + "/" + name)) << name;
        ++compared;
    }
    // At least four files must have been compared, so an empty or half-written first folder cannot
    // pass.
    EXPECT_GE(compared, 4);
}

TEST(DataBuilder, AnimationClipsLoadPlainAndCompressed)
{
    SetUpEngineClassesOnce();
    DataFolderScope scope;
    nlohmann::json project = nlohmann::json::parse(R"({
        "scenes": [ { "name": "Assets/Animated.scene" } ],
        "sharedAssets": [
            { "key": "plain", "class": "AnimationClip", "fields": { "m_Name": "Plain", "m_WrapMode": 2,
              "m_PositionCurves": [ { "path": "Arm", "curve": { "m_Curve": [
                  { "time": 0, "value": [0, 0, 0] }, { "time": 2, "value": [4, 0, 0] } ] } } ],
              "m_Events": [ { "time": 1, "functionName": "OnStep", "intParameter": 7 } ] } },
            { "key": "packed", "class": "AnimationClip", "fields": { "m_Name": "Packed", "m_Compressed": true,
              "m_RotationCurves": [ { "path": "Arm/Hand", "curve": { "m_Curve": [
                  { "time": 0, "value": [0, 0, 0, 1] }, { "time": 1.25, "value": [0, 0.7071068, 0, 0.7071068] } ] } } ] } } ]
    })");
    DataBuilder builder;
    ContentBuilder content(builder);
    std::string error;
    ASSERT_TRUE(content.Build(project, error)) << error;
    ASSERT_TRUE(builder.WriteFiles(scope.Folder())) << builder.GetError();

    // The two clips sit at path IDs 2 and 3 in the order they are described.
    AnimationClip* plain = dynamic_cast<AnimationClip*>(scope.Load("sharedassets0.assets", 2));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetWrapMode(), 2);
    ASSERT_EQ(plain->GetPositionCurves().size(), 1u);
    EXPECT_EQ(plain->GetPositionCurves()[0].path, "Arm");
    EXPECT_EQ(plain->GetPositionCurves()[0].curve.GetKey(1).value.x, 4.0F);
    ASSERT_EQ(plain->GetEvents().size(), 1u);
    EXPECT_EQ(plain->GetEvents()[0].intParameter, 7);
    // The range runs from the first to the last key time over all curves: here the keys at 0 and
    // 2.
    EXPECT_EQ(plain->GetRange(), std::make_pair(0.0F, 2.0F));

    AnimationClip* packed = dynamic_cast<AnimationClip*>(scope.Load("sharedassets0.assets", 3));
    ASSERT_NE(packed, nullptr);
    EXPECT_TRUE(packed->IsCompressed());
    ASSERT_EQ(packed->GetRotationCurves().size(), 1u);
    const AnimationCurveQuaternion& rotation = packed->GetRotationCurves()[0].curve;
    EXPECT_EQ(packed->GetRotationCurves()[0].path, "Arm/Hand");
    ASSERT_EQ(rotation.GetKeyCount(), 2);
    // The packed clip's keys come back through compression, so time and value are checked within a
    // tolerance, not exactly.
    EXPECT_NEAR(rotation.GetKey(1).time, 1.25F, 0.01F);
    EXPECT_NEAR(rotation.GetKey(1).value.y, 0.7071068F, 0.003F);

    DataBuilder failing;
    ContentBuilder failingContent(failing);
    // A rotation key with two numbers where a quaternion needs four is refused when the clip is
    // built, naming the key and the field.
    nlohmann::json broken = nlohmann::json::parse(R"({ "sharedAssets": [ { "key": "bad", "class": "AnimationClip",
        "fields": { "m_Compressed": true, "m_RotationCurves": [ { "curve": { "m_Curve": [ { "value": [1, 2] } ] } } ] } } ] })");
    EXPECT_FALSE(failingContent.Build(broken, error));
    EXPECT_NE(error.find("'bad': m_RotationCurves"), std::string::npos) << error;
}

TEST(DataFolder, ExternalReferencesNeverLeaveTheDataFolder)
{
    SetUpEngineClassesOnce();
    DataFolderScope scope;
    DataBuilder builder;
    // Only the files given a place through AddFile are written under Data; outside.assets gets
    // none.
    builder.AddFile("refs.assets", "Data/refs.assets");
    ASSERT_TRUE(builder.AddObject("outside.assets", "secret", "TextAsset", {{"m_Script", "secret"}}, 1));
    builder.AddFile("inside.assets", "Data/inside.assets");
    ASSERT_TRUE(builder.AddObject("inside.assets", "", "TextAsset", {{"m_Script", "inside"}}, 1));
    nlohmann::json assets = nlohmann::json::array();
    // Three paths that climb out of the data folder or start at the root, and one that stays
    // inside.
    for (const char* path : {"../outside.assets", "/etc/outside.assets", "sub/../../outside.assets", "inside.assets"})
        assets.push_back({{"file", path}, {"pathID", 1}});
    ASSERT_TRUE(builder.AddObject("refs.assets", "refs", "PreloadData", {{"m_Assets", assets}}, 1));
    ASSERT_TRUE(builder.WriteFiles(scope.Folder())) << builder.GetError();
    // Setting the base path to Data makes the folder that external references are checked against.
    SetBasePath(scope.Folder() + "/Data");

    LogCapture log;
    PreloadData* preload = dynamic_cast<PreloadData*>(scope.Load("refs.assets", 1));
    ASSERT_NE(preload, nullptr);
    ASSERT_EQ(preload->GetAssets().size(), 4u);
    // The first three references resolve to nothing instead of loading the object outside the
    // folder.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(scope.LoadID(preload->GetAssets()[static_cast<size_t>(i)].GetInstanceID()), nullptr) << i;
    TextAsset* inside = dynamic_cast<TextAsset*>(scope.LoadID(preload->GetAssets()[3].GetInstanceID()));
    ASSERT_NE(inside, nullptr);
    EXPECT_EQ(inside->GetScript(), "inside");
    // Each path refused is reported by its own text.
    EXPECT_TRUE(log.Contains("The external reference \"../outside.assets\" points outside the data folder"));
    EXPECT_TRUE(log.Contains("\"/etc/outside.assets\""));
    EXPECT_TRUE(log.Contains("\"sub/../../outside.assets\""));
}

// A file whose transforms name each other as father would make every walk up the hierarchy loop for ever;
// loading repairs such data before the object is used.
TEST(DataFolder, LoadedTransformsAreRepairedBeforeUse)
{
    SetUpEngineClassesOnce();
    DataFolderScope scope;
    DataBuilder builder;
    ASSERT_TRUE(builder.AddObject("ring.assets", "a", "Transform",
                                  {{"m_Father", "@b"}, {"m_Children", {"@b"}}, {"m_LocalPosition", {1, 0, 0}}}, 1));
    ASSERT_TRUE(builder.AddObject("ring.assets", "b", "Transform",
                                  {{"m_Father", "@a"}, {"m_Children", {"@a"}}, {"m_LocalPosition", {0, 2, 0}}}, 2));
    ASSERT_TRUE(builder.WriteFiles(scope.Folder())) << builder.GetError();

    LogCapture log;
    Transform* a = dynamic_cast<Transform*>(scope.Load("ring.assets", 1));
    ASSERT_NE(a, nullptr);
    // The parent pointer is read raw to find b without using the repaired links first.
    Transform* b = dynamic_cast<Transform*>(scope.LoadID(a->GetParentPtrInternal().GetInstanceID()));
    ASSERT_NE(b, nullptr);
    // One of the two became a root; the other hangs below it and its position is that of a two-level chain.
    Transform* root = a->GetParent() ? b : a;
    Transform* child = root == a ? b : a;
    EXPECT_EQ(root->GetParent(), nullptr);
    EXPECT_EQ(child->GetParent(), root);
    EXPECT_EQ(child->GetRoot(), root);
    // With no rotation or scale, the child's position is the sum of both local positions: (1, 0,
    // 0) + (0, 2, 0) gives x 1 and y 2 whichever is the root.
    EXPECT_FLOAT_EQ(child->GetPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(child->GetPosition().y, 2.0f);
    EXPECT_TRUE(log.Contains("its own ancestor"));
}

TEST(DataBuilder, GameObjectsAreActiveUnlessTheirDescriptionSaysOtherwise)
{
    SetUpEngineClassesOnce();
    DataFolderScope scope;
    DataBuilder builder;
    ASSERT_TRUE(builder.AddObject("objects.assets", "plain", "GameObject", {{"m_Name", "Plain"}}, 1));
    // Only an explicit m_IsActive of 0 turns a game object off; with the field left out it is
    // active.
    ASSERT_TRUE(builder.AddObject("objects.assets", "off", "GameObject", {{"m_Name", "Off"}, {"m_IsActive", 0}}, 2));
    ASSERT_TRUE(builder.WriteFiles(scope.Folder())) << builder.GetError();
    GameObject* plain = dynamic_cast<GameObject*>(scope.Load("objects.assets", 1));
    GameObject* off = dynamic_cast<GameObject*>(scope.Load("objects.assets", 2));
    ASSERT_TRUE(plain && off);
    EXPECT_TRUE(plain->IsActive());
    EXPECT_FALSE(off->IsActive());
}

// Damaged references naming an asset where a transform is expected read as null, are reported once, and the
// hierarchy is repaired around them.
TEST(DataFolder, TransformLinksNamingOtherClassesReadAsNull)
{
    SetUpEngineClassesOnce();
    DataFolderScope scope;
    DataBuilder builder;
    ASSERT_TRUE(builder.AddObject("links.assets", "note", "TextAsset", {{"m_Name", "Note"}}, 1));
    // The owner lists t under class ID 4 in its component list.
    ASSERT_TRUE(builder.AddObject("links.assets", "owner", "GameObject", {{"m_Component", {{4, "@t"}}}}, 2));
    // t's father is the text asset, and its children hold the text asset and the real child c.
    ASSERT_TRUE(builder.AddObject("links.assets", "t", "Transform",
                                  {{"m_GameObject", "@owner"}, {"m_Father", "@note"}, {"m_Children", {"@note", "@c"}}},
                                  3));
    ASSERT_TRUE(builder.AddObject("links.assets", "c", "Transform", {{"m_Father", "@t"}}, 4));
    ASSERT_TRUE(builder.WriteFiles(scope.Folder())) << builder.GetError();

    LogCapture log;
    Transform* t = dynamic_cast<Transform*>(scope.Load("links.assets", 3));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetParent(), nullptr);
    // Only the link to another class is dropped; c stays as the one child.
    ASSERT_EQ(t->GetChildrenCount(), 1);
    EXPECT_EQ(t->GetChild(0), scope.Load("links.assets", 4));
    EXPECT_EQ(t->GetRoot(), t);
    EXPECT_TRUE(log.Contains("names a TextAsset where a Transform is expected"));
    // Reports counted after the first read, so a second read that repeats the report is seen.
    size_t reports = log.Count();
    // Asking again reports nothing more.
    EXPECT_EQ(t->GetParent(), nullptr);
    EXPECT_EQ(log.Count(), reports);
}

// A child transform claiming a game object that does not list it: loading detaches it, and neither cloning nor
// destroying the hierarchy above it reaches that game object through it.
TEST(DataFolder, ComponentsTheirGameObjectDoesNotListAreDetachedAndNeverWalkedInto)
{
    SetUpEngineClassesOnce();
    DataFolderScope scope;
    DataBuilder builder;
    ASSERT_TRUE(builder.AddObject("claims.assets", "stranger", "GameObject", {{"m_Name", "Stranger"}}, 1));
    // parent lists its transform pt, and pt lists ct as child; stranger lists no components.
    ASSERT_TRUE(builder.AddObject("claims.assets", "parent", "GameObject", {{"m_Component", {{4, "@pt"}}}}, 2));
    ASSERT_TRUE(builder.AddObject("claims.assets", "pt", "Transform",
                                  {{"m_GameObject", "@parent"}, {"m_Children", {"@ct"}}}, 3));
    ASSERT_TRUE(
        builder.AddObject("claims.assets", "ct", "Transform", {{"m_GameObject", "@stranger"}, {"m_Father", "@pt"}}, 4));
    ASSERT_TRUE(builder.WriteFiles(scope.Folder())) << builder.GetError();

    LogCapture log;
    GameObject* parent = dynamic_cast<GameObject*>(scope.Load("claims.assets", 2));
    Transform* child = dynamic_cast<Transform*>(scope.Load("claims.assets", 4));
    GameObject* stranger = dynamic_cast<GameObject*>(scope.Load("claims.assets", 1));
    ASSERT_TRUE(parent && child && stranger);
    // ct is kept in the hierarchy but without a game object, since the one it named does not list
    // it.
    EXPECT_EQ(child->GetGameObjectPtr(), nullptr);
    EXPECT_TRUE(log.Contains("does not list it")) << log.Console();

    int strangerID = stranger->GetInstanceID();
    // Cloning parent walks its hierarchy down to ct; since ct has no game object now, the walk
    // does not reach stranger.
    Object* copy = CloneObject(*parent);
    ASSERT_NE(copy, nullptr);
    DestroyObjectImmediate(copy);
    // Destroying the copy must leave stranger alive, so the copy never shared it.
    EXPECT_NE(InstanceIDToObject(strangerID), nullptr);
    DestroyObjectImmediate(stranger);
    // Destroying stranger afterwards leaves ct as it was, with no game object.
    EXPECT_EQ(child->GetGameObjectPtr(), nullptr);
}

TEST_F(DataFolderTest, AReservedBlockGivesComputedIDsThatAreForgottenAfterwards)
{
    PersistentManager& manager = m_Data->Manager();
    // After the ranges are set up, the five lookups hand out 10002 to 10010 in steps of 2.
    manager.SetupInstanceIDRanges();
    for (int pathID = 1; pathID <= 5; ++pathID)
        manager.InstanceIDForPathAndFileID("mainData", pathID);
    ASSERT_EQ(manager.GetRemapper().GetHighestMappedInstanceID(), 10010);

    // The file must be known to the manager before a block of IDs can be reserved for its index.
    int fileIndex = manager.InsertPathName("sharedassets0.assets", true);
    manager.GetRemapper().PreallocateIDs(fileIndex, 5);
    // The reserved block computes IDs from path IDs: 10012 plus 2 for each, so path ID 1 gives
    // 10014, 3 gives 10018 and 5 gives 10022, in any order asked.
    EXPECT_EQ(manager.InstanceIDForPathAndFileID("sharedassets0.assets", 1), 10014);
    EXPECT_EQ(manager.InstanceIDForPathAndFileID("sharedassets0.assets", 5), 10022);
    EXPECT_EQ(manager.InstanceIDForPathAndFileID("sharedassets0.assets", 3), 10018);
    // The highest mapped ID moves to the block's top, 10022, not to the last one asked for.
    EXPECT_EQ(manager.GetRemapper().GetHighestMappedInstanceID(), 10022);
    Object* preload = m_Data->LoadID(10014);
    ASSERT_NE(preload, nullptr);
    EXPECT_EQ(preload->GetClassID(), ClassID(PreloadData));
    // Clearing drops the computed mapping; the object loaded through it stays loaded but loses its
    // place on disk.
    manager.GetRemapper().ClearPreallocatedIDs();

    int file = 0, local = 0;
    // The ID no longer maps back to a file and path ID.
    EXPECT_FALSE(manager.GetRemapper().InstanceIDToSerializedObjectIdentifier(10014, file, local));
    LogCapture log;
    // With no place on disk, reloading the object fails and says so.
    EXPECT_FALSE(manager.ReloadFromDisk(preload));
    EXPECT_TRUE(log.Contains("Trying to reload asset from disk that is not stored on disk"));
    // The next new ID comes after the cleared block's top, 10022, so the block's IDs stay out of
    // use.
    EXPECT_EQ(manager.InstanceIDForPathAndFileID("level0", 1), 10024) << "block IDs are never handed out again";
}

namespace
{
// Script components of a loaded scene join the behaviour managers' update lists.
struct BehaviourManagersScope
{
    // Managers exist for the life of this object; the test declares it before the scope so it
    // outlives the loaded behaviours.
    BehaviourManagersScope() { InitializeBehaviourManagers(); }
    ~BehaviourManagersScope() { CleanupBehaviourManagers(); }
};

MonoObject* ScriptFieldValue(MonoBehaviour& behaviour, const char* field)
{
    // The managed instance of the behaviour, whose class is searched for the field by name.
    MonoObject* instance = behaviour.GetInstance();
    MonoClassField* found = mono_class_get_field_from_name(mono_object_get_class(instance), field);
    // Null when the class has no field of that name; value-type fields come back boxed.
    return found ? mono_field_get_value_object(mono_domain_get(), found, instance) : nullptr;
}
} // namespace

// The demo content that the build turns into <build>/Data: every object of every file loads, script components
// with the field values the content gives them.
TEST(DemoContent, EveryObjectOfTheDemoDataLoads)
{
    SetUpEngineClassesOnce();
    BehaviourManagersScope behaviourManagers;
    DataFolderScope scope;
    // The demo's project description is read from the source tree.
    std::ifstream input(std::string(OXBEL_SOURCE_DIR) + "/Content/Project.json");
    ASSERT_TRUE(input.good());
    // Parsed without exceptions and with comments allowed; a parse error leaves a discarded value,
    // checked next.
    nlohmann::json project = nlohmann::json::parse(input, nullptr, false, true);
    ASSERT_FALSE(project.is_discarded());
    // The script host lays out the script components from the build's script assemblies, and its scripting
    // manager gives the loaded ones their instances.
    ScriptHost scripts;
    DataBuilder builder;
    ContentBuilder content(builder);
    // Scripts are laid out from assemblies in the data directory, so script components get their
    // real fields.
    content.SetScriptHost(&scripts, OXBEL_DATA_DIR);
    // Images are looked up under the Content folder; the second folder is left empty.
    content.SetImageFolders(std::string(OXBEL_SOURCE_DIR) + "/Content", std::string());
    std::string error;
    ASSERT_TRUE(content.Build(project, error)) << error;
    ASSERT_TRUE(builder.WriteFiles(scope.Folder())) << builder.GetError();
    scope.Manager().SetPathRemap("library/oxbel default resources",
                                 scope.Folder() + "/" + ContentBuilder::kBuiltinResourcesOutputPath);

    LogCapture log;
    for (const std::string& file : builder.GetFileNames())
    {
        // The serialized file is read under the manager's lock, released before any assertion can
        // return from the test.
        scope.Manager().Lock();
        SerializedFile* serialized = scope.Manager().GetSerializedFile(file);
        std::vector<int> pathIDs;
        if (serialized)
            serialized->GetAllFileIDs(pathIDs);
        // The build's scripting manager is the host's (the file's would load the assemblies a second time); the
        // built-in resources' script component is a placeholder without a script.
        std::erase_if(pathIDs,
                      [&](int pathID)
                      {
                          int classID = serialized->GetClassID(pathID);
                          return classID == ClassID(MonoManager) ||
                                 (classID == ClassID(MonoBehaviour) && file == ContentBuilder::kBuiltinResourcesFile);
                      });
        scope.Manager().Unlock();
        // The missing file is asserted only after Unlock, so a failure does not leave the manager
        // locked.
        ASSERT_NE(serialized, nullptr) << file;
        EXPECT_FALSE(pathIDs.empty()) << file;
        for (int pathID : pathIDs)
            EXPECT_NE(scope.Load(file, pathID), nullptr) << file << " " << pathID;
    }
    // All files loaded without a single report; the first one is printed when there is any.
    EXPECT_EQ(log.Count(), 0u) << (log.Count() ? log.Entries()[0].message : std::string());

    std::string file;
    int pathID = 0;
    // FindObject gives the file and path ID filed under a key; keys of script components end in
    // the script name and a count.
    ASSERT_TRUE(builder.FindObject("director.DemoDirector0", file, pathID));
    MonoBehaviour* director = dynamic_cast<MonoBehaviour*>(scope.Load(file, pathID));
    ASSERT_TRUE(director && director->GetInstance());
    // The float comes back boxed, so it is unboxed before comparing with the value the content
    // gives.
    EXPECT_EQ(*static_cast<float*>(mono_object_unbox(ScriptFieldValue(*director, "secondsPerLevel"))), 2.0F);
    ASSERT_TRUE(builder.FindObject("scripted.moon.Orbiter0", file, pathID));
    MonoBehaviour* orbiter = dynamic_cast<MonoBehaviour*>(scope.Load(file, pathID));
    ASSERT_TRUE(orbiter && orbiter->GetInstance());
    ASSERT_TRUE(builder.FindObject("scripted.pivot.Transform", file, pathID));
    // A reference field holds the managed wrapper of the object it names, here the pivot's
    // transform.
    EXPECT_EQ(ScriptFieldValue(*orbiter, "center"), GetManagedWrapper(scope.Load(file, pathID)));
}

// Every truncation and a sweep of single-byte changes over the whole main data file: loading every object
// never reads outside the file or crashes (the sanitizer builds check that), whatever the objects come out as.
TEST_F(DataFolderTest, NoSingleByteChangeOrTruncationCrashesTheLoad)
{
    const std::vector<unsigned char> good = ReadBytes(m_Data->Folder() + "/mainData");
    // The scripting manager loads assemblies when it is read, which needs a running scripting runtime.
    std::vector<int> pathIDs;
    // Path IDs come from the undamaged file's table, so the same objects are asked for whatever
    // the damage.
    for (const StoredObject& object : ReadObjectTable(good))
        if (object.classID != ClassID(MonoManager))
            pathIDs.push_back(object.pathID);
    auto loadEverything = [&](const std::vector<unsigned char>& bytes)
    {
        // Each round writes its variant, loads every listed object and drops both objects and
        // stream, so no round sees the last one's state.
        WriteBytes(m_Data->Folder() + "/mainData", bytes);
        // Reports from the damaged loads are captured here and not checked.
        LogCapture log;
        for (int pathID : pathIDs)
            m_Data->Load("mainData", pathID);
        m_Data->DestroyLoaded();
        m_Data->Manager().UnloadStream("mainData");
    };
    // Truncations every 97 bytes from empty upwards, short of the full length.
    for (size_t length = 0; length < good.size(); length += 97)
        loadEverything(std::vector<unsigned char>(good.begin(), good.begin() + static_cast<long>(length)));
    // Every fifth byte set in turn to 0x00, 0x7F and 0xFF, each change on its own copy of the good
    // bytes.
    for (size_t position = 0; position < good.size(); position += 5)
    {
        for (unsigned char value : {0x00, 0x7F, 0xFF})
        {
            std::vector<unsigned char> changed = good;
            changed[position] = value;
            loadEverything(changed);
        }
    }
}

// Primitive meshes written by the builder load back plain and compressed.
TEST(DataFolder, PrimitiveMeshesLoadPlainAndCompressed)
{
    SetUpEngineClassesOnce();
    DataFolderScope scope;
    DataBuilder builder;
    ContentBuilder content(builder);
    const nlohmann::json project = nlohmann::json::parse(R"({
        "sharedAssets": [
            { "key": "cube", "class": "Mesh", "primitive": "cube", "fields": { "m_Name": "Cube" } },
            { "key": "sphere", "class": "Mesh", "primitive": "sphere", "compression": 1,
              "fields": { "m_Name": "Sphere" } },
            { "key": "plane", "class": "Mesh", "primitive": "plane", "compression": 3 },
            { "key": "capsule", "class": "Mesh", "primitive": "capsule" },
            { "key": "cylinder", "class": "Mesh", "primitive": "cylinder", "compression": 1 } ]
    })");
    std::string error;
    ASSERT_TRUE(content.Build(project, error)) << error;
    ASSERT_TRUE(builder.WriteFiles(scope.Folder())) << builder.GetError();
    LogCapture log;
    // The meshes sit at path IDs 2 to 6 in the order they are described.
    Mesh* cube = dynamic_cast<Mesh*>(scope.Load("sharedassets0.assets", 2));
    Mesh* sphere = dynamic_cast<Mesh*>(scope.Load("sharedassets0.assets", 3));
    Mesh* plane = dynamic_cast<Mesh*>(scope.Load("sharedassets0.assets", 4));
    ASSERT_NE(cube, nullptr);
    ASSERT_NE(sphere, nullptr);
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(std::string(cube->GetName()), "Cube");
    // Six faces of four vertices each give 24, and two triangles a face give 12; extents of 0.5
    // make a unit cube.
    EXPECT_EQ(cube->GetVertexCount(), 24);
    EXPECT_EQ(cube->GetSubMesh(0).triangleCount, 12u);
    EXPECT_EQ(cube->GetBounds().GetExtent(), Vector3f(0.5F, 0.5F, 0.5F));
    EXPECT_EQ(cube->GetMeshCompression(), 0);
    EXPECT_EQ(sphere->GetMeshCompression(), 1);
    // 17 rings of 25 vertices; the 16 bands between rings by 24 columns give quads of two
    // triangles each, 768 in all.
    EXPECT_EQ(sphere->GetVertexCount(), 17 * 25);
    EXPECT_EQ(sphere->GetSubMesh(0).triangleCount, 16u * 24 * 2);
    for (const Vector3f& vertex : sphere->GetVertices())
        EXPECT_NEAR(Magnitude(vertex), 0.5F, 1e-5F);
    EXPECT_EQ(sphere->GetNormals().size(), sphere->GetVertices().size());
    // 121 vertices, the last of which has its U at 1.
    EXPECT_EQ(plane->GetVertexCount(), 121);
    EXPECT_NEAR(plane->GetUV()[120].x, 1.0F, 1e-4F);
    // Capsule and cylinder: radius 0.5, 2 tall, every vertex with a unit normal and a UV.
    Mesh* capsule = dynamic_cast<Mesh*>(scope.Load("sharedassets0.assets", 5));
    Mesh* cylinder = dynamic_cast<Mesh*>(scope.Load("sharedassets0.assets", 6));
    ASSERT_NE(capsule, nullptr);
    ASSERT_NE(cylinder, nullptr);
    // 18 rings of 25 give 17 bands of 24 quads, two triangles each.
    EXPECT_EQ(capsule->GetVertexCount(), 18 * 25);
    EXPECT_EQ(capsule->GetSubMesh(0).triangleCount, 17u * 24 * 2);
    EXPECT_EQ(cylinder->GetVertexCount(), 6 * 25);
    EXPECT_EQ(cylinder->GetSubMesh(0).triangleCount, 3u * 24 * 2);
    for (Mesh* round : {capsule, cylinder})
    {
        // Radius 0.5 gives x and z extents of 0.5; a height of 2 gives a y extent of 1, centred at
        // the origin.
        EXPECT_TRUE(CompareApproximately(round->GetBounds().GetExtent(), Vector3f(0.5F, 1.0F, 0.5F), 1e-3F));
        EXPECT_TRUE(CompareApproximately(round->GetBounds().GetCenter(), Vector3f::zero, 1e-3F));
        ASSERT_EQ(round->GetNormals().size(), round->GetVertices().size());
        ASSERT_EQ(round->GetUV().size(), round->GetVertices().size());
        for (const Vector3f& normal : round->GetNormals())
            EXPECT_NEAR(Magnitude(normal), 1.0F, 2e-2F);
    }
    for (const Vector3f& vertex : capsule->GetVertices())
    {
        // Every point lies 0.5 from the capsule's axis segment between y = -0.5 and y = 0.5.
        const Vector3f nearest(0.0F, std::clamp(vertex.y, -0.5F, 0.5F), 0.0F);
        EXPECT_NEAR(Magnitude(vertex - nearest), 0.5F, 1e-5F);
    }
    EXPECT_EQ(log.Count(), 0u) << (log.Count() ? log.Entries()[0].message : std::string());
}

// The builder writes PVRTC textures in all four formats with their mip chains; decoded again they stay close to
// the image (2 bits a pixel further than 4). Sides that are not powers of two are refused.
TEST(TextureBuilder, PVRTCTexturesDecodeCloseToTheirImage)
{
    const int size = 32;
    // Tightly packed RGBA rows of 32 pixels, 4 bytes a pixel.
    std::vector<uint8_t> image(size * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            uint8_t* p = &image[static_cast<size_t>(y * size + x) * 4];
            // Red rises with x and green with y by 8 a step (0 to 248), blue is fixed at 160, and
            // alpha falls by 4 a row from 255 to 131.
            p[0] = static_cast<uint8_t>(x * 8), p[1] = static_cast<uint8_t>(y * 8), p[2] = 160;
            p[3] = static_cast<uint8_t>(255 - y * 4);
        }
    struct Case
    {
        int format;
        bool hasAlpha;
        int allowedMeanError;
    };
    // Translucent block colours keep 4 bits of red and green and 3 of blue and alpha: RGBA loses more.
    const Case kCases[] = {{kTexFormatPVRTC_RGB4, false, 6},
                           {kTexFormatPVRTC_RGBA4, true, 10},
                           {kTexFormatPVRTC_RGB2, false, 10},
                           {kTexFormatPVRTC_RGBA2, true, 14}};
    for (const Case& c : kCases)
    {
        nlohmann::json fields;
        std::string error;
        // The third argument asks for mips, so the data must hold the whole mip chain of the
        // format.
        ASSERT_TRUE(MakeTexture2DFields(ImageReference(size, size, size * 4, kTexFormatRGBA32, image.data()), c.format,
                                        true, fields, error))
            << error;
        const std::vector<uint8_t>& data = fields["image data"].get_binary();
        ASSERT_EQ(static_cast<int64_t>(data.size()), CalculateImageMipMapSize(size, size, c.format)) << c.format;
        EXPECT_EQ(fields["m_CompleteImageSize"].get<int64_t>(), static_cast<int64_t>(data.size()));
        std::vector<uint32_t> decoded(size * size);
        // The decoder writes one 32-bit pixel for each texel with channel i at bits 8*i, read back
        // that way below.
        ASSERT_TRUE(DecompressPVRTC(c.format, size, size, data.data(), data.size(), size, decoded.data()));
        int64_t difference = 0;
        for (size_t i = 0; i < decoded.size(); ++i)
            for (int channel = 0; channel < 4; ++channel)
            {
                // For formats without alpha the decoded alpha is compared with 255, not with the
                // image's alpha.
                const int wanted = channel < 3 || c.hasAlpha ? image[i * 4 + channel] : 255;
                difference += std::abs(static_cast<int>((decoded[i] >> (8 * channel)) & 255u) - wanted);
            }
        // Mean error per channel: the summed difference over all pixels and all four channels,
        // divided by their count.
        EXPECT_LE(difference / static_cast<int64_t>(decoded.size() * 4), c.allowedMeanError) << "format " << c.format;
    }
    nlohmann::json fields;
    std::string error;
    // 24 is no power of two, so the texture is refused with both sides named.
    EXPECT_FALSE(MakeTexture2DFields(ImageReference(24, 32, 24 * 4, kTexFormatRGBA32, image.data()),
                                     kTexFormatPVRTC_RGB4, false, fields, error));
    EXPECT_EQ(error, "PVRTC textures need sides that are powers of two, not 24 x 32");
}

// A level's visibility description becomes the encoded data of its Scene manager, which decodes it when loaded.
TEST(DataBuilder, ALevelsVisibilityDescriptionIsEncodedForItsScene)
{
    SetUpEngineClassesOnce();
    DataFolderScope scope;
    // One split along axis 0 gives two cells, each with its own "visible" list.
    nlohmann::json project = nlohmann::json::parse(R"({ "scenes": [ { "name": "Assets/Visibility.scene",
        "managers": { "Scene": {
            "visibility": { "bounds": [-10, -10, -10, 10, 10, 10], "axis": 0, "splits": [0], "objects": 2,
                            "visible": [[0], [1]] },
            "m_PVSObjectsArray": ["@left.renderer", "@right.renderer"] } },
        "gameObjects": [
            { "key": "left", "name": "Left", "components": [ { "key": "left.renderer", "class": "MeshRenderer" } ] },
            { "key": "right", "name": "Right", "components": [ { "key": "right.renderer", "class": "MeshRenderer" } ] }
        ] } ] })");
    DataBuilder builder;
    ContentBuilder content(builder);
    std::string error;
    ASSERT_TRUE(content.Build(project, error)) << error;
    ASSERT_TRUE(builder.WriteFiles(scope.Folder())) << builder.GetError();

    scope.Manager().Lock();
    SerializedFile* serialized = scope.Manager().GetSerializedFile("mainData");
    std::vector<int> pathIDs;
    if (serialized)
        serialized->GetAllFileIDs(pathIDs);
    int scenePathID = 0;
    // Every object's class is checked and the last Scene found is kept; 0 stays if none is found.
    for (int pathID : pathIDs)
        if (serialized->GetClassID(pathID) == ClassID(Scene))
            scenePathID = pathID;
    scope.Manager().Unlock();
    Scene* scene = dynamic_cast<Scene*>(scope.Load("mainData", scenePathID));
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->HasVisibilityData());
    // The static renderers keep the order of m_PVSObjectsArray, so index 1 is the right one.
    ASSERT_EQ(scene->GetStaticRenderers().size(), 2u);
    Renderer* right = dynamic_cast<Renderer*>(scope.LoadID(scene->GetStaticRenderers()[1].GetInstanceID()));
    ASSERT_NE(right, nullptr);
    EXPECT_STREQ(right->GetGameObject().GetName(), "Right");

    nlohmann::json broken = project;
    // One list for two cells: the build must refuse it.
    broken["scenes"][0]["managers"]["Scene"]["visibility"]["visible"] = {{0}};
    DataBuilder other;
    ContentBuilder otherContent(other);
    EXPECT_FALSE(otherContent.Build(broken, error));
    EXPECT_NE(error.find("one \"visible\" list per cell"), std::string::npos) << error;
}
