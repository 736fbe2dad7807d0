#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <thread>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/GameCode/CloneObject.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/BlockMemoryCacher.h"
#include "Runtime/Serialize/IDCollectorFunctor.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/RemapFunctorVectorMap.h"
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

// The object's transferred fields as the binary write transfer gives them.
std::vector<unsigned char> WrittenBytes(Object& object)
{
    BlockMemoryCacher stream;
    BinaryWriteTransfer writer;
    writer.SetupWrite(stream, 0);
    object.VirtualRedirectTransfer(writer);
    std::vector<unsigned char> bytes(static_cast<size_t>(writer.CompleteWriting()));
    stream.DirectRead(bytes.data(), 0, static_cast<int>(bytes.size()));
    return bytes;
}

// What cloning made of each source before game objects and transforms were copied field by field: an empty
// object of the class, filled by writing the source and reading it back, marked active when a game object, and
// remapped through a table of these copies. Answers that table, in the order of the clone's.
CloneRemapTable CopiesByTransferRoundTrip(const CloneRemapTable& table)
{
    std::vector<Object*> copies;
    CloneRemapTable roundTripTable;
    for (const std::pair<int, int>& pair : table)
    {
        Object* source = InstanceIDToObject(pair.first);
        Object* copy = Produce(source->GetClassID(), 0, nullptr, kCreateObjectDefault);
        BlockMemoryCacher stream;
        BinaryWriteTransfer writer;
        writer.SetupWrite(stream, 0);
        source->VirtualRedirectTransfer(writer);
        BinaryReadTransfer reader;
        reader.SetupRead(stream, 0, writer.CompleteWriting(), 0);
        copy->VirtualRedirectTransfer(reader);
        reader.EndRead();
        if (GameObject* gameObject = dynamic_cast<GameObject*>(copy))
            gameObject->SetIsActiveInternal(true);
        copies.push_back(copy);
        roundTripTable.push_back(std::make_pair(pair.first, copy->GetInstanceID()));
    }
    for (Object* copy : copies)
        RemapPPtrsInObject(*copy, roundTripTable, kNoRemapMask | kClearOnRemapMask);
    return roundTripTable;
}

// Game objects and transforms are copied field by field; the result must be what the transfer round trip
// gives, to the byte, whatever the values and whether the sources' references were resolved yet.
TEST_F(CloneObjectTest, FieldByFieldCopiesEqualTheTransferRoundTrip)
{
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    Transform* source = TransformOf(*m_Source);
    source->SetLocalScale(Vector3f(-1.0f, 2.0f, 0.5f));
    source->SetLocalPosition(Vector3f(-0.0f, std::numeric_limits<float>::denorm_min(), 3.0e38f));
    Transform* leaf = TransformOf(*m_Leaf);
    leaf->SetLocalRotationUnnormalized(Quaternionf(kNaN, -0.0f, 0.5f, 2.0f));
    leaf->SetLocalScale(Vector3f(3.0f, 3.0f, 3.0f));
    m_Leaf->SetLayer(31);
    m_Leaf->SetTag(5);
    m_Leaf->SetName("Leaf with a name longer than the short-string buffer");
    m_Leaf->Deactivate(kDeactivateByScript);
    // References still held as instance IDs, as loading leaves them until first used.
    leaf->GetParentPtrInternal().SetInstanceID(source->GetInstanceID());
    leaf->GetGameObjectPtrInternal().SetInstanceID(m_Leaf->GetInstanceID());

    CloneRemapTable table;
    ASSERT_NE(CloneObjectImpl(*m_Source, table), nullptr);
    CloneRemapTable expectedTable = CopiesByTransferRoundTrip(table);
    // Each copy's references named in the round trip's copies, so the two sets write the same bytes.
    CloneRemapTable toRoundTripCopies;
    CloneRemapTable backToClones;
    for (size_t i = 0; i < table.size(); ++i)
    {
        toRoundTripCopies.push_back(std::make_pair(table[i].second, expectedTable[i].second));
        backToClones.push_back(std::make_pair(expectedTable[i].second, table[i].second));
    }
    std::sort(toRoundTripCopies.begin(), toRoundTripCopies.end());
    std::sort(backToClones.begin(), backToClones.end());
    ASSERT_EQ(table.size(), 6u);
    for (size_t i = 0; i < table.size(); ++i)
    {
        Object* copy = InstanceIDToObject(table[i].second);
        Object* expected = InstanceIDToObject(expectedTable[i].second);
        ASSERT_NE(copy, nullptr);
        if (Transform* transform = dynamic_cast<Transform*>(copy))
            EXPECT_EQ(transform->GetScaleKind(), static_cast<Transform*>(expected)->GetScaleKind());
        RemapPPtrsInObject(*copy, toRoundTripCopies, 0);
        EXPECT_EQ(WrittenBytes(*copy), WrittenBytes(*expected)) << copy->GetClassName() << " " << i;
        // Each set keeps to itself again, so destroying one leaves the other whole.
        RemapPPtrsInObject(*copy, backToClones, 0);
    }
    AwakeAndActivateClonedObjects(table);
    AwakeAndActivateClonedObjects(expectedTable);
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
