#pragma once
#include <string>
#include <vector>

#include "Platform/DrawKit/RgbaImage.h"
#include "Platform/DrawKit/Shape.h"

// What a shape is filled with: one colour, or a linear or radial gradient through colour stops, in pixel
// coordinates.
class Paint
{
public:
    struct Stop
    {
        float offset; // 0..1 along the gradient
        ColorF color;
    };

    Paint() = default;
    static Paint Solid(const ColorF& color);
    // From start (offset 0) to end (offset 1); beyond either end the end colour holds.
    static Paint Linear(Point start, Point end, std::vector<Stop> stops);
    static Paint Radial(Point center, float radius, std::vector<Stop> stops);

    ColorF ColorAt(float x, float y) const;
    // Multiplies every colour's alpha.
    void ScaleAlpha(float factor);

private:
    enum class Kind
    {
        Solid,
        Linear,
        Radial
    };
    ColorF StopsAt(float offset) const;

    Kind m_Kind = Kind::Solid;
    Point m_Start, m_End;
    float m_Radius = 1;
    std::vector<Stop> m_Stops{{0, {0, 0, 0, 1}}};
};

// A colour from a recipe text: "#RRGGBB" or "#RRGGBBAA"; false for anything else.
bool ParseColor(const std::string& text, ColorF& color);
