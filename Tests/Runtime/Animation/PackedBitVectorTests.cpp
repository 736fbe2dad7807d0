/*
 * Tests how PackedBitVector packs integers, floats and quaternions into bits, and that damaged
 * stored vectors are refused. It also tests CompressedAnimationCurve, which packs a rotation
 * curve's times, values and slopes into such vectors and rebuilds the curve from them. The
 * expected values are worked out from bit widths and quantization steps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/CompressedAnimationCurve.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Utilities/PackedBitVector.h"
#include "Tests/Runtime/Serialize/TransferTestTypes.h"

// The largest value, 3, needs 2 bits. Four 2-bit values fill one byte with the first in the lowest
// bits: 0 | 1<<2 | 2<<4 | 3<<6 = 0xE4.
TEST(PackedBitVector, IntegersTakeTheBitsOfTheLargestValue)
{
    PackedBitVectorInt packed;
    const uint32_t values[] = {0, 1, 2, 3};
    packed.PackInts(values, 4);
    EXPECT_EQ(packed.GetBitSize(), 2);
    EXPECT_EQ(packed.GetData(), std::vector<uint8_t>{0xE4});
    std::vector<uint32_t> out;
    ASSERT_TRUE(packed.UnpackInts(out));
    EXPECT_EQ(out, (std::vector<uint32_t>{0, 1, 2, 3}));

    // All zeros need 0 bits and no data, yet the count is kept, so unpacking still gives three
    // zeros.
    const uint16_t zeros[] = {0, 0, 0};
    packed.PackInts(zeros, 3);
    EXPECT_EQ(packed.GetBitSize(), 0);
    EXPECT_TRUE(packed.GetData().empty());
    std::vector<uint16_t> zeroOut;
    ASSERT_TRUE(packed.UnpackInts(zeroOut));
    EXPECT_EQ(zeroOut, (std::vector<uint16_t>{0, 0, 0}));

    // 0xFFFFFFFF needs all 32 bits.
    const uint32_t wide[] = {0xFFFFFFFFU, 7, 0x80000000U};
    packed.PackInts(wide, 3);
    EXPECT_EQ(packed.GetBitSize(), 32);
    ASSERT_TRUE(packed.UnpackInts(out));
    EXPECT_EQ(out, (std::vector<uint32_t>{0xFFFFFFFFU, 7, 0x80000000U}));
}

TEST(PackedBitVector, FloatsTruncateToTheStepBelowAndZeroRangeGivesTheStart)
{
    PackedBitVectorFloat packed;
    const float equal[] = {2.5F, 2.5F, 2.5F};
    // Equal inputs give a range of 0, and every item unpacks to the start, 2.5.
    packed.PackFloats(equal, 3, 6, false);
    EXPECT_EQ(packed.GetRange(), 0.0F);
    float out[3] = {};
    ASSERT_TRUE(packed.UnpackFloats(out, 0, -1));
    for (float value : out)
        EXPECT_EQ(value, 2.5F);

    // The range from -1 to 3 is 4, and 6 bits give 63 steps of 4/63. Inner values truncate to the
    // step at or below them, while both ends come back exact.
    const float spread[] = {-1.0F, 0.0F, 0.999F, 3.0F};
    packed.PackFloats(spread, 4, 6, false);
    float unpacked[4] = {};
    ASSERT_TRUE(packed.UnpackFloats(unpacked, 0, -1));
    EXPECT_EQ(unpacked[0], -1.0F);
    EXPECT_FLOAT_EQ(unpacked[3], 3.0F);
    float step = 4.0F / 63.0F;
    for (int i = 1; i < 3; ++i)
    {
        EXPECT_LE(unpacked[i], spread[i] + 1e-5F) << i;
        EXPECT_GT(unpacked[i], spread[i] - step) << i;
    }
    float tail[2] = {};
    // Unpacks 2 items starting at item 2, so tail[1] is item 3.
    ASSERT_TRUE(packed.UnpackFloats(tail, 2, 2));
    EXPECT_EQ(tail[1], unpacked[3]);
    // Starting at item 3 with a count of 2 would need a fifth item.
    EXPECT_FALSE(packed.UnpackFloats(tail, 3, 2)) << "items past the end";

    // The extra 2 bits, added to 4, give the 6 expected.
    packed.PackFloats(spread, 4, 4, true); // widened by ceil(log2(4)) = 2
    EXPECT_EQ(packed.GetBitSize(), 6);
}

TEST(PackedBitVector, QuaternionsDropTheirLargestComponent)
{
    const Quaternionf values[] = {Quaternionf(0, 0, 0, 1), Quaternionf(-0.8F, 0.36F, 0.48F, 0.0F),
                                  Quaternionf(0, 0, 0, -1)};
    PackedBitVectorQuat packed;
    packed.PackQuats(values, 3);
    // Each quaternion takes 4 bytes. The low two bits of its first byte give the index of the
    // dropped largest component (3 for w, 0 for x), and bit 2 is set when that component was
    // negative, as for -0.8 and -1.
    ASSERT_EQ(packed.GetData().size(), 12u);
    EXPECT_EQ(packed.GetData()[0] & 7, 3);
    EXPECT_EQ(packed.GetData()[4] & 7, 4);
    EXPECT_EQ(packed.GetData()[8] & 7, 7);
    std::vector<Quaternionf> out;
    ASSERT_TRUE(packed.UnpackQuats(out));
    EXPECT_NEAR(out[0].x, 0.0F, 1.0F / 511);
    EXPECT_NE(out[0].x, 0.0F) << "0 maps to the step just below";
    EXPECT_NEAR(out[0].w, 1.0F, 1e-4F);
    EXPECT_NEAR(out[1].x, -0.8F, 0.003F);
    EXPECT_NEAR(out[1].z, 0.48F, 0.003F);
    // The negative sign of w is restored from that bit.
    EXPECT_LT(out[2].w, 0.0F);
}

// The stored layout is item count, byte count, data padded to 4 bytes, then bit size, each as 4
// little-endian bytes. Four 2-bit items fit in 1 byte, so that case is consistent. Zero bytes
// cannot hold them, 33 bits is more than 32, and 3 items of 8 bits need 3 bytes, not 2. A bit size
// of 40 is refused even when there are no items.
TEST(PackedBitVector, DamagedVectorsUnpackNothing)
{
    // Stored integer vectors whose bit size or data cannot hold their count, read as a file would give them.
    struct Case
    {
        uint32_t items;
        uint8_t bitSize;
        int bytes;
        bool consistent;
    };
    const Case kCases[] = {{4, 2, 1, true}, {4, 2, 0, false}, {1, 33, 8, false}, {3, 8, 2, false}, {0, 40, 0, false}};
    for (const Case& c : kCases)
    {
        std::vector<unsigned char> stored;
        auto put = [&](uint32_t value)
        {
            for (int i = 0; i < 4; ++i)
                stored.push_back(static_cast<unsigned char>(value >> (8 * i)));
        };
        put(c.items);
        put(static_cast<uint32_t>(c.bytes));
        stored.insert(stored.end(), static_cast<size_t>(c.bytes), 0xFF);
        while (stored.size() % 4)
            stored.push_back(0);
        put(c.bitSize);
        PackedBitVectorInt packed;
        ReadFromBytes(packed, stored);
        EXPECT_EQ(packed.IsConsistent(), c.consistent) << c.items << " items of " << int(c.bitSize) << " bits";
        std::vector<uint32_t> out;
        EXPECT_EQ(packed.UnpackInts(out), c.consistent);
        EXPECT_EQ(out.size(), c.consistent ? c.items : 0u);
    }
}

namespace
{
// Rotates about y by 0.3 more at each key, and every slope is the same unless differentSlopes
// changes the last out slope.
QuaternionCurve MakeRotationCurve(std::initializer_list<float> times, bool differentSlopes = false)
{
    QuaternionCurve record;
    record.path = "Arm/Hand";
    std::vector<KeyframeTpl<Quaternionf>> keys;
    float angle = 0.0F;
    for (float time : times)
    {
        KeyframeTpl<Quaternionf> key(time, Quaternionf(0, std::sin(angle), 0, std::cos(angle)));
        key.inSlope = Quaternionf(0, 0.5F, 0, -0.25F);
        key.outSlope = key.inSlope;
        keys.push_back(key);
        angle += 0.3F;
    }
    if (differentSlopes)
        keys.back().outSlope = Quaternionf(0, 1, 0, 0);
    record.curve.SetKeys(keys.data(), static_cast<int>(keys.size()));
    record.curve.SetInfinityInternal(1, 0);
    return record;
}
} // namespace

TEST(CompressedAnimationCurve, TimesStartAtZeroAndSlopesStoreOnceWhenTheyAgree)
{
    CompressedAnimationCurve compressed;
    // Three keys of four components give 12 slope items, one slope per key. Times -0.5, 0, 1 come
    // back shifted so the first is 0.
    compressed.CompressQuaternionCurve(MakeRotationCurve({-0.5F, 0.0F, 1.0F}));
    EXPECT_EQ(compressed.GetSlopes().GetNumItems(), 12u);
    QuaternionCurve back;
    ASSERT_TRUE(compressed.DecompressQuaternionCurve(back));
    EXPECT_EQ(back.path, "Arm/Hand");
    ASSERT_EQ(back.curve.GetKeyCount(), 3);
    const float expected[] = {0.0F, 0.5F, 1.5F};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(back.curve.GetKey(i).time, expected[i], 1e-6F);
        EXPECT_NEAR(back.curve.GetKey(i).value.y, std::sin(0.3F * i), 0.003F);
        EXPECT_EQ(back.curve.GetKey(i).inSlope, back.curve.GetKey(i).outSlope);
    }
    EXPECT_EQ(back.curve.GetPreInfinityInternal(), 1);

    compressed.CompressQuaternionCurve(MakeRotationCurve({0.0F, 0.25F}, true));
    // Once any key's slopes differ, both slopes of every key are stored: 2 keys × 2 × 4 = 16.
    EXPECT_EQ(compressed.GetSlopes().GetNumItems(), 16u);
    ASSERT_TRUE(compressed.DecompressQuaternionCurve(back));
    EXPECT_NEAR(back.curve.GetKey(1).outSlope.y, 1.0F, 0.05F);
    EXPECT_NEAR(back.curve.GetKey(1).inSlope.y, 0.5F, 0.05F);
}

TEST(CompressedAnimationCurve, KeyTimesAreStoredAsStepsInHundredths)
{
    CompressedAnimationCurve compressed;
    // In hundredths the times are 0, 50 and 125, and each is stored as the step from the previous
    // key: 0, 50, 75. The largest step, 75, needs 7 bits.
    compressed.CompressQuaternionCurve(MakeRotationCurve({0.0F, 0.5F, 1.25F}));
    std::vector<uint32_t> steps;
    ASSERT_TRUE(compressed.GetTimes().UnpackInts(steps));
    EXPECT_EQ(steps, (std::vector<uint32_t>{0, 50, 75}));
    EXPECT_EQ(compressed.GetTimes().GetBitSize(), 7);

    // A damaged clip's times beyond the stored range are held to its end (keys that are no numbers never reach
    // a curve).
    const struct
    {
        std::initializer_list<float> times;
        std::vector<uint32_t> steps;
    } kDamaged[] = {
        {{0.0F, 1e30F}, {0, UINT32_MAX}},
        {{-1e30F, 0.0F}, {0, UINT32_MAX}},
        {{0.0F, 3e7F, 5e7F}, {0, 3000000000u, UINT32_MAX - 3000000000u}},
    };
    // After shifting to start at 0, a total past UINT32_MAX hundredths is held at UINT32_MAX, so
    // 1e30 and a start of -1e30 both give a step of UINT32_MAX. In the third case, 3e7 s is 3e9
    // hundredths and fits, but 5e7 s is held at the maximum, which leaves a last step of
    // UINT32_MAX - 3e9.
    for (const auto& damaged : kDamaged)
    {
        compressed.CompressQuaternionCurve(MakeRotationCurve(damaged.times));
        ASSERT_TRUE(compressed.GetTimes().UnpackInts(steps));
        EXPECT_EQ(steps, damaged.steps);
    }
}
