#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Tools/ContentGen/Generators/LevelModel.h"

// The rules of the level recipe (Content/Game/Levels.json), read and checked once.
struct LevelRules
{
    struct Range
    {
        double low = 0, high = 0;
    };
    // An object kind: its prefab name and its size in field units.
    struct Kind
    {
        std::string name;
        double width = 1, height = 1;
        int fromWorld = 0;   // the first world (0-based) that uses it
        double chance = 1.0; // per level, for optional kinds
    };
    struct WorldRules
    {
        int minTargets = 1, maxTargets = 1;
        int minBlocks = 0, maxBlocks = 0;
    };

    uint64_t seed = 1;
    int levelsPerWorld = 60;
    LevelModel::Box inside;      // the open field inside the walls
    double wallThickness = 1;
    double depth = 2;            // the boxes' size along z
    LevelModel::Vec2 launcher;
    double launcherClearance = 3; // no object within this distance of the launcher
    double shotRadius = 0.3;
    std::string wallName;
    std::string blockName;
    Range blockWidth, blockHeight;
    Kind target;
    Kind slider;
    Range sliderTravel, sliderMoveTime;
    Kind platform;                    // moves to the right while its switch is on
    Range platformTravel, platformMoveTime;
    double switchSize = 1;            // the platform's switch: a square trigger anywhere a shot can reach
    std::vector<Kind> props;
    int extraShots = 2;
    double threeStarShare = 0.5; // three stars for at most this share of the targets (at least one shot)
    double twoStarShare = 1.0;
    std::vector<WorldRules> worlds;   // four
    std::vector<int> packTargetBonus; // two

    // False with a message naming the faulty field.
    bool Read(const nlohmann::json& recipe, std::string& error);
    // The prefab size of an object name, false when no kind has that name.
    bool FindKind(const std::string& name, Kind& kind) const;
};
