#include <string>

#include <gtest/gtest.h>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Misc/ComponentUtility.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Tests/Runtime/Mono/ScriptComponents/ScriptTestHost.h"
#include "Tests/Scripts/Framework/FrameworkProbe.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// The UI animations, their pump, transitions and panels, driven by probe scripts between frames of a quarter
// second (exact in binary, so the logged times are exact too).
class TransitionTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        // A running pump steps new animations from the next frame on.
        Probe("AnimationProbe", "EnsurePump");
        RunFrame(kStep);
        DrainScriptLog();
    }

    void TearDown() override
    {
        Probe("AnimationProbe", "Cleanup");
        Probe("TransitionProbe", "Cleanup");
        ScriptTest::TearDown();
    }

    static constexpr float kStep = 0.25F;

    // Runs frames of a quarter second; what the scripts logged.
    static std::string Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            RunFrame(kStep);
        return DrainScriptLog();
    }

    static std::string Count(const char* label, float duration, float delay, bool backAndForth = false,
                             bool delayRepeats = false)
    {
        Probe(
            "AnimationProbe", "Count",
            {ManagedString(label), BoxFloat(duration), BoxFloat(delay), BoxBool(backAndForth), BoxBool(delayRepeats)});
        return DrainScriptLog();
    }

    static std::string Local(const char* name) { return Probe("AnimationProbe", "Local", {ManagedString(name)}); }

    static std::string Transition(const char* method, const char* name)
    {
        Probe("TransitionProbe", method, {ManagedString(name)});
        return DrainScriptLog();
    }

    static std::string Panel(const char* method, const char* panel, int mode)
    {
        return Probe("PanelProbe", method, {ManagedString(panel), BoxInt(mode)});
    }

    static size_t CountReports(const LogCapture& capture, const std::string& text)
    {
        size_t count = 0;
        for (const LogCapture::Entry& entry : capture.Entries())
            count += entry.message.find(text) != std::string::npos ? 1 : 0;
        return count;
    }
};

TEST_F(TransitionTest, EasingCurvesMeetTheirEndsAndMiddles)
{
    // All ten in-out curves are halfway at half time.
    EXPECT_EQ(Probe("EasingProbe", "InOutMidpoints"), "10");
    // ExpoIn(0) and ExpoOut(d) stay 2^-10 of the change off; an unknown curve is linear; BounceOut at exactly
    // 1/2.75 takes its second branch; Elastic and Spring end exactly; QuadOutIn eases out over the first half.
    EXPECT_EQ(Probe("EasingProbe", "Values"), "2.0078 9.9922 2 0.25 -0.0877 1 2 10 10 0.375 0 0");
}

TEST_F(TransitionTest, TimingOfDelaysDurationsAndRepeats)
{
    // No delay: started inside the set-up, before the pump holds the animation; no duration: the first step
    // finishes without applying a value.
    EXPECT_EQ(Count("a", 0.0F, 0.0F), "a started playing False");
    EXPECT_EQ(Frames(1), "a finish|a finished");
    // A delay ending inside a frame moves the animation by the rest of that frame only.
    EXPECT_EQ(Count("b", 1.0F, 0.375F), "");
    EXPECT_EQ(Frames(1), "");
    EXPECT_EQ(Frames(1), "b started playing True|b 0.125");
    EXPECT_EQ(Probe("AnimationProbe", "Stop", {ManagedString("b"), BoxBool(false)}), "True");
    EXPECT_EQ(DrainScriptLog(), "b finished");
    // Stopping what no longer runs changes nothing.
    EXPECT_EQ(Probe("AnimationProbe", "Stop", {ManagedString("b"), BoxBool(true)}), "False");
    EXPECT_EQ(DrainScriptLog(), "");
}

TEST_F(TransitionTest, RepeatsTurnBackOrWrapForEver)
{
    Count("c", -0.75F, 0.0F, true);
    EXPECT_EQ(Frames(7), "c 0.25|c 0.5|c 0.75|c 0.5|c 0.25|c 0|c started playing True|c -0.25");
    Probe("AnimationProbe", "Stop", {ManagedString("c"), BoxBool(true)});
    EXPECT_EQ(DrainScriptLog(), "c finish|c finished");
    Count("d", -0.5F, 0.0F);
    EXPECT_EQ(Frames(3), "d 0.25|d started playing True|d wrap|d 0|d 0.25");
    Probe("AnimationProbe", "Stop", {ManagedString("d"), BoxBool(false)});
    EXPECT_EQ(DrainScriptLog(), "d finished");
    // The delay again before every repeat.
    Count("e", -0.5F, 0.25F, false, true);
    // A delay that ends exactly with a frame still calls the started callback.
    EXPECT_EQ(Frames(5), "e started playing True|e 0|e 0.25|e wrap|e 0|e started playing True|e 0|e 0.25");
}

