/*
 * Checks and serves the shared literals table, and renders it as C# constants. Load starts from an
 * empty object and copies the JSON. It flattens every string into a map keyed by dotted path, then
 * checks the fixed-size lists, the level-name pattern, the level-file keys and the layer names,
 * and last builds the collision matrix. Text, LevelKey, LevelName and LeaderboardTitles all read
 * that flattened map, so they give non-empty results only after Load has filled it. ToCSharp walks
 * the stored JSON again rather than the map.
 */
#include "Tools/ContentGen/Generators/GameLiterals.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <set>

#include <nlohmann/json.hpp>

namespace
{
// 32 layers, one bit per layer in each uint32_t of the collision matrix; only layers from
// kFirstUserLayer up may be named.
const int kLayerCount = 32;
const int kFirstUserLayer = 8;

// The level-file roles the level loader and the generators need.
const char* const kLevelFileRoles[] = {
    "objectName", "positionX", "positionY", "positionZ", "rotationX", "rotationY", "rotationZ",
    "rotationW",  "sizeX",     "sizeY",     "sizeZ",     "centerX",   "centerY",   "centerZ",
    "targetX",    "targetY",   "targetZ",   "moveTime",  "shotList",  "shotCount", "shotPrefix",
};

// Object keys join with '.', array items by their index, so {"texts":{"packNames":["A","B"]}}
// gives "texts.packNames.0" -> "A". Numbers, booleans and nulls are not collected.
void CollectTexts(const nlohmann::json& value, const std::string& path, std::map<std::string, std::string>& texts)
{
    if (value.is_string())
        texts[path] = value.get<std::string>();
    else if (value.is_object())
        for (auto item = value.begin(); item != value.end(); ++item)
            CollectTexts(item.value(), path.empty() ? item.key() : path + "." + item.key(), texts);
    else if (value.is_array())
        for (size_t i = 0; i < value.size(); ++i)
            CollectTexts(value[i], path + "." + std::to_string(i), texts);
}

// Appends to out without clearing it. A missing key reads as null and fails the array test, as
// does any count other than count or any non-string item.
bool ReadStrings(const nlohmann::json& table, const char* name, size_t count, std::vector<std::string>& out)
{
    const nlohmann::json& list = table.contains(name) ? table[name] : nlohmann::json();
    if (!list.is_array() || list.size() != count)
        return false;
    for (const nlohmann::json& item : list)
    {
        if (!item.is_string())
            return false;
        out.push_back(item.get<std::string>());
    }
    return true;
}

// Non-alphanumeric characters are dropped and capitalise the next one; other letters keep their
// case: "level_name" -> "LevelName", "packNames" -> "PackNames", "0" -> "_0".
std::string PascalCase(const std::string& key)
{
    std::string name;
    bool upper = true;
    for (char c : key)
    {
        if (!std::isalnum(static_cast<unsigned char>(c)))
        {
            upper = true;
            continue;
        }
        name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        upper = false;
    }
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0])))
        name = "_" + name;
    return name;
}

// Bytes of 128 and up fail the unsigned test and pass through unchanged, so UTF-8 text is written
// as it is; other control characters become a \x escape with four hex digits.
std::string CSharpString(const std::string& text)
{
    std::string quoted = "\"";
    for (char c : text)
    {
        if (c == '"' || c == '\\')
            quoted += std::string("\\") + c;
        else if (c == '\n')
            quoted += "\\n";
        else if (static_cast<unsigned char>(c) < 32)
        {
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\x%04x", c);
            quoted += escaped;
        }
        else
            quoted += c;
    }
    return quoted + "\"";
}

// Floats, booleans, empty arrays and arrays whose first item is not a string write nothing. Later
// non-string items of a string array are written as their JSON dump, quoted.
void WriteCSharpMembers(const nlohmann::json& object, const std::string& indent, std::string& out)
{
    for (auto item = object.begin(); item != object.end(); ++item)
    {
        const std::string name = PascalCase(item.key());
        const nlohmann::json& value = item.value();
        if (value.is_string())
            out += indent + "public const string " + name + " = " + CSharpString(value.get<std::string>()) + ";\n";
        else if (value.is_number_integer())
            out += indent + "public const int " + name + " = " + std::to_string(value.get<long long>()) + ";\n";
        else if (value.is_object())
        {
            out += indent + "public static class " + name + "\n" + indent + "{\n";
            WriteCSharpMembers(value, indent + "    ", out);
            out += indent + "}\n";
        }
        else if (value.is_array() && !value.empty() && value[0].is_string())
        {
            out += indent + "public static readonly string[] " + name + " = {";
            for (size_t i = 0; i < value.size(); ++i)
                out += (i ? ", " : " ") +
                       CSharpString(value[i].is_string() ? value[i].get<std::string>() : value[i].dump());
            out += " };\n";
        }
    }
}
} // namespace

