#define OXBEL_LOG_FILE "Runtime/GfxDevice/PVRTCDecompression"
#include <algorithm>
#include <vector>

#include "Runtime/GfxDevice/TextureDecompression.h"
#include "Runtime/GfxDevice/TextureFormat.h"
#include "Runtime/Utilities/LogAssert.h"

// PVRTC stores two low-resolution images, A and B, one colour of each per block, and a modulation value per
// pixel. A pixel's A and B colours are bilinear blends of the four blocks whose centres surround it (the image
// wraps round at its edges), taken at their stored precision (5 bits of red, green and blue, 4 of alpha) with
// the blend's fraction, then widened to 8 bits by repeating their top bits, truncated. The modulation mixes the
// widened colours: (A (8 - m) + B m) / 8, truncated.
namespace
{
// Red, green, blue 0..31 and alpha 0..15.
struct BlockColor
{
    int channels[4];
};

int Extend3To5(int value)
{
    return (value << 2) | (value >> 1);
}
int Extend4To5(int value)
{
    return (value << 1) | (value >> 3);
}

// Colour A: bits 1..15 of the colour word; bit 15 set: opaque RGB 5-5-4, else alpha 3 and RGB 4-4-3.
BlockColor UnpackColorA(uint32_t word)
{
    const int bits = static_cast<int>(word);
    if (word & 0x8000u)
        return {{(bits >> 10) & 31, (bits >> 5) & 31, Extend4To5((bits >> 1) & 15), 15}};
    return {{Extend4To5((bits >> 8) & 15), Extend4To5((bits >> 4) & 15), Extend3To5((bits >> 1) & 7),
             ((bits >> 12) & 7) * 2}};
}

// Colour B: bits 16..31; bit 31 set: opaque RGB 5-5-5, else alpha 3 and RGB 4-4-4.
BlockColor UnpackColorB(uint32_t word)
{
    const int bits = static_cast<int>(word >> 16);
    if (word & 0x80000000u)
        return {{(bits >> 10) & 31, (bits >> 5) & 31, bits & 31, 15}};
    return {
        {Extend4To5((bits >> 8) & 15), Extend4To5((bits >> 4) & 15), Extend4To5(bits & 15), ((bits >> 12) & 7) * 2}};
}

// How the pixels of a 2 bpp block in interpolated mode that store no modulation take it from their neighbours.
enum class Interpolation
{
    Both,
    Horizontal,
    Vertical,
};

struct Block
{
    BlockColor a, b;
    uint32_t modulation; // 2 bpp interpolated mode: with the bits that chose the interpolation replaced
    bool isModeSet;      // 4 bpp: punch-through; 2 bpp: interpolated
    Interpolation interpolation = Interpolation::Both;
};

const int kModulationSteps[4] = {0, 3, 5, 8};
const int kPunchThroughSteps[4] = {0, 4, 4, 8};

// The decoder's view of one level: its blocks in image order and their layout.
class PVRTCImage
{
public:
    PVRTCImage(bool isTwoBit, int blocksX, int blocksY, const uint8_t* source)
        : m_BlockWidth(isTwoBit ? 8 : 4), m_WeightBits(isTwoBit ? 5 : 4), m_BlocksX(blocksX), m_BlocksY(blocksY),
          m_IsTwoBit(isTwoBit)
    {
        m_Blocks.resize(static_cast<size_t>(blocksX) * blocksY);
        for (int y = 0; y < blocksY; ++y)
            for (int x = 0; x < blocksX; ++x)
                m_Blocks[static_cast<size_t>(y) * blocksX + x] =
                    ReadBlock(source + 8 * PVRTCBlockIndex(x, y, blocksX, blocksY));
    }

