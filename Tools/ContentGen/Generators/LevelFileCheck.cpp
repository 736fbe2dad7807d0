/*
 * Checks a level file's text, a JSON array of entries, against the level rules, filling a summary
 * or returning the first error found. CheckLevelFile reads each entry by its name: the single shot
 * list goes through ReadShotList, and walls, blocks and other kinds go through EntryReader, which
 * writes any read failure into the same error string the caller passed. While reading it fills two
 * LevelModel copies that differ only in where platforms stand, plus lists of walls, blocks,
 * targets, switches, barrels and walks. Only after every entry is read does it test the walls, the
 * reach of targets, switches and walker ends, and the walkers' floors, since later entries can add
 * obstacles that change what a line reaches.
 */
#include "Tools/ContentGen/Generators/LevelFileCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "Tools/ContentGen/Generators/GameLiterals.h"
#include "Tools/ContentGen/Generators/LevelModel.h"
#include "Tools/ContentGen/Generators/LevelRules.h"

namespace
{
// Reads entries' values as the game does: numbers, or texts holding numbers with a point as decimal separator.
class EntryReader
{
public:
    // Keeps references only, so the literals and the caller's error string must outlive the
    // reader; every failed read overwrites that string.
    EntryReader(const GameLiterals& literals, std::string& error) : m_Literals(literals), m_Error(error) {}