GameLiterals::GameLiterals() : m_Table(std::make_unique<nlohmann::json>()) {}
GameLiterals::~GameLiterals() = default;
GameLiterals::GameLiterals(const GameLiterals& other)
{
    *this = other;
}

// Every member is copied, the JSON into a fresh allocation. The copy constructor relies on this
// replacing its m_Table.
GameLiterals& GameLiterals::operator=(const GameLiterals& other)
{
    if (this == &other)
        return *this;
    m_Table = std::make_unique<nlohmann::json>(*other.m_Table);
    m_Texts = other.m_Texts;
    m_Worlds = other.m_Worlds;
    m_PackSuffixes = other.m_PackSuffixes;
    m_Shots = other.m_Shots;
    m_Layers = other.m_Layers;
    m_CollisionMatrix = other.m_CollisionMatrix;
    return *this;
}

// Only string leaves are in the map, so a path to an object or number also gives empty.
std::string GameLiterals::Text(const std::string& path) const
{
    auto found = m_Texts.find(path);
    return found == m_Texts.end() ? std::string() : found->second;
}

bool GameLiterals::Load(const nlohmann::json& table, std::string& error)
{
    *this = GameLiterals();
    if (!table.is_object())
        return error = "the literals must be a JSON object", false;
    *m_Table = table;
    CollectTexts(table, std::string(), m_Texts);
    if (!ReadStrings(table, "worlds", 4, m_Worlds) || !ReadStrings(table, "packSuffixes", 2, m_PackSuffixes) ||
        !ReadStrings(table, "shots", 4, m_Shots))
        return error = "\"worlds\" and \"shots\" must list four texts, \"packSuffixes\" two", false;
    // LevelName numbers packs rather than using these suffixes; the checks only fix their shape.
    if (!m_PackSuffixes[0].empty() || m_PackSuffixes[1].size() != 1)
        return error = "the first pack has no suffix, the second a one-character one", false;
    std::vector<std::string> boards, packNames;
    if (!ReadStrings(table.value("leaderboards", nlohmann::json::object()), "worlds", 4, boards) ||
        !ReadStrings(table.value("texts", nlohmann::json::object()), "packNames", 2, packNames) ||
        Text("leaderboards.total").empty() || Text("leaderboards.totalTitle").empty())
        return error = "\"leaderboards\" needs four \"worlds\" ids, a \"total\" id and its \"totalTitle\"; "
                       "\"texts\" two \"packNames\"",
               false;
    // The separator must be exactly one character because GetLevelTableSeparator returns its [0].
    if (GetLevelTableResource().empty() || Text("levelTable.separator").size() != 1)
        return error = "\"levelTable\" needs a \"resource\" and a one-character \"separator\"", false;
    const std::string name = Text("levelName");
    // LevelName replaces these three placeholders, so each must occur at least once.
    for (const char* part : {"{pack}", "{world}", "{NN}"})
        if (name.find(part) == std::string::npos)
            return error = std::string("\"levelName\" must contain ") + part, false;
    // Each role needs a non-empty key, and no two roles may share one: positionX and positionY
    // both "x" fails on the second insert.
    std::set<std::string> keys;
    for (const char* role : kLevelFileRoles)
    {
        std::string key = LevelKey(role);
        if (key.empty() || !keys.insert(key).second)
            return error = std::string("\"levelFile\": \"") + role + "\" must be a text no other key uses", false;
    }
    const nlohmann::json& layers = table.contains("layers") ? table["layers"] : nlohmann::json::object();
    for (auto item = layers.begin(); item != layers.end(); ++item)
    {
        // The round trip through to_string rejects keys atoi would accept loosely, such as "08",
        // "+9" or "9a".
        int layer = std::atoi(item.key().c_str());
        if (std::to_string(layer) != item.key() || layer < kFirstUserLayer || layer >= kLayerCount ||
            !item.value().is_string())
            return error = "\"layers\": '" + item.key() + "' must be a layer number from 8 to 31 naming a text", false;
        m_Layers[layer] = item.value().get<std::string>();
    }
    // A missing "collisionsOff" is an empty list, which leaves every pair of layers colliding.
    return LoadCollisions(table.contains("collisionsOff") ? table["collisionsOff"] : nlohmann::json::array(), error);
}

