#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

class GameLiterals;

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
    int threeStarLimit = 0;        // most shots for three stars
    std::string fileText;          // the level file (a JSON array of object entries)
    std::string introduces;        // the element this level brings in alone (LevelRules::Introduction), or empty
    std::vector<PlannedShot> plan; // fires the level's first shots in order and wins it
};

// Makes every level of every pack and world from a level recipe (Content/Game/Levels.json documents its
// fields) and the game's literals (world names, level names, level-file keys, shot prefabs). Each level draws
// from its own random stream, seeded by the recipe's seed, its pack, world and index, so a level does not change
// when another one does. The rules: each world brings in its elements one at a time, each alone with one target
// in its own level, then mixes them into its later levels and the later worlds; apart from those levels the
// target counts never fall as the index grows; world w may use the first w + 1 shot kinds; every target can be
// hit from the launcher by a straight line or a line with one bounce in the generator's flat model
// (LevelModel.h), and every level is closed by four walls. Each level records a plan that wins it (a shot into
// a barrel for the targets around it, one shot a hit for the others, the walkers last once they stand); its
// star limits leave a margin over the plan's shot count. False with a message when the recipe is bad or a level
// cannot be made.
bool GenerateLevels(const nlohmann::json& recipe, const GameLiterals& literals, std::vector<GeneratedLevel>& levels,
                    std::string& error);

// The level table: name, two-star limit and three-star limit of every level, one field per line (LF).
std::string MakeLevelTable(const std::vector<GeneratedLevel>& levels, const GameLiterals& literals);

// A level's plan as JSON text: { "level", "threeStarLimit", "shots": [{ "x", "y", "notBefore" }] }.
std::string MakePlanText(const GeneratedLevel& level);
