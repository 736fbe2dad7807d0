/*
 * Checks the icon recipe's size and its optional atlas name, then draws the recipe's "draw"
 * operations onto a new square image through the atlas drawing path, so the operations may place
 * that atlas's sprites. Without "atlas", an empty object stands in for the atlas recipe, which
 * leaves only plain drawing operations usable.
 */
#include "Tools/ContentGen/Generators/AppIcon.h"

#include <nlohmann/json.hpp>

#include "Platform/DrawKit/Canvas.h"
#include "Tools/ContentGen/Generators/Atlas.h"
#include "Tools/ContentGen/Generators/DrawingRecipe.h"

namespace
{
const int kSmallestIconSide = 16;
const int kLargestIconSide = 512;
} // namespace

bool GenerateAppIcon(const nlohmann::json& recipe, const std::vector<nlohmann::json>& atlasRecipes, RgbaImage& icon,
                     std::string& error)
{
    if (!recipe.is_object())
        return error = "the icon recipe must be an object", false;
    const nlohmann::json size = recipe.value("size", nlohmann::json());
    if (!size.is_number_integer() || size.get<int>() < kSmallestIconSide || size.get<int>() > kLargestIconSide)
        return error = "\"size\" must be a whole number of pixels from " + std::to_string(kSmallestIconSide) + " to " +
                       std::to_string(kLargestIconSide),
               false;
    nlohmann::json atlas = nlohmann::json::object();
    if (recipe.contains("atlas"))
    {
        const nlohmann::json& name = recipe["atlas"];
        // When several atlas recipes share the name, the last one wins; a name that is not a
        // string matches none and fails below.
        for (const nlohmann::json& candidate : atlasRecipes)
            if (name.is_string() && candidate.value("name", "") == name.get<std::string>())
                atlas = candidate;
        if (atlas.empty())
            return error = "\"atlas\" " + name.dump() + " is no atlas recipe of the game", false;
    }
    // The icon is replaced only after size and atlas pass, so a recipe rejected above leaves the
    // caller's image as it was.
    icon = RgbaImage(size.get<int>(), size.get<int>());
    Canvas canvas(icon);
    return DrawWithAtlasSprites(atlas, recipe.value("draw", nlohmann::json::array()), canvas, DrawTransform(), error);
}