    // Looks the role up through the literals' level key, and on failure sets the error naming the
    // entry index and whether the key is missing or not a number; value may be overwritten even
    // when false is returned.
    bool Number(const nlohmann::json& entry, size_t index, const char* role, double& value)
    {
        const std::string key = m_Literals.LevelKey(role);
        const nlohmann::json* found = entry.contains(key) ? &entry[key] : nullptr;
        if (found && found->is_number())
            return value = found->get<double>(), true;
        if (found && found->is_string())
        {
            const std::string& text = found->get_ref<const std::string&>();
            char* end = nullptr;
            value = std::strtod(text.c_str(), &end);
            // A text counts only when strtod consumes all of it and it is not empty, so "2.5"
            // gives 2.5 while "2.5m" and "" fail.
            if (!text.empty() && end == text.c_str() + text.size())
                return true;
        }
        m_Error = "entry " + std::to_string(index) + ": \"" + key + "\" is " + (found ? "not a number" : "missing");
        return false;
    }
    bool Position(const nlohmann::json& entry, size_t index, LevelModel::Vec2& position)
    {
        return Number(entry, index, "positionX", position.x) && Number(entry, index, "positionY", position.y);
    }
    // Stops at the first missing or bad number, leaving box untouched in that case.
    bool Box(const nlohmann::json& entry, size_t index, LevelModel::Box& box)
    {
        LevelModel::Vec2 center, offset, size;
        if (!Position(entry, index, center) || !Number(entry, index, "sizeX", size.x) ||
            !Number(entry, index, "sizeY", size.y) || !Number(entry, index, "centerX", offset.x) ||
            !Number(entry, index, "centerY", offset.y))
            return false;
        // The centre offset shifts the position, and the box spans half the size each way, stored
        // as left, bottom, right, top: position (2, 3), offset (1, 0) and size (4, 2) give centre
        // (3, 3) and box (1, 2, 5, 4).
        center = {center.x + offset.x, center.y + offset.y};
        box = {center.x - size.x / 2, center.y - size.y / 2, center.x + size.x / 2, center.y + size.y / 2};
        return true;
    }

private:
    const GameLiterals& m_Literals;
    std::string& m_Error;
};

// Appends the shot kinds in file order to summary.shots; a non-empty list there marks a second
// shot list entry as an error.
bool ReadShotList(const nlohmann::json& entry, size_t index, const GameLiterals& literals, int world,
                  EntryReader& reader, LevelFileSummary& summary, std::string& error)
{
    if (!summary.shots.empty())
        return error = "entry " + std::to_string(index) + ": a second shot list", false;
    double count = 0;
    if (!reader.Number(entry, index, "shotCount", count))
        return false;
    // The range test comes before the cast, and a fraction fails the comparison, since 2.5 casts
    // to 2.
    if (count < 1 || count > 64 || count != static_cast<int>(count))
        return error = "entry " + std::to_string(index) + ": the shot count must be a whole number from 1 to 64", false;
    const std::vector<std::string>& kinds = literals.GetShots();
    for (int i = 0; i < static_cast<int>(count); ++i)
    {
        // Keys run from the prefix plus 0 up to the prefix plus count minus one.
        const std::string key = literals.LevelKey("shotPrefix") + std::to_string(i);
        const nlohmann::json* shot = entry.contains(key) ? &entry[key] : nullptr;
        auto kind =
            shot && shot->is_string() ? std::find(kinds.begin(), kinds.end(), shot->get<std::string>()) : kinds.end();
        if (kind == kinds.end())
            return error = "entry " + std::to_string(index) + ": \"" + key + "\" names no shot prefab", false;
        // A kind's place in the literals' shot list must not pass the zero-based world, so world 0
        // allows only the first kind and world 2 the first three; the message shows the world
        // counted from 1.
        if (kind - kinds.begin() > world)
            return error = "entry " + std::to_string(index) + ": \"" + key + "\" is a shot kind world " +
                           std::to_string(world + 1) + " does not have yet",
                   false;
        summary.shots.push_back(*kind);
    }
    return true;
}

// Whether boxes cover the strip of the given thickness just outside every side of the field, corners included.
bool WallsCloseField(const LevelModel::Box& inside, const std::vector<LevelModel::Box>& walls)
{
    // Each strip must lie inside one single wall within 1e-6; walls that only together cover a
    // side do not count.
    const double strip = 0.05;
    // The left and right strips run past the top and bottom by the strip thickness and the bottom
    // and top strips span the full width plus both corners, so the corners are covered twice.
    const LevelModel::Box sides[] = {
        {inside.left - strip, inside.bottom - strip, inside.left, inside.top + strip},
        {inside.right, inside.bottom - strip, inside.right + strip, inside.top + strip},
        {inside.left - strip, inside.bottom - strip, inside.right + strip, inside.bottom},
        {inside.left - strip, inside.top, inside.right + strip, inside.top + strip},
    };
    for (const LevelModel::Box& side : sides)
    {
        bool covered = std::any_of(walls.begin(), walls.end(),
                                   [&](const LevelModel::Box& wall)
                                   {
                                       return wall.left <= side.left + 1e-6 && wall.right >= side.right - 1e-6 &&
                                              wall.bottom <= side.bottom + 1e-6 && wall.top >= side.top - 1e-6;
                                   });
        if (!covered)
            return false;
    }
    return true;
}
} // namespace

