#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

class GameLiterals;
struct LevelRules;

// One shot of a level's planned solution: the direction to fire (from the launcher toward the aim point, in
// field units) and the earliest time to fire it, in seconds after the level starts (a walker must have arrived).
struct PlannedShot
{
    double aimX = 0, aimY = 0;
    double notBefore = 0;
};

// One generated level: its resource name, its place, its file text, its star limits and how to win it.
struct GeneratedLevel
{
    std::string name; // the level's resource name, also its entry in the level table
    int pack = 0;     // 0-based
    int world = 0;    // 0-based
    int index = 0;    // 0-based within the world
    int targets = 0;
    int shots = 0;
    int twoStarLimit = 0;          // most shots for two stars
    int threeStarLimit = 0;        // most shots for three stars: the plan's
    std::string fileText;          // the level file (a JSON array of object entries)
    std::string introduces;        // the element this level brings in alone (LevelRules::Introduction), or empty
    std::vector<PlannedShot> plan; // fires the level's first shots in order and wins it
    std::string layoutDigest;      // what its layout looks like (LayoutDigest), distinct within its world
};

// Makes every level of every pack and world from a level recipe (Content/Game/Levels.json documents its
// fields) and the game's literals (world names, level names, level-file keys, shot prefabs). Each level draws
// from its own random stream, seeded by the recipe's seed, its pack, world and index, so a level does not change
// when another one does. The rules: each world brings in its elements one at a time, each alone with one target
// in its own level, laid out so that the element is on the planned way to win and, in the generator's flat model
// (LevelModel.h), the level solver's proof holds (LevelLayout::BuildIntroduction). The other levels mix in everything
// brought in so far, their target counts following the world's steps; world w may use the first w + 1 shot kinds;
// every target can be hit from the launcher by a straight line or a line with one bounce in the flat model, and
// every level is closed by four walls; no two levels of a world share a layout digest. Each level records a plan
// that wins it (a shot into a barrel for the targets around it, one shot a hit for the others, the walkers last
// once they stand); three stars ask for the plan's shot count, two for a little more. False with a message when
// the recipe is bad or a level cannot be made.
bool GenerateLevels(const nlohmann::json& recipe, const GameLiterals& literals, std::vector<GeneratedLevel>& levels,
                    std::string& error);

// The level table: name, two-star limit and three-star limit of every level, one field per line (LF).
std::string MakeLevelTable(const std::vector<GeneratedLevel>& levels, const GameLiterals& literals);

// A digest of what a level file shows: each object's kind, the two-unit cell of its centre and, for boxes, their
// size in whole units; walls and the shot list left out. Levels that look alike share it.
std::string LayoutDigest(const LevelRules& rules, const GameLiterals& literals, const std::string& fileText);

// A level's plan as JSON text: { "level", "threeStarLimit", "shots": [{ "x", "y", "notBefore" }] }.
std::string MakePlanText(const GeneratedLevel& level);
