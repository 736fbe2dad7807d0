/*
 * Tests the global tag and layer registry and the TagManager object that serializes it. Each test
 * first calls RegisterDefaultTagsAndLayerMasks, so it starts from the built-in entries whatever
 * earlier tests registered. The round-trip test writes a manager after adding user tags and
 * layers, resets the registry, reads the bytes back and checks that the user entries return. The
 * other tests check the log when a user name repeats a built-in one and when a saved count is
 * damaged.
 */
#include <gtest/gtest.h>

#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Tests/Runtime/Serialize/ObjectTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Reads a 4-byte int at a byte offset in host byte order; memcpy avoids an unaligned access, and
// the caller must keep offset + 4 within the vector.
int ReadInt(const std::vector<unsigned char>& bytes, size_t offset)
{
    int value;
    memcpy(&value, bytes.data() + offset, 4);
    return value;
}
} // namespace

TEST(Tags, BuiltinsAndLookups)
{
    RegisterDefaultTagsAndLayerMasks();
    // Built-in tags sit at 0, 5, 6 and 7; an unknown name maps to unsigned -1 (all bits set),
    // while an unused index such as 4 or one far out of range maps back to an empty string.
    EXPECT_EQ(StringToTag("Untagged"), 0U);
    EXPECT_EQ(StringToTag("Player"), 6U);
    EXPECT_EQ(StringToTag("GameController"), 7U);
    EXPECT_EQ(StringToTag("Nobody"), static_cast<unsigned int>(-1));
    EXPECT_EQ(TagToString(4), "");
    EXPECT_EQ(TagToString(19999), "");
    EXPECT_EQ(TagToString(5), "MainCamera");
    EXPECT_EQ(LayerToString(2), "Ignore Raycast");
    EXPECT_EQ(LayerToString(3), "");
    EXPECT_EQ(GetDefaultLayer(), 0);
}

TEST(Tags, HighestBit)
{
    struct Case
    {
        unsigned int value;
        int bit;
    };
    const Case kCases[] = {{0, -1},           {1, 0},    {2, 1}, {3, 1}, {0x80000000u, 31}, {0x00F00000u, 23},
                           {0xFFFFFFFFu, 31}, {0x100, 8}};
    for (const Case& c : kCases)
        EXPECT_EQ(HighestBit(c.value), c.bit) << c.value;
}

TEST(TagManager, TwoUserTagsAreWrittenAsThreeNames)
{
    RegisterDefaultTagsAndLayerMasks();
    RegisterTag(20000, "Enemy");
    RegisterTag(20001, "Coin");
    RegisterLayer(8, "Ground");
    RegisterLayer(31, "UI");
    TagManager* manager = CreateTestObject<TagManager>();
    std::vector<unsigned char> bytes = WriteObject(*manager);
    // The first int of the image is the count of tag names: 3 for two user tags.
    EXPECT_EQ(ReadInt(bytes, 0), 3);

    // Resetting before the read makes the lookup below prove that the read, not the earlier
    // registration, restores "Enemy".
    RegisterDefaultTagsAndLayerMasks();
    EXPECT_EQ(StringToTag("Enemy"), static_cast<unsigned int>(-1));
    EXPECT_EQ(ReadObject(*manager, bytes), static_cast<int>(bytes.size()));
    EXPECT_EQ(StringToTag("Enemy"), 20000U);
    EXPECT_EQ(StringToTag("Coin"), 20001U);
    // After reading, an empty name resolves to 20002, the slot after the last user tag, so the
    // third written name is an empty one.
    EXPECT_EQ(StringToTag(""), 20002U);
    EXPECT_EQ(LayerToString(8), "Ground");
    EXPECT_EQ(LayerToString(31), "UI");
    EXPECT_EQ(LayerToString(0), "Default");
    // Writing again yields the same bytes, so a read followed by a write is stable.
    EXPECT_EQ(WriteObject(*manager), bytes);
    DestroySingleObject(manager);
}

TEST(TagManager, UserTagNamedLikeABuiltinIsLogged)
{
    RegisterDefaultTagsAndLayerMasks();
    LogCapture log;
    RegisterTag(20000, "Player");
    EXPECT_TRUE(log.Contains("Default GameObject Tag: Player already registered"));
    // The name lookup keeps the built-in number 6, while number 20000 still maps back to "Player".
    EXPECT_EQ(StringToTag("Player"), 6U);
    EXPECT_EQ(TagToString(20000), "Player");
    log.Clear();
    RegisterLayer(1, "Other");
    EXPECT_TRUE(log.Contains("Default GameObject BitMask for name: Other already registered"));
    // Layer 1 is built in, so registering "Other" there is logged and the built-in name stays.
    EXPECT_EQ(LayerToString(1), "TransparentFX");
}

TEST(TagManager, DamagedTagCountLeavesBuiltinsOnly)
{
    RegisterDefaultTagsAndLayerMasks();
    TagManager* manager = CreateTestObject<TagManager>();
    std::vector<unsigned char> bytes = WriteObject(*manager);
    int huge = 0x7fffffff;
    // Overwrites the leading tag count with the largest int so the read must reject it; the
    // built-in lookups afterwards must still work.
    memcpy(bytes.data(), &huge, 4);
    LogCapture log;
    ReadObject(*manager, bytes);
    EXPECT_TRUE(log.Contains("is corrupted!"));
    EXPECT_EQ(StringToTag("Player"), 6U);
    EXPECT_EQ(LayerToString(0), "Default");
    DestroySingleObject(manager);
}
