// Shots, props, switches and targets on the playing field: their rules, driven by physics messages.
#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Shaders/Material.h"
#include "Tests/Scripts/Game/GameScriptTest.h"
#include "Tests/Support/LogCapture.h"

namespace
{
class FieldTest : public GameScriptTest
{
protected:
    std::string Field(const char* method, std::vector<MonoObject*> arguments = {})
    {
        return Probe("FieldProbe", method, std::move(arguments));
    }
    MonoObject* Make(const char* method, std::vector<MonoObject*> arguments = {})
    {
        return ProbeObject("FieldProbe", method, std::move(arguments));
    }
    MonoObject* Position(float x, float y = 0) { return Make("At", {BoxFloat(x), BoxFloat(y)}); }
    MonoObject* MakeShot(const char* kind, float x) { return Make("MakeShot", {ManagedString(kind), Position(x)}); }
    MonoObject* Body(const char* name, int layer, float x, bool withBody)
    {
        return Make("Body", {ManagedString(name), BoxInt(layer), Position(x), BoxBool(withBody), BoxBool(false)});
    }
    // Score keeper, target registry, shot list and a level controller over an empty level.
    void MakeLevelScene()
    {
        SetTextResource("probe.emptylevel", "[]");
        SetTextResource("LevelTable", "probe.emptylevel\n1\n2\n");
        Field("MakeLevelScene");
    }
    void Touch(MonoObject* receiver, MonoObject* other) { Field("Touch", {receiver, other}); }
    void Enter(MonoObject* trigger, MonoObject* other) { Field("Enter", {trigger, other}); }
};
} // namespace

// What a level leaves behind: once its scene is destroyed, the level's singletons (controller, score keeper,
// target registry, shot list, scene flash, queue anchor, camera shake, panel navigator) hold none of its
// destroyed objects in static fields, which would keep them and everything they hold loaded after a level load;
// and the live game objects, behaviours, materials and meshes are those from before the level.
TEST_F(FieldTest, ALevelLeavesNoObjectsMaterialsOrMeshesBehind)
{
    const int kCounted[] = {ClassID(GameObject), ClassID(MonoBehaviour), ClassID(Material), ClassID(Mesh)};
    auto counts = [&]
    {
        std::vector<int> result;
        for (int classID : kCounted)
            result.push_back(FindObjectsOfType(classID, nullptr));
        return result;
    };
    std::vector<Object*> earlier;
    FindObjectsOfType(ClassID(GameObject), &earlier);
    const std::vector<int> before = counts();

    MakeLevelScene();
    Field("MakeLevelSingletons");
    RunFrame();
    RunFrame(0.1F);
    std::vector<Object*> level;
    FindObjectsOfType(ClassID(GameObject), &level);
    std::vector<int> levelIDs;
    for (Object* gameObject : level)
        if (std::find(earlier.begin(), earlier.end(), gameObject) == earlier.end())
            levelIDs.push_back(gameObject->GetInstanceID());
    ASSERT_GE(levelIDs.size(), 8u);
    // Destroying a parent takes its children with it: each is looked up again first.
    for (int id : levelIDs)
        if (Object* gameObject = InstanceIDToObject(id))
            DestroyObjectImmediate(gameObject, true);
    RunFrame();
    EXPECT_EQ(Field("StaticsHoldingDestroyedObjects"), "");
    EXPECT_EQ(counts(), before);
}

// Impacts closer together than 0.005 s count once; surfaces of layer 8 take no hit effect; the tenth counted
// impact spends the shot, which leaves the live shots.
TEST_F(FieldTest, ShotsCountImpactsAndAreSpentAtTheLimit)
{
    MonoObject* shot = MakeShot("Shot", 0);
    MonoObject* wall = Body("Wall", 0, 20, false);
    MonoObject* plain = Body("Plain", 8, 40, false);
    RunFrame();
    Touch(shot, wall);
    Touch(shot, wall);
    EXPECT_EQ(Field("ShotState", {shot}), "bounces 1 sparks 2 booms 0 live True");
    for (int impact = 2; impact < 10; ++impact)
    {
        RunFrame();
        Touch(shot, plain);
    }
    EXPECT_EQ(Field("ShotState", {shot}), "bounces 9 sparks 2 booms 0 live True");
    RunFrame();
    Touch(shot, plain);
    RunFrame();
    EXPECT_EQ(Field("ShotState", {shot}), "gone sparks 2 booms 0 live False");
}

