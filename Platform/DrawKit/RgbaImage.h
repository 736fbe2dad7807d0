#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Straight (not premultiplied) colour with channels in 0..1.
struct ColorF
{
    float r = 0, g = 0, b = 0, a = 0;
};

// An 8-bit RGBA picture, top row first, as the generators draw it and as PNG files store it.
class RgbaImage
{
public:
    RgbaImage() = default;
    RgbaImage(int width, int height)
        : m_Width(width), m_Height(height), m_Pixels(static_cast<size_t>(width) * height * 4, 0)
    {
    }

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    const std::vector<uint8_t>& GetPixels() const { return m_Pixels; }
    uint8_t* Pixel(int x, int y) { return &m_Pixels[(static_cast<size_t>(y) * m_Width + x) * 4]; }
    const uint8_t* Pixel(int x, int y) const { return &m_Pixels[(static_cast<size_t>(y) * m_Width + x) * 4]; }

    // Composites colour over the pixel with its alpha scaled by coverage (0..1).
    void BlendOver(int x, int y, const ColorF& color, float coverage);
    // Copies every pixel of source to (x, y) upward; pixels outside this image are dropped.
    void CopyFrom(const RgbaImage& source, int x, int y);
    // Fills the whole image with one colour.
    void Clear(const ColorF& color);
    // The same picture with rows bottom first (GL's order).
    std::vector<uint8_t> BottomUpPixels() const;

private:
    int m_Width = 0;
    int m_Height = 0;
    std::vector<uint8_t> m_Pixels;
};
