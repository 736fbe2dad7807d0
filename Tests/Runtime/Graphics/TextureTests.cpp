/*
 * Exercises Texture2D and Cubemap against RecordingDeviceFixture, which records GL calls rather
 * than drawing. Tests read back the TexImage2D calls, with their size arguments and uploaded
 * bytes, and the log. TextureTest::Make creates textures and tracks them for TearDown to destroy.
 * TearDown also restores the global mip skip and anisotropic mode, which several tests change.
 * Serialized round trips go through the shared WriteObject and ReadObject helpers.
 */
#include "Tests/Runtime/GfxDevice/RecordingDeviceFixture.h"

#include "Runtime/GfxDevice/TextureFormat.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/Image/Image.h"
#include "Runtime/Graphics/PendingTextureUploads.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Tests/Runtime/Misc/AssetsTestSupport.h"
#include "Tests/Runtime/Serialize/ObjectTestSupport.h"

namespace
{
class TextureTest : public RecordingDeviceFixture
{
protected:
    void SetUp() override
    {
        SetUpEngineClassesOnce();
        RecordingDeviceFixture::SetUp();
    }
    void TearDown() override
    {
        for (Texture2D* texture : m_Made)
            DestroySingleObject(texture);
        SetTextureQualityMipSkip(0);
        Texture::SetGlobalAnisotropicFiltering(1);
        RecordingDeviceFixture::TearDown();
    }
    // A width of 0 or less skips InitTexture and gives an empty texture. The EXPECT flags an init
    // failure without stopping the test. The final 1 passes one image; the cubemap test passes 6.
    template <class T = Texture2D> T* Make(int width, int height, int format = kTexFormatRGBA32, int flags = 0)
    {
        T* texture = CreateTestObject<T>();
        m_Made.push_back(texture);
        if (width > 0)
        {
            EXPECT_TRUE(texture->InitTexture(width, height, format, flags, 1));
        }
        return texture;
    }
    // Collects the recorded TexImage2D calls in call order. The pointers refer into the recorder's
    // list and are valid only until recorder.Clear.
    std::vector<const RecordingGLES::Call*> Uploads() const
    {
        std::vector<const RecordingGLES::Call*> found;
        for (const RecordingGLES::Call& call : recorder.Calls())
            if (call.name == "TexImage2D")
                found.push_back(&call);
        return found;
    }

    std::vector<Texture2D*> m_Made;
};

// Takes the upload width from args[3], as the size checks below confirm, and assumes 4 bytes per
// pixel, so it suits only the RGBA32 uploads.
std::vector<uint8_t> PixelOf(const RecordingGLES::Call& upload, int x, int y)
{
    const int width = static_cast<int>(upload.args[3]);
    auto first = upload.bytes.begin() + (static_cast<long>(y) * width + x) * 4;
    return std::vector<uint8_t>(first, first + 4);
}
} // namespace

TEST_F(TextureTest, InitRefusesSizesAndFormatsOutOfRange)
{
    Texture2D* texture = Make(0, 0);
    struct Case
    {
        int width, height, format;
        const char* message;
    };
    // Sizes above 10000 or below 1 are refused with one message. Format constants 13 and 0 are
    // refused with another.
    const Case kCases[] = {{10001, 4, kTexFormatRGBA32, "Texture has out of range widht / height"},
                           {4, -1, kTexFormatRGBA32, "Texture has out of range widht / height"},
                           {4, 4, 13, "TextureFormat is invalid!"},
                           {4, 4, 0, "TextureFormat is invalid!"}};
    for (const Case& c : kCases)
    {
        log.Clear();
        EXPECT_FALSE(texture->InitTexture(c.width, c.height, c.format, 0, 1));
        EXPECT_TRUE(log.Contains(c.message)) << c.message;
    }
    // 10000 is still in range, and its GL width rounds up to the next power of two, 16384.
    EXPECT_TRUE(texture->InitTexture(10000, 1, kTexFormatAlpha8, 0, 1));
    EXPECT_EQ(texture->GetGLWidth(), 16384);
}

