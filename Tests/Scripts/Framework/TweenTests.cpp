#include <string>

#include <gtest/gtest.h>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Tests/Platform/SoundKit/SoundFixtures.h"
#include "Tests/Runtime/Mono/ScriptComponents/ScriptTestHost.h"
#include "Tests/Scripts/Framework/FrameworkProbe.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// The tween component driven from probe scripts between frames of a quarter second (exact in binary, so the
// logged times and positions are exact too). A step of a tween shows the progress of the update before it.
class TweenTest : public ScriptTest
{
protected:
    void TearDown() override
    {
        Probe("TweenProbe", "Cleanup");
        ScriptTest::TearDown();
    }

    static constexpr float kStep = 0.25F;

    static std::string Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            RunFrame(kStep);
        return DrainScriptLog();
    }

    static std::string Tween(const char* method) { return Probe("TweenProbe", method); }
    static std::string Tween(const char* method, const char* name)
    {
        return Probe("TweenProbe", method, {ManagedString(name)});
    }
    static std::string Family(const char* method) { return Probe("TweenFamilyProbe", method); }
    static std::string Family(const char* method, const char* name)
    {
        return Probe("TweenFamilyProbe", method, {ManagedString(name)});
    }
};

// Sound tweens with an audio manager whose kit mixes into memory.
class TweenSoundTest : public TweenTest
{
protected:
    void SetUp() override
    {
        TweenTest::SetUp();
        m_Audio = StartRecordedAudio();
    }

    void TearDown() override
    {
        TweenTest::TearDown();
        if (m_Clip)
            DestroySingleObject(m_Clip);
        StopRecordedAudio(m_Audio);
    }

    MonoObject* ClipOfSeconds(int seconds)
    {
        const int rate = 48000;
        std::vector<unsigned char> bytes =
            SoundFixtures::Encode(SoundFileFormat::Wav, SoundFixtures::Constant(0.25F, rate * seconds, 1), 1, rate);
        m_Clip = static_cast<AudioClip*>(Produce(ClassID(AudioClip), 0, nullptr, kCreateObjectDefault));
        m_Clip->SetAudioData(std::vector<uint8_t>(bytes.begin(), bytes.end()));
        m_Clip->DidLoad(kDidLoadCreated);
        return GetManagedWrapper(m_Clip);
    }

    AudioManager* m_Audio = nullptr;
    AudioClip* m_Clip = nullptr;
};
} // namespace

TEST(TweenEasing, CurvesMeetTheirEndsExceptTheExponentialOnes)
{
    EXPECT_EQ(Probe("TweenEasingProbe", "Ends"),
              "QuadIn 2 6|QuadOut 2 6|QuadInOut 2 6|CubicIn 2 6|CubicOut 2 6|CubicInOut 2 6|QuartIn 2 6|QuartOut 2 6|"
              "QuartInOut 2 6|QuintIn 2 6|QuintOut 2 6|QuintInOut 2 6|SineIn 2 6|SineOut 2 6|SineInOut 2 6|"
              "ExpoIn 2.0039 6|ExpoOut 2 5.9961|ExpoInOut 2.002 5.998|CircIn 2 6|CircOut 2 6|CircInOut 2 6|"
              "Linear 2 6|Overshoot 2 6|BounceOut 2 6|BackIn 2 6|BackOut 2 6|BackInOut 2 6|ElasticOut 2 6");
    // QuadIn extrapolates, Linear and Overshoot clamp; Overshoot passes the end; ElasticOut is exact at its ends.
    EXPECT_EQ(Probe("TweenEasingProbe", "BeyondTheEnds"), "18 6 2 6 True True True");
    EXPECT_EQ(Probe("TweenEasingProbe", "Bounce"), "1 True True");
    EXPECT_EQ(Probe("TweenEasingProbe", "WrapLerpDegrees"), "360 0 30 370 -10 180 0");
    EXPECT_EQ(Probe("TweenEasingProbe", "DecayingOscillation"), "0 0 True");
    EXPECT_EQ(Probe("TweenEasingProbe", "Selection"), "True True True True");
}

TEST_F(TweenTest, TablesAreCleanedCopiesOfTheCallers)
{
    LogCapture capture;
    // The caller's integer and double stay as they were; the tween reads floats under lower-case keys.
    EXPECT_EQ(Tween("Tables"), "odd null|Int32 Double False|2 0.5 Linear Single Single|1 3");
    EXPECT_NE(capture.Console().find("odd number"), std::string::npos) << capture.Console();
    EXPECT_NE(capture.Console().find("differ only in letter case"), std::string::npos) << capture.Console();
}