TEST_F(TransitionTest, FailingAnimationIsDroppedAndTheOthersGoOn)
{
    Count("ok", 10.0F, 0.0F);
    Count("bad", 10.0F, 0.0F);
    Probe("AnimationProbe", "Fail", {ManagedString("bad")});
    LogCapture capture;
    EXPECT_EQ(Frames(2), "ok 0.25|ok 0.5");
    EXPECT_EQ(CountReports(capture, "failed and was dropped"), 1u);
    EXPECT_EQ(Probe("AnimationProbe", "Running"), "1");
}

TEST_F(TransitionTest, PumpRunsAgainAfterItWasDestroyed)
{
    Count("h", 10.0F, 0.0F);
    EXPECT_EQ(Frames(1), "h 0.25");
    EXPECT_EQ(Probe("AnimationProbe", "DestroyPump"), "False");
    EXPECT_EQ(Frames(1), "");
    // The new pump takes over what was running; its first pass runs as it starts.
    EXPECT_EQ(Count("i", 10.0F, 0.0F), "i started playing False|h 0.5");
    EXPECT_EQ(Frames(1), "i 0.25|h 0.75");
}

TEST_F(TransitionTest, LevelLoadDropsRunningAnimationsWithoutCallbacks)
{
    Count("j", 10.0F, 0.0F);
    EXPECT_EQ(Probe("AnimationProbe", "LevelLoaded"), "0");
    EXPECT_EQ(Frames(1), "");
}

TEST_F(TransitionTest, TimeScaleZeroHaltsAndTwoDoubles)
{
    Probe("AnimationProbe", "Slide", {ManagedString("s"), BoxFloat(10.0F), BoxFloat(1.0F), BoxFloat(0.0F)});
    Probe("AnimationProbe", "SetTimeScale", {BoxFloat(0.0F)});
    Frames(2);
    EXPECT_EQ(Local("s"), "(0,0,0)(1,1,1)(0,0,0)");
    Probe("AnimationProbe", "SetTimeScale", {BoxFloat(2.0F)});
    Frames(1);
    EXPECT_EQ(Local("s"), "(5,0,0)(1,1,1)(0,0,0)");
}

TEST_F(TransitionTest, PumpMakesEveryKindAndPoolsFinishedOnes)
{
    const struct
    {
        int type;
        const char* made;
    } kCases[] = {{0, "ClipPlayer 0 False"},
                  {4, "PositionTween 4 True"},
                  {6, "PositionJitter 6 False"},
                  {12, "RotationPunch 12 True"},
                  {16, "PitchTween 16 False"},
                  {17, "none"},
                  {-1, "none"}};
    for (const auto& c : kCases)
        EXPECT_EQ(Probe("AnimationProbe", "CreateKind", {BoxInt(c.type)}), c.made) << c.type;
    EXPECT_EQ(Probe("AnimationProbe", "PoolReuse"), "False");
    Frames(1);
    EXPECT_EQ(Probe("AnimationProbe", "PoolReuse"), "True");
}

TEST_F(TransitionTest, RotationAndScaleTweens)
{
    // 0 to 270 turns the long way round, through 135.
    Probe("AnimationProbe", "Turn", {BoxFloat(270.0F)});
    Frames(1);
    EXPECT_EQ(Local("turn"), "(0,0,0)(1,1,1)(0,0,67.5)");
    Frames(1);
    EXPECT_EQ(Local("turn"), "(0,0,0)(1,1,1)(0,0,135)");
    EXPECT_EQ(Frames(2), "turn ended");
    EXPECT_EQ(Local("turn"), "(0,0,0)(1,1,1)(0,0,270)");
    // A Delta scale by 2 ends at 2; repeating, it goes on by the same change: 3.
    Probe("AnimationProbe", "Grow", {BoxBool(false)});
    EXPECT_EQ(Frames(4), "grow ended");
    EXPECT_EQ(Local("grow"), "(0,0,0)(2,2,2)(0,0,0)");
    Probe("AnimationProbe", "Grow", {BoxBool(true)});
    Frames(4);
    EXPECT_EQ(Local("grow forever"), "(0,0,0)(2,2,2)(0,0,0)");
    Frames(4);
    EXPECT_EQ(Local("grow forever"), "(0,0,0)(3,3,3)(0,0,0)");
}

