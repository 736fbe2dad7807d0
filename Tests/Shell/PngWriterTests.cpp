/*
 * Tests for WritePixelsAsPng, which turns a pixel buffer laid out bottom row first into a PNG
 * file. Each test writes through it and reads the file back with libpng's simplified API,
 * comparing packed RGB bytes top row first. The fixture gives every test its own emptied temporary
 * folder and removes it afterwards. The cases cover the row flip and alpha drop, rejected sizes
 * and folders leaving no file, and an existing file being overwritten.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <png.h>

#include "Shell/PngWriter.h"

namespace
{
struct Image
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb; // top row first
};

// Returns false if the header cannot be read or decoding fails; asking for PNG_FORMAT_RGB makes
// libpng drop any alpha, so the buffer is width * height * 3 bytes, with a row stride of 0 meaning
// packed rows.
bool ReadPng(const std::string& path, Image& image)
{
    png_image reader{};
    reader.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&reader, path.c_str()))
        return false;
    reader.format = PNG_FORMAT_RGB;
    image.width = static_cast<int>(reader.width);
    image.height = static_cast<int>(reader.height);
    image.rgb.resize(PNG_IMAGE_SIZE(reader));
    return png_image_finish_read(&reader, nullptr, image.rgb.data(), 0, nullptr) != 0;
}

class PngWriterTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The random seed and test name keep folders of different tests and runs apart; remove_all
        // clears whatever an earlier crashed run left.
        m_Folder = std::filesystem::temp_directory_path() /
                   ("png-writer-" + std::to_string(testing::UnitTest::GetInstance()->random_seed()) + "-" +
                    testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_Folder);
        std::filesystem::create_directories(m_Folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_Folder); }
    std::filesystem::path m_Folder;
};
} // namespace

TEST_F(PngWriterTest, BottomRowFirstPixelsBecomeATopRowFirstRgbImage)
{
    // 3 x 2 pixels as GL reads them: the bottom row first, alpha dropped.
    const std::vector<uint8_t> rgba = {
        1,  2,  3,  255, 4,  5,  6,  255, 7,   8,   9,   0, // bottom row
        10, 11, 12, 255, 13, 14, 15, 255, 248, 252, 248, 9  // top row
    };
    std::string path = (m_Folder / "frame.png").string();
    std::string error;
    ASSERT_TRUE(WritePixelsAsPng(path, rgba, 3, 2, 4, error)) << error;
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
    Image image;
    ASSERT_TRUE(ReadPng(path, image));
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    // The top row comes out first, and the alpha bytes 255, 0 and 9 are gone: 9 pixels give 18
    // bytes.
    const std::vector<uint8_t> expected = {10, 11, 12, 13, 14, 15, 248, 252, 248, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_EQ(image.rgb, expected);
}

TEST_F(PngWriterTest, RgbRowsAreWrittenAsTheyAre)
{
    // Three bytes per pixel skips only the alpha drop: the buffer is still read bottom row first,
    // so 7 to 12 come out first.
    const std::vector<uint8_t> rgb = {1, 2, 3, 4, 5, 6, /* top row */ 7, 8, 9, 10, 11, 12};
    std::string path = (m_Folder / "frame.png").string();
    std::string error;
    ASSERT_TRUE(WritePixelsAsPng(path, rgb, 2, 2, 3, error)) << error;
    Image image;
    ASSERT_TRUE(ReadPng(path, image));
    EXPECT_EQ(image.rgb, (std::vector<uint8_t>{7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6}));
}

TEST_F(PngWriterTest, BadImagesAndUnwritableFoldersFailWithoutAFile)
{
    struct Case
    {
        int width;
        int height;
        size_t bytes;
        int bytesPerPixel;
        const char* fault;
    };
    // 80000 bytes is exactly 20000 x 1 x 4, so that case fails on width alone; 15 is one short of
    // 2 x 2 x 4, and 11 one short of 2 x 2 x 3.
    const Case kCases[] = {
        {0, 2, 0, 4, "out of range"}, {2, -1, 0, 4, "out of range"}, {20000, 1, 80000, 4, "out of range"},
        {2, 2, 15, 4, "shorter"},     {2, 2, 11, 3, "shorter"},      {1, 1, 4, 2, "unsupported pixel size"},
    };
    std::string path = (m_Folder / "bad.png").string();
    for (const Case& c : kCases)
    {
        std::string error;
        EXPECT_FALSE(
            WritePixelsAsPng(path, std::vector<uint8_t>(c.bytes, 0), c.width, c.height, c.bytesPerPixel, error));
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    std::string error;
    std::string missing = (m_Folder / "no-such-folder" / "frame.png").string();
    // 16 bytes fit a 2 x 2 image at 4 bytes each, so only the missing folder makes this write
    // fail.
    EXPECT_FALSE(WritePixelsAsPng(missing, std::vector<uint8_t>(16, 0), 2, 2, 4, error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

TEST_F(PngWriterTest, AnExistingFileIsReplacedWhole)
{
    std::string path = (m_Folder / "frame.png").string();
    std::string error;
    ASSERT_TRUE(WritePixelsAsPng(path, std::vector<uint8_t>(64 * 64 * 4, 200), 64, 64, 4, error)) << error;
    // Reading back 1 x 1 shows none of the larger 64 x 64 file's bytes survive the second write.
    ASSERT_TRUE(WritePixelsAsPng(path, std::vector<uint8_t>(4, 7), 1, 1, 4, error)) << error;
    Image image;
    ASSERT_TRUE(ReadPng(path, image));
    EXPECT_EQ(image.width, 1);
    EXPECT_EQ(image.rgb, (std::vector<uint8_t>{7, 7, 7}));
}
