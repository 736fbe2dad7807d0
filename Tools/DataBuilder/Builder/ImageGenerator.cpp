/*
 * Turns a JSON image description into PNG bytes. GenerateImagePNG checks the pattern and size
 * first. Font grids then go to GenerateFontGrid, which draws stroke-font glyphs on a canvas; the
 * other patterns fill a pixel buffer by calling PixelOf for each pixel, with two colours read by
 * ReadColor. Both paths end in EncodePNG with rows stored bottom first. Each failure returns false
 * with a message in error.
 */
#include "Tools/DataBuilder/Builder/ImageGenerator.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "Platform/DrawKit/Canvas.h"
#include "Platform/DrawKit/StrokeFont.h"
#include "Platform/ImageKit/ImageCodecs.h"
#include "Runtime/Math/ColorRGBA32.h"

namespace
{
// Accepts only an array of exactly four integers from 0 to 255, read as r, g, b, a; color is
// assigned only after all four pass, so a failed read leaves it unchanged.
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

uint8_t Blend(uint8_t from, uint8_t to, float t)
{
    // Linear blend rounded to the nearest byte: from 0 to 255 at t = 0.5 gives 0 + 127.5 + 0.5,
    // which truncates to 128.
    return static_cast<uint8_t>(from + (to - from) * t + 0.5F);
}

ColorRGBA32 PixelOf(const std::string& pattern, int x, int y, int width, int height, int cell,
                    const ColorRGBA32 colors[2])
{
    // The parity of cell column plus cell row picks the colour: with cell 8, pixel (9, 3) lies in
    // cell (1, 0), which is odd, so it gets the second colour, while (0, 0) gets the first.
    if (pattern == "checker")
        return colors[((x / cell) + (y / cell)) & 1];
    // Gradient: t runs from 0 on row 0 (the bottom) to 1 on the last row; a one-row image stays at
    // the first colour instead of dividing by zero.
    float t = height > 1 ? static_cast<float>(y) / (height - 1) : 0.0F;
    if (pattern == "radial")
    {
        // The first colour at the centre, the second from the inscribed circle outwards.
        const float dx = (x + 0.5F) / width * 2.0F - 1.0F, dy = (y + 0.5F) / height * 2.0F - 1.0F;
        // dx and dy are normalised per axis to -1..1 at pixel centres, so a non-square image gets
        // an ellipse; clamping to 1 gives the corners beyond it the second colour.
        t = std::min(std::sqrt(dx * dx + dy * dy), 1.0F);
    }
    return ColorRGBA32(Blend(colors[0].r, colors[1].r, t), Blend(colors[0].g, colors[1].g, t),
                       Blend(colors[0].b, colors[1].b, t), Blend(colors[0].a, colors[1].a, t));
}

// Font units from a cell's top to its base line, and a cell's height: the stroke font's capitals stand 6 high.
const float kCellBaseUnits = 7.2F;
// With a cell 10 units tall, unit = cellHeight / 10, so 6-unit capitals fill 0.6 of a cell and the
// base line lies 7.2 units, or 0.72 of a cell, below the top.
const float kCellUnits = 10.0F;

// White glyphs whose alpha is their coverage, one a cell of a columns x rows grid read row by row from the top
// left, starting at the first character code; characters the stroke font lacks leave their cell empty.
bool GenerateFontGrid(const nlohmann::json& description, int width, int height, std::vector<uint8_t>& png,
                      std::string& error)
{
    // Defaults to 16 x 16 cells. Columns and rows must divide the size exactly so every cell is a
    // whole number of pixels: 256 x 128 with [16, 16] gives cells 16 x 8.
    const nlohmann::json grid = description.value("grid", nlohmann::json::array({16, 16}));
    if (!grid.is_array() || grid.size() != 2 || !grid[0].is_number_integer() || !grid[1].is_number_integer() ||
        grid[0].get<int>() < 1 || grid[1].get<int>() < 1 || width % grid[0].get<int>() != 0 ||
        height % grid[1].get<int>() != 0)
        return error = "\"grid\" must be [columns, rows] dividing the size", false;
    const int columns = grid[0].get<int>(), rows = grid[1].get<int>();
    const int first = description.value("start", 32);
    const float weight = description.value("weight", 0.8F);
    if (first < 0 || first > 255 || !(weight > 0.0F && weight < 3.0F))
        return error = "\"start\" must be a character code below 256 and \"weight\" between 0 and 3", false;
    const float cellWidth = static_cast<float>(width / columns), cellHeight = static_cast<float>(height / rows);
    const float unit = cellHeight / kCellUnits;
    const StrokeFont& font = StrokeFont::Get();
    RgbaImage image(width, height);
    Canvas canvas(image);
    // Stops at the grid's cell count or after code 255, whichever comes first, so cells past 255
    // stay empty.
    for (int cell = 0; cell < columns * rows && first + cell < 256; ++cell)
    {
        const StrokeFont::Glyph* glyph = font.Find(static_cast<char>(first + cell));
        // Codes above 126 are skipped even when the font has a glyph for them.
        if (!glyph || first + cell > 126)
            continue;
        // Centres the glyph in its cell: a cell 16 wide holding a glyph 6 units wide at unit 0.8
        // starts 5.6 pixels in.
        const float left = (cell % columns) * cellWidth + (cellWidth - glyph->width * unit) * 0.5F;
        // cell / columns counts rows from the top.
        const float base = (cell / columns) * cellHeight + kCellBaseUnits * unit;
        canvas.Fill(font.GlyphShape(*glyph, left, base, unit, weight), Paint::Solid({1, 1, 1, 1}));
    }
    // Rows bottom first, as the other patterns write them.
    const std::vector<uint8_t> pixels = image.BottomUpPixels();
    if (!EncodePNG(pixels.data(), width, height, width * 4, true, png))
        return error = "the PNG encoder failed", false;
    return true;
}
} // namespace

