#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/GameCode/CloneObject.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Serialize/IDCollectorFunctor.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Tests/Runtime/Misc/LevelTestSupport.h"

namespace
{
class CloneObjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureLevelTestEngine();
        // Parent -> Source -> Leaf; Leaf's holder names Source's transform, Source's holder an outside asset.
        m_Asset = MakeAsset("Asset", m_Made);
        m_Parent = MakeGameObject("Parent", nullptr, m_Made);
        m_Source = MakeGameObject("Source", m_Parent, m_Made);
        m_Leaf = MakeGameObject("Leaf", m_Source, m_Made);
        m_SourceHolder = AddHolder(*m_Source, m_Asset, m_Made);
        m_SourceHolder->m_Untransferred = 7;
        m_LeafHolder = AddHolder(*m_Leaf, TransformOf(*m_Source), m_Made);
        for (GameObject* gameObject : {m_Parent, m_Source, m_Leaf})
            gameObject->Activate();
    }
    void TearDown() override { DestroyAllObjects(); }

    std::vector<Object*> m_Made;
    TrackedAsset* m_Asset = nullptr;
    GameObject* m_Parent = nullptr;
    GameObject* m_Source = nullptr;
    GameObject* m_Leaf = nullptr;
    HolderComponent* m_SourceHolder = nullptr;
    HolderComponent* m_LeafHolder = nullptr;
};

TEST_F(CloneObjectTest, ChildHierarchyIsCopiedAsAnUnparentedRootWithInternalReferencesRemapped)
{
    GameObject* copy = dynamic_cast<GameObject*>(CloneObject(*m_Source));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, m_Source);
    EXPECT_STREQ(copy->GetName(), "Source(Clone)");
    EXPECT_TRUE(copy->IsActive());
    Transform* copyTransform = TransformOf(*copy);
    EXPECT_EQ(copyTransform->GetParent(), nullptr);
    EXPECT_EQ(TransformOf(*m_Parent)->GetChildrenCount(), 1);
    ASSERT_EQ(copyTransform->GetChildrenCount(), 1);
    GameObject* copyLeaf = copyTransform->GetChild(0)->GetGameObjectPtr();
    ASSERT_NE(copyLeaf, nullptr);
    EXPECT_NE(copyLeaf, m_Leaf);
    EXPECT_STREQ(copyLeaf->GetName(), "Leaf");

    HolderComponent* copyLeafHolder = FindComponentOfClass<HolderComponent>(*copyLeaf);
    ASSERT_NE(copyLeafHolder, nullptr);
    EXPECT_EQ(copyLeafHolder->m_Target.GetInstanceID(), copyTransform->GetInstanceID());
    HolderComponent* copyHolder = FindComponentOfClass<HolderComponent>(*copy);
    ASSERT_NE(copyHolder, nullptr);
    EXPECT_EQ(copyHolder->m_Target.GetInstanceID(), m_Asset->GetInstanceID());
    // Only transferred fields are copied.
    EXPECT_EQ(copyHolder->m_Untransferred, 0);
}

TEST_F(CloneObjectTest, InactiveSourceGivesAnActiveCopyWithoutHideFlags)
{
    m_Source->Deactivate(kDeactivateByScript);
    m_Source->SetHideFlags(kDontUnloadUnusedAsset);
    GameObject* copy = dynamic_cast<GameObject*>(CloneObject(*m_Source));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsActive());
    EXPECT_EQ(copy->GetHideFlags(), 0);
    EXPECT_EQ(TransformOf(*copy)->GetHideFlags(), 0);
}

TEST_F(CloneObjectTest, CloningAComponentCopiesItsGameObjectHierarchy)
{
    HolderComponent* copy = dynamic_cast<HolderComponent*>(CloneObject(*m_SourceHolder));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, m_SourceHolder);
    GameObject* owner = copy->GetGameObjectPtr();
    ASSERT_NE(owner, nullptr);
    EXPECT_STREQ(owner->GetName(), "Source(Clone)");
    EXPECT_EQ(TransformOf(*owner)->GetChildrenCount(), 1);
}

TEST_F(CloneObjectTest, AssetIsCopiedAloneAndNamesStack)
{
    Object* first = CloneObject(*m_Asset);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->GetName(), "Asset(Clone)");
    EXPECT_STREQ(CloneObject(*m_Asset)->GetName(), "Asset(Clone)");
    EXPECT_STREQ(CloneObject(*first)->GetName(), "Asset(Clone)(Clone)");
}

TEST_F(CloneObjectTest, InstantiatePlacesTheCopyBeforeItWakes)
{
    CloneRemapTable table;
    Object* copy = InstantiateObject(*m_Source, Vector3f(1.0f, 2.0f, 3.0f), Quaternionf::identity(), table);
    ASSERT_NE(copy, nullptr);
    // Game object, transform and holder of Source; game object, transform and holder of Leaf.
    EXPECT_EQ(table.size(), 6u);
    EXPECT_TRUE(std::is_sorted(table.begin(), table.end()));
    Vector3f position = TransformOf(*static_cast<GameObject*>(copy))->GetPosition();
    EXPECT_FLOAT_EQ(position.x, 1.0f);
    EXPECT_FLOAT_EQ(position.z, 3.0f);
    AwakeAndActivateClonedObjects(table);
}

// A chain far deeper than the call stack allows to recurse: written to a file, loaded as a level is (the
// loading thread, then one integration with repairs and wake-up), collected, cloned and destroyed. Each step
// must walk the chain iteratively and in linear time.
class DeepHierarchyTest : public LevelDataTest
{
};

TEST_F(DeepHierarchyTest, ChainsTensOfThousandsDeepLoadCloneCollectAndDestroy)
{
    const int kDepth = 40000;
    GameObject* parent = nullptr;
    std::vector<Object*> objects;
    for (int i = 0; i < kDepth; ++i)
        parent = MakeGameObject(i == 0 ? "Root" : "Link", parent, m_Made);
    objects = m_Made;
    Write("deep.assets", objects);
    Open();
    PersistentManager& manager = GetPersistentManager();
    std::thread loader([&] { manager.LoadFileCompletelyThreaded("deep.assets", nullptr, nullptr, -1, false); });
    loader.join();
    manager.IntegrateAllThreadedObjects();
    GameObject* root =
        dynamic_cast<GameObject*>(InstanceIDToObject(manager.InstanceIDForPathAndFileID("deep.assets", 1)));
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(TransformOf(*root)->GetChildrenCount(), 1);

    // Everything a kept root holds on to: each game object and its transform.
    std::set<int> kept;
    CollectPPtrs(*root, kept);
    EXPECT_EQ(kept.size(), static_cast<size_t>(2 * kDepth));

    GameObject* copy = dynamic_cast<GameObject*>(CloneObject(*root));
    ASSERT_NE(copy, nullptr);
    int depth = 0;
    for (Transform* t = TransformOf(*copy); t; t = t->GetChildrenCount() ? t->GetChild(0) : nullptr)
        ++depth;
    EXPECT_EQ(depth, kDepth);

    int gameObjectsBefore = FindObjectsOfType(ClassID(GameObject), nullptr);
    DestroyObjectImmediate(copy);
    DestroyObjectImmediate(root);
    EXPECT_EQ(FindObjectsOfType(ClassID(GameObject), nullptr), gameObjectsBefore - 2 * kDepth);
}
} // namespace
