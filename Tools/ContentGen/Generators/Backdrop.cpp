/*
 * Paints a backdrop picture in layers onto one canvas. GenerateBackdrop checks the recipe's size
 * and scale and sizes the image. It then fills the sky gradient and draws the "behind" operations.
 * Next come the hills in list order, so later hills cover earlier ones, and last the "draw"
 * operations. DrawHill works in the image's own pixels, while the operations go through
 * DrawingRecipe with a transform that only scales, at frame time 0.
 */
#include "Tools/ContentGen/Generators/Backdrop.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "Platform/DrawKit/Canvas.h"
#include "Tools/ContentGen/Generators/DrawingRecipe.h"
#include "Tools/ContentGen/Generators/SeededRandom.h"

namespace
{
const double kTwoPi = 6.283185307179586;

// True only for an array of exactly two colour strings that both parse; colors[0] may already be
// written when the second fails.
bool ReadTwoColors(const nlohmann::json& value, ColorF colors[2])
{
    return value.is_array() && value.size() == 2 && value[0].is_string() && value[1].is_string() &&
           ParseColor(value[0].get<std::string>(), colors[0]) && ParseColor(value[1].get<std::string>(), colors[1]);
}

bool DrawHill(const nlohmann::json& hill, Canvas& canvas, std::string& error)
{
    const int width = canvas.GetImage().GetWidth();
    const int height = canvas.GetImage().GetHeight();
    ColorF colors[2];
    if (!hill.is_object() || !ReadTwoColors(hill.value("colors", nlohmann::json()), colors))
        return error = "a hill needs \"colors\": [top, bottom]", false;
    // base and amplitude are fractions of the image height. Every weight is positive and the sum
    // is divided by weightSum, so the wave term stays within -1..1. With base 0.7, amplitude 0.08
    // and a height of 512, the line stays between 317.44 and 399.36 pixels.
    const double base = hill.value("base", 0.7), amplitude = hill.value("amplitude", 0.08);
    const int waves = hill.value("waves", 3);
    if (waves < 1 || waves > 16)
        return error = "a hill has 1 to 16 \"waves\"", false;
    SeededRandom random(hill.value("seed", 1u));
    std::vector<double> periods, phases, weights;
    double weightSum = 0;
    // Wave i has a period of periods[i] x the width in pixels, shortened by 1/(i+1), and a weight
    // of 1/(i+1), so higher waves are shorter and weaker. For 3 waves the weights 1, 0.5 and 0.333
    // sum to 1.833.
    for (int i = 0; i < waves; ++i)
    {
        periods.push_back(random.Range(0.6, 1.6) / (i + 1));
        phases.push_back(random.Range(0, kTwoPi));
        weights.push_back(1.0 / (i + 1));
        weightSum += weights.back();
    }
    std::vector<Point> outline;
    const int step = 4;
    // Samples every 4 pixels and runs one step past the right edge, so the line reaches beyond it
    // even when the width is not a multiple of 4.
    for (int x = 0; x <= width + step; x += step)
    {
        double wave = 0;
        for (int i = 0; i < waves; ++i)
            wave += weights[i] * std::sin(kTwoPi * x / (periods[i] * width) + phases[i]);
        double y = (base - amplitude * wave / weightSum) * height;
        outline.push_back({static_cast<float>(x), static_cast<float>(y)});
    }
    // Both closing corners lie one pixel below the image, so the polygon covers the bottom row
    // across the whole width.
    outline.push_back({static_cast<float>(width + step), static_cast<float>(height + 1)});
    outline.push_back({0.0F, static_cast<float>(height + 1)});
    // The gradient starts at the highest point the line can reach, (base - amplitude) x height,
    // and ends at the image bottom.
    float top = static_cast<float>((base - amplitude) * height);
    canvas.Fill(Shape::Polygon(outline),
                Paint::Linear({0, top}, {0, static_cast<float>(height)}, {{0, colors[0]}, {1, colors[1]}}));
    return true;
}
} // namespace

bool GenerateBackdrop(const nlohmann::json& recipe, float scale, RgbaImage& image, std::string& error)
{
    // Rejects sizes that are not two positive integers; !(scale > 0) also rejects a NaN scale. The
    // image is round(size x scale), so [1024, 512] at scale 0.5 gives 512 x 256, and it is
    // replaced even when a later check fails.
    const nlohmann::json size = recipe.value("size", nlohmann::json());
    if (!size.is_array() || size.size() != 2 || !size[0].is_number_integer() || !size[1].is_number_integer() ||
        size[0].get<int>() < 1 || size[1].get<int>() < 1 || !(scale > 0.0F))
        return error = "\"size\" must be [width, height] in whole units", false;
    image = RgbaImage(static_cast<int>(std::lround(size[0].get<int>() * scale)),
                      static_cast<int>(std::lround(size[1].get<int>() * scale)));
    Canvas canvas(image);
    ColorF sky[2];
    if (!ReadTwoColors(recipe.value("sky", nlohmann::json()), sky))
        return error = "\"sky\" must be [top colour, bottom colour]", false;
    const float width = static_cast<float>(image.GetWidth()), height = static_cast<float>(image.GetHeight());
    canvas.Fill(Shape::Polygon({{0, 0}, {width, 0}, {width, height}, {0, height}}),
                Paint::Linear({0, 0}, {0, height}, {{0, sky[0]}, {1, sky[1]}}));
    DrawTransform transform;
    transform.scale = scale;
    // A fault in "behind" comes back as "operation i: ..." with "behind" put in front; faults in
    // "draw" get no section name.
    if (!DrawOperations(recipe.value("behind", nlohmann::json::array()), canvas, transform, 0.0F, error))
        return error = "\"behind\": " + error, false;
    // A missing "hills" is an empty list, giving sky and operations only.
    const nlohmann::json hills = recipe.value("hills", nlohmann::json::array());
    for (size_t i = 0; i < hills.size(); ++i)
        if (!DrawHill(hills[i], canvas, error))
            return error = "hill " + std::to_string(i) + ": " + error, false;
    return DrawOperations(recipe.value("draw", nlohmann::json::array()), canvas, transform, 0.0F, error);
}