// A shot that would stay in play for ever is spent: one at rest after a second of it, one in flight once it is
// beyond the main camera's view (20 units wide around the origin) by more than a quarter of it. A shot in flight
// within that stays in play however long it flies.
TEST_F(FieldTest, AShotAtRestOrOutOfTheFieldIsSpent)
{
    MonoObject* resting = MakeShot("Shot", 0);
    RunFrame();
    for (int frame = 0; frame < 9; ++frame)
        RunFrame(0.1F);
    EXPECT_EQ(Field("ShotState", {resting}), "bounces 0 sparks 0 booms 0 live True");
    RunFrame(0.2F);
    RunFrame();
    EXPECT_EQ(Field("ShotState", {resting}), "gone sparks 0 booms 0 live False");

    MakeMainCamera();
    MonoObject* flying = MakeShot("Shot", -10);
    Field("Release", {flying});
    RunFrame();
    // 25 units a second from the view's left edge: past its right edge after 0.8 s, past the margin after 1 s.
    for (int frame = 0; frame < 9; ++frame)
        RunFrame(0.1F);
    EXPECT_EQ(Field("ShotState", {flying}), "bounces 0 sparks 0 booms 0 live True");
    RunFrame(0.2F);
    RunFrame();
    EXPECT_EQ(Field("ShotState", {flying}), "gone sparks 0 booms 0 live False");
}

// A bomb explodes and is spent at its third counted impact; one whose trigger touches targets explodes once
// and is spent without a counted impact; the blast knocks targets out (1500 points each).
TEST_F(FieldTest, BombsExplodeOnceAndHitTargetsAround)
{
    MakeLevelScene();
    MonoObject* bomb = MakeShot("BombShot", 0);
    MonoObject* target = Make("MakeTarget", {Position(2), BoxBool(false), BoxBool(false)});
    MonoObject* wall = Body("Wall", 0, 20, false);
    RunFrame(0.6F);
    Touch(bomb, wall);
    RunFrame();
    Touch(bomb, wall);
    RunFrame();
    EXPECT_EQ(Field("ShotState", {bomb}), "bounces 2 sparks 2 booms 0 live True");
    Touch(bomb, wall);
    RunFrame();
    EXPECT_EQ(Field("ShotState", {bomb}), "gone sparks 3 booms 1 live False");
    EXPECT_EQ(Field("TargetState", {target}), "dead shell False cap False eye False spot False score 1500 targets 0");

    MonoObject* second = MakeShot("BombShot", 40);
    MonoObject* first = Make("MakeTarget", {Position(42), BoxBool(false), BoxBool(false)});
    MonoObject* other = Make("MakeTarget", {Position(38), BoxBool(false), BoxBool(false)});
    RunFrame(0.6F);
    Enter(second, first);
    Enter(second, other);
    RunFrame();
    EXPECT_EQ(Field("ShotState", {second}), "gone sparks 3 booms 2 live False");
    EXPECT_EQ(Field("TargetState", {other}), "dead shell False cap False eye False spot False score 4500 targets 0");
}

// The explosive a shot runs into blows up at once and spends the shot; one in its radius follows 0.25 s later;
// each explodes once. A touch by anything but a shot does nothing.
TEST_F(FieldTest, ExplosivesChainAfterAQuarterSecond)
{
    MonoObject* first = Make("MakeExplosive", {Position(100)});
    MonoObject* second = Make("MakeExplosive", {Position(102)});
    MonoObject* shot = MakeShot("Shot", 101);
    MonoObject* block = Body("Block", 0, 98, true);
    RunFrame();
    Touch(first, block);
    RunFrame();
    EXPECT_EQ(Field("Count", {ManagedString("Barrel")}), "2");
    Touch(first, shot);
    RunFrame(0.1F);
    EXPECT_EQ(Field("Count", {ManagedString("Barrel")}) + Field("ShotState", {shot}),
              "1gone sparks 0 booms 1 live False");
    RunFrame(0.1F);
    EXPECT_EQ(Field("Count", {ManagedString("Barrel")}), "1");
    RunFrame(0.1F);
    RunFrame();
    EXPECT_EQ(Field("Count", {ManagedString("Barrel")}) + " " + Field("Count", {ManagedString("Boom(Clone)")}), "0 2");
    (void)second;
}

