/*
 * Axis-aligned float rectangle stored as a corner plus a size. The far edges are derived as corner
 * plus size, and equality is exact. Clamp clips the rectangle in place to another one, and
 * Transfer serialises the four fields under format version 2.
 */
#pragma once

// Axis-aligned rectangle: corner (x, y), width and height. Screen and viewport rectangles.
struct Rectf
{
    float x, y, width, height;

    Rectf() : x(0.0F), y(0.0F), width(0.0F), height(0.0F) {}
    Rectf(float inX, float inY, float inWidth, float inHeight) : x(inX), y(inY), width(inWidth), height(inHeight) {}

    void Reset() { x = y = width = height = 0.0F; }
    float GetXMax() const { return x + width; }
    float GetYMax() const { return y + height; }
    bool operator==(const Rectf& r) const { return x == r.x && y == r.y && width == r.width && height == r.height; }
    bool operator!=(const Rectf& r) const { return !(*this == r); }

    // Clips this rectangle to other; a disjoint pair leaves width or height 0, never negative.
    void Clamp(const Rectf& other)
    {
        // right and top must be read before x and y are overwritten, because GetXMax and GetYMax
        // add the size to the current corner. For example, (0, 0, 10, 10) clamped to (5, 5, 10,
        // 10) gives right 10, corner (5, 5) and size 5 x 5.
        float right = GetXMax() < other.GetXMax() ? GetXMax() : other.GetXMax();
        float top = GetYMax() < other.GetYMax() ? GetYMax() : other.GetYMax();
        x = x > other.x ? x : other.x;
        y = y > other.y ? y : other.y;
        width = right - x > 0.0F ? right - x : 0.0F;
        height = top - y > 0.0F ? top - y : 0.0F;
    }

    static const char* GetTypeString() { return "Rectf"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(width, "width");
        transfer.Transfer(height, "height");
    }
};
