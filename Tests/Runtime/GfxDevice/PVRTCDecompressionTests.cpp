// The software PVRTC decoder on hand-made blocks: colour formats, modulation modes, the bilinear blend of block
// colours with its wrap round the edges, the Morton block order, and refused input.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Runtime/GfxDevice/TextureDecompression.h"
#include "Runtime/GfxDevice/TextureFormat.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Colour words: bit 0 the mode, A in bits 1..15, B in bits 16..31.
const uint32_t kOpaqueRedA = 0x8000u | 31u << 10;
const uint32_t kOpaqueBlackA = 0x8000u;
const uint32_t kOpaqueBlueB = 0x80000000u | 31u << 16;
const uint32_t kRedAndBlue = kOpaqueRedA | kOpaqueBlueB;

uint32_t Rgba(int r, int g, int b, int a)
{
    return static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b) << 16 |
           static_cast<uint32_t>(a) << 24;
}

// blocks x 8 bytes, every block the same (modulation word, colour word), little-endian.
std::vector<uint8_t> Blocks(int count, uint32_t modulation, uint32_t color)
{
    std::vector<uint8_t> data;
    for (int i = 0; i < count; ++i)
        for (uint32_t word : {modulation, color})
            for (int shift = 0; shift < 32; shift += 8)
                data.push_back(static_cast<uint8_t>(word >> shift));
    return data;
}

void SetColorWord(std::vector<uint8_t>& data, int block, uint32_t color)
{
    for (int i = 0; i < 4; ++i)
        data[static_cast<size_t>(block) * 8 + 4 + i] = static_cast<uint8_t>(color >> (8 * i));
}

std::vector<uint32_t> Decode(int format, int width, int height, const std::vector<uint8_t>& data)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, 0xDEADBEEFu);
    EXPECT_TRUE(DecompressPVRTC(format, width, height, data.data(), data.size(), width, pixels.data()));
    return pixels;
}
} // namespace

TEST(PVRTCDecompression, ColoursAndModulationStepsOfFourBitBlocks)
{
    struct Case
    {
        const char* what;
        int format;
        uint32_t modulation, color, expected;
    };
    const Case kCases[] = {
        {"all A", kTexFormatPVRTC_RGB4, 0x00000000u, kRedAndBlue, Rgba(255, 0, 0, 255)},
        {"all B", kTexFormatPVRTC_RGB4, 0xFFFFFFFFu, kRedAndBlue, Rgba(0, 0, 255, 255)},
        // The modulated mix is truncated: 255 x 5 / 8 = 159.4, 255 x 3 / 8 = 95.6, 255 x 4 / 8 = 127.5.
        {"3/8 of B", kTexFormatPVRTC_RGB4, 0x55555555u, kRedAndBlue, Rgba(159, 0, 95, 255)},
        {"5/8 of B", kTexFormatPVRTC_RGBA4, 0xAAAAAAAAu, kRedAndBlue, Rgba(95, 0, 159, 255)},
        {"punch-through", kTexFormatPVRTC_RGBA4, 0xAAAAAAAAu, kRedAndBlue | 1u, Rgba(127, 0, 127, 0)},
        {"punch-through half", kTexFormatPVRTC_RGBA4, 0x55555555u, kRedAndBlue | 1u, Rgba(127, 0, 127, 255)},
        // Translucent A: alpha 7 of 3 bits (doubled to 14 of 15), red 15 of 4 bits; RGB formats stay opaque.
        {"translucent", kTexFormatPVRTC_RGBA4, 0x00000000u, 0x7F00u | kOpaqueBlueB, Rgba(255, 0, 0, 238)},
        {"translucent as RGB", kTexFormatPVRTC_RGB4, 0x00000000u, 0x7F00u | kOpaqueBlueB, Rgba(255, 0, 0, 255)},
    };
    for (const Case& c : kCases)
        for (uint32_t pixel : Decode(c.format, 8, 8, Blocks(4, c.modulation, c.color)))
            ASSERT_EQ(pixel, c.expected) << c.what;
}