TEST_F(TextureTest, OtherSizesUploadAScaledAndAPaddedCopy)
{
    // Red holds x and green holds y, so a read-back pixel shows which source pixel it came from.
    Texture2D* texture = Make(100, 60);
    uint8_t* pixels = texture->GetRawImageData();
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x)
        {
            uint8_t* pixel = pixels + (y * 100 + x) * 4;
            pixel[0] = static_cast<uint8_t>(x), pixel[1] = static_cast<uint8_t>(y), pixel[2] = 7, pixel[3] = 255;
        }
    // GL sizes are the next powers of two, 128 and 64, and the texel sizes are their reciprocals.
    EXPECT_EQ(texture->GetGLWidth(), 128);
    EXPECT_EQ(texture->GetGLHeight(), 64);
    EXPECT_FLOAT_EQ(texture->GetTexelSizeX(), 1.0F / 128);
    EXPECT_FLOAT_EQ(texture->GetTexelSizeY(), 1.0F / 64);
    EXPECT_FALSE(texture->IsPowerOfTwo());

    // A size that is not a power of two sends two uploads, a scaled copy first and a padded copy
    // second. The texture ends up using the padded ID, which is the one bound.
    texture->UploadTexture(false);
    const auto uploads = Uploads();
    ASSERT_EQ(uploads.size(), 2u);
    EXPECT_EQ(texture->GetTextureID(), texture->GetPaddedTextureID());
    EXPECT_TRUE(recorder.Has("BindTexture", {double(gl::TEXTURE_2D), double(texture->GetPaddedTextureID())}));
    for (const RecordingGLES::Call* upload : uploads)
    {
        EXPECT_EQ(upload->args[3], 128);
        EXPECT_EQ(upload->args[4], 64);
    }
    // The scaled copy spreads the picture over the whole texture.
    EXPECT_EQ(PixelOf(*uploads[0], 0, 0), std::vector<uint8_t>({0, 0, 7, 255}));
    EXPECT_NEAR(PixelOf(*uploads[0], 127, 63)[0], 99, 1);
    EXPECT_NEAR(PixelOf(*uploads[0], 64, 32)[1], 30, 1);
    // The padded copy keeps it at the bottom left and repeats its last column and top row.
    EXPECT_EQ(PixelOf(*uploads[1], 42, 17), std::vector<uint8_t>({42, 17, 7, 255}));
    EXPECT_EQ(PixelOf(*uploads[1], 120, 10), std::vector<uint8_t>({99, 10, 7, 255}));
    EXPECT_EQ(PixelOf(*uploads[1], 50, 63), std::vector<uint8_t>({50, 59, 7, 255}));
}

TEST_F(TextureTest, UnreadableTexturesDropTheirPixelsOnceUploaded)
{
    Texture2D* texture = Make(64, 64);
    texture->SetIsReadable(false);
    // One upload, after which an unreadable texture frees its pixels and reports a complete size
    // of 0.
    texture->UploadTexture(false);
    EXPECT_EQ(Uploads().size(), 1u);
    EXPECT_FALSE(texture->HasImageData());
    EXPECT_EQ(texture->GetCompleteImageSize(), 0);

    ColorRGBAf color(1, 1, 1, 1);
    EXPECT_FALSE(texture->SetPixels(0, 0, 1, 1, 1, &color));
    EXPECT_TRUE(log.Contains("is not readable, the texture memory can not be accessed from scripts"));
    log.Clear();
    // A second upload has nothing left to send and logs the lack of memory.
    texture->UploadTexture(false);
    EXPECT_TRUE(log.Contains("No Texture memory available to upload"));
}

TEST_F(TextureTest, SetPixelsWritesOneLevelOfOneImage)
{
    // With mip maps, level 1 is 2x2 and starts after level 0's 4*4*4 = 64 bytes. Its pixel (1, 1)
    // is at (1*2 + 1)*4 = 12.
    Texture2D* texture = Make(4, 4, kTexFormatRGBA32, Texture2D::kInitMipMaps);
    const ColorRGBAf red(1, 0, 0, 1);
    ASSERT_TRUE(texture->SetPixels(1, 1, 1, 1, 1, &red, 1));
    const uint8_t* level1 = texture->GetRawImageData() + 64;
    EXPECT_EQ(std::vector<uint8_t>(level1 + 12, level1 + 16), std::vector<uint8_t>({255, 0, 0, 255}));
    // A zero-width block with no colours succeeds and writes nothing.
    EXPECT_TRUE(texture->SetPixels(0, 0, 0, 3, 0, nullptr)) << "an empty block does nothing";
    // The mip count itself is one past the last level, so it is refused.
    EXPECT_FALSE(texture->SetPixels(0, 0, 1, 1, 1, &red, texture->GetMipMapCount()));
    EXPECT_TRUE(log.Contains("Invalid mip level"));

    Texture2D* empty = Make(0, 0);
    EXPECT_FALSE(empty->SetPixels(0, 0, 1, 1, 1, &red));
    EXPECT_TRUE(log.Contains("has no data"));
}

