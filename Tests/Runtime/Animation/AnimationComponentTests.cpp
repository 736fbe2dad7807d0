/*
 * Checks how curves are hashed and how material attribute names are parsed. It then drives the
 * Animation component through the test fixture: binding clip curves to transforms and component
 * flags, normalising blend weights, and blending rotations. It also covers blending more than 32
 * states, playing, stopping and queuing, and reporting names and states it lacks. The last tests
 * step physics animations on fixed steps and pose a hierarchy with SampleAnimation.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationBinding.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/ComponentUtility.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Tests/Runtime/Animation/AnimationTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// The ELF hash shifts each character in four bits at a time. When the top four bits fill, they are
// folded back by XOR into bits 4 to 7 and then cleared, so the hash keeps to 28 bits. For "AB", 65
// shifted by 4 is 1040, and adding 66 gives 1106.
uint32_t ElfHashForTest(const char* text)
{
    uint32_t hash = 0;
    for (; *text; ++text)
    {
        hash = (hash << 4) + static_cast<unsigned char>(*text);
        uint32_t high = hash & 0xF0000000U;
        if (high)
            hash ^= high >> 24;
        hash &= ~high;
    }
    return hash;
}

// A clip whose rotation turns about y from 0 to angle (radians) over one second.
void AddYRotation(AnimationClip& clip, float angle)
{
    QuaternionCurve record;
    KeyframeTpl<Quaternionf> keys[] = {{0.0F, Quaternionf(0, std::sin(angle / 2), 0, std::cos(angle / 2))},
                                       {1.0F, Quaternionf(0, std::sin(angle / 2), 0, std::cos(angle / 2))}};
    record.curve.SetKeys(keys, 2);
    clip.GetRotationCurves().push_back(record);
    clip.DidLoad(kDidLoadCreated);
}
} // namespace

TEST(CurveBinding, HashesAndMaterialAttributes)
{
    // The curve hash is expected to be the XOR of the path hash, the attribute hash and the class
    // id.
    EXPECT_EQ(ComputeCurveHash("Arm/Hand", "m_LocalPosition", 4),
              ElfHashForTest("Arm/Hand") ^ ElfHashForTest("m_LocalPosition") ^ 4U);
    // Empty strings hash to 0, yet the expected result is 2 for class ids 0 and 1 alike, so these
    // inputs do not follow the plain XOR.
    EXPECT_EQ(ComputeCurveHash("", "", 0), 2u);
    EXPECT_EQ(ComputeCurveHash("", "", 1), 2u);

    struct Case
    {
        const char* attribute;
        bool parses;
        int materialIndex;
        int kind;
        int component;
        const char* name;
    };
    // An optional "[n]." prefix picks the material index. Colour components give r 0, z 2 and a 3,
    // and texture matrices put scale.x at 0 and offset.y at 3. A bracket without the following dot
    // and an unknown component letter both fail to parse.
    const Case kCases[] = {
        {"_Color.a", true, 0, kBoundMaterialColor, 3, "_Color"},
        {"[1]._MainTex.offset.y", true, 1, kBoundMaterialTextureMatrix, 3, "_MainTex"},
        {"_MainTex.scale.x", true, 0, kBoundMaterialTextureMatrix, 0, "_MainTex"},
        {"_Cutoff", true, 0, kBoundMaterialFloat, 0, "_Cutoff"},
        {"_Color.r", true, 0, kBoundMaterialColor, 0, "_Color"},
        {"_MainTex.rotation", true, 0, kBoundMaterialTextureScalar, 0, "_MainTex"},
        {"_Tint.z", true, 0, kBoundMaterialColor, 2, "_Tint"},
        {"[2]_Color", false, 0, 0, 0, ""},
        {"_Color.q", false, 0, 0, 0, ""},
    };
    for (const Case& c : kCases)
    {
        MaterialAttribute parsed;
        // ASSERT stops the test before the fields of a parse that went the wrong way are read.
        ASSERT_EQ(ParseMaterialAttribute(c.attribute, parsed), c.parses) << c.attribute;
        if (!c.parses)
            continue;
        EXPECT_EQ(parsed.materialIndex, c.materialIndex) << c.attribute;
        EXPECT_EQ(parsed.kind, c.kind) << c.attribute;
        EXPECT_EQ(parsed.component, c.component) << c.attribute;
        EXPECT_EQ(parsed.propertyName, c.name) << c.attribute;
    }
}

using AnimationComponentTest = AnimationTest;

TEST_F(AnimationComponentTest, BindsTransformChannelsAndBehaviourFlags)
{
    AnimationClip& clip = MakeClip("Mixed", {{0.0F, 0.0F}, {1.0F, 1.0F}}, "Child");
    FloatCurve enabled;
    enabled.path = "Child";
    enabled.attribute = "m_Enabled";
    enabled.classID = 111; // the child's own Animation component
    Keyframe keys[] = {{0.0F, 1.0F}, {0.5F, 0.0005F}, {1.0F, 0.002F}};
    enabled.curve.SetKeys(keys, 3);
    clip.GetFloatCurves().push_back(enabled);
    FloatCurve transformAsFloat = enabled;
    // The same curve aimed at the transform class is dropped rather than bound as a float.
    transformAsFloat.classID = 4;
    transformAsFloat.attribute = "m_LocalPosition";
    clip.GetFloatCurves().push_back(transformAsFloat);
    FloatCurve missing = enabled;
    missing.path = "Nobody";
    clip.GetFloatCurves().push_back(missing);
    clip.DidLoad(kDidLoadCreated);

    Animation& animation = MakeAnimated({&clip});
    GameObject& child = CreateGameObject("Child", {"Transform", "Animation"});
    gameObjects.push_back(&child);
    Parent(child, animation.GetGameObject());
    Animation& childAnimation = *FindComponentOfClass<Animation>(child);

    animation.Play("Mixed", Animation::kPlayStopOthers);
    // At 0.25 s the flag curve lies between 1 and 0.0005, so the flag is still on; the later
    // frames reach 0.5 s and 1 s, the keys themselves.
    Frame(0.25);
    ASSERT_EQ(animation.GetBoundCurves().size(), 2u) << "the transform-named float curve and the missing path drop";
    EXPECT_EQ(animation.GetBoundCurves()[0].type, kBoundPosition);
    // The position binding comes from the clip's own curve on Child, and the bool binding from the
    // flag curve.
    EXPECT_EQ(animation.GetBoundCurves()[1].type, kBoundBool);
    EXPECT_TRUE(childAnimation.GetEnabled());
    Frame(0.25);
    EXPECT_FALSE(childAnimation.GetEnabled()) << "0.0005 is false";
    Frame(0.5);
    EXPECT_TRUE(childAnimation.GetEnabled()) << "0.002 is true";

    // Destroying a bound component drops the bindings; the next blend binds what is left.
    DestroyObjectImmediate(&childAnimation, false);
    EXPECT_TRUE(animation.GetBoundCurves().empty());
}

TEST_F(AnimationComponentTest, WeightsAreNormalisedAndRotationsStayInOneHemisphere)
{
    AnimationClip& low = MakeClip("Low", {{0.0F, 0.0F}, {1.0F, 0.0F}});
    AnimationClip& high = MakeClip("High", {{0.0F, 4.0F}, {1.0F, 4.0F}});
    AddYRotation(low, 0.5F);
    AddYRotation(high, 0.5F);
    // The same orientation as the negated quaternion.
    for (auto& key : const_cast<std::vector<KeyframeTpl<Quaternionf>>&>(high.GetRotationCurves()[0].curve.GetKeys()))
        key.value = -key.value;
    Animation& animation = MakeAnimated({&low, &high});
    animation.Blend("Low", 0.5F, 0.0F);
    Frame(0.1);
    // Low alone has full weight after normalising, so x is Low's 0.
    EXPECT_FLOAT_EQ(TransformOf(animation).GetLocalPosition().x, 0.0F);

    animation.Blend("Low", 0.3F, 0.0F);
    animation.Blend("High", 0.1F, 0.0F);
    Frame(0.1);
    // 0.3 and 0.1 normalise to 0.75 and 0.25, and 0.25 × 4 gives x = 1.
    EXPECT_NEAR(TransformOf(animation).GetLocalPosition().x, 1.0F, 1e-5F) << "0.3 and 0.1 mix 3 : 1";
    Quaternionf rotation = TransformOf(animation).GetLocalRotation();
    // Both clips turn 0.5 rad about y, so the blended half angle must stay 0.25 whichever sign the
    // stored quaternion had.
    EXPECT_NEAR(std::fabs(rotation.y), std::sin(0.25F), 1e-5F);
    EXPECT_NEAR(std::fabs(rotation.w), std::cos(0.25F), 1e-5F);
}

TEST_F(AnimationComponentTest, ManyStatesTakeTheGeneralPathWithTheSameResult)
{
    std::vector<AnimationClip*> many;
    // Clip i holds x at i throughout.
    for (int i = 0; i < 33; ++i)
        many.push_back(&MakeClip(("Clip" + std::to_string(i)).c_str(), {{0.0F, float(i)}, {1.0F, float(i)}}));
    Animation& animation = MakeAnimated({});
    animation.SetClips(many);
    for (int count : {32, 33})
    {
        for (int i = 0; i < count; ++i)
            animation.Blend("Clip" + std::to_string(i), 1.0F, 0.0F);
        Frame(0.1);
        // Equal weights average 0 to count - 1: 15.5 for 32 states and 16 for 33.
        EXPECT_NEAR(TransformOf(animation).GetLocalPosition().x, (count - 1) / 2.0F, 1e-4F) << count << " states";
    }
}

TEST_F(AnimationComponentTest, PlayStopsAndRewindsTheOthersAndQueuesThroughClones)
{
    AnimationClip& walk = MakeClip("Walk", {{0.0F, 0.0F}, {1.0F, 1.0F}});
    AnimationClip& run = MakeClip("Run", {{0.0F, 10.0F}, {1.0F, 11.0F}});
    Animation& animation = MakeAnimated({&walk, &run});
    animation.Play("Walk", Animation::kPlayStopOthers);
    Frame(0.5);
    animation.Play("Walk", Animation::kPlayStopOthers);
    EXPECT_NEAR(animation.GetState("Walk")->GetTime(), 0.5, 1e-6) << "playing again does not rewind";
    animation.Play("Run", Animation::kPlayStopOthers);
    EXPECT_FALSE(animation.GetState("Walk")->GetEnabled());
    // Play with stop-others disables Walk and rewinds it to 0.
    EXPECT_EQ(animation.GetState("Walk")->GetTime(), 0.0);

    animation.Play("Walk", Animation::kPlayQueued);
    // A queued play makes a clone state under this name and leaves Walk itself not yet playing.
    ASSERT_NE(animation.GetState("Walk - Queued Clone"), nullptr);
    EXPECT_FALSE(animation.IsPlaying("Walk"));
    Frame(1.25); // Run (wrap default) ends and stops; the queued Walk starts
    EXPECT_TRUE(animation.IsPlaying("Walk")) << "through its clone";
    // The original state stays disabled while the clone does the playing.
    EXPECT_FALSE(animation.GetState("Walk")->GetEnabled());
    Frame(1.25);
    EXPECT_EQ(animation.GetState("Walk - Queued Clone"), nullptr) << "the clone goes when it stopped";
    EXPECT_EQ(animation.GetStateCount(), 2);

    animation.Play("Walk", Animation::kPlayQueued);
    animation.StopAll();
    Frame(0.1);
    EXPECT_EQ(animation.GetStateCount(), 2) << "a queued clone that never started goes with StopAll";
}

TEST_F(AnimationComponentTest, ReportsNamesAndStatesItDoesNotHave)
{
    AnimationClip& walk = MakeClip("Walk", {{0.0F, 0.0F}, {1.0F, 1.0F}});
    AnimationClip& other = MakeClip("Other", {{0.0F, 0.0F}, {1.0F, 1.0F}});
    Animation& animation = MakeAnimated({&walk});
    Animation& second = MakeAnimated({&walk}, "Second");
    LogCapture capture;
    animation.Play("Jump", Animation::kPlayStopOthers);
    animation.Blend("Jump", 1.0F, 0.0F);
    EXPECT_EQ(CountReports(capture, "The animation state Jump could not be played because it couldn't be found!\n"
                                    "Please attach an animation clip with the name 'Jump' or call this function only "
                                    "for existing animations."),
              2);
    // A state taken from the other component is refused.
    animation.Play(*second.GetState("Walk"), Animation::kPlayStopOthers);
    EXPECT_EQ(CountReports(capture, "The animation state Walk could not be played because it is not attached to the "
                                    "animation component!\nYou have to provide an animation state that is attached "
                                    "to the same animation component."),
              1);
    animation.SetDefaultClip(&other);
    // The default clip is not in this component's list, so PlayDefault fails.
    EXPECT_FALSE(animation.PlayDefault(Animation::kPlayDefault));
    EXPECT_EQ(CountReports(capture, "Default clip could not be found in attached animations list."), 1);
    // There is one state, so indices 1 and -1 are both out of range.
    EXPECT_EQ(animation.GetStateAtIndex(1), nullptr);
    EXPECT_EQ(animation.GetStateAtIndex(-1), nullptr);
}

TEST_F(AnimationComponentTest, PhysicsAnimationsAdvanceOnlyInFixedSteps)
{
    AnimationClip& clip = MakeClip("Slide", {{0.0F, 0.0F}, {10.0F, 10.0F}});
    Animation& animation = MakeAnimated({&clip});
    animation.SetAnimatePhysics(true);
    animation.Play("Slide", Animation::kPlayStopOthers);
    // Playing puts the component in the manager's list.
    EXPECT_TRUE(animation.GetManagerNode().IsInList());
    Frame(0.1);
    EXPECT_EQ(animation.GetState("Slide")->GetTime(), 0.0) << "frame updates leave it alone";
    int steps = 0;
    // Runs one manager update per fixed step until StepFixedTime returns false.
    while (time->StepFixedTime())
    {
        manager->Update();
        ++steps;
    }
    ASSERT_GT(steps, 0);
    EXPECT_NE(animation.GetState("Slide")->GetTime(), 0.0) << "fixed steps move it";
}

TEST_F(AnimationComponentTest, SampleAnimationPosesAHierarchyWithoutStates)
{
    AnimationClip& clip = MakeClip("Pose", {{0.0F, 0.0F}, {2.0F, 8.0F}}, "Arm");
    clip.SetWrapMode(kWrapLoop);
    GameObject& root = MakeGameObject("Root");
    GameObject& arm = MakeGameObject("Arm");
    Parent(arm, root);
    SampleAnimation(root, clip, 3.0F);
    // Keys from 0 to 8 over 2 s give 4 at 1 s.
    EXPECT_NEAR(TransformOf(arm).GetLocalPosition().x, 4.0F, 1e-4F) << "3 s loops to 1 s";
}
