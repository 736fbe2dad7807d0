#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Platform/DrawKit/RgbaImage.h"

// A bitmap font made from the stroke font: a texture of white glyphs whose alpha is their coverage, and the
// glyph table in the text bitmap-font format the sprite text reads (info, common, page, chars, char, kernings
// and kerning records). Texel positions count from the texture's top-left corner.
struct BitmapFont
{
    struct Glyph
    {
        int id = 0;
        int x = 0, y = 0, width = 0, height = 0;
        int xOffset = 0;  // from the pen position to the glyph's left edge
        int yOffset = 0;  // from the line's top down to the glyph's top edge
        int xAdvance = 0; // pen advance
    };
    struct Kerning
    {
        int first = 0, second = 0, amount = 0;
    };

    std::string face;
    int size = 0; // nominal size: the line height in texels
    int lineHeight = 0;
    int base = 0; // from the line's top down to the base line
    std::string textureFile;
    RgbaImage texture;
    std::vector<Glyph> glyphs; // by character code
    std::vector<Kerning> kernings;

    // The font description as text, LF line ends.
    std::string ToText() const;
    // Lines of text set from the glyph table (offsets, advances, kerning) on a dark ground, for review.
    RgbaImage RenderSample(const std::vector<std::string>& lines) const;
};

// Draws a font from a recipe:
//   { "face": "UI", "size": 48, "characters": " !..~" (default: ASCII 32 to 126), "weight": 0.9,
//     "padding": 1, "kerning": { "AV": -0.6 } }
// weight is the stroke thickness and kerning amounts are in font units (a capital is 6 units high; a font's
// line is 10 units). False with a message for a bad recipe or a character the stroke font lacks.
bool GenerateBitmapFont(const nlohmann::json& recipe, BitmapFont& font, std::string& error);