TEST_F(TextureTest, AnisotropyFollowsTheFilterAndTheGlobalMode)
{
    struct Case
    {
        int aniso, filter, mode, expected;
    };
    // The rows give 1 for nearest filtering, for global mode 0 and for an aniso of 0. A request of
    // 32 under mode 1 is capped at 16.
    const Case kCases[] = {{4, kTexFilterNearest, 2, 1},    {4, kTexFilterBilinear, 2, 9},
                           {32, kTexFilterBilinear, 1, 16}, {0, kTexFilterBilinear, 0, 1},
                           {0, kTexFilterTrilinear, 1, 1},  {0, kTexFilterBilinear, 2, 1},
                           {8, kTexFilterTrilinear, 0, 1}};
    for (const Case& c : kCases)
    {
        Texture::SetGlobalAnisotropicFiltering(c.mode);
        TextureSettings settings;
        settings.m_Aniso = c.aniso;
        settings.m_FilterMode = c.filter;
        EXPECT_EQ(settings.GetAnisoLevel(), c.expected) << c.aniso << " " << c.filter << " " << c.mode;
    }
    log.Clear();
    // Both limits out of range are logged, yet the values are stored as given.
    TextureSettings::SetAnisoLimits(0, 17);
    EXPECT_TRUE(log.Contains("gUserMinAniso < 1"));
    EXPECT_TRUE(log.Contains("gUserMaxAniso > 16"));
    EXPECT_EQ(TextureSettings::GetAnisoMaximum(), 17) << "stored as given";
}

TEST_F(TextureTest, SettingsReachTheDeviceOnlyWhenTheyChange)
{
    Texture2D* texture = Make(8, 8);
    // The upload and the recorder clear mean only the setter calls that follow are counted.
    texture->UploadTexture(false);
    recorder.Clear();
    // Setting repeat sends no call, so repeat was already the current mode. Clamp then goes to the
    // device as CLAMP_TO_EDGE on the S axis.
    texture->SetWrapMode(kTexWrapRepeat);
    EXPECT_EQ(recorder.Count("TexParameteri"), 0u);
    texture->SetWrapMode(kTexWrapClamp);
    EXPECT_TRUE(
        recorder.Has("TexParameteri", {double(gl::TEXTURE_2D), double(gl::TEXTURE_WRAP_S), double(gl::CLAMP_TO_EDGE)}));

    // Stored values outside their ranges are clamped by the consistency check.
    texture->GetSettingsForEditing().m_FilterMode = 5;
    texture->GetSettingsForEditing().m_WrapMode = -3;
    Texture2D* read = Make(0, 0);
    ReadObject(*read, WriteObject(*texture));
    read->CheckConsistency();
    EXPECT_EQ(read->GetFilterMode(), kTexFilterTrilinear);
    EXPECT_EQ(read->GetWrapMode(), kTexWrapRepeat);
}

TEST_F(TextureTest, ChangingTheMipSkipUploadsEveryTextureAgain)
{
    Texture2D* first = Make(8, 8, kTexFormatRGBA32, Texture2D::kInitMipMaps);
    Texture2D* second = Make(4, 4);
    first->UploadTexture(false);
    second->UploadTexture(false);
    recorder.Clear();
    // The 8x8 chain of four levels loses its top level and uploads 4x4, 2x2 and 1x1. The 4x4
    // single-level texture uploads once. Both old GL textures are deleted.
    SetTextureQualityMipSkip(1);
    auto uploads = Uploads();
    ASSERT_EQ(uploads.size(), 3u + 1u) << "levels 4x4, 2x2, 1x1 of the first; the single level of the second";
    EXPECT_EQ(uploads[0]->args[3], 4);
    EXPECT_EQ(recorder.Count("DeleteTextures"), 2u);
    recorder.Clear();
    // Setting the same skip again re-uploads nothing. Returning to 0 sends all 4 levels plus the
    // single one.
    SetTextureQualityMipSkip(1);
    EXPECT_EQ(Uploads().size(), 0u);
    SetTextureQualityMipSkip(0);
    EXPECT_EQ(Uploads().size(), 4u + 1u);
}

TEST_F(TextureTest, LoadedTexturesUploadOnceWhateverTheWakeOrder)
{
    Texture2D* texture = Make(4, 4);
    // A main-thread wake uploads the texture at once.
    texture->DidLoad(kDidLoadFromMainThread);
    EXPECT_TRUE(texture->IsUploaded());
    recorder.Clear();
    texture->DidLoad(kDidLoadThreadedAndIntegrated);
    EXPECT_EQ(Uploads().size(), 0u) << "already uploaded by the pending list or an earlier wake";

    Texture2D* empty = Make(0, 0);
    empty->DidLoad(kDidLoadCreated);
    // A created texture without pixels is not uploaded, so nothing is logged.
    EXPECT_EQ(log.Count(), 0u) << "a new texture without pixels is not uploaded";
}

