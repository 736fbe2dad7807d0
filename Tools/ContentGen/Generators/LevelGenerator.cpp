/*
 * Builds every level of both packs and all four worlds, one level at a time, each from its own
 * random stream seeded by the recipe seed, pack, world and index. For each level, MakeLevel tries
 * up to kLayoutAttempts layouts. Each attempt builds a LevelLayout, takes its plan, sets star
 * limits from the plan's length, picks shot kinds and matches them to the plan's steps, then
 * writes the level file as an ordered JSON array: shot list first, then four walls, then the
 * placed objects. An attempt is rejected if its layout digest repeats one already taken in the
 * same world, or if CheckLevelFile fails on the written text. The set of taken digests is shared
 * across a world's levels and grows only on success, so an earlier level claims its look first.
 */
#include "Tools/ContentGen/Generators/LevelGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include <nlohmann/json.hpp>

#include "Tools/ContentGen/Generators/GameLiterals.h"
#include "Tools/ContentGen/Generators/LevelFileCheck.h"
#include "Tools/ContentGen/Generators/LevelLayout.h"
#include "Tools/ContentGen/Generators/LevelModel.h"
#include "Tools/ContentGen/Generators/LevelRules.h"
#include "Tools/ContentGen/Generators/SeededRandom.h"

namespace
{
// Each attempt drops one block per 16 attempts (attempt / 16), so the last sixteen attempts run
// with three fewer blocks than the first sixteen, never below zero.
const int kLayoutAttempts = 64;

double Round3(double value)
{
    // Rounds to three decimals, e.g. 2.34567 → 2345.67 → 2346 → 2.346; a small negative such as
    // -0.0004 rounds to -0.0, which equals 0.0, so the ternary returns a positive zero.
    double rounded = std::round(value * 1000.0) / 1000.0;
    return rounded == 0.0 ? 0.0 : rounded; // no "-0"
}

// An entry's position and rotation keys: every level object has them.
nlohmann::ordered_json BaseEntry(const GameLiterals& literals, const std::string& name, double x, double y)
{
    // ordered_json keeps insertion order, so the keys appear in the file in the order they are set
    // here; the positions pass through Round3 like every other written coordinate.
    nlohmann::ordered_json entry;
    entry[literals.LevelKey("objectName")] = name;
    entry[literals.LevelKey("positionX")] = Round3(x);
    entry[literals.LevelKey("positionY")] = Round3(y);
    entry[literals.LevelKey("positionZ")] = 0;
    entry[literals.LevelKey("rotationX")] = 0;
    entry[literals.LevelKey("rotationY")] = 0;
    entry[literals.LevelKey("rotationZ")] = 0;
    entry[literals.LevelKey("rotationW")] = 1;
    return entry;
}

nlohmann::ordered_json BoxEntry(const GameLiterals& literals, const std::string& name, const LevelModel::Box& box,
                                double depth)
{
    // Position is the box centre and size its full extent, e.g. left 2, right 6, bottom 0, top 1
    // gives position (4, 0.5) and size 4 × 1, with the centre offsets left at zero.
    nlohmann::ordered_json entry = BaseEntry(literals, name, (box.left + box.right) / 2, (box.bottom + box.top) / 2);
    entry[literals.LevelKey("sizeX")] = Round3(box.right - box.left);
    entry[literals.LevelKey("sizeY")] = Round3(box.top - box.bottom);
    entry[literals.LevelKey("sizeZ")] = Round3(depth);
    entry[literals.LevelKey("centerX")] = 0;
    entry[literals.LevelKey("centerY")] = 0;
    entry[literals.LevelKey("centerZ")] = 0;
    return entry;
}

// The four walls around the field; they overlap at the corners, so the field is closed.
void AddWalls(const LevelRules& rules, const GameLiterals& literals, nlohmann::ordered_json& entries)
{
    const LevelModel::Box& in = rules.inside;
    const double t = rules.wallThickness;
    // The side walls run from in.bottom - t to in.top + t and the floor and ceiling from in.left -
    // t to in.right + t, so each corner square is covered twice; with inside 0..20 and t = 1 the
    // left wall spans x -1..0 and y -1..21.
    const LevelModel::Box walls[] = {
        {in.left - t, in.bottom - t, in.left, in.top + t},
        {in.right, in.bottom - t, in.right + t, in.top + t},
        {in.left - t, in.bottom - t, in.right + t, in.bottom},
        {in.left - t, in.top, in.right + t, in.top + t},
    };
    for (const LevelModel::Box& wall : walls)
        entries.push_back(BoxEntry(literals, rules.wallName, wall, rules.depth));
}

// The shot kinds of a level: a level that brings in an element has plain shots only, or bombs only when the bomb is
// what it brings in; the others open with their world's newest kind and mix every kind unlocked so far.
std::vector<int> ChooseShotKinds(const LevelRules& rules, const GameLiterals& literals, const GeneratedLevel& level,
                                 SeededRandom& random)
{
    const std::vector<std::string>& shots = literals.GetShots();
    if (!level.introduces.empty())
    {
        // The bomb's kind index is its position in the game's shot prefab list.
        const long bomb = std::find(shots.begin(), shots.end(), rules.bombShot) - shots.begin();
        // An introduction level fills all level.shots slots with one kind: index 0, unless the
        // element it brings in is "Bomb".
        return std::vector<int>(static_cast<size_t>(level.shots),
                                level.introduces == "Bomb" ? static_cast<int>(bomb) : 0);
    }
    // The newest kind is the world index capped at the last prefab index: world 2 with four
    // prefabs gives 2, world 3 with two prefabs gives 1.
    const int newest = std::min(level.world, static_cast<int>(shots.size()) - 1);
    std::vector<int> kinds;
    for (int i = 0; i < level.shots; ++i)
        kinds.push_back(i == 0 ? newest : random.RangeInt(0, newest));
    return kinds;
}

// Gives each of the plan's steps, in firing order, a shot that can carry it: a splitting shot breaks up at its
// first bounce, so it takes only straight lines; a bomb falls, so it takes only targets a clear arc reaches.
// Steps are taken in order where they fit, a later one moving up when the next shot cannot carry the next step.
bool AssignShots(const LevelRules& rules, const GameLiterals& literals, const LevelLayout& layout,
                 std::vector<PlanStep> steps, const std::vector<int>& kinds, std::vector<PlannedShot>& plan)
{
    // steps is taken by value so assigned steps can be erased here without touching the caller's
    // plan.
    plan.clear();
    // Each pass uses up one shot from kinds. The pass fails when the shots run out before the
    // steps, or when the current shot fits no remaining step. Shots left over after the last step
    // stay in the shot list but get no planned aim.
    for (size_t shot = 0; !steps.empty(); ++shot)
    {
        if (shot >= kinds.size())
            return false;
        const std::string& kind = literals.GetShots()[static_cast<size_t>(kinds[shot])];
        bool assigned = false;
        // The scan starts from the front, so the earliest fitting step is taken: with steps
        // [bounce A, straight B] and kinds [straight-only, plain], shot 0 skips A and takes B, and
        // shot 1 takes A.
        for (size_t i = 0; i < steps.size() && !assigned; ++i)
        {
            LevelModel::Vec2 aim = steps[i].aim;
            if (kind == rules.straightOnlyShot && !steps[i].direct)
                continue;
            // For a bomb, FindBombAim replaces aim with a launch direction. The model from
            // BombModel also lets the other targets and walkers stop the falling shot.
            if (kind == rules.bombShot && !FindBombAim(rules, layout.BombModel(steps[i]), steps[i].point, aim))
                continue;
            // Aim and time are rounded to three decimals like the file's numbers.
            plan.push_back({Round3(aim.x), Round3(aim.y), Round3(steps[i].notBefore)});
            // The step is erased only after its entry is pushed. The assigned flag then ends the
            // inner loop before the shifted index is used.
            steps.erase(steps.begin() + static_cast<long>(i));
            assigned = true;
        }
        if (!assigned)
            return false;
    }
    return true;
}

nlohmann::ordered_json ShotListEntry(const GameLiterals& literals, const std::vector<int>& kinds)
{
    nlohmann::ordered_json entry;
    // The shot list's object name and keys come from the literals: shotCount, then one key per
    // shot made of shotPrefix and its 0-based index, each holding that kind's prefab name.
    entry[literals.LevelKey("objectName")] = literals.LevelKey("shotList");
    entry[literals.LevelKey("shotCount")] = kinds.size();
    for (size_t i = 0; i < kinds.size(); ++i)
        entry[literals.LevelKey("shotPrefix") + std::to_string(i)] = literals.GetShots()[static_cast<size_t>(kinds[i])];
    return entry;
}

std::string WriteLevelFile(const LevelRules& rules, const GameLiterals& literals, const std::vector<Placed>& objects,
                           const nlohmann::ordered_json& shotList)
{
    // The order in the file is shot list, the four walls, then the objects in the order the layout
    // placed them.
    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    entries.push_back(shotList);
    AddWalls(rules, literals, entries);
    for (const Placed& object : objects)
    {
        const LevelModel::Vec2 center = CenterOf(object.box);
        // Only Box entries (blocks) carry a size; every other kind is written at its centre with
        // no size keys.
        if (object.entry == Placed::Entry::Box)
            entries.push_back(BoxEntry(literals, object.name, object.box, rules.depth));
        else
        {
            nlohmann::ordered_json entry = BaseEntry(literals, object.name, center.x, center.y);
            // Slide, Platform and Walker entries get a target at the centre shifted sideways by
            // the signed travel, e.g. a walker at x 10 with travel -3 gets target x 7, and a move
            // time.
            if (object.entry != Placed::Entry::Plain)
            {
                entry[literals.LevelKey("targetX")] = Round3(center.x + object.travel);
                entry[literals.LevelKey("targetY")] = Round3(center.y);
                entry[literals.LevelKey("targetZ")] = 0;
                entry[literals.LevelKey("moveTime")] = Round3(object.moveTime);
            }
            // A platform also records its switch position as its anchor.
            if (object.entry == Placed::Entry::Platform)
            {
                entry[literals.LevelKey("anchorX")] = Round3(object.switchAt.x);
                entry[literals.LevelKey("anchorY")] = Round3(object.switchAt.y);
                entry[literals.LevelKey("anchorZ")] = 0;
            }
            entries.push_back(entry);
        }
    }
    // dump(1) indents each level of the array by one space, and the text ends with a newline.
    return entries.dump(1) + "\n";
}

// Three stars for the plan's shots, two for a little more; the shot list holds the recipe's extra shots beyond
// that.
void SetStarLimits(const LevelRules& rules, GeneratedLevel& level, int planned)
{
    // With a 5-shot plan, three stars need 5 shots, two stars need 5 + 1 + 5/4 = 7, and the shot
    // list holds 7 + extraShots. Integer division makes a 3-shot plan give 4. This must run before
    // ChooseShotKinds, which sizes the shot list from level.shots.
    level.threeStarLimit = planned;
    level.twoStarLimit = planned + 1 + planned / 4;
    level.shots = level.twoStarLimit + rules.extraShots;
}

bool MakeLevel(const LevelRules& rules, const GameLiterals& literals, std::set<std::string>& worldLayouts,
               GeneratedLevel& level, std::string& error)
{
    const LevelRules::WorldRules& world = rules.worlds[static_cast<size_t>(level.world)];
    const int steps = rules.levelsPerWorld;
    // An empty result means this is an ordinary level rather than an introduction.
    level.introduces = rules.IntroducedAt(level.world, level.index);
    // An introduction level has a single target; other levels take the world's count for this
    // index plus the pack's bonus.
    level.targets = level.introduces.empty()
                        ? world.TargetsAt(level.index) + rules.packTargetBonus[static_cast<size_t>(level.pack)]
                        : 1;
    // The block count grows linearly with the index in integer steps: with min 2, max 5 and 10
    // levels, index 0 gives 2 and index 9 gives 2 + 9·4/10 = 5.
    const int blocks = world.minBlocks + level.index * (world.maxBlocks - world.minBlocks + 1) / steps;
    // The seed chains pack, world and index, so a level's stream depends only on the recipe seed
    // and its own place.
    uint64_t seed = SeededRandom::Combine(
        SeededRandom::Combine(SeededRandom::Combine(rules.seed, static_cast<uint64_t>(level.pack)),
                              static_cast<uint64_t>(level.world)),
        static_cast<uint64_t>(level.index));
    std::string lastProblem = "no room";
    for (int attempt = 0; attempt < kLayoutAttempts; ++attempt)
    {
        // Each attempt has its own stream from the level seed and the attempt number, so an
        // attempt's layout does not depend on how earlier attempts used their draws.
        SeededRandom random(SeededRandom::Combine(seed, static_cast<uint64_t>(attempt)));
        LevelLayout layout(rules, level.world, level.index, random);
        // Later attempts drop blocks: fewer obstacles leave more room and more lines.
        const int blockCount = std::max(0, blocks - attempt / 16);
        // A failed build leaves lastProblem as it was.
        if (!(level.introduces.empty() ? layout.Build(level.targets, blockCount)
                                       : layout.BuildIntroduction(level.introduces, blockCount)))
            continue;
        const std::vector<PlanStep> plan = layout.Plan();
        // An empty plan means some target has no aim in the model.
        if (plan.empty())
            continue;
        SetStarLimits(rules, level, static_cast<int>(plan.size()));
        const std::vector<int> kinds = ChooseShotKinds(rules, literals, level, random);
        if (!AssignShots(rules, literals, layout, plan, kinds, level.plan))
        {
            lastProblem = "no shot list carries the plan";
            continue;
        }
        level.fileText = WriteLevelFile(rules, literals, layout.GetObjects(), ShotListEntry(literals, kinds));
        // The digest is taken from the written text, so it sees the rounded values the game will
        // read.
        level.layoutDigest = LayoutDigest(rules, literals, level.fileText);
        if (worldLayouts.count(level.layoutDigest))
        {
            lastProblem = "every layout looks like an earlier level's";
            continue;
        }
        // The written file is read back as the game will read it; a layout that only held before rounding is
        // dropped like one that did not fit.
        LevelFileSummary summary;
        // On failure, CheckLevelFile writes its message into lastProblem, and that message is
        // reported if every attempt fails.
        if (!CheckLevelFile(rules, literals, level.world, level.fileText, summary, lastProblem))
            continue;
        // The digest is claimed only once the level has passed every check.
        worldLayouts.insert(level.layoutDigest);
        return true;
    }
    // The comma expression stores the message in error and then yields false.
    if (!level.introduces.empty())
        return error = "level " + level.name + ": no layout brings in " + level.introduces + " (" + lastProblem + ")",
               false;
    return error = "level " + level.name + ": no layout places " + std::to_string(level.targets) +
                   " reachable targets (" + lastProblem + "); lower its world's target counts or the block sizes",
           false;
}
} // namespace

