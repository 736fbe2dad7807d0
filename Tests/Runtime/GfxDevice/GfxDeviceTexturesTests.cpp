/*
 * Drives the texture side of the device built by RecordingDeviceFixture, checking the GL calls it
 * records, the statistics it counts and the messages it logs. Texture IDs, per-unit binding
 * caches, sampler parameters, mip bias, texture matrices and immediate-mode vertex batches are all
 * exercised here. Every test starts with the recorder and log cleared after device creation, so
 * counts only see the test's own calls.
 */
#include "Tests/Runtime/GfxDevice/RecordingDeviceFixture.h"

#include <set>
#include <thread>

#include "Runtime/Math/Matrix4x4f.h"

// Reports four texture units to the device instead of the fixture's two, so units 0 to 3 are valid
// and unit 4 is the first one out of range.
class GfxDeviceTextures : public RecordingDeviceFixture
{
protected:
    int TextureUnits() const override { return 4; }
};

// IDs start at 1. After the three taken here, four threads take 1000 each at once; 4000 distinct
// values with 4 as the smallest show that no ID was handed out twice or lost to a race.
TEST_F(GfxDeviceTextures, TextureIDsCountUpAndNeverRepeat)
{
    EXPECT_EQ(device->CreateTextureID(), 1);
    EXPECT_EQ(device->CreateTextureID(), 2);
    EXPECT_EQ(device->CreateTextureID(), 3);
    // Loading threads take IDs too.
    std::vector<int> ids[4];
    std::vector<std::thread> threads;
    // Each thread appends only to its own list, so the vectors need no lock. The lambda holds a
    // reference to its list, which is only read after every thread has been joined.
    for (auto& list : ids)
        threads.emplace_back(
            [&list, this]
            {
                for (int i = 0; i < 1000; ++i)
                    list.push_back(device->CreateTextureID());
            });
    for (auto& thread : threads)
        thread.join();
    std::set<int> unique;
    for (const auto& list : ids)
        unique.insert(list.begin(), list.end());
    EXPECT_EQ(unique.size(), 4000u);
    EXPECT_EQ(*unique.begin(), 4);
}

// A bind that matches the unit's cached texture issues no BindTexture but is counted as redundant.
// Disabling an already disabled unit adds to the same texture counter, taking it to 2.
TEST_F(GfxDeviceTextures, BindingTheSameTextureTwiceCountsOneChangeAndOneRedundant)
{
    device->SetTexture(0, 7, kTexDim2D);
    device->SetTexture(0, 7, kTexDim2D);
    EXPECT_EQ(recorder.Count("BindTexture"), 1u);
    EXPECT_EQ(device->GetStats().changes.counters[GfxDeviceStats::kStateChangeTextures], 1);
    EXPECT_EQ(device->GetStats().redundantChanges.counters[GfxDeviceStats::kStateChangeTextures], 1);
    device->DisableTextureUnit(0);
    device->DisableTextureUnit(0);
    EXPECT_EQ(recorder.Count("Disable"), 1u);
    EXPECT_EQ(device->GetStats().redundantChanges.counters[GfxDeviceStats::kStateChangeTextures], 2);
    // Cleared so the check below sees only what the out-of-range bind logs; with four units, index
    // 4 is past the last one.
    log.Clear();
    device->SetTexture(4, 7, kTexDim2D);
    EXPECT_TRUE(log.Contains("texture unit 4"));
}

// Texture 9 sits on units 0 and 3, and texture 4 on unit 1. After the deletion both units that
// held 9 must bind again (2 BindTexture calls), while unit 1 still caches 4 and its bind is
// redundant.
TEST_F(GfxDeviceTextures, DeletingATextureForgetsEveryUnitHoldingIt)
{
    device->SetTexture(0, 9, kTexDim2D);
    device->SetTexture(3, 9, kTexDim2D);
    device->SetTexture(1, 4, kTexDim2D);
    device->DeleteTexture(9);
    // glDeleteTextures takes the count first, so one name was deleted even though two units held
    // it.
    EXPECT_TRUE(recorder.Has("DeleteTextures", {1}));
    recorder.Clear();
    device->SetTexture(0, 9, kTexDim2D);
    device->SetTexture(3, 9, kTexDim2D);
    device->SetTexture(1, 4, kTexDim2D);
    EXPECT_EQ(recorder.Count("BindTexture"), 2u) << recorder.Dump();
}

