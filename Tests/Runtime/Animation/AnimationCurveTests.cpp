#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Animation/AnimationCurve.h"
#include "Tests/Runtime/Serialize/TransferTestTypes.h"
#include "Tests/Support/LogCapture.h"

namespace
{
const float kInf = std::numeric_limits<float>::infinity();

Keyframe Key(float time, float value, float inSlope = 0.0F, float outSlope = 0.0F)
{
    Keyframe key(time, value);
    key.inSlope = inSlope;
    key.outSlope = outSlope;
    return key;
}

// A straight line from (0, 0) to (1, 1): its value at t is t.
AnimationCurve Ramp()
{
    AnimationCurve curve;
    Keyframe keys[] = {Key(0.0F, 0.0F, 1.0F, 1.0F), Key(1.0F, 1.0F, 1.0F, 1.0F)};
    curve.SetKeys(keys, 2);
    return curve;
}
} // namespace

TEST(AnimationCurve, CurvesWithoutTwoKeysAreZeroOrTheirOneValue)
{
    AnimationCurve curve;
    EXPECT_EQ(curve.Evaluate(-3.0F), 0.0F);
    EXPECT_EQ(curve.Evaluate(7.0F), 0.0F);
    float first = 0.0F, last = 0.0F;
    curve.GetRange(first, last);
    EXPECT_EQ(first, kInf);
    EXPECT_EQ(last, -kInf);
    curve.AddKey(Key(2.0F, 5.0F));
    EXPECT_EQ(curve.Evaluate(-100.0F), 5.0F);
    EXPECT_EQ(curve.Evaluate(100.0F), 5.0F);
}

TEST(AnimationCurve, RepeatAfterTheLastKeyCachesTheRepetitionsSegment)
{
    AnimationCurve curve = Ramp();
    curve.SetPostInfinity(2); // loop: stored as repeat
    EXPECT_EQ(curve.GetPostInfinityInternal(), AnimationCurve::kInfinityRepeat);
    EXPECT_NEAR(curve.Evaluate(2.25F), 0.25F, 1e-6F);
    EXPECT_EQ(curve.GetEvaluateCache().startTime, 2.0F);
    EXPECT_EQ(curve.GetEvaluateCache().endTime, 3.0F);
    EXPECT_NEAR(curve.Evaluate(2.75F), 0.75F, 1e-6F) << "a hit in the cached repetition";
    EXPECT_EQ(curve.GetEvaluateCache().startTime, 2.0F);
}

TEST(AnimationCurve, InfinityModesOutsideTheKeys)
{
    struct Case
    {
        int wrapMode;
        float time;
        float value;
    };
    const Case kCases[] = {
        {8, 1.5F, 1.0F},   {8, -0.5F, 0.0F},   // constant: the end keys
        {2, 1.25F, 0.25F}, {2, -0.25F, 0.75F}, // repeat
        {4, 1.25F, 0.75F}, {4, -0.25F, 0.25F}, // ping-pong
    };
    for (const Case& c : kCases)
    {
        AnimationCurve curve = Ramp();
        curve.SetPreInfinity(c.wrapMode);
        curve.SetPostInfinity(c.wrapMode);
        EXPECT_NEAR(curve.Evaluate(c.time), c.value, 1e-5F) << c.wrapMode << " at " << c.time;
    }
    // Exactly at the last key, constant modes give the last value through the post branch.
    AnimationCurve curve = Ramp();
    EXPECT_EQ(curve.Evaluate(1.0F), 1.0F);
    EXPECT_EQ(curve.GetEvaluateCache().endTime, kInf);
    EXPECT_NEAR(curve.SampleClamped(1.0F), 1.0F, 1e-6F);
}

TEST(AnimationCurve, WrapCodesMapToInfinityModesAndBack)
{
    struct Case
    {
        int wrapMode;
        int stored;
        int readBack;
    };
    const Case kCases[] = {{2, 1, 2}, {4, 0, 4}, {1, 2, 8}, {0, 2, 8}, {8, 2, 8}, {-3, 2, 8}};
    for (const Case& c : kCases)
    {
        EXPECT_EQ(WrapModeToInfinity(c.wrapMode), c.stored) << c.wrapMode;
        AnimationCurve curve;
        curve.SetPreInfinity(c.wrapMode);
        EXPECT_EQ(curve.GetPreInfinityInternal(), c.stored);
        EXPECT_EQ(curve.GetPreInfinity(), c.readBack);
    }
    // A stored code that is none of the three repeats, without the cache.
    AnimationCurve curve = Ramp();
    curve.SetInfinityInternal(7, 7);
    EXPECT_NEAR(curve.Evaluate(1.25F), 0.25F, 1e-5F);
    EXPECT_EQ(curve.GetEvaluateCache().startTime, kInf);
}

