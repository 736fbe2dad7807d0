#include <gtest/gtest.h>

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
        material->m_Other = PPtr<Object>(texture);
        GameObject* prefab = MakeGameObject("Prefab", nullptr, m_Made);
        std::vector<Object*> objects = {material, texture, MakeAsset("Loose", m_Made), prefab, TransformOf(*prefab)};
        Write("assets.assets", objects);
        Open();
    }
    Object* Load(int localIdentifier)
    {
        return PPtr<Object>::FromInstanceID(ID(localIdentifier)).Get();
    }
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

TEST_F(UnusedAssetsTest, ChainReachedFromTheSceneStaysAndGoesInOnePassOnceUnreferenced)
{
    WriteAssets();
    GameObject* scene = SceneHolder(Load(1));
    ASSERT_NE(Load(2), nullptr);
    GarbageCollectSharedAssets(true);
    EXPECT_NE(InstanceIDToObject(ID(1)), nullptr);
    EXPECT_NE(InstanceIDToObject(ID(2)), nullptr);
    EXPECT_NE(InstanceIDToObject(scene->GetInstanceID()), nullptr);

    DestroyObjectImmediate(scene);
    LogCapture log;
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
        GarbageCollectSharedAssets(true);
    }
}

TEST_F(UnusedAssetsTest, UnreachedAssetGameObjectGoesWithItsComponentsSceneOnesNeverDo)
{
    WriteAssets();
    GameObject* prefab = dynamic_cast<GameObject*>(Load(4));
    ASSERT_NE(prefab, nullptr);
    ASSERT_NE(prefab->GetComponentPtrAtIndex(0), nullptr);
    GameObject* scene = SceneHolder(nullptr);
    std::vector<Object*> made;
    TrackedAsset* runtimeAsset = MakeAsset("Runtime", made);
    int runtimeID = runtimeAsset->GetInstanceID();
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
    Load(3)->SetHideFlags(kDontUnloadUnusedAsset);
    GarbageCollectSharedAssets(true);
    ASSERT_TRUE(GetPersistentManager().IsStreamLoaded("assets.assets") == false);
    Load(1);
    Load(2);
    SceneHolder(Load(1));
    int live = static_cast<int>(FindObjectsOfType(ClassID(Object), nullptr));
    LogCapture log;
    GarbageCollectSharedAssets(true);
    std::string expected = "\nUnloading 0 unused Assets to reduce memory usage. Loaded Objects now: " +
                           std::to_string(live) + ".\n";
    EXPECT_NE(log.Console().find(expected), std::string::npos) << log.Console();
    EXPECT_FALSE(GetPersistentManager().IsStreamLoaded("assets.assets"));
}
} // namespace
