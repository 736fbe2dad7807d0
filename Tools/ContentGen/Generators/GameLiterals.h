#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

// The table of texts that the game's scripts and its content share (Content/Game/Literals.json): level names,
// world names, pack suffixes, shot prefabs, level-file keys, layer names and the layers that do not collide.
// The generators and the data builder read it; the scripts get it as C# constants (ToCSharp).
class GameLiterals
{
public:
    GameLiterals();
    ~GameLiterals();
    GameLiterals(const GameLiterals& other);
    GameLiterals& operator=(const GameLiterals& other);

    // Takes the table; false with a message naming the first missing or malformed entry.
    bool Load(const nlohmann::json& table, std::string& error);

    const nlohmann::json& GetTable() const { return *m_Table; }
    // A text by its path of keys ("panels.pause"); empty when there is none.
    std::string Text(const std::string& path) const;

    // "p1w1l01" style names; pack, world and index count from 0.
    std::string LevelName(int pack, int world, int index) const;
    const std::vector<std::string>& GetWorlds() const { return m_Worlds; }
    const std::vector<std::string>& GetPackSuffixes() const { return m_PackSuffixes; }
    const std::vector<std::string>& GetShots() const { return m_Shots; }
    // A level-file key by its role ("positionX", "shotList" ...).
    std::string LevelKey(const std::string& role) const { return Text("levelFile." + role); }
    std::string GetLevelTableResource() const { return Text("levelTable.resource"); }
    char GetLevelTableSeparator() const { return Text("levelTable.separator")[0]; }

    // The leaderboards' titles by id: each world's board in each pack is titled with the world's name and the
    // pack's name ("Harbor 2"), the overall board with "leaderboards.totalTitle".
    std::map<std::string, std::string> LeaderboardTitles() const;

    // Layer names by layer number (8 to 31).
    const std::map<int, std::string>& GetLayers() const { return m_Layers; }
    // The physics collision matrix: bit j of entry i is set when layers i and j collide (32 entries).
    const std::vector<uint32_t>& GetCollisionMatrix() const { return m_CollisionMatrix; }

    // The table as a C# class of constants: nested static classes for objects, string constants, and
    // read-only string arrays for lists (names in PascalCase; numeric keys get a leading underscore).
    std::string ToCSharp(const std::string& className) const;

private:
    bool LoadCollisions(const nlohmann::json& pairs, std::string& error);

    std::unique_ptr<nlohmann::json> m_Table;
    std::map<std::string, std::string> m_Texts; // every text of the table by its path
    std::vector<std::string> m_Worlds;
    std::vector<std::string> m_PackSuffixes;
    std::vector<std::string> m_Shots;
    std::map<int, std::string> m_Layers;
    std::vector<uint32_t> m_CollisionMatrix;
};
