// Levels written by the data builder with a Transform record damaged, loaded as the player loads a level (the
// unused-asset sweep and the renderer refresh included) and unloaded as the next level switch does: under the
// sanitizers, nothing may crash or read a freed transform, and the damage is reported.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/EngineLevelLoader.h"
#include "Runtime/Misc/GarbageCollectSharedAssets.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PreloadLevelOperation.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Tests/Runtime/Misc/LevelTestSupport.h"
#include "Tests/Support/LogCapture.h"
#include "Tools/DataBuilder/Builder/ContentBuilder.h"
#include "Tools/DataBuilder/Builder/DataBuilder.h"

namespace
{
// Scene 0 (mainData) is empty; scene 1 (level0) holds drawn objects in a hierarchy and a lamp.
nlohmann::json DamagedLevelProject()
{
    return nlohmann::json::parse(R"({
        "scenes": [
            { "name": "Assets/Start.scene", "gameObjects": [ { "key": "start", "name": "Start" } ] },
            { "name": "Assets/Drawn.scene", "gameObjects": [
                { "key": "table", "name": "Table", "components": [ { "class": "MeshRenderer" } ],
                  "children": [
                    { "key": "leg", "name": "Leg", "components": [ { "class": "MeshRenderer" } ],
                      "children": [ { "key": "foot", "name": "Foot",
                                      "components": [ { "class": "MeshRenderer" } ] } ] } ] },
                { "key": "lamp", "name": "Lamp", "components": [ { "class": "Light" }, { "class": "MeshRenderer" } ] }
            ] }
        ]
    })");
}

// One entry of a serialized file's object table, with where it sits in the file.
struct ObjectRecord
{
    int32_t pathID;
    size_t recordOffset; // of the 20-byte record in the metadata
    int32_t byteStart;
    int16_t classID;
};

uint32_t ReadBigEndian(const std::vector<unsigned char>& bytes, size_t offset)
{
    return uint32_t(bytes[offset]) << 24 | uint32_t(bytes[offset + 1]) << 16 | uint32_t(bytes[offset + 2]) << 8 |
           bytes[offset + 3];
}

template <class T> T ReadNative(const std::vector<unsigned char>& bytes, size_t offset)
{
    T value;
    memcpy(&value, &bytes[offset], sizeof(value));
    return value;
}

// The object table of a file the data builder wrote (short path IDs, native byte order).
std::vector<ObjectRecord> ReadObjectTable(const std::vector<unsigned char>& bytes)
{
    size_t position = ReadBigEndian(bytes, 4) - ReadBigEndian(bytes, 0) + 1;
    while (bytes[position] != 0) // the engine version's text
        ++position;
    position += 1 + 4 + 4 + 4; // its end, the target platform, type-tree count and long-ID flag
    uint32_t count = ReadNative<uint32_t>(bytes, position);
    position += 4;
    std::vector<ObjectRecord> records;
    for (uint32_t i = 0; i < count; ++i, position += 20)
        records.push_back(ObjectRecord{ReadNative<int32_t>(bytes, position), position,
                                       ReadNative<int32_t>(bytes, position + 4),
                                       ReadNative<int16_t>(bytes, position + 16)});
    return records;
}

template <class T> void WriteNative(std::vector<unsigned char>& bytes, size_t offset, T value)
{
    memcpy(&bytes[offset], &value, sizeof(value));
}

// The game object's component entries (class ID, then the path ID they name), where they sit in the file.
struct ComponentEntry
{
    size_t offset; // of the class ID; the path ID is 8 bytes on
    int32_t classID;
    int32_t pathID;
};

std::vector<ComponentEntry> ReadComponentEntries(const std::vector<unsigned char>& bytes,
                                                 const ObjectRecord& gameObject)
{
    // m_Component: a count, then (class ID, file ID, path ID) entries.
    size_t entries = static_cast<size_t>(gameObject.byteStart);
    int32_t count = ReadNative<int32_t>(bytes, entries);
    std::vector<ComponentEntry> result;
    for (int32_t i = 0; i < count; ++i)
    {
        size_t offset = entries + 4 + static_cast<size_t>(i) * 12;
        result.push_back(
            ComponentEntry{offset, ReadNative<int32_t>(bytes, offset), ReadNative<int32_t>(bytes, offset + 8)});
    }
    return result;
}