// Each case maps the filter and the presence of mips to GL filters. Without mips the minification
// filter has no mipmap part, and bilinear with mips still samples only the nearest level.
TEST_F(GfxDeviceTextures, SamplingParameters)
{
    struct Case
    {
        int filter;
        bool mips;
        GLenum minFilter, magFilter;
    };
    const Case kCases[] = {{kTexFilterNearest, false, gl::NEAREST, gl::NEAREST},
                           {kTexFilterBilinear, false, gl::LINEAR, gl::LINEAR},
                           {kTexFilterNearest, true, gl::NEAREST_MIPMAP_NEAREST, gl::NEAREST},
                           {kTexFilterBilinear, true, gl::LINEAR_MIPMAP_NEAREST, gl::LINEAR},
                           {kTexFilterTrilinear, true, gl::LINEAR_MIPMAP_LINEAR, gl::LINEAR}};
    for (const Case& c : kCases)
    {
        // Cleared per case so each Has check sees only this case's parameter calls.
        recorder.Clear();
        GfxTextureParams params;
        params.hasMipMaps = c.mips;
        params.anisoLevel = 16;
        device->SetTextureParams(3, kTexDim2D, c.filter, params);
        EXPECT_TRUE(
            recorder.Has("TexParameteri", {gl::TEXTURE_2D, gl::TEXTURE_MIN_FILTER, static_cast<double>(c.minFilter)}))
            << c.filter << " " << c.mips;
        EXPECT_TRUE(
            recorder.Has("TexParameteri", {gl::TEXTURE_2D, gl::TEXTURE_MAG_FILTER, static_cast<double>(c.magFilter)}));
        // Default params give REPEAT wrapping.
        EXPECT_TRUE(recorder.Has("TexParameteri", {gl::TEXTURE_2D, gl::TEXTURE_WRAP_S, gl::REPEAT}));
        // The driver said nothing of its anisotropy limit: 1.
        EXPECT_TRUE(recorder.Has("TexParameteri", {gl::TEXTURE_2D, gl::TEXTURE_MAX_ANISOTROPY_EXT, 1}));
    }
    // Wrap mode 5 is not one the device knows, so it logs and falls back to clamping, which is
    // checked here on the T axis.
    GfxTextureParams odd;
    odd.wrapMode = 5;
    device->SetTextureParams(3, kTexDim2D, kTexFilterBilinear, odd);
    EXPECT_TRUE(log.Contains("Wrap mode not supported by OpenGLES!"));
    EXPECT_TRUE(recorder.Has("TexParameteri", {gl::TEXTURE_2D, gl::TEXTURE_WRAP_T, gl::CLAMP_TO_EDGE}));
}

// The second identical bias on unit 2 makes no GL call, and unit 2 is selected with ActiveTexture
// for the one TexEnvf.
TEST_F(GfxDeviceTextures, MipBiasIsCachedPerUnit)
{
    device->SetTextureBias(2, -0.5F);
    device->SetTextureBias(2, -0.5F);
    EXPECT_EQ(recorder.Count("TexEnvf"), 1u);
    EXPECT_TRUE(recorder.Has("TexEnvf", {gl::TEXTURE_FILTER_CONTROL_EXT, gl::TEXTURE_LOD_BIAS_EXT, -0.5}));
    EXPECT_TRUE(recorder.Has("ActiveTexture", {gl::TEXTURE0 + 2}));
}

// Both unsupported kinds only log: exactly two entries, in call order.
TEST_F(GfxDeviceTextures, UnsupportedUploadsReport)
{
    device->UploadTexture3D();
    device->UploadTextureCube();
    ASSERT_EQ(log.Count(), 2u);
    EXPECT_EQ(log.Entries()[0].message, "3D textures are not supported by OpenGLES!");
    EXPECT_EQ(log.Entries()[1].message, "Cube textures are not supported by OpenGLES!");
}

// View translates by (1, 2, 3) and world scales by 2, so the eye-space matrix that eye-linear
// generation must load is view times world.
TEST_F(GfxDeviceTextures, TextureMatricesFollowTheGenerationMode)
{
    Matrix4x4f view, world;
    view.SetTranslate(Vector3f(1, 2, 3));
    world.SetScale(Vector3f(2, 2, 2));
    device->SetViewMatrix(view);
    device->SetWorldMatrix(world);
    const Matrix4x4f eye = view * world;

    // Eye linear with an identity unit matrix: view x world at every application.
    device->SetTexture(1, 5, kTexDim2D);
    device->SetTextureTransform(1, kTexDim2D, kTexGenEyeLinear, true, nullptr);
    // Two passes show the eye-linear matrix is loaded on every application, not cached.
    for (int pass = 0; pass < 2; ++pass)
    {
        recorder.Clear();
        device->ApplyTextureMatrices();
        EXPECT_TRUE(recorder.Has("MatrixMode", {gl::TEXTURE}));
        ASSERT_TRUE(recorder.Has("LoadMatrixf")) << pass;
        EXPECT_EQ(recorder.Find("LoadMatrixf")->data, std::vector<float>(eye.GetPtr(), eye.GetPtr() + 16));
        // Each application ends by switching back to MODELVIEW, so later matrix calls go to the
        // model-view stack.
        EXPECT_TRUE(recorder.Calls().back().name == "MatrixMode" && recorder.Calls().back().args[0] == gl::MODELVIEW);
    }

    // No generation with an identity matrix: loaded once, then left alone.
    device->SetTextureTransform(1, kTexDim2D, kTexGenDisabled, true, nullptr);
    recorder.Clear();
    device->ApplyTextureMatrices();
    // With generation disabled the identity is loaded once; the second application finds it cached
    // and loads nothing.
    EXPECT_EQ(recorder.Count("LoadMatrixf"), 1u);
    recorder.Clear();
    device->ApplyTextureMatrices();
    EXPECT_EQ(recorder.Count("LoadMatrixf"), 0u);

    // Sphere map: normals into eye space, x and y mapped to 0..1.
    device->SetTextureTransform(1, kTexDim2D, kTexGenSphereMap, true, nullptr);
    recorder.Clear();
    device->ApplyTextureMatrices();
    ASSERT_TRUE(recorder.Has("LoadMatrixf"));
    const std::vector<float>& sphere = recorder.Find("LoadMatrixf")->data;
    EXPECT_FLOAT_EQ(sphere[0], 0.5F);  // 0.5 / |2| x 2
    EXPECT_FLOAT_EQ(sphere[12], 0.5F); // translation x
    EXPECT_FLOAT_EQ(sphere[13], 0.5F);
    EXPECT_FLOAT_EQ(sphere[10], 0.0F); // z dropped

    // Cube reflection has no GLES path, so the device only logs.
    device->SetTextureTransform(1, kTexDim2D, kTexGenCubeReflect, true, nullptr);
    device->ApplyTextureMatrices();
    EXPECT_TRUE(log.Contains("TexGen cube modes are not supported by OpenGLES!"));
}

