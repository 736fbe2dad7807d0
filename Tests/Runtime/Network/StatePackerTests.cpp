#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Platform/NetKit/BitStream.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Network/NetworkViewID.h"
#include "Runtime/Network/StatePacker.h"

namespace
{
std::vector<uint8_t> BaselineOf(int value)
{
    std::vector<uint8_t> bytes(sizeof(value));
    memcpy(bytes.data(), &value, sizeof(value));
    return bytes;
}
} // namespace

TEST(StatePacker, PlainWritingAlwaysCountsAsChanged)
{
    BitStream stream;
    StatePacker packer(stream, false);
    EXPECT_FALSE(packer.IsChanged());
    int value = 5;
    packer.Serialize(value);
    EXPECT_TRUE(packer.IsChanged());
    EXPECT_EQ(stream.GetNumberOfBitsUsed(), 32u);
}

TEST(StatePacker, UnchangedIntCostsOneBitAndAChangedOne33)
{
    std::vector<uint8_t> baseline = BaselineOf(42);
    struct Case
    {
        int value;
        size_t bits;
        bool changed;
    };
    const Case kCases[] = {{42, 1, false}, {43, 33, true}};
    for (const Case& c : kCases)
    {
        BitStream stream;
        std::vector<uint8_t> next;
        StatePacker packer(stream, &next, baseline.data(), baseline.size(), false);
        int value = c.value;
        packer.Serialize(value);
        EXPECT_EQ(stream.GetNumberOfBitsUsed(), c.bits) << c.value;
        EXPECT_EQ(packer.IsChanged(), c.changed) << c.value;
        EXPECT_EQ(next, BaselineOf(c.value));
    }
}

TEST(StatePacker, FloatDriftUnderMaxDeltaKeepsTheBaselineUntilItAddsUp)
{
    float base = 1.0f;
    std::vector<uint8_t> baseline(sizeof(float));
    memcpy(baseline.data(), &base, sizeof(base));

    BitStream first;
    std::vector<uint8_t> next;
    StatePacker small(first, &next, baseline.data(), baseline.size(), false);
    float drifted = 1.000004f;
    small.Serialize(drifted, 0.00001f);
    EXPECT_EQ(first.GetNumberOfBitsUsed(), 1u);
    EXPECT_FALSE(small.IsChanged());
    ASSERT_EQ(next, baseline) << "the baseline value, not the drifted one, goes on";

    BitStream second;
    std::vector<uint8_t> after;
    StatePacker large(second, &after, next.data(), next.size(), false);
    float further = 1.000012f;
    large.Serialize(further, 0.00001f);
    EXPECT_EQ(second.GetNumberOfBitsUsed(), 33u);

    BitStream nan;
    std::vector<uint8_t> unused;
    StatePacker notANumber(nan, &unused, baseline.data(), baseline.size(), false);
    float value = std::nanf("");
    notANumber.Serialize(value, 100.0f);
    EXPECT_TRUE(notANumber.IsChanged());
}

TEST(StatePacker, DeltaRoundTripRebuildsTheStateAndBaseline)
{
    // Writer and reader start from the same baseline; only changed values travel.
    Vector3f position(1, 2, 3);
    Quaternionf rotation(0, 0, 0, 1);
    NetworkViewID id = NetworkViewID::Scene(9, 1);
    int count = 7;
    bool flag = true;
    unsigned char byte = 200;
    uint8_t bytes[3] = {1, 0, 3};
    auto serializeAll = [](StatePacker& packer, Vector3f& p, Quaternionf& r, NetworkViewID& v, int& c, bool& f,
                           unsigned char& b, uint8_t* raw)
    {
        packer.Serialize(p, 0.0001f);
        packer.Serialize(r, 0.0001f);
        packer.Serialize(v);
        packer.Serialize(c);
        packer.Serialize(f);
        packer.Serialize(b);
        packer.Serialize(raw, 3);
    };

    BitStream initial;
    std::vector<uint8_t> sentBaseline;
    StatePacker writer(initial, &sentBaseline, nullptr, 0, false);
    serializeAll(writer, position, rotation, id, count, flag, byte, bytes);

    Vector3f p;
    Quaternionf r;
    NetworkViewID v;
    int c = 0;
    bool f = false;
    unsigned char b = 0;
    uint8_t raw[3] = {};
    std::vector<uint8_t> receivedBaseline;
    StatePacker reader(initial, &receivedBaseline, nullptr, 0, true);
    serializeAll(reader, p, r, v, c, f, b, raw);
    EXPECT_TRUE(reader.IsReadOk());
    EXPECT_EQ(receivedBaseline, sentBaseline);

    // Only the count and a byte after a zero byte change.
    count = 8;
    bytes[2] = 4;
    BitStream update;
    std::vector<uint8_t> nextSent;
    StatePacker updater(update, &nextSent, sentBaseline.data(), sentBaseline.size(), false);
    serializeAll(updater, position, rotation, id, count, flag, byte, bytes);
    EXPECT_TRUE(updater.IsChanged());

    std::vector<uint8_t> nextReceived;
    StatePacker applier(update, &nextReceived, receivedBaseline.data(), receivedBaseline.size(), true);
    serializeAll(applier, p, r, v, c, f, b, raw);
    EXPECT_TRUE(applier.IsReadOk());
    EXPECT_EQ(p, position);
    EXPECT_EQ(r, rotation);
    EXPECT_EQ(v, id);
    EXPECT_EQ(c, 8);
    EXPECT_TRUE(f);
    EXPECT_EQ(b, 200);
    EXPECT_EQ(memcmp(raw, bytes, 3), 0);
    EXPECT_EQ(nextReceived, nextSent);
}

TEST(StatePacker, EmptyBaselineReadsAsZeros)
{
    BitStream stream;
    stream.Write(false); // unchanged
    std::vector<uint8_t> next;
    StatePacker packer(stream, &next, nullptr, 0, true);
    int value = 99;
    packer.Serialize(value);
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(packer.IsReadOk());
}

TEST(StatePacker, AnIdentifierWhoseTypeAloneDiffersIsChanged)
{
    NetworkViewID base = NetworkViewID::Allocated(5);
    std::vector<uint8_t> baseline(sizeof(base));
    memcpy(baseline.data(), &base, sizeof(base));
    BitStream stream;
    std::vector<uint8_t> next;
    StatePacker packer(stream, &next, baseline.data(), baseline.size(), false);
    NetworkViewID scene = NetworkViewID::Scene(5, 0);
    packer.Serialize(scene);
    EXPECT_TRUE(packer.IsChanged());
    EXPECT_EQ(stream.GetNumberOfBitsUsed(), 17u);
}

TEST(StatePacker, AStreamEndingMidValueKeepsWhatWasRead)
{
    BitStream stream;
    stream.Write(static_cast<int32_t>(11));
    stream.Write(static_cast<uint16_t>(0xFFFF)); // half of the second int
    StatePacker packer(stream, true);
    int first = 0, second = 22;
    packer.Serialize(first);
    packer.Serialize(second);
    EXPECT_FALSE(packer.IsReadOk());
    EXPECT_EQ(first, 11);
    EXPECT_EQ(second, 22);
}