TEST_F(TweenTest, LaunchesInOneFrameEachGetTheirOwnTable)
{
    // The newest table is first in the registry; a given id is kept, others are 15 characters.
    EXPECT_EQ(Tween("OwnTables"), "2 move/mine scale/15 True True 0");
}

TEST_F(TweenTest, SettingsAreReadByMemberNumberOrNameAndFallBack)
{
    LogCapture capture;
    EXPECT_EQ(Tween("Settings"), "BackOut Restart World _TintColor True|Linear BackAndForth Self _Color True|"
                                 "ExpoOut None Self _Color True|ExpoOut None Self _Color True|"
                                 "ExpoOut None Self _Color True|ExpoOut None Self _Color True|Kick True");
    EXPECT_NE(capture.Console().find("\"bogus\" names no EaseKind"), std::string::npos) << capture.Console();
    EXPECT_NE(capture.Console().find("ease 99 has no curve"), std::string::npos) << capture.Console();
}

TEST_F(TweenTest, HandAddedComponentsRunNoTween)
{
    LogCapture capture;
    EXPECT_EQ(Tween("HandAdded"), "0 1");
    Frames(1);
    EXPECT_EQ(Tween("Count", "Plain"), "0");
    EXPECT_NE(capture.Console().find("added without a tween"), std::string::npos) << capture.Console();
}

// Tweens launched on an inactive object wait, each with its own table, and run from the object's activation as if
// launched then; nothing is reported.
TEST_F(TweenTest, TweensOnAnInactiveObjectRunOnceItIsActivated)
{
    LogCapture capture;
    EXPECT_EQ(Tween("Sleeper"), "2 1 1 False False");
    EXPECT_EQ(Frames(4), "");
    EXPECT_EQ(Tween("SleeperPose"), "(0,0,0) (1,1,1) 2");
    Tween("WakeSleeper");
    EXPECT_EQ(Frames(1), "Sleeper start 1.25");
    EXPECT_EQ(Frames(4), "Sleeper done 2.25");
    EXPECT_EQ(Tween("SleeperPose"), "(4,0,0) (2,2,2) 0");
    EXPECT_EQ(Tween("Registry"), "0 tables");
    EXPECT_EQ(capture.Console(), "");
}

TEST_F(TweenTest, WaitingTweensThatNeverWakeLeaveTheRegistry)
{
    EXPECT_EQ(Tween("SleepersThatNeverWake"), "1");
    Frames(1);
    EXPECT_EQ(Tween("Registry"), "0 tables");
}

TEST_F(TweenTest, DelayedTweenBeginsWhenItsDelayHasPassed)
{
    Probe("TweenProbe", "Move", {ManagedString("Delayed"), BoxFloat(2.0F), BoxInt(0)});
    EXPECT_EQ(Frames(8), "");
    EXPECT_EQ(Tween("Position", "Delayed"), "(0,0,0)");
    // The wait began in the first frame, at 0.25.
    EXPECT_EQ(Tween("DelayStart", "Delayed"), "0.25 False");
    EXPECT_EQ(Frames(1), "Delayed start 2.25");
    EXPECT_EQ(Frames(2), "");
    EXPECT_EQ(Tween("Position", "Delayed"), "(1,0,0)");
    EXPECT_EQ(Frames(4), "Delayed done 3.5");
    EXPECT_EQ(Tween("Position", "Delayed"), "(4,0,0)");
    EXPECT_EQ(Tween("Registry"), "0 tables");
}

TEST_F(TweenTest, PausingDuringTheDelayKeepsTheRestOfIt)
{
    Probe("TweenProbe", "Move", {ManagedString("Paused"), BoxFloat(2.0F), BoxInt(0)});
    Frames(5); // the wait began at 0.25; a second of it is over
    Tween("Pause", "Paused");
    EXPECT_EQ(Tween("Paused", "Paused"), "True 1");
    EXPECT_EQ(Frames(11), "");
    Tween("Resume", "Paused");
    EXPECT_EQ(Frames(3), "");
    EXPECT_EQ(Frames(1), "Paused start 5");
}

