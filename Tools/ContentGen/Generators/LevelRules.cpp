/*
 * Reads the level recipe JSON into LevelRules, checking each field's type and range, then answers
 * lookups on the result. A RuleReader wraps the caller's error string. Each read that finds a
 * fault records a message only if none is recorded yet, and returns a fallback value. So Read goes
 * on through every field and reports the first fault in reading order. ReadWorlds, with
 * ReadTargetSteps and ReadIntroductions, reads the per-world rules after levelsPerWorld, because
 * their level indexes are checked against it. FindKind, FindTargetKind, IsIntroduced, IntroducedAt
 * and TargetsAt then query the read rules.
 */
#include "Tools/ContentGen/Generators/LevelRules.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace
{
// Reads fields in order, remembering the first fault.
class RuleReader
{
public:
    // m_Error refers to the caller's string, so that string must outlive the reader; Ok and Fail
    // read and write it directly.
    explicit RuleReader(std::string& error) : m_Error(error) {}

    bool Ok() const { return m_Error.empty(); }
    // The message is stored only while no fault is recorded, so the first fault wins; returning
    // false lets callers write return reader.Fail(...).
    bool Fail(const std::string& field, const std::string& message)
    {
        if (m_Error.empty())
            m_Error = "\"" + field + "\": " + message;
        return false;
    }
    // On a missing or non-object field this returns one shared empty object, so reads of its
    // fields go on and fail behind the first recorded fault without replacing it.
    const nlohmann::json& Object(const nlohmann::json& parent, const char* field)
    {
        static const nlohmann::json kEmpty = nlohmann::json::object();
        if (!parent.contains(field) || !parent[field].is_object())
            return Fail(field, "must be an object"), kEmpty;
        return parent[field];
    }
    // A missing or non-numeric field yields low. A value out of [low, high] is recorded as a fault
    // but still returned.
    double Number(const nlohmann::json& parent, const char* field, double low, double high)
    {
        if (!parent.contains(field) || !parent[field].is_number())
            return Fail(field, "must be a number"), low;
        double value = parent[field].get<double>();
        if (!(value >= low && value <= high))
            Fail(field, "must be from " + std::to_string(low) + " to " + std::to_string(high));
        return value;
    }
    // Expects a two-number array whose first value is at least low, not above the second, and
    // whose second is at most high. E.g. bounds 0 to 8 accept [2, 5] and reject [5, 2] and [2, 9].
    // A malformed value yields {low, low}.
    LevelRules::Range RangeOf(const nlohmann::json& parent, const char* field, double low, double high)
    {
        const nlohmann::json& value = parent.contains(field) ? parent[field] : nlohmann::json();
        if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
            return Fail(field, "must be [low, high]"), LevelRules::Range{low, low};
        LevelRules::Range range{value[0].get<double>(), value[1].get<double>()};
        if (!(range.low >= low && range.low <= range.high && range.high <= high))
            Fail(field, "must lie within " + std::to_string(low) + " to " + std::to_string(high) + ", low first");
        return range;
    }
    // An empty string is a fault, just like a missing or non-string field.
    std::string Text(const nlohmann::json& parent, const char* field)
    {
        if (!parent.contains(field) || !parent[field].is_string() || parent[field].get<std::string>().empty())
            return Fail(field, "must be a text"), std::string();
        return parent[field].get<std::string>();
    }
    // Reads a kind object: a required name, a size of [width, height] each 0.1 to 20, and an
    // optional chance from 0 to 1 that defaults to 1. A bad size leaves Kind's default width and
    // height in place.
    LevelRules::Kind KindOf(const nlohmann::json& parent, const char* field)
    {
        const nlohmann::json& object = Object(parent, field);
        LevelRules::Kind kind;
        kind.name = Text(object, "name");
        const nlohmann::json& size = object.contains("size") ? object["size"] : nlohmann::json();
        if (!size.is_array() || size.size() != 2 || !size[0].is_number() || !size[1].is_number() ||
            !(size[0].get<double>() >= 0.1 && size[0].get<double>() <= 20) ||
            !(size[1].get<double>() >= 0.1 && size[1].get<double>() <= 20))
            Fail(field, "\"size\" must be [width, height], each 0.1 to 20");
        else
        {
            kind.width = size[0].get<double>();
            kind.height = size[1].get<double>();
        }
        kind.chance = object.contains("chance") ? Number(object, "chance", 0, 1) : 1.0;
        return kind;
    }

private:
    std::string& m_Error;
};

// Reads "introduce", an object from element name to level index, into entry.introductions sorted
// by index. It rejects two elements that share an index, so each level brings in at most one
// element. A missing field means no introductions. E.g. with 60 levels, {"Walker": 3, "Bounce": 3}
// fails, while {"Walker": 3, "Bounce": 8} gives Walker, then Bounce.
bool ReadIntroductions(RuleReader& reader, const nlohmann::json& world, LevelRules::WorldRules& entry, int levels)
{
    const nlohmann::json introduce = world.contains("introduce") ? world["introduce"] : nlohmann::json::object();
    if (!introduce.is_object())
        return reader.Fail("introduce", "must map elements to the level index that brings each in");
    for (auto item = introduce.begin(); item != introduce.end(); ++item)
    {
        // Each index must be a whole number from 0 to levels - 1.
        if (!item.value().is_number_integer() || item.value().get<int>() < 0 || item.value().get<int>() >= levels)
            return reader.Fail("introduce", "\"" + item.key() + "\" must name a level index from 0 to " +
                                                std::to_string(levels - 1));
        entry.introductions.push_back({item.key(), item.value().get<int>()});
    }
    // After sorting, equal indexes sit next to each other, so one pass over neighbours finds any
    // duplicate.
    std::sort(entry.introductions.begin(), entry.introductions.end(),
              [](const LevelRules::Introduction& a, const LevelRules::Introduction& b) { return a.index < b.index; });
    for (size_t i = 1; i < entry.introductions.size(); ++i)
        if (entry.introductions[i].index == entry.introductions[i - 1].index)
            return reader.Fail("introduce",
                               "two elements come in at level index " + std::to_string(entry.introductions[i].index));
    return true;
}

// "targets": [[index, count], ...]: from each index on, the world's levels hold that many targets.
bool ReadTargetSteps(RuleReader& reader, const nlohmann::json& world, LevelRules::WorldRules& entry, int levels)
{
    const nlohmann::json steps = world.contains("targets") ? world["targets"] : nlohmann::json();
    const char* rule = "must list [level index, target count] steps, the first at index 0, indexes rising, counts "
                       "from 1 to 12 never falling";
    if (!steps.is_array() || steps.empty())
        return reader.Fail("targets", rule);
    for (const nlohmann::json& step : steps)
    {
        if (!step.is_array() || step.size() != 2 || !step[0].is_number_integer() || !step[1].is_number_integer())
            return reader.Fail("targets", rule);
        const LevelRules::TargetStep next{step[0].get<int>(), step[1].get<int>()};
        const bool first = entry.targetSteps.empty();
        // E.g. [[0, 1], [5, 2], [20, 4]] passes. [[0, 3], [5, 2]] fails because the count falls,
        // [[1, 2]] fails because the first step is not at index 0, and a step at index levels or
        // beyond also fails.
        if (next.targets < 1 || next.targets > 12 || next.index >= levels || (first && next.index != 0) ||
            (!first &&
             (next.index <= entry.targetSteps.back().index || next.targets < entry.targetSteps.back().targets)))
            return reader.Fail("targets", rule);
        entry.targetSteps.push_back(next);
    }
    return true;
}

// Needs rules.levelsPerWorld already read. Exactly four worlds are read in turn. The result is
// reader.Ok(), so a fault recorded before this call also makes it false.
bool ReadWorlds(RuleReader& reader, const nlohmann::json& recipe, LevelRules& rules)
{
    const nlohmann::json worlds = recipe.contains("worlds") ? recipe["worlds"] : nlohmann::json();
    if (!worlds.is_array() || worlds.size() != 4)
        return reader.Fail("worlds", "must list the rules of four worlds");
    for (const nlohmann::json& world : worlds)
    {
        LevelRules::WorldRules entry;
        if (!ReadTargetSteps(reader, world, entry, rules.levelsPerWorld))
            return false;
        // The block range is read as doubles and truncated: [1.5, 3.7] gives minBlocks 1 and
        // maxBlocks 3.
        LevelRules::Range blocks = reader.RangeOf(world, "blocks", 0, 8);
        entry.minBlocks = static_cast<int>(blocks.low);
        entry.maxBlocks = static_cast<int>(blocks.high);
        if (!ReadIntroductions(reader, world, entry, rules.levelsPerWorld))
            return false;
        rules.worlds.push_back(entry);
    }
    const nlohmann::json packs = recipe.contains("packTargetBonus") ? recipe["packTargetBonus"] : nlohmann::json();
    // packTargetBonus must be two integers, both 0 or more, the second at most 4.
    if (!packs.is_array() || packs.size() != 2 || !packs[0].is_number_integer() || !packs[1].is_number_integer() ||
        packs[0].get<int>() < 0 || packs[1].get<int>() < 0 || packs[1].get<int>() > 4)
        return reader.Fail("packTargetBonus", "must give two extra target counts (0 to 4), one per pack");
    rules.packTargetBonus = {packs[0].get<int>(), packs[1].get<int>()};
    return reader.Ok();
}
} // namespace

