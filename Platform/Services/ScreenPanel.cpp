/*
 * Renders a package's screen into a 600 by 380 RGBA picture stored on the view. The picture has a
 * filled, outlined rounded panel, a yellow title, as many white lines as fit and a grey closing
 * hint. Every line goes through DrawLine, which centres it horizontally at its baseline. It scales
 * the stroke font to the requested cap height and shrinks the whole line when it would pass the
 * inner width.
 */
#include "Platform/Services/ScreenPanel.h"

#include <algorithm>

#include "Platform/DrawKit/Canvas.h"
#include "Platform/DrawKit/StrokeFont.h"

namespace
{
const int kPanelWidth = 600;
const int kPanelHeight = 380;
const float kMargin = 28.0F;
const float kStrokeWeight = 0.9F; // font units, as the game's fonts are drawn

// One line of text centred at baseY, cap height capHeight pixels, shrunk to the panel's inner width.
void DrawLine(Canvas& canvas, const std::string& text, float baseY, float capHeight, const ColorF& color)
{
    const StrokeFont& font = StrokeFont::Get();
    // Pixels per font unit, chosen so the font's capital letters come out capHeight pixels tall.
    float unit = capHeight / StrokeFont::kCapHeight;
    float width = font.TextWidth(text, kStrokeWeight) * unit;
    const float innerWidth = kPanelWidth - 2.0F * kMargin;
    if (width > innerWidth)
    {
        // Scaling the unit shrinks the line's height as well, so it spans exactly the 544-pixel
        // inner width (600 minus two 28-pixel margins).
        unit *= innerWidth / width;
        width = innerWidth;
    }
    canvas.Fill(font.TextShape(text, (kPanelWidth - width) / 2.0F, baseY, unit, kStrokeWeight), Paint::Solid(color));
}
} // namespace

void ScreenPanel::Draw(AppModalView& view, const std::vector<std::string>& lines)
{
    RgbaImage image(kPanelWidth, kPanelHeight);
    Canvas canvas(image);
    const float inset = 3.0F;
    // The panel is inset 3 pixels so the 4-pixel outline drawn over its edge is not cut off by the
    // image border.
    canvas.Fill(Shape::RoundedRect(inset, inset, kPanelWidth - inset, kPanelHeight - inset, 26.0F),
                Paint::Solid({0.14F, 0.2F, 0.3F, 0.96F}));
    canvas.Fill(Shape::RoundedRect(inset, inset, kPanelWidth - inset, kPanelHeight - inset, 26.0F).Outline(4.0F),
                Paint::Solid({1.0F, 0.86F, 0.35F, 1.0F}));
    const ColorF white{1.0F, 1.0F, 1.0F, 1.0F};
    DrawLine(canvas, view.title, 80.0F, 36.0F, {1.0F, 0.86F, 0.35F, 1.0F});
    float baseY = 150.0F;
    for (const std::string& line : lines)
    {
        // Lines start at baseline 150 and step by 48. Any baseline past 310 stops the loop, so
        // only 150, 198, 246 and 294 are drawn: four lines at most.
        if (baseY > kPanelHeight - 70.0F)
            break;
        DrawLine(canvas, line, baseY, 24.0F, white);
        baseY += 48.0F;
    }
    DrawLine(canvas, "Tap to close", kPanelHeight - 34.0F, 16.0F, {0.75F, 0.8F, 0.88F, 1.0F});
    // Width and height are stored with the pixels so the window can lay the picture out.
    view.picture = image.GetPixels();
    view.pictureWidth = image.GetWidth();
    view.pictureHeight = image.GetHeight();
}