bool GenerateLevels(const nlohmann::json& recipe, const GameLiterals& literals, std::vector<GeneratedLevel>& levels,
                    std::string& error)
{
    LevelRules rules;
    // levels is cleared only after the recipe reads, so a bad recipe leaves the caller's vector
    // untouched.
    if (!rules.Read(recipe, error))
        return false;
    levels.clear();
    for (int pack = 0; pack < 2; ++pack)
        for (int world = 0; world < 4; ++world)
        {
            // A fresh set for each pack and world pair, so digests are distinct only within one
            // world of one pack.
            std::set<std::string> worldLayouts;
            for (int index = 0; index < rules.levelsPerWorld; ++index)
            {
                GeneratedLevel level;
                level.name = literals.LevelName(pack, world, index);
                level.pack = pack;
                level.world = world;
                level.index = index;
                // The first level that cannot be made stops generation, leaving levels holding
                // only the levels made before it.
                if (!MakeLevel(rules, literals, worldLayouts, level, error))
                    return false;
                levels.push_back(std::move(level));
            }
        }
    return true;
}

std::string MakePlanText(const GeneratedLevel& level)
{
    // ordered_json keeps the keys in the order level, threeStarLimit, shots.
    nlohmann::ordered_json plan;
    plan["level"] = level.name;
    plan["threeStarLimit"] = level.threeStarLimit;
    plan["shots"] = nlohmann::ordered_json::array();
    for (const PlannedShot& shot : level.plan)
        plan["shots"].push_back({{"x", shot.aimX}, {"y", shot.aimY}, {"notBefore", shot.notBefore}});
    return plan.dump(1) + "\n";
}