// Points the game object's component entry for the object at pathID to a path ID the file does not hold.
bool UnlistComponent(std::vector<unsigned char>& bytes, const std::vector<ObjectRecord>& records, int32_t pathID)
{
    for (const ObjectRecord& record : records)
        if (record.classID == ClassID(GameObject))
            for (const ComponentEntry& entry : ReadComponentEntries(bytes, record))
                if (entry.pathID == pathID)
                {
                    WriteNative<int32_t>(bytes, entry.offset + 8, 9999);
                    return true;
                }
    return false;
}

class DamagedLevelTest : public LevelDataTest
{
protected:
    void SetUp() override
    {
        LevelDataTest::SetUp();
        DataBuilder builder;
        ContentBuilder content(builder);
        std::string error;
        ASSERT_TRUE(content.Build(DamagedLevelProject(), error)) << error;
        ASSERT_TRUE(builder.WriteFiles(m_Folder)) << builder.GetError();
        std::ifstream level(m_Folder + "/level0", std::ios::binary);
        m_Level.assign(std::istreambuf_iterator<char>(level), std::istreambuf_iterator<char>());
        ASSERT_FALSE(m_Level.empty());
        SetLevelLoaderHooks(&m_Loader);
    }
    void TearDown() override
    {
        SetLevelLoaderHooks(nullptr);
        LevelDataTest::TearDown();
    }