    // The pixel as bytes red, green, blue, alpha in one word.
    uint32_t Decode(int x, int y, bool hasAlpha) const
    {
        int weights[4];
        const Block* corners[4];
        GatherCorners(x, y, corners, weights);
        int a[4] = {0, 0, 0, 0}, b[4] = {0, 0, 0, 0};
        for (int corner = 0; corner < 4; ++corner)
            for (int channel = 0; channel < 4; ++channel)
            {
                a[channel] += corners[corner]->a.channels[channel] * weights[corner];
                b[channel] += corners[corner]->b.channels[channel] * weights[corner];
            }
        bool isPunchedThrough = false;
        const int m = Modulation(x, y, isPunchedThrough);
        auto modulate = [m](int widenedA, int widenedB) { return (widenedA * (8 - m) + widenedB * m) / 8; };
        uint32_t pixel = 0;
        for (int channel = 0; channel < 3; ++channel)
            pixel |= static_cast<uint32_t>(modulate(WidenColor(a[channel]), WidenColor(b[channel]))) << (8 * channel);
        const int alpha = !hasAlpha ? 255 : isPunchedThrough ? 0 : modulate(WidenAlpha(a[3]), WidenAlpha(b[3]));
        return pixel | static_cast<uint32_t>(alpha) << 24;
    }

private:
    // A blended channel carries the bilinear weights' sum (16 for 4 bpp blocks, 32 for 2 bpp ones) as a fraction
    // below its stored bits; the shifts drop it while repeating the top bits into the new low ones.
    int WidenColor(int blended) const { return (blended >> (m_WeightBits - 3)) + (blended >> (m_WeightBits + 2)); }
    int WidenAlpha(int blended) const { return (blended >> (m_WeightBits - 4)) + (blended >> m_WeightBits); }

    Block ReadBlock(const uint8_t* bytes) const
    {
        auto word = [bytes](int at)
        {
            return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
                   static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
        };
        const uint32_t color = word(4);
        Block block{UnpackColorA(color), UnpackColorB(color), word(0), (color & 1u) != 0};
        if (m_IsTwoBit && block.isModeSet)
        {
            // The low bits of the first and the eleventh stored value choose the interpolation, then take the
            // value of the bit beside them.
            uint32_t& bits = block.modulation;
            if (bits & 1u)
            {
                block.interpolation = (bits & (1u << 20)) ? Interpolation::Vertical : Interpolation::Horizontal;
                bits = (bits & ~(1u << 20)) | ((bits >> 1) & (1u << 20));
            }
            bits = (bits & ~1u) | ((bits >> 1) & 1u);
        }
        return block;
    }

    const Block& BlockAt(int x, int y) const
    {
        const int bx = (x / m_BlockWidth) % m_BlocksX, by = (y / 4) % m_BlocksY;
        return m_Blocks[static_cast<size_t>(by) * m_BlocksX + bx];
    }

    // The four blocks whose centres surround the pixel, wrapping round the image, and their bilinear weights.
    void GatherCorners(int x, int y, const Block* corners[4], int weights[4]) const
    {
        const int px = x - m_BlockWidth / 2, py = y - 2;
        const int left = (px < 0 ? -1 : px / m_BlockWidth), top = (py < 0 ? -1 : py / 4);
        const int fx = px - left * m_BlockWidth, fy = py - top * 4;
        const int x0 = (left + m_BlocksX) % m_BlocksX, x1 = (left + 1) % m_BlocksX;
        const int y0 = (top + m_BlocksY) % m_BlocksY, y1 = (top + 1) % m_BlocksY;
        auto at = [this](int bx, int by) { return &m_Blocks[static_cast<size_t>(by) * m_BlocksX + bx]; };
        corners[0] = at(x0, y0), corners[1] = at(x1, y0), corners[2] = at(x0, y1), corners[3] = at(x1, y1);
        weights[0] = (m_BlockWidth - fx) * (4 - fy), weights[1] = fx * (4 - fy);
        weights[2] = (m_BlockWidth - fx) * fy, weights[3] = fx * fy;
    }