bool GenerateImagePNG(const nlohmann::json& description, std::vector<uint8_t>& png, std::string& error)
{
    const std::string pattern = description.value("pattern", std::string());
    if (pattern != "checker" && pattern != "gradient" && pattern != "radial" && pattern != "fontGrid")
        return error = "unknown image pattern '" + pattern + "' (checker, gradient, radial or fontGrid)", false;
    const nlohmann::json size = description.value("size", nlohmann::json());
    if (!size.is_array() || size.size() != 2 || !size[0].is_number_integer() || !size[1].is_number_integer())
        return error = "\"size\" must be [width, height]", false;
    const int width = size[0].get<int>(), height = size[1].get<int>();
    // Checked before the font-grid branch, so both paths share the size limit.
    if (width < 1 || height < 1 || width > kMaxDecodedImageSide || height > kMaxDecodedImageSide)
        return error = "image sizes must be between 1 and " + std::to_string(kMaxDecodedImageSide), false;
    if (pattern == "fontGrid")
        return GenerateFontGrid(description, width, height, png, error);
    // Defaults to 8; only the checker uses it, but it is validated for gradient and radial too.
    const int cell = description.value("cell", 8);
    if (cell < 1)
        return error = "\"cell\" must be at least 1", false;
    const nlohmann::json colorList = description.value("colors", nlohmann::json());
    ColorRGBA32 colors[2];
    if (!colorList.is_array() || colorList.size() != 2 || !ReadColor(colorList[0], colors[0]) ||
        !ReadColor(colorList[1], colors[1]))
        return error = "\"colors\" must be two colours of four bytes each", false;

    // The size_t product avoids int overflow; row 0 of the buffer is the bottom row.
    std::vector<ColorRGBA32> pixels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[static_cast<size_t>(y) * width + x] = PixelOf(pattern, x, y, width, height, cell, colors);
    // Reads the ColorRGBA32 buffer as 4 bytes per pixel, matching the stride of width * 4.
    if (!EncodePNG(reinterpret_cast<const uint8_t*>(pixels.data()), width, height, width * 4, true, png))
        return error = "the PNG encoder failed", false;
    return true;
}
