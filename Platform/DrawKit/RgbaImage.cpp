/*
 * Works on a row-major byte buffer of 4 bytes per pixel, top row first. Float colours become bytes
 * through ToByte. Blending and copying drop any pixel outside the image instead of writing it.
 */
#include "Platform/DrawKit/RgbaImage.h"

#include <algorithm>
#include <cstring>

namespace
{
uint8_t ToByte(float value)
{
    // Clamps, then rounds to the nearest byte: 0.5 gives 127.5 + 0.5, which is 128.
    return static_cast<uint8_t>(std::clamp(value, 0.0F, 1.0F) * 255.0F + 0.5F);
}
} // namespace

void RgbaImage::BlendOver(int x, int y, const ColorF& color, float coverage)
{
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height)
        return;
    float sourceAlpha = std::clamp(color.a * coverage, 0.0F, 1.0F);
    if (sourceAlpha <= 0.0F)
        return;
    uint8_t* pixel = Pixel(x, y);
    float destAlpha = pixel[3] / 255.0F;
    // Porter-Duff "over" in straight alpha. The channels are weighted by their alphas, then
    // divided by outAlpha to undo the weighting; outAlpha is above 0 because sourceAlpha is. Red
    // at alpha 0.5 over opaque blue gives (128, 0, 128, 255).
    float outAlpha = sourceAlpha + destAlpha * (1.0F - sourceAlpha);
    const float source[3] = {color.r, color.g, color.b};
    for (int channel = 0; channel < 3; ++channel)
    {
        float dest = pixel[channel] / 255.0F;
        float mixed = (source[channel] * sourceAlpha + dest * destAlpha * (1.0F - sourceAlpha)) / outAlpha;
        pixel[channel] = ToByte(mixed);
    }
    pixel[3] = ToByte(outAlpha);
}

void RgbaImage::CopyFrom(const RgbaImage& source, int x, int y)
{
    for (int row = 0; row < source.m_Height; ++row)
    {
        int targetY = y + row;
        if (targetY < 0 || targetY >= m_Height)
            continue;
        // The source columns that land inside this image: an x of -3 skips the first 3. Rows are
        // contiguous, so each row takes one memcpy.
        int first = std::max(0, -x);
        int last = std::min(source.m_Width, m_Width - x);
        if (first < last)
            std::memcpy(Pixel(x + first, targetY), source.Pixel(first, row), static_cast<size_t>(last - first) * 4);
    }
}

void RgbaImage::Clear(const ColorF& color)
{
    const uint8_t bytes[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    for (size_t i = 0; i < m_Pixels.size(); i += 4)
        std::memcpy(&m_Pixels[i], bytes, 4);
}

std::vector<uint8_t> RgbaImage::BottomUpPixels() const
{
    std::vector<uint8_t> flipped(m_Pixels.size());
    const size_t rowBytes = static_cast<size_t>(m_Width) * 4;
    for (int row = 0; row < m_Height; ++row)
        std::memcpy(&flipped[static_cast<size_t>(m_Height - 1 - row) * rowBytes], &m_Pixels[row * rowBytes], rowBytes);
    return flipped;
}