// A crate breaks at the first touch of a body in the shot layer, shot or not: its debris appears in its place
// and the shot that broke it is spent; a second shot in the same step finds it broken and bounces off. A stopper
// spends every shot at its first touch, a bomb without exploding, and leaves other bodies of the shot layer be.
// Bodies of other layers touch either in vain.
TEST_F(FieldTest, CratesBreakOnceAndStoppersSpendShotsAtOnce)
{
    struct Case
    {
        const char* prop;
        std::vector<const char*> touching;
        const char* expected;
    };
    const Case cases[] = {
        {"Breakable", {"Shot"}, "broken debris 1 gone live "},
        {"Breakable", {"Shot", "Shot"}, "broken debris 1 gone stays live Shot"},
        {"Breakable", {"Pebble"}, "broken debris 1 stays live "},
        {"Breakable", {"Block", "Plain"}, "standing debris 0 stays stays live "},
        {"ShotStopper", {"Shot", "BombShot"}, "standing debris 0 gone gone live "},
        {"ShotStopper", {"Pebble", "Block", "Plain"}, "standing debris 0 stays stays stays live "},
    };
    // Shots of their kind; a pebble is a body of the shot layer without a shot's script.
    auto toucher = [&](const std::string& kind, float x)
    {
        if (kind == "Shot" || kind == "BombShot")
            return MakeShot(kind.c_str(), x);
        return Body(kind.c_str(), kind == "Pebble" ? 9 : kind == "Plain" ? 8 : 0, x, kind != "Plain");
    };
    float x = 0;
    for (const Case& each : cases)
    {
        x += 10;
        Field("ResetLiveShots");
        MonoObject* prop = Make("MakeProp", {ManagedString(each.prop), Position(x)});
        std::vector<MonoObject*> bodies;
        for (const char* kind : each.touching)
            bodies.push_back(toucher(kind, x));
        RunFrame();
        for (MonoObject* body : bodies)
            Touch(prop, body);
        RunFrame();
        std::string state = Field("PropState", {prop, Position(x)});
        for (MonoObject* body : bodies)
            state += ' ' + Field("Presence", {body});
        EXPECT_EQ(state + " live " + Field("LiveShots"), each.expected) << each.prop << " at " << x;
    }
    EXPECT_EQ(Field("Count", {ManagedString("Boom(Clone)")}), "0");
}

// One pass of a body toggles a switch once (0.1 s), only shots and layer-15 bodies count, and a switch without a
// platform ignores everything. The platform's tween shows in each frame the progress reached by the frame before.
TEST_F(FieldTest, SwitchesToggleOncePerPass)
{
    MonoObject* toggle = Make("MakeSwitch", {Position(0), BoxBool(true)});
    MonoObject* lonely = Make("MakeSwitch", {Position(30), BoxBool(false)});
    MonoObject* shot = MakeShot("Shot", 10);
    MonoObject* block = Body("Block", 0, 20, true);
    MonoObject* mover = Body("Mover", 15, 25, true);
    RunFrame();
    Enter(toggle, shot);
    Enter(toggle, shot);
    RunFrame(0.05F);
    Enter(toggle, shot);
    EXPECT_EQ(Field("SwitchState", {toggle}), "True 0");
    RunFrame(0.1F);
    Enter(toggle, block);
    EXPECT_EQ(Field("SwitchState", {toggle}), "True 0.5");
    RunFrame(0.1F);
    EXPECT_EQ(Field("SwitchState", {toggle}), "True 1.5");
    Enter(toggle, mover);
    RunFrame(0.5F);
    RunFrame(0.5F);
    EXPECT_EQ(Field("SwitchState", {toggle}), "False 0.75");
    Enter(lonely, shot);
    EXPECT_EQ(Field("SwitchState", {lonely}), "False");
}

// A spreading shot at rest splits only once it moves, into two plain shots besides itself; a splitting shot
// splits into two at its first impact off layer 8 and is spent by it.
TEST_F(FieldTest, SpreadingAndSplittingShots)
{
    Field("ResetLiveShots");
    MonoObject* spread = Make("MakeSplitter", {ManagedString("SpreadShot"), Position(0)});
    RunFrame();
    RunFrame();
    EXPECT_EQ(Field("LiveShots"), "SpreadShot");
    Field("Release", {spread});
    RunFrame();
    RunFrame();
    EXPECT_EQ(Field("LiveShots"), "SpreadShot,Extra(Clone),Extra(Clone)");

    Field("ResetLiveShots");
    MonoObject* splitter = Make("MakeSplitter", {ManagedString("SplittingShot"), Position(50)});
    MonoObject* plain = Body("Plain", 8, 70, false);
    MonoObject* wall = Body("Wall", 0, 90, false);
    RunFrame();
    Touch(splitter, plain);
    RunFrame();
    EXPECT_EQ(Field("LiveShots"), "SplittingShot");
    Touch(splitter, wall);
    RunFrame();
    EXPECT_EQ(Field("LiveShots"), "Extra(Clone),Extra(Clone)");
}