TEST_F(TransitionTest, OscillatorsMoveAndEndExactlyAtRest)
{
    Probe("AnimationProbe", "Oscillate");
    Frames(1);
    EXPECT_EQ(Probe("AnimationProbe", "OscillatorStates"), "moved moved moved moved moved moved moved moved");
    Frames(2);
    EXPECT_EQ(Probe("AnimationProbe", "OscillatorStates"), "rest rest rest rest rest rest rest rest");
}

TEST_F(TransitionTest, SecondTintOfASpriteStopsTheFirst)
{
    // Delta: the first jumps to its end; Target: it stays where it stood. Its callback runs either way.
    EXPECT_EQ(Probe("AnimationProbe", "TintTwice", {BoxInt(0)}), "(0.5,0.5,0.5,1)");
    EXPECT_EQ(DrainScriptLog(), "first ended");
    EXPECT_EQ(Probe("AnimationProbe", "TintTwice", {BoxInt(1)}), "(1,1,1,1)");
    EXPECT_EQ(DrainScriptLog(), "first ended");
    EXPECT_EQ(Frames(4), "second ended|second ended");
    // Two slides of one object both run.
    Probe("AnimationProbe", "Slide", {ManagedString("both"), BoxFloat(4.0F), BoxFloat(0.5F), BoxFloat(0.0F)});
    Probe("AnimationProbe", "Slide", {ManagedString("both"), BoxFloat(8.0F), BoxFloat(1.0F), BoxFloat(0.0F)});
    EXPECT_EQ(Probe("AnimationProbe", "Running"), "2");
    EXPECT_EQ(Frames(4), "both ended|both ended");
}

TEST_F(TransitionTest, AnimationsOfDestroyedSubjectsStopWithoutWriting)
{
    LogCapture capture;
    EXPECT_EQ(Probe("AnimationProbe", "AnimateDoomed"), "3");
    EXPECT_EQ(Frames(1), "shake ended|scale ended|tint ended");
    EXPECT_EQ(Probe("AnimationProbe", "Running"), "0");
    EXPECT_EQ(capture.Count(), 0u);
}

TEST_F(TransitionTest, PitchTweenEndsAtItsValueAndLeavesTheVolume)
{
    Probe("AnimationProbe", "BendPitch");
    EXPECT_EQ(Frames(2), "pitch ended");
    EXPECT_EQ(Probe("AnimationProbe", "Source"), "2 0.5");
}

TEST_F(TransitionTest, ClipPlayerPlaysAClipUntilItStops)
{
    AnimationManager* manager =
        static_cast<AnimationManager*>(Produce(ClassID(AnimationManager), 0, nullptr, kCreateObjectDefault));
    SetManagerPtrInContext(kAnimationManagerSlot, manager);
    AnimationClip* clip =
        static_cast<AnimationClip*>(Produce(ClassID(AnimationClip), 0, nullptr, kCreateObjectDefault));
    clip->SetName("slide");
    clip->SetWrapMode(kWrapOnce);
    KeyframeTpl<Vector3f> keys[] = {KeyframeTpl<Vector3f>(0.0F, Vector3f(0.0F, 0.0F, 0.0F)),
                                    KeyframeTpl<Vector3f>(1.0F, Vector3f(1.0F, 0.0F, 0.0F))};
    Vector3Curve slide;
    slide.curve.SetKeys(keys, 2);
    clip->GetPositionCurves().push_back(slide);
    clip->DidLoad(kDidLoadCreated);
    GameObject& animated = MakeGameObject("animated");
    std::string error;
    Animation* animation = static_cast<Animation*>(AddComponent(animated, ClassID(Animation), nullptr, &error));
    ASSERT_NE(animation, nullptr) << error;
    animation->SetClips({clip});

    // Started at the first step after the call, and over at the first step after the clip has stopped.
    EXPECT_EQ(Probe("AnimationProbe", "PlayClip", {GetManagedWrapper(&animated), BoxFloat(0.0F)}), "False");
    EXPECT_EQ(Frames(1), "");
    EXPECT_TRUE(animation->IsPlaying("slide"));
    EXPECT_EQ(Frames(4), "");
    EXPECT_EQ(Frames(3), "clip ended");

    DestroyObjectImmediate(&animated, true);
    SetManagerPtrInContext(kAnimationManagerSlot, nullptr);
    DestroySingleObject(manager);
    DestroySingleObject(clip);
}

