/*
 * Tests how AnimationState maps time onto a clip's range, how SetupFade picks a fade speed, and
 * how playback behaves when driven through the AnimationTest fixture. WrapTime and the fade tests
 * use AnimationState directly, with no clip and no frames. The playback tests build a clip whose
 * curve drives position x, so the transform's x shows the time that was sampled. Frame advances
 * the fake clock and runs the manager update.
 */
#include <gtest/gtest.h>

#include <limits>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Graphics/Transform.h"
#include "Tests/Runtime/Animation/AnimationTestSupport.h"

TEST(AnimationState, WrapTimeAtAndAroundTheRange)
{
    struct Case
    {
        float time;
        int mode;
        float wrapped;
    };
    const std::pair<float, float> range{1.0F, 3.0F};
    // The range is [1, 3], so its length is 2. Loop maps 3.5 to 1 + 0.5 = 1.5 and 0.5 to 3 - 0.5 =
    // 2.5. Ping-pong reflects 3.5 back to 2.5, and 6.0, which is 5 past the start, leaves 1 after
    // taking off the period of 4, so it gives 2.0. At exactly 3.0 only loop goes back to the
    // start, while default and 3 leave any time as it is.
    const Case kCases[] = {
        {3.0F, kWrapLoop, 1.0F},
        {3.0F, kWrapOnce, 3.0F},
        {3.0F, kWrapHold, 3.0F},
        {3.0F, kWrapPingPong, 3.0F},
        {3.0F, kWrapDefault, 3.0F},
        {3.5F, kWrapLoop, 1.5F},
        {3.5F, kWrapPingPong, 2.5F},
        {0.5F, kWrapOnce, 1.0F},
        {0.5F, kWrapLoop, 2.5F},
        {6.0F, kWrapPingPong, 2.0F},
        {7.0F, kWrapDefault, 7.0F},
        {2.0F, kWrapLoop, 2.0F},
        {9.0F, 3, 9.0F},
    };
    for (const Case& c : kCases)
        EXPECT_FLOAT_EQ(AnimationState::WrapTime(c.time, range, c.mode), c.wrapped) << c.time << " mode " << c.mode;
    // A range of no length has nowhere to wrap to.
    EXPECT_EQ(AnimationState::WrapTime(2.0F, {1.0F, 1.0F}, kWrapLoop), 1.0F);
    EXPECT_EQ(AnimationState::WrapTime(2.0F, {1.0F, 1.0F}, kWrapPingPong), 1.0F);
}

TEST(AnimationState, FadesKeepAFasterRunningFadeAndNeverCrawl)
{
    AnimationState state;
    state.Init("Walk", nullptr, 0.0, kWrapLoop, false);
    EXPECT_EQ(state.GetName(), "") << "without a clip the name stays empty";
    // The weight is still 0, so a fade to 1 over 0.1 s runs at (1 - 0) / 0.1 = 10 per second.
    state.SetupFade(1.0F, 0.1F, false);
    EXPECT_FLOAT_EQ(state.GetFadeSpeed(), 10.0F);
    state.SetupFade(1.0F, 1.0F, false);
    EXPECT_FLOAT_EQ(state.GetFadeSpeed(), 10.0F) << "the faster fade to the same target runs on";
    // A different target does not keep the old speed: 0.5 away over 1 s gives 0.5.
    state.SetupFade(0.5F, 1.0F, false);
    EXPECT_FLOAT_EQ(state.GetFadeSpeed(), 0.5F);
    state.SetWeightImmediate(0.5F, false);
    // A distance of 0.00001 over 1 s gives 0.00001, which is below 0.0001.
    state.SetupFade(0.50001F, 1.0F, false);
    EXPECT_EQ(state.GetFadeSpeed(), 1000.0F) << "a speed below 0.0001 becomes 1000";
    // The same 1000 comes back for a fade length of 0.
    state.SetupFade(0.5F, 0.0F, false);
    EXPECT_EQ(state.GetFadeSpeed(), 1000.0F);
}

using AnimationStateTest = AnimationTest;

TEST_F(AnimationStateTest, OnceStopsAtItsEndAndShowsTheEndPoseInThatFrame)
{
    // x goes from 0 to 4 over 1 s, so at time t it is 4t.
    AnimationClip& clip = MakeClip("Once", {{0.0F, 0.0F}, {1.0F, 4.0F}});
    clip.SetWrapMode(kWrapOnce);
    Animation& animation = MakeAnimated({&clip});
    animation.Play("Once", Animation::kPlayStopOthers);
    AnimationState& state = *animation.GetState("Once");
    Frame(0.5);
    EXPECT_NEAR(TransformOf(animation).GetLocalPosition().x, 2.0F, 1e-4F);
    // This reaches 1.25 s, past the 1 s end. Within this one frame the state disables itself and
    // rewinds, yet the end pose x = 4 is still written.
    Frame(0.75);
    EXPECT_FALSE(state.GetEnabled());
    EXPECT_EQ(state.GetTime(), 0.0) << "rewound";
    EXPECT_FLOAT_EQ(TransformOf(animation).GetLocalPosition().x, 4.0F) << "the stop pose is applied once";
    Frame(0.5);
    EXPECT_FLOAT_EQ(TransformOf(animation).GetLocalPosition().x, 4.0F) << "nothing writes afterwards";
}

TEST_F(AnimationStateTest, EnablingAfterAPauseDoesNotJump)
{
    AnimationClip& clip = MakeClip("Loop", {{0.0F, 0.0F}, {10.0F, 10.0F}});
    clip.SetWrapMode(kWrapLoop);
    Animation& animation = MakeAnimated({&clip});
    animation.Play("Loop", Animation::kPlayStopOthers);
    AnimationState& state = *animation.GetState("Loop");
    Frame(1.0);
    state.SetEnabled(false);
    // Five seconds pass while the state is disabled and must not count. After one more second the
    // time is 2, not 7.
    Frame(5.0);
    state.SetEnabled(true);
    Frame(1.0);
    EXPECT_NEAR(state.GetTime(), 2.0, 1e-6);
    EXPECT_NEAR(TransformOf(animation).GetLocalPosition().x, 2.0F, 1e-4F);
}
