// Targets: the grace period, shells, caps and weak spots, what each kind of hit scores, and the level won once
// when the last target is down.
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Filters/Particles/ParticleEmitter.h"
#include "Tests/Scripts/Game/GameScriptTest.h"
#include "Tests/Support/LogCapture.h"

namespace
{
class TargetTest : public GameScriptTest
{
protected:
    void SetUp() override
    {
        GameScriptTest::SetUp();
        SetTextResource("probe.emptylevel", "[]");
        SetTextResource("LevelTable", "probe.emptylevel\n1\n2\n");
        Field("MakeLevelScene");
    }
    std::string Field(const char* method, std::vector<MonoObject*> arguments = {})
    {
        return Probe("FieldProbe", method, std::move(arguments));
    }
    MonoObject* Target(float x, bool shell, bool weakSpot)
    {
        MonoObject* at = ProbeObject("FieldProbe", "At", {BoxFloat(x), BoxFloat(0)});
        return ProbeObject("FieldProbe", "MakeTarget", {at, BoxBool(shell), BoxBool(weakSpot)});
    }
    MonoObject* Body(const char* name, int layer, float x, bool withBody)
    {
        MonoObject* at = ProbeObject("FieldProbe", "At", {BoxFloat(x), BoxFloat(20)});
        return ProbeObject("FieldProbe", "Body",
                           {ManagedString(name), BoxInt(layer), at, BoxBool(withBody), BoxBool(false)});
    }
    std::string Hit(MonoObject* target, bool viaWeakSpot, bool byShot)
    {
        return Field("HitTarget", {target, BoxBool(viaWeakSpot), BoxBool(byShot)});
    }
    std::string State(MonoObject* target) { return Field("TargetState", {target}); }
    MonoObject* WeakSpot(MonoObject* target) { return ProbeObject("FieldProbe", "WeakSpotOf", {target}); }
    // The particle emitter of the test's one weak-spot burst.
    static ParticleEmitter* OnlyEmitter()
    {
        std::vector<Object*> emitters;
        FindObjectsOfType(ClassID(ParticleEmitter), &emitters);
        return emitters.size() == 1 ? DynamicCastByClassID<ParticleEmitter>(emitters[0]) : nullptr;
    }
};
} // namespace

// Hits in the first half second do nothing; a dead target answers true without scoring again.
TEST_F(TargetTest, ShotsScoreAfterTheGracePeriod)
{
    MonoObject* target = Target(0, false, false);
    MonoObject* spare = Target(10, false, false);
    RunFrame(0.2F);
    EXPECT_EQ(Hit(target, false, true), "False");
    RunFrame(0.4F);
    EXPECT_EQ(Hit(target, false, true), "True");
    EXPECT_EQ(Hit(target, false, true), "True");
    EXPECT_EQ(State(target), "alive shell False cap False eye False spot False score 1000 targets 1");
    RunFrame();
    EXPECT_EQ(State(target), "dead shell False cap False eye False spot False score 1000 targets 1");
    (void)spare;
}

// The first plain hit only breaks a shell; a weak-spot shot first knocks the cap off (no score), the next one
// shatters the shell and kills for 2000; without a shell a weak-spot shot kills at once.
TEST_F(TargetTest, ShellsCapsAndWeakSpots)
{
    MonoObject* shelled = Target(0, true, false);
    MonoObject* capped = Target(10, true, true);
    MonoObject* bare = Target(20, false, true);
    MonoObject* shot = Body("Shot", 9, 0, true);
    RunFrame(0.6F);
    EXPECT_EQ(Hit(shelled, false, true), "False");
    EXPECT_EQ(State(shelled), "alive shell False cap True eye False spot False score 0 targets 3");
    EXPECT_EQ(Hit(shelled, false, true), "True");
    EXPECT_EQ(State(shelled), "alive shell False cap True eye False spot False score 1000 targets 2");

    Field("Enter", {WeakSpot(capped), shot});
    EXPECT_EQ(State(capped), "alive shell True cap False eye True spot True score 1000 targets 2");
    Field("Enter", {WeakSpot(capped), shot});
    RunFrame();
    EXPECT_EQ(State(capped), "dead shell False cap False eye False spot False score 3000 targets 1");

    Field("Enter", {WeakSpot(bare), shot});
    RunFrame();
    EXPECT_EQ(State(bare), "dead shell False cap False eye False spot False score 5000 targets 0");
}

// A target that dies through its weak spot starts its burst: its emitter spawns particles for a second and a half.
TEST_F(TargetTest, AWeakSpotDeathStartsTheBurst)
{
    MonoObject* target = Target(0, false, true);
    MonoObject* shot = Body("Shot", 9, 0, true);
    RunFrame(0.6F);
    ParticleEmitter* burst = OnlyEmitter();
    ASSERT_NE(burst, nullptr);
    EXPECT_FALSE(burst->IsEmitting());
    Field("Enter", {WeakSpot(target), shot});
    EXPECT_TRUE(burst->IsEmitting());
    RunFrame(1.0F);
    EXPECT_TRUE(burst->IsEmitting());
    RunFrame(0.6F);
    EXPECT_FALSE(burst->IsEmitting());
}

// A falling block knocks a target out for 1500; a weak spot touched by a body that is no shot forwards a plain
// hit; one touched by something without a body goes without forwarding anything.
TEST_F(TargetTest, HitsByOtherBodies)
{
    MonoObject* knocked = Target(0, false, false);
    MonoObject* spotted = Target(10, false, true);
    MonoObject* touched = Target(20, false, true);
    MonoObject* block = Body("Block", 0, 0, true);
    MonoObject* ghost = Body("Ghost", 0, 10, false);
    RunFrame(0.6F);
    Field("Enter", {knocked, block});
    EXPECT_EQ(State(knocked), "alive shell False cap False eye False spot False score 1500 targets 2");
    Field("Enter", {WeakSpot(touched), ghost});
    RunFrame();
    EXPECT_EQ(State(touched), "alive shell False cap False eye True spot False score 1500 targets 2");
    Field("Enter", {WeakSpot(spotted), block});
    RunFrame();
    EXPECT_EQ(State(spotted), "dead shell False cap False eye True spot False score 3000 targets 1");
}

// The last target down wins the level once; the report comes when its points are in.
TEST_F(TargetTest, TheLastTargetWinsTheLevelOnce)
{
    MonoObject* first = Target(0, false, false);
    MonoObject* second = Target(10, false, false);
    RunFrame(0.6F);
    LogCapture capture;
    Hit(first, false, true);
    Hit(second, false, false);
    Hit(second, false, false);
    RunFrame();
    Hit(second, false, true);
    RunFrame(1.0F);
    RunFrame(1.0F);
    int wins = 0;
    for (const LogCapture::Entry& entry : capture.Entries())
        wins += entry.message.find("won: score 2500") != std::string::npos;
    EXPECT_EQ(wins, 1) << capture.Console();
}