namespace
{
// A walker's walk: where it starts and ends, and the name it stands under in the file.
struct Walk
{
    size_t entry;
    LevelModel::Vec2 from, to;
    double halfWidth, halfHeight;
};

std::string Describe(size_t index, const std::string& name)
{
    return "entry " + std::to_string(index) + " (" + name + ")";
}

// A standing target: its entry, its centre and the centre of its weak spot (its centre when it has none), which may
// be all of it a line reaches.
struct StandingTarget
{
    size_t entry;
    LevelModel::Vec2 center, weakSpot;
};

LevelModel::Box FootprintAt(const LevelModel::Vec2& center, const LevelRules::Kind& kind)
{
    return {center.x - kind.width / 2, center.y - kind.height / 2, center.x + kind.width / 2,
            center.y + kind.height / 2};
}

// Whether the floor or one block carries the walker's feet along its whole walk.
bool HasFloor(const LevelRules& rules, const Walk& walk, const std::vector<LevelModel::Box>& blocks)
{
    // Feet are taken from the start only; CheckLevelFile has already rejected walks whose end
    // differs in height.
    const double feet = walk.from.y - walk.halfHeight, tolerance = 0.05;
    // The span covers the whole body along the walk, for example from x 1 to 4 with half width 0.5
    // gives 0.5 to 4.5.
    const double left = std::min(walk.from.x, walk.to.x) - walk.halfWidth,
                 right = std::max(walk.from.x, walk.to.x) + walk.halfWidth;
    // The field's bottom carries any walker whose feet are within 0.05 of it, regardless of its x
    // span; walls are not consulted.
    if (std::fabs(feet - rules.inside.bottom) <= tolerance)
        return true;
    // Only one block may carry the whole span: its top within 0.05 of the feet and its sides
    // reaching the span's ends within that tolerance.
    return std::any_of(blocks.begin(), blocks.end(),
                       [&](const LevelModel::Box& block)
                       {
                           return std::fabs(feet - block.top) <= tolerance && block.left <= left + tolerance &&
                                  block.right >= right - tolerance;
                       });
}
} // namespace

