#include "Tools/DataBuilder/Builder/ImageGenerator.h"

#include <nlohmann/json.hpp>

#include "Platform/ImageKit/ImageCodecs.h"
#include "Runtime/Math/ColorRGBA32.h"

namespace
{
bool ReadColor(const nlohmann::json& value, ColorRGBA32& color)
{
    if (!value.is_array() || value.size() != 4)
        return false;
    uint8_t channels[4];
    for (size_t i = 0; i < 4; ++i)
    {
        if (!value[i].is_number_integer() || value[i].get<int>() < 0 || value[i].get<int>() > 255)
            return false;
        channels[i] = static_cast<uint8_t>(value[i].get<int>());
    }
    color = ColorRGBA32(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

uint8_t Blend(uint8_t from, uint8_t to, float t) { return static_cast<uint8_t>(from + (to - from) * t + 0.5F); }

ColorRGBA32 PixelOf(const std::string& pattern, int x, int y, int height, int cell, const ColorRGBA32 colors[2])
{
    if (pattern == "checker")
        return colors[((x / cell) + (y / cell)) & 1];
    const float t = height > 1 ? static_cast<float>(y) / (height - 1) : 0.0F;
    return ColorRGBA32(Blend(colors[0].r, colors[1].r, t), Blend(colors[0].g, colors[1].g, t),
                       Blend(colors[0].b, colors[1].b, t), Blend(colors[0].a, colors[1].a, t));
}
} // namespace

bool GenerateImagePNG(const nlohmann::json& description, std::vector<uint8_t>& png, std::string& error)
{
    const std::string pattern = description.value("pattern", std::string());
    if (pattern != "checker" && pattern != "gradient")
        return error = "unknown image pattern '" + pattern + "' (checker or gradient)", false;
    const nlohmann::json size = description.value("size", nlohmann::json());
    if (!size.is_array() || size.size() != 2 || !size[0].is_number_integer() || !size[1].is_number_integer())
        return error = "\"size\" must be [width, height]", false;
    const int width = size[0].get<int>(), height = size[1].get<int>();
    if (width < 1 || height < 1 || width > kMaxDecodedImageSide || height > kMaxDecodedImageSide)
        return error = "image sizes must be between 1 and " + std::to_string(kMaxDecodedImageSide), false;
    const int cell = description.value("cell", 8);
    if (cell < 1)
        return error = "\"cell\" must be at least 1", false;
    const nlohmann::json colorList = description.value("colors", nlohmann::json());
    ColorRGBA32 colors[2];
    if (!colorList.is_array() || colorList.size() != 2 || !ReadColor(colorList[0], colors[0]) ||
        !ReadColor(colorList[1], colors[1]))
        return error = "\"colors\" must be two colours of four bytes each", false;

    std::vector<ColorRGBA32> pixels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[static_cast<size_t>(y) * width + x] = PixelOf(pattern, x, y, height, cell, colors);
    if (!EncodePNG(reinterpret_cast<const uint8_t*>(pixels.data()), width, height, width * 4, true, png))
        return error = "the PNG encoder failed", false;
    return true;
}
