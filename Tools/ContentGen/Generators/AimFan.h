#pragma once
#include <vector>

#include "Tools/ContentGen/Generators/LevelModel.h"

struct LevelRules;

// The aims a player could take at a level without knowing how it is meant to be won, fired to prove that the
// level needs the element it brings in: lines from the launcher all round it, stepDegrees apart, and the aims at
// each target. Aims are points the launcher fires toward.
std::vector<LevelModel::Vec2> AimFan(const LevelRules& rules, const std::vector<LevelModel::Box>& targets,
                                     double stepDegrees);

// The aims at a target that a player works out from the level file: at nine points of it (its corners, edge
// middles and centre, kept a little inside), straight and by way of their mirror images in the four walls, where
// the shot's centre turns.
std::vector<LevelModel::Vec2> AimsAt(const LevelRules& rules, const LevelModel::Box& target);
