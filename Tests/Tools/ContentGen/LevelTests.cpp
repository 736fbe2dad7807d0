#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "Tools/ContentGen/Generators/GameLiterals.h"
#include "Tools/ContentGen/Generators/LevelFileCheck.h"
#include "Tools/ContentGen/Generators/LevelGenerator.h"
#include "Tools/ContentGen/Generators/LevelModel.h"
#include "Tools/ContentGen/Generators/LevelRules.h"

namespace
{
nlohmann::json ReadContentJson(const char* name)
{
    std::ifstream in(std::string(OXBEL_SOURCE_DIR) + "/Content/Game/" + name);
    return nlohmann::json::parse(in, nullptr, false, true);
}

GameLiterals ContentLiterals()
{
    GameLiterals literals;
    std::string error;
    EXPECT_TRUE(literals.Load(ReadContentJson("Literals.json"), error)) << error;
    return literals;
}

// A small field: 20 x 10 inside, launcher at the bottom left.
LevelModel SmallField()
{
    return LevelModel({-10, -5, 10, 5}, {-8, -4}, 0.25);
}

// A level entry of the kind at (x, y), unturned.
nlohmann::json LevelEntryAt(const char* name, double x, double y)
{
    return {{"name", name}, {"x", x}, {"y", y}, {"z", 0}, {"rx", 0}, {"ry", 0}, {"rz", 0}, {"rw", 1}};
}

// The same moving to (toX, toY) in the given seconds.
nlohmann::json MovingLevelEntry(const char* name, double x, double y, double toX, double toY, double seconds)
{
    nlohmann::json entry = LevelEntryAt(name, x, y);
    entry.update({{"tx", toX}, {"ty", toY}, {"tz", 0}, {"time", seconds}});
    return entry;
}

// The same with its switch at (x, y).
nlohmann::json LevelEntryWithSwitch(nlohmann::json entry, double x, double y)
{
    entry.update({{"ax", x}, {"ay", y}, {"az", 0}});
    return entry;
}

// A change to a level that adds the entry.
std::function<void(nlohmann::json&)> AddLevelEntry(nlohmann::json entry)
{
    return [entry](nlohmann::json& level) { level.push_back(entry); };
}
} // namespace

TEST(LevelModel, ABoxHidesATargetFromTheDirectLineButABounceCanStillReachIt)
{
    LevelModel model = SmallField();
    const LevelModel::Vec2 target{8, -4};
    EXPECT_TRUE(model.CanReachDirectly(target));
    // A wall-like box between launcher and target, open above: the ceiling bounce goes over it.
    model.AddObstacle({-1, -5, 1, 2});
    EXPECT_FALSE(model.CanReachDirectly(target));
    EXPECT_TRUE(model.CanReachWithOneBounce(target));
    // Closed to the ceiling: no line with at most one bounce remains.
    model.AddObstacle({-1, 1.9, 1, 5});
    EXPECT_FALSE(model.CanReach(target));
}

// A prop that takes the shot hides what lies behind it like a box does, though a line into the prop itself
// reaches it; the aim for a hidden target is the bounce point, well inside its mirror.
TEST(LevelModel, AbsorbersBlockLinesWithoutBouncesAndTheAimFollowsTheLine)
{
    const LevelModel::Vec2 target{8, -4};
    LevelModel model = SmallField();
    LevelModel::Vec2 aim;
    ASSERT_TRUE(model.FindAim(target, aim));
    EXPECT_EQ(aim.x, target.x);
    EXPECT_EQ(aim.y, target.y);
    model.AddObstacle({-1, -5, 1, 2});
    ASSERT_TRUE(model.FindAim(target, aim));
    EXPECT_NEAR(aim.y, 5 - 0.25, 1e-9) << "the ceiling's bounce point, where the shot's centre turns";
    EXPECT_GT(aim.x, -1);
    EXPECT_LT(aim.x, 8);
    LevelModel absorbing = SmallField();
    absorbing.AddAbsorber({-1, -5, 1, 2});
    EXPECT_FALSE(absorbing.CanReachDirectly(target));
    EXPECT_TRUE(absorbing.CanReachDirectly({0, -3})) << "a line into the prop reaches it";
    absorbing.AddAbsorber({-5, -4.5, -4, -3.5});
    EXPECT_FALSE(absorbing.CanReachDirectly({0, -3})) << "another prop on the way takes the shot first";
    EXPECT_TRUE(absorbing.CanReachWithOneBounce(target)) << "the ceiling still turns the shot";
    absorbing.AddAbsorber({-1, 1.9, 1, 5});
    EXPECT_FALSE(absorbing.FindAim(target, aim));
}

