/*
 * Round-trips the math value types through BinaryWriteTransfer and BinaryReadTransfer and inspects
 * the type trees that TypeTreeTransfer builds for them. Write serializes a value into a
 * BlockMemoryCacher and copies the bytes out. Read copies bytes into a fresh cache through
 * CachedWriter before reading them back. Tree records the type layout under the name "Base".
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/ColorRGBA32.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Math/Rectf.h"
#include "Runtime/Math/Vector2f.h"
#include "Runtime/Math/Vector4f.h"
#include "Runtime/Serialize/BlockMemoryCacher.h"
#include "Runtime/Serialize/SerializeUtility.h"

// The math types through the engine's own transfer kinds: stored bytes, read-back and type trees.
namespace
{
template <class T> std::vector<unsigned char> Write(T& value)
{
    BlockMemoryCacher cache;
    BinaryWriteTransfer writer;
    writer.SetupWrite(cache, 0);
    writer.Transfer(value, "Base");
    // CompleteWriting returns the number of bytes written, which sizes the copy out of the cache.
    int length = writer.CompleteWriting();
    std::vector<unsigned char> bytes(static_cast<size_t>(length));
    cache.DirectRead(bytes.data(), 0, length);
    return bytes;
}

template <class T> void Read(T& value, const std::vector<unsigned char>& bytes)
{
    BlockMemoryCacher cache;
    CachedWriter fill;
    // The bytes must be in the cache, with writing completed, before the reader is set up over
    // them.
    fill.InitWrite(cache);
    fill.Write(bytes.data(), static_cast<int>(bytes.size()));
    fill.CompleteWriting();
    BinaryReadTransfer reader;
    reader.SetupRead(cache, 0, static_cast<int>(bytes.size()), 0);
    reader.Transfer(value, "Base");
    reader.EndRead();
}

template <class T> TypeTree Tree(T& value)
{
    TypeTree tree;
    TypeTreeTransfer transfer(tree, 0, &value, sizeof(T));
    transfer.Transfer(value, "Base");
    return tree;
}

std::vector<float> AsFloats(const std::vector<unsigned char>& bytes)
{
    // Trailing bytes that do not fill a whole float are dropped.
    std::vector<float> floats(bytes.size() / sizeof(float));
    std::memcpy(floats.data(), bytes.data(), floats.size() * sizeof(float));
    return floats;
}
} // namespace

TEST(MathTransfer, MatrixIsStoredRowByRowAndReadBack)
{
    Matrix4x4f m;
    for (int i = 0; i < 16; ++i)
        m[i] = static_cast<float>(i);
    std::vector<float> stored = AsFloats(Write(m));
    // Element index i is written at position (i % 4) × 4 + i / 4, so index 1 lands at position 4
    // and index 4 at position 1, matching the e00, e01 ... e33 field names.
    const float kExpected[16] = {0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15};
    ASSERT_EQ(stored.size(), 16u);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(stored[i], kExpected[i]) << i;

    Matrix4x4f back;
    // Zeroing the matrix first makes sure every element comes from the read.
    back.SetZero();
    Read(back, Write(m));
    // For these small integers, a 1e-30 tolerance makes this an exact comparison.
    EXPECT_TRUE(CompareApproximately(back, m, 1e-30F));

    TypeTree tree = Tree(m);
    EXPECT_EQ(tree.m_Type, "Matrix4x4f");
    ASSERT_EQ(tree.m_Children.size(), 16u);
    EXPECT_EQ(tree.m_Children.front().m_Name, "e00");
    EXPECT_EQ(std::next(tree.m_Children.begin())->m_Name, "e01");
    EXPECT_EQ(tree.m_Children.back().m_Name, "e33");
}

TEST(MathTransfer, ValueTypesRoundTripWithTheirTypeNamesAndFlags)
{
    Vector3f v(1, 2, 3), vBack;
    Read(vBack, Write(v));
    EXPECT_EQ(vBack, v);
    Quaternionf q(0.1F, 0.2F, 0.3F, 0.9F), qBack;
    Read(qBack, Write(q));
    EXPECT_EQ(qBack, q);
    AABB box(Vector3f(1, 2, 3), Vector3f(4, 5, 6)), boxBack;
    std::vector<unsigned char> boxBytes = Write(box);
    // Center and extent are stored as six floats, 24 bytes.
    EXPECT_EQ(boxBytes.size(), 24u);
    Read(boxBack, boxBytes);
    EXPECT_EQ(boxBack.GetCenter(), box.GetCenter());
    EXPECT_EQ(boxBack.GetExtent(), box.GetExtent());
    Rectf r(1, 2, 3, 4), rBack;
    Read(rBack, Write(r));
    EXPECT_EQ(rBack, r);
    ColorRGBA32 packed(1, 2, 3, 4), packedBack;
    std::vector<unsigned char> packedBytes = Write(packed);
    // The packed color writes its four bytes in r, g, b, a order.
    ASSERT_EQ(packedBytes.size(), 4u);
    EXPECT_EQ(packedBytes[0], 1);
    EXPECT_EQ(packedBytes[3], 4);
    Read(packedBack, packedBytes);
    EXPECT_EQ(packedBack, packed);

    struct Case
    {
        TypeTree tree;
        const char* type;
        bool flowStyle;
        int version;
        size_t children;
    };
    Vector2f v2;
    Vector4f v4;
    ColorRGBAf c;
    // ColorRGBAf and ColorRGBA32 both report the type name ColorRGBA; the packed one differs by
    // having version 2 and a single child.
    const Case kCases[] = {
        {Tree(v2), "Vector2f", false, 1, 2}, {Tree(v), "Vector3f", true, 1, 3},
        {Tree(v4), "Vector4f", true, 1, 4},  {Tree(q), "Quaternionf", true, 1, 4},
        {Tree(c), "ColorRGBA", true, 1, 4},  {Tree(packed), "ColorRGBA", true, 2, 1},
        {Tree(r), "Rectf", false, 2, 4},     {Tree(box), "AABB", false, 1, 2},
    };
    for (const Case& k : kCases)
    {
        EXPECT_EQ(k.tree.m_Type, k.type);
        // The case table treats the 0x2000 meta flag as flow style; of these types, only Vector2f,
        // Rectf and AABB lack it.
        EXPECT_EQ((k.tree.m_MetaFlag & 0x2000) != 0, k.flowStyle) << k.type;
        EXPECT_EQ(k.tree.m_Version, k.version) << k.type;
        EXPECT_EQ(k.tree.m_Children.size(), k.children) << k.type;
    }
    TypeTree boxTree = Tree(box);
    // Paths name nested fields with dots, so this reaches x inside m_Center.
    const TypeTree* centerX = FindTypeTreeChildByPath(boxTree, "m_Center.x");
    ASSERT_NE(centerX, nullptr);
    EXPECT_EQ(centerX->m_Type, "float");
    TypeTree packedTree = Tree(packed);
    EXPECT_EQ(packedTree.m_Children.front().m_Name, "rgba");
    // The packed color's only child is its rgba field, stored as a UInt32.
    EXPECT_EQ(packedTree.m_Children.front().m_Type, "UInt32");
}