TEST(AnimationCurve, StepsHoldTheLeftValueAndShortSegmentsAreWidened)
{
    AnimationCurve stepped;
    Keyframe keys[] = {Key(0.0F, 2.0F), Key(1.0F, 5.0F, kInf, 0.0F)};
    stepped.SetKeys(keys, 2);
    EXPECT_EQ(stepped.Evaluate(0.999F), 2.0F);
    EXPECT_EQ(stepped.Evaluate(1.0F), 5.0F);

    // Keys 0.00005 apart: the cached path computes as if 0.0001 apart; the uncached one (ping-pong outside
    // the keys) with the true spacing.
    AnimationCurve close;
    Keyframe closeKeys[] = {Key(0.0F, 0.0F), Key(0.00005F, 1.0F)};
    close.SetKeys(closeKeys, 2);
    float widened = close.Evaluate(0.000025F);
    EXPECT_LT(widened, 0.5F);
    EXPECT_GT(widened, 0.0F);
    // Keys that share one time leave no range to repeat over: outside them the curve holds, never NaN.
    AnimationCurve same;
    Keyframe sameKeys[] = {Key(1.0F, 3.0F), Key(1.0F, 9.0F)};
    same.SetKeys(sameKeys, 2);
    same.SetInfinityInternal(AnimationCurve::kInfinityPingPong, AnimationCurve::kInfinityRepeat);
    EXPECT_TRUE(std::isfinite(same.Evaluate(0.5F)));
    EXPECT_TRUE(std::isfinite(same.Evaluate(1.5F)));
}

TEST(AnimationCurve, EditingKeys)
{
    AnimationCurve curve;
    EXPECT_EQ(curve.AddKeyWithSmoothing(1.0F, 4.0F), 0);
    EXPECT_EQ(curve.GetKey(0).inSlope, 0.0F);
    EXPECT_EQ(curve.AddKey(Key(0.0F, 0.0F)), 0);
    EXPECT_EQ(curve.AddKey(Key(2.0F, 0.0F)), 2);
    EXPECT_EQ(curve.AddKey(Key(1.0F, 99.0F)), -1) << "a key of that time exists";
    EXPECT_EQ(curve.GetKeyCount(), 3);
    EXPECT_EQ(curve.GetKey(1).value, 4.0F);

    // The middle key gets the mean of its two secants, the ends the secant to their one neighbour.
    curve.SmoothTangents(1, 0.0F);
    EXPECT_FLOAT_EQ(curve.GetKey(1).outSlope, 0.0F);
    curve.SmoothTangents(0, 0.0F);
    EXPECT_FLOAT_EQ(curve.GetKey(0).outSlope, 4.0F);

    // Moving a key in time within 0.00001 of a neighbour keeps its old time, not its new value.
    int index = curve.MoveKey(2, Key(1.000005F, 7.0F));
    EXPECT_EQ(index, 2);
    EXPECT_EQ(curve.GetKey(2).time, 2.0F);
    EXPECT_EQ(curve.GetKey(2).value, 7.0F);
    EXPECT_EQ(curve.MoveKey(2, Key(0.5F, 7.0F)), 1);
    EXPECT_EQ(curve.FindKeyBefore(0.75F), 1);
    EXPECT_EQ(curve.FindKeyBefore(-1.0F), -1);

    curve.RemoveKeys(0, 1);
    EXPECT_EQ(curve.GetKeyCount(), 2);
    Keyframe unsorted[] = {Key(3.0F, 3.0F), Key(1.0F, 1.0F), Key(2.0F, 2.0F)};
    curve.SetKeys(unsorted, 3);
    EXPECT_EQ(curve.GetKey(0).time, 1.0F);
    EXPECT_EQ(curve.GetKey(2).time, 3.0F);
}

TEST(AnimationCurve, VectorAndRotationCurvesSampleComponentByComponent)
{
    AnimationCurveVector3 positions;
    AnimationCurveVector3::Keyframe keys[] = {AnimationCurveVector3::Keyframe(0.0F, Vector3f(0, 0, 0)),
                                              AnimationCurveVector3::Keyframe(2.0F, Vector3f(2, 4, -2))};
    keys[0].outSlope = keys[1].inSlope = Vector3f(1, 2, -1);
    positions.SetKeys(keys, 2);
    Vector3f middle = positions.SampleClamped(1.0F);
    EXPECT_NEAR(middle.x, 1.0F, 1e-5F);
    EXPECT_NEAR(middle.y, 2.0F, 1e-5F);
    EXPECT_NEAR(middle.z, -1.0F, 1e-5F);
    EXPECT_EQ(positions.SampleClamped(5.0F).y, 4.0F) << "held at the last key";

    // A stepped slope steps only its own axis of a vector: y holds while x and z still move.
    AnimationCurveVector3 stepped;
    keys[1].inSlope.y = kInf;
    stepped.SetKeys(keys, 2);
    Vector3f held = stepped.SampleClamped(1.0F);
    EXPECT_NEAR(held.x, 1.0F, 1e-5F);
    EXPECT_EQ(held.y, 0.0F);
    EXPECT_NEAR(held.z, -1.0F, 1e-5F);
    EXPECT_EQ(stepped.SampleClamped(2.0F).y, 4.0F);

    AnimationCurveQuaternion rotations;
    AnimationCurveQuaternion::Keyframe turns[] = {AnimationCurveQuaternion::Keyframe(0.0F, Quaternionf(0, 0, 0, 1)),
                                                  AnimationCurveQuaternion::Keyframe(1.0F, Quaternionf(0, 1, 0, 0))};
    turns[1].inSlope.y = kInf; // one stepped component steps all four
    rotations.SetKeys(turns, 2);
    EXPECT_EQ(rotations.SampleClamped(0.5F).w, 1.0F);
}