// 260 quad vertices flush after 252, a multiple of 4 above 251. The 63 quads become 378 indices at
// 6 per quad and the last 2 quads 12 indices; the 65 quads count as 130 triangles over 2 draws.
TEST_F(GfxDeviceTextures, ImmediateQuadsAreBatched)
{
    device->ImmediateBegin(kPrimitiveQuads);
    for (int i = 0; i < 260; ++i)
        device->ImmediateVertex(static_cast<float>(i), 0, 0);
    device->ImmediateEnd();
    // args[1] of DrawElements is its index count.
    std::vector<double> counts;
    for (const auto& call : recorder.Calls())
        if (call.name == "DrawElements")
            counts.push_back(call.args[1]);
    EXPECT_EQ(counts, (std::vector<double>{378, 12}));
    EXPECT_EQ(device->GetStats().draws.calls, 2);
    EXPECT_EQ(device->GetStats().draws.vertices, 260);
    EXPECT_EQ(device->GetStats().draws.primitives, 130);
    // Every array is off again afterwards.
    EXPECT_TRUE(recorder.Calls().back().name == "ClientActiveTexture");
    recorder.Clear();
    // A second ImmediateEnd with nothing begun draws and records nothing.
    device->ImmediateEnd();
    EXPECT_TRUE(recorder.Calls().empty());
}

// A colour set between begin and end reaches GL at once through Color4f and is also stored per
// vertex. The colour pointer reads 4 unsigned bytes with a 92-byte stride.
TEST_F(GfxDeviceTextures, ImmediateVerticesCarryColourAndCoordinates)
{
    device->ImmediateBegin(kPrimitiveTriangles);
    device->SetColor(ColorRGBAf(1.5F, 0.5F, -1.0F, 1.0F));
    device->ImmediateTexCoordAll(0.25F, 0.75F);
    for (int i = 0; i < 3; ++i)
        device->ImmediateVertex(0, 0, 0);
    ASSERT_TRUE(recorder.Has("Color4f"));
    recorder.Clear();
    device->ImmediateEnd();
    EXPECT_TRUE(recorder.Has("DrawArrays", {gl::TRIANGLES, 0, 3}));
    ASSERT_TRUE(recorder.Has("ColorPointer", {4, gl::UNSIGNED_BYTE, 92}));
    // args[3] of each pointer call is its address, so differences from the vertex pointer are
    // offsets within a vertex. Colour is at 24, the first recorded texture coordinates at 28 + 3 ×
    // 8 = 52, and there is one coordinate pointer for each of the fixture's four units.
    const double vertexPointer = recorder.Find("VertexPointer")->args[3];
    EXPECT_EQ(recorder.Find("ColorPointer")->args[3] - vertexPointer, 24);
    EXPECT_EQ(recorder.Find("TexCoordPointer")->args[3] - vertexPointer, 28 + 8 * 3);
    EXPECT_EQ(recorder.Count("TexCoordPointer"), 4u);
    // 261 triangle vertices flush at 252 (a multiple of 3 above 251).
    recorder.Clear();
    device->ImmediateBegin(kPrimitiveTriangles);
    for (int i = 0; i < 261; ++i)
        device->ImmediateVertex(0, 0, 0);
    device->ImmediateEnd();
    std::vector<double> counts;
    for (const auto& call : recorder.Calls())
        if (call.name == "DrawArrays")
            counts.push_back(call.args[2]);
    // 252 + 9 = 261; the second draw holds the remainder.
    EXPECT_EQ(counts, (std::vector<double>{252, 9}));
}
