// Decodes ETC1 and DXT1/3/5 levels in software into 32-bit RGBA pixels, and routes any compressed
// level through the PVRTC, ETC and DXT decoders in turn. ForEachBlock walks the source one block
// at a time in row order and gives each block decoder the address of the block's top-left
// destination pixel. The decoder then writes all 16 pixels from there, using the caller's row
// length. DecompressTextureLevel checks that a block format's source is long enough before
// decoding. When nothing decodes, it clears the destination to zero.
#define OXBEL_LOG_FILE "Runtime/GfxDevice/TextureDecompression"
#include "Runtime/GfxDevice/TextureDecompression.h"

#include <algorithm>

#include "Runtime/GfxDevice/TextureFormat.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Red goes in the lowest 8 bits and alpha in the highest, so on a little-endian machine the
// pixel's bytes run red, green, blue, alpha in memory.
uint32_t PackRGBA(int r, int g, int b, int a)
{
    return static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b) << 16 |
           static_cast<uint32_t>(a) << 24;
}

// ETC1 stores each of a block's two 32-bit halves most significant byte first.
uint32_t ReadBigEndian32(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
           static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
}

// DXT colour indices are stored least significant byte first.
uint32_t ReadLittleEndian32(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[3]) << 24 | static_cast<uint32_t>(bytes[2]) << 16 |
           static_cast<uint32_t>(bytes[1]) << 8 | bytes[0];
}

// Visits every 4x4 block of the level in source order with the address of its top-left destination pixel.
template <class DecodeBlock>
void ForEachBlock(int width, int height, const uint8_t* source, int blockBytes, int rowLength, uint32_t* destination,
                  DecodeBlock decode)
{
    // Sides are rounded up to whole blocks, so a 10 x 6 level has 3 x 2 blocks. Its partial blocks
    // are still written in full, into the padding the destination must have.
    const int blocksX = (width + 3) / 4;
    const int blocksY = (height + 3) / 4;
    for (int row = 0; row < blocksY; ++row)
        for (int column = 0; column < blocksX; ++column, source += blockBytes)
            decode(source, destination + static_cast<size_t>(row) * 4 * rowLength + column * 4);
}

// The intensity modifiers of the ETC1 format, by table codeword; pixel index values 0 to 3 select +a, +b, -a, -b.
const int kETCModifiers[8][2] = {{2, 8}, {5, 17}, {9, 29}, {13, 42}, {18, 60}, {24, 80}, {33, 106}, {47, 183}};

// Widens 4 bits to 8 by repeating the nibble: 15 gives 255 and 8 gives 136.
int Extend4(int value)
{
    return value * 17;
}
// Widens 5 bits to 8 by copying the top 3 bits into the low bits: 31 gives 255 and 20 gives 165.
int Extend5(int value)
{
    return (value << 3) | (value >> 2);
}

void DecodeETCBlock(const uint8_t* block, uint32_t* out, int rowLength)
{
    const uint32_t high = ReadBigEndian32(block);
    const uint32_t low = ReadBigEndian32(block + 4);
    int base[2][3];
    if (high & 2)
    {
        // Differential mode: a 5-bit colour and a signed 3-bit delta per channel.
        for (int channel = 0; channel < 3; ++channel)
        {
            const int shift = 27 - channel * 8;
            const int first = (high >> shift) & 31;
            int delta = (high >> (shift - 3)) & 7;
            // Sign-extends the 3-bit delta, so 6 becomes -2. A first value of 20 then gives a
            // second base of 18, widened to 148, and the sum wraps within 5 bits.
            delta = delta >= 4 ? delta - 8 : delta;
            base[0][channel] = Extend5(first);
            base[1][channel] = Extend5((first + delta) & 31);
        }
    }
    else
    {
        for (int channel = 0; channel < 3; ++channel)
        {
            // Individual mode has two 4-bit colours per channel; the first sub-block's colour sits
            // in the high nibble of each byte.
            const int shift = 28 - channel * 8;
            base[0][channel] = Extend4((high >> shift) & 15);
            base[1][channel] = Extend4((high >> (shift - 4)) & 15);
        }
    }
    // Bit 0 chooses the split. Unflipped, columns 0-1 and 2-3 form the two sub-blocks; flipped,
    // rows 0-1 and 2-3 do. Each sub-block has its own table codeword, from bits 5-7 and 2-4.
    const bool isFlipped = high & 1;
    const int codewords[2] = {static_cast<int>((high >> 5) & 7), static_cast<int>((high >> 2) & 7)};
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y)
        {
            // Pixels are numbered down each column (x * 4 + y). The high index bit comes from the
            // upper 16 bits of low and the low bit from the lower 16. Index 2 (high set, low
            // clear) therefore takes the first modifier negated, -a.
            const int pixel = x * 4 + y;
            const int index = ((low >> (16 + pixel)) & 1) << 1 | ((low >> pixel) & 1);
            const int sub = isFlipped ? (y >= 2) : (x >= 2);
            const int magnitude = kETCModifiers[codewords[sub]][index & 1];
            const int modifier = index & 2 ? -magnitude : magnitude;
            const int* colour = base[sub];
            // Each channel is clamped after the modifier is added, so a base of 250 plus 29 stays
            // 255. ETC1 carries no alpha, so every pixel is opaque.
            out[x + y * rowLength] =
                PackRGBA(std::clamp(colour[0] + modifier, 0, 255), std::clamp(colour[1] + modifier, 0, 255),
                         std::clamp(colour[2] + modifier, 0, 255), 255);
        }
}

