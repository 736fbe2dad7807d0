#include "Platform/AppKit/WindowFit.h"

#include <algorithm>
#include <cmath>

// A whole-number scale is taken while it keeps at least this share of the largest picture that fits (its width
// and height): pixels repeated stay sharp, but a 960x640 picture on a 1920x1080 screen is better filtered to
// 1620x1080 than shown once in a third of it.
static const double kWholeScaleShare = 0.85;

static bool IsLandscape(int orientation)
{
    return orientation == 3 || orientation == 4;
}

void WindowFit::GetUprightSize(int surfaceWidth, int surfaceHeight, int orientation, int& width, int& height)
{
    width = IsLandscape(orientation) ? surfaceHeight : surfaceWidth;
    height = IsLandscape(orientation) ? surfaceWidth : surfaceHeight;
}

void WindowFit::UprightToSurface(int orientation, float u, float v, float& s, float& t)
{
    switch (orientation)
    {
    case 2:
        s = 1.0F - u, t = 1.0F - v;
        break;
    case 3:
        s = v, t = 1.0F - u;
        break;
    case 4:
        s = 1.0F - v, t = u;
        break;
    default:
        s = u, t = v;
    }
}

WindowFit WindowFit::Make(int surfaceWidth, int surfaceHeight, int orientation, int windowWidth, int windowHeight)
{
    WindowFit fit;
    fit.surfaceWidth = surfaceWidth;
    fit.surfaceHeight = surfaceHeight;
    fit.orientation = orientation;
    if (surfaceWidth < 1 || surfaceHeight < 1 || windowWidth < 1 || windowHeight < 1)
        return fit;
    int uprightWidth = 0, uprightHeight = 0;
    GetUprightSize(surfaceWidth, surfaceHeight, orientation, uprightWidth, uprightHeight);
    double scale =
        std::min(static_cast<double>(windowWidth) / uprightWidth, static_cast<double>(windowHeight) / uprightHeight);
    double wholeScale = std::floor(scale);
    fit.isWholeScale = wholeScale >= 1.0 && wholeScale >= kWholeScaleShare * scale;
    if (fit.isWholeScale)
        scale = wholeScale;
    fit.width = std::min(windowWidth, static_cast<int>(std::lround(uprightWidth * scale)));
    fit.height = std::min(windowHeight, static_cast<int>(std::lround(uprightHeight * scale)));
    fit.x = (windowWidth - fit.width) / 2;
    fit.y = (windowHeight - fit.height) / 2;
    return fit;
}

bool WindowFit::WindowToSurface(float windowX, float windowY, bool clampsToPicture, float& surfaceX,
                                float& surfaceY) const
{
    if (!HasPicture())
        return false;
    // Fractions of the picture, from its top left corner.
    float a = (windowX - static_cast<float>(x)) / static_cast<float>(width);
    float b = (windowY - static_cast<float>(y)) / static_cast<float>(height);
    if (!(a >= 0.0F && a < 1.0F && b >= 0.0F && b < 1.0F))
    {
        if (!clampsToPicture || std::isnan(a) || std::isnan(b))
            return false;
        a = std::clamp(a, 0.0F, 1.0F);
        b = std::clamp(b, 0.0F, 1.0F);
    }
    float s = 0.0F, t = 0.0F;
    UprightToSurface(orientation, a, 1.0F - b, s, t);
    surfaceX = s * static_cast<float>(surfaceWidth);
    surfaceY = (1.0F - t) * static_cast<float>(surfaceHeight);
    return true;
}