// A line that meets a wall or a box head-on comes back along itself after its first bounce (a switch there would
// toggle twice); a slanted one leaves; a prop that takes the shot sends nothing back.
TEST(LevelModel, AShotComesBackThroughAPointOnlyWhenItsFirstBounceTurnsItBack)
{
    struct Case
    {
        const char* what;
        LevelModel::Vec2 point;
        bool withBox, boxAbsorbs, comesBack;
    };
    const Case kCases[] = {
        {"straight up to the ceiling", {-8, 2}, false, false, true},
        {"nearly straight up", {-7.9, 2}, false, false, true},
        {"slanted to the ceiling", {-2, 2}, false, false, false},
        {"head-on into a box", {-4, -4}, true, false, true},
        {"head-on into a prop", {-4, -4}, true, true, false},
    };
    for (const Case& c : kCases)
    {
        LevelModel model = SmallField();
        if (c.withBox)
            c.boxAbsorbs ? model.AddAbsorber({-1, -5, 1, 2}) : model.AddObstacle({-1, -5, 1, 2});
        EXPECT_EQ(model.ComesBackTo(c.point, 1.0), c.comesBack) << c.what;
    }
}

// A bounce off a box's side keeps the shot's radius from the side's ends: nearer, the shot would meet the corner.
TEST(LevelModel, ABounceOffABoxKeepsTheShotsRadiusFromTheSidesEnds)
{
    LevelModel model = SmallField();
    model.AddObstacle({0, -5, 1, -2});  // hides the floor's right half from the launcher
    model.AddAbsorber({-10, 3, 10, 5}); // takes every line to the ceiling
    model.AddObstacle({-1.6, 1, 4, 2}); // its underside is the only mirror left
    LevelModel::Vec2 aim;
    ASSERT_TRUE(model.FindAim({6, -4}, aim));
    EXPECT_NEAR(aim.x, -1.0, 1e-9);
    EXPECT_NEAR(aim.y, 0.75, 1e-9);
    EXPECT_FALSE(model.CanReach({5, -4})) << "its bounce would be a tenth of a unit from the underside's end";
}

// The room planned lines keep beyond the shot's radius does not move a bounce: the real shot turns where its
// centre comes within its radius of the surface, and a plan that turned it the room's width earlier sent it past
// its target (a ceiling bounce meant for a capped target's body met its cap). The room still keeps the lines off
// everything else.
TEST(LevelModel, ABounceTurnsAtTheShotsRadiusWhateverRoomTheLinesKeep)
{
    struct Case
    {
        const char* what;
        LevelModel::Vec2 target, bounce;
    };
    const Case kCases[] = {
        {"off the ceiling", {8, -4}, {0, 4.75}},
        {"off a block's underside", {6, -4}, {-1.0, 0.75}},
    };
    for (const Case& c : kCases)
        for (double clearance : {0.0, 0.3})
        {
            LevelModel model({-10, -5, 10, 5}, {-8, -4}, 0.25, clearance);
            model.AddObstacle({0, -5, 1, -2});
            if (c.bounce.y < 4)
            {
                model.AddAbsorber({-10, 3, 10, 5});
                model.AddObstacle({-1.6, 1, 4, 2});
            }
            LevelModel::Vec2 aim;
            ASSERT_TRUE(model.FindAim(c.target, aim)) << c.what << ", clearance " << clearance;
            EXPECT_NEAR(aim.x, c.bounce.x, 1e-9) << c.what << ", clearance " << clearance;
            EXPECT_NEAR(aim.y, c.bounce.y, 1e-9) << c.what << ", clearance " << clearance;
        }
    // A prop whose corner lies 0.4 from the line up to the ceiling: clear of the shot, not of the room.
    for (double clearance : {0.0, 0.3})
    {
        LevelModel model({-10, -5, 10, 5}, {-8, -4}, 0.25, clearance);
        model.AddObstacle({0, -5, 1, -2});
        model.AddAbsorber({-3.705, -1, -3.0, 0.105});
        EXPECT_EQ(model.CanReach({8, -4}), clearance == 0) << "clearance " << clearance;
    }
}

