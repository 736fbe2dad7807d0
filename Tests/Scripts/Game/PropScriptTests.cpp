// The playing field's small props and utilities: collider enlargers, spawners, movers, removers, one-shot sounds
// and the scripts a control calls by name.
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Tests/Platform/SoundKit/SoundFixtures.h"
#include "Tests/Scripts/Game/GameScriptTest.h"
#include "Tests/Support/LogCapture.h"

namespace
{
class PropTest : public GameScriptTest
{
protected:
    std::string Prop(const char* method, std::vector<MonoObject*> arguments = {})
    {
        return Probe("PropProbe", method, std::move(arguments));
    }
    std::string Exists(const char* name) { return Prop("Exists", {ManagedString(name)}); }
};
} // namespace

// Enlargers wait a frame, then grow a box collider; on another kind of collider they report it and change nothing.
TEST_F(PropTest, ColliderEnlargersGrowBoxesAFrameAfterStart)
{
    const struct
    {
        const char* collider;
        const char* enlarger;
        const char* grown;
        bool reported;
    } kCases[] = {{"box", "ColliderGrower", "(1.3,2.6,3.9)", false},
                  {"box", "ColliderWidener", "(1.4,2,3)", false},
                  {"sphere", "ColliderGrower", "0.5", true},
                  {"sphere", "ColliderWidener", "0.5", true},
                  {"none", "ColliderGrower", "none", false}};
    int index = 0;
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(std::string(c.enlarger) + " on " + c.collider);
        const std::string name = "Enlarged " + std::to_string(index++);
        LogCapture capture;
        Prop("MakeEnlarged", {ManagedString(name.c_str()), ManagedString(c.collider), ManagedString(c.enlarger)});
        RunFrame();
        const std::string before = std::string(c.collider) == "box" ? "(1,2,3)" : c.grown;
        EXPECT_EQ(Prop("ColliderSize", {ManagedString(name.c_str())}), before);
        RunFrame();
        RunFrame();
        EXPECT_EQ(Prop("ColliderSize", {ManagedString(name.c_str())}), c.grown);
        EXPECT_EQ(
            capture.Contains(std::string(c.enlarger) + " on " + name + " needs a box collider, not a SphereCollider"),
            c.reported)
            << capture.Console();
    }
}

// A spawner puts its second resource where it stands, turned as it is, below its own parent; an empty name spawns
// nothing and a missing one is reported.
TEST_F(PropTest, EffectSpawnerSpawnsItsSecondResourceBesideItself)
{
    GameObject& effect = MakeGameObject("Effect");
    AddPrefab("Effects/Probe", effect);
    LogCapture capture;
    Prop("MakeSpawner",
         {ManagedString("Effects/Nothing"), ManagedString("Effects/Probe"), ManagedString("Effects/Nothing")});
    RunFrame();
    EXPECT_EQ(Prop("Spawned", {ManagedString("Effect(Clone)")}),
              "Effect(Clone) at (1,2,0) turned 90 below Spawn Parent");
    Prop("Spawn", {ManagedString("")});
    Prop("Spawn", {ManagedString("Effects/Missing")});
    EXPECT_EQ(Prop("Spawned", {ManagedString("Effect(Clone)")}),
              "Effect(Clone) at (1,2,0) turned 90 below Spawn Parent");
    EXPECT_TRUE(capture.Contains("Effect spawner Spawner: \"Effects/Missing\" is not among the resources"))
        << capture.Console();
    EXPECT_FALSE(capture.Contains("Effects/Nothing"));
}

// Moved at start by its second offset, then by whatever a caller asks; a copier keeps its target where it is
// itself, frame after frame, and without a target does nothing.
TEST_F(PropTest, NudgersAndCopiersMoveObjects)
{
    Prop("MakeNudger");
    RunFrame();
    EXPECT_EQ(Prop("Position", {ManagedString("Nudged")}), "(1,3,1)");
    Prop("Nudge", {BoxFloat(-1), BoxFloat(0.5F)});
    EXPECT_EQ(Prop("Position", {ManagedString("Nudged")}), "(0,3.5,1)");

    Prop("MakeCopier", {BoxBool(true)});
    RunFrame();
    EXPECT_EQ(Prop("Position", {ManagedString("Follower")}), "(1,2,3)");
    Prop("Move", {ManagedString("Leader"), BoxFloat(-4), BoxFloat(5)});
    RunFrame();
    EXPECT_EQ(Prop("Position", {ManagedString("Follower")}), "(-4,5,0)");
    Prop("MakeCopier", {BoxBool(false)});
    RunFrame();
    EXPECT_EQ(Prop("Position", {ManagedString("Follower")}), "(9,9,9)");
}

