#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Platform/DrawKit/RgbaImage.h"

// Draws a world's backdrop: a sky gradient, the drawing operations (DrawingRecipe.h) of "behind" (a sun, clouds),
// layers of rolling hills from back to front, then those of "draw", all in recipe units of a "size" picture
// scaled by scale:
//   { "size": [1024, 512], "sky": [ "#top", "#bottom" ],
//     "hills": [ { "colors": [ "#top", "#bottom" ], "base": 0.7, "amplitude": 0.08, "waves": 3, "seed": 1 } ],
//     "behind": [ <operation> ], "draw": [ <operation> ] }
// A hill line lies at base x the height (0 top, 1 bottom) and rises and falls by up to amplitude x the height,
// as the sum of waves sine waves whose periods and phases come from seed.
bool GenerateBackdrop(const nlohmann::json& recipe, float scale, RgbaImage& image, std::string& error);