TEST_F(TweenTest, LoopsRestartOrTurnBackAndCallBackAfterEveryRun)
{
    Probe("TweenFamilyProbe", "Loops");
    Frames(3);
    EXPECT_EQ(Family("Position", "Restarting"), "(2,0,0)");
    EXPECT_EQ(Family("Position", "Swinging"), "(2,0,0)");
    // Each run of a second finishes in the fifth update; a restart jumps back at once.
    EXPECT_EQ(Frames(2), "Restarting done 1.25|Swinging done 1.25");
    EXPECT_EQ(Family("Position", "Restarting"), "(0,0,0)");
    EXPECT_EQ(Family("Position", "Swinging"), "(4,0,0)");
    Frames(3);
    EXPECT_EQ(Family("Position", "Restarting"), "(2,0,0)");
    EXPECT_EQ(Family("Position", "Swinging"), "(2,0,0)");
    EXPECT_EQ(Frames(3), "Restarting done 2.5|Swinging done 2.5");
    EXPECT_EQ(Family("Position", "Swinging"), "(0,0,0)");
}

TEST_F(TweenTest, ZeroLengthTweenEndsOnItsDestinationOnTheNextFrame)
{
    Family("ZeroLength");
    Frames(1);
    EXPECT_EQ(Family("Position", "Instant"), "(0,0,0)");
    Frames(1);
    EXPECT_EQ(Family("Position", "Instant"), "(10,0,0)");
    EXPECT_EQ(Tween("Registry"), "0 tables");
}

TEST_F(TweenTest, SameTweenTwiceEndsTheSecondAndADifferentOneTheFirst)
{
    Probe("TweenProbe", "Duplicates", {BoxFloat(1.0F)});
    Frames(1);
    EXPECT_EQ(Tween("Survivors"), "1 tables 1");
    Tween("Cleanup");
    Probe("TweenProbe", "Duplicates", {BoxFloat(3.0F)});
    Frames(2);
    EXPECT_EQ(Tween("Survivors"), "1 tables 3");
}

TEST_F(TweenTest, SpeedsBecomeDurationsAndSpeedsBelowOneAreIgnored)
{
    LogCapture capture;
    Tween("LaunchSpeeds");
    Frames(1);
    // 10 units at 2, 90 degrees at 45, a Vector2 value 5 away at 5; speeds of 0 and -1 leave the durations.
    EXPECT_EQ(Tween("SpeedDurations"), "5 2 1 1 3");
    EXPECT_NE(capture.Console().find("speed 0 is ignored"), std::string::npos) << capture.Console();
}

TEST_F(TweenTest, TurnsTakeTheShorterArc)
{
    Tween("Turns");
    Frames(1);
    EXPECT_EQ(Tween("TurnEnds"), "370 -10");
    Frames(2);
    EXPECT_EQ(Tween("Angle", "TurnForward"), "0");
    Frames(3);
    EXPECT_EQ(Tween("Angle", "TurnForward"), "10");
    EXPECT_EQ(Tween("Angle", "TurnBack"), "350");
}

TEST_F(TweenTest, StopAllEndsEveryTweenAndEmptiesTheRegistry)
{
    EXPECT_EQ(Tween("StopAll"), "3 1 0 1");
    Frames(1);
    EXPECT_EQ(Tween("Count", "Stopped1"), "0");
}

TEST_F(TweenTest, KindsSelectByFamilyAndVariant)
{
    // Pausing moves reaches the child; resuming "moveadd" wakes only that one.
    EXPECT_EQ(Tween("Kinds"), "3 2 0 1 3|ppr p|prr|3 3");
    Frames(1);
    EXPECT_EQ(Tween("Count", "KindParent"), "2");
}

TEST_F(TweenTest, EndedTweensLeaveTheRegistry)
{
    LogCapture capture;
    EXPECT_EQ(Tween("BadCallback"), "1");
    Frames(1);
    EXPECT_EQ(Tween("Registry"), "0 tables");
    EXPECT_NE(capture.Console().find("must name a method"), std::string::npos) << capture.Console();
    Probe("TweenProbe", "Move", {ManagedString("Doomed"), BoxFloat(0.0F), BoxInt(1)});
    Frames(1);
    Tween("DestroyTarget", "Doomed");
    Frames(1);
    EXPECT_EQ(Tween("Registry"), "0 tables");
}

TEST_F(TweenTest, NumberTweenHandsItsValueToTheUpdateCallback)
{
    LogCapture capture;
    Family("Number");
    EXPECT_EQ(Frames(5), "Number update 0|Number update 2.5|Number update 5|Number update 7.5|Number update 10|"
                         "Number done 1.25");
    EXPECT_EQ(Family("NumberRefusals"), "0");
}

