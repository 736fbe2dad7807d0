/*
 * Compresses an RGBA32 image to PVRTC in two passes of the Encoder class. The first pass writes
 * each block's colour word from the pixels around it. The Encoder then decodes its own data twice
 * through DecompressPVRTC, once with every modulation word all zeros and once with it all ones, to
 * learn what the decoder blends from A alone and from B alone at each pixel. The second pass ORs
 * into each pixel the modulation code whose mix of those two comes closest to the source.
 * EncodePVRTC rejects other formats and sides that are not powers of two before making an Encoder.
 */
#include "Tools/DataBuilder/Builder/PVRTCEncoder.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "Runtime/GfxDevice/TextureDecompression.h"
#include "Runtime/GfxDevice/TextureFormat.h"

namespace
{
typedef std::array<float, 4> Color; // red, green, blue, alpha, 0..255

// A channel of 0..255 quantised to `bits` bits.
uint32_t Quantise(float value, int bits)
{
    const int top = (1 << bits) - 1;
    // The clamp keeps values outside 0..255 in range. For example, 200 at 5 bits gives lround(200
    // * 31 / 255) = lround(24.3) = 24.
    return static_cast<uint32_t>(std::clamp(static_cast<int>(std::lround(value * top / 255.0F)), 0, top));
}

// Colour A in bits 0..15 of the colour word (bit 0, the mode, left clear): opaque RGB 5-5-4, or alpha 3 and
// RGB 4-4-3; colour B in bits 16..31: opaque RGB 5-5-5, or alpha 3 and RGB 4-4-4. Translucent alpha is stored in
// 3 bits that the decoder doubles to 4.
uint32_t PackColors(const Color& a, const Color& b, bool isOpaque)
{
    // In the opaque layout bits 15 and 31 are set, one for each colour. The translucent layout
    // leaves them clear and puts alpha just below them.
    if (isOpaque)
        return 0x80008000u | Quantise(b[0], 5) << 26 | Quantise(b[1], 5) << 21 | Quantise(b[2], 5) << 16 |
               Quantise(a[0], 5) << 10 | Quantise(a[1], 5) << 5 | Quantise(a[2], 4) << 1;
    // Alpha is rounded to 4 bits and then halved. For example, 255 gives 15 and then 7, and 128
    // gives lround(7.53) = 8 and then 4.
    auto alpha = [](float value) { return std::min(Quantise(value, 4) / 2u, 7u); };
    return alpha(b[3]) << 28 | Quantise(b[0], 4) << 24 | Quantise(b[1], 4) << 20 | Quantise(b[2], 4) << 16 |
           alpha(a[3]) << 12 | Quantise(a[0], 4) << 8 | Quantise(a[1], 4) << 4 | Quantise(a[2], 3) << 1;
}

// Little-endian, so 0x11223344 is stored as the bytes 44 33 22 11.
void WriteWord(uint8_t* at, uint32_t word)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(word >> (8 * i));
}

bool IsPowerOfTwo(int value)
{
    // Zero and negative values fail, and so does any value with more than one bit set.
    return value > 0 && (value & (value - 1)) == 0;
}

class Encoder
{
public:
    // The stored image is at least two blocks a side: 16x8 for 2 bits (8-pixel-wide blocks) and
    // 8x8 for 4 bits. Each block takes 8 zeroed bytes, so a 4x4 RGBA4 image gets 2x2 blocks and 32
    // bytes.
    Encoder(const uint8_t* rgba, int width, int height, int format)
        : m_Source(rgba), m_Width(width), m_Height(height),
          m_IsTwoBit(format == kTexFormatPVRTC_RGB2 || format == kTexFormatPVRTC_RGBA2),
          m_HasAlpha(format == kTexFormatPVRTC_RGBA2 || format == kTexFormatPVRTC_RGBA4),
          m_BlockWidth(m_IsTwoBit ? 8 : 4), m_StoredWidth(std::max(width, m_IsTwoBit ? 16 : 8)),
          m_StoredHeight(std::max(height, 8)), m_BlocksX(m_StoredWidth / m_BlockWidth), m_BlocksY(m_StoredHeight / 4),
          m_Data(static_cast<size_t>(m_BlocksX) * m_BlocksY * 8, 0)
    {
    }