// As the scene starts, a self remover takes its object away and StartInactive deactivates its object with its
// children; an editor grid turns the launcher's input on once the launcher has started.
TEST_F(PropTest, StartScriptsRemoveHideAndEnableInput)
{
    Prop("MakeStartRemovers");
    Prop("MakeGrid");
    EXPECT_EQ(Exists("Hidden Child"), "active");
    RunFrame();
    EXPECT_EQ(Exists("Removed"), "gone");
    EXPECT_EQ(Exists("Hidden"), "inactive");
    EXPECT_EQ(Exists("Hidden Child"), "inactive");
    EXPECT_EQ(Prop("LauncherInput"), "False");
    RunFrame();
    EXPECT_EQ(Prop("LauncherInput"), "True");
}

// What a control can call by name: quitting asks the player to quit, a self destroyer removes its object, an
// origin snapper puts its target at the origin.
TEST_F(PropTest, NamedCallsQuitRemoveAndSnap)
{
    Prop("MakeUtilities");
    RunFrame();
    ASSERT_FALSE(GetInputManager().ShouldQuit());
    Prop("Call", {ManagedString("Quitter"), ManagedString("Quit")});
    EXPECT_TRUE(GetInputManager().ShouldQuit());
    GetInputManager().CancelQuitApplication();
    Prop("Call", {ManagedString("Doomed"), ManagedString("DestroySelf")});
    RunFrame();
    EXPECT_EQ(Exists("Doomed"), "gone");
    Prop("Call", {ManagedString("Snapper"), ManagedString("SnapToOrigin")});
    EXPECT_EQ(Prop("Position", {ManagedString("Snapped")}), "(0,0,0)");
    EXPECT_EQ(Prop("Position", {ManagedString("Snapper")}), "(1,1,1)");
}

// One-shot sounds play once at start and, by default, take their object away once the sound has ended: while it
// plays the object stays; with effects off it never starts, so the object goes in its first frame.
class OneShotSoundTest : public PropTest
{
protected:
    void SetUp() override
    {
        PropTest::SetUp();
        m_Audio = StartRecordedAudio();
        std::vector<unsigned char> bytes =
            SoundFixtures::Encode(SoundFileFormat::Wav, SoundFixtures::Constant(0.25F, 48000, 1), 1, 48000);
        m_Clip = static_cast<AudioClip*>(Produce(ClassID(AudioClip), 0, nullptr, kCreateObjectDefault));
        m_Clip->SetAudioData(std::vector<uint8_t>(bytes.begin(), bytes.end()));
        m_Clip->DidLoad(kDidLoadCreated);
    }

    void TearDown() override
    {
        Prop("SetEffectsOn", {BoxBool(true)});
        PropTest::TearDown();
        DestroySingleObject(m_Clip);
        StopRecordedAudio(m_Audio);
    }

    void MakeOneShot(const char* name, bool destroyWhenDone)
    {
        Prop("MakeOneShot", {ManagedString(name), GetManagedWrapper(m_Clip), BoxBool(destroyWhenDone)});
    }

    AudioManager* m_Audio = nullptr;
    AudioClip* m_Clip = nullptr;
};

TEST_F(OneShotSoundTest, TheObjectGoesOnceItsSoundHasEnded)
{
    Prop("SetEffectsOn", {BoxBool(true)});
    MakeOneShot("Boom", true);
    MakeOneShot("Echo", false);
    RunFrame();
    RunFrame();
    EXPECT_EQ(Exists("Boom"), "active");
    EXPECT_EQ(Prop("Sound", {ManagedString("Boom"), BoxBool(false)}), "True");
    EXPECT_EQ(Prop("Sound", {ManagedString("Echo"), BoxBool(false)}), "True");
    Prop("Sound", {ManagedString("Boom"), BoxBool(true)});
    Prop("Sound", {ManagedString("Echo"), BoxBool(true)});
    RunFrame();
    RunFrame();
    EXPECT_EQ(Exists("Boom"), "gone");
    EXPECT_EQ(Exists("Echo"), "active") << "told to stay";
}

TEST_F(OneShotSoundTest, WithEffectsOffTheObjectGoesInItsFirstFrame)
{
    Prop("SetEffectsOn", {BoxBool(false)});
    MakeOneShot("Muted", true);
    RunFrame();
    EXPECT_EQ(Exists("Muted"), "gone");
}