TEST_F(TransitionTest, RepeatingTransitionEndsOnlyWhenStopped)
{
    Transition("MakeRepeating", "loop");
    EXPECT_EQ(Transition("Play", "loop"), "");
    EXPECT_EQ(Frames(8), "");
    // Interrupting puts the shake back at rest (oscillators run in Delta mode) and ends the transition once.
    EXPECT_EQ(Transition("Interrupt", "loop"), "loop ended");
    EXPECT_EQ(Local("loop"), "(1,1,1)(1,1,1)(0,0,0)");
    EXPECT_EQ(Transition("Interrupt", "loop"), "");
    EXPECT_EQ(Transition("FinishAll", "loop"), "");
    Transition("Play", "loop");
    Frames(1);
    EXPECT_EQ(Transition("FinishAll", "loop"), "loop ended");
}

TEST_F(TransitionTest, ReplayingInterruptsOnceFirst)
{
    // Delta: the running slide jumps to its end, then the new one goes on from there.
    Probe("TransitionProbe", "MakeSlide", {ManagedString("slide"), BoxInt(0)});
    Probe("TransitionProbe", "Play", {ManagedString("slide")});
    Frames(2);
    EXPECT_EQ(Transition("Play", "slide"), "slide ended");
    EXPECT_EQ(Local("slide"), "(10,0,0)(1,1,1)(0,0,0)");
    Frames(2);
    EXPECT_EQ(Local("slide"), "(15,0,0)(1,1,1)(0,0,0)");
    EXPECT_EQ(Frames(2), "slide ended");
    // Target: it halts where it stands.
    Probe("TransitionProbe", "MakeSlide", {ManagedString("aim"), BoxInt(1)});
    Transition("Play", "aim");
    Frames(2);
    EXPECT_EQ(Transition("Play", "aim"), "aim ended");
    EXPECT_EQ(Local("aim"), "(5,0,0)(1,1,1)(0,0,0)");
    EXPECT_EQ(Frames(4), "aim ended");
    EXPECT_EQ(Local("aim"), "(10,0,0)(1,1,1)(0,0,0)");
}

TEST_F(TransitionTest, MixedTransitionEndsWithItsLastFiniteElement)
{
    Transition("MakeMixed", "mixed");
    Transition("Play", "mixed");
    EXPECT_EQ(Frames(2), "mixed ended");
    EXPECT_EQ(Probe("AnimationProbe", "Running"), "1");
    EXPECT_EQ(Transition("Interrupt", "mixed"), "mixed ended");
    EXPECT_EQ(Probe("AnimationProbe", "Running"), "0");
}

TEST_F(TransitionTest, ColourElementsAlsoAnimateExtraSubjects)
{
    Transition("MakeTint", "tint");
    Transition("Play", "tint");
    EXPECT_EQ(Frames(2), "tint ended");
    for (const char* name : {"tint", "tint extra"})
        EXPECT_EQ(Probe("AnimationProbe", "SpriteColor", {ManagedString(name)}), "(1,0,0,1)") << name;
    EXPECT_EQ(Local("tint"), "(2,0,0)(1,1,1)(0,0,0)");
    EXPECT_EQ(Local("tint extra"), "(0,0,0)(1,1,1)(0,0,0)");
    // Sprite texts take tints too.
    Probe("AnimationProbe", "TintText");
    EXPECT_EQ(Frames(2), "label tint ended");
    EXPECT_EQ(Probe("AnimationProbe", "TextColor", {ManagedString("label")}), "(1,0,0,1)");
}

TEST_F(TransitionTest, TransitionThatStartsNothingEndsAtOnce)
{
    LogCapture capture;
    Transition("MakeUnplayable", "none");
    // The tint finds no sprite; the unknown kind is reported and skipped.
    EXPECT_EQ(Transition("Play", "none"), "none ended");
    EXPECT_EQ(CountReports(capture, "element 1 (kind 17)"), 1u);
    // Without subjects nothing happens at all.
    Transition("MakeSubjectless", "ghost");
    EXPECT_EQ(Transition("Play", "ghost"), "");
}

TEST_F(TransitionTest, ElementThatCannotStartLeavesTheOthersPlaying)
{
    // Whether or not materials can be reached, the slide plays and the transition ends.
    Transition("MakeFade", "fade");
    Transition("Play", "fade");
    EXPECT_EQ(Frames(2), "fade ended");
    EXPECT_EQ(Local("fade"), "(3,0,0)(1,1,1)(0,0,0)");
}

