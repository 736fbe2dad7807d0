#pragma once

// A rectangle in window points, origin top left (the platform's view geometry).
struct AppRect
{
    float x = 0.0F;
    float y = 0.0F;
    float width = 0.0F;
    float height = 0.0F;

    bool operator==(const AppRect& other) const
    {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
};
