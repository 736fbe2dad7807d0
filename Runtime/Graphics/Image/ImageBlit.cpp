// Pixel-format conversion and resampling of images. Every format is read into and written from 8-bit RGBA rows;
// conversions between equal formats copy rows, and the common byte swizzles have their own loops.
#include <algorithm>
#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/TextureFormat.h"
#include "Runtime/Graphics/Image/Image.h"
#include "Runtime/Math/ColorRGBA32.h"

namespace
{
uint16_t ReadWord(const uint8_t* bytes)
{
    // Always a little-endian 16-bit word, whatever the host order: bytes 0x34, 0x12 read as
    // 0x1234.
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

void WriteWord(uint8_t* bytes, uint16_t word)
{
    bytes[0] = static_cast<uint8_t>(word);
    bytes[1] = static_cast<uint8_t>(word >> 8);
}

uint8_t FloatToByte(float value)
{
    // Clamped, then rounded to nearest: 1.0 gives 255 and 0.5 gives 128.
    return static_cast<uint8_t>(std::clamp(value, 0.0F, 1.0F) * 255.0F + 0.5F);
}

// Reads count pixels of the format as RGBA. Alpha8 reads as white with its alpha; formats without alpha read
// as opaque.
void UnpackRow(int format, const uint8_t* in, int count, ColorRGBA32* out)
{
    for (int i = 0; i < count; ++i)
    {
        ColorRGBA32& c = out[i];
        switch (format)
        {
        case kTexFormatAlpha8:
            c = ColorRGBA32(255, 255, 255, in[i]);
            break;
        case kTexFormatARGB4444:
        {
            const uint16_t w = ReadWord(in + i * 2);
            // The nibbles from high to low are A, R, G, B, and multiplying by 17 maps 0..15
            // exactly onto 0..255 (15 * 17 = 255). Word 0xF80C gives A 255, R 136, G 0, B 204.
            c = ColorRGBA32(((w >> 8) & 15) * 17, ((w >> 4) & 15) * 17, (w & 15) * 17, (w >> 12) * 17);
            break;
        }
        case kTexFormatRGB24:
        case kTexFormatBGR24:
            c = ColorRGBA32(in[i * 3], in[i * 3 + 1], in[i * 3 + 2], 255);
            break;
        case kTexFormatRGBA32:
            memcpy(&c, in + i * 4, 4);
            break;
        case kTexFormatARGB32:
            c = ColorRGBA32(in[i * 4 + 1], in[i * 4 + 2], in[i * 4 + 3], in[i * 4]);
            break;
        case kTexFormatARGBFloat:
        {
            float argb[4];
            memcpy(argb, in + i * 16, sizeof(argb));
            // Float pixels are 16 bytes in A, R, G, B order; each value is clamped and rounded by
            // FloatToByte.
            c = ColorRGBA32(FloatToByte(argb[1]), FloatToByte(argb[2]), FloatToByte(argb[3]), FloatToByte(argb[0]));
            break;
        }
        case kTexFormatRGB565:
        {
            const uint16_t w = ReadWord(in + i * 2);
            const int r = w >> 11, g = (w >> 5) & 63, b = w & 31;
            // The 5- and 6-bit fields widen by repeating their top bits in the low bits: r = 31
            // gives (31 << 3) | (31 >> 2) = 255, and g = 32 gives 128 | 2 = 130.
            c = ColorRGBA32((r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2), 255);
            break;
        }
        default:
            c = ColorRGBA32();
        }
    }
}

void PackRow(int format, const ColorRGBA32* in, int count, uint8_t* out)
{
    for (int i = 0; i < count; ++i)
    {
        const ColorRGBA32& c = in[i];
        switch (format)
        {
        case kTexFormatAlpha8:
            out[i] = c.a;
            break;
        case kTexFormatARGB4444:
            WriteWord(out + i * 2,
                      static_cast<uint16_t>(((c.a >> 4) << 12) | ((c.r >> 4) << 8) | ((c.g >> 4) << 4) | (c.b >> 4)));
            break;
        case kTexFormatRGB24:
        case kTexFormatBGR24:
            out[i * 3] = c.r, out[i * 3 + 1] = c.g, out[i * 3 + 2] = c.b;
            break;
        case kTexFormatRGBA32:
            memcpy(out + i * 4, &c, 4);
            break;
        case kTexFormatARGB32:
            out[i * 4] = c.a, out[i * 4 + 1] = c.r, out[i * 4 + 2] = c.g, out[i * 4 + 3] = c.b;
            break;
        case kTexFormatARGBFloat:
        {
            const float argb[4] = {c.a / 255.0F, c.r / 255.0F, c.g / 255.0F, c.b / 255.0F};
            memcpy(out + i * 16, argb, sizeof(argb));
            break;
        }
        case kTexFormatRGB565:
            // Truncates to 5/6/5 bits, placing R in bits 11 to 15, G in 5 to 10 and B in 0 to 4.
            WriteWord(out + i * 2, static_cast<uint16_t>(((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3)));
            break;
        default:
            break;
        }
    }
}

// ARGB32 <-> RGBA32: one byte rotation of each 32-bit pixel.
bool TryConvertRowFast(int from, int to, const uint8_t* in, int count, uint8_t* out)
{
    // Equal formats, and RGB24 with BGR24 in either direction, are a plain copy of count pixels.
    if (from == to || (from == kTexFormatRGB24 && to == kTexFormatBGR24) ||
        (from == kTexFormatBGR24 && to == kTexFormatRGB24))
    {
        memcpy(out, in, static_cast<size_t>(count) * GetBytesPerPixel(from));
        return true;
    }
    if (from == kTexFormatARGB32 && to == kTexFormatRGBA32)
    {
        for (int i = 0; i < count; ++i, in += 4, out += 4)
        {
            uint32_t argb;
            memcpy(&argb, in, 4);
            // The pixel is loaded as a host-order word. On a little-endian host, bytes A, R, G, B
            // form a | r << 8 | g << 16 | b << 24; shifting right by 8 and moving A to the top
            // stores R, G, B, A.
            const uint32_t rgba = (argb >> 8) | (argb << 24);
            memcpy(out, &rgba, 4);
        }
        return true;
    }
    if (from == kTexFormatRGBA32 && to == kTexFormatARGB32)
    {
        for (int i = 0; i < count; ++i, in += 4, out += 4)
        {
            uint32_t rgba;
            memcpy(&rgba, in, 4);
            const uint32_t argb = (rgba << 8) | (rgba >> 24);
            memcpy(out, &argb, 4);
        }
        return true;
    }
    return false;
}

void ConvertRows(const ImageReference& source, const ImageReference& destination, int width, int height)
{
    const int from = source.GetFormat();
    const int to = destination.GetFormat();
    std::vector<ColorRGBA32> row;
    for (int y = 0; y < height; ++y)
    {
        const uint8_t* in = source.GetRowPtr(y);
        uint8_t* out = destination.GetRowPtr(y);
        // Each row tries the fast path first; only rows it cannot handle go through the RGBA
        // unpack and pack, reusing one scratch vector across rows.
        if (TryConvertRowFast(from, to, in, width, out))
            continue;
        row.resize(static_cast<size_t>(width));
        UnpackRow(from, in, width, row.data());
        PackRow(to, row.data(), width, out);
    }
}

// The whole source as RGBA, row after row.
std::vector<ColorRGBA32> UnpackImage(const ImageReference& source)
{
    const int width = source.GetWidth();
    std::vector<ColorRGBA32> pixels(static_cast<size_t>(width) * source.GetHeight());
    for (int y = 0; y < source.GetHeight(); ++y)
        UnpackRow(source.GetFormat(), source.GetRowPtr(y), width, pixels.data() + static_cast<size_t>(y) * width);
    return pixels;
}

// Each destination pixel averages the 2 x 2 (or 2 x 1) source pixels it covers.
void HalveRow(const ColorRGBA32* pixels, int sourceWidth, int sourceHeight, int y, int width, bool halvesX,
              bool halvesY, ColorRGBA32* out)
{
    // Without halvesY both row pointers name the same row, so the 2 x 1 case counts each sample
    // twice. Because the height is sourceHeight / 2, an odd source's last row is never read: 5
    // rows halve to 2 using rows 0 to 3.
    const ColorRGBA32* below = pixels + static_cast<size_t>(halvesY ? y * 2 : y) * sourceWidth;
    const ColorRGBA32* above = halvesY && y * 2 + 1 < sourceHeight ? below + sourceWidth : below;
    for (int x = 0; x < width; ++x)
    {
        const int x0 = halvesX ? x * 2 : x;
        const int x1 = halvesX && x0 + 1 < sourceWidth ? x0 + 1 : x0;
        const ColorRGBA32 c[4] = {below[x0], below[x1], above[x0], above[x1]};
        // Adding 2 before dividing by 4 rounds to nearest: 10, 11, 11 and 11 sum to 43, and 45 / 4
        // gives 11.
        out[x] = ColorRGBA32((c[0].r + c[1].r + c[2].r + c[3].r + 2) / 4, (c[0].g + c[1].g + c[2].g + c[3].g + 2) / 4,
                             (c[0].b + c[1].b + c[2].b + c[3].b + 2) / 4, (c[0].a + c[1].a + c[2].a + c[3].a + 2) / 4);
    }
}

// Bilinear sample of pixel centres: destination pixel x maps to source coordinate (x + 0.5) * scale - 0.5.
void ResampleRow(const ColorRGBA32* pixels, int sourceWidth, int sourceHeight, int y, int width, float scaleX,
                 float scaleY, ColorRGBA32* out)
{
    // Scaling 2 source rows up to 4 gives scaleY 0.5. Row 0 maps to -0.25 and is clamped to 0, row
    // 1 maps to 0.25 (a quarter of the way to row 1), and row 3 maps to 1.25 and is clamped to 1.
    const float sy = std::clamp((y + 0.5F) * scaleY - 0.5F, 0.0F, static_cast<float>(sourceHeight - 1));
    const int y0 = static_cast<int>(sy);
    const int y1 = std::min(y0 + 1, sourceHeight - 1);
    const float fy = sy - y0;
    const ColorRGBA32* rows[2] = {pixels + static_cast<size_t>(y0) * sourceWidth,
                                  pixels + static_cast<size_t>(y1) * sourceWidth};
    for (int x = 0; x < width; ++x)
    {
        const float sx = std::clamp((x + 0.5F) * scaleX - 0.5F, 0.0F, static_cast<float>(sourceWidth - 1));
        const int x0 = static_cast<int>(sx);
        const int x1 = std::min(x0 + 1, sourceWidth - 1);
        const float fx = sx - x0;
        // Channels are read as the four bytes of ColorRGBA32 in memory, and indices 0 to 3 become
        // r, g, b, a of the result.
        const uint8_t* bottomLeft = reinterpret_cast<const uint8_t*>(rows[0] + x0);
        const uint8_t* bottomRight = reinterpret_cast<const uint8_t*>(rows[0] + x1);
        const uint8_t* topLeft = reinterpret_cast<const uint8_t*>(rows[1] + x0);
        const uint8_t* topRight = reinterpret_cast<const uint8_t*>(rows[1] + x1);
        auto mix = [&](int channel)
        {
            const float bottom = bottomLeft[channel] + (bottomRight[channel] - bottomLeft[channel]) * fx;
            const float top = topLeft[channel] + (topRight[channel] - topLeft[channel]) * fx;
            return static_cast<uint8_t>(bottom + (top - bottom) * fy + 0.5F);
        };
        out[x] = ColorRGBA32(mix(0), mix(1), mix(2), mix(3));
    }
}

void ScaleImage(const ImageReference& source, const ImageReference& destination)
{
    const int sourceWidth = source.GetWidth(), sourceHeight = source.GetHeight();
    const int width = destination.GetWidth(), height = destination.GetHeight();
    const std::vector<ColorRGBA32> pixels = UnpackImage(source);
    // Exact halving uses the box filter: each side must be halved (from more than 1 pixel) or
    // unchanged. 256 x 64 to 128 x 64 qualifies, and so does 255 x 64 to 127 x 64, since 255 / 2
    // is 127. 256 x 64 to 100 x 64 is resampled bilinearly.
    const bool halvesX = sourceWidth / 2 == width && sourceWidth > 1;
    const bool halvesY = sourceHeight / 2 == height && sourceHeight > 1;
    const bool isHalving = (halvesX || sourceWidth == width) && (halvesY || sourceHeight == height);
    std::vector<ColorRGBA32> row(static_cast<size_t>(width));
    for (int y = 0; y < height; ++y)
    {
        if (isHalving)
            HalveRow(pixels.data(), sourceWidth, sourceHeight, y, width, halvesX, halvesY, row.data());
        else
            ResampleRow(pixels.data(), sourceWidth, sourceHeight, y, width, static_cast<float>(sourceWidth) / width,
                        static_cast<float>(sourceHeight) / height, row.data());
        PackRow(destination.GetFormat(), row.data(), width, destination.GetRowPtr(y));
    }
}
} // namespace

void BlitImage(const ImageReference& source, const ImageReference& destination, int mode)
{
    // A view without pixels, from an invalid size or format, turns the blit into a no-op.
    if (!source.GetImageData() || !destination.GetImageData())
        return;
    const bool isSameSize =
        source.GetWidth() == destination.GetWidth() && source.GetHeight() == destination.GetHeight();
    // Convert mode, or scale mode with equal sizes, converts only the overlapping bottom-left
    // region; the rest of a larger destination keeps its bytes.
    if (mode == kBlitScale && !isSameSize)
        ScaleImage(source, destination);
    else
        ConvertRows(source, destination, std::min(source.GetWidth(), destination.GetWidth()),
                    std::min(source.GetHeight(), destination.GetHeight()));
}