// A DXT colour block: two RGB565 end points and 2-bit indices. In three-colour mode (first end point not above
// the second, DXT1 only) index 3 is transparent black.
void DecodeDXTColorBlock(const uint8_t* block, uint32_t* out, int rowLength, bool allowsThreeColors)
{
    const int c0 = block[0] | block[1] << 8;
    const int c1 = block[2] | block[3] << 8;
    int rgb[4][3];
    const int ends[2] = {c0, c1};
    for (int e = 0; e < 2; ++e)
    {
        rgb[e][0] = Extend5(ends[e] >> 11);
        // Green's 6 bits repeat their top 2 bits at the bottom, so 63 gives 255.
        rgb[e][1] = ((ends[e] >> 5) & 63) << 2 | ((ends[e] >> 5) & 63) >> 4;
        rgb[e][2] = Extend5(ends[e] & 31);
    }
    // Three-colour mode needs both the DXT1 caller and c0 <= c1; DXT3 and DXT5 colour blocks
    // always use four colours.
    const bool isThreeColors = allowsThreeColors && c0 <= c1;
    for (int channel = 0; channel < 3; ++channel)
    {
        if (isThreeColors)
        {
            rgb[2][channel] = (rgb[0][channel] + rgb[1][channel]) / 2;
            rgb[3][channel] = 0;
        }
        else
        {
            // Colours 2 and 3 sit a third and two thirds of the way from end 0 to end 1. Red ends
            // of 255 and 0 give 170 and 85.
            rgb[2][channel] = (2 * rgb[0][channel] + rgb[1][channel]) / 3;
            rgb[3][channel] = (rgb[0][channel] + 2 * rgb[1][channel]) / 3;
        }
    }
    const uint32_t indices = ReadLittleEndian32(block + 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            // Each pixel has two bits, in row order, with pixel 0 in the lowest bits.
            const int index = (indices >> (2 * (4 * y + x))) & 3;
            const int alpha = isThreeColors && index == 3 ? 0 : 255;
            out[x + y * rowLength] = PackRGBA(rgb[index][0], rgb[index][1], rgb[index][2], alpha);
        }
}

void ReplaceAlpha(uint32_t* out, int rowLength, const uint8_t alpha[16])
{
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            uint32_t& pixel = out[x + y * rowLength];
            // Only the top byte is replaced and the colour bits are kept, which is why this runs
            // after the colour block is decoded.
            pixel = (pixel & 0x00FFFFFFu) | static_cast<uint32_t>(alpha[4 * y + x]) << 24;
        }
}

void DecodeDXT3Alpha(const uint8_t* block, uint8_t alpha[16])
{
    // DXT3 holds 4 bits of explicit alpha per pixel, lower nibble of each byte first. Multiplying
    // by 17 maps 15 to 255.
    for (int i = 0; i < 16; ++i)
        alpha[i] = static_cast<uint8_t>(((block[i / 2] >> (4 * (i & 1))) & 15) * 17);
}