// The colours of a pixel blend the four blocks whose centres surround it; past the edges the image wraps round.
TEST(PVRTCDecompression, BlockColoursBlendBetweenBlockCentresAndWrapRound)
{
    std::vector<uint8_t> data = Blocks(4, 0, kOpaqueBlackA | kOpaqueBlueB);
    SetColorWord(data, 0, kRedAndBlue); // block (0, 0) only has red for A
    const std::vector<uint32_t> pixels = Decode(kTexFormatPVRTC_RGB4, 8, 8, data);
    auto red = [&pixels](int x, int y) { return pixels[static_cast<size_t>(y) * 8 + x] & 255u; };
    EXPECT_EQ(red(2, 2), 255u) << "the block's centre";
    EXPECT_EQ(red(6, 2), 0u) << "the next block's centre";
    // 31 x 8 / 16 widens to (248 >> 1) + (248 >> 6) = 127; 31 x 4 / 16 to 62 + 1 = 63.
    EXPECT_EQ(red(4, 2), 127u) << "half way";
    EXPECT_EQ(red(0, 2), 127u) << "half way to the block across the left edge";
    EXPECT_EQ(red(0, 0), 63u) << "a quarter in each corner block";
}

// Each colour mode by hand: the block colours (extended to 5 bits, alpha to 4) are widened to 8 bits by repeating
// their top bits, (c << 3) | (c >> 2) and a x 17, then mixed 3/8 of B with truncation.
TEST(PVRTCDecompression, EachColourModeIsWidenedByRepeatingBitsThenMixed)
{
    struct Case
    {
        const char* what;
        uint32_t color;
        uint32_t expected;
    };
    const Case kCases[] = {
        // A opaque 5-5-4: red 3 -> 24, green 7 -> 57, blue 5 (10 of 5 bits) -> 82; B opaque 5-5-5: red 31 -> 255,
        // blue 17 -> 140. Red (24 x 5 + 255 x 3) / 8 = 110, green 285 / 8 = 35, blue (410 + 420) / 8 = 103.
        {"opaque A and B", 0x8000u | 3u << 10 | 7u << 5 | 5u << 1 | 0x80000000u | 31u << 26 | 17u << 16,
         Rgba(110, 35, 103, 255)},
        // A translucent 3-4-4-3: alpha 3 (6) -> 102, red 9 (19) -> 156, green 2 (4) -> 33, blue 5 (22) -> 181;
        // B translucent 3-4-4-4: alpha 6 (12) -> 204, red 1 (2) -> 16, green 12 (25) -> 206, blue 7 (14) -> 115.
        {"translucent A and B", 3u << 12 | 9u << 8 | 2u << 4 | 5u << 1 | 6u << 28 | 1u << 24 | 12u << 20 | 7u << 16,
         Rgba(103, 97, 156, 140)},
    };
    for (const Case& c : kCases)
        for (uint32_t pixel : Decode(kTexFormatPVRTC_RGBA4, 8, 8, Blocks(4, 0x55555555u, c.color)))
            ASSERT_EQ(pixel, c.expected) << c.what;

    // 2 bpp blocks blend with weights that add up to 32: 31 x 16 / 32 widens to (496 >> 2) + (496 >> 7) = 127,
    // 31 x 24 / 32 to 186 + 5 = 191.
    std::vector<uint8_t> data = Blocks(4, 0, kOpaqueBlackA | kOpaqueBlueB);
    SetColorWord(data, 0, kRedAndBlue);
    const std::vector<uint32_t> pixels = Decode(kTexFormatPVRTC_RGB2, 16, 8, data);
    EXPECT_EQ(pixels[2 * 16 + 4] & 255u, 255u) << "the block's centre";
    EXPECT_EQ(pixels[2 * 16 + 8] & 255u, 127u) << "half way";
    EXPECT_EQ(pixels[2 * 16 + 6] & 255u, 191u) << "three quarters";
}

// Blocks are stored in Morton order, the y bit lowest; a wide image's extra x bits come above.
TEST(PVRTCDecompression, BlocksAreStoredInMortonOrder)
{
    std::vector<uint8_t> data = Blocks(8, 0, kOpaqueBlackA | kOpaqueBlueB); // 16 x 8: 4 x 2 blocks
    SetColorWord(data, 1, kRedAndBlue);
    SetColorWord(data, 7, kRedAndBlue);
    const std::vector<uint32_t> pixels = Decode(kTexFormatPVRTC_RGB4, 16, 8, data);
    auto red = [&pixels](int x, int y) { return pixels[static_cast<size_t>(y) * 16 + x] & 255u; };
    EXPECT_EQ(red(2, 6), 255u) << "index 1 is block (0, 1)";
    EXPECT_EQ(red(14, 6), 255u) << "index 7 is block (3, 1)";
    EXPECT_EQ(red(6, 2), 0u) << "block (1, 0) is index 2";
    EXPECT_EQ(PVRTCBlockIndex(3, 1, 4, 2), 7);
    EXPECT_EQ(PVRTCBlockIndex(1, 3, 2, 4), 7);
    EXPECT_EQ(PVRTCBlockIndex(3, 3, 4, 4), 15);
}