    // The pixel's modulation step, 0 (all A) to 8 (all B).
    int Modulation(int x, int y, bool& isPunchedThrough) const
    {
        const Block& block = BlockAt(x, y);
        const int lx = x % m_BlockWidth, ly = y % 4;
        if (!m_IsTwoBit)
        {
            const int code = static_cast<int>(block.modulation >> (2 * (ly * 4 + lx))) & 3;
            isPunchedThrough = block.isModeSet && code == 2;
            return block.isModeSet ? kPunchThroughSteps[code] : kModulationSteps[code];
        }
        if (!block.isModeSet || ((x + y) & 1) == 0)
            return StoredModulation(x, y);
        const int width = m_BlocksX * m_BlockWidth, height = m_BlocksY * 4;
        const int left = StoredModulation((x + width - 1) % width, y), right = StoredModulation((x + 1) % width, y);
        const int up = StoredModulation(x, (y + height - 1) % height), down = StoredModulation(x, (y + 1) % height);
        switch (block.interpolation)
        {
        case Interpolation::Horizontal:
            return (left + right + 1) / 2;
        case Interpolation::Vertical:
            return (up + down + 1) / 2;
        default:
            return (left + right + up + down + 2) / 4;
        }
    }

    // 2 bpp: the value a pixel stores, in a direct block one bit a pixel, in an interpolated block two bits for
    // every other pixel (those with x + y even).
    int StoredModulation(int x, int y) const
    {
        const Block& block = BlockAt(x, y);
        const int lx = x % 8, ly = y % 4;
        if (!block.isModeSet)
            return (block.modulation >> (ly * 8 + lx)) & 1u ? 8 : 0;
        return kModulationSteps[(block.modulation >> (2 * (ly * 4 + lx / 2))) & 3u];
    }

    int m_BlockWidth;
    int m_WeightBits; // log2 of the bilinear weights' sum, block width x 4
    int m_BlocksX, m_BlocksY;
    bool m_IsTwoBit;
    std::vector<Block> m_Blocks;
};

bool IsPowerOfTwo(int value)
{
    return value > 0 && (value & (value - 1)) == 0;
}
} // namespace

int PVRTCBlockIndex(int x, int y, int blocksX, int blocksY)
{
    const int shorter = std::min(blocksX, blocksY);
    int index = 0, bit = 0;
    for (int mask = 1; mask < shorter; mask <<= 1, bit += 2)
    {
        if (y & mask)
            index |= 1 << bit;
        if (x & mask)
            index |= 2 << bit;
    }
    const int rest = (blocksX > blocksY ? x : y) / shorter;
    return index | rest << bit;
}

bool DecompressPVRTC(int format, int width, int height, const uint8_t* source, size_t sourceSize, int rowLength,
                     uint32_t* destination)
{
    if (format < kTexFormatPVRTC_RGB2 || format > kTexFormatPVRTC_RGBA4)
        return false;
    const bool isTwoBit = format == kTexFormatPVRTC_RGB2 || format == kTexFormatPVRTC_RGBA2;
    // Levels smaller than two blocks a side are stored as two blocks a side.
    const int storedWidth = std::max(width, isTwoBit ? 16 : 8), storedHeight = std::max(height, 8);
    RETURN_IF(!IsPowerOfTwo(width) || !IsPowerOfTwo(height), false,
              "a PVRTC texture of %d x %d cannot be decoded: its sides must be powers of two", width, height);
    const int blocksX = storedWidth / (isTwoBit ? 8 : 4), blocksY = storedHeight / 4;
    const size_t needed = static_cast<size_t>(blocksX) * blocksY * 8;
    RETURN_IF(!source || sourceSize < needed, false,
              "a PVRTC texture of %d x %d needs %zu bytes but has %zu: it is not decoded", width, height, needed,
              sourceSize);
    const PVRTCImage image(isTwoBit, blocksX, blocksY, source);
    const bool hasAlpha = format == kTexFormatPVRTC_RGBA2 || format == kTexFormatPVRTC_RGBA4;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            destination[static_cast<size_t>(y) * rowLength + x] = image.Decode(x, y, hasAlpha);
    return true;
}
