/*
 * Checks DynamicBitset sizing, single-bit references and resizing with a fill value, including
 * that spare bits past the size always read clear.
 */
#include <gtest/gtest.h>

#include "Runtime/Utilities/DynamicBitset.h"

TEST(DynamicBitset, ResizeGivesClearWordsAndNoStorageForZeroBits)
{
    DynamicBitset bits;
    bits.Resize(530);
    EXPECT_EQ(bits.Size(), 530u);
    // 530 bits take 17 words, so a word holds 32 bits: 16 full words give 512 bits and the
    // seventeenth holds the last 18.
    EXPECT_EQ(bits.WordCount(), 17u);
    EXPECT_EQ(bits.Count(), 0u);
    bits.Resize(0);
    EXPECT_EQ(bits.WordCount(), 0u);
}

TEST(DynamicBitset, ReferencesWriteSingleBits)
{
    DynamicBitset bits(530);
    bits[529] = true;
    // Bits 31 and 32 sit on either side of a word boundary, so clearing 32 must leave 31 set.
    bits[32] = true;
    bits[31] = true;
    bits[32] = false;
    EXPECT_TRUE(bits.Test(529));
    EXPECT_TRUE(bits[31]);
    EXPECT_FALSE(bits.Test(32));
    EXPECT_EQ(bits.Count(), 2u);
    // Assigning one reference to another copies the bit's value.
    bits[0] = bits[529];
    EXPECT_TRUE(bits.Test(0));

    // Out-of-range indices read clear and are not written.
    bits[530] = true;
    EXPECT_FALSE(bits.Test(530));
    EXPECT_FALSE(bits.Test(100000));
    // Bits 0, 31 and 529 are set; the write to 530 added nothing.
    EXPECT_EQ(bits.Count(), 3u);
}

TEST(DynamicBitset, ResizeWithValueKeepsOldBitsAndFillsNewOnes)
{
    struct Case
    {
        size_t from;
        size_t to;
        bool value;
    };
    const Case kCases[] = {
        {0, 530, false}, {0, 530, true}, {10, 40, true}, {32, 70, true}, {70, 33, true}, {40, 70, false}, {5, 0, true},
    };
    for (const Case& c : kCases)
    {
        DynamicBitset bits;
        bits.ResizeWithValue(c.from, false);
        for (size_t i = 0; i < c.from; i += 3)
            bits[i] = true;
        // Every third old bit was set, and the resize must keep those bits and fill only the bits
        // from the old size on.
        bits.ResizeWithValue(c.to, c.value);
        ASSERT_EQ(bits.Size(), c.to);
        for (size_t i = 0; i < c.to; ++i)
        {
            bool expected = i < c.from ? (i % 3 == 0) : c.value;
            ASSERT_EQ(bits.Test(i), expected) << c.from << " -> " << c.to << " bit " << i;
        }
        if (c.to == 0)
        {
            EXPECT_EQ(bits.WordCount(), 0u);
        }
        // Spare bits of the last word stay clear, so a later grow with false reads false.
        bits.ResizeWithValue(c.to + 40, false);
        for (size_t i = c.to; i < c.to + 40; ++i)
            ASSERT_FALSE(bits.Test(i)) << "spare bit " << i;
    }
}