// A slider's or platform's path blocks lines like a block, and a shot straight into it may come back, but no
// bounce is planned off it: what moves there was not always there when the shot came (p1w3l24 planned two
// bounces off a platform's underside at both ends of its travel).
TEST(LevelModel, AMoversPathBlocksLinesButOffersNoBounce)
{
    for (bool moves : {false, true})
    {
        LevelModel model = SmallField();
        model.AddObstacle({0, -5, 1, -2});
        model.AddAbsorber({-10, 3, 10, 5});
        const LevelModel::Box ledge{-1.6, 1, 4, 2};
        moves ? model.AddMover(ledge) : model.AddObstacle(ledge);
        EXPECT_EQ(model.CanReach({6, -4}), !moves) << "only the ledge's underside turns the shot there";
    }
    LevelModel model = SmallField();
    model.AddMover({-9, 0, -7, 1});
    EXPECT_TRUE(model.ComesBackTo({-8, -2}, 1.0)) << "head-on into the path";
}

TEST(LevelModel, BouncesNeedTheMirrorBetweenThemAndRoomForTheShot)
{
    LevelModel model = SmallField();
    // A target pressed into the corner is outside the shot's reach (its centre cannot come that close).
    EXPECT_FALSE(model.CanReach({9.9, 4.9}));
    // Behind a box whose only open side faces away: the bounce off the box's far side cannot be seen.
    model.AddObstacle({2, -5, 3, 5});
    EXPECT_FALSE(model.CanReach({6, 0}));
    // In front of it, targets stay reachable.
    EXPECT_TRUE(model.CanReach({0, 3}));
    LevelModel::Box box{0, 0, 2, 1};
    EXPECT_TRUE(box.Overlaps({1.9, 0.9, 3, 3}, 0));
    EXPECT_FALSE(box.Overlaps({2.1, 0, 3, 1}, 0));
    EXPECT_TRUE(box.Overlaps({2.1, 0, 3, 1}, 0.2));
}

// A shot's path turns off walls and boxes and ends in a prop; a box is hidden only when no straight line touches
// any of it, and a bounce off one named box can be asked for.
TEST(LevelModel, TracesShotsAndTellsWhatNoStraightLineTouches)
{
    LevelModel model = SmallField();
    // Straight right along y = -4: the right wall turns it back along itself.
    std::vector<LevelModel::Vec2> path = model.TraceShot({0, -4}, 3);
    ASSERT_EQ(path.size(), 4u);
    EXPECT_NEAR(path[1].x, 10 - 0.25, 1e-9);
    EXPECT_NEAR(path[2].x, -10 + 0.25, 1e-9);
    const LevelModel::Box onTheLine{4, -4.5, 5, -3.5}, offTheLine{4, 2, 5, 3};
    EXPECT_TRUE(model.PathTouches(path, onTheLine, 0));
    EXPECT_FALSE(model.PathTouches(path, offTheLine, 0));
    model.AddAbsorber({2, -5, 3, -3});
    path = model.TraceShot({0, -4}, 3);
    ASSERT_EQ(path.size(), 2u) << "the prop takes the shot";
    EXPECT_NEAR(path[1].x, 2 - 0.25, 1e-9);
    EXPECT_FALSE(model.PathTouches(path, onTheLine, 0));

    // A box standing behind a wall of blocks is hidden, its top showing over them is not.
    LevelModel walled = SmallField();
    walled.AddObstacle({0, -5, 1, 0});
    EXPECT_FALSE(walled.CanTouchDirectly({6, -5, 7, -3.4}));
    EXPECT_TRUE(walled.CanTouchDirectly({6, -5, 7, 4}));
    // The ceiling's bounce reaches the hidden box; off the wall of blocks it cannot.
    LevelModel::Vec2 aim;
    EXPECT_TRUE(walled.FindAim({6.5, -4.2}, aim));
    EXPECT_FALSE(walled.FindBounceOff({0, -5, 1, 0}, {6.5, -4.2}, aim));
    LevelModel roofed = SmallField();
    roofed.AddObstacle({-4, 1, 2, 2});
    ASSERT_TRUE(roofed.FindBounceOff({-4, 1, 2, 2}, {4, -4.2}, aim));
    EXPECT_NEAR(aim.y, 1 - 0.25, 1e-9) << "off the block's underside";
}

