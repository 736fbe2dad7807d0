#pragma once

// How a desktop window shows the portrait GL surface: turned upright for the interface orientation (a landscape
// game in landscape), scaled to the largest size that fits the window (by a whole number, pixels repeated, when
// that comes close to it; else filtered), and centred between black bars. The presenter draws the surface by it and the
// pointer is mapped back through it, so a click lands on what is drawn under it. Window sizes are the drawable's
// pixels, origin top left.
struct WindowFit
{
    static WindowFit Make(int surfaceWidth, int surfaceHeight, int orientation, int windowWidth, int windowHeight);

    // The size of the upright picture of a surface in an orientation: the surface turned a quarter for 3 and 4.
    static void GetUprightSize(int surfaceWidth, int surfaceHeight, int orientation, int& width, int& height);
    // Where a point of the upright picture lies on the surface, both as fractions of their size from the bottom
    // left corner (as texture coordinates); orientations 2 to 4 turn the picture as the engine's projection does.
    static void UprightToSurface(int orientation, float u, float v, float& s, float& t);

    // False when the window is too small to show any of the picture.
    bool HasPicture() const { return width > 0 && height > 0; }
    // The surface position (its pixels, origin top left as the window's) drawn under a position of the window.
    // False on the bars, unless clampsToPicture, which takes the nearest edge of the picture instead.
    bool WindowToSurface(float windowX, float windowY, bool clampsToPicture, float& surfaceX, float& surfaceY) const;

    int surfaceWidth = 0;
    int surfaceHeight = 0;
    int orientation = 1;
    // The picture's rectangle in the window.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool isWholeScale = false; // pixels are repeated, not filtered
};
