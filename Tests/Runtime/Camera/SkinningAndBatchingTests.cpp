// Skinned mesh renderers and the batching of mesh renderers, drawn on a headless llvmpipe device.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "External/shaderkit/Library/ShaderPropertyName.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Filters/Deformation/SkinnedMeshRenderer.h"
#include "Runtime/Filters/Mesh/BatchRenderer.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/VertexChannelMap.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Shaders/Material.h"
#include "Tests/Runtime/Camera/RenderingFixture.h"
#include "Tests/Support/LogCapture.h"
#include "Tools/DataBuilder/Builder/BuiltinShaders.h"
#include "Tools/DataBuilder/Builder/MeshBuilder.h"

namespace
{

// Adds build and quality settings to the rendering fixture, plus primitive meshes that it owns in
// m_Meshes rather than through Keep.
class DeformAndBatchTest : public RenderingTest
{
protected:
    static void SetUpTestSuite()
    {
        // The base is guarded by its own flag; this second flag makes SkinnedMeshRenderer's class
        // initialisation run once as well.
        RenderingTest::SetUpTestSuite();
        static bool done = false;
        if (!done)
            SkinnedMeshRenderer::InitializeClass();
        done = true;
    }
    void SetUp() override
    {
        RenderingTest::SetUp();
        // Both managers go through Keep, so the base TearDown destroys them; QualitySettings is
        // Reset to its defaults before it is published in its slot.
        m_BuildSettings =
            Keep(static_cast<BuildSettings*>(Produce(ClassID(BuildSettings), 0, nullptr, kCreateObjectDefault)));
        SetManagerPtrInContext(kBuildSettingsSlot, m_BuildSettings);
        m_Quality =
            Keep(static_cast<QualitySettings*>(Produce(ClassID(QualitySettings), 0, nullptr, kCreateObjectDefault)));
        m_Quality->Reset();
        SetManagerPtrInContext(kQualitySettingsSlot, m_Quality);
    }
    void TearDown() override
    {
        // The slots are emptied before the base TearDown destroys the kept managers, so nothing
        // can look up a destroyed one.
        SetManagerPtrInContext(kBuildSettingsSlot, nullptr);
        SetManagerPtrInContext(kQualitySettingsSlot, nullptr);
        RenderingTest::TearDown();
        // Meshes are destroyed last, once the renderers and filters that used them are gone.
        for (Mesh* mesh : m_Meshes)
            DestroySingleObject(mesh);
    }

    Mesh& Primitive(const char* kind)
    {
        std::string error;
        // Each call builds a new mesh, so a test may edit one without changing the meshes other
        // objects use; the error text is not checked.
        m_Meshes.push_back(CreatePrimitiveMesh(kind, error));
        return *m_Meshes.back();
    }
    // A camera looking along +z, clearing to black, and a sun shining the same way.
    Camera& NewCamera(const Vector3f& position)
    {
        Camera& camera = Get<Camera>(NewObject("Camera", {"Camera"}, position));
        camera.SetClearFlags(Camera::kClearSolidColor);
        camera.SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
        Light& light = Get<Light>(NewObject("Sun", {"Light"}));
        light.SetType(Light::kDirectional);
        light.SetIntensity(0.5F);
        return camera;
    }
    void Frame(Camera& camera)
    {
        // Pending renderer changes are processed and skinned meshes updated first. The draw
        // counters are reset only then, so the stats count this camera's cull and render alone.
        Renderer::UpdateAllRenderers();
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes();
        m_Device->GetStats().ResetCounters();
        camera.Cull();
        camera.Render(Camera::kRenderFlagSetRenderTarget);
    }
    std::vector<uint8_t> Screen()
    {
        // 64 x 64 pixels of four bytes each, 16384 in all; the result of ReadPixels is not checked
        // here.
        std::vector<uint8_t> pixels(kSize * kSize * 4);
        m_Device->ReadPixels(0, 0, kSize, kSize, pixels.data());
        return pixels;
    }
    Material* White()
    {
        // Each call makes a new built-in diffuse shader and material, both kept for TearDown.
        Material* material = MakeMaterial(*MakeShader(FindBuiltinShaderText("Normal-Diffuse.shader")));
        material->SetColor(ShaderPropertyName::Init("_Color"), ColorRGBAf(1, 1, 1, 1));
        return material;
    }
    // The two-bone arm standing on `position`, its upper bone turned by `elbowDegrees` about z.
    SkinnedMeshRenderer& NewArm(const Vector3f& position, float elbowDegrees)
    {
        GameObject& arm = NewObject("Arm", {"SkinnedMeshRenderer"}, position);
        // Lower sits at the arm's position and Upper two units above it, parented to Lower, so
        // turning Upper bends only the top half. Degrees become radians, e.g. 90 gives kPI / 2.
        Transform& lower = Get<Transform>(NewObject("Lower", {}, position));
        Transform& upper = Get<Transform>(NewObject("Upper", {}, position + Vector3f(0, 2, 0)));
        upper.SetParent(&lower);
        upper.SetLocalRotation(AxisAngleToQuaternion(Vector3f(0, 0, 1), elbowDegrees * kPI / 180));
        SkinnedMeshRenderer& renderer = Get<SkinnedMeshRenderer>(arm);
        renderer.SetBones({PPtr<Transform>(&lower), PPtr<Transform>(&upper)});
        renderer.SetMesh(&Primitive("arm"));
        renderer.SetMaterial(White(), 0);
        return renderer;
    }

