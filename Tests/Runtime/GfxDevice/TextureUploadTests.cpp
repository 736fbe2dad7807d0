/*
 * Checks how the device sends 2D texture levels to GL: which levels go out under a mip skip or a
 * size limit, and which formats are repacked or decoded in software. It also checks when
 * compressed data goes out unchanged and what is refused. Each test uploads texture 5 through the
 * Upload helper, then reads the recorded TexImage2D calls, their arguments indexed by
 * TexImageArgument, and their pixel bytes.
 */
#include "Tests/Runtime/GfxDevice/RecordingDeviceFixture.h"

#include <cstring>

#include "Runtime/GfxDevice/TextureDecompression.h"
#include "Runtime/GfxDevice/TextureFormat.h"
#include "Runtime/Graphics/Image/Image.h"

namespace
{
// Arguments of a recorded TexImage2D: target, level, internal format, width, height, border, format, type.
enum TexImageArgument
{
    kLevel = 1,
    kInternalFormat = 2,
    kWidth = 3,
    kHeight = 4,
};

class TextureUpload : public RecordingDeviceFixture
{
protected:
    // Only the Apple max-level and ETC1 extensions are advertised, so DXT and PVRTC have no
    // hardware path, and ETC is still decoded in software.
    const char* Extensions() const override { return "GL_APPLE_texture_max_level GL_OES_compressed_ETC1_RGB8_texture"; }

    // The pointers point into the recorder's call list and stay valid only until the recorder is
    // cleared.
    std::vector<const RecordingGLES::Call*> Calls(const std::string& name) const
    {
        std::vector<const RecordingGLES::Call*> found;
        for (const RecordingGLES::Call& call : recorder.Calls())
            if (call.name == name)
                found.push_back(&call);
        return found;
    }
    void Upload(const std::vector<uint8_t>& data, int width, int height, int format, int mipCount, int mipSkip = 0)
    {
        device->UploadTexture2D(5, kTexDim2D, data.data(), data.size(), width, height, format, mipCount, mipSkip);
    }
};

// One ETC1 block in individual mode with every base colour 0x8, codeword 0 and every pixel index 0.
const std::vector<uint8_t> kGreyETCBlock = {0x88, 0x88, 0x88, 0x00, 0x00, 0x00, 0x00, 0x00};
} // namespace

// Nine levels of 256 with two skipped leave 64 down to 1, sent as GL levels 0 to 6 (seven calls).
// The max level stays at 8, which is nine levels less one.
TEST_F(TextureUpload, MipSkipSendsTheThirdLevelAsLevelZeroAndKeepsTheMaxLevel)
{
    std::vector<uint8_t> data(static_cast<size_t>(CalculateImageMipMapSize(256, 256, kTexFormatRGBA32)));
    Upload(data, 256, 256, kTexFormatRGBA32, 9, 2);
    const auto images = Calls("TexImage2D");
    ASSERT_EQ(images.size(), 7u);
    for (size_t i = 0; i < images.size(); ++i)
    {
        EXPECT_EQ(images[i]->args[kLevel], static_cast<double>(i));
        EXPECT_EQ(images[i]->args[kWidth], 64 >> i);
    }
    EXPECT_TRUE(recorder.Has("TexParameteri", {double(gl::TEXTURE_2D), double(gl::TEXTURE_MAX_LEVEL_APPLE), 8}));
    // Unpack alignment 1 lets rows of any byte width be read without padding.
    EXPECT_TRUE(recorder.Has("PixelStorei", {double(gl::UNPACK_ALIGNMENT), 1}));
}

TEST_F(TextureUpload, LevelsAboveTheMaximumSizeAreLeftOutAndASingleLevelIsNeverSkipped)
{
    // A 1024 limit against a 2048 image with 12 levels skips GL level 0, so levels 1 to 10 go out
    // from 1024 down to 2.
    GetGraphicsCaps().maxTextureSize = 1024;
    std::vector<uint8_t> big(static_cast<size_t>(CalculateImageMipMapSize(2048, 2048, kTexFormatAlpha8)));
    Upload(big, 2048, 2048, kTexFormatAlpha8, 12);
    auto images = Calls("TexImage2D");
    // GL levels stop at log2 of the maximum size (10), so the 1x1 level (GL level 11) is not sent either.
    ASSERT_EQ(images.size(), 10u);
    EXPECT_EQ(images[0]->args[kLevel], 1) << "level 0 stays undefined";
    EXPECT_EQ(images[0]->args[kWidth], 1024);

    recorder.Clear();
    std::vector<uint8_t> single(16 * 16 * 4);
    // A single level is sent whole even with a skip of 3.
    Upload(single, 16, 16, kTexFormatRGBA32, 1, 3);
    images = Calls("TexImage2D");
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0]->args[kWidth], 16);
}