// error is cleared first, so an empty error after a true result means no fault. Fields are read in
// the order below, and that order decides which fault is reported when several are wrong.
bool LevelRules::Read(const nlohmann::json& recipe, std::string& error)
{
    error.clear();
    if (!recipe.is_object())
        return error = "the level recipe must be an object", false;
    RuleReader reader(error);
    // The seed is range-checked as a double up to the largest 32-bit unsigned value, then
    // truncated to an integer.
    seed = static_cast<uint64_t>(reader.Number(recipe, "seed", 0, 4294967295.0));
    levelsPerWorld = static_cast<int>(reader.Number(recipe, "levelsPerWorld", 1, 99));
    // left and bottom must be at or below 0, right and top at or above 0, so an accepted field
    // spans the origin.
    const nlohmann::json& field = reader.Object(recipe, "field");
    inside = {reader.Number(field, "left", -100, 0), reader.Number(field, "bottom", -100, 0),
              reader.Number(field, "right", 0, 100), reader.Number(field, "top", 0, 100)};
    wallThickness = reader.Number(field, "wallThickness", 0.1, 10);
    depth = reader.Number(field, "depth", 0.1, 10);
    wallName = reader.Text(field, "wall");
    const nlohmann::json& launcherRules = reader.Object(recipe, "launcher");
    LevelRules::Range position = reader.RangeOf(launcherRules, "position", -100, 100);
    // The launcher's position is read as a two-number pair, x first and then y.
    launcher = {position.low, position.high};
    launcherClearance = reader.Number(launcherRules, "clearance", 0, 20);
    shotRadius = reader.Number(recipe, "shotRadius", 0.01, 2);
    const nlohmann::json& blocks = reader.Object(recipe, "block");
    blockName = reader.Text(blocks, "name");
    blockWidth = reader.RangeOf(blocks, "width", 0.2, 20);
    blockHeight = reader.RangeOf(blocks, "height", 0.2, 20);
    aimClearance = reader.Number(recipe, "aimClearance", 0, 2);
    target = reader.KindOf(recipe, "target");
    // The plain target is kept as a TargetKind with one hit and no aim offset, so FindTargetKind
    // can return a pointer to it as it does for the other kinds.
    m_PlainTarget.kind = target;
    const nlohmann::json targetList = recipe.contains("targetKinds") ? recipe["targetKinds"] : nlohmann::json::array();
    for (const nlohmann::json& entry : targetList)
    {
        TargetKind kind;
        // KindOf looks up its kind as a field of a parent, so each entry is wrapped in an object
        // under "targetKinds"; faults in it are reported under that name.
        kind.kind = reader.KindOf(nlohmann::json{{"targetKinds", entry}}, "targetKinds");
        kind.hits = static_cast<int>(reader.Number(entry, "hits", 1, 3));
        // hits is required, while aimAbove is optional and 0 when absent.
        kind.aimAbove = entry.contains("aimAbove") ? reader.Number(entry, "aimAbove", -5, 5) : 0.0;
        // An optional weakSpot [above, width, height] needs a positive width and height. Without
        // one the kind keeps zero size, meaning no weak spot.
        if (entry.contains("weakSpot"))
        {
            const nlohmann::json& spot = entry["weakSpot"];
            if (!spot.is_array() || spot.size() != 3 || !spot[0].is_number() || !spot[1].is_number() ||
                !spot[2].is_number() || !(spot[1].get<double>() > 0) || !(spot[2].get<double>() > 0))
                reader.Fail("weakSpot", "must be [height of its centre above the target's, width, height]");
            else
            {
                kind.weakSpotAbove = spot[0].get<double>();
                kind.weakSpotWidth = spot[1].get<double>();
                kind.weakSpotHeight = spot[2].get<double>();
            }
        }
        targetKinds.push_back(kind);
    }
    // walker, slider and platform are each read twice from the same object: once as a Kind, then
    // again for their extra fields.
    walker = reader.KindOf(recipe, "walker");
    const nlohmann::json& walkerRules = reader.Object(recipe, "walker");
    walkerTravel = reader.RangeOf(walkerRules, "travel", 0.5, 20);
    walkerSpeed = reader.Number(walkerRules, "speed", 0.1, 20);
    stopper = reader.KindOf(recipe, "stopper");
    slider = reader.KindOf(recipe, "slider");
    const nlohmann::json& sliderRules = reader.Object(recipe, "slider");
    sliderTravel = reader.RangeOf(sliderRules, "travel", 0.5, 20);
    sliderMoveTime = reader.RangeOf(sliderRules, "moveTime", 0.5, 20);
    platform = reader.KindOf(recipe, "platform");
    const nlohmann::json& platformRules = reader.Object(recipe, "platform");
    platformTravel = reader.RangeOf(platformRules, "travel", 0.5, 20);
    platformMoveTime = reader.RangeOf(platformRules, "moveTime", 0.5, 20);
    switchSize = reader.Number(platformRules, "switchSize", 0.2, 5);
    explosive = reader.KindOf(recipe, "explosive");
    blastRadius = reader.Number(reader.Object(recipe, "explosive"), "blastRadius", 0.5, 10);
    breakable = reader.KindOf(recipe, "breakable");
    const nlohmann::json& shots = reader.Object(recipe, "shots");
    extraShots = static_cast<int>(reader.Number(shots, "extra", 0, 10));
    shotSpeed = reader.Number(shots, "speed", 1, 200);
    bombShot = reader.Text(shots, "bomb");
    bombSpeed = reader.Number(shots, "bombSpeed", 1, 200);
    straightOnlyShot = reader.Text(shots, "straightOnly");
    gravity = reader.Number(shots, "gravity", 0, 100);
    // Checked only when every read so far passed, since after a fault the field or launcher may
    // hold fallback values.
    if (reader.Ok() && !LevelModel::Box{inside.left, inside.bottom, inside.right, inside.top}.Contains(launcher))
        reader.Fail("launcher", "must lie inside the field");
    // ReadWorlds returns reader.Ok(), so any fault recorded above also stops Read here.
    if (!ReadWorlds(reader, recipe, *this))
        return false;
    // Each introduced element must be "Bounce", "Bomb", the block's name or a name FindKind knows;
    // the kind FindKind copies out is not needed here.
    for (const WorldRules& world : worlds)
        for (const Introduction& introduction : world.introductions)
        {
            Kind ignored;
            if (introduction.element != "Bounce" && introduction.element != "Bomb" &&
                introduction.element != blockName && !FindKind(introduction.element, ignored))
                return reader.Fail("introduce", "\"" + introduction.element + "\" is no kind of the rules, \"" +
                                                    blockName + "\", \"Bounce\" or \"Bomb\"");
        }
    return reader.Ok();
}