TEST(GameLiterals, NamesLevelsAndBuildsTheCollisionMatrix)
{
    GameLiterals literals = ContentLiterals();
    EXPECT_EQ(literals.LevelName(0, 0, 0), "p1w1l01");
    EXPECT_EQ(literals.LevelName(1, 3, 59), "p2w4l60");
    EXPECT_EQ(literals.GetLevelTableResource(), "LevelTable");
    EXPECT_EQ(literals.GetLevelTableSeparator(), '\n');
    EXPECT_EQ(literals.GetWorlds(), (std::vector<std::string>{"Meadow", "Harbor", "Quarry", "Glacier"}));
    EXPECT_EQ(literals.GetPackSuffixes()[1], "B");
    EXPECT_EQ(literals.Text("panels.pause"), "PausePanel");
    EXPECT_EQ(literals.Text("scenes.gameLow"), "GameLow");
    EXPECT_EQ(literals.GetLayers().at(15), "SwitchBody");
    const std::vector<uint32_t>& matrix = literals.GetCollisionMatrix();
    ASSERT_EQ(matrix.size(), 32u);
    auto collide = [&](int a, int b) { return (matrix[a] >> b & 1) != 0; };
    EXPECT_FALSE(collide(9, 9));
    EXPECT_TRUE(collide(9, 10));
    EXPECT_TRUE(collide(0, 0));
    for (int layer : {11, 12, 13})
        for (int other = 0; other < 32; ++other)
            EXPECT_FALSE(collide(layer, other) || collide(other, layer)) << layer << " " << other;
    for (const auto& [layer, name] : literals.GetLayers())
        EXPECT_EQ(name.find("example"), std::string::npos);
    for (const char* address : {"addresses.store", "addresses.webPage", "addresses.reviewPrefix"})
        EXPECT_NE(literals.Text(address).find(".example.invalid/"), std::string::npos) << address;
    const std::string csharp = literals.ToCSharp("GameLiterals");
    EXPECT_NE(csharp.find("public const string Pause = \"PausePanel\";"), std::string::npos);
    EXPECT_NE(csharp.find("public const string Separator = \"\\n\";"), std::string::npos);
    EXPECT_NE(
        csharp.find("public static readonly string[] Worlds = { \"Meadow\", \"Harbor\", \"Quarry\", \"Glacier\" };"),
        std::string::npos);
    EXPECT_NE(csharp.find("public const string _15 = \"SwitchBody\";"), std::string::npos);
}

TEST(GameLiterals, RefusesATableThatLacksWhatTheGameNeeds)
{
    const nlohmann::json good = ReadContentJson("Literals.json");
    struct Case
    {
        const char* path;
        nlohmann::json value;
        const char* message;
    };
    const Case cases[] = {
        {"/worlds", nlohmann::json::array({"A", "B"}), "\"worlds\""},
        {"/packSuffixes/1", "BB", "one-character"},
        {"/levelTable/separator", "", "\"separator\""},
        {"/levelName", "level{NN}", "{pack}"},
        {"/levelFile/positionY", "x", "\"positionY\""},
        {"/layers/7", "Low", "'7'"},
        {"/collisionsOff/0", nlohmann::json::array({9, 40}), "outside 0 to 31"},
    };
    for (const Case& c : cases)
    {
        nlohmann::json table = good;
        table[nlohmann::json::json_pointer(c.path)] = c.value;
        GameLiterals literals;
        std::string error;
        EXPECT_FALSE(literals.Load(table, error)) << c.path;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.path << ": " << error;
    }
}