TEST_F(TweenTest, MovesScalesAndTurnsReachTheirEnds)
{
    Family("Transforms");
    Frames(1);
    // Only y given: x and z stay; a scale by (2, 1, 0.5) of (1, 2, 4); By turns whole turns, Add degrees.
    EXPECT_EQ(Family("Targets", "Lifted"), "3 (1,0,3) (1,5,3) (1,0,3)");
    EXPECT_EQ(Family("Targets", "Spun"), "4 (0,0,0) (0,360,0) (0,0,0) (0,0,0)");
    EXPECT_EQ(Family("Targets", "Nudged"), "5 (0,0,0) (0,1,0) (0,0,0) (0,0,0) (0,0,0)");
    Frames(5);
    EXPECT_EQ(Family("Position", "Lifted"), "(1,5,3)");
    EXPECT_EQ(Family("Scale", "Scaled"), "(2,2,2)");
    EXPECT_EQ(Family("Angles", "Spun"), "(0,0,0)");
    EXPECT_EQ(Family("Position", "Pushed"), "(3,1,1)");
}

TEST_F(TweenTest, FromValuesStartThereAndReturn)
{
    EXPECT_EQ(Family("FromValues"), "(5,5,5) (3,1,1) (0,90,0)");
    Frames(6);
    EXPECT_EQ(Family("Position", "MovedFrom"), "(1,2,3)");
    EXPECT_EQ(Family("Scale", "GrownFrom"), "(1,1,1)");
    EXPECT_EQ(Family("Angles", "TurnedFrom"), "(0,0,0)");
    EXPECT_EQ(Family("TowardTransform"), "(0,7,0) (2,2,2)");
}

TEST_F(TweenTest, ShakesAndKicksEndWhereTheyBegan)
{
    Family("Shakes");
    Frames(3);
    std::string shaken = Family("Position", "Shaken");
    EXPECT_EQ(shaken.substr(shaken.find(',')), ",1,0)") << shaken;
    std::string kicked = Family("Position", "Kicked");
    EXPECT_EQ(kicked.substr(0, 3), "(0,") << kicked;
    EXPECT_NE(kicked, "(0,0,0)");
    Frames(3);
    EXPECT_EQ(Family("Position", "Shaken"), "(0,1,0)");
    EXPECT_EQ(Family("Position", "Kicked"), "(0,0,0)");
    EXPECT_EQ(Family("Scale", "Squashed"), "(1,1,1)");
}

TEST_F(TweenTest, FacingTurnsAboutOneAxisAndNeedsSomethingToFace)
{
    LogCapture capture;
    Family("Facing");
    Frames(6);
    // Looking at (-5, 3, 0) from the origin about y only: a quarter turn to the left; x keeps its 10 degrees.
    EXPECT_EQ(Family("Angles", "Looker"), "(10,270,0)");
    EXPECT_NE(capture.Console().find("no point or object to face"), std::string::npos) << capture.Console();
}

TEST_F(TweenTest, PathsJoinFromTheObjectAndCloseWhenTheyMeet)
{
    LogCapture capture;
    Family("Paths");
    Frames(1);
    EXPECT_EQ(Family("Targets", "Joined"), "6 (0,8,0) (0,4,0) (0,0,0) (2,0,0) (4,0,0) (6,0,0)");
    EXPECT_EQ(Family("Targets", "Jumper"), "5 (-2,0,0) (0,0,0) (2,0,0) (4,0,0) (6,0,0)");
    EXPECT_EQ(Family("Targets", "Looped"), "6 (1,1,0) (0,0,0) (1,0,0) (1,1,0) (0,0,0) (1,0,0)");
    EXPECT_EQ(Family("Targets", "Lonely"), "gone");
    EXPECT_NE(capture.Console().find("a path needs at least two points"), std::string::npos) << capture.Console();
    // The first step, at progress 0, put it on the path's start.
    EXPECT_EQ(Family("Position", "Jumper"), "(0,0,0)");
    Frames(5);
    EXPECT_EQ(Family("Position", "Joined"), "(4,0,0)");
}

TEST_F(TweenTest, MoveFacingItsDestinationTurnsTowardsIt)
{
    Family("FaceAlong");
    Frames(4);
    // The look follower closes most of the remaining turn each frame.
    EXPECT_EQ(Family("Angles", "Walker"), "(0,89.9998,0)");
}

