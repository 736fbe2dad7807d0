/*
 * Builds type trees for small test structs and checks node names, types, sizes, byte offsets,
 * indices, meta flags, copying and printing. BuildTree passes the value's address and size so the
 * tree can record each field's offset inside that object. FindTypeTreeChildByPath walks
 * dot-separated names down from the root and returns null when a path does not match.
 */
#include <gtest/gtest.h>

#include "Tests/Runtime/Serialize/TransferTestTypes.h"

namespace
{
template <class T> TypeTree BuildTree(T& value, int options = 0)
{
    TypeTree tree;
    TypeTreeTransfer transfer(tree, options, &value, sizeof(T));
    transfer.Transfer(value, "Base");
    return tree;
}

struct Empty
{
    static const char* GetTypeString() { return "Empty"; }
    // Only an Align with no fields before it, which leaves the root with size 0, no children and
    // no meta flag.
    template <class TransferFunction> void Transfer(TransferFunction& transfer) { transfer.Align(); }
};

struct WithDebugField
{
    int a = 0, b = 0, c = 0;
    static const char* GetTypeString() { return "WithDebugField"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(a, "a");
        // Field b carries the 0x1000 meta flag, which decides whether it keeps an index.
        transfer.Transfer(b, "b", 0x1000);
        transfer.Transfer(c, "c");
    }
};

// ByteSize counts the fields only: 4 + 1 + 16 = 21, leaving out the 3 padding bytes that Align
// adds after b.
struct Fixed
{
    int a = 0;
    bool b = false;
    TestColor m_Color;
    static const char* GetTypeString() { return "Fixed"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(a, "a");
        transfer.Transfer(b, "b");
        transfer.Align();
        transfer.Transfer(m_Color, "m_Color");
    }
};
} // namespace

TEST(TypeTree, EmptyObjectIsOneBaseNode)
{
    Empty empty;
    TypeTree tree = BuildTree(empty);
    EXPECT_EQ(tree.m_Name, "Base");
    EXPECT_EQ(tree.m_Type, "Empty");
    EXPECT_EQ(tree.m_ByteSize, 0);
    EXPECT_EQ(tree.m_Index, 0);
    EXPECT_TRUE(tree.m_Children.empty());
    EXPECT_EQ(tree.m_MetaFlag, 0);
}

TEST(TypeTree, FixedLayoutHasExactSizeAndOffsets)
{
    Fixed value;
    TypeTree tree = BuildTree(value);
    EXPECT_EQ(tree.m_ByteSize, 4 + 1 + 16);
    const TypeTree* red = FindTypeTreeChildByPath(tree, "m_Color.r");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->m_Type, "float");
    // The recorded offset added to the object's address gives the real member address.
    EXPECT_EQ(GetTypeTreeFieldAddress(*red, &value), &value.m_Color.r);
    // Both a prefix of a name and a trailing dot fail to match, so lookups need whole name
    // segments.
    EXPECT_EQ(FindTypeTreeChildByPath(tree, "m_Colo"), nullptr);
    EXPECT_EQ(FindTypeTreeChildByPath(tree, "m_Color."), nullptr);
    const TypeTree* b = FindTypeTreeChildByPath(tree, "b");
    ASSERT_NE(b, nullptr);
    // Align marks the field just before it, b, and the root records that some child aligns.
    EXPECT_TRUE(b->m_MetaFlag & kAlignBytesFlag);
    EXPECT_TRUE(tree.m_MetaFlag & kAnyChildUsesAlignBytesFlag);
    EXPECT_TRUE(FindTypeTreeChildByPath(tree, "m_Color")->m_MetaFlag & 0x2000);
}