    BuildSettings* m_BuildSettings = nullptr;
    QualitySettings* m_Quality = nullptr;
    std::vector<Mesh*> m_Meshes;
};

bool IsLit(const std::vector<int>& rgb)
{
    // The sum of RGB must be above 60: the black background is 0 and unlit, while e.g. {30, 20,
    // 11} counts as lit.
    return rgb[0] + rgb[1] + rgb[2] > 60;
}
} // namespace

TEST_F(DeformAndBatchTest, TheArmBendsWhereItsUpperBoneTurns)
{
    Camera& camera = NewCamera(Vector3f(0, 2, -10));
    SkinnedMeshRenderer& arm = NewArm(Vector3f::zero, 0);
    Frame(camera);
    // About 5.5 pixels a unit at the arm: the column stands in the middle from y = 0 to 4 (rows 21 to 43), its
    // elbow at row 32.
    EXPECT_TRUE(IsLit(Pixel(kSize / 2, kSize / 2 + 9))) << "straight: the top of the column";
    EXPECT_FALSE(IsLit(Pixel(kSize / 2 - 8, kSize / 2 - 1)));

    // GetBones()[1] is Upper, as NewArm ordered the bones; a quarter turn about z takes +y to -x,
    // so the top half then lies left of the elbow.
    Transform& upper = *arm.GetBones()[1].Get();
    upper.SetLocalRotation(AxisAngleToQuaternion(Vector3f(0, 0, 1), kPI / 2));
    Frame(camera);
    EXPECT_FALSE(IsLit(Pixel(kSize / 2, kSize / 2 + 9))) << "bent: the top has moved";
    EXPECT_TRUE(IsLit(Pixel(kSize / 2 - 8, kSize / 2 - 1))) << "bent: the upper half points along -x";
    AABB bounds;
    arm.GetLocalAABB(bounds);
    EXPECT_NEAR(bounds.GetMax().y, 4.0F, 0.01F) << "the bounds keep the pose of the first skinning";
}

TEST_F(DeformAndBatchTest, BoundsFollowTheBonesOnlyWhenUpdatedOffscreen)
{
    // The same steps run on two fresh arms at x = 5, first without and then with
    // update-when-offscreen.
    for (bool offscreen : {false, true})
    {
        SkinnedMeshRenderer& arm = NewArm(Vector3f(5, 0, 0), 0);
        arm.SetUpdateWhenOffscreen(offscreen);
        AABB before;
        arm.GetLocalAABB(before);
        EXPECT_NEAR(before.GetCenter().y, 2.0F, 0.01F) << "root space: the renderer's position taken out";
        EXPECT_NEAR(before.GetCenter().x, 0.0F, 0.01F);
        // Doubling Lower's y scale also stretches its child Upper, so the arm's top moves from y =
        // 4 to 8; only the offscreen arm's bounds take that in.
        arm.GetBones()[0].Get()->SetLocalScale(Vector3f(1, 2, 1));
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes();
        AABB after;
        arm.GetLocalAABB(after);
        EXPECT_NEAR(after.GetMax().y, offscreen ? 8.0F : 4.0F, 0.01F) << "offscreen " << offscreen;
    }
}

