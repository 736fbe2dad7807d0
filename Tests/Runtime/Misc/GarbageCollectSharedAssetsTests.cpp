/*
 * Tests the unused-asset pass, GarbageCollectSharedAssets, against a small asset file written by
 * the fixture. Each test writes "assets.assets" and reopens it so objects load on demand by local
 * identifier. It then sets up references from scene game objects, hide flags or a fake scripting
 * runtime, runs the pass and checks by instance ID which objects are still loaded. The fake
 * runtime hands out wrapper handles through the scripting wrapper hooks. Its collection hook
 * clears weak handles whose wrapper no script holds, so the pass's keep-script-references argument
 * decides whether a script-held wrapper keeps an asset.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/GarbageCollectSharedAssets.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Tests/Runtime/Misc/LevelTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
class UnusedAssetsTest : public LevelDataTest
{
protected:
    // "assets.assets": 1 "Material" -> 2 "Texture"; 3 "Loose"; then an asset-file game object (4) with its
    // transform (5).
    void WriteAssets()
    {
        TrackedAsset* material = MakeAsset("Material", m_Made);
        TrackedAsset* texture = MakeAsset("Texture", m_Made);
        // The material references the texture, so anything that reaches the material also reaches
        // the texture.
        material->m_Other = PPtr<Object>(texture);
        GameObject* prefab = MakeGameObject("Prefab", nullptr, m_Made);
        // The order of this list gives local identifiers 1 to 5 as described above.
        std::vector<Object*> objects = {material, texture, MakeAsset("Loose", m_Made), prefab, TransformOf(*prefab)};
        Write("assets.assets", objects);
        // Open frees the objects just made, so Load reads them back from the file.
        Open();
    }
    // Goes from local identifier to instance ID and dereferences the PPtr, which loads the object
    // from disk when it is not in memory.
    Object* Load(int localIdentifier) { return PPtr<Object>::FromInstanceID(ID(localIdentifier)).Get(); }
    int ID(int localIdentifier)
    {
        return GetPersistentManager().InstanceIDForPathAndFileID("assets.assets", localIdentifier);
    }
    // A scene game object holding a reference.
    GameObject* SceneHolder(Object* target)
    {
        std::vector<Object*> made;
        GameObject* gameObject = MakeGameObject("Scene", nullptr, made);
        AddHolder(*gameObject, target, made);
        gameObject->Activate();
        return gameObject;
    }
};

// A stand-in for the scripting runtime: a wrapper is any address, scripts hold some of them, and a collection
// clears the weak handles of wrappers that no script holds.
struct FakeScriptRuntime
{
    // Each handle number maps to its wrapper address and a weak flag; CollectAll sets the address
    // of a cleared weak handle to null instead of erasing the entry.
    std::map<uint32_t, std::pair<void*, bool>> handles; // handle -> (wrapper, weak)
    uint32_t next = 1;
    std::set<void*> heldByScripts;
    int collections = 0;
};
FakeScriptRuntime* gRuntime = nullptr;

uint32_t NewHandle(void* wrapper, bool weak)
{
    gRuntime->handles[gRuntime->next] = std::make_pair(wrapper, weak);
    return gRuntime->next++;
}
uint32_t StrongHandle(void* wrapper)
{
    return NewHandle(wrapper, false);
}
uint32_t WeakHandle(void* wrapper)
{
    return NewHandle(wrapper, true);
}
void* HandleTarget(uint32_t handle)
{
    auto found = gRuntime->handles.find(handle);
    return found == gRuntime->handles.end() ? nullptr : found->second.first;
}
void FreeHandle(uint32_t handle)
{
    gRuntime->handles.erase(handle);
}
void SetWrapperPointer(void*, Object*) {}
// Counts each call so the test can check how many collections the pass asked for.
void CollectAll()
{
    ++gRuntime->collections;
    for (auto& entry : gRuntime->handles)
        if (entry.second.second && gRuntime->heldByScripts.count(entry.second.first) == 0)
            entry.second.first = nullptr;
}

TEST_F(UnusedAssetsTest, ScriptReferenceKeepsAnAssetOnlyWhenAskedTo)
{
    WriteAssets();
    FakeScriptRuntime runtime;
    gRuntime = &runtime;
    const ScriptingWrapperHooks wrapperHooks = {&StrongHandle, &WeakHandle, &HandleTarget, &FreeHandle,
                                                &SetWrapperPointer};
    // Only the collection hook is given; the rebuild and prepare-for-unload hooks stay null here.
    const UnusedAssetScriptHooks scriptHooks = {&CollectAll, nullptr, nullptr};
    SetScriptingWrapperHooks(&wrapperHooks);
    SetUnusedAssetScriptHooks(&scriptHooks);

    struct Case
    {
        bool heldByScript;
        bool keepScriptReferences;
        bool survives;
    };
    // Held by a script and kept survives; held but not kept is freed; not held is freed even when
    // references are kept.
    const Case kCases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    int wrapper = 0;
    for (const Case& c : kCases)
    {
        Object* texture = Load(2);
        ASSERT_NE(texture, nullptr);
        // The texture is reloaded each round and given the same wrapper address, which is what
        // heldByScripts is matched against.
        texture->SetCachedManagedObject(&wrapper);
        runtime.heldByScripts.clear();
        if (c.heldByScript)
            runtime.heldByScripts.insert(&wrapper);
        GarbageCollectSharedAssets(c.keepScriptReferences);
        Object* after = InstanceIDToObject(ID(2));
        EXPECT_EQ(after != nullptr, c.survives) << c.heldByScript << " " << c.keepScriptReferences;
        // A survivor keeps a strong handle to its wrapper again.
        if (after)
        {
            EXPECT_EQ(after->GetCachedManagedObject(), &wrapper);
            after->SetCachedManagedObject(nullptr);
            runtime.heldByScripts.clear();
            // Detaching the wrapper and running the pass again unloads the survivor, so the next
            // case starts from disk.
            GarbageCollectSharedAssets(true);
        }
    }
    // The first case runs two passes and the other two run one each, so 4 collections means one
    // per pass.
    EXPECT_EQ(runtime.collections, 4);
    // Empty means every handle created during the passes was freed again.
    EXPECT_TRUE(runtime.handles.empty());
    SetUnusedAssetScriptHooks(nullptr);
    SetScriptingWrapperHooks(nullptr);
    gRuntime = nullptr;
}

TEST_F(UnusedAssetsTest, ChainReachedFromTheSceneStaysAndGoesInOnePassOnceUnreferenced)
{
    WriteAssets();
    // The scene object's holder references the material, and the material references the texture,
    // so both are reached.
    GameObject* scene = SceneHolder(Load(1));
    ASSERT_NE(Load(2), nullptr);
    GarbageCollectSharedAssets(true);
    EXPECT_NE(InstanceIDToObject(ID(1)), nullptr);
    EXPECT_NE(InstanceIDToObject(ID(2)), nullptr);
    EXPECT_NE(InstanceIDToObject(scene->GetInstanceID()), nullptr);

    DestroyObjectImmediate(scene);
    LogCapture log;
    // With the scene holder gone, the whole chain is freed in one pass, and the log reports 2
    // unloaded.
    GarbageCollectSharedAssets(true);
    EXPECT_EQ(InstanceIDToObject(ID(1)), nullptr);
    EXPECT_EQ(InstanceIDToObject(ID(2)), nullptr);
    EXPECT_NE(log.Console().find("\nUnloading 2 unused Assets to reduce memory usage. Loaded Objects now: "),
              std::string::npos)
        << log.Console();
    // Unloaded assets come back on the next reference.
    EXPECT_NE(Load(2), nullptr);
}

TEST_F(UnusedAssetsTest, KeepFlagAndInternalFlagsKeepAnObject)
{
    WriteAssets();
    struct Case
    {
        int hideFlags;
        bool kept;
    };
    // Only kDontUnloadUnusedAsset and kHiddenEngineInternal keep the asset; 0 and 1 do not.
    const Case kCases[] = {{0, false}, {kDontUnloadUnusedAsset, true}, {kHiddenEngineInternal, true}, {1, false}};
    for (const Case& c : kCases)
    {
        Object* loose = Load(3);
        ASSERT_NE(loose, nullptr);
        loose->SetHideFlags(c.hideFlags);
        GarbageCollectSharedAssets(true);
        EXPECT_EQ(InstanceIDToObject(ID(3)) != nullptr, c.kept) << "hide flags " << c.hideFlags;
        if (Object* survivor = InstanceIDToObject(ID(3)))
            survivor->SetHideFlags(0);
        // A second pass with flags cleared unloads any survivor, so every case starts with the
        // asset on disk.
        GarbageCollectSharedAssets(true);
    }
}

TEST_F(UnusedAssetsTest, UnreachedAssetGameObjectGoesWithItsComponentsSceneOnesNeverDo)
{
    WriteAssets();
    GameObject* prefab = dynamic_cast<GameObject*>(Load(4));
    ASSERT_NE(prefab, nullptr);
    // Loading the asset-file game object also loads its transform, which is component 0.
    ASSERT_NE(prefab->GetComponentPtrAtIndex(0), nullptr);
    GameObject* scene = SceneHolder(nullptr);
    std::vector<Object*> made;
    TrackedAsset* runtimeAsset = MakeAsset("Runtime", made);
    int runtimeID = runtimeAsset->GetInstanceID();
    // The unreached game object goes together with its transform (4 and 5), while the scene game
    // object stays even though its holder targets nothing.
    GarbageCollectSharedAssets(true);
    EXPECT_EQ(InstanceIDToObject(ID(4)), nullptr);
    EXPECT_EQ(InstanceIDToObject(ID(5)), nullptr);
    EXPECT_NE(InstanceIDToObject(scene->GetInstanceID()), nullptr);
    // A run-time object that nothing reaches goes too.
    EXPECT_EQ(InstanceIDToObject(runtimeID), nullptr);
}

TEST_F(UnusedAssetsTest, NothingUnusedPrintsZeroAndStillClosesDiskFiles)
{
    WriteAssets();
    // The flag keeps the loose asset loaded through the first pass, which unloads everything else
    // and closes the file.
    Load(3)->SetHideFlags(kDontUnloadUnusedAsset);
    GarbageCollectSharedAssets(true);
    ASSERT_TRUE(GetPersistentManager().IsStreamLoaded("assets.assets") == false);
    Load(1);
    Load(2);
    SceneHolder(Load(1));
    // Counted after the references are set up; since the pass frees nothing, the log must report 0
    // unloaded and exactly this count.
    int live = static_cast<int>(FindObjectsOfType(ClassID(Object), nullptr));
    LogCapture log;
    GarbageCollectSharedAssets(true);
    std::string expected =
        "\nUnloading 0 unused Assets to reduce memory usage. Loaded Objects now: " + std::to_string(live) + ".\n";
    EXPECT_NE(log.Console().find(expected), std::string::npos) << log.Console();
    // The file stream is closed even though no asset was unloaded.
    EXPECT_FALSE(GetPersistentManager().IsStreamLoaded("assets.assets"));
}
} // namespace