TEST_F(TextureUpload, FormatsGLCannotTakeAreConvertedOrSwizzled)
{
    // ARGB4444 texel with alpha 15, red 1, green 2, blue 3 goes out red first: 0x123F.
    Upload({0x23, 0xF1}, 1, 1, kTexFormatARGB4444, 1);
    // Read little-endian, the input is 0xF123. The output 0x123F is written low byte first as
    // 0x3F, 0x12, with type UNSIGNED_SHORT_4_4_4_4 in args[7].
    const RecordingGLES::Call* texel = recorder.Find("TexImage2D");
    ASSERT_NE(texel, nullptr);
    EXPECT_EQ(texel->args[7], gl::UNSIGNED_SHORT_4_4_4_4);
    EXPECT_EQ(texel->bytes, std::vector<uint8_t>({0x3F, 0x12}));

    recorder.Clear();
    // ARGB32 goes out as RGBA: alpha moves from the first byte to the last.
    Upload({40, 10, 20, 30}, 1, 1, kTexFormatARGB32, 1);
    const RecordingGLES::Call* argb = recorder.Find("TexImage2D");
    ASSERT_NE(argb, nullptr);
    EXPECT_EQ(argb->args[kInternalFormat], gl::RGBA);
    EXPECT_EQ(argb->bytes, std::vector<uint8_t>({10, 20, 30, 40}));
}

TEST_F(TextureUpload, ETCIsAlwaysDecompressedWithItsWarning)
{
    // The grey block decodes to 138 everywhere: base 8 widens to 136, and codeword 0 at index 0
    // adds 2. Alpha is 255.
    Upload(kGreyETCBlock, 4, 4, kTexFormatETC_RGB4, 1);
    const RecordingGLES::Call* image = recorder.Find("TexImage2D");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(recorder.Count("CompressedTexImage2D"), 0u);
    std::vector<uint8_t> expected;
    for (int i = 0; i < 16; ++i)
        expected.insert(expected.end(), {138, 138, 138, 255});
    EXPECT_EQ(image->bytes, expected);
    EXPECT_NE(log.Console().find("WARNING: ETC texture format is not supported, decompressing texture\n"),
              std::string::npos);

    // A level smaller than a block keeps only its own pixels, packed.
    recorder.Clear();
    // A 2 x 2 level gets 4 pixels, which are the first 16 bytes of the 4 x 4 result.
    Upload(kGreyETCBlock, 2, 2, kTexFormatETC_RGB4, 1);
    image = recorder.Find("TexImage2D");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->bytes, std::vector<uint8_t>(expected.begin(), expected.begin() + 16));
}

TEST_F(TextureUpload, DXTAndPVRTCAreDecodedWithoutTheirExtensions)
{
    // Colour end points red and black, every index 0.
    Upload({0x00, 0xF8, 0x00, 0x00, 0, 0, 0, 0}, 4, 4, kTexFormatDXT1, 1);
    const RecordingGLES::Call* dxt = recorder.Find("TexImage2D");
    ASSERT_NE(dxt, nullptr);
    // 16 pixels at 4 bytes each. End point 0xF800 is full red in 5-6-5, and index 0 picks it.
    ASSERT_EQ(dxt->bytes.size(), 64u);
    EXPECT_EQ(std::vector<uint8_t>(dxt->bytes.begin(), dxt->bytes.begin() + 4), std::vector<uint8_t>({255, 0, 0, 255}));
    EXPECT_EQ(log.Console().find("swapping DXT channels"), std::string::npos);

    recorder.Clear();
    // 32 bytes are four 8-byte blocks, which an 8 x 8 level at 4 bits per pixel needs. The upload
    // must match DecompressPVRTC byte for byte.
    const std::vector<uint8_t> pvrtcData(32, 0xAB);
    Upload(pvrtcData, 8, 8, kTexFormatPVRTC_RGBA4, 1);
    const RecordingGLES::Call* pvrtc = recorder.Find("TexImage2D");
    ASSERT_NE(pvrtc, nullptr);
    std::vector<uint32_t> decoded(8 * 8);
    ASSERT_TRUE(DecompressPVRTC(kTexFormatPVRTC_RGBA4, 8, 8, pvrtcData.data(), pvrtcData.size(), 8, decoded.data()));
    ASSERT_EQ(pvrtc->bytes.size(), decoded.size() * 4);
    EXPECT_EQ(memcmp(pvrtc->bytes.data(), decoded.data(), pvrtc->bytes.size()), 0);
    EXPECT_NE(pvrtc->bytes, std::vector<uint8_t>(8 * 8 * 4, 0)) << "not transparent black";
    EXPECT_NE(log.Console().find("WARNING: PVRTC texture format is not supported, decompressing texture\n"),
              std::string::npos);
}

