/*
 * Tests storing and reading back three serialized containers: the resource manager's path table,
 * an asset bundle and preload data. Each test fills one object, writes it, reads it into a second
 * object, checks the values read, then checks the type tree the read object generates. Instance
 * IDs are set by number and never resolved, so no referenced object has to exist. ChildNames gives
 * the names of a type-tree node's direct children in order.
 */
#include <gtest/gtest.h>

#include "Runtime/BaseClasses/TextAsset.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeUtility.h"
#include "Tests/Runtime/Misc/AssetsTestSupport.h"
#include "Tests/Runtime/Serialize/ObjectTestSupport.h"

namespace
{
std::vector<std::string> ChildNames(const TypeTree& node)
{
    std::vector<std::string> names;
    for (const TypeTree& child : node.m_Children)
        names.push_back(child.m_Name);
    return names;
}
} // namespace

TEST(ResourceManager, EqualPathsAreAllKeptInFileOrderAndLookupsIgnoreCase)
{
    SetUpEngineClassesOnce();
    ResourceManager* stored = CreateTestObject<ResourceManager>();
    // Two entries share a path; both must survive the store and come back in the order they were
    // added.
    stored->AddResource("textures/logo", PPtr<Object>::FromInstanceID(-40));
    stored->AddResource("a", PPtr<Object>::FromInstanceID(-42));
    stored->AddResource("textures/logo", PPtr<Object>::FromInstanceID(-44));
    ResourceManager* read = CreateTestObject<ResourceManager>();
    ReadObject(*read, WriteObject(*stored));

    // A lookup in different letter case still finds both entries, while "textures", a prefix of a
    // stored path, finds none.
    ResourceManager::Range range = read->GetPathRange("Textures/Logo");
    std::vector<int> ids;
    for (auto entry = range.first; entry != range.second; ++entry)
        ids.push_back(entry->second.GetInstanceID());
    EXPECT_EQ(ids, std::vector<int>({-40, -44}));
    range = read->GetPathRange("textures");
    EXPECT_TRUE(range.first == range.second);
    // Expected true for this container, as for the bundle below.
    EXPECT_TRUE(read->SkipReferenceTracking());

    TypeTree tree;
    GenerateTypeTree(*read, tree);
    ASSERT_EQ(ChildNames(tree), std::vector<std::string>({"m_Container"}));
    const TypeTree* pair = FindTypeTreeChildByPath(tree, "m_Container.Array.data");
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->m_Type, "pair");
    EXPECT_EQ(ChildNames(*pair), std::vector<std::string>({"first", "second"}));
    EXPECT_EQ(pair->m_Children.back().m_Type, "PPtr<Object>");
    DestroySingleObject(stored);
    DestroySingleObject(read);
}

TEST(AssetBundle, IsACollectionRootAndKeepsItsTablesThroughAStore)
{
    SetUpEngineClassesOnce();
    AssetBundle* stored = CreateTestObject<AssetBundle>();
    EXPECT_EQ(stored->GetHideFlags(), 4);
    stored->SetName("bundle");
    stored->GetPreloadTableForEditing() = {PPtr<Object>::FromInstanceID(-20), PPtr<Object>::FromInstanceID(-22)};
    AssetInfo info;
    info.preloadIndex = 1;
    info.preloadSize = 1;
    info.asset = PPtr<Object>::FromInstanceID(-22);
    stored->GetContainerForEditing().insert({"b", info});
    // A second, default-valued entry under the same key is kept alongside the first, so the read
    // container counts two for "b".
    stored->GetContainerForEditing().insert({"b", AssetInfo()});
    stored->SetMainAsset(info);

    AssetBundle* read = CreateTestObject<AssetBundle>();
    ReadObject(*read, WriteObject(*stored));
    EXPECT_STREQ(read->GetName(), "bundle");
    EXPECT_EQ(read->GetPreloadTable().size(), 2u);
    ASSERT_EQ(read->GetContainer().count("b"), 2u);
    // begin() gives the first entry inserted under "b", the one pointing at -22.
    EXPECT_EQ(read->GetContainer().begin()->second.asset.GetInstanceID(), -22);
    EXPECT_EQ(read->GetMainAsset().preloadIndex, 1);
    EXPECT_TRUE(read->SkipReferenceTracking());

    TypeTree tree;
    GenerateTypeTree(*read, tree);
    // The bundle's type tree is expected at version 2.
    EXPECT_EQ(tree.m_Version, 2);
    EXPECT_EQ(ChildNames(tree), std::vector<std::string>({"m_Name", "m_PreloadTable", "m_Container", "m_MainAsset"}));
    const TypeTree* main = FindTypeTreeChildByPath(tree, "m_MainAsset");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->m_Type, "AssetInfo");
    EXPECT_EQ(ChildNames(*main), std::vector<std::string>({"preloadIndex", "preloadSize", "asset"}));
    DestroySingleObject(stored);
    DestroySingleObject(read);
}

TEST(PreloadData, ReadsExactlyTheStoredList)
{
    SetUpEngineClassesOnce();
    PreloadData* stored = CreateTestObject<PreloadData>();
    // The middle entry is a null reference and must keep its place.
    stored->GetAssetsForEditing() = {PPtr<Object>::FromInstanceID(-8), PPtr<Object>(),
                                     PPtr<Object>::FromInstanceID(-6)};
    PreloadData* read = CreateTestObject<PreloadData>();
    // Preset to seven elements to show that reading replaces the list: three stored entries give
    // size 3.
    read->GetAssetsForEditing().resize(7);
    ReadObject(*read, WriteObject(*stored));
    ASSERT_EQ(read->GetAssets().size(), 3u);
    EXPECT_EQ(read->GetAssets()[2].GetInstanceID(), -6);
    TypeTree tree;
    GenerateTypeTree(*read, tree);
    const TypeTree* element = FindTypeTreeChildByPath(tree, "m_Assets.Array.data");
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->m_Type, "PPtr<Object>");
    DestroySingleObject(stored);
    DestroySingleObject(read);
}
