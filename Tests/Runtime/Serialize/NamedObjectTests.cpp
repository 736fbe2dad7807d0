/*
 * Tests the named-object base through TextAsset: name storage, script validation, the binary
 * layout written and read by the transfer functions, and the generated type tree. Objects come
 * from CreateTestObject and are freed with DestroySingleObject.
 */
#include <gtest/gtest.h>

#include "Runtime/BaseClasses/TextAsset.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeUtility.h"
#include "Tests/Runtime/Serialize/ObjectTestSupport.h"

TEST(NamedObject, SettingTheSameNameKeepsTheStoredString)
{
    TextAsset* asset = CreateTestObject<TextAsset>();
    asset->SetName("A fairly long asset name that lives on the heap");
    const char* stored = asset->GetName();
    asset->SetName("A fairly long asset name that lives on the heap");
    // Setting an equal name keeps the same stored pointer; a different name replaces it.
    EXPECT_EQ(asset->GetName(), stored);
    asset->SetName("other");
    EXPECT_STREQ(asset->GetName(), "other");
    DestroySingleObject(asset);
}

TEST(TextAsset, SetScriptDropsHighBytesOfInvalidText)
{
    struct Case
    {
        std::string text;
        bool skipValidation;
        std::string stored;
    };
    // Each case gives the text, whether to skip validation, and what GetScript then returns. With
    // validation, text that is accepted is kept whole, and otherwise bytes are dropped, including
    // the 0x7F in the last case, which the fourth case keeps. Skipping validation keeps any bytes.
    const Case kCases[] = {
        {"H\xE9llo", false, "Hllo"},     {"H\xE9llo", true, "H\xE9llo"},    {"caf\xC3\xA9", false, "caf\xC3\xA9"},
        {"\x7F\x7E", false, "\x7F\x7E"}, {"\xED\xA0\x80x\x7F", false, "x"},
    };
    TextAsset* asset = CreateTestObject<TextAsset>();
    for (const Case& c : kCases)
    {
        // SetScript returns true even when it drops bytes.
        EXPECT_TRUE(asset->SetScript(c.text, c.skipValidation));
        EXPECT_EQ(asset->GetScript(), c.stored);
    }
    EXPECT_TRUE(asset->GetScriptName().empty());
    DestroySingleObject(asset);
}

TEST(TextAsset, EmptyAssetIsThreeZeroCounts)
{
    TextAsset* asset = CreateTestObject<TextAsset>();
    // Three 4-byte zero counts, one each for the empty name, script and path.
    EXPECT_EQ(WriteObject(*asset), std::vector<unsigned char>(12, 0));
    DestroySingleObject(asset);
}

TEST(TextAsset, RoundTripsNameTextAndPathKeepingAnyBytes)
{
    TextAsset* source = CreateTestObject<TextAsset>();
    source->SetName("readme");
    // The explicit length keeps the embedded zero byte, 13 bytes in all.
    source->SetScript(std::string("bytes \xFF\x00 kept", 13), true);
    source->SetPathName("Assets/readme.txt");
    std::vector<unsigned char> bytes = WriteObject(*source);
    TextAsset* copy = CreateTestObject<TextAsset>();
    EXPECT_EQ(ReadObject(*copy, bytes), static_cast<int>(bytes.size()));
    EXPECT_STREQ(copy->GetName(), "readme");
    EXPECT_EQ(copy->GetScript(), source->GetScript());
    EXPECT_EQ(copy->GetPathName(), "Assets/readme.txt");
    // The script comes before the path.
    EXPECT_EQ(bytes[12], 13);
    DestroySingleObject(source);
    DestroySingleObject(copy);
}

TEST(TextAsset, TypeTreeListsFieldsUnderBase)
{
    TextAsset* asset = CreateTestObject<TextAsset>();
    TypeTree tree;
    GenerateTypeTree(*asset, tree);
    EXPECT_EQ(tree.m_Name, "Base");
    EXPECT_EQ(tree.m_Type, "TextAsset");
    ASSERT_EQ(tree.m_Children.size(), 3U);
    EXPECT_EQ(tree.m_Children.front().m_Name, "m_Name");
    EXPECT_EQ(tree.m_Children.back().m_Name, "m_PathName");
    // -1 marks a type whose size varies.
    EXPECT_EQ(tree.m_ByteSize, -1);
    // The string's bytes sit under m_Script.Array.data with element type char.
    const TypeTree* data = FindTypeTreeChildByPath(tree, "m_Script.Array.data");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->m_Type, "char");
    DestroySingleObject(asset);
}