TEST_F(TransitionTest, TablesCopyBetweenStatesAndControls)
{
    EXPECT_EQ(Probe("TransitionProbe", "TableCopies"),
              "empty source 0|kept edited [9][4]|forced [9] False 2 owner True|into x[9]True|new a,b,c[9]|"
              "past end False same False deleted 0: PitchTween True|from absent [16]False|"
              "fresh Target (1,1,1,1)(1,1,1,1) '' 000 Linear");
}

TEST_F(TransitionTest, PanelLocksInputAndTogglesItsHierarchy)
{
    Probe("PanelProbe", "MakeMenu", {BoxBool(true)});
    Probe("PanelProbe", "Notify", {ManagedString("menu")});
    EXPECT_EQ(Panel("Play", "menu", 0), "locked True active True x 0");
    // The completion callback runs once, before the unlock.
    EXPECT_EQ(Frames(2), "completed menu In|menu In ended");
    EXPECT_EQ(Probe("PanelProbe", "State", {ManagedString("menu")}), "locked False active True x 1");
    Panel("Play", "menu", 2);
    EXPECT_EQ(Frames(2), "menu Out ended");
    EXPECT_EQ(Probe("PanelProbe", "State", {ManagedString("menu")}), "locked False active False x 2");
    // Dismissing while coming in: the interrupted transition unlocks, the new one locks again.
    Panel("Play", "menu", 0);
    Frames(1);
    EXPECT_EQ(Panel("Play", "menu", 2), "locked True active True x 3");
    EXPECT_EQ(DrainScriptLog(), "menu In ended");
    EXPECT_EQ(Frames(2), "menu Out ended");
    EXPECT_EQ(Probe("PanelProbe", "State", {ManagedString("menu")}), "locked False active False x 4");
    // Extra unlocks leave the lock at zero.
    EXPECT_EQ(Probe("PanelProbe", "Unlock"), "False");
}

TEST_F(TransitionTest, PanelDestroyedWhileMovingLetsGoOfTheInput)
{
    Probe("PanelProbe", "MakeMenu", {BoxBool(false)});
    Panel("Play", "menu", 0);
    Frames(1);
    EXPECT_EQ(Probe("PanelProbe", "DestroyPanel", {ManagedString("menu")}), "False");
    EXPECT_EQ(DrainScriptLog(), "menu In ended");
    EXPECT_EQ(Frames(2), "");
}

TEST_F(TransitionTest, SameNamedTransitionsPlayInTableOrder)
{
    Probe("PanelProbe", "MakeMenu", {BoxBool(false)});
    EXPECT_EQ(Probe("PanelProbe", "PlayNamed", {ManagedString("menu"), ManagedString("OUT")}),
              "locked True active True x 1");
    EXPECT_EQ(DrainScriptLog(), "menu Out ended");
    EXPECT_EQ(Frames(2), "menu out ended");
    EXPECT_EQ(Probe("PanelProbe", "State", {ManagedString("menu")}), "locked False active True x 2");
}

TEST_F(TransitionTest, PanelsCollectChildrenSubjectsAndContainers)
{
    Probe("PanelProbe", "MakeMenu", {BoxBool(false)});
    EXPECT_EQ(Probe("PanelProbe", "Subjects", {ManagedString("menu")}), "1 children 2 subjects 2 extra True");
    // A panel on the input manager's layer forces it on everything below it; others keep theirs.
    EXPECT_EQ(Probe("PanelProbe", "Layers"), "5 5 5 0");
    // A container between two panels keeps the inner one; input goes up the containers, marked forwarded.
    EXPECT_EQ(Probe("PanelProbe", "Containers"), "behind True inner True");
    EXPECT_EQ(DrainScriptLog(), "top got TAP forwarded True");
    EXPECT_EQ(Probe("PanelProbe", "AdoptRelease"), "101 2 True True True | 0 0 True True");
}

TEST_F(TransitionTest, PanelWithoutTableOrWithBadIndexIsReported)
{
    LogCapture capture;
    EXPECT_EQ(Probe("PanelProbe", "Faults"), "True In,Back,Out,out 0");
    EXPECT_GE(CountReports(capture, "has no transition table"), 2u);
    EXPECT_EQ(CountReports(capture, "has no transition 7"), 1u);
    EXPECT_EQ(CountReports(capture, "has no transition -1"), 1u);
}

TEST_F(TransitionTest, PointerRecordsCopyAndReset)
{
    EXPECT_EQ(Probe("PanelProbe", "PointerRecords"), "1 9 DRAG (5,6,0) True 7 | False 3 12 NONE True (0,0,0) 40");
}
} // namespace
