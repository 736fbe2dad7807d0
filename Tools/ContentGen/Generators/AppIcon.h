#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Platform/DrawKit/RgbaImage.h"

// Draws the application's icon, the square picture the desktop shows for its window, from its recipe:
//   { "size": 128, "atlas": "Game", "draw": [ <operation> ] }
// size is the side in pixels (16 to 512); the operations are those of DrawingRecipe.h in pixels, and with "atlas"
// also the sprites of the atlas recipe of that name ({ "sprite": "<name>", "at": [x, y], "scale": s }, Atlas.h).
// atlasRecipes are the game's atlas recipes. False with a message naming the faulty field or operation.
bool GenerateAppIcon(const nlohmann::json& recipe, const std::vector<nlohmann::json>& atlasRecipes, RgbaImage& icon,
                     std::string& error);