TEST_F(TextureUpload, DXT5AlphaAndThreeColourDXT1AreDecoded)
{
    // DXT5: alpha end points 200 and 100, every alpha index 1; colour white (0xFFFF) and black, index 0.
    std::vector<uint32_t> pixels(16);
    // Alpha index 1 selects the second end point, 100 (0x64), over white, giving 0x64FFFFFF.
    const uint8_t dxt5[16] = {200, 100, 0x49, 0x92, 0x24, 0x49, 0x92, 0x24, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0};
    ASSERT_TRUE(DecompressDXT(kTexFormatDXT5, 4, 4, dxt5, 4, pixels.data()));
    for (uint32_t pixel : pixels)
        EXPECT_EQ(pixel, 0x64FFFFFFu);
    // DXT1 with the first end point not above the second: index 3 is transparent black.
    const uint8_t dxt1[8] = {0x00, 0x00, 0x1F, 0x00, 0xFF, 0xFF, 0xFF, 0xFF};
    ASSERT_TRUE(DecompressDXT(kTexFormatDXT1, 4, 4, dxt1, 4, pixels.data()));
    EXPECT_EQ(pixels[0], 0u);
    // The ETC decoder refuses a DXT format.
    EXPECT_FALSE(DecompressETC(kTexFormatDXT1, 4, 4, dxt1, 4, pixels.data()));
}

TEST_F(TextureUpload, CompressedFormatsTheGPUHasAreSentAsTheyAre)
{
    // With DXT1 marked supported, 8 x 4 is two 4 x 4 blocks of 8 bytes (16) at level 0, and 4 x 2
    // is one block (8) at level 1. args[6] is glCompressedTexImage2D's image size.
    GetGraphicsCaps().supportsTextureFormat[kTexFormatDXT1] = true;
    Upload(std::vector<uint8_t>(8 + 8 + 8), 8, 4, kTexFormatDXT1, 2);
    const auto images = Calls("CompressedTexImage2D");
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0]->args[kInternalFormat], gl::COMPRESSED_RGB_S3TC_DXT1_EXT);
    EXPECT_EQ(images[0]->args[6], 16) << "two blocks";
    EXPECT_EQ(images[1]->args[6], 8);
}

TEST_F(TextureUpload, BadDimensionsAndShortDataAreRefused)
{
    std::vector<uint8_t> data(64 * 64 * 4);
    // A 3D dimension is refused for a 2D upload: logged, nothing sent.
    device->UploadTexture2D(5, kTexDim3D, data.data(), data.size(), 64, 64, kTexFormatRGBA32, 1, 0);
    EXPECT_TRUE(log.Contains("Incorrect texture dimension! (dimension = 3)"));
    EXPECT_EQ(recorder.Count("TexImage2D"), 0u);

    // The levels after the first do not fit in the data: the first is sent, the rest reported.
    Upload(data, 64, 64, kTexFormatRGBA32, 7);
    // 64 x 64 x 4 bytes hold level 0 only, so level 1 onward lies past the data.
    EXPECT_EQ(recorder.Count("TexImage2D"), 1u);
    EXPECT_TRUE(log.Contains("mip level 1 lies past the end"));
}

TEST_F(TextureUpload, SubRectanglesAreConvertedLikeWholeLevels)
{
    const uint8_t texel[2] = {0x23, 0xF1};
    // Arguments 1 and 2 become the x and y offsets of TexSubImage2D, and the texel gets the same
    // 4-4-4-4 repacking as a whole level.
    device->UploadTextureSubData2D(5, texel, 0, 1, 2, 1, 1, kTexFormatARGB4444);
    const RecordingGLES::Call* sub = recorder.Find("TexSubImage2D");
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->args[2], 1);
    EXPECT_EQ(sub->args[3], 2);
    EXPECT_EQ(sub->bytes, std::vector<uint8_t>({0x3F, 0x12}));

    recorder.Clear();
    device->UploadTextureSubData2D(5, kGreyETCBlock.data(), 0, 0, 0, 4, 4, kTexFormatETC_RGB4);
    // Compressed formats cannot be updated in part: logged, nothing sent.
    EXPECT_EQ(recorder.Count("TexSubImage2D"), 0u);
    EXPECT_TRUE(log.Contains("parts of compressed textures cannot be updated"));
}
