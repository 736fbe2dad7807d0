/*
 * Covers animation clips: how their time range comes from curves and events, and writing and
 * reading them plain and compressed. It also checks the single report for negative keys under
 * compression, compressed data with a damaged count, and what states see when their clip is
 * destroyed. The fixture from the support header makes clips and animated objects and advances
 * frames. ReadClip produces a fresh clip, fills it from bytes and calls DidLoad, the step a clip
 * that is never loaded skips, leaving its range at 0 to 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Tests/Runtime/Animation/AnimationTestSupport.h"
#include "Tests/Runtime/Serialize/TransferTestTypes.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Two keys, from the identity to a quarter turn about y, at the given times; 0.7071068 is both sin
// 45° and cos 45°.
QuaternionCurve RotationCurve(const char* path, float firstTime, float lastTime)
{
    QuaternionCurve record;
    record.path = path;
    KeyframeTpl<Quaternionf> keys[] = {{firstTime, Quaternionf(0, 0, 0, 1)},
                                       {lastTime, Quaternionf(0, 0.7071068F, 0, 0.7071068F)}};
    record.curve.SetKeys(keys, 2);
    return record;
}

AnimationClip* ReadClip(const std::vector<unsigned char>& bytes)
{
    AnimationClip* clip =
        static_cast<AnimationClip*>(Produce(ClassID(AnimationClip), 0, nullptr, kCreateObjectDefault));
    ReadFromBytes(*clip, bytes);
    clip->DidLoad(kDidLoadFromMainThread);
    return clip;
}
} // namespace

using AnimationClipTest = AnimationTest;

TEST_F(AnimationClipTest, RangeCoversCurvesAndEvents)
{
    AnimationClip* fresh =
        static_cast<AnimationClip*>(Produce(ClassID(AnimationClip), 0, nullptr, kCreateObjectDefault));
    EXPECT_EQ(fresh->GetRange(), std::make_pair(0.0F, 0.0F)) << "never loaded";
    DestroySingleObject(fresh);

    // A clip made without keys or events is expected to span 0 to 1.
    EXPECT_EQ(MakeClip("Empty").GetRange(), std::make_pair(0.0F, 1.0F));
    AnimationClip& eventsOnly = MakeClip("Events");
    AddEvents(eventsOnly, {0.5F, 2.0F});
    // With no curves, the range runs from the first event to the last.
    EXPECT_EQ(eventsOnly.GetRange(), std::make_pair(0.5F, 2.0F));
    AnimationClip& both = MakeClip("Both");
    both.GetRotationCurves().push_back(RotationCurve("", 0.0F, 1.0F));
    AddEvents(both, {3.0F});
    // A curve from 0 to 1 and an event at 3 combine into 0 to 3.
    EXPECT_EQ(both.GetRange(), std::make_pair(0.0F, 3.0F));
}

TEST_F(AnimationClipTest, PlainAndCompressedClipsRoundTrip)
{
    // Compressed clips are checked within 0.01 s on time and 0.003 on values; plain ones must
    // match exactly.
    for (bool compressed : {false, true})
    {
        AnimationClip& clip = MakeClip("Walk", {{0.0F, 1.0F}, {2.0F, 3.0F}}, "Body");
        clip.GetRotationCurves().push_back(RotationCurve("Body/Arm", 0.0F, 1.25F));
        FloatCurve field;
        field.path = "Body";
        field.attribute = "m_Enabled";
        field.classID = 111;
        field.curve.SetKeys(std::vector<Keyframe>{{0.0F, 1.0F}, {1.0F, 0.0F}}.data(), 2);
        clip.GetFloatCurves().push_back(field);
        AddEvents(clip, {0.5F});
        clip.SetWrapMode(kWrapLoop);
        clip.SetCompressed(compressed);

        std::vector<unsigned char> bytes = WriteToBytes(clip);
        AnimationClip* read = ReadClip(bytes);
        EXPECT_EQ(read->IsCompressed(), compressed);
        ASSERT_EQ(read->GetRotationCurves().size(), 1u);
        const AnimationCurveQuaternion& rotation = read->GetRotationCurves()[0].curve;
        EXPECT_EQ(read->GetRotationCurves()[0].path, "Body/Arm");
        ASSERT_EQ(rotation.GetKeyCount(), 2);
        EXPECT_NEAR(rotation.GetKey(1).time, 1.25F, compressed ? 0.01F : 0.0F);
        EXPECT_NEAR(rotation.GetKey(1).value.y, 0.7071068F, compressed ? 0.003F : 0.0F);
        EXPECT_EQ(read->GetPositionCurves()[0].curve.GetKeys(), clip.GetPositionCurves()[0].curve.GetKeys());
        EXPECT_EQ(read->GetFloatCurves()[0].attribute, "m_Enabled");
        EXPECT_EQ(read->GetFloatCurves()[0].classID, 111);
        ASSERT_EQ(read->GetEvents().size(), 1u);
        EXPECT_EQ(read->GetEvents()[0].functionName, "OnStep");
        EXPECT_EQ(read->GetWrapMode(), kWrapLoop);
        // The position keys at 0 and 2 give the range; the rotation's 1.25 and the event's 0.5 lie
        // inside it.
        EXPECT_EQ(read->GetRange(), std::make_pair(0.0F, 2.0F));
        // Writing again gives the same bytes: compression of a decompressed curve is stable.
        EXPECT_EQ(WriteToBytes(*read), bytes) << "compressed " << compressed;
        DestroySingleObject(read);
    }
}

TEST_F(AnimationClipTest, NegativeKeysAreReportedOnceWhenCompressing)
{
    AnimationClip& clip = MakeClip("Early");
    clip.GetRotationCurves().push_back(RotationCurve("a", -0.5F, 1.0F));
    // Two curves with negative keys still give only a single report for the clip.
    clip.GetRotationCurves().push_back(RotationCurve("b", -0.5F, 1.0F));
    clip.SetCompressed(true);
    LogCapture capture;
    std::vector<unsigned char> bytes = WriteToBytes(clip);
    EXPECT_EQ(CountReports(capture,
                           "Animation Clip Early contains negative time keys. This may cause your animation to look "
                           "wrong, as negative time keys are not supported in compressed animation clips!"),
              1)
        << capture.Console();
    AnimationClip* read = ReadClip(bytes);
    // The read keys start at 0 and the second sits at 1.5, which is -0.5 and 1.0 moved by +0.5.
    EXPECT_EQ(read->GetRotationCurves()[1].curve.GetKey(0).time, 0.0F);
    EXPECT_NEAR(read->GetRotationCurves()[1].curve.GetKey(1).time, 1.5F, 1e-6F);
    DestroySingleObject(read);
}

TEST_F(AnimationClipTest, DamagedCompressedCurvesAreReportedAndPlayNothing)
{
    AnimationClip& clip = MakeClip("Damaged");
    clip.GetRotationCurves().push_back(RotationCurve("Arm", 0.0F, 1.0F));
    clip.SetCompressed(true);
    std::vector<unsigned char> bytes = WriteToBytes(clip);
    // The times' item count sits after the name, m_Compressed, the empty plain list, the compressed count and the
    // path "Arm" (4 + 4 bytes): make it claim more keys than the values hold.
    size_t nameBytes = 4 + 8; // "Damaged" padded to 8
    // The offsets add up to byte 32, and 200 is written into that byte.
    size_t timesCount = nameBytes + 4 + 4 + 4 + 8;
    bytes[timesCount] = 200;
    LogCapture capture;
    AnimationClip* read = ReadClip(bytes);
    ASSERT_EQ(read->GetRotationCurves().size(), 1u);
    // The damaged curve is kept with its path but no keys, so it contributes nothing.
    EXPECT_EQ(read->GetRotationCurves()[0].curve.GetKeyCount(), 0);
    EXPECT_EQ(read->GetRotationCurves()[0].path, "Arm");
    EXPECT_EQ(CountReports(capture, "Animation clip 'Damaged': the compressed rotation curve 'Arm' is damaged"), 1)
        << capture.Console();
    DestroySingleObject(read);
}

TEST_F(AnimationClipTest, DestroyingAClipLeavesItsStatesWithoutClip)
{
    AnimationClip& clip = MakeClip("Shared", {{0.0F, 0.0F}, {1.0F, 1.0F}});
    Animation& first = MakeAnimated({&clip}, "First");
    Animation& second = MakeAnimated({&clip}, "Second");
    ASSERT_EQ(first.GetStateCount(), 1);
    ASSERT_EQ(second.GetStateCount(), 1);
    // The clip's user list holds one entry for each state that uses it.
    EXPECT_EQ(ListNode::CountList(clip.GetUsers()), 2);
    first.Play("Shared", Animation::kPlayStopOthers);
    // Erasing it from the fixture's list leaves the fixture with no pointer to the clip destroyed
    // below.
    clips.erase(std::find(clips.begin(), clips.end(), &clip));
    DestroySingleObject(&clip);
    for (Animation* animation : {&first, &second})
    {
        // Each state keeps its name after losing its clip.
        EXPECT_EQ(animation->GetStateAtIndex(0)->GetClip(), nullptr);
        EXPECT_EQ(animation->GetStateAtIndex(0)->GetName(), "Shared");
    }
    Frame(0.1); // a state without clip plays nothing and nothing reads the freed curves
}
