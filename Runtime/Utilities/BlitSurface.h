#pragma once
#include <cstdint>
#include <cstring>

// A pixel surface handed to the image blitter: its size, row pitch, the seven-word pixel-format description
// the image code builds for a texture format, and its first pixel (not owned).
struct BlitSurface
{
    static const int kFormatWords = 7;

    int32_t width;
    int32_t height;
    int32_t pitch; // bytes per row
    uint32_t format[kFormatWords];
    void* pixels;

    BlitSurface(int32_t surfaceWidth, int32_t surfaceHeight, int32_t rowPitch, const uint32_t* formatDescription,
                void* firstPixel)
        : width(surfaceWidth), height(surfaceHeight), pitch(rowPitch), pixels(firstPixel)
    {
        memcpy(format, formatDescription, sizeof(format));
    }
};