// A shot that meets a box's corner turns off it as off a ball: met at 45 degrees, a level shot turns straight up.
TEST(LevelModel, AShotTurnsOffABoxsCornerAsOffABall)
{
    LevelModel model = SmallField();
    const double offset = 0.25 / std::sqrt(2.0);
    model.AddObstacle({2, -5, 3, -4 - offset});
    const std::vector<LevelModel::Vec2> path = model.TraceShot({0, -4}, 2);
    ASSERT_EQ(path.size(), 3u);
    EXPECT_NEAR(path[1].x, 2 - offset, 1e-9);
    EXPECT_NEAR(path[2].x, 2 - offset, 1e-9);
    EXPECT_NEAR(path[2].y, 5 - 0.25, 1e-9);
    // A shot that passes the corner a little over the shot's radius flies on.
    LevelModel passed = SmallField();
    passed.AddObstacle({2, -5, 3, -4.26});
    EXPECT_NEAR(passed.TraceShot({0, -4}, 1)[1].x, 10 - 0.25, 1e-9);
}

TEST(LevelFileCheck, RefusesLevelsThatBreakTheRules)
{
    const GameLiterals literals = ContentLiterals();
    LevelRules rules;
    std::string error;
    ASSERT_TRUE(rules.Read(ReadContentJson("Levels.json"), error)) << error;
    std::vector<GeneratedLevel> levels;
    ASSERT_TRUE(GenerateLevels(ReadContentJson("Levels.json"), literals, levels, error)) << error;
    const nlohmann::json good = nlohmann::json::parse(levels[5].fileText);
    // Entry 0 is the shot list, entries 1 to 4 the walls (left, right, floor, ceiling).
    struct Case
    {
        const char* name;
        std::function<void(nlohmann::json&)> change;
        const char* message;
    };
    const Case cases[] = {
        {"not JSON", [](nlohmann::json& level) { level = "["; }, "not a JSON array"},
        {"no name", [](nlohmann::json& level) { level[1].erase("name"); }, "entry 1"},
        {"unknown kind", [](nlohmann::json& level) { level[2]["name"] = "Dragon"; }, "'Dragon'"},
        {"text number", [](nlohmann::json& level) { level[1]["x"] = "-14.5"; }, ""},
        {"bad number", [](nlohmann::json& level) { level[1]["x"] = "1,5"; }, "\"x\" is not a number"},
        {"gap in the walls", [](nlohmann::json& level) { level[3]["sx"] = 20; }, "open"},
        {"no shot list", [](nlohmann::json& level) { level.erase(0); }, "no shot list"},
        {"short shot list", [](nlohmann::json& level) { level[0]["count"] = 9; }, "\"shot"},
        {"locked shot kind", [](nlohmann::json& level) { level[0]["shot0"] = "Shots/Bomb"; }, "does not have yet"},
        {"hidden target", AddLevelEntry(LevelEntryAt("ShelledTarget", 13.9, 8.9)),
         "(ShelledTarget): the target at (13.9"},
        {"hidden target in a barrel's blast",
         [](nlohmann::json& level)
         {
             level.push_back(LevelEntryAt("ShelledTarget", 13.9, 8.9));
             level.push_back(LevelEntryAt("Barrel", 11.5, 7.5));
         },
         ""},
        {"walker on the floor", AddLevelEntry(MovingLevelEntry("Walker", 5, -8.4, 8, -8.4, 3)), ""},
        {"walker in the air", AddLevelEntry(MovingLevelEntry("Walker", 5, 2, 8, 2, 3)),
         "(Walker): no floor or block carries the walker"},
        {"walker climbing", AddLevelEntry(MovingLevelEntry("Walker", 5, -8.4, 8, -6, 3)), "walks level"},
        {"switch out of reach",
         AddLevelEntry(LevelEntryWithSwitch(MovingLevelEntry("Platform", 0, 0, 2, 0, 2), 13.9, 8.9)),
         "(Platform): the switch at"},
    };
    for (const Case& c : cases)
    {
        nlohmann::json level = good;
        c.change(level);
        LevelFileSummary summary;
        const std::string text = level.is_string() ? level.get<std::string>() : level.dump();
        const bool accepted = CheckLevelFile(rules, literals, 0, text, summary, error);
        EXPECT_EQ(accepted, *c.message == 0) << c.name << ": " << error;
        if (!accepted)
        {
            EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
        }
    }
}