bool CheckLevelFile(const LevelRules& rules, const GameLiterals& literals, int world, const std::string& text,
                    LevelFileSummary& summary, std::string& error)
{
    // Reset first, so a failed check leaves only what was read up to the error, such as the object
    // names so far.
    summary = LevelFileSummary();
    // With exceptions turned off, text that is not valid JSON yields a discarded value, which
    // fails the array test below.
    const nlohmann::json entries = nlohmann::json::parse(text, nullptr, false);
    if (!entries.is_array())
        return error = "the file is not a JSON array", false;
    EntryReader reader(literals, error);
    // The field with the platforms where they start, and where a shot through their switch sends them.
    LevelModel model(rules.inside, rules.launcher, rules.shotRadius), switched = model;
    std::vector<LevelModel::Box> walls, blocks;
    std::vector<StandingTarget> targets;
    std::vector<std::pair<size_t, LevelModel::Vec2>> switches;
    std::vector<LevelModel::Vec2> barrels;
    std::vector<Walk> walks;
    const std::string nameKey = literals.LevelKey("objectName");
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const nlohmann::json& entry = entries[i];
        if (!entry.is_object() || !entry.contains(nameKey) || !entry[nameKey].is_string())
            return error = "entry " + std::to_string(i) + ": not an object with a text \"" + nameKey + "\"", false;
        const std::string name = entry[nameKey].get<std::string>();
        // Pushed before anything else, so objectNames stays indexed by entry number and the later
        // messages can look names up by entry.
        summary.objectNames.push_back(name);
        LevelRules::Kind kind;
        LevelModel::Box box;
        LevelModel::Vec2 position;
        if (name == literals.LevelKey("shotList"))
        {
            if (!ReadShotList(entry, i, literals, world, reader, summary, error))
                return false;
        }
        else if (name == rules.wallName || name == rules.blockName)
        {
            if (!reader.Box(entry, i, box))
                return false;
            if (name == rules.wallName)
                walls.push_back(box);
            else
                model.AddObstacle(box), switched.AddObstacle(box), blocks.push_back(box);
        }
        else if (rules.FindKind(name, kind))
        {
            if (!reader.Position(entry, i, position))
                return false;
            const bool moves = name == rules.slider.name || name == rules.platform.name || name == rules.walker.name;
            LevelModel::Vec2 end = position;
            if (moves && (!reader.Number(entry, i, "targetX", end.x) || !reader.Number(entry, i, "targetY", end.y)))
                return false;
            // The footprint spans the whole horizontal travel but keeps the start height; for
            // kinds that do not move end equals position, so it is just the kind's box.
            const LevelModel::Box footprint{std::min(position.x, end.x) - kind.width / 2, position.y - kind.height / 2,
                                            std::max(position.x, end.x) + kind.width / 2, position.y + kind.height / 2};
            if (name == rules.platform.name)
            {
                LevelModel::Vec2 switchAt;
                if (!reader.Number(entry, i, "anchorX", switchAt.x) || !reader.Number(entry, i, "anchorY", switchAt.y))
                    return false;
                switches.push_back({i, switchAt});
            }
            if (name == rules.walker.name)
            {
                // The heights are compared exactly, so any difference fails.
                if (end.y != position.y)
                    return error = Describe(i, name) + ": a walker walks level, but its end stands higher or lower",
                           false;
                walks.push_back({i, position, end, kind.width / 2, kind.height / 2});
            }
            else if (const LevelRules::TargetKind* target = rules.FindTargetKind(name))
                targets.push_back({i, position, {position.x, position.y + target->weakSpotAbove}});
            else if (name == rules.slider.name)
                model.AddObstacle(footprint), switched.AddObstacle(footprint);
            else if (name == rules.platform.name)
            {
                model.AddObstacle(FootprintAt(position, kind));
                switched.AddObstacle(FootprintAt(end, kind));
            }
            else if (name != rules.breakable.name) // a crate breaks at the first shot and hides nothing after it
            {
                model.AddAbsorber(footprint), switched.AddAbsorber(footprint); // stoppers and barrels take the shot
                if (name == rules.explosive.name)
                    barrels.push_back(position);
            }
        }
        else
            return error = "entry " + std::to_string(i) + ": '" + name + "' is no object kind of the level rules",
                   false;
    }
    // Every check below runs only once all entries are in the models.
    if (summary.shots.empty())
        return error = "the level has no shot list", false;
    if (!WallsCloseField(rules.inside, walls))
        return error = "the walls leave the field open", false;
    // std::to_string prints six decimals, so (1.5, 2) shows as (1.500000, 2.000000).
    auto at = [](const LevelModel::Vec2& point)
    {
        std::string text = "(";
        text += std::to_string(point.x) + ", " + std::to_string(point.y);
        return text + ")";
    };
    // A target counts as hit when a line reaches it, or a barrel whose blast holds it, with the platforms at either
    // end.
    const std::string unhit = " cannot be hit by a straight or one-bounce line, nor blown up by a barrel one reaches";
    // A barrel counts only when it lies within the blast radius of the point and is itself reached
    // in either model.
    auto canHit = [&](const LevelModel::Vec2& target)
    {
        if (model.CanReach(target) || switched.CanReach(target))
            return true;
        return std::any_of(barrels.begin(), barrels.end(),
                           [&](const LevelModel::Vec2& barrel)
                           {
                               return std::hypot(barrel.x - target.x, barrel.y - target.y) <= rules.blastRadius &&
                                      (model.CanReach(barrel) || switched.CanReach(barrel));
                           });
    };
    for (const StandingTarget& target : targets)
        if (!canHit(target.center) && !canHit(target.weakSpot))
            return error = Describe(target.entry, summary.objectNames[target.entry]) + ": the target at " +
                           at(target.center) + unhit,
                   false;
    for (const auto& [index, switchAt] : switches)
        if (!model.CanReach(switchAt))
            return error = Describe(index, summary.objectNames[index]) + ": the switch at " + at(switchAt) +
                           " cannot be hit by a straight or one-bounce line",
                   false;
    for (const Walk& walk : walks)
    {
        if (!HasFloor(rules, walk, blocks))
            return error = Describe(walk.entry, rules.walker.name) + ": no floor or block carries the walker from " +
                           at(walk.from) + " to " + at(walk.to),
                   false;
        // Only the end of the walk is tested for a hit, using the same rule as standing targets.
        if (!canHit(walk.to))
            return error = Describe(walk.entry, rules.walker.name) + ": the walker's end at " + at(walk.to) + unhit,
                   false;
    }
    // Walkers count as targets alongside the standing ones.
    summary.targets = static_cast<int>(targets.size() + walks.size());
    return true;
}