TEST(TypeTree, ShapesOfContainersAndReferences)
{
    TestRecord record;
    TypeTree tree = BuildTree(record);
    // The record holds variable-length fields, so the root's size is -1.
    EXPECT_EQ(tree.m_ByteSize, -1);
    EXPECT_EQ(tree.m_Version, 2);

    const TypeTree* name = FindTypeTreeChildByPath(tree, "m_Name");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->m_Type, "string");
    EXPECT_EQ(name->m_ByteSize, -1);
    const TypeTree* array = FindTypeTreeChildByPath(tree, "m_Name.Array");
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->m_IsArray, 1);
    EXPECT_TRUE(array->m_MetaFlag & kAlignBytesFlag);
    const TypeTree* character = FindTypeTreeChildByPath(tree, "m_Name.Array.data");
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(character->m_Type, "char");
    // The char data node takes the 0x1 meta flag passed to the m_Name field.
    EXPECT_TRUE(character->m_MetaFlag & 0x1); // inherited from the field
    const TypeTree* size = FindTypeTreeChildByPath(tree, "m_Name.Array.size");
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->m_Type, "SInt32");
    // The array size node has no fixed place in the object, so its offset is -1.
    EXPECT_EQ(size->m_ByteOffset, -1);

    const TypeTree* texture = FindTypeTreeChildByPath(tree, "m_Texture");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->m_Type, "PPtr<Texture>");
    EXPECT_EQ(texture->m_ByteSize, 8);
    const TypeTree* fileID = FindTypeTreeChildByPath(tree, "m_Texture.m_FileID");
    const TypeTree* pathID = FindTypeTreeChildByPath(tree, "m_Texture.m_PathID");
    ASSERT_TRUE(fileID && pathID);
    // The reference's first child sits at m_Texture's own offset in the record; the second has no
    // offset.
    EXPECT_EQ(fileID->m_ByteOffset,
              static_cast<int>(reinterpret_cast<char*>(&record.m_Texture) - reinterpret_cast<char*>(&record)));
    EXPECT_EQ(pathID->m_ByteOffset, -1);

    const TypeTree* table = FindTypeTreeChildByPath(tree, "m_Table.Array.data");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->m_Type, "pair");
    EXPECT_EQ(FindTypeTreeChildByPath(tree, "m_Table")->m_Type, "map");
    EXPECT_EQ(FindTypeTreeChildByPath(tree, "m_Table.Array.data.first")->m_Type, "string");
    EXPECT_EQ(FindTypeTreeChildByPath(tree, "m_Bytes.Array.data")->m_Type, "UInt8");
    EXPECT_EQ(FindTypeTreeChildByPath(tree, "m_Links")->m_Type, "vector");
    EXPECT_EQ(FindTypeTreeChildByPath(tree, "m_Short")->m_Type, "SInt16");
    EXPECT_EQ(FindTypeTreeChildByPath(tree, "m_Count")->m_ByteSize, 4);
}

TEST(TypeTree, DebugFieldsLoseTheirIndexOnlyWhenAsked)
{
    WithDebugField value;
    TypeTree numbered = BuildTree(value);
    // Indices number nodes in visiting order: root 0, a 1, b 2, c 3.
    EXPECT_EQ(FindTypeTreeChildByPath(numbered, "b")->m_Index, 2);
    EXPECT_EQ(FindTypeTreeChildByPath(numbered, "c")->m_Index, 3);
    TypeTree skipping = BuildTree(value, kIgnoreDebugPropertiesForIndex);
    // With kIgnoreDebugPropertiesForIndex, the flagged field b gets -1 and c moves up to 2.
    EXPECT_EQ(FindTypeTreeChildByPath(skipping, "b")->m_Index, -1);
    EXPECT_EQ(FindTypeTreeChildByPath(skipping, "c")->m_Index, 2);
}

TEST(TypeTree, AssignmentCopiesChildrenAndRefathers)
{
    TestRecord record;
    TypeTree tree = BuildTree(record);
    TypeTree copy;
    copy = tree;
    EXPECT_EQ(copy.DebugPrint(), tree.DebugPrint());
    // The copy's direct children point back to the copy, not to the tree they were copied from.
    for (const TypeTree& child : copy.m_Children)
        EXPECT_EQ(child.m_Father, &copy);
    EXPECT_EQ(copy.m_ByteOffset, -1);
}

TEST(TypeTree, PrintsOneIndentedLinePerNode)
{
    Fixed value;
    std::string text = BuildTree(value).DebugPrint();
    EXPECT_EQ(text.substr(0, text.find('\n')),
              "Base Type:Fixed ByteSize:21 Index:0 IsArray:0 Version:1 MetaFlag:0x8000");
    EXPECT_NE(text.find("\n    r Type:float ByteSize:4 Index:4"), std::string::npos);
    // The tree has eight nodes (Base, a, b, m_Color and its four floats), and each line ends in a
    // newline; r is at Index 4 after Base, a, b and m_Color.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 8);
}