    // Starts from mainData, switches to the level with the given bytes, draws nothing but updates the renderers
    // as a frame does, unloads the scene as the next level switch does, and goes back to an empty engine.
    void PlayLevel(const std::vector<unsigned char>& bytes)
    {
        std::ofstream(m_Folder + "/level0", std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        Open();
        ASSERT_EQ(m_Loader.PreloadGlobalManagers("mainData"), "");
        ASSERT_EQ(m_Loader.LoadGlobalManagers("mainData"), "");
        ResetLevelState(0);
        m_Loader.LoadFirstLevel();
        PreloadLevelOperation* operation = PreloadLevelOperation::LoadLevel("level0", "sharedassets1.assets", 1,
                                                                            PreloadLevelOperation::kLoadLevel, true);
        m_Loader.UpdatePreloadingForFrame();
        EXPECT_TRUE(operation->IsDone());
        operation->Release();
        Renderer::UpdateAllRenderers();
        WalkEveryTransform();
        UnloadSceneObjects();
        GarbageCollectSharedAssets(true);
        WalkEveryTransform();
        ResetLevelState(0);
        CleanupPreloadManager();
        DestroyAllObjects();
    }

    // Every transform still reachable is whole: its world matrix walks its fathers.
    static void WalkEveryTransform()
    {
        std::vector<Object*> transforms;
        FindObjectsOfType(ClassID(Transform), &transforms);
        for (Object* transform : transforms)
            static_cast<Transform*>(transform)->GetLocalToWorldMatrix();
    }

    EngineLevelLoader m_Loader;
    std::vector<unsigned char> m_Level;
};

TEST_F(DamagedLevelTest, ALevelWithADamagedTransformLoadsWithoutACrashAndReportsIt)
{
    std::vector<ObjectRecord> records = ReadObjectTable(m_Level);
    std::vector<int32_t> gameObjects;
    for (const ObjectRecord& record : records)
        if (record.classID == ClassID(GameObject))
            gameObjects.push_back(record.pathID);
    ASSERT_EQ(gameObjects.size(), 4u);

    // Each way leaves the Transform's game object without it: a class no one registered, a record without
    // bytes, a Transform that names another game object, or a game object that lists a missing object in its
    // Transform's place (the last two read the Transform but leave it detached, for the sweep to free).
    enum class Damage
    {
        UnknownClass,
        NoBytes,
        OtherOwner,
        NotListed
    };
    int damagedTransforms = 0;
    for (const ObjectRecord& record : records)
    {
        if (record.classID != ClassID(Transform))
            continue;
        ++damagedTransforms;
        for (Damage damage : {Damage::UnknownClass, Damage::NoBytes, Damage::OtherOwner, Damage::NotListed})
        {
            std::vector<unsigned char> bytes = m_Level;
            if (damage == Damage::UnknownClass)
                WriteNative<int16_t>(bytes, record.recordOffset + 16, 0x7ff0);
            else if (damage == Damage::NoBytes)
                WriteNative<int32_t>(bytes, record.recordOffset + 8, 0);
            else if (damage == Damage::NotListed)
                ASSERT_TRUE(UnlistComponent(bytes, records, record.pathID));
            else
            {
                // The component's first field is its game object reference: file ID, then path ID.
                size_t owner = static_cast<size_t>(record.byteStart) + 4;
                int32_t other = ReadNative<int32_t>(bytes, owner) == gameObjects[0] ? gameObjects[1] : gameObjects[0];
                WriteNative<int32_t>(bytes, owner, other);
            }
            LogCapture log;
            PlayLevel(bytes);
            SCOPED_TRACE("transform " + std::to_string(record.pathID) + ", damage " +
                         std::to_string(static_cast<int>(damage)));
            EXPECT_TRUE(log.Contains("Transform")) << "the damage is reported";
            EXPECT_TRUE(log.Contains("A renderer without a Transform is not drawn"));
        }
    }
    EXPECT_EQ(damagedTransforms, 4);
}

TEST_F(DamagedLevelTest, AGameObjectListingItsTransformTwiceUnloadsWithoutACrashAndReportsIt)
{
    std::vector<ObjectRecord> records = ReadObjectTable(m_Level);
    auto isTransform = [&records](int32_t pathID)
    {
        for (const ObjectRecord& record : records)
            if (record.pathID == pathID)
                return record.classID == ClassID(Transform);
        return false;
    };
    // The game object's last component entry (a renderer) names its Transform instead: after the Transform's own
    // entry with the renderer's class or with the Transform's, or before it, the Transform's entry taking the
    // renderer's place.
    enum class Damage
    {
        LaterWithOtherClass,
        LaterWithSameClass,
        Earlier
    };
    int damagedGameObjects = 0;
    for (const ObjectRecord& record : records)
    {
        if (record.classID != ClassID(GameObject))
            continue;
        std::vector<ComponentEntry> entries = ReadComponentEntries(m_Level, record);
        ASSERT_GE(entries.size(), 2u);
        ASSERT_TRUE(isTransform(entries.front().pathID));
        const ComponentEntry& own = entries.front();
        const ComponentEntry& renderer = entries.back();
        ++damagedGameObjects;
        for (Damage damage : {Damage::LaterWithOtherClass, Damage::LaterWithSameClass, Damage::Earlier})
        {
            std::vector<unsigned char> bytes = m_Level;
            WriteNative<int32_t>(bytes, renderer.offset + 8, own.pathID);
            if (damage == Damage::LaterWithSameClass)
                WriteNative<int32_t>(bytes, renderer.offset, own.classID);
            else if (damage == Damage::Earlier)
            {
                WriteNative<int32_t>(bytes, own.offset, renderer.classID);
                WriteNative<int32_t>(bytes, renderer.offset, own.classID);
            }
            LogCapture log;
            PlayLevel(bytes);
            SCOPED_TRACE("game object " + std::to_string(record.pathID) + ", damage " +
                         std::to_string(static_cast<int>(damage)));
            EXPECT_TRUE(
                log.Contains(damage == Damage::Earlier ? "Failed to load component (Transform)" : "is listed twice"))
                << "the damage is reported";
        }
    }
    EXPECT_EQ(damagedGameObjects, 4);
}
TEST_F(DamagedLevelTest, AGameObjectListingASecondTransformKeepsOnlyItsFirst)
{
    std::vector<ObjectRecord> records = ReadObjectTable(m_Level);
    std::vector<ObjectRecord> gameObjects;
    for (const ObjectRecord& record : records)
        if (record.classID == ClassID(GameObject))
            gameObjects.push_back(record);
    ASSERT_EQ(gameObjects.size(), 4u);
    // Each game object's last component entry (a renderer) names another game object's Transform, which names it
    // back: it holds two Transforms, each with its own father and children.
    for (const ObjectRecord& holder : gameObjects)
        for (const ObjectRecord& other : gameObjects)
        {
            if (holder.pathID == other.pathID)
                continue;
            std::vector<unsigned char> bytes = m_Level;
            const ComponentEntry second = ReadComponentEntries(m_Level, other).front();
            const ComponentEntry renderer = ReadComponentEntries(m_Level, holder).back();
            WriteNative<int32_t>(bytes, renderer.offset, second.classID);
            WriteNative<int32_t>(bytes, renderer.offset + 8, second.pathID);
            for (const ObjectRecord& record : records)
                if (record.pathID == second.pathID) // the owner's path ID follows its file ID
                    WriteNative<int32_t>(bytes, static_cast<size_t>(record.byteStart) + 4, holder.pathID);
            LogCapture log;
            PlayLevel(bytes);
            SCOPED_TRACE("game object " + std::to_string(holder.pathID) + " holding the Transform of " +
                         std::to_string(other.pathID));
            EXPECT_TRUE(log.Contains("holds a second Transform")) << "the damage is reported";
        }
}
} // namespace
