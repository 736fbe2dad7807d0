#include "Tools/ContentGen/Generators/LevelGenerator.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "Tools/ContentGen/Generators/GameLiterals.h"
#include "Tools/ContentGen/Generators/LevelFileCheck.h"
#include "Tools/ContentGen/Generators/LevelModel.h"
#include "Tools/ContentGen/Generators/LevelRules.h"
#include "Tools/ContentGen/Generators/SeededRandom.h"

namespace
{
const int kLayoutAttempts = 64;
const int kPlacementTries = 80;
// Extra room the generator keeps around the shot's lines, so that rounding the written positions cannot turn a
// line that just passes into one that just touches.
const double kLineClearance = 0.05;

// One object of a level being laid out.
struct Placed
{
    enum class Entry { Plain, Box, Slide, Platform };
    std::string name;
    Entry entry = Entry::Plain;
    LevelModel::Box box;         // its footprint (a slider: where it starts)
    double travel = 0;           // a slider: how far it moves to the right
    double moveTime = 0;
    bool isTarget = false;
    LevelModel::Vec2 switchAt;   // a platform: where its switch stands
};

double Round3(double value)
{
    double rounded = std::round(value * 1000.0) / 1000.0;
    return rounded == 0.0 ? 0.0 : rounded; // no "-0"
}

LevelModel::Box BoxAt(double centerX, double bottom, double width, double height)
{
    return {centerX - width / 2, bottom, centerX + width / 2, bottom + height};
}

// Lays out one level; false when this attempt's random choices leave no room.
class LevelLayout
{
public:
    LevelLayout(const LevelRules& rules, int world, SeededRandom& random)
        : m_Rules(rules), m_World(world), m_Random(random),
          m_Model(rules.inside, rules.launcher, rules.shotRadius + kLineClearance) {}

    bool Build(int targetCount, int blockCount);
    const std::vector<Placed>& GetObjects() const { return m_Objects; }

private:
    // A box of a kind's size placed at random in the field with room to travel to its right, and the box swept
    // along that whole path.
    struct TravellingBox
    {
        LevelModel::Box box, path;
        double travel;
    };

    bool IsFree(const LevelModel::Box& box, double margin) const;
    TravellingBox RandomTravellingBox(const LevelRules::Kind& kind, const LevelRules::Range& travelRange);
    void PlaceBlocks(int count);
    void PlaceSlider();
    void PlacePlatform();
    bool PlaceOnSupport(const LevelRules::Kind& kind, bool mustBeReachable);

