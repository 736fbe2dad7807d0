/*
 * Checks PNG and JPEG decoding, PNG encoding, and loading image bytes into a Texture2D. Decode
 * hands a file to DecodePNG or DecodeJPEG along with a callback that the decoder calls once it
 * knows the size. The callback allocates 4 bytes a pixel for PNG or 3 for JPEG and notes that it
 * was called. The tests then read pixels with PixelAt, where rows count from the bottom, so file
 * row 0 becomes the last decoded row.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>

#include "Platform/ImageKit/ImageCodecs.h"
#include "Runtime/GfxDevice/TextureFormat.h"
#include "Runtime/Graphics/Image/Image.h"
#include "Runtime/Graphics/Image/ImageDecoding.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Tests/Runtime/Graphics/ImageFixtures.h"
#include "Tests/Runtime/Misc/AssetsTestSupport.h"
#include "Tests/Runtime/Serialize/ObjectTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// wasAskedForPixels lets tests prove that a decode failed before any buffer was requested.
struct Decoded
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels; // bottom row first
    bool isDecoded = false;
    bool wasAskedForPixels = false;
};

// Collects the warnings DecodeJPEG reports. It is shared by all tests, so clear it before checking
// it.
std::vector<std::string> gJPEGMessages;
void RecordJPEGMessage(const char* message)
{
    gJPEGMessages.push_back(message);
}

Decoded Decode(const std::vector<uint8_t>& file, bool isJPEG = false)
{
    Decoded result;
    // Sizes the buffer from the reported dimensions, with a size_t cast before multiplying so
    // large sides cannot overflow int. It returns a pointer into result.pixels.
    auto destination = [&result, isJPEG](int width, int height)
    {
        result.wasAskedForPixels = true;
        result.width = width;
        result.height = height;
        result.pixels.assign(static_cast<size_t>(width) * height * (isJPEG ? 3 : 4), 0);
        return result.pixels.data();
    };
    result.isDecoded = isJPEG ? DecodeJPEG(file.data(), file.size(), destination, &RecordJPEGMessage)
                              : DecodePNG(file.data(), file.size(), destination);
    return result;
}

std::vector<uint8_t> PixelAt(const Decoded& image, int x, int y, int bytes = 4)
{
    // The byte offset is (y * width + x) * bytes, with y counted from the bottom row.
    auto first = image.pixels.begin() + (static_cast<long>(y) * image.width + x) * bytes;
    return std::vector<uint8_t>(first, first + bytes);
}
} // namespace

TEST(ImageCodecs, EveryKindOfPNGBecomesARGB)
{
    PngFixture grey4;
    grey4.width = 2;
    grey4.colorType = PNG_COLOR_TYPE_GRAY;
    grey4.bitDepth = 4;
    // Two 4-bit grey samples, 0 and 15. They decode as opaque black and white, with alpha first in
    // ARGB order.
    grey4.rows = {0x0F};
    Decoded image = Decode(WritePngFixture(grey4));
    ASSERT_TRUE(image.isDecoded);
    EXPECT_EQ(PixelAt(image, 0, 0), std::vector<uint8_t>({255, 0, 0, 0}));
    EXPECT_EQ(PixelAt(image, 1, 0), std::vector<uint8_t>({255, 255, 255, 255}));

    PngFixture palette;
    palette.width = 2;
    palette.colorType = PNG_COLOR_TYPE_PALETTE;
    palette.palette = {{10, 20, 30}, {40, 50, 60}};
    // The transparency chunk covers only entry 0, giving alpha 128. Entry 1 has no alpha and stays
    // at 255.
    palette.alphas = {128};
    palette.rows = {0, 1};
    image = Decode(WritePngFixture(palette));
    ASSERT_TRUE(image.isDecoded);
    EXPECT_EQ(PixelAt(image, 0, 0), std::vector<uint8_t>({128, 10, 20, 30}));
    EXPECT_EQ(PixelAt(image, 1, 0), std::vector<uint8_t>({255, 40, 50, 60}));

    PngFixture deep;
    deep.bitDepth = 16;
    // One 16-bit RGB pixel. Only each sample's high byte is kept: 0x12, 0x56 and 0x9A.
    deep.rows = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC};
    image = Decode(WritePngFixture(deep));
    ASSERT_TRUE(image.isDecoded);
    EXPECT_EQ(PixelAt(image, 0, 0), std::vector<uint8_t>({255, 0x12, 0x56, 0x9A}));

    PngFixture greyAlpha;
    greyAlpha.colorType = PNG_COLOR_TYPE_GRAY_ALPHA;
    // Grey 100 with alpha 50 becomes alpha 50 and three channels of 100.
    greyAlpha.rows = {100, 50};
    image = Decode(WritePngFixture(greyAlpha));
    ASSERT_TRUE(image.isDecoded);
    EXPECT_EQ(PixelAt(image, 0, 0), std::vector<uint8_t>({50, 100, 100, 100}));
}

TEST(ImageCodecs, InterlacedPNGRowsLandBottomUp)
{
    PngFixture interlaced;
    interlaced.width = 9;
    interlaced.height = 9;
    interlaced.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    interlaced.isInterlaced = true;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            interlaced.rows.insert(interlaced.rows.end(), {uint8_t(x), uint8_t(y), uint8_t(x * y), uint8_t(200 + x)});
    const Decoded image = Decode(WritePngFixture(interlaced));
    ASSERT_TRUE(image.isDecoded);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
        {
            const int fileRow = 8 - y; // the file's top row is the image's last
            EXPECT_EQ(PixelAt(image, x, y),
                      std::vector<uint8_t>({uint8_t(200 + x), uint8_t(x), uint8_t(fileRow), uint8_t(x * fileRow)}))
                << x << "," << y;
        }
}

TEST(ImageCodecs, JPEGDecodesRGBAndGreyAndTruncatedData)
{
    // Top half red, bottom half blue.
    std::vector<uint8_t> samples;
    // The top 8 file rows are red and the bottom 8 are blue. Because rows are flipped, decoded row
    // 2 is blue and decoded row 13 is red.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            samples.insert(samples.end(), {uint8_t(y < 8 ? 220 : 20), 30, uint8_t(y < 8 ? 20 : 220)});
    const std::vector<uint8_t> file = WriteJpegFixture(16, 16, 3, samples);
    Decoded image = Decode(file, true);
    ASSERT_TRUE(image.isDecoded);
    ASSERT_EQ(image.width, 16);
    const std::vector<uint8_t> bottom = PixelAt(image, 3, 2, 3);
    const std::vector<uint8_t> top = PixelAt(image, 3, 13, 3);
    // The tolerance of 8 absorbs lossy compression at quality 95.
    EXPECT_NEAR(bottom[0], 20, 8);
    EXPECT_NEAR(bottom[2], 220, 8);
    EXPECT_NEAR(top[0], 220, 8);
    EXPECT_NEAR(top[1], 30, 8);

    // An 8x8 grey image of 120 is expanded to three equal channels.
    image = Decode(WriteJpegFixture(8, 8, 1, std::vector<uint8_t>(64, 120)), true);
    ASSERT_TRUE(image.isDecoded);
    const std::vector<uint8_t> grey = PixelAt(image, 4, 4, 3);
    EXPECT_NEAR(grey[0], 120, 2);
    EXPECT_EQ(grey[0], grey[1]);
    EXPECT_EQ(grey[1], grey[2]);

    // A picture whose scan data outweighs its header, cut in the middle of the scan.
    std::vector<uint8_t> noisy(128 * 128 * 3);
    for (size_t i = 0; i < noisy.size(); ++i)
        noisy[i] = static_cast<uint8_t>((i * 7919) >> 3);
    const std::vector<uint8_t> large = WriteJpegFixture(128, 128, 3, noisy);
    const std::vector<uint8_t> truncated(large.begin(), large.begin() + static_cast<long>(large.size() / 2));
    gJPEGMessages.clear();
    image = Decode(truncated, true);
    EXPECT_TRUE(image.isDecoded) << "the library fills what is missing";
    EXPECT_EQ(image.height, 128);
    ASSERT_EQ(gJPEGMessages.size(), 1u);
    EXPECT_EQ(gJPEGMessages[0], "Premature end of JPEG file");
}

TEST(ImageCodecs, OversizedOrBrokenImagesFailBeforeAnyPixelsAreAsked)
{
    PngFixture wide;
    // One pixel wider than the limit. The header alone is enough to reject it.
    wide.width = kMaxDecodedImageSide + 1;
    wide.colorType = PNG_COLOR_TYPE_GRAY;
    wide.rows.assign(static_cast<size_t>(wide.width), 0);
    Decoded image = Decode(WritePngFixture(wide));
    EXPECT_FALSE(image.isDecoded);
    EXPECT_FALSE(image.wasAskedForPixels);

    image = Decode(WriteJpegFixture(kMaxDecodedImageSide + 8, 8, 1,
                                    std::vector<uint8_t>(static_cast<size_t>(kMaxDecodedImageSide + 8) * 8, 0)),
                   true);
    EXPECT_FALSE(image.isDecoded);
    EXPECT_FALSE(image.wasAskedForPixels);

    PngFixture small;
    small.width = 4;
    // A width-4 RGB row is 12 bytes.
    small.rows.assign(12, 9);
    std::vector<uint8_t> file = WritePngFixture(small);
    // Dropping 20 bytes cuts off the end of the file. Keeping only 7 bytes leaves less than the
    // 8-byte PNG signature.
    file.resize(file.size() - 20);
    EXPECT_FALSE(Decode(file).isDecoded) << "a PNG without its end";
    EXPECT_FALSE(Decode(std::vector<uint8_t>(file.begin(), file.begin() + 7)).isDecoded);
}

TEST(ImageCodecs, EncodedPNGsDecodeToTheSamePixels)
{
    std::vector<uint8_t> rgba = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
    std::vector<uint8_t> png;
    // The source is 3x2 RGBA with 12 bytes a row.
    ASSERT_TRUE(EncodeImageToPNG(ImageReference(3, 2, 12, kTexFormatRGBA32, rgba.data()), png));
    Decoded image = Decode(png);
    ASSERT_TRUE(image.isDecoded);
    ASSERT_EQ(image.width, 3);
    // The last source pixel (21 to 24) lands at decoded (2, 1), and the first lands at (0, 0),
    // reordered to ARGB.
    EXPECT_EQ(PixelAt(image, 2, 1), std::vector<uint8_t>({24, 21, 22, 23}));
    EXPECT_EQ(PixelAt(image, 0, 0), std::vector<uint8_t>({4, 1, 2, 3}));

    // RGB565 images are written without alpha.
    std::vector<uint8_t> rgb565 = {0x00, 0xF8};
    ASSERT_TRUE(EncodeImageToPNG(ImageReference(1, 1, 2, kTexFormatRGB565, rgb565.data()), png));
    image = Decode(png);
    ASSERT_TRUE(image.isDecoded);
    EXPECT_EQ(PixelAt(image, 0, 0), std::vector<uint8_t>({255, 255, 0, 0}));

    // An empty reference cannot be encoded.
    EXPECT_FALSE(EncodeImageToPNG(ImageReference(), png));
    char folder[] = "/tmp/oxbel-png-XXXXXX";
    // mkdtemp replaces the X's and creates a unique folder. Writing into a subfolder that does not
    // exist fails.
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/shot.png";
    ASSERT_TRUE(EncodeImageToPNGFile(ImageReference(3, 2, 12, kTexFormatRGBA32, rgba.data()), path));
    EXPECT_GT(GetFileLength(path), 8);
    EXPECT_FALSE(EncodeImageToPNGFile(ImageReference(3, 2, 12, kTexFormatRGBA32, rgba.data()),
                                      std::string(folder) + "/missing/shot.png"));
    DeleteFileOrDirectory(folder);
}

TEST(ImageCodecs, TexturesTakeTheSizeAndFormatOfWhatTheyLoad)
{
    SetUpEngineClassesOnce();
    LogCapture log;
    Texture2D* texture = CreateTestObject<Texture2D>();

    PngFixture png;
    png.width = 3;
    png.height = 2;
    png.rows.assign(18, 80);
    const std::vector<uint8_t> pngFile = WritePngFixture(png);
    // A 3x2 RGB PNG of 80s becomes ARGB32, with alpha 255 first and then 80.
    ASSERT_TRUE(LoadImageIntoTexture(*texture, pngFile.data(), pngFile.size()));
    EXPECT_EQ(texture->GetDataWidth(), 3);
    EXPECT_EQ(texture->GetTextureFormat(), kTexFormatARGB32);
    EXPECT_EQ(texture->GetRawImageData()[0], 255);
    EXPECT_EQ(texture->GetRawImageData()[1], 80);

    const std::vector<uint8_t> jpeg = WriteJpegFixture(8, 8, 1, std::vector<uint8_t>(64, 60));
    // Loading again replaces both the size and the format, with grey JPEG giving RGB24.
    ASSERT_TRUE(LoadImageIntoTexture(*texture, jpeg.data(), jpeg.size()));
    EXPECT_EQ(texture->GetDataWidth(), 8);
    EXPECT_EQ(texture->GetTextureFormat(), kTexFormatRGB24);
    EXPECT_EQ(log.Count(), 0u);
    DestroySingleObject(texture);
}

TEST(ImageCodecs, UndecodableBytesGiveTheQuestionMarkAndFail)
{
    SetUpEngineClassesOnce();
    LogCapture log;
    Texture2D* texture = CreateTestObject<Texture2D>();
    // The fixed seed makes the noise the same on every run.
    std::mt19937 random(7);
    std::vector<uint8_t> noise(300);
    for (uint8_t& byte : noise)
        byte = static_cast<uint8_t>(random());
    // Besides failing and logging, the load leaves the texture as an 8x8 RGB24 red-on-white
    // pattern.
    EXPECT_FALSE(LoadImageIntoTexture(*texture, noise.data(), noise.size()));
    EXPECT_TRUE(log.Contains("are neither a PNG nor a JPEG image"));
    ASSERT_EQ(texture->GetDataWidth(), 8);
    ASSERT_EQ(texture->GetTextureFormat(), kTexFormatRGB24);
    // Red columns per row, bottom row first.
    const std::vector<std::vector<int>> kRed = {{3, 4}, {3, 4},       {},           {3, 4},
                                                {4, 5}, {1, 2, 5, 6}, {1, 2, 5, 6}, {2, 3, 4, 5}};
    const uint8_t* pixels = texture->GetRawImageData();
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column)
        {
            // A pixel is red exactly when its column is listed for its row.
            const bool isRed = std::find(kRed[row].begin(), kRed[row].end(), column) != kRed[row].end();
            const uint8_t* pixel = pixels + (row * 8 + column) * 3;
            EXPECT_EQ(std::vector<uint8_t>(pixel, pixel + 3),
                      isRed ? std::vector<uint8_t>({255, 0, 0}) : std::vector<uint8_t>({255, 255, 255}))
                << row << "," << column;
        }
    DestroySingleObject(texture);
}