    std::vector<uint8_t> Encode()
    {
        // Colour words go in bytes 4..7 of each block. Bytes 0..3 hold the modulation, which stays
        // zero until the second pass.
        for (int by = 0; by < m_BlocksY; ++by)
            for (int bx = 0; bx < m_BlocksX; ++bx)
                WriteWord(BlockAt(bx, by) + 4, ChooseColors(bx, by));
        // What the decoder blends from A alone and from B alone at every pixel.
        const std::vector<uint32_t> a = DecodeWithModulation(0);
        // All ones is code 3 in every pixel at 4 bits, which is 8 eighths of B, and bit 1 at 2
        // bits. Either way the decoder shows B alone.
        const std::vector<uint32_t> b = DecodeWithModulation(0xFFFFFFFFu);
        // ChooseModulation ORs its bits in, so this loop relies on DecodeWithModulation having
        // zeroed the modulation words at its end.
        for (int y = 0; y < m_StoredHeight; ++y)
            for (int x = 0; x < m_StoredWidth; ++x)
                ChooseModulation(x, y, a[Index(x, y)], b[Index(x, y)]);
        return m_Data;
    }

private:
    size_t Index(int x, int y) const { return static_cast<size_t>(y) * m_StoredWidth + x; }

    // Blocks are 8 bytes each, placed in the order PVRTCBlockIndex gives for the block grid.
    uint8_t* BlockAt(int bx, int by) { return m_Data.data() + 8 * PVRTCBlockIndex(bx, by, m_BlocksX, m_BlocksY); }