    const LevelRules& m_Rules;
    int m_World;
    SeededRandom& m_Random;
    LevelModel m_Model;
    std::vector<Placed> m_Objects;
    std::vector<LevelModel::Box> m_Supports; // surfaces objects can stand on: the floor and the blocks
    std::vector<LevelModel::Box> m_Reserved; // kept free though nothing solid stands there: switches
};

bool LevelLayout::IsFree(const LevelModel::Box& box, double margin) const
{
    const LevelModel::Box& inside = m_Rules.inside;
    if (box.left < inside.left || box.right > inside.right || box.bottom < inside.bottom || box.top > inside.top)
        return false;
    const double clearance = m_Rules.launcherClearance;
    LevelModel::Box launcher{m_Rules.launcher.x - clearance, m_Rules.launcher.y - clearance,
                             m_Rules.launcher.x + clearance, m_Rules.launcher.y + clearance};
    if (box.Overlaps(launcher, 0))
        return false;
    for (const Placed& object : m_Objects)
    {
        LevelModel::Box occupied = object.box;
        occupied.right += object.travel; // a slider's whole path
        if (box.Overlaps(occupied, margin))
            return false;
    }
    for (const LevelModel::Box& reserved : m_Reserved)
        if (box.Overlaps(reserved, margin))
            return false;
    return true;
}

void LevelLayout::PlaceBlocks(int count)
{
    const LevelModel::Box& inside = m_Rules.inside;
    for (int placed = 0, tries = 0; placed < count && tries < kPlacementTries; ++tries)
    {
        double width = m_Random.Range(m_Rules.blockWidth.low, m_Rules.blockWidth.high);
        double height = m_Random.Range(m_Rules.blockHeight.low, m_Rules.blockHeight.high);
        double centerX = m_Random.Range(inside.left + width / 2 + 1, inside.right - width / 2 - 1);
        // Room below for a shot and above for a standing target.
        double bottom = m_Random.Range(inside.bottom + 2.5, inside.top - height - m_Rules.target.height - 1.5);
        LevelModel::Box box = BoxAt(centerX, bottom, width, height);
        if (!IsFree(box, 1.5))
            continue;
        m_Objects.push_back({m_Rules.blockName, Placed::Entry::Box, box, 0, 0, false});
        m_Model.AddObstacle(box);
        m_Supports.push_back(box);
        ++placed;
    }
}

LevelLayout::TravellingBox LevelLayout::RandomTravellingBox(const LevelRules::Kind& kind,
                                                           const LevelRules::Range& travelRange)
{
    const LevelModel::Box& inside = m_Rules.inside;
    double travel = m_Random.Range(travelRange.low, travelRange.high);
    double left = m_Random.Range(inside.left + 1, inside.right - 1 - kind.width - travel);
    double bottom = m_Random.Range(inside.bottom + 2.5, inside.top - kind.height - 1.5);
    return {{left, bottom, left + kind.width, bottom + kind.height},
            {left, bottom, left + kind.width + travel, bottom + kind.height},
            travel};
}

void LevelLayout::PlaceSlider()
{
    const LevelRules::Kind& kind = m_Rules.slider;
    if (m_World < kind.fromWorld || m_Random.NextUnit() >= kind.chance)
        return;
    for (int tries = 0; tries < kPlacementTries; ++tries)
    {
        TravellingBox slider = RandomTravellingBox(kind, m_Rules.sliderTravel);
        if (!IsFree(slider.path, 1.5))
            continue;
        double moveTime = m_Random.Range(m_Rules.sliderMoveTime.low, m_Rules.sliderMoveTime.high);
        m_Objects.push_back({kind.name, Placed::Entry::Slide, slider.box, slider.travel, moveTime, false});
        // The model treats the whole path as solid: a line it can block at some moment does not count.
        m_Model.AddObstacle(slider.path);
        return;
    }
}

// A platform on a slider's kind of path, and its switch floating where a straight shot reaches it. Shots pass
// through the switch, so it is no obstacle; it only keeps other objects off its place.
void LevelLayout::PlacePlatform()
{
    const LevelRules::Kind& kind = m_Rules.platform;
    if (m_World < kind.fromWorld || m_Random.NextUnit() >= kind.chance)
        return;
    const LevelModel::Box& inside = m_Rules.inside;
    const double half = m_Rules.switchSize / 2;
    for (int tries = 0; tries < kPlacementTries; ++tries)
    {
        TravellingBox moving = RandomTravellingBox(kind, m_Rules.platformTravel);
        const LevelModel::Box& path = moving.path;
        LevelModel::Vec2 switchAt{m_Random.Range(inside.left + 1 + half, inside.right - 1 - half),
                                  m_Random.Range(inside.bottom + 1 + half, inside.top - 1 - half)};
        LevelModel::Box switchBox{switchAt.x - half, switchAt.y - half, switchAt.x + half, switchAt.y + half};
        if (!IsFree(path, 1.5) || !IsFree(switchBox, 1.0) || switchBox.Overlaps(path, 1.0))
            continue;
        LevelModel withPlatform = m_Model;
        withPlatform.AddObstacle(path);
        if (!withPlatform.CanReachDirectly(switchAt))
            continue;
        double moveTime = m_Random.Range(m_Rules.platformMoveTime.low, m_Rules.platformMoveTime.high);
        Placed platform{kind.name, Placed::Entry::Platform, moving.box, moving.travel, moveTime, false};
        platform.switchAt = switchAt;
        m_Objects.push_back(platform);
        m_Model = withPlatform;
        m_Reserved.push_back(switchBox);
        return;
    }
}

bool LevelLayout::PlaceOnSupport(const LevelRules::Kind& kind, bool mustBeReachable)
{
    for (int tries = 0; tries < kPlacementTries; ++tries)
    {
        const LevelModel::Box& support = m_Supports[static_cast<size_t>(m_Random.RangeInt(0, static_cast<int>(m_Supports.size()) - 1))];
        if (support.right - support.left < kind.width)
            continue;
        double centerX = m_Random.Range(support.left + kind.width / 2, support.right - kind.width / 2);
        LevelModel::Box box = BoxAt(centerX, support.top, kind.width, kind.height);
        // Tested lifted by the margin, so that the support it stands on does not count as in the way.
        const double margin = 0.3;
        if (!IsFree({box.left, box.bottom + margin + 1e-3, box.right, box.top}, margin))
            continue;
        LevelModel::Vec2 center{centerX, support.top + kind.height / 2};
        if (mustBeReachable && !m_Model.CanReach(center))
            continue;
        m_Objects.push_back({kind.name, Placed::Entry::Plain, box, 0, 0, mustBeReachable});
        if (!mustBeReachable)
            m_Model.AddObstacle(box); // props stop shots; targets let them through
        return true;
    }
    return false;
}

bool LevelLayout::Build(int targetCount, int blockCount)
{
    const LevelModel::Box& inside = m_Rules.inside;
    m_Supports.push_back({inside.left, inside.bottom - 1, inside.right, inside.bottom});
    PlaceBlocks(blockCount);
    PlaceSlider();
    PlacePlatform();
    for (const LevelRules::Kind& prop : m_Rules.props)
        if (m_World >= prop.fromWorld && m_Random.NextUnit() < prop.chance)
            PlaceOnSupport(prop, false);
    for (int i = 0; i < targetCount; ++i)
        if (!PlaceOnSupport(m_Rules.target, true))
            return false;
    return true;
}

// An entry's position and rotation keys: every level object has them.
nlohmann::ordered_json BaseEntry(const GameLiterals& literals, const std::string& name, double x, double y)
{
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
    const LevelModel::Box walls[] = {
        {in.left - t, in.bottom - t, in.left, in.top + t},
        {in.right, in.bottom - t, in.right + t, in.top + t},
        {in.left - t, in.bottom - t, in.right + t, in.bottom},
        {in.left - t, in.top, in.right + t, in.top + t},
    };
    for (const LevelModel::Box& wall : walls)
        entries.push_back(BoxEntry(literals, rules.wallName, wall, rules.depth));
}

nlohmann::ordered_json ShotListEntry(const GameLiterals& literals, int world, int count, SeededRandom& random)
{
    const std::vector<std::string>& kinds = literals.GetShots();
    const int newest = std::min(world, static_cast<int>(kinds.size()) - 1);
    nlohmann::ordered_json entry;
    entry[literals.LevelKey("objectName")] = literals.LevelKey("shotList");
    entry[literals.LevelKey("shotCount")] = count;
    for (int i = 0; i < count; ++i)
    {
        // Each world opens with the kind it introduces; the rest mix every kind unlocked so far.
        int kind = i == 0 ? newest : random.RangeInt(0, newest);
        entry[literals.LevelKey("shotPrefix") + std::to_string(i)] = kinds[static_cast<size_t>(kind)];
    }
    return entry;
}

std::string WriteLevelFile(const LevelRules& rules, const GameLiterals& literals, const std::vector<Placed>& objects,
                           const nlohmann::ordered_json& shotList)
{
    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    entries.push_back(shotList);
    AddWalls(rules, literals, entries);
    for (const Placed& object : objects)
    {
        const double centerX = (object.box.left + object.box.right) / 2, centerY = (object.box.bottom + object.box.top) / 2;
        if (object.entry == Placed::Entry::Box)
            entries.push_back(BoxEntry(literals, object.name, object.box, rules.depth));
        else
        {
            nlohmann::ordered_json entry = BaseEntry(literals, object.name, centerX, centerY);
            if (object.entry == Placed::Entry::Slide || object.entry == Placed::Entry::Platform)
            {
                entry[literals.LevelKey("targetX")] = Round3(centerX + object.travel);
                entry[literals.LevelKey("targetY")] = Round3(centerY);
                entry[literals.LevelKey("targetZ")] = 0;
                entry[literals.LevelKey("moveTime")] = Round3(object.moveTime);
            }
            if (object.entry == Placed::Entry::Platform)
            {
                entry[literals.LevelKey("anchorX")] = Round3(object.switchAt.x);
                entry[literals.LevelKey("anchorY")] = Round3(object.switchAt.y);
                entry[literals.LevelKey("anchorZ")] = 0;
            }
            entries.push_back(entry);
        }
    }
    return entries.dump(1) + "\n";
}

bool MakeLevel(const LevelRules& rules, const GameLiterals& literals, GeneratedLevel& level, std::string& error)
{
    const LevelRules::WorldRules& world = rules.worlds[static_cast<size_t>(level.world)];
    const int steps = rules.levelsPerWorld;
    level.targets = world.minTargets + level.index * (world.maxTargets - world.minTargets + 1) / steps +
                    rules.packTargetBonus[static_cast<size_t>(level.pack)];
    const int blocks = world.minBlocks + level.index * (world.maxBlocks - world.minBlocks + 1) / steps;
    uint64_t seed = SeededRandom::Combine(SeededRandom::Combine(SeededRandom::Combine(rules.seed, static_cast<uint64_t>(level.pack)),
                                                                static_cast<uint64_t>(level.world)),
                                          static_cast<uint64_t>(level.index));
    for (int attempt = 0; attempt < kLayoutAttempts; ++attempt)
    {
        SeededRandom random(SeededRandom::Combine(seed, static_cast<uint64_t>(attempt)));
        LevelLayout layout(rules, level.world, random);
        // Later attempts drop blocks: fewer obstacles leave more room and more lines.
        if (!layout.Build(level.targets, std::max(0, blocks - attempt / 16)))
            continue;
        level.shots = level.targets + rules.extraShots;
        level.threeStarLimit = std::max(1, static_cast<int>(std::ceil(level.targets * rules.threeStarShare - 1e-9)));
        level.twoStarLimit = std::max(level.threeStarLimit,
                                      std::min(level.shots, static_cast<int>(std::ceil(level.targets * rules.twoStarShare - 1e-9))));
        level.fileText = WriteLevelFile(rules, literals, layout.GetObjects(), ShotListEntry(literals, level.world, level.shots, random));
        // The written file is read back as the game will read it; a layout that only held before rounding is
        // dropped like one that did not fit.
        LevelFileSummary summary;
        std::string ignored;
        if (CheckLevelFile(rules, literals, level.world, level.fileText, summary, ignored))
            return true;
    }
    return error = "level " + level.name + ": no layout places " + std::to_string(level.targets) +
                   " reachable targets; lower its world's target counts or the block sizes",
           false;
}
} // namespace

bool GenerateLevels(const nlohmann::json& recipe, const GameLiterals& literals, std::vector<GeneratedLevel>& levels,
                    std::string& error)
{
    LevelRules rules;
    if (!rules.Read(recipe, error))
        return false;
    levels.clear();
    for (int pack = 0; pack < 2; ++pack)
        for (int world = 0; world < 4; ++world)
            for (int index = 0; index < rules.levelsPerWorld; ++index)
            {
                GeneratedLevel level;
                level.name = literals.LevelName(pack, world, index);
                level.pack = pack;
                level.world = world;
                level.index = index;
                if (!MakeLevel(rules, literals, level, error))
                    return false;
                levels.push_back(std::move(level));
            }
    return true;
}

std::string MakeLevelTable(const std::vector<GeneratedLevel>& levels, const GameLiterals& literals)
{
    const char separator = literals.GetLevelTableSeparator();
    std::string table;
    for (const GeneratedLevel& level : levels)
    {
        table += level.name + separator;
        table += std::to_string(level.twoStarLimit) + separator;
        table += std::to_string(level.threeStarLimit) + separator;
    }
    return table;
}
