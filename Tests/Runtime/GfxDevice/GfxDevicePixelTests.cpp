/*
 * Renders through the GLES device into a headless context and checks real pixels from a textured
 * quad, a lit mesh from a static vertex buffer, a modulated quad from the dynamic buffer, drawing
 * into a render texture, and linear fog. The fixture builds the context, a fresh device registered
 * as the global one, and a stage binder that uses each stage's textureName as a texture ID. The
 * first test writes its frame to a PNG and reads it back before sampling, so the file round trip
 * is checked too. Pixels are addressed bottom-up, as ReadPixels returns them, and the orthographic
 * projection maps one unit to one pixel.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "Platform/GLES/GLESContext.h"
#include "Platform/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GfxCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ParserTextureStage.h"
#include "Runtime/GfxDevice/TextureCombinerWord.h"
#include "Runtime/GfxDevice/TextureCombiners.h"
#include "Runtime/GfxDevice/opengles/RenderSurfaceGLES.h"
#include "Runtime/GfxDevice/opengles/VBOGLES.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Side of the square viewport and readback, in pixels.
constexpr int kSize = 64;

struct Rgb
{
    int r, g, b;
};

// Binds the texture a stage names (its property ID is the texture ID here), with no matrix.
class TestStageBinder : public TextureStageBinder
{
public:
    void ApplyStage(GfxDevice& device, int unit, const ParserTextureStage& stage,
                    const ShaderKit::PropertySheet*) override
    {
        // Binds with texgen disabled and no matrix, so texture coordinates reach the sampler as
        // given.
        device.SetTexture(unit, stage.textureName, kTexDim2D);
        device.SetTextureTransform(unit, kTexDim2D, kTexGenDisabled, true, nullptr);
    }
    ColorRGBAf ResolveConstantColor(const ParserTextureStage&, const ShaderKit::PropertySheet*) override
    {
        // Every stage gets white as its constant colour.
        return ColorRGBAf(1, 1, 1, 1);
    }
    int GetTextureDimension(const ParserTextureStage&, const ShaderKit::PropertySheet*) override { return kTexDim2D; }
};

bool WritePng(const char* path, int width, int height, const std::vector<uint8_t>& bottomUpRgba)
{
    FILE* file = fopen(path, "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int row = height - 1; row >= 0; --row)
        png_write_row(png, bottomUpRgba.data() + static_cast<size_t>(row) * width * 4);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return fclose(file) == 0;
}

bool ReadPng(const char* path, int& width, int& height, std::vector<uint8_t>& bottomUpRgba)
{
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path))
        return false;
    // Setting the format after the header is read asks libpng's simplified reader for RGBA output,
    // whatever the file stores.
    image.format = PNG_FORMAT_RGBA;
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    std::vector<uint8_t> topDown(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, topDown.data(), 0, nullptr))
        return false;
    bottomUpRgba.resize(topDown.size());
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    for (int row = 0; row < height; ++row)
        std::copy_n(topDown.data() + row * rowBytes, rowBytes, bottomUpRgba.data() + (height - 1 - row) * rowBytes);
    return true;
}

class GfxDevicePixels : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        context = GLESContext::CreateHeadless(kSize, kSize, &error);
        // Without a context there is nothing to render into. This fatal assertion ends SetUp, and
        // the test body is not run.
        ASSERT_NE(context, nullptr) << error;
        // Caps are cleared before creation because the device writes its probe results into the
        // global caps.
        GetGraphicsCaps() = GfxCaps();
        device.reset(GfxDevice::Create());
        SetGfxDevice(device.get());
        SetTextureStageBinder(&binder);
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order. The context goes last, after the device and render
        // surfaces that use it are gone.
        SetTextureStageBinder(nullptr);
        SetGfxDevice(nullptr);
        device.reset();
        ResetRenderSurfacesGLES();
        GetGraphicsCaps() = GfxCaps();
        context.reset();
    }

    int MakeTexture(int width, int height, const std::vector<uint8_t>& rgba)
    {
        const int id = device->CreateTextureID();
        device->SetTexture(0, id, kTexDim2D);
        GetGLES().PixelStorei(gl::UNPACK_ALIGNMENT, 1);
        GetGLES().TexImage2D(gl::TEXTURE_2D, 0, static_cast<GLint>(gl::RGBA), width, height, 0, gl::RGBA,
                             gl::UNSIGNED_BYTE, rgba.data());
        GfxTextureParams params;
        params.wrapMode = kTexWrapClamp;
        // Nearest filtering and clamping keep each texel's colour exact over its part of a quad.
        device->SetTextureParams(id, kTexDim2D, kTexFilterNearest, params);
        return id;
    }

    void CommonState()
    {
        // Depth testing and culling are off and blending is the default. The orthographic
        // projection spans 0..kSize on x and y, so vertex coordinates are pixel positions and
        // winding does not matter.
        DepthStateDesc noDepth;
        noDepth.depthFunc = kFuncDisabled;
        noDepth.depthWrite = false;
        device->SetDepthState(device->CreateDepthState(noDepth));
        RasterStateDesc noCull;
        noCull.cullMode = kCullOff;
        device->SetRasterState(device->CreateRasterState(noCull));
        device->SetBlendState(device->CreateBlendState(BlendStateDesc()), 0.0F);
        Matrix4x4f projection;
        projection.SetOrtho(0, kSize, 0, kSize, -1, 1);
        device->SetProjectionMatrix(projection);
        device->SetViewMatrix(Matrix4x4f::identity);
    }

    Rgb Pixel(const std::vector<uint8_t>& rgba, int x, int y) const
    {
        // Rows are kSize pixels of 4 bytes, counted from the bottom.
        const uint8_t* p = rgba.data() + (static_cast<size_t>(y) * kSize + x) * 4;
        return {p[0], p[1], p[2]};
    }

    std::unique_ptr<GLESContext> context;
    std::unique_ptr<GfxDevice> device;
    TestStageBinder binder;
};

// Allows a difference of up to 9 levels per channel.
void ExpectNear(const Rgb& actual, const Rgb& expected, const char* what, int tolerance = 9)
{
    EXPECT_NEAR(actual.r, expected.r, tolerance) << what;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << what;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << what;
}
} // namespace

TEST_F(GfxDevicePixels, TexturedLitAndCombinedQuadsReachTheScreen)
{
    LogCapture log;
    device->SetViewport(0, 0, kSize, kSize);
    // Clears to about (0,0,128), the colour expected wherever nothing is drawn.
    device->Clear(kGfxClearColor | kGfxClearDepth, ColorRGBAf(0, 0, 0.5F, 1), 1.0F, 0);
    CommonState();

    // Top left: a 2x2 texture through immediate mode and the default stage (replace with the texture).
    const int checker = MakeTexture(2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
    ParserTextureStage textured[1];
    textured[0].textureName = checker;
    TextureCombiners* replace = device->CreateTextureCombiners(1, textured, nullptr);
    ASSERT_NE(replace, nullptr);
    device->SetLightingAndColorMaterial(false, kColorMatDisabled);
    device->SetTextureCombiners(replace, nullptr);
    device->ImmediateBegin(kPrimitiveQuads);
    device->SetColor(ColorRGBAf(1, 1, 1, 1));
    // The quad covers x 0..32 and y 32..64 with texcoords 0..1. Pixel (8,40) samples u=0.25,
    // v=0.25, which is the red texel.
    const float quad[4][4] = {{0, 32, 0, 0}, {0, 64, 0, 1}, {32, 64, 1, 1}, {32, 32, 1, 0}};
    for (const auto& v : quad)
    {
        device->ImmediateTexCoordAll(v[2], v[3]);
        device->ImmediateVertex(v[0], v[1], 0);
    }
    device->ImmediateEnd();

    // Top right: a lit mesh from a static vertex buffer, lit head-on by a white directional light.
    device->SetTextureCombiners(nullptr, nullptr);
    device->SetLightingAndColorMaterial(true, kColorMatDisabled);
    device->SetAmbient(ColorRGBAf(0, 0, 0, 1));
    const ColorRGBAf black(0, 0, 0, 1);
    // Only the diffuse colour (0.5,0.25,1) is non-black and ambient is black, so full light gives
    // about (128,64,255).
    device->SetMaterialColors(black, ColorRGBAf(0.5F, 0.25F, 1.0F, 1), black, black, 0.0F);
    GfxLight light;
    light.position = Vector4f(0, 0, -1, 0); // shining along -z, onto the viewer-facing mesh
    light.color = ColorRGBAf(1, 1, 1, 1);
    device->SetLight(0, light);
    device->DisableLightsFrom(1);
    float positions[] = {32, 32, 0, 32, 64, 0, 64, 64, 0, 64, 32, 0};
    float normals[] = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    uint16_t indices[] = {0, 1, 2, 0, 2, 3};
    VertexBufferData mesh;
    mesh.channels[kShaderChannelVertex] = positions;
    mesh.channels[kShaderChannelNormal] = normals;
    mesh.vertexCount = 4;
    GLESVBO* vbo = device->CreateVBO();
    vbo->UpdateVertexData(mesh);
    IndexBufferData indexData;
    indexData.indices = indices;
    indexData.count = 6;
    vbo->UpdateIndexData(indexData);
    ChannelAssigns lit;
    lit.Bind(kShaderChannelVertex, kVertexCompVertex);
    lit.Bind(kShaderChannelNormal, kVertexCompNormal);
    vbo->DrawVBO(lit, 0, 6, false, 2, 0, 4, 0);
    device->DisableLightsFrom(0);
    device->SetLightingAndColorMaterial(false, kColorMatDisabled);

    // Bottom left: texture * primary Double from the dynamic buffer, vertex colours as the primary colour.
    const int grey = MakeTexture(1, 1, {64, 64, 64, 255});
    ParserTextureStage combined[1];
    combined[0].textureName = grey;
    combined[0].combColor = ShaderKit::CombinerBinary(ShaderKit::kCombinerTexture, ShaderKit::kCombinerModulate,
                                                      ShaderKit::kCombinerPrimary, 2);
    combined[0].combAlpha = combined[0].combColor;
    TextureCombiners* doubled = device->CreateTextureCombiners(1, combined, nullptr);
    ASSERT_NE(doubled, nullptr);
    device->SetTextureCombiners(doubled, nullptr);
    struct ChunkVertex
    {
        float x, y, z;
        uint8_t color[4];
        float u, v;
    };
    // Vertices are written straight into the chunk as packed records of position, colour and
    // texcoord, so the assert checks that the struct has no padding.
    static_assert(sizeof(ChunkVertex) == 24);
    const uint32_t channels =
        (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
    DynamicGLESVBO& dynamic = device->GetDynamicVBO();
    void* vertices = nullptr;
    ASSERT_TRUE(dynamic.GetChunk(channels, 4, 0, kPrimitiveQuads, &vertices, nullptr));
    auto* out = static_cast<ChunkVertex*>(vertices);
    const float corners[4][2] = {{0, 0}, {0, 32}, {32, 32}, {32, 0}};
    for (int i = 0; i < 4; ++i)
        out[i] = {corners[i][0], corners[i][1], 0, {255, 128, 64, 255}, 0.5F, 0.5F};
    // The chunk is released with its vertex count before it is drawn.
    dynamic.ReleaseChunk(4, 0);
    ChannelAssigns coloured;
    coloured.Bind(kShaderChannelVertex, kVertexCompVertex);
    coloured.Bind(kShaderChannelColor, kVertexCompColor);
    coloured.Bind(kShaderChannelTexCoord0, kVertexCompTexCoord0);
    dynamic.DrawChunk(coloured, 2);

    std::vector<uint8_t> pixels(kSize * kSize * 4);
    // The frame is read back, written to GfxDevicePixels.png and read again, so the checks below
    // run on the decoded file.
    ASSERT_TRUE(device->ReadPixels(0, 0, kSize, kSize, pixels.data()));
    ASSERT_TRUE(WritePng("GfxDevicePixels.png", kSize, kSize, pixels));
    std::vector<uint8_t> written;
    int width = 0, height = 0;
    ASSERT_TRUE(ReadPng("GfxDevicePixels.png", width, height, written));
    ASSERT_EQ(width, kSize);
    ASSERT_EQ(height, kSize);

    ExpectNear(Pixel(written, 8, 40), {255, 0, 0}, "texel 0,0");
    ExpectNear(Pixel(written, 24, 40), {0, 255, 0}, "texel 1,0");
    ExpectNear(Pixel(written, 8, 56), {0, 0, 255}, "texel 0,1");
    ExpectNear(Pixel(written, 24, 56), {255, 255, 255}, "texel 1,1");
    ExpectNear(Pixel(written, 48, 48), {128, 64, 255}, "lit");
    ExpectNear(Pixel(written, 16, 16), {128, 64, 32}, "texture * primary Double");
    // The bottom-right quarter gets no drawing and keeps the clear colour.
    ExpectNear(Pixel(written, 48, 16), {0, 0, 128}, "clear colour");
    // The message is streamed only when the check fails, so Entries()[0] is read only when an
    // entry exists.
    EXPECT_EQ(log.Count(), 0u) << log.Entries()[0].message;
    EXPECT_EQ(GetGLES().GetError(), gl::NO_ERROR);
    // One draw each: the immediate quad, the vertex buffer mesh and the dynamic chunk.
    EXPECT_EQ(device->GetStats().draws.calls, 3);

    device->DeleteVBO(vbo);
    device->DeleteTextureCombiners(replace);
    device->DeleteTextureCombiners(doubled);
    device->DeleteTexture(checker);
    device->DeleteTexture(grey);
}

TEST_F(GfxDevicePixels, RenderTextureReceivesTheDrawingAndTheScreenComesBack)
{
    int bytes = 0;
    const int textureID = device->CreateTextureID();
    RenderSurfaceGLES* color =
        device->CreateRenderColorSurface(textureID, 16, 16, true, false, false, kRTFormatARGB32, &bytes);
    ASSERT_NE(color, nullptr);
    RenderSurfaceGLES* depth = device->CreateRenderDepthSurface(0, 16, 16, 1, true, &bytes);
    ASSERT_NE(depth, nullptr);
    // A 16x16 ARGB32 colour surface backed by textureID and a 16x16 depth surface become the
    // targets.
    device->SetRenderTargets(color, depth, 0);
    device->SetViewport(0, 0, 16, 16);
    device->Clear(kGfxClearColor | kGfxClearDepth, ColorRGBAf(0, 1, 0, 1), 1.0F, 0);
    std::vector<uint8_t> pixels(16 * 16 * 4);
    // With the render texture bound, ReadPixels reads from it, so the first pixel shows the green
    // clear: red 0, green 255.
    device->ReadPixels(0, 0, 16, 16, pixels.data());
    EXPECT_EQ(pixels[1], 255);
    EXPECT_EQ(pixels[0], 0);

    // Null targets return rendering to the screen, which is then cleared red.
    device->SetRenderTargets(nullptr, nullptr, 0);
    device->SetViewport(0, 0, kSize, kSize);
    device->Clear(kGfxClearColor, ColorRGBAf(1, 0, 0, 1), 1.0F, 0);
    // Draw the render texture onto the screen.
    CommonState();
    ParserTextureStage stage[1];
    stage[0].textureName = textureID;
    TextureCombiners* replace = device->CreateTextureCombiners(1, stage, nullptr);
    device->SetTextureCombiners(replace, nullptr);
    device->ImmediateBegin(kPrimitiveQuads);
    const float quad[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (const auto& v : quad)
    {
        device->ImmediateTexCoordAll(v[0], v[1]);
        // A 32x32 quad in the bottom-left corner shows the whole render texture.
        device->ImmediateVertex(v[0] * 32, v[1] * 32, 0);
    }
    device->ImmediateEnd();
    std::vector<uint8_t> screen;
    // Reads through the context rather than the device. Pixel (8,8) lies in the quad and shows
    // green, while (48,48) lies outside it and shows the red clear.
    ASSERT_TRUE(context->ReadScreenPixels(0, 0, kSize, kSize, screen));
    EXPECT_EQ(screen[(8 * kSize + 8) * 4 + 1], 255) << "render texture drawn";
    EXPECT_EQ(screen[(48 * kSize + 48) * 4 + 0], 255) << "screen clear";
    device->DeleteTextureCombiners(replace);
    // The sizes passed are the byte counts of a 16x16 surface at 4 and at 2 bytes per pixel.
    device->DestroyRenderSurface(color, 16 * 16 * 4);
    device->DestroyRenderSurface(depth, 16 * 16 * 2);
}

TEST_F(GfxDevicePixels, LinearFogBlendsTowardsTheFogColour)
{
    device->SetViewport(0, 0, kSize, kSize);
    device->Clear(kGfxClearColor, ColorRGBAf(0, 0, 0, 1), 1.0F, 0);
    CommonState();
    Matrix4x4f projection;
    // A depth range of -10..10 keeps the quad at z=-1 inside the view volume.
    projection.SetOrtho(0, kSize, 0, kSize, -10, 10);
    device->SetProjectionMatrix(projection);
    device->SetTextureCombiners(nullptr, nullptr);
    device->SetLightingAndColorMaterial(false, kColorMatDisabled);
    GfxFogParams fog;
    fog.fogMode = kFogLinear;
    fog.color = ColorRGBAf(0, 0, 1, 1);
    fog.start = 0.0F;
    fog.end = 4.0F;
    device->EnableFog(fog);
    // Eye depth 1 of 0..4: a quarter fog.
    device->ImmediateBegin(kPrimitiveQuads);
    device->SetColor(ColorRGBAf(1, 1, 1, 1));
    const float corners[4][2] = {{0, 0}, {0, 64}, {64, 64}, {64, 0}};
    for (const auto& corner : corners)
        device->ImmediateVertex(corner[0], corner[1], -1.0F);
    device->ImmediateEnd();
    device->DisableFog();
    std::vector<uint8_t> pixels(kSize * kSize * 4);
    device->ReadPixels(0, 0, kSize, kSize, pixels.data());
    // Linear fog keeps (4-1)/(4-0) = 0.75 of the white. Red and green become 0.75*255 ≈ 191, and
    // blue becomes 0.75*255 + 0.25*255 = 255.
    ExpectNear(Pixel(pixels, 32, 32), {191, 191, 255}, "three quarters white, a quarter blue");
}