    // Images below the stored size repeat, and so does the image past its edges.
    Color Pixel(int x, int y) const
    {
        // Wrapping the index also handles negative positions. For example, x = -2 with width 8
        // gives (-2 + 8) % 8 = 6, and with width 4 a stored x of 5 maps to 1.
        x = (x % m_Width + m_Width) % m_Width;
        y = (y % m_Height + m_Height) % m_Height;
        const uint8_t* p = m_Source + 4 * (static_cast<size_t>(y) * m_Width + x);
        // Formats without alpha read every pixel as fully opaque.
        return {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2]),
                m_HasAlpha ? static_cast<float>(p[3]) : 255.0F};
    }

    // Means of the pixels below and at or above their mean brightness (alpha counts as brightness), over the area
    // the block's colours reach: the block and half a block round it.
    uint32_t ChooseColors(int bx, int by) const
    {
        auto brightness = [](const Color& c) { return c[0] * 0.3F + c[1] * 0.59F + c[2] * 0.11F + c[3]; };
        // The area is one block plus half a block on each side. For a 4-bit block with bx = 0 that
        // is x from -2 up to 5 and y from -2 up to 5, a total of 64 pixels, and Pixel wraps the
        // negative positions.
        const int x0 = bx * m_BlockWidth - m_BlockWidth / 2, x1 = (bx + 1) * m_BlockWidth + m_BlockWidth / 2;
        const int y0 = by * 4 - 2, y1 = by * 4 + 6;
        float mean = 0.0F;
        bool isOpaque = true;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
            {
                mean += brightness(Pixel(x, y));
                // A single pixel with alpha below 255 switches the whole block to the translucent
                // layout.
                isOpaque &= Pixel(x, y)[3] == 255.0F;
            }
        mean /= static_cast<float>((x1 - x0) * (y1 - y0));
        Color sums[2] = {};
        int counts[2] = {0, 0};
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
            {
                const Color c = Pixel(x, y);
                // Pixels exactly at the mean count as bright, so B is the brighter colour.
                const int side = brightness(c) >= mean ? 1 : 0;
                for (int channel = 0; channel < 4; ++channel)
                    sums[side][channel] += c[channel];
                ++counts[side];
            }
        Color means[2];
        // If one side has no pixels, for example when every pixel has the same brightness, it
        // copies the other side's means, so A equals B.
        for (int side = 0; side < 2; ++side)
            for (int channel = 0; channel < 4; ++channel)
                means[side][channel] = counts[side] ? sums[side][channel] / static_cast<float>(counts[side])
                                                    : sums[1 - side][channel] / static_cast<float>(counts[1 - side]);
        return PackColors(means[0], means[1], isOpaque);
    }

    // Writes the word into every block's modulation, decodes, and then zeroes the modulation
    // again. It always decodes as an RGBA format so the alpha can be compared. Each returned pixel
    // holds its channel c in bits 8c..8c+7.
    std::vector<uint32_t> DecodeWithModulation(uint32_t modulation)
    {
        for (int by = 0; by < m_BlocksY; ++by)
            for (int bx = 0; bx < m_BlocksX; ++bx)
                WriteWord(BlockAt(bx, by), modulation);
        std::vector<uint32_t> pixels(static_cast<size_t>(m_StoredWidth) * m_StoredHeight);
        // The decoder is always given the RGBA variant of the bit depth, whatever the requested
        // format.
        const int decodedFormat = m_IsTwoBit ? kTexFormatPVRTC_RGBA2 : kTexFormatPVRTC_RGBA4;
        DecompressPVRTC(decodedFormat, m_StoredWidth, m_StoredHeight, m_Data.data(), m_Data.size(), m_StoredWidth,
                        pixels.data());
        for (int by = 0; by < m_BlocksY; ++by)
            for (int bx = 0; bx < m_BlocksX; ++bx)
                WriteWord(BlockAt(bx, by), 0);
        return pixels;
    }

    // Sets the pixel's modulation bits to the step (of 0, 3, 5, 8 eighths of B; or 0 and 8) closest to it.
    void ChooseModulation(int x, int y, uint32_t a, uint32_t b)
    {
        static const int kSteps[4] = {0, 3, 5, 8};
        const Color wanted = Pixel(x, y);
        const int codeCount = m_IsTwoBit ? 2 : 4;
        int best = 0;
        float bestError = 0.0F;
        for (int code = 0; code < codeCount; ++code)
        {
            // At 2 bits, code 0 picks A (m = 0) and code 1 picks B (m = 8).
            const int m = m_IsTwoBit ? code * 8 : kSteps[code];
            float error = 0.0F;
            // Alpha adds to the error only for formats that store it.
            for (int channel = 0; channel < (m_HasAlpha ? 4 : 3); ++channel)
            {
                const float ca = static_cast<float>((a >> (8 * channel)) & 255u);
                const float cb = static_cast<float>((b >> (8 * channel)) & 255u);
                // For example, A = 40, B = 200 and m = 3 give (40 * 5 + 200 * 3) / 8 = 100.
                const float mixed = (ca * static_cast<float>(8 - m) + cb * static_cast<float>(m)) / 8.0F;
                error += (mixed - wanted[channel]) * (mixed - wanted[channel]);
            }
            // On a tie the lower code is kept.
            if (code == 0 || error < bestError)
                best = code, bestError = error;
        }
        uint8_t* block = BlockAt(x / m_BlockWidth, y / 4);
        const int lx = x % m_BlockWidth, ly = y % 4;
        // Bits run row by row inside the block. At 4 bits, pixel (1, 2) takes bits 2 * (2 * 4 + 1)
        // = 18, which is byte 2 from bit 2. At 2 bits each row is one byte.
        const int bit = m_IsTwoBit ? ly * 8 + lx : 2 * (ly * 4 + lx);
        block[bit / 8] |= static_cast<uint8_t>(best << (bit % 8));
    }

    const uint8_t* m_Source;
    int m_Width, m_Height;
    bool m_IsTwoBit, m_HasAlpha;
    int m_BlockWidth, m_StoredWidth, m_StoredHeight, m_BlocksX, m_BlocksY;
    std::vector<uint8_t> m_Data;
};
} // namespace

std::vector<uint8_t> EncodePVRTC(const uint8_t* rgba, int width, int height, int format)
{
    // The range test only works because the four PVRTC format codes follow one another.
    const bool isPVRTC = format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatPVRTC_RGBA4;
    if (!isPVRTC || !IsPowerOfTwo(width) || !IsPowerOfTwo(height))
        return {};
    return Encoder(rgba, width, height, format).Encode();
}