// Searches the standing target kinds first (the plain one before the listed ones), then walker,
// stopper, slider, platform, explosive and breakable in that order. When two kinds share a name,
// the first one found wins.
bool LevelRules::FindKind(const std::string& name, Kind& kind) const
{
    if (const TargetKind* standing = FindTargetKind(name))
        return kind = standing->kind, true;
    for (const Kind* candidate : {&walker, &stopper, &slider, &platform, &explosive, &breakable})
        if (candidate->name == name)
            return kind = *candidate, true;
    return false;
}

// The returned pointer points into this object (m_PlainTarget or targetKinds), so it stays valid
// only while targetKinds is not resized and the rules live.
const LevelRules::TargetKind* LevelRules::FindTargetKind(const std::string& name) const
{
    if (name == m_PlainTarget.kind.name)
        return &m_PlainTarget;
    for (const TargetKind& kind : targetKinds)
        if (kind.kind.name == name)
            return &kind;
    return nullptr;
}

// An element is in play in every level of the worlds after the one that introduces it, and in its
// own world from the introducing index on. E.g. introduced in world 0 at index 5: (0, 4) is false,
// while (0, 5) and (1, 0) are true.
bool LevelRules::IsIntroduced(const std::string& element, int world, int index) const
{
    for (int w = 0; w <= world && w < static_cast<int>(worlds.size()); ++w)
        for (const Introduction& introduction : worlds[static_cast<size_t>(w)].introductions)
            if (introduction.element == element && (w < world || introduction.index <= index))
                return true;
    return false;
}

// world must index worlds. Because ReadIntroductions rejects shared indexes, at most one
// introduction matches.
std::string LevelRules::IntroducedAt(int world, int index) const
{
    for (const Introduction& introduction : worlds[static_cast<size_t>(world)].introductions)
        if (introduction.index == index)
            return introduction.element;
    return std::string();
}

// Takes the count of the last step at or before index, since steps are in rising index order; 1
// when none applies. E.g. steps [[0, 2], [10, 3]] give 2 at index 9 and 3 at index 10.
int LevelRules::WorldRules::TargetsAt(int index) const
{
    int targets = 1;
    for (const TargetStep& step : targetSteps)
        if (step.index <= index)
            targets = step.targets;
    return targets;
}
