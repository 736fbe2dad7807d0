/*
 * Checks the image helpers: size arithmetic, clipping of ImageReference views, SetImagePixels
 * validation and writes, format conversion and scaling through BlitImage, mip-map building, border
 * padding and Image reformatting. Each test fills small std::vector buffers and compares exact
 * bytes against values worked out by hand in its tables. The helpers keep no shared state between
 * calls. Only the SetPixels test reads the log, through LogCapture.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/GfxDevice/TextureFormat.h"
#include "Runtime/Graphics/Image/Image.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Tests/Support/LogCapture.h"

TEST(Image, SizesOfCompressedAndUncompressedImages)
{
    // One row of the size table: dimensions, a texture format constant and the byte count
    // CalculateImageSize must return.
    struct Case
    {
        int width, height, format;
        int64_t bytes;
    };
    // Worked rows: 10x3 RGB24 is 10*3*3 = 90; 7x7 ARGBFloat is 49*16 = 784; 5x3 DXT1 rounds up to
    // 2x1 blocks of 8 bytes = 16, DXT5 to 2 blocks of 16 = 32. The PVRTC rows give 32 even for 4x4
    // or 1x1, so those formats never report less than 32 bytes. A negative width gives 0.
    const Case kCases[] = {
        {5, 3, kTexFormatDXT1, 16},     {5, 3, kTexFormatDXT5, 32},        {4, 4, kTexFormatPVRTC_RGB4, 32},
        {1, 1, kTexFormatETC_RGB4, 8},  {16, 8, kTexFormatPVRTC_RGB2, 32}, {1, 1, kTexFormatPVRTC_RGBA2, 32},
        {5, 3, kTexFormatETC_RGB4, 16}, // whole blocks, as the decoder reads them
        {10, 3, kTexFormatRGB24, 90},   {7, 7, kTexFormatARGBFloat, 784},  {-1, 4, kTexFormatRGBA32, 0},
    };
    // The streamed text names the failing row, because every row fails on the same source line.
    for (const Case& c : kCases)
        EXPECT_EQ(CalculateImageSize(c.width, c.height, c.format), c.bytes)
            << c.width << "x" << c.height << " " << c.format;

    // The mip count follows the longer side: 256 halves to 128, 64, 32, 16, 8, 4, 2, 1, which is 9
    // levels.
    EXPECT_EQ(CalculateMipMapCount(256, 64), 9);
    EXPECT_EQ(CalculateMipMapCount(1, 1), 1);
    // The sum lists each level at 4 bytes per pixel: 256x64, 128x32, 64x16, 32x8, 16x4, 8x2, 4x1,
    // 2x1, 1x1. The shorter side stays at 1 once it gets there, so the last three levels are 16, 8
    // and 4 bytes.
    EXPECT_EQ(CalculateImageMipMapSize(256, 64, kTexFormatRGBA32), 65536 + 16384 + 4096 + 1024 + 256 + 64 + 16 + 8 + 4);
    // 8192 squared is accepted and 16384 squared is refused. A width near 2^32 is refused even
    // with a height of 1.
    EXPECT_TRUE(ImageSizeOK(8192, 8192));
    EXPECT_FALSE(ImageSizeOK(1u << 14, 1u << 14));
    EXPECT_FALSE(ImageSizeOK(0xFFFFFFFDu, 1));
}

TEST(Image, ClipClampsTheCornerBeforeCuttingTheSize)
{
    std::vector<uint8_t> pixels(8 * 8 * 4);
    const ImageReference image(8, 8, 32, kTexFormatRGBA32, pixels.data());
    // The corner x = -5 is clamped to 0 before the size is cut, so the width becomes min(10, 8 -
    // 0) = 8, not 5. The height becomes 8 - 2 = 6, and the data starts two 32-byte rows in.
    const ImageReference clipped = image.Clip(-5, 2, 10, 10);
    EXPECT_EQ(clipped.GetWidth(), 8);
    EXPECT_EQ(clipped.GetHeight(), 6);
    EXPECT_EQ(clipped.GetImageData(), pixels.data() + 2 * 32);
    EXPECT_EQ(clipped.GetRowBytes(), 32);
    // A corner past the far edge leaves nothing to clip, so the width is 0.
    EXPECT_EQ(image.Clip(9, 9, 4, 4).GetWidth(), 0);
    // A zero width makes the reference keep a null data pointer even though a buffer was passed.
    const ImageReference none(0, 8, 0, kTexFormatRGBA32, pixels.data());
    EXPECT_EQ(none.GetImageData(), nullptr) << "an invalid size stores no pixels";
    EXPECT_EQ(none.Clip(0, 0, 4, 4).GetImageData(), nullptr);
    // A compressed format also leaves the reference without pixels.
    EXPECT_EQ(ImageReference(4, 4, 64, kTexFormatDXT1, pixels.data()).GetImageData(), nullptr);
}

TEST(Image, SetPixelsChecksInOrderAndWritesNothingOnFailure)
{
    LogCapture log;
    // A 2x2 RGBA32 buffer filled with 7, so any stray write by a failing call shows up in the
    // final comparison.
    std::vector<uint8_t> pixels(2 * 2 * 4, 7);
    const std::vector<ColorRGBAf> colors(4, ColorRGBAf(1, 1, 1, 1));
    struct Case
    {
        int format, x, y, width, height, colorCount;
        const char* message;
    };
    // Each row breaks exactly one rule, and the message tells which check fired. DXT1 with an
    // otherwise valid 1x1 rectangle hits the format check before any size check. Three colours for
    // a 2x2 block is too few. A 2x2 rectangle at (1, 1) reaches column 3 of a 2-wide image. A
    // negative x is also out of bounds.
    const Case kCases[] = {
        {kTexFormatDXT1, 0, 0, 1, 1, 4, "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8"},
        {kTexFormatRGBA32, 0, 0, 0, 4, 4, "Width and height must be positive"},
        {kTexFormatRGBA32, 0, 0, 2, 2, 3, "Array size must be at least width*height"},
        {kTexFormatRGBA32, 1, 1, 2, 2, 4, "Texture rectangle is out of bounds"},
        {kTexFormatRGBA32, -1, 0, 1, 1, 4, "Texture rectangle is out of bounds"},
        {kTexFormatRGB565, 0, 0, 1, 1, 4, "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8"},
    };
    for (const Case& c : kCases)
    {
        // The log is cleared per row, so Contains matches only the message of this call.
        log.Clear();
        EXPECT_FALSE(
            SetImagePixels(pixels.data(), 2, 2, c.format, c.x, c.y, c.width, c.height, c.colorCount, colors.data()));
        EXPECT_TRUE(log.Contains(c.message)) << c.message;
    }
    // All six failures left every byte at 7.
    EXPECT_EQ(pixels, std::vector<uint8_t>(16, 7));

    // Components are clamped and rounded: (1.2, -0.5, 0.5, 1) in ARGB32 is 255, 255, 0, 128.
    const ColorRGBAf odd(1.2F, -0.5F, 0.5F, 1.0F);
    // Pixel (1, 1) of a 2x2 ARGB32 buffer starts at (1*2 + 1)*4 = 12. Its bytes are alpha first: 1
    // gives 255, 1.2 clamps to 255, -0.5 clamps to 0, and 0.5*255 = 127.5 rounds to 128.
    ASSERT_TRUE(SetImagePixels(pixels.data(), 2, 2, kTexFormatARGB32, 1, 1, 1, 1, 1, &odd));
    EXPECT_EQ(std::vector<uint8_t>(pixels.begin() + 12, pixels.end()), std::vector<uint8_t>({255, 255, 0, 128}));
    // The same bytes read as a 4x2 Alpha8 image: pixel (0, 1) is byte 1*4 + 0 = 4, and only the
    // alpha of the colour, 1.0, is written, as 255.
    ASSERT_TRUE(SetImagePixels(pixels.data(), 4, 2, kTexFormatAlpha8, 0, 1, 1, 1, 1, &odd));
    EXPECT_EQ(pixels[4], 255);
}

TEST(Image, EveryFormatConvertsThroughRGBA)
{
    struct Case
    {
        int format;
        std::vector<uint8_t> stored;
        uint8_t r, g, b, a;
    };
    // The expected rows show how each format widens to RGBA32. Alpha8 fills the colour with white.
    // ARGB4444 repeats each 4-bit channel, so 1 becomes 0x11. RGB565 turns 0x1F red and blue into
    // 255. Formats without alpha report 255.
    const Case kCases[] = {
        {kTexFormatAlpha8, {77}, 255, 255, 255, 77},  {kTexFormatARGB4444, {0x23, 0xF1}, 0x11, 0x22, 0x33, 0xFF},
        {kTexFormatRGB24, {1, 2, 3}, 1, 2, 3, 255},   {kTexFormatRGBA32, {1, 2, 3, 4}, 1, 2, 3, 4},
        {kTexFormatARGB32, {4, 1, 2, 3}, 1, 2, 3, 4}, {kTexFormatRGB565, {0x1F, 0xF8}, 255, 0, 255, 255},
        {kTexFormatBGR24, {9, 8, 7}, 9, 8, 7, 255},
    };
    for (const Case& c : kCases)
    {
        // The stored bytes are copied because ImageReference takes a writable pointer.
        std::vector<uint8_t> source = c.stored;
        std::vector<uint8_t> rgba(4);
        BlitImage(ImageReference(1, 1, static_cast<int>(source.size()), c.format, source.data()),
                  ImageReference(1, 1, 4, kTexFormatRGBA32, rgba.data()), kBlitConvert);
        EXPECT_EQ(rgba, std::vector<uint8_t>({c.r, c.g, c.b, c.a})) << "from format " << c.format;
        // Converting the RGBA result back must reproduce the stored bytes, so each format
        // round-trips without loss for these values.
        std::vector<uint8_t> back(source.size());
        BlitImage(ImageReference(1, 1, 4, kTexFormatRGBA32, rgba.data()),
                  ImageReference(1, 1, static_cast<int>(back.size()), c.format, back.data()), kBlitConvert);
        EXPECT_EQ(back, c.stored) << "back to format " << c.format;
    }
    // The float format is alpha first.
    const float argb[4] = {0.5F, 1.0F, 0.0F, 0.25F};
    std::vector<uint8_t> rgba(4);
    // Row bytes of 16 hold four floats. A = 0.5 gives 128, R = 1 gives 255, G = 0 gives 0, and B =
    // 0.25 gives 63.75, rounded to 64.
    BlitImage(ImageReference(1, 1, 16, kTexFormatARGBFloat, const_cast<float*>(argb)),
              ImageReference(1, 1, 4, kTexFormatRGBA32, rgba.data()), kBlitConvert);
    EXPECT_EQ(rgba, std::vector<uint8_t>({255, 0, 64, 128}));
}

TEST(Image, ScalingHalvesByAveragingAndResamplesOtherSizes)
{
    // Level 0 of 4x2 RGBA32: columns pairs average into 2x1.
    std::vector<uint8_t> pixels = {0,   0,   0,   0,   100, 100, 100, 100, 10, 20, 30, 40, 10, 20, 30, 40,
                                   200, 200, 200, 200, 100, 100, 100, 100, 10, 20, 30, 40, 10, 20, 30, 40};
    // The buffer grows to hold every level: 4x2 + 2x1 + 1x1 at 4 bytes is 32 + 8 + 4 = 44, so 12
    // bytes are added after level 0.
    pixels.resize(pixels.size() + static_cast<size_t>(CalculateImageMipMapSize(4, 2, kTexFormatRGBA32)) - 32);
    // CreateMipMaps returns one past the last level it wrote, which must be the end of the buffer.
    uint8_t* end = CreateMipMaps(pixels.data(), 4, 2, 1, kTexFormatRGBA32);
    EXPECT_EQ(end, pixels.data() + pixels.size());
    // Level 1 averages 2x2 blocks: the left block {0, 100, 200, 100} gives 100 per channel. The
    // right block is all (10, 20, 30, 40) and stays so.
    EXPECT_EQ(std::vector<uint8_t>(pixels.begin() + 32, pixels.begin() + 40),
              std::vector<uint8_t>({100, 100, 100, 100, 10, 20, 30, 40}));
    // Level 2 averages the two level-1 pixels: (100 + 10)/2 = 55, (100 + 20)/2 = 60, 65, 70.
    EXPECT_EQ(std::vector<uint8_t>(pixels.begin() + 40, pixels.begin() + 44), std::vector<uint8_t>({55, 60, 65, 70}));

    // Up-scaling 2x1 to 4x1 blends between the two pixel centres.
    std::vector<uint8_t> two = {0, 0, 0, 255, 200, 200, 200, 255};
    std::vector<uint8_t> four(16);
    // Destination centres 0.5, 1.5, 2.5 and 3.5 map to source positions -0.25, 0.25, 0.75 and 1.25
    // between centres 0 and 1. Clamped at both ends, these give 0, 50, 150 and 200 for red.
    BlitImage(ImageReference(2, 1, 8, kTexFormatRGBA32, two.data()),
              ImageReference(4, 1, 16, kTexFormatRGBA32, four.data()), kBlitScale);
    EXPECT_EQ(four[0], 0);
    EXPECT_EQ(four[4], 50);
    EXPECT_EQ(four[8], 150);
    EXPECT_EQ(four[12], 200);
}

TEST(Image, PaddingRepeatsTheLastColumnAndTheTopRow)
{
    // A 2x2 picture at the bottom left of a 4x3 Alpha8 buffer.
    std::vector<uint8_t> pixels = {1, 2, 0, 0, 3, 4, 0, 0, 0, 0, 0, 0};
    // With a stride of 4 and a 2x2 picture, each row copies its last pixel into columns 2 and 3,
    // so {1, 2} becomes {1, 2, 2, 2}. Row 2 then repeats the padded row 1.
    PadImageBorder(ImageReference(4, 3, 4, kTexFormatAlpha8, pixels.data()), 2, 2);
    EXPECT_EQ(pixels, std::vector<uint8_t>({1, 2, 2, 2, 3, 4, 4, 4, 3, 4, 4, 4}));

    // Compressed images are copied by block rows; the rest of the padded image is zero.
    const std::vector<uint8_t> block(8, 0xAB);
    std::vector<uint8_t> padded(4 * 8, 0xCD);
    // A 3x3 DXT1 source is a single 4x4 block of 8 bytes, and an 8x8 destination holds 2x2 blocks,
    // 32 bytes in all. With the final argument true, the test expects the first block copied and
    // the other 24 bytes zeroed over the 0xCD fill.
    CopyCompressedImagePadded(kTexFormatDXT1, block.data(), 3, 3, padded.data(), 8, 8, true);
    EXPECT_EQ(std::vector<uint8_t>(padded.begin(), padded.begin() + 8), block);
    EXPECT_EQ(std::vector<uint8_t>(padded.begin() + 8, padded.end()), std::vector<uint8_t>(24, 0));
}

TEST(Image, ReformattingConvertsIntoANewBuffer)
{
    // Image owns its buffer, sized for 2x1 RGB24 at 3 bytes per pixel.
    Image image(2, 1, kTexFormatRGB24);
    ASSERT_NE(image.GetImageData(), nullptr);
    const uint8_t colours[6] = {1, 2, 3, 4, 5, 6};
    std::copy(colours, colours + 6, image.GetImageData());
    // Reformatting to ARGB32 writes into a new buffer: each pixel gains a leading alpha of 255,
    // and the row size becomes 2*4 = 8.
    image.ReformatImage(2, 1, kTexFormatARGB32, kBlitConvert);
    EXPECT_EQ(image.GetFormat(), kTexFormatARGB32);
    EXPECT_EQ(image.GetRowBytes(), 8);
    EXPECT_EQ(std::vector<uint8_t>(image.GetImageData(), image.GetImageData() + 8),
              std::vector<uint8_t>({255, 1, 2, 3, 255, 4, 5, 6}));
    // A zero width allocates nothing, so the data pointer is null.
    EXPECT_EQ(Image(0, 4, kTexFormatRGBA32).GetImageData(), nullptr);
}
