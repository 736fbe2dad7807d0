// Targets: the grace period, shells, caps and weak spots, what each kind of hit scores, and the level won once
// when the last target is down; walking targets and the ragdolls that take their place.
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

// A walker faces its end marker (it turns when the marker lies to its right), walks there at its speed and counts
// as a target meanwhile. Its first accepted hit puts a ragdoll in its body's place that takes the hit: a plain
// shot only breaks the ragdoll's shell, a bomb running into the walker or catching it in its explosion shatters
// it (1500). Bodies of the walkers' own layer or without a body are ignored, and so is every hit after the first.
// A walker leaves the registry only once its ragdoll is in, so walkers all hit in one frame do not win the level;
// the last ragdoll down does.
TEST_F(TargetTest, WalkersWalkToTheirMarkersAndTurnIntoRagdollsOnce)
{
    MonoObject* ragdoll = ProbeObject("WalkerProbe", "MakeRagdoll");
    for (const char* path : {"Walkers/Ragdoll", "Low/Walkers/Ragdoll"})
        AddPrefab(path, ragdoll);
    auto at = [&](float x, float y) { return ProbeObject("FieldProbe", "At", {BoxFloat(x), BoxFloat(y)}); };
    auto walker = [&](float x, bool markerToTheRight) {
        return ProbeObject("WalkerProbe", "MakeWalker", {at(x, 0), BoxBool(markerToTheRight)});
    };
    MonoObject* shotOne = walker(10, false);
    MonoObject* bombedOne = walker(30, true);
    MonoObject* blastedOne = walker(50, true);
    auto walkers = [&]
    {
        std::string states;
        for (MonoObject* each : {shotOne, bombedOne, blastedOne})
            states += Probe("WalkerProbe", "WalkerState", {each}) + (each != blastedOne ? " | " : "");
        return states;
    };
    auto ragdolls = [&] { return Probe("WalkerProbe", "Ragdolls"); };
    for (int frame = 0; frame < 3; ++frame)
        RunFrame(0.05F);
    EXPECT_EQ(walkers(), "x 10 facing True armed True time 2 | x 30 facing False armed True time 2 | "
                         "x 50 facing False armed True time 2");
    EXPECT_EQ(ragdolls(), " score 0 targets 3 won False");
    for (int frame = 0; frame < 5; ++frame)
        RunFrame(0.2F);
    EXPECT_EQ(walkers(), "x 9.1 facing True armed True time 2 | x 30.9 facing False armed True time 2 | "
                         "x 50.9 facing False armed True time 2");
    for (int frame = 0; frame < 6; ++frame)
        RunFrame(0.2F);
    const std::string arrived = "x 8.16 facing True armed True time 2 | x 31.84 facing False armed True time 2 | "
                                "x 51.84 facing False armed True time 2";
    EXPECT_EQ(walkers(), arrived);

    // Shots wait out of reach; the explosion is the bomb's own, 2.5 units above the walker it catches.
    auto makeShot = [&](const char* kind, float x, float y) {
        return ProbeObject("FieldProbe", "MakeShot", {ManagedString(kind), at(x, y)});
    };
    auto body = [&](const char* name, int layer, float x, bool withBody)
    {
        return ProbeObject("FieldProbe", "Body",
                           {ManagedString(name), BoxInt(layer), at(x, 20), BoxBool(withBody), BoxBool(false)});
    };
    auto enter = [&](MonoObject* trigger, MonoObject* other) { Probe("FieldProbe", "Enter", {trigger, other}); };
    MonoObject* plain = makeShot("Shot", 10, 20);
    MonoObject* late = makeShot("BombShot", 20, 20);
    MonoObject* running = makeShot("BombShot", 30, 20);
    MonoObject* exploding = makeShot("BombShot", 51.84F, 2.5F);
    MonoObject* ghost = body("Ghost", 14, 40, true);
    MonoObject* loose = body("Loose", 0, 60, false);
    RunFrame(0.05F);
    enter(shotOne, ghost);
    enter(shotOne, loose);
    EXPECT_EQ(walkers() + " |" + ragdolls(), arrived + " | score 0 targets 3 won False");
    enter(shotOne, plain);
    enter(shotOne, late);
    enter(bombedOne, running);
    enter(exploding, blastedOne);
    EXPECT_EQ(walkers(), "x 8.16 facing True armed False time 2 | x 31.84 facing False armed False time 2 | "
                         "x 51.84 facing False armed False time 2");
    EXPECT_EQ(ragdolls(), "8.16,0.5 alive shell True 31.84,0.5 alive shell True 51.84,0.5 alive shell True "
                          "score 0 targets 3 won False");
    RunFrame(0.05F);
    EXPECT_EQ(walkers() + " | " + ragdolls(), "gone | gone | gone | 8.16,0.5 alive shell False 31.84,0.5 dead shell "
                                              "False 51.84,0.5 dead shell False score 3000 targets 1 won False");
    RunFrame(0.6F);
    Probe("WalkerProbe", "ShootRagdolls");
    EXPECT_EQ(ragdolls(), "8.16,0.5 dead shell False 31.84,0.5 dead shell False 51.84,0.5 dead shell False "
                          "score 4000 targets 0 won True");
}
