#pragma once
#include <string>
#include <vector>

#include "Platform/DrawKit/Shape.h"

// The generators' one typeface: every printable ASCII character drawn as strokes (polylines and elliptic
// arcs) on a grid of font units with y up: the base line at 0, capitals and digits 6 high, small letters 4,
// descenders down to -2. Fonts, labels in pictures and the names on contact sheets are all drawn from it.
class StrokeFont
{
public:
    struct Glyph
    {
        char character = 0;
        float width = 0;                         // ink box width in font units (without the stroke's thickness)
        std::vector<std::vector<Point>> strokes; // font units, y up
    };

    static constexpr float kCapHeight = 6.0F;
    static constexpr float kDescent = 2.0F;
    // Space on each side of the ink box, in font units, besides half the stroke weight.
    static constexpr float kSideBearing = 0.45F;

    static const StrokeFont& Get();

    const Glyph* Find(char character) const;
    // Pen advance of one character drawn with that stroke weight, in font units; 0 for a character it lacks.
    float Advance(char character, float weight) const;
    float TextWidth(const std::string& text, float weight) const;

    // The strokes of a text as a shape in pixel coordinates (y down): the pen starts at left on the base line
    // baseY, one font unit is unit pixels, the letters are spaced for strokes weight font units thick and drawn
    // strokeWeight thick (an outline beneath a text is the same text drawn thicker).
    Shape TextShape(const std::string& text, float left, float baseY, float unit, float weight,
                    float strokeWeight = -1) const;
    // One glyph's strokes, with font unit (0, 0) at pixel (originX, originY).
    Shape GlyphShape(const Glyph& glyph, float originX, float originY, float unit, float weight) const;

private:
    StrokeFont();
    std::vector<Glyph> m_Glyphs; // indexed by character - 32
};
