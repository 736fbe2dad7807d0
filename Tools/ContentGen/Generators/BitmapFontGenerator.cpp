/*
 * Builds a bitmap font by rasterising the stroke font. GenerateBitmapFont checks the recipe, then
 * DrawGlyph draws each wanted character, in code order from 32 to 126, into its own picture and
 * measures its offsets and advance. ShelfPacker places all pictures, which are then copied into
 * one texture at those places, and kerning is read last. glyphs, pictures and items grow together,
 * so index i names the same character in each. ToText writes the table in the text font format and
 * RenderSample sets lines with it for a visual check.
 */
#include "Tools/ContentGen/Generators/BitmapFontGenerator.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include <nlohmann/json.hpp>

#include "Platform/DrawKit/Canvas.h"
#include "Platform/DrawKit/StrokeFont.h"
#include "Tools/ContentGen/Generators/ShelfPacker.h"

namespace
{
// Font units from the line's top to the base line, and in a whole line.
const float kBaseUnits = 7.2F;
// unit = size / kLineUnits pixels per font unit. For size 24 that is 2.4, and the base line lies
// round(7.2 x 2.4) = 17 pixels below the line's top.
const float kLineUnits = 10.0F;

std::string AllPrintable()
{
    // The 95 characters with codes 32 to 126, used when a recipe names none.
    std::string characters;
    for (char c = 32; c <= 126; ++c)
        characters += c;
    return characters;
}

// Draws one glyph into its own picture and fills its metrics (not its place on the texture).
RgbaImage DrawGlyph(const StrokeFont::Glyph& glyph, float unit, float weight, int base, int padding,
                    BitmapFont::Glyph& metrics)
{
    const StrokeFont& font = StrokeFont::Get();
    // The ink begins one side bearing plus half a stroke to the right of the pen, in pixels.
    const float penToInk = (StrokeFont::kSideBearing + weight * 0.5F) * unit;
    // The ink's extent in pixels relative to the pen on the base line (y down).
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    // The probe is placed with the base line at y 0, only to learn the ink's bounds relative to
    // the pen.
    Shape probe = font.GlyphShape(glyph, penToInk, 0, unit, weight);
    metrics.id = static_cast<unsigned char>(glyph.character);
    metrics.xAdvance = static_cast<int>(std::lround(font.Advance(glyph.character, weight) * unit));
    // A glyph without ink, such as the space, keeps its advance but gets no picture and zero size
    // and offsets.
    if (!probe.GetBounds(minX, minY, maxX, maxY))
    {
        metrics.width = metrics.height = 0;
        metrics.xOffset = 0;
        metrics.yOffset = 0;
        return RgbaImage();
    }
    // The picture's corner relative to the pen is floored and widened by padding. Example: minY
    // -14.4 with padding 1 gives top -16, and with base 17 yOffset is 1, one pixel below the
    // line's top.
    const int left = static_cast<int>(std::floor(minX)) - padding;
    const int top = static_cast<int>(std::floor(minY)) - padding;
    metrics.xOffset = left;
    metrics.yOffset = base + top;
    // Rounding the far edges up and adding padding again keeps all ink inside the picture.
    metrics.width = static_cast<int>(std::ceil(maxX)) + padding - left;
    metrics.height = static_cast<int>(std::ceil(maxY)) + padding - top;
    RgbaImage image(metrics.width, metrics.height);
    Canvas canvas(image);
    // Drawn again, moved by -left and -top, so the ink lands at least padding pixels inside the
    // picture; the fill is white and only alpha carries coverage.
    canvas.Fill(font.GlyphShape(glyph, penToInk - left, static_cast<float>(-top), unit, weight),
                Paint::Solid({1, 1, 1, 1}));
    return image;
}

bool ReadKernings(const nlohmann::json& kerning, const std::string& characters, float unit, BitmapFont& font,
                  std::string& error)
{
    if (!kerning.is_object())
        return error = "\"kerning\" must map pairs of characters to amounts", false;
    for (auto item = kerning.begin(); item != kerning.end(); ++item)
    {
        const std::string& pair = item.key();
        // A malformed entry fails even when its characters are not in this font, since this check
        // comes before the skip.
        if (pair.size() != 2 || !item.value().is_number())
            return error = "kerning '" + pair + "' must be two characters with a number", false;
        if (characters.find(pair[0]) == std::string::npos || characters.find(pair[1]) == std::string::npos)
            continue; // a pair this font's characters do not make
        // Font units are scaled to pixels and rounded, so at size 24, -0.6 becomes round(-1.44) =
        // -1. Pairs that round to zero are left out.
        int amount = static_cast<int>(std::lround(item.value().get<float>() * unit));
        if (amount != 0)
            font.kernings.push_back({static_cast<unsigned char>(pair[0]), static_cast<unsigned char>(pair[1]), amount});
    }
    return true;
}
} // namespace