TEST(PVRTCDecompression, TwoBitBlocksChooseDirectlyOrInterpolateTheirMissingValues)
{
    // Direct mode: one bit a pixel, the first pixel B, the second A.
    std::vector<uint32_t> direct = Decode(kTexFormatPVRTC_RGB2, 16, 8, Blocks(4, 0x00000001u, kRedAndBlue));
    EXPECT_EQ(direct[0], Rgba(0, 0, 255, 255));
    EXPECT_EQ(direct[1], Rgba(255, 0, 0, 255));

    // Interpolated mode: the first row stores "all B", the other rows "all A". Pixel (1, 0) stores nothing and
    // takes its value from its neighbours: left and right (B), or above and below (A), or all four.
    struct Case
    {
        const char* what;
        uint32_t modulation;
        uint32_t expected;
    };
    const Case kCases[] = {
        {"horizontal", 0x000000FFu, Rgba(0, 0, 255, 255)},
        {"vertical", 0x001000FFu, Rgba(255, 0, 0, 255)},
        {"both", 0x000000FEu, Rgba(127, 0, 127, 255)},
    };
    for (const Case& c : kCases)
    {
        const std::vector<uint32_t> pixels =
            Decode(kTexFormatPVRTC_RGB2, 16, 8, Blocks(4, c.modulation, kRedAndBlue | 1u));
        EXPECT_EQ(pixels[0], Rgba(0, 0, 255, 255)) << c.what << ": a stored value";
        EXPECT_EQ(pixels[1], c.expected) << c.what;
    }
}

// Levels below two blocks a side are stored as two blocks a side; only their own pixels are written.
TEST(PVRTCDecompression, SmallLevelsWriteOnlyTheirOwnPixels)
{
    std::vector<uint32_t> pixels(4 * 4, 0xDEADBEEFu);
    const std::vector<uint8_t> data = Blocks(4, 0, kRedAndBlue);
    ASSERT_TRUE(DecompressPVRTC(kTexFormatPVRTC_RGBA4, 2, 2, data.data(), data.size(), 4, pixels.data()));
    EXPECT_EQ(pixels[0], Rgba(255, 0, 0, 255));
    EXPECT_EQ(pixels[5], Rgba(255, 0, 0, 255));
    EXPECT_EQ(pixels[2], 0xDEADBEEFu);
    EXPECT_EQ(pixels[8], 0xDEADBEEFu);
}

// Data shorter than its size and sides that are not powers of two are refused with a report, nothing written;
// the level decoder then gives transparent black.
TEST(PVRTCDecompression, ShortDataAndOddSizesAreRefused)
{
    LogCapture log;
    const std::vector<uint8_t> data = Blocks(4, 0, kRedAndBlue);
    std::vector<uint32_t> pixels(16 * 16, 0xDEADBEEFu);
    EXPECT_FALSE(DecompressPVRTC(kTexFormatPVRTC_RGB4, 16, 16, data.data(), data.size(), 16, pixels.data()));
    EXPECT_TRUE(log.Contains("a PVRTC texture of 16 x 16 needs 128 bytes but has 32: it is not decoded"))
        << log.Console();
    EXPECT_FALSE(DecompressPVRTC(kTexFormatPVRTC_RGB2, 12, 8, data.data(), data.size(), 16, pixels.data()));
    EXPECT_TRUE(log.Contains("its sides must be powers of two")) << log.Console();
    EXPECT_FALSE(DecompressPVRTC(kTexFormatPVRTC_RGB4, 8, 8, nullptr, 0, 8, pixels.data()));
    EXPECT_EQ(pixels[0], 0xDEADBEEFu);
    EXPECT_FALSE(DecompressPVRTC(kTexFormatDXT1, 8, 8, data.data(), data.size(), 8, pixels.data()));

    DecompressTextureLevel(kTexFormatPVRTC_RGBA4, 16, 16, data.data(), data.size(), 16, pixels.data());
    EXPECT_EQ(pixels, std::vector<uint32_t>(16 * 16, 0u));
    // The block formats check their size too.
    DecompressTextureLevel(kTexFormatDXT5, 8, 8, data.data(), data.size(), 8, pixels.data());
    EXPECT_TRUE(log.Contains("a compressed texture level of 8 x 8 needs 64 bytes but has 32")) << log.Console();
}