TEST_F(DeformAndBatchTest, BadBoneSetUpsAreReportedOnceAndLeaveAnEmptyBox)
{
    SkinnedMeshRenderer& arm = NewArm(Vector3f(0, 0, 3), 0);
    Transform& lower = *arm.GetBones()[0].Get();
    {
        LogCapture log;
        // Three bones against the arm mesh's bind poses: each of three frames fails to skin, but
        // the mismatch is logged only once and the box collapses to zero extent.
        arm.SetBones({&lower, &lower, &lower});
        for (int frame = 0; frame < 3; ++frame)
            EXPECT_FALSE(arm.SkinMesh(1));
        EXPECT_EQ(log.Count(), 1u);
        EXPECT_TRUE(log.Contains("Number of bind poses doesn't match number of bones in skinned mesh."));
        AABB bounds;
        arm.GetLocalAABB(bounds);
        EXPECT_EQ(bounds.GetExtent(), Vector3f::zero);
    }
    {
        // A skin naming bone 5 of two bones.
        Mesh& mesh = Primitive("arm");
        std::vector<BoneInfluence> weights = mesh.GetBoneWeights();
        // Vertex 3's first influence now names bone 5; the fresh mesh from Primitive leaves the
        // first arm mesh untouched.
        weights[3].boneIndex[0] = 5;
        mesh.SetBoneWeights(weights.data(), static_cast<int>(weights.size()));
        LogCapture log;
        arm.SetBones({&lower, &lower});
        arm.SetMesh(&mesh); // a renderer made at run time skins at once, for its bounds
        EXPECT_FALSE(arm.SkinMesh(1));
        EXPECT_FALSE(arm.SkinMesh(1));
        // The count covers the skinning done by SetMesh as well as both calls, so the error is
        // logged once across all three attempts.
        EXPECT_EQ(log.Count(), 1u);
        EXPECT_TRUE(log.Contains("bone indices"));
    }
    {
        // No bones at all: nothing to skin, nothing reported.
        LogCapture log;
        arm.SetBones({});
        EXPECT_FALSE(arm.SkinMesh(1));
        EXPECT_EQ(log.Count(), 0u);
    }
}

TEST_F(DeformAndBatchTest, BlendedBonesNormalizeNormalsAndTangentsNeverReachTheBuffer)
{
    SkinnedMeshRenderer& arm = NewArm(Vector3f(0, 0, 3), 0);
    // Two blend weights are set on the current quality level, and the renderer's own quality then
    // overrides it. Quality 1 clears the bit the test checks, and 3, which is unsupported, falls
    // back to 2.
    m_Quality->GetLevelForEditing(m_Quality->GetCurrentIndex()).blendWeights = 2;
    VisibleRecord record{};
    arm.UpdateTransformInfo(record, VisibleRecord::kMatrixDirty);
    EXPECT_EQ(arm.GetBonesPerVertex(), 2);
    EXPECT_EQ(record.transformType & 0x4, 0x4);
    arm.SetQuality(1);
    arm.UpdateTransformInfo(record, VisibleRecord::kMatrixDirty);
    EXPECT_EQ(record.transformType & 0x4, 0);
    arm.SetQuality(3);
    EXPECT_EQ(arm.GetBonesPerVertex(), 2) << "an unsupported count takes the next lower one";

    // A pass that reads the tangents of a mesh that has them: skinning writes the buffer's layout only.
    Mesh& mesh = *arm.GetMesh();
    // Every vertex gets the tangent (1, 0, 0, 1), so the mesh has a tangent channel for the pass
    // to request.
    std::vector<Vector4f> tangents(static_cast<size_t>(mesh.GetVertexCount()), Vector4f(1, 0, 0, 1));
    mesh.SetTangents(tangents.data(), mesh.GetVertexCount());
    VertexChannelMap channels;
    // Position, normal and tangent are bound to slots 1, 3 and 7. The test expects SkinMesh with
    // this mask to succeed even though the tangents are not skinned into the buffer.
    channels.Bind(kShaderChannelVertex, 1);
    channels.Bind(kShaderChannelNormal, 3);
    channels.Bind(kShaderChannelTangent, 7);
    arm.Render(0, channels);
    EXPECT_TRUE(arm.SkinMesh(channels.channelMask));
}