TEST_F(TweenTest, PathCurvesAndFollowers)
{
    LogCapture capture;
    EXPECT_EQ(Probe("TweenPathProbe", "Curves"), "(1,0,0) (0,0,0) (2,2,0) (4,0,0) (0,0,0) (0,0,0)|(1,2,3) 0 (0,0,0)");
    EXPECT_NE(capture.Console().find("A path needs at least one point"), std::string::npos) << capture.Console();
    EXPECT_EQ(Probe("TweenPathProbe", "ControlPoints"),
              "(-1,0,0)(0,0,0)(1,0,0)(1,1,0)(1,2,0)|(1,1,0)(0,0,0)(1,0,0)(1,1,0)(0,0,0)(1,0,0)");
    EXPECT_EQ(Probe("TweenPathProbe", "Measures"), "5 (3,4,0) (1.5,2,0)");
    RunFrame(0.1F);
    EXPECT_EQ(Probe("TweenPathProbe", "Approach"), "2 (1,1,1) (1,-1)");
    EXPECT_EQ(Probe("TweenPathProbe", "Followers"), "(6.5882,1,1) (8.1962,0,0) (0,16.2338,0) False");
    EXPECT_EQ(Probe("TweenPathProbe", "Looks"), "(0,73.7662,0) (20,89.9999,0)");
}

// One follower step each at a frame time of 0.1 s: with a duration of 2 s a step closes 0.5588 of the distance,
// without one 0.8196; steps never reach the target.
TEST_F(TweenTest, ColourAndAudioFollowersTakeOneStepPerCall)
{
    LogCapture capture;
    RunFrame(0.1F);
    // Children and their children follow unless told not to; one channel or the alpha alone can be followed,
    // the alpha table keeping a copy of its alpha under the channel's key. An object without a colour is left
    // alone.
    EXPECT_EQ(Probe("TweenFollowerProbe", "Colours"),
              "(0.5588,0.5588,0.5588,0.5588)(0.5588,0.5588,0.5588,0.5588)(0.5588,0.5588,0.5588,0.5588) alone "
              "(0.1008,0.1008,0.1008,0.1008)(0.5588,0.5588,0.5588,0.5588) red (0.5588,0,0,0) alpha (0,0,0,0.5588) "
              "(0,0,0,0.526) table a=0.5 alpha=0.5 short True");
    EXPECT_EQ(capture.Count(), 0u) << capture.Console();
    EXPECT_EQ(Probe("TweenFollowerProbe", "Audio"), "0.5588/1.5588 0.1008/1.5588 named 0.5588/1 own 0.1008/1.5588");
    ASSERT_EQ(capture.Count(), 1u) << capture.Console();
    EXPECT_EQ(capture.Entries()[0].message, "FollowAudio on \"Mute\": there is no audio source to change.");
}

TEST_F(TweenTest, TintsReachTheChildrenAndRunOnObjectsWithoutAColour)
{
    LogCapture capture;
    EXPECT_EQ(Probe("TweenColorProbe", "Tints"), "1 1 1 0 1");
    Frames(6);
    EXPECT_EQ(Tween("Registry"), "0 tables");
    EXPECT_EQ(Probe("TweenColorProbe", "FadeWithoutOverlay"), "0");
    EXPECT_NE(capture.Console().find("no screen fade to tween"), std::string::npos) << capture.Console();
}

TEST_F(TweenTest, ATintReachesAnInactiveChildWhenItIsActivated)
{
    EXPECT_EQ(Probe("TweenColorProbe", "SleepingChild"), "1 (1,1,1,1) 1");
    Frames(3);
    EXPECT_EQ(Probe("TweenColorProbe", "ChildState"), "(1,1,1,1) 1");
    Probe("TweenColorProbe", "WakeChild");
    Frames(2);
    EXPECT_EQ(Probe("TweenColorProbe", "ChildState"), "(1,0,0,1) 0");
}

TEST_F(TweenSoundTest, OneShotLastsItsClipOverThePitch)
{
    Probe("TweenSoundProbe", "OneShot", {ClipOfSeconds(3)});
    Frames(1);
    EXPECT_EQ(Probe("TweenSoundProbe", "OneShotState"), "1.5 2 True");
    Frames(5);
    EXPECT_EQ(Probe("TweenSoundProbe", "OneShotState"), "1.5 2 True");
    Frames(1);
    EXPECT_EQ(Probe("TweenSoundProbe", "OneShotState").substr(0, 4), "gone");
}

TEST_F(TweenSoundTest, LevelsTweenToTheirEndsAndNeedASource)
{
    LogCapture capture;
    EXPECT_EQ(Probe("TweenSoundProbe", "Levels"), "1 0");
    EXPECT_NE(capture.Console().find("no audio source to change"), std::string::npos) << capture.Console();
    Frames(6);
    EXPECT_EQ(Probe("TweenSoundProbe", "LevelsState"), "0.5 2");
}