TEST(AnimationCurve, StoredCurvesRoundTripAndADamagedKeyCountIsRefusedBeforeAllocating)
{
    AnimationCurve curve;
    Keyframe keys[] = {Key(0.0F, 1.0F, 0.0F, 2.0F), Key(0.5F, 2.0F), Key(1.0F, 0.0F, -1.0F, 0.0F)};
    curve.SetKeys(keys, 3);
    curve.SetPostInfinity(4);
    std::vector<unsigned char> bytes = WriteToBytes(curve);
    // Key count, three keys of four floats, the two modes.
    ASSERT_EQ(bytes.size(), 4u + 3u * 16u + 8u);

    AnimationCurve read;
    ReadFromBytes(read, bytes);
    EXPECT_TRUE(read.HasSameKeysAndModes(curve));
    EXPECT_EQ(read.GetEvaluateCache().startTime, kInf) << "a read curve starts without a cache";

    // A count the stream cannot hold is reported and gives no keys. 50 keys would fit if a key took one byte:
    // the check counts the 16 bytes a key takes.
    std::vector<unsigned char> damaged = bytes;
    const int count = 50;
    memcpy(damaged.data(), &count, sizeof(count));
    LogCapture log;
    AnimationCurve refused;
    ReadFromBytes(refused, damaged);
    EXPECT_EQ(refused.GetKeyCount(), 0);
    EXPECT_TRUE(log.Contains("out of bounds")) << log.Console();
}

// Keys that are not numbers would break the time order every search relies on (sorting NaN times is undefined):
// they are refused with a warning wherever keys come in, and NaN slopes become 0. An infinite slope is a number:
// +infinity steps, -infinity means nothing special; both are kept.
TEST(AnimationCurve, KeysThatAreNotNumbersAreRefusedAndNaNSlopesClamped)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    LogCapture log;
    AnimationCurve curve;
    Keyframe keys[] = {Key(2.0F, 2.0F), Key(nan, 1.0F),  Key(0.0F, 0.0F, nan, nan),
                       Key(1.0F, kInf), Key(kInf, 3.0F), Key(3.0F, nan)};
    curve.SetKeys(keys, 6);
    ASSERT_EQ(curve.GetKeyCount(), 2);
    EXPECT_EQ(curve.GetKey(0).time, 0.0F);
    EXPECT_EQ(curve.GetKey(0).inSlope, 0.0F);
    EXPECT_EQ(curve.GetKey(0).outSlope, 0.0F);
    EXPECT_TRUE(log.Contains("4 animation curve keys with a time or value that is not a finite number were dropped"))
        << log.Console();
    EXPECT_TRUE(log.Contains("Animation curve slopes that were NaN were set to 0")) << log.Console();
    for (float time : {-1.0F, 0.0F, 0.5F, 2.0F, 9.0F})
        EXPECT_TRUE(std::isfinite(curve.Evaluate(time))) << time;

    EXPECT_EQ(curve.AddKey(Key(nan, 0.0F)), -1);
    EXPECT_EQ(curve.AddKey(Key(1.0F, nan)), -1);
    EXPECT_EQ(curve.MoveKey(1, Key(nan, 5.0F)), 1) << "the key stays where it was";
    EXPECT_EQ(curve.GetKeyCount(), 2);
    EXPECT_EQ(curve.GetKey(1).value, 2.0F);
    EXPECT_TRUE(log.Contains("was refused")) << log.Console();

    // A stored curve with such keys reads without them.
    std::vector<unsigned char> bytes = WriteToBytes(curve);
    const float badTime = nan;
    memcpy(bytes.data() + 4 + 16, &badTime, sizeof(badTime));
    AnimationCurve read;
    ReadFromBytes(read, bytes);
    EXPECT_EQ(read.GetKeyCount(), 1);
    EXPECT_EQ(read.GetKey(0).time, 0.0F);

    log.Clear();
    AnimationCurve infinite;
    Keyframe slopes[] = {Key(0.0F, 0.0F, kInf, -kInf), Key(1.0F, 1.0F, -kInf, kInf)};
    infinite.SetKeys(slopes, 2);
    EXPECT_EQ(infinite.GetKey(0).inSlope, kInf);
    EXPECT_EQ(infinite.GetKey(0).outSlope, -kInf);
    EXPECT_EQ(infinite.GetKey(1).inSlope, -kInf);
    EXPECT_EQ(log.Count(), 0u) << log.Console();
}