void DecodeDXT5Alpha(const uint8_t* block, uint8_t alpha[16])
{
    const int a0 = block[0], a1 = block[1];
    int palette[8] = {a0, a1};
    // With a0 > a1, six levels are interpolated between the ends. Otherwise only four are, and the
    // last two entries are fixed at 0 and 255. For example, a0 = 70 and a1 = 0 give 60, 50 and so
    // on down to 10 in entries 2 to 7.
    if (a0 > a1)
        for (int i = 1; i < 7; ++i)
            palette[i + 1] = ((7 - i) * a0 + i * a1) / 7;
    else
    {
        for (int i = 1; i < 5; ++i)
            palette[i + 1] = ((5 - i) * a0 + i * a1) / 5;
        palette[6] = 0;
        palette[7] = 255;
    }
    // The sixteen 3-bit indices fill 48 bits, read as one little-endian value, so an index may
    // straddle two bytes.
    uint64_t bits = 0;
    for (int i = 0; i < 6; ++i)
        bits |= static_cast<uint64_t>(block[2 + i]) << (8 * i);
    for (int i = 0; i < 16; ++i)
        alpha[i] = static_cast<uint8_t>(palette[(bits >> (3 * i)) & 7]);
}
} // namespace

bool DecompressETC(int format, int width, int height, const uint8_t* source, int rowLength, uint32_t* destination)
{
    if (format != kTexFormatETC_RGB4)
        return false;
    ForEachBlock(width, height, source, 8, rowLength, destination,
                 [rowLength](const uint8_t* block, uint32_t* out) { DecodeETCBlock(block, out, rowLength); });
    return true;
}

bool DecompressDXT(int format, int width, int height, const uint8_t* source, int rowLength, uint32_t* destination)
{
    if (format == kTexFormatDXT1)
    {
        ForEachBlock(width, height, source, 8, rowLength, destination,
                     [rowLength](const uint8_t* block, uint32_t* out)
                     { DecodeDXTColorBlock(block, out, rowLength, true); });
        return true;
    }
    if (format != kTexFormatDXT3 && format != kTexFormatDXT5)
        return false;
    // DXT3 and DXT5 blocks are 16 bytes: 8 of alpha, then a four-colour block whose alpha is
    // overwritten.
    ForEachBlock(width, height, source, 16, rowLength, destination,
                 [format, rowLength](const uint8_t* block, uint32_t* out)
                 {
                     uint8_t alpha[16];
                     if (format == kTexFormatDXT3)
                         DecodeDXT3Alpha(block, alpha);
                     else
                         DecodeDXT5Alpha(block, alpha);
                     DecodeDXTColorBlock(block + 8, out, rowLength, false);
                     ReplaceAlpha(out, rowLength, alpha);
                 });
    return true;
}

void DecompressTextureLevel(int format, int width, int height, const uint8_t* source, size_t sourceSize, int rowLength,
                            uint32_t* destination)
{
    // PVRTC is tried first because its decoder checks sizes and layout itself. Formats and inputs
    // it does not decode fall through to the ETC and DXT decoders, and failing those, to the zero
    // fill below.
    if (DecompressPVRTC(format, width, height, source, sourceSize, rowLength, destination))
        return;
    // Only DXT3 and DXT5 use 16-byte blocks. A 10 x 6 DXT5 level has 3 x 2 blocks and so needs 96
    // bytes.
    const size_t blockBytes = format == kTexFormatDXT3 || format == kTexFormatDXT5 ? 16 : 8;
    const size_t needed = static_cast<size_t>((width + 3) / 4) * static_cast<size_t>((height + 3) / 4) * blockBytes;
    const bool isBlockFormat = format == kTexFormatETC_RGB4 || (format >= kTexFormatDXT1 && format <= kTexFormatDXT5);
    if (isBlockFormat && sourceSize < needed)
        ErrorString(Format("a compressed texture level of %d x %d needs %zu bytes but has %zu: it is not decoded",
                           width, height, needed, sourceSize));
    else if (DecompressETC(format, width, height, source, rowLength, destination) ||
             DecompressDXT(format, width, height, source, rowLength, destination))
        return;
    // Clears rowLength x height rounded up to 4 rows, so height 6 clears 8 rows; this is the same
    // area a block decoder writes. Formats without a decoder also end here.
    const int rows = (height + 3) & ~3;
    std::fill(destination, destination + static_cast<size_t>(rowLength) * rows, 0u);
}