std::string MakeLevelTable(const std::vector<GeneratedLevel>& levels, const GameLiterals& literals)
{
    const char separator = literals.GetLevelTableSeparator();
    std::string table;
    // Each level adds three fields, each followed by the separator, so the table also ends with
    // one.
    for (const GeneratedLevel& level : levels)
    {
        table += level.name + separator;
        table += std::to_string(level.twoStarLimit) + separator;
        table += std::to_string(level.threeStarLimit) + separator;
    }
    return table;
}

std::string LayoutDigest(const LevelRules& rules, const GameLiterals& literals, const std::string& fileText)
{
    // With exceptions off, unparsable text yields a discarded value that is not an array. The loop
    // then runs over an empty array and returns the digest of no objects.
    const nlohmann::json entries = nlohmann::json::parse(fileText, nullptr, false);
    const std::string nameKey = literals.LevelKey("objectName");
    // A missing or non-numeric key reads as 0.
    auto number = [&](const nlohmann::json& entry, const char* role)
    {
        const std::string key = literals.LevelKey(role);
        return entry.contains(key) && entry[key].is_number() ? entry[key].get<double>() : 0.0;
    };
    std::vector<std::string> objects;
    for (const nlohmann::json& entry : entries.is_array() ? entries : nlohmann::json::array())
    {
        // Entries that are not objects, or that have no name, give an empty name and are skipped.
        const std::string name = entry.is_object() ? entry.value(nameKey, std::string()) : std::string();
        if (name.empty() || name == rules.wallName || name == literals.LevelKey("shotList"))
            continue;
        // The centre is bucketed into two-unit cells by flooring half the coordinate: x 5.3 → 2, x
        // -0.5 → floor(-0.25) = -1. Objects that shift within one cell do not change the digest.
        std::string object = name + "@" + std::to_string(static_cast<int>(std::floor(number(entry, "positionX") / 2))) +
                             "," + std::to_string(static_cast<int>(std::floor(number(entry, "positionY") / 2)));
        // Box sizes are rounded to whole units, e.g. 3.6 × 1.4 → [4x1].
        if (entry.contains(literals.LevelKey("sizeX")))
            object += "[" + std::to_string(std::lround(number(entry, "sizeX"))) + "x" +
                      std::to_string(std::lround(number(entry, "sizeY"))) + "]";
        objects.push_back(object);
    }
    // Sorting makes the digest independent of the order of entries in the file.
    std::sort(objects.begin(), objects.end());
    // FNV-1a over the sorted objects: the same layout gives the same digest whatever the file's order.
    uint64_t hash = 14695981039346656037ull;
    for (const std::string& object : objects)
        for (char c : object + ";")
            hash = (hash ^ static_cast<uint8_t>(c)) * 1099511628211ull;
    // Sixteen hex digits plus the terminating null.
    char text[17];
    std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(hash));
    return text;
}