bool GameLiterals::LoadCollisions(const nlohmann::json& pairs, std::string& error)
{
    // Starts with all 32 bits set in all 32 entries.
    m_CollisionMatrix.assign(kLayerCount, 0xFFFFFFFFu);
    if (!pairs.is_array())
        return error = "\"collisionsOff\" must list [layer, layer or \"all\"] pairs", false;
    for (const nlohmann::json& pair : pairs)
    {
        // The size test comes first, so pair[1] is read only when it exists.
        bool all = pair.is_array() && pair.size() == 2 && pair[1] == "all";
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number_integer() ||
            (!all && !pair[1].is_number_integer()))
            return error = "\"collisionsOff\": " + pair.dump() + " is not [layer, layer or \"all\"]", false;
        int first = pair[0].get<int>();
        // With "all" the second layer is unused; 0 only passes the range check.
        int second = all ? 0 : pair[1].get<int>();
        if (first < 0 || first >= kLayerCount || second < 0 || second >= kLayerCount)
            return error = "\"collisionsOff\": " + pair.dump() + " names a layer outside 0 to 31", false;
        // Both entries are cleared, keeping the matrix symmetric. [8, 9] turns entry 8 into
        // 0xFFFFFDFF and entry 9 into 0xFFFFFEFF; [8, "all"] clears every bit of entry 8, itself
        // included.
        for (int other = 0; other < kLayerCount; ++other)
        {
            if (!all && other != second)
                continue;
            m_CollisionMatrix[first] &= ~(1u << other);
            m_CollisionMatrix[other] &= ~(1u << first);
        }
    }
    return true;
}

// Pack and world are written 1-based without padding, the index 1-based in two digits. With
// "p{pack}w{world}l{NN}", (0, 2, 4) gives "p1w3l05".
std::string GameLiterals::LevelName(int pack, int world, int index) const
{
    std::string name = Text("levelName");
    char number[16];
    std::snprintf(number, sizeof(number), "%02d", index + 1);
    const std::pair<std::string, std::string> parts[] = {
        {"{pack}", std::to_string(pack + 1)}, {"{world}", std::to_string(world + 1)}, {"{NN}", number}};
    for (const auto& [placeholder, value] : parts)
        for (size_t at = name.find(placeholder); at != std::string::npos;
             at = name.find(placeholder, at + value.size()))
            name.replace(at, placeholder.size(), value);
    return name;
}

std::map<std::string, std::string> GameLiterals::LeaderboardTitles() const
{
    std::map<std::string, std::string> titles;
    // With two packs and four worlds this makes eight world boards plus the total. Ids that
    // coincide keep the last title written.
    for (size_t pack = 0; pack < m_PackSuffixes.size(); ++pack)
    {
        // As the game names its boards: the second pack's ids carry a suffix of their own.
        const std::string idSuffix = pack == 0 ? std::string() : Text("leaderboards.packSuffix");
        const std::string packName = Text("texts.packNames." + std::to_string(pack));
        for (size_t world = 0; world < m_Worlds.size(); ++world)
            titles[Text("leaderboards.worlds." + std::to_string(world)) + idSuffix] = m_Worlds[world] + packName;
    }
    titles[Text("leaderboards.total")] = Text("leaderboards.totalTitle");
    return titles;
}

std::string GameLiterals::ToCSharp(const std::string& className) const
{
    std::string out = "// Made by the build from Content/Game/Literals.json; edit that file instead.\n";
    out += "public static class " + className + "\n{\n";
    // Works on a copy so the stored table keeps its "comment"; only the top-level key is dropped.
    nlohmann::json members = *m_Table;
    members.erase("comment");
    WriteCSharpMembers(members, "    ", out);
    return out + "}\n";
}