bool GenerateBitmapFont(const nlohmann::json& recipe, BitmapFont& font, std::string& error)
{
    if (!recipe.is_object())
        return error = "a font recipe must be an object", false;
    font = BitmapFont();
    font.face = recipe.value("face", std::string("Font"));
    font.size = recipe.value("size", 24);
    // The face becomes a quoted value in ToText and the texture's file name, so spaces, quotes and
    // '=' are refused.
    if (font.size < 6 || font.size > 256 || font.face.empty() || font.face.find_first_of(" \"=") != std::string::npos)
        return error = "a font needs a \"face\" without spaces, quotes or '=' and a \"size\" of 6 to 256", false;
    const float weight = recipe.value("weight", 0.9F);
    const int padding = recipe.value("padding", 1);
    // Both weight bounds are exclusive, and a NaN weight fails the comparison too.
    if (!(weight > 0.1F && weight < 3.0F) || padding < 0 || padding > 8)
        return error = "a font's \"weight\" must be 0.1 to 3 and its \"padding\" 0 to 8", false;
    std::string characters = recipe.value("characters", AllPrintable());
    for (char character : characters)
        if (static_cast<unsigned char>(character) < 32 || static_cast<unsigned char>(character) > 126)
            return error = "font characters must be printable ASCII", false;

    const float unit = font.size / kLineUnits;
    font.lineHeight = font.size;
    font.base = static_cast<int>(std::lround(kBaseUnits * unit));
    font.textureFile = font.face + ".png";
    std::vector<RgbaImage> pictures;
    std::vector<ShelfPacker::Item> items;
    // Walks codes rather than the recipe string, so glyphs come out in code order and a character
    // listed twice yields one glyph.
    for (unsigned char character = 32; character <= 126; ++character)
    {
        if (characters.find(static_cast<char>(character)) == std::string::npos)
            continue;
        const StrokeFont::Glyph* glyph = StrokeFont::Get().Find(static_cast<char>(character));
        if (!glyph)
            return error = std::string("the stroke font has no character '") + static_cast<char>(character) + "'",
                   false;
        BitmapFont::Glyph metrics;
        pictures.push_back(DrawGlyph(*glyph, unit, weight, font.base, padding, metrics));
        font.glyphs.push_back(metrics);
        // An empty glyph (the space) still takes a 1x1 place, so that every glyph has a texel rectangle.
        items.push_back({std::max(1, metrics.width), std::max(1, metrics.height)});
    }
    // Reachable only with an empty "characters" string.
    if (font.glyphs.empty())
        return error = "a font needs at least one character", false;
    int width = 0, height = 0;
    // The packer writes each item's place and the texture size it needs; not fitting within 2048
    // is an error.
    if (!ShelfPacker::Pack(items, 1, 2048, width, height))
        return error = "the glyphs do not fit a 2048 texture", false;
    font.texture = RgbaImage(width, height);
    // Each picture is copied to its packed place, and that corner becomes the glyph's x and y in
    // the table.
    for (size_t i = 0; i < font.glyphs.size(); ++i)
    {
        font.glyphs[i].x = items[i].x;
        font.glyphs[i].y = items[i].y;
        font.texture.CopyFrom(pictures[i], items[i].x, items[i].y);
    }
    // Kerning comes last, so a kerning fault returns false with the font otherwise complete.
    return ReadKernings(recipe.value("kerning", nlohmann::json::object()), characters, unit, font, error);
}

