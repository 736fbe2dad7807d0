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
        double chance = 1.0; // per level once introduced, for optional kinds
    };
    // A kind of standing target: how many hits it takes and where a shot aims on it (above its centre).
    struct TargetKind
    {
        Kind kind;
        int hits = 1;
        double aimAbove = 0;
        // Its weak spot, when it has one a level can be won through: its centre's height above the target's
        // centre and its size; zero size for none.
        double weakSpotAbove = 0, weakSpotWidth = 0, weakSpotHeight = 0;
    };
    // Where a world brings in one element of the game (a kind; "Bounce": a target only a bounce reaches; "Bomb":
    // the falling shot): alone in the level of that index, then among the others in its later levels and the
    // later worlds.
    struct Introduction
    {
        std::string element;
        int index = 0;
    };
    // From the level of this index on, a world's levels hold this many targets (until the next step).
    struct TargetStep
    {
        int index = 0;
        int targets = 1;
    };
    struct WorldRules
    {
        std::vector<TargetStep> targetSteps; // in index order, the first at index 0, counts never falling
        int minBlocks = 0, maxBlocks = 0;
        std::vector<Introduction> introductions; // in index order

        int TargetsAt(int index) const;
    };

    uint64_t seed = 1;
    int levelsPerWorld = 60;
    LevelModel::Box inside; // the open field inside the walls
    double wallThickness = 1;
    double depth = 2; // the boxes' size along z
    LevelModel::Vec2 launcher;
    double launcherClearance = 3; // no object within this distance of the launcher
    double shotRadius = 0.3;
    double aimClearance = 0.2; // extra room the planned lines keep, for the real shot's small aim errors
    std::string wallName;
    std::string blockName;
    Range blockWidth, blockHeight;
    Kind target;
    std::vector<TargetKind> targetKinds; // besides the plain target
    Kind walker;
    Range walkerTravel;
    double walkerSpeed = 1; // field units per second
    Kind stopper;           // floats like a block and spends every shot that touches it
    Kind slider;
    Range sliderTravel, sliderMoveTime;
    Kind platform; // moves to the right while its switch is on
    Range platformTravel, platformMoveTime;
    double switchSize = 1; // the platform's switch: a square trigger anywhere a shot can reach
    Kind explosive;        // a prop that blows up what stands within blastRadius when shot
    double blastRadius = 3;
    Kind breakable;        // a prop that breaks and spends the shot
    int extraShots = 1;    // shots beyond the two-star limit
    double shotSpeed = 25; // a plain shot's speed, field units a second
    std::string bombShot;  // the shot kind that falls: a bomb, and its launch speed and gravity
    double bombSpeed = 30;
    double gravity = 9.81;
    std::string straightOnlyShot;     // the shot kind that breaks up where it first bounces
    std::vector<WorldRules> worlds;   // four
    std::vector<int> packTargetBonus; // two

    // False with a message naming the faulty field.
    bool Read(const nlohmann::json& recipe, std::string& error);
    // The prefab size of an object name, false when no kind has that name.
    bool FindKind(const std::string& name, Kind& kind) const;
    // The standing target kind of an object name (the plain target included); null for other names.
    const TargetKind* FindTargetKind(const std::string& name) const;
    // Whether the element (a kind's name, "Bounce" or "Bomb") is in play in a world's level.
    bool IsIntroduced(const std::string& element, int world, int index) const;
    // The element a level brings in; empty when it brings in none.
    std::string IntroducedAt(int world, int index) const;

private:
    TargetKind m_PlainTarget;
};
