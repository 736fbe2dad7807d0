/*
 * Builds a data folder from a JSON project with the DataBuilder tools, loads the two resulting
 * textures, and checks them first through recorded GL calls and then through real rendered pixels.
 * TextureAssetTest records device calls through RecordingDeviceFixture. TexturePixelTest creates a
 * headless GLES context and a real GfxDevice, draws textured quads in immediate mode over a 32x32
 * screen and reads the framebuffer back. BuildCheckerData serves both tests. Each fixture
 * registers the engine classes before anything else in SetUp.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

#include "Platform/GLES/GLESContext.h"
#include "Platform/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GfxCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureFormat.h"
#include "Runtime/GfxDevice/opengles/RenderSurfaceGLES.h"
#include "Runtime/Graphics/Image/Image.h"
#include "Runtime/Graphics/Image/ImageDecoding.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Tests/Runtime/GfxDevice/RecordingDeviceFixture.h"
#include "Tests/Runtime/Graphics/ImageFixtures.h"
#include "Tests/Runtime/Misc/AssetsTestSupport.h"
#include "Tests/Runtime/Serialize/ObjectTestSupport.h"
#include "Tools/DataBuilder/Builder/ContentBuilder.h"
#include "Tools/DataBuilder/Builder/DataBuilder.h"

namespace
{
// Two textures drawn from a described 8x8 checker (red and blue cells of 4 pixels, point sampled): one readable,
// one that drops its pixels after uploading.
nlohmann::json CheckerProject()
{
    // The checker has 4-pixel cells in an 8x8 image, so it holds 2x2 cells. The first texture is
    // stored as RGB24 with filter mode 0, which loads as nearest filtering. The second has no mip
    // maps and is not readable.
    return nlohmann::json::parse(R"({
        "images": { "Images/Checker.png": { "pattern": "checker", "size": [8, 8], "cell": 4,
                                            "colors": [[255, 0, 0, 255], [0, 0, 255, 255]] } },
        "sharedAssets": [
            { "key": "checker", "class": "Texture2D", "image": "Images/Checker.png", "format": "RGB24",
              "fields": { "m_Name": "Checker", "m_TextureSettings": { "m_FilterMode": 0 } } },
            { "key": "locked", "class": "Texture2D", "image": "Images/Checker.png", "mipMaps": false,
              "fields": { "m_Name": "Locked", "m_IsReadable": false } } ]
    })");
}

// Builds the project into the scope's data folder; path IDs of the textures are 2 and 3 (1 is the preload list).
void BuildCheckerData(DataFolderScope& scope)
{
    // An ASSERT inside this void helper returns only from the helper. The caller then goes on, and
    // its own null checks after Load stop the test.
    DataBuilder builder;
    ContentBuilder content(builder);
    std::string error;
    ASSERT_TRUE(content.Build(CheckerProject(), error)) << error;
    ASSERT_TRUE(builder.WriteFiles(scope.Folder())) << builder.GetError();
}

class TextureAssetTest : public RecordingDeviceFixture
{
protected:
    void SetUp() override
    {
        SetUpEngineClassesOnce();
        RecordingDeviceFixture::SetUp();
    }
    void TearDown() override
    {
        // The mip skip is a global quality setting changed by the test, so it is put back before
        // the device is torn down.
        SetTextureQualityMipSkip(0);
        RecordingDeviceFixture::TearDown();
    }
};
} // namespace

TEST_F(TextureAssetTest, BuilderTexturesLoadUploadAndReloadFromTheirFile)
{
    DataFolderScope scope;
    BuildCheckerData(scope);
    // dynamic_cast yields null if the object at that path ID is not a Texture2D, which the ASSERTs
    // catch.
    Texture2D* checker = dynamic_cast<Texture2D*>(scope.Load("sharedassets0.assets", 2));
    Texture2D* locked = dynamic_cast<Texture2D*>(scope.Load("sharedassets0.assets", 3));
    ASSERT_NE(checker, nullptr);
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(std::string(checker->GetName()), "Checker");
    EXPECT_EQ(checker->GetTextureFormat(), kTexFormatRGB24);
    // 8x8 gives the levels 8, 4, 2 and 1: four in all.
    EXPECT_EQ(checker->GetMipMapCount(), 4);
    EXPECT_EQ(checker->GetFilterMode(), kTexFilterNearest);
    const uint8_t* pixels = checker->GetRawImageData();
    ASSERT_NE(pixels, nullptr);
    // RGB24 is 3 bytes per pixel, so bytes 12 to 14 are pixel (4, 0), the first pixel of the
    // second cell in the bottom row, which is blue.
    EXPECT_EQ(std::vector<uint8_t>(pixels, pixels + 3), std::vector<uint8_t>({255, 0, 0})) << "bottom left is red";
    EXPECT_EQ(std::vector<uint8_t>(pixels + 12, pixels + 15), std::vector<uint8_t>({0, 0, 255}));
    EXPECT_TRUE(checker->IsUploaded());

    EXPECT_TRUE(locked->IsUploaded());
    EXPECT_FALSE(locked->HasImageData()) << "not readable: the pixels go once uploaded";
    // Clearing the recorder first means only the uploads caused by the new mip skip are counted.
    recorder.Clear();
    // Skip 1 re-uploads every texture. The checker drops its 8x8 level and sends 4x4, 2x2 and 1x1.
    // Locked has only one level and, holding no pixels, reads them again from its file.
    SetTextureQualityMipSkip(1);
    EXPECT_FALSE(locked->HasImageData());
    EXPECT_TRUE(locked->IsUploaded()) << "read again from its file and uploaded";
    EXPECT_EQ(recorder.Count("TexImage2D"), 3u + 1u) << "checker levels 4x4, 2x2, 1x1; locked's single level";
    // On failure, the first log entry is printed so the cause is visible.
    EXPECT_EQ(log.Count(), 0u) << (log.Count() ? log.Entries()[0].message : std::string());
    scope.DestroyLoaded();
}

namespace
{
// Screen size in pixels: quads of 16 fill it as a 2x2 grid.
constexpr int kScreen = 32;

// A headless GL context and device; textures are drawn on quads through immediate mode.
class TexturePixelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetUpEngineClassesOnce();
        std::string error;
        // CreateHeadless reports failure by returning null and filling error.
        context = GLESContext::CreateHeadless(kScreen, kScreen, &error);
        ASSERT_NE(context, nullptr) << error;
        // The caps go back to their defaults so that no earlier test's changes carry over;
        // TearDown resets them again.
        GetGraphicsCaps() = GfxCaps();
        device.reset(GfxDevice::Create());
        SetGfxDevice(device.get());
        device->SetViewport(0, 0, kScreen, kScreen);
        device->Clear(kGfxClearColor | kGfxClearDepth, ColorRGBAf(0, 0, 0, 1), 1.0F, 0);
        // Depth testing and writes are off and culling is disabled, so every quad draws whatever
        // its winding and order.
        DepthStateDesc noDepth;
        noDepth.depthFunc = kFuncDisabled;
        noDepth.depthWrite = false;
        device->SetDepthState(device->CreateDepthState(noDepth));
        RasterStateDesc noCull;
        noCull.cullMode = kCullOff;
        device->SetRasterState(device->CreateRasterState(noCull));
        device->SetBlendState(device->CreateBlendState(BlendStateDesc()), 0.0F);
        device->SetLightingAndColorMaterial(false, kColorMatDisabled);
        Matrix4x4f projection;
        // The orthographic projection maps one unit to one pixel with y up, so quad corners are
        // pixel coordinates.
        projection.SetOrtho(0, kScreen, 0, kScreen, -1, 1);
        device->SetProjectionMatrix(projection);
        device->SetViewMatrix(Matrix4x4f::identity);
    }
    void TearDown() override
    {
        // Tear-down runs in reverse of SetUp: the device is unhooked from the global slot, then
        // destroyed, and the context is released last.
        SetGfxDevice(nullptr);
        device.reset();
        ResetRenderSurfacesGLES();
        GetGraphicsCaps() = GfxCaps();
        context.reset();
    }

    // Draws the texture over the square (x, y) to (x + 16, y + 16) of the screen.
    void DrawQuad(const Texture& texture, float x, float y)
    {
        device->SetTexture(0, texture.GetTextureID(), kTexDim2D);
        device->SetTextureTransform(0, kTexDim2D, kTexGenDisabled, true, nullptr);
        device->ImmediateBegin(kPrimitiveQuads);
        device->SetColor(ColorRGBAf(1, 1, 1, 1));
        // Each corner is an x and y offset followed by u and v. The quad covers the whole texture
        // from (0, 0) to (1, 1).
        const float corners[4][4] = {{0, 0, 0, 0}, {0, 16, 0, 1}, {16, 16, 1, 1}, {16, 0, 1, 0}};
        for (const auto& corner : corners)
        {
            // The texture coordinate is set before each vertex call, so every vertex takes the
            // coordinate of its own corner.
            device->ImmediateTexCoordAll(corner[2], corner[3]);
            device->ImmediateVertex(x + corner[0], y + corner[1], 0);
        }
        device->ImmediateEnd();
    }
    // Returns the RGB of a read-back pixel, with y counted from the bottom as in the projection.
    // Alpha is not compared.
    std::vector<int> Pixel(const std::vector<uint8_t>& rgba, int x, int y) const
    {
        const uint8_t* p = rgba.data() + (static_cast<size_t>(y) * kScreen + x) * 4;
        return {p[0], p[1], p[2]};
    }

    std::unique_ptr<GLESContext> context;
    std::unique_ptr<GfxDevice> device;
};

void ExpectColor(const std::vector<int>& actual, const std::vector<int>& expected, const char* what, int tolerance)
{
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << what << " channel " << i;
}
} // namespace

TEST_F(TexturePixelTest, TexturesFromTheDataFolderAndFromImageBytesDrawOnQuads)
{
    LogCapture log;
    DataFolderScope scope;
    BuildCheckerData(scope);
    Texture2D* checker = dynamic_cast<Texture2D*>(scope.Load("sharedassets0.assets", 2));
    ASSERT_NE(checker, nullptr);

    // Test objects made here are destroyed by hand at the end, unlike the textures owned by the
    // data folder scope.
    Texture2D* fromPNG = CreateTestObject<Texture2D>();
    PngFixture green;
    green.width = green.height = 4;
    // Sixteen RGB triples make one row-major 4x4 picture of a single green.
    for (int i = 0; i < 16; ++i)
        green.rows.insert(green.rows.end(), {20, 200, 40});
    const std::vector<uint8_t> png = WritePngFixture(green);
    ASSERT_TRUE(LoadImageIntoTexture(*fromPNG, png.data(), png.size()));

    Texture2D* fromJPEG = CreateTestObject<Texture2D>();
    std::vector<uint8_t> samples;
    for (int i = 0; i < 64; ++i)
        samples.insert(samples.end(), {230, 200, 40});
    // An 8x8, three-component JPEG of one colour. Because JPEG is lossy, it is later checked with
    // a wider tolerance of 10.
    const std::vector<uint8_t> jpeg = WriteJpegFixture(8, 8, 3, samples);
    ASSERT_TRUE(LoadImageIntoTexture(*fromJPEG, jpeg.data(), jpeg.size()));

    // Undecodable bytes draw the question mark: white with red at its bottom (columns 3 and 4 of row 0).
    Texture2D* broken = CreateTestObject<Texture2D>();
    const uint8_t junk[5] = {1, 2, 3, 4, 5};
    // The load fails, yet the texture still draws the question mark, so it takes part in the
    // drawing below. Nearest filtering keeps the red dot from blending into the white around it.
    EXPECT_FALSE(LoadImageIntoTexture(*broken, junk, sizeof(junk)));
    broken->SetFilterMode(kTexFilterNearest);

    // The checker goes bottom left, the PNG bottom right, the JPEG top left and the broken texture
    // top right.
    DrawQuad(*checker, 0, 0);
    DrawQuad(*fromPNG, 16, 0);
    DrawQuad(*fromJPEG, 0, 16);
    DrawQuad(*broken, 16, 16);
    std::vector<uint8_t> rgba(kScreen * kScreen * 4);
    ASSERT_TRUE(device->ReadPixels(0, 0, kScreen, kScreen, rgba.data()));
    // Kept beside the test for a look (relative paths are read against the data folder).
    EXPECT_TRUE(EncodeImageToPNGFile(ImageReference(kScreen, kScreen, kScreen * 4, kTexFormatRGBA32, rgba.data()),
                                     (std::filesystem::current_path() / "TexturePixels.png").string()));

    // The 8 texels of the checker span 16 pixels, two pixels each. Pixel (3, 3) is texel (1, 1),
    // in the red cell. Pixel (12, 3) is texel (6, 1), blue. Pixel (12, 12) is texel (6, 6), red
    // again.
    ExpectColor(Pixel(rgba, 3, 3), {255, 0, 0}, "checker bottom left", 2);
    ExpectColor(Pixel(rgba, 12, 3), {0, 0, 255}, "checker bottom right", 2);
    ExpectColor(Pixel(rgba, 12, 12), {255, 0, 0}, "checker top right", 2);
    // The screen is RGB565: 5-bit channels are off by up to 7.
    ExpectColor(Pixel(rgba, 24, 8), {20, 200, 40}, "PNG", 7);
    ExpectColor(Pixel(rgba, 8, 24), {230, 200, 40}, "JPEG", 10);
    // Both points lie in the broken texture's quadrant: one on its red dot, one on the white
    // background.
    ExpectColor(Pixel(rgba, 16 + 7, 16 + 1), {255, 0, 0}, "question mark dot", 2);
    ExpectColor(Pixel(rgba, 16 + 1, 16 + 1), {255, 255, 255}, "question mark background", 2);

    DestroySingleObject(fromPNG);
    DestroySingleObject(fromJPEG);
    DestroySingleObject(broken);
    scope.DestroyLoaded();
}