std::string BitmapFont::ToText() const
{
    std::ostringstream text;
    // Only face, size, line height, base, texture size, file name, glyphs and kernings vary; the
    // other info and common fields are fixed.
    text << "info face=\"" << face << "\" size=" << size
         << " bold=0 italic=0 charset=\"\" unicode=0 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=1,1\n";
    text << "common lineHeight=" << lineHeight << " base=" << base << " scaleW=" << texture.GetWidth()
         << " scaleH=" << texture.GetHeight() << " pages=1 packed=0\n";
    text << "page id=0 file=\"" << textureFile << "\"\n";
    text << "chars count=" << glyphs.size() << "\n";
    for (const Glyph& glyph : glyphs)
        text << "char id=" << glyph.id << " x=" << glyph.x << " y=" << glyph.y << " width=" << glyph.width
             << " height=" << glyph.height << " xoffset=" << glyph.xOffset << " yoffset=" << glyph.yOffset
             << " xadvance=" << glyph.xAdvance << " page=0 chnl=15\n";
    text << "kernings count=" << kernings.size() << "\n";
    for (const Kerning& kerning : kernings)
        text << "kerning first=" << kerning.first << " second=" << kerning.second << " amount=" << kerning.amount
             << "\n";
    return text.str();
}

RgbaImage BitmapFont::RenderSample(const std::vector<std::string>& lines) const
{
    // Linear searches over the table; a character without a glyph is skipped and a pair without a
    // kerning adds 0.
    auto findGlyph = [&](int id) -> const Glyph*
    {
        for (const Glyph& glyph : glyphs)
            if (glyph.id == id)
                return &glyph;
        return nullptr;
    };
    auto kerningOf = [&](int first, int second)
    {
        for (const Kerning& kerning : kernings)
            if (kerning.first == first && kerning.second == second)
                return kerning.amount;
        return 0;
    };
    const int margin = 8;
    int width = 0;
    // First pass: the widest line's pen travel, advances plus kerning, sets the image width.
    for (const std::string& line : lines)
    {
        int pen = 0;
        for (size_t i = 0; i < line.size(); ++i)
            if (const Glyph* glyph = findGlyph(static_cast<unsigned char>(line[i])))
                pen += glyph->xAdvance + (i ? kerningOf(static_cast<unsigned char>(line[i - 1]), glyph->id) : 0);
        width = std::max(width, pen);
    }
    // Each line takes lineHeight rows, with an 8 pixel margin all round; an empty list gives a 16
    // x 16 image of ground only.
    RgbaImage sample(width + 2 * margin, static_cast<int>(lines.size()) * lineHeight + 2 * margin);
    sample.Clear({0.15F, 0.15F, 0.2F, 1});
    for (size_t row = 0; row < lines.size(); ++row)
    {
        const std::string& line = lines[row];
        int pen = margin;
        const int top = margin + static_cast<int>(row) * lineHeight;
        for (size_t i = 0; i < line.size(); ++i)
        {
            const Glyph* glyph = findGlyph(static_cast<unsigned char>(line[i]));
            if (!glyph)
                continue;
            // Kerning against the previous character moves the pen before this glyph is drawn; the
            // first character gets none.
            pen += i ? kerningOf(static_cast<unsigned char>(line[i - 1]), glyph->id) : 0;
            for (int y = 0; y < glyph->height; ++y)
                for (int x = 0; x < glyph->width; ++x)
                {
                    // Each texel's alpha is the coverage DrawGlyph wrote; it blends white over the
                    // ground at the pen plus the glyph's offsets.
                    const uint8_t* texel = texture.Pixel(glyph->x + x, glyph->y + y);
                    sample.BlendOver(pen + glyph->xOffset + x, top + glyph->yOffset + y, {1, 1, 1, 1},
                                     texel[3] / 255.0F);
                }
            pen += glyph->xAdvance;
        }
    }
    return sample;
}
