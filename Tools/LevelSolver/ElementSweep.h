#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Tools/ContentGen/Generators/LevelModel.h"

class GameLiterals;
struct GeneratedLevel;
struct LevelRules;

// The level solver's proof that a level needs the element it brings in: the level is played with the element
// inert (there, but not doing its job) and with shots that are spent at their second impact, so that each flies
// straight or bounces once, and no aim of the fan (AimFan) may win it. Inert, per element:
//   - a block, crate, barrel or slider takes every shot that touches it, and neither turns it, breaks nor blows up;
//   - a platform's switch lets shots through without sending the platform anywhere;
//   - a walker stands where it starts;
//   - bombs are plain shots, fired only along the plan's aims (a bomb's arc is no line of the fan);
//   - the bounce that reaches a hidden target, the one round a stopper and the one that comes down onto a weak spot:
//     the shots are spent at their first impact; and the level without the stopper is won by a shot straight at
//     the target, so the stopper is what bars the straight lines;
//   - a target that takes two hits keeps its shell, and each aim is fired alone into a fresh level: one shot must
//     not win.
struct ElementSweep
{
    std::string inert;     // what the element does not do, for reports
    std::string fileText;  // the level played: the element inert, the sweep's shots in its shot list
    int impacts = 2;       // each shot is spent at this impact
    int kinds = 1;         // the shot kinds of the level: the fan is fired with each
    bool aimByAim = false; // each aim fired alone into a fresh level, which holds one shot
    std::vector<LevelModel::Vec2> aims;
    std::string unbarredFileText; // the stopper's level without it (a straight shot must win it); else empty
    LevelModel::Vec2 unbarredAim;
};

// Adds to a data folder's project description the prefabs sweeps play: each shot kind spent at its first and at
// its second impact ("Sweep/2/Plain") and each element's inert twin ("Inert/Crate"). False with a message when a
// prefab they copy is missing.
bool AddSweepPrefabs(nlohmann::json& project, const LevelRules& rules, const GameLiterals& literals,
                     std::string& error);

// The sweep of a level that brings in an element; the fan holds the level's planned aims besides. False with a
// message when the level file cannot be read.
bool MakeElementSweep(const LevelRules& rules, const GameLiterals& literals, const GeneratedLevel& level,
                      ElementSweep& sweep, std::string& error);