TEST_F(TextureTest, TexturesDestroyedBeforeTheirUploadLeaveThePendingList)
{
    Texture2D* kept = Make(4, 4);
    // Made outside Make so that TearDown does not destroy it a second time after the explicit
    // destroy below.
    Texture2D* dropped = CreateTestObject<Texture2D>();
    ASSERT_TRUE(dropped->InitTexture(4, 4, kTexFormatRGBA32, 0, 1));
    // Threaded wakes queue the textures for upload instead of uploading them. Destroying one
    // removes it from the queue before UploadPendingTextures runs.
    kept->DidLoadThreaded();
    dropped->DidLoadThreaded();
    EXPECT_EQ(GetPendingTextureUploadCount(), 2);
    DestroySingleObject(dropped);
    EXPECT_EQ(GetPendingTextureUploadCount(), 1);
    UploadPendingTextures();
    EXPECT_EQ(GetPendingTextureUploadCount(), 0);
    EXPECT_TRUE(kept->IsUploaded());
    EXPECT_EQ(Uploads().size(), 1u);
}

TEST_F(TextureTest, StoredTexturesReadBackAndMismatchedDataIsDropped)
{
    // 4x2 RGB24 with mip maps holds 4x2, 2x1 and 1x1 levels, 24 + 6 + 3 = 33 bytes, filled with
    // their own index.
    Texture2D* texture = Make(4, 2, kTexFormatRGB24, Texture2D::kInitMipMaps);
    for (int i = 0; i < texture->GetCompleteImageSize(); ++i)
        texture->GetRawImageData()[i] = static_cast<uint8_t>(i);
    const std::vector<unsigned char> bytes = WriteObject(*texture);
    Texture2D* read = Make(0, 0);
    ReadObject(*read, bytes);
    EXPECT_EQ(read->GetDataWidth(), 4);
    EXPECT_EQ(read->GetGLHeight(), 2);
    EXPECT_TRUE(read->HasMipMap());
    ASSERT_EQ(read->GetCompleteImageSize(), texture->GetCompleteImageSize());
    EXPECT_EQ(
        std::vector<uint8_t>(read->GetRawImageData(), read->GetRawImageData() + read->GetCompleteImageSize()),
        std::vector<uint8_t>(texture->GetRawImageData(), texture->GetRawImageData() + texture->GetCompleteImageSize()));

    // m_Width follows the empty name: a width of 64 does not fit the stored pixels.
    std::vector<unsigned char> damaged = bytes;
    // With a width of 64 the stored byte count no longer fits the size, so the read drops the
    // pixels and logs why.
    damaged[4] = 64;
    Texture2D* broken = Make(0, 0);
    ReadObject(*broken, damaged);
    EXPECT_FALSE(broken->HasImageData());
    EXPECT_TRUE(log.Contains("bytes of image data do not hold"));
}

TEST_F(TextureTest, CubemapsNeedSquareFacesAndUploadNothingWithoutCubeSupport)
{
    Cubemap* cube = Make<Cubemap>(0, 0);
    // A cubemap needs 6 square images, so 8x4 is refused.
    EXPECT_FALSE(cube->InitTexture(8, 4, kTexFormatRGBA32, 0, 6));
    EXPECT_TRUE(log.Contains("faces must be square"));
    ASSERT_TRUE(cube->InitTexture(8, 8, kTexFormatRGBA32, 0, 6));
    EXPECT_EQ(cube->GetDimension(), kTexDimCube);
    log.Clear();
    // The default caps report no cube map support, so the upload quietly does nothing.
    cube->UploadTexture(false);
    EXPECT_EQ(log.Count(), 0u) << log.Console();
    EXPECT_EQ(Uploads().size(), 0u);
    EXPECT_FALSE(cube->IsUploaded());

    // A device with cube textures gets the upload, clamped.
    GetGraphicsCaps().hasCubeMap = true;
    cube->UploadTexture(false);
    EXPECT_TRUE(log.Contains("Cube textures are not supported by OpenGLES!")) << "this device's own answer";
    EXPECT_EQ(cube->GetWrapMode(), 1);
    EXPECT_TRUE(cube->IsUploaded());
}

TEST_F(TextureTest, CompressedTexturesKeepTheirMipMaps)
{
    Texture2D* texture = Make(8, 8, kTexFormatETC_RGB4, Texture2D::kInitMipMaps);
    // Compressed ETC levels cannot be rebuilt, so only the log entry results. The texture is still
    // uploaded, and it offers no ImageReference.
    texture->RebuildMipMapsAndUpload();
    EXPECT_TRUE(log.Contains("Rebuilding mipmaps of compressed textures is not supported"));
    EXPECT_TRUE(texture->IsUploaded());
    ImageReference image;
    EXPECT_FALSE(texture->GetImageReference(&image));
}