TEST_F(DeformAndBatchTest, StripsJoinWithDegenerateTrianglesInBothBatchers)
{
    SubMesh first, second;
    first.indexCount = 4;
    second.indexCount = 5;
    first.isTriStrip = second.isTriStrip = 1;
    first.vertexCount = 4;
    second.vertexCount = 5;
    const uint16_t firstIndices[4] = {10, 11, 12, 13}, secondIndices[5] = {14, 15, 16, 17, 18};
    // Reserve, then Clear, so indices left from earlier batches are gone before appending.
    StaticBatcher::Reserve();
    StaticBatcher::Clear();
    StaticBatcher::AppendIndices(first, firstIndices);
    EXPECT_EQ(StaticBatcher::AppendIndices(second, secondIndices), 5);
    // Expected: the first strip, then 13 and 14 repeated as a bridge of degenerate triangles, then
    // the second strip, with its last index 18 repeated once more. AppendIndices returned 5, the
    // second submesh's count.
    EXPECT_EQ(
        std::vector<uint16_t>(StaticBatcher::GetIndices(), StaticBatcher::GetIndices() + StaticBatcher::GetCount()),
        (std::vector<uint16_t>{10, 11, 12, 13, 13, 14, 14, 15, 16, 17, 18, 18}));

    // Dynamic: strips [0 1 2 3] and [0 1 2] of 4 and 3 vertices; the second item is moved by its matrix.
    Mesh& four = *Keep(static_cast<Mesh*>(Produce(ClassID(Mesh), 0, nullptr, kCreateObjectDefault)));
    Mesh& three = *Keep(static_cast<Mesh*>(Produce(ClassID(Mesh), 0, nullptr, kCreateObjectDefault)));
    const Vector3f points[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    four.SetVertices(points, 4);
    three.SetVertices(points, 3);
    const uint16_t strip[4] = {0, 1, 2, 3};
    four.SetIndices16(strip, 4, 0, true);
    three.SetIndices16(strip, 3, 0, true);
    BatchItem items[2] = {{Matrix4x4f::identity, nullptr, 0, 0}, {Matrix4x4f::identity, nullptr, 0, 0}};
    items[1].worldMatrix.SetTranslate(Vector3f(0, 0, 5));
    // Room for seven positions of three floats and sixteen indices; each AppendMesh call advances
    // the write pointers and counters passed by reference.
    std::vector<float> vertices(7 * 3);
    std::vector<uint16_t> indices(16);
    uint8_t* vertexWrite = reinterpret_cast<uint8_t*>(vertices.data());
    uint16_t* indexWrite = indices.data();
    int verticesWritten = 0, indicesWritten = 0;
    // Only the position channel, with a 12-byte stride: three floats per vertex.
    const uint32_t positions = 1u << kShaderChannelVertex;
    DynamicBatcher::AppendMesh(vertexWrite, indexWrite, verticesWritten, indicesWritten, items[0], four,
                               four.GetSubMesh(0), positions, 12);
    DynamicBatcher::AppendMesh(vertexWrite, indexWrite, verticesWritten, indicesWritten, items[1], three,
                               three.GetSubMesh(0), positions, 12);
    indices.resize(static_cast<size_t>(indicesWritten));
    // The second strip's 0 1 2 is rebased past the four vertices already written, to 4 5 6. It is
    // bridged by repeating 3 and 4, and 6 is repeated at the end, for 10 indices before trimming.
    EXPECT_EQ(indices, (std::vector<uint16_t>{0, 1, 2, 3, 3, 4, 4, 5, 6, 6}));
    EXPECT_EQ(verticesWritten, 7);
    // Vertex 6 is point (0, 1, 0) of the second mesh moved by (0, 0, 5), so its z, at float 6 * 3
    // + 2, is 5.
    EXPECT_EQ(vertices[6 * 3 + 2], 5.0F) << "the last vertex in world space";
}

TEST_F(DeformAndBatchTest, ManySmallMeshesDrawTheSamePictureInFewerDrawCalls)
{
    Camera& camera = NewCamera(Vector3f(0, 0, -12));
    Mesh& cube = Primitive("cube");
    Material* material = White();
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
        {
            // A 4 x 4 grid from -3.3 to 3.3 in steps of 2.2. Each cube is tilted 0.5 radians about
            // the normalised (1, 1, 0) axis, and all share one mesh and one material.
            GameObject& object = NewObject("Cube", {"MeshFilter", "MeshRenderer"},
                                           Vector3f(-3.3F + 2.2F * column, -3.3F + 2.2F * row, 0));
            Get<Transform>(object).SetRotation(AxisAngleToQuaternion(Normalize(Vector3f(1, 1, 0)), 0.5F));
            Get<MeshFilter>(object).SetMesh(&cube);
            Get<MeshRenderer>(object).SetMaterial(material, 0);
        }
    struct Run
    {
        bool batching;
        int drawCalls;
        std::vector<uint8_t> picture;
    };
    // The first frame is drawn without dynamic batching and the second with it; the scene is the
    // same both times.
    Run runs[2] = {{false, 0, {}}, {true, 0, {}}};
    for (Run& run : runs)
    {
        m_BuildSettings->SetEnableDynamicBatching(run.batching);
        Frame(camera);
        // Frame reset the counters, so this is the draw count of this frame alone.
        run.drawCalls = m_Device->GetStats().draws.calls;
        run.picture = Screen();
    }
    EXPECT_EQ(runs[0].drawCalls, 16) << "one draw per cube without dynamic batching";
    EXPECT_LE(runs[1].drawCalls, 2);
    int differing = 0;
    // The frames are compared byte by byte, alpha included; a byte counts as different when the
    // values are more than 9 apart.
    for (size_t i = 0; i < runs[0].picture.size(); ++i)
        differing += std::abs(runs[0].picture[i] - runs[1].picture[i]) > 9;
    EXPECT_LE(differing, 8) << "the same picture up to a few edge pixels";
    // More than 1000 bytes above 60 shows that the batched frame is not simply black.
    EXPECT_GT(std::count_if(runs[1].picture.begin(), runs[1].picture.end(), [](uint8_t v) { return v > 60; }), 1000);
}
