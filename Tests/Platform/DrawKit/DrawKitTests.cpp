/*
 * Tests for DrawKit drawing. Canvas fills a Shape into an RgbaImage with antialiased coverage, and
 * gradients run across a fill. ParseColor reads #RRGGBBAA text. The built-in StrokeFont has glyphs
 * for printable ASCII that stay inside their box. CoveredArea turns alpha into area: a fully
 * covered pixel counts 1 and a partial one its fraction. Fill paints opaque white into a fresh
 * image, so each pixel's alpha equals its coverage.
 */
#include <gtest/gtest.h>

#include "Platform/DrawKit/Canvas.h"
#include "Platform/DrawKit/StrokeFont.h"

namespace
{
// The sum of the alpha channel in pixels: the area a fill covered.
double CoveredArea(const RgbaImage& image)
{
    double area = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            area += image.Pixel(x, y)[3] / 255.0;
    return area;
}

RgbaImage Fill(const Shape& shape, int size = 64)
{
    // Pixels the shape does not touch are expected to keep alpha 0.
    RgbaImage image(size, size);
    Canvas canvas(image);
    canvas.Fill(shape, Paint::Solid({1, 1, 1, 1}));
    return image;
}
} // namespace

TEST(Canvas, FilledAreasMatchTheShapesWithinAFractionOfAPixelPerEdge)
{
    struct Case
    {
        const char* name;
        Shape shape;
        double area;
        double tolerance;
    };
    const double pi = 3.14159265358979;
    // Areas: the half-pixel square is 12x12=144. The triangle has a 40-long side on x=10 and a
    // height of 40, giving 800. The rounded rect loses r²−πr²/4 at each of its four corners,
    // (4−π)·36 for r=6. The stroke is 40 by 4, plus round caps that together make a radius-2
    // circle, 4π. Curved edges get looser tolerances.
    const Case cases[] = {
        {"aligned square", Shape::Polygon({{8, 8}, {40, 8}, {40, 40}, {8, 40}}), 32 * 32, 0.01},
        {"half-pixel square", Shape::Polygon({{8.5F, 8.5F}, {20.5F, 8.5F}, {20.5F, 20.5F}, {8.5F, 20.5F}}), 144, 0.2},
        {"clockwise triangle", Shape::Polygon({{10, 10}, {10, 50}, {50, 13}}), 800, 2},
        {"circle", Shape::Ellipse({32, 32}, 20, 20), pi * 400, 3},
        {"ellipse", Shape::Ellipse({32, 32}, 25, 10), pi * 250, 3},
        {"rounded rect", Shape::RoundedRect(4, 4, 44, 24, 6), 40 * 20 - (4 - pi) * 36, 3},
        {"stroke", Shape::Stroke({{10, 30}, {50, 30}}, 4, false), 40 * 4 + pi * 4, 2},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CoveredArea(Fill(c.shape)), c.area, c.tolerance) << c.name;
}

TEST(Canvas, OverlappingPiecesOfOneShapeUniteAndPartialPixelsBlend)
{
    // A bent line: its pieces overlap at the joint, which must be covered once, not left as a hole.
    RgbaImage joint = Fill(Shape::Stroke({{10, 10}, {40, 40}, {10, 60}}, 6, false));
    // The corner pixel where the two pieces meet must be fully covered.
    EXPECT_EQ(joint.Pixel(40, 40)[3], 255);
    // Both contours of a shape run the same way: their overlap is filled once.
    Shape twice = Shape::Polygon({{10, 10}, {30, 10}, {30, 30}, {10, 30}});
    twice.Add(Shape::Polygon({{20, 20}, {40, 20}, {40, 40}, {20, 40}}));
    // Two 20x20 squares overlapping in a 10x10 area give 400+400−100=700.
    EXPECT_NEAR(CoveredArea(Fill(twice)), 700, 0.01);
    // A pixel half inside gets half the alpha.
    RgbaImage half = Fill(Shape::Polygon({{0, 0}, {10.5F, 0}, {10.5F, 10}, {0, 10}}));
    // Pixel 10 spans 10 to 11 and the edge is at 10.5, so coverage is half, 127.5, which rounds to
    // 128.
    EXPECT_NEAR(half.Pixel(10, 5)[3], 128, 1);
    EXPECT_EQ(half.Pixel(11, 5)[3], 0);
}

TEST(Canvas, GradientsRunFromTheirStartToTheirEnd)
{
    RgbaImage image(8, 100);
    Canvas canvas(image);
    canvas.Fill(Shape::Polygon({{0, 0}, {8, 0}, {8, 100}, {0, 100}}),
                Paint::Linear({0, 0}, {0, 100}, {{0, {1, 0, 0, 1}}, {1, {0, 0, 1, 1}}}));
    EXPECT_GE(image.Pixel(4, 0)[0], 250);
    EXPECT_LE(image.Pixel(4, 0)[2], 5);
    // Halfway down the gradient, red is about half of 255.
    EXPECT_NEAR(image.Pixel(4, 50)[0], 126, 3);
    EXPECT_GE(image.Pixel(4, 99)[2], 250);
    ColorF color;
    EXPECT_TRUE(ParseColor("#FF800040", color));
    // The test expects the green byte 80 to give 128/255 and the alpha byte 40 to give 64/255.
    EXPECT_NEAR(color.g, 128 / 255.0F, 1e-6);
    EXPECT_NEAR(color.a, 64 / 255.0F, 1e-6);
    // The bad inputs lack the leading '#', have too few digits, contain non-hex digits or have too
    // many digits.
    for (const char* bad : {"FF8000", "#FF80", "#GG8000", "#FF8000401"})
        EXPECT_FALSE(ParseColor(bad, color)) << bad;
}

TEST(StrokeFont, HasEveryPrintableCharacterInsideItsBox)
{
    const StrokeFont& font = StrokeFont::Get();
    for (char c = 32; c <= 126; ++c)
    {
        const StrokeFont::Glyph* glyph = font.Find(c);
        ASSERT_NE(glyph, nullptr) << c;
        // Space is the only printable character with no strokes.
        EXPECT_EQ(glyph->strokes.empty(), c == ' ') << c;
        for (const auto& stroke : glyph->strokes)
            for (const Point& point : stroke)
            {
                // Glyph points may stray 0.3 outside the box sideways and below the descent, and
                // up to 1 above the cap height.
                EXPECT_GE(point.x, -0.3F) << c;
                EXPECT_LE(point.x, glyph->width + 0.3F) << c;
                EXPECT_GE(point.y, -StrokeFont::kDescent - 0.3F) << c;
                EXPECT_LE(point.y, StrokeFont::kCapHeight + 1.0F) << c;
            }
    }
    // Characters outside the printable range have no glyph, and their advance is 0.
    EXPECT_EQ(font.Find('\t'), nullptr);
    EXPECT_EQ(font.Advance('\x7f', 1), 0);
}
