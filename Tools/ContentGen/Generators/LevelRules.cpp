#include "Tools/ContentGen/Generators/LevelRules.h"

#include <nlohmann/json.hpp>

namespace
{
// Reads fields in order, remembering the first fault.
class RuleReader
{
public:
    explicit RuleReader(std::string& error) : m_Error(error) {}

    bool Ok() const { return m_Error.empty(); }
    bool Fail(const std::string& field, const std::string& message)
    {
        if (m_Error.empty())
            m_Error = "\"" + field + "\": " + message;
        return false;
    }
    const nlohmann::json& Object(const nlohmann::json& parent, const char* field)
    {
        static const nlohmann::json kEmpty = nlohmann::json::object();
        if (!parent.contains(field) || !parent[field].is_object())
            return Fail(field, "must be an object"), kEmpty;
        return parent[field];
    }
    double Number(const nlohmann::json& parent, const char* field, double low, double high)
    {
        if (!parent.contains(field) || !parent[field].is_number())
            return Fail(field, "must be a number"), low;
        double value = parent[field].get<double>();
        if (!(value >= low && value <= high))
            Fail(field, "must be from " + std::to_string(low) + " to " + std::to_string(high));
        return value;
    }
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
    std::string Text(const nlohmann::json& parent, const char* field)
    {
        if (!parent.contains(field) || !parent[field].is_string() || parent[field].get<std::string>().empty())
            return Fail(field, "must be a text"), std::string();
        return parent[field].get<std::string>();
    }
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
        kind.fromWorld = object.contains("fromWorld") ? static_cast<int>(Number(object, "fromWorld", 0, 3)) : 0;
        kind.chance = object.contains("chance") ? Number(object, "chance", 0, 1) : 1.0;
        return kind;
    }

private:
    std::string& m_Error;
};

bool ReadWorlds(RuleReader& reader, const nlohmann::json& recipe, LevelRules& rules)
{
    const nlohmann::json worlds = recipe.contains("worlds") ? recipe["worlds"] : nlohmann::json();
    if (!worlds.is_array() || worlds.size() != 4)
        return reader.Fail("worlds", "must list the rules of four worlds");
    for (const nlohmann::json& world : worlds)
    {
        LevelRules::WorldRules entry;
        LevelRules::Range targets = reader.RangeOf(world, "targets", 1, 12);
        LevelRules::Range blocks = reader.RangeOf(world, "blocks", 0, 8);
        entry.minTargets = static_cast<int>(targets.low);
        entry.maxTargets = static_cast<int>(targets.high);
        entry.minBlocks = static_cast<int>(blocks.low);
        entry.maxBlocks = static_cast<int>(blocks.high);
        rules.worlds.push_back(entry);
    }
    const nlohmann::json packs = recipe.contains("packTargetBonus") ? recipe["packTargetBonus"] : nlohmann::json();
    if (!packs.is_array() || packs.size() != 2 || !packs[0].is_number_integer() || !packs[1].is_number_integer() ||
        packs[0].get<int>() < 0 || packs[1].get<int>() < 0 || packs[1].get<int>() > 4)
        return reader.Fail("packTargetBonus", "must give two extra target counts (0 to 4), one per pack");
    rules.packTargetBonus = {packs[0].get<int>(), packs[1].get<int>()};
    return reader.Ok();
}
} // namespace

bool LevelRules::Read(const nlohmann::json& recipe, std::string& error)
{
    error.clear();
    if (!recipe.is_object())
        return error = "the level recipe must be an object", false;
    RuleReader reader(error);
    seed = static_cast<uint64_t>(reader.Number(recipe, "seed", 0, 4294967295.0));
    levelsPerWorld = static_cast<int>(reader.Number(recipe, "levelsPerWorld", 1, 99));
    const nlohmann::json& field = reader.Object(recipe, "field");
    inside = {reader.Number(field, "left", -100, 0), reader.Number(field, "bottom", -100, 0),
              reader.Number(field, "right", 0, 100), reader.Number(field, "top", 0, 100)};
    wallThickness = reader.Number(field, "wallThickness", 0.1, 10);
    depth = reader.Number(field, "depth", 0.1, 10);
    wallName = reader.Text(field, "wall");
    const nlohmann::json& launcherRules = reader.Object(recipe, "launcher");
    LevelRules::Range position = reader.RangeOf(launcherRules, "position", -100, 100);
    launcher = {position.low, position.high};
    launcherClearance = reader.Number(launcherRules, "clearance", 0, 20);
    shotRadius = reader.Number(recipe, "shotRadius", 0.01, 2);
    const nlohmann::json& blocks = reader.Object(recipe, "block");
    blockName = reader.Text(blocks, "name");
    blockWidth = reader.RangeOf(blocks, "width", 0.2, 20);
    blockHeight = reader.RangeOf(blocks, "height", 0.2, 20);
    target = reader.KindOf(recipe, "target");
    slider = reader.KindOf(recipe, "slider");
    const nlohmann::json& sliderRules = reader.Object(recipe, "slider");
    sliderTravel = reader.RangeOf(sliderRules, "travel", 0.5, 20);
    sliderMoveTime = reader.RangeOf(sliderRules, "moveTime", 0.5, 20);
    platform = reader.KindOf(recipe, "platform");
    const nlohmann::json& platformRules = reader.Object(recipe, "platform");
    platformTravel = reader.RangeOf(platformRules, "travel", 0.5, 20);
    platformMoveTime = reader.RangeOf(platformRules, "moveTime", 0.5, 20);
    switchSize = reader.Number(platformRules, "switchSize", 0.2, 5);
    const nlohmann::json propList = recipe.contains("props") ? recipe["props"] : nlohmann::json::array();
    for (size_t i = 0; i < propList.size(); ++i)
        props.push_back(reader.KindOf(nlohmann::json{{"prop", propList[i]}}, "prop"));
    const nlohmann::json& shots = reader.Object(recipe, "shots");
    extraShots = static_cast<int>(reader.Number(shots, "extra", 0, 10));
    const nlohmann::json& stars = reader.Object(recipe, "stars");
    threeStarShare = reader.Number(stars, "three", 0.1, 1);
    twoStarShare = reader.Number(stars, "two", threeStarShare, 4);
    if (reader.Ok() && !LevelModel::Box{inside.left, inside.bottom, inside.right, inside.top}.Contains(launcher))
        reader.Fail("launcher", "must lie inside the field");
    return ReadWorlds(reader, recipe, *this) && reader.Ok();
}

bool LevelRules::FindKind(const std::string& name, Kind& kind) const
{
    if (name == target.name)
        return kind = target, true;
    if (name == slider.name)
        return kind = slider, true;
    if (name == platform.name)
        return kind = platform, true;
    for (const Kind& prop : props)
        if (prop.name == name)
            return kind = prop, true;
    return false;
}
