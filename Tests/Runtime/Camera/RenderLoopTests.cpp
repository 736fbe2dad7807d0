/*
 * Runs the camera render loop end to end on the headless device: each test builds a scene with the
 * fixture's helpers, runs one frame through Frame, and reads back either pixel colours with Pixel
 * or the names TestRenderer records in draw order. Frame always updates renderers, then culls,
 * then renders, so objects added before it are the ones seen. Every cube of a test shares one mesh
 * that NewCube builds on first use and TearDown destroys. The tests cover lighting with ambient
 * and fog, primitive shapes, the default material, queue order, skybox faces, scaled mesh copies
 * and replacement shaders.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "External/shaderkit/Library/ShaderPropertyName.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Runtime/Camera/RenderingFixture.h"
#include "Tests/Support/LogCapture.h"
#include "Tools/DataBuilder/Builder/BuiltinShaders.h"
#include "Tools/DataBuilder/Builder/MeshBuilder.h"

namespace
{

// A shader of one unlit pass in the queue, for the order tests.
std::string QueueShader(const std::string& queue)
{
    // The queue name goes into the Tags block, so tests can put objects in queues such as
    // "Geometry+501" that have no name of their own; the single pass draws a fixed white colour
    // with no lighting.
    return "Shader \"Test/Queue " + queue + "\" { SubShader { Tags { \"Queue\" = \"" + queue +
           "\" } Pass { Color (1, 1, 1, 1) } } }";
}

// Records where camera renderables are drawn among the render objects.
class RecordingRenderable : public Renderable
{
public:
    // Writes into the same list as TestRenderer, so a test can see where in the order of render
    // objects the manager called it; the queue it was registered at is part of the entry, e.g.
    // "renderable 3000".
    void RenderRenderable(int queue) override
    {
        TestRenderer::Drawn().push_back("renderable " + std::to_string(queue));
    }
};

// Adds scene builders to RenderingTest; m_Cube is null until the first NewCube and is then shared
// by every cube of the test.
class RenderLoopTest : public RenderingTest
{
protected:
    void TearDown() override
    {
        // Only a test that called NewCube has a mesh to destroy; the base TearDown runs after it.
        if (m_Cube)
            DestroySingleObject(m_Cube);
        RenderingTest::TearDown();
    }

    // A camera at the position looking along +z, clearing to black.
    Camera& NewCamera(const Vector3f& position = Vector3f(0, 0, -5))
    {
        // With the default position the cube at the origin lies five units ahead; the black clear
        // is what the background checks compare against, as {0, 0, 0}.
        Camera& camera = Get<Camera>(NewObject("Camera", {"Camera"}, position));
        camera.SetClearFlags(Camera::kClearSolidColor);
        camera.SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
        return camera;
    }
    // A unit cube drawn with the material.
    GameObject& NewCube(const char* name, const Vector3f& position, Material* material)
    {
        if (!m_Cube)
        {
            std::string error;
            // The error text is dropped: a failed build leaves m_Cube null, and the next NewCube
            // tries again.
            m_Cube = CreatePrimitiveMesh("cube", error);
        }
        GameObject& cube = NewObject(name, {"MeshFilter", "MeshRenderer"}, position);
        Get<MeshFilter>(cube).SetMesh(m_Cube);
        Get<MeshRenderer>(cube).SetMaterial(material, 0);
        return cube;
    }
    // A test renderer drawn with a material of the queue.
    void NewQueued(const char* name, const std::string& queue, float z)
    {
        GameObject& object = NewObject(name, {"TestRenderer"}, Vector3f(0, 0, z));
        // Each call compiles its own shader for the queue; the object's name is what the order
        // tests expect to find in TestRenderer::Drawn.
        Get<TestRenderer>(object).SetMaterial(MakeMaterial(*MakeShader(QueueShader(queue))), 0);
    }
    Light& NewSun(float intensity)
    {
        Light& light = Get<Light>(NewObject("Sun", {"Light"}));
        light.SetType(Light::kDirectional);
        light.SetIntensity(intensity);
        return light;
    }
    void Frame(Camera& camera)
    {
        // UpdateAllRenderers must come first so that Cull sees the objects as they are now; Render
        // then draws what Cull gathered into the camera's target.
        Renderer::UpdateAllRenderers();
        camera.Cull();
        camera.Render(Camera::kRenderFlagSetRenderTarget);
    }
    Material* Diffuse(const ColorRGBAf& color)
    {
        // The built-in diffuse shader is tinted by _Color, so expected colours are fractions of
        // this colour.
        Material* material = MakeMaterial(*MakeShader(FindBuiltinShaderText("Normal-Diffuse.shader")));
        material->SetColor(ShaderPropertyName::Init("_Color"), color);
        return material;
    }

    Mesh* m_Cube = nullptr;
};

// Only red, green and blue are checked, each within 9 of the expected value: an expected 178
// passes for anything from 169 to 187.
void ExpectColor(const std::vector<int>& actual, const std::vector<int>& expected, const char* what)
{
    // The headless surface is RGB565: 8-bit values come back within a few steps.
    ASSERT_EQ(actual.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[static_cast<size_t>(i)], expected[static_cast<size_t>(i)], 9) << what << " channel " << i;
}
} // namespace

TEST_F(RenderLoopTest, ALitCubeIsDrawnWithItsMaterialLightAndAmbient)
{
    Camera& camera = NewCamera();
    NewCube("Cube", Vector3f(0, 0, 0), Diffuse(ColorRGBAf(1, 0, 0, 1)));
    NewSun(0.25F); // shines along +z onto the cube's face towards the camera
    m_Settings->SetAmbientLight(ColorRGBAf(0.2F, 0.2F, 0.2F, 1));
    Frame(camera);
    // (light 0.25 + half the ambient 0.1) doubled by the pass: 0.7 of the material's red.
    ExpectColor(Pixel(kSize / 2, kSize / 2), {178, 0, 0}, "lit face");
    ExpectColor(Pixel(1, 1), {0, 0, 0}, "background");

    // Squared exponential fog of density 0.25 at 4.5 units keeps exp(-1.125^2) = 0.28 of the colour.
    m_Settings->SetFog(true, RenderSettings::kFogExponentialSquared, ColorRGBAf(0, 0, 1, 1), 0.25F);
    Frame(camera);
    // 0.28 of the lit red is about 50, and the fog's blue fills the rest: (1 - 0.28) * 255 is
    // about 183.
    ExpectColor(Pixel(kSize / 2, kSize / 2), {50, 0, 183}, "fogged face");
}

// Every primitive the data builder makes draws its shape: the drawn pixels' box is as tall against as wide as
// the shape (a plane turned to face the camera fills the frame).
TEST_F(RenderLoopTest, EveryPrimitiveKindDrawsItsShape)
{
    Camera& camera = NewCamera();
    // Cull Off draws faces whichever way they wind, and the constant white makes each covered
    // pixel's red exceed 128.
    Material* white = MakeMaterial(*MakeShader("Shader \"White\" { SubShader { Pass { Cull Off Color (1,1,1,1) } } }"));
    struct Case
    {
        const char* kind;
        float heightOverWidth;
        int minimumPixels;
    };
    // Capsule and cylinder are expected twice as tall as wide; the plane's minimum is every pixel
    // of the frame.
    const Case kCases[] = {{"cube", 1.0F, 100},
                           {"sphere", 1.0F, 80},
                           {"capsule", 2.0F, 150},
                           {"cylinder", 2.0F, 200},
                           {"plane", 1.0F, kSize * kSize}};
    for (const Case& c : kCases)
    {
        std::string error;
        Mesh* mesh = CreatePrimitiveMesh(c.kind, error);
        ASSERT_NE(mesh, nullptr) << error;
        GameObject& object = NewObject(c.kind, {"MeshFilter", "MeshRenderer"});
        Get<MeshFilter>(object).SetMesh(mesh);
        Get<MeshRenderer>(object).SetMaterial(white, 0);
        if (std::string(c.kind) == "plane")
            Get<Transform>(object).SetRotation(Quaternionf(-0.7071068F, 0, 0, 0.7071068F));
        Frame(camera);
        // The bounds start outside the frame, so the first covered pixel sets all four.
        int count = 0, left = kSize, right = -1, bottom = kSize, top = -1;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                if (Pixel(x, y)[0] > 128)
                {
                    ++count;
                    left = std::min(left, x), right = std::max(right, x);
                    bottom = std::min(bottom, y), top = std::max(top, y);
                }
        EXPECT_GE(count, c.minimumPixels) << c.kind;
        // With no covered pixel the box is inverted (right -1, left kSize), so the ratio check is
        // skipped.
        if (count > 0)
            EXPECT_NEAR(static_cast<float>(top - bottom + 1) / static_cast<float>(right - left + 1), c.heightOverWidth,
                        0.25F)
                << c.kind;
        // Object and mesh go before the next case, so each frame shows one primitive only.
        DestroyObjectImmediate(&object, true);
        DestroySingleObject(mesh);
    }
}

TEST_F(RenderLoopTest, AnEmptyMaterialSlotDrawsWithTheDefaultMaterial)
{
    Camera& camera = NewCamera();
    NewCube("Cube", Vector3f(0, 0, 0), nullptr);
    Frame(camera);
    // A null material slot is filled with the default shader, which draws magenta.
    ExpectColor(Pixel(kSize / 2, kSize / 2), {255, 0, 255}, "without built-in resources: the default shader");
}

TEST_F(RenderLoopTest, OpaqueQueuesDrawFirstThenTransparentOnesFarthestFirst)
{
    // From z = -10 all the objects, placed from z = -3 to 5, lie in front of the camera.
    Camera& camera = NewCamera(Vector3f(0, 0, -10));
    NewQueued("Near transparent", "Geometry+501", -2);
    NewQueued("Far transparent", "Geometry+501", 4);
    NewQueued("Last opaque", "Geometry+500", 3);
    NewQueued("Overlay", "Overlay", -3);
    NewQueued("Geometry", "Geometry", 5);
    RecordingRenderable renderable;
    // The renderable lives on the stack, so it is removed after the frame; the expected list puts
    // it after both Geometry+501 objects and before Overlay.
    m_RenderManager->AddCameraRenderable(&renderable, 3000);
    Frame(camera);
    m_RenderManager->RemoveCameraRenderable(&renderable);
    // Geometry and Geometry+500 come first; the two Geometry+501 objects are then sorted back to
    // front, the one at z 4 before the one at z -2.
    EXPECT_EQ(TestRenderer::Drawn(), (std::vector<std::string>{"Geometry", "Last opaque", "Far transparent",
                                                               "Near transparent", "renderable 3000", "Overlay"}));
}

TEST_F(RenderLoopTest, WithoutAVertexLitPathTransparentObjectsAreLeftOut)
{
    SetManagerPtrInContext(kPlayerSettingsSlot, nullptr); // the camera's path -1 then stays -1
    Camera& camera = NewCamera(Vector3f(0, 0, -10));
    NewQueued("Opaque", "Geometry", 0);
    NewQueued("Transparent", "Transparent", 1);
    LogCapture log;
    Frame(camera);
    // With no player settings the camera finds no rendering path and logs this error.
    EXPECT_TRUE(log.Contains("Forward rendering loop should never happen on this platform!"));
    // Only the opaque object is drawn; the transparent one is left out.
    EXPECT_EQ(TestRenderer::Drawn(), std::vector<std::string>{"Opaque"});
    // Restores the fixture's settings so later tests find them.
    SetManagerPtrInContext(kPlayerSettingsSlot, m_PlayerSettings);
}

TEST_F(RenderLoopTest, TheSkyboxShowsTheFaceTheCameraLooksAt)
{
    // The camera stands off the origin: the face seen depends only on where it looks.
    Camera& camera = NewCamera(Vector3f(3, 2, 1));
    camera.SetClearFlags(Camera::kClearSkybox);
    Material* sky = MakeMaterial(*MakeShader(FindBuiltinShaderText("skybox.shader")));
    // kFaces and kColors go by index: face i gets colour i.
    const char* const kFaces[] = {"_FrontTex", "_BackTex", "_RightTex", "_LeftTex", "_UpTex", "_DownTex"};
    const unsigned char kColors[6][3] = {{255, 0, 0},   {0, 255, 0},   {0, 0, 255},
                                         {255, 255, 0}, {0, 255, 255}, {255, 0, 255}};
    for (int face = 0; face < 6; ++face)
        sky->SetTexture(ShaderPropertyName::Init(kFaces[face]),
                        MakeTexture(kColors[face][0], kColors[face][1], kColors[face][2]));
    m_Settings->SetSkyboxMaterial(sky);
    struct Look
    {
        Quaternionf rotation;
        std::vector<int> color;
        const char* what;
    };
    // Identity looks along +z; a half turn about y looks along -z, a quarter turn about y along
    // +x, and a negative quarter turn about x along +y.
    const Look kLooks[] = {
        {Quaternionf(0, 0, 0, 1), {255, 0, 0}, "front (+z)"},
        {AxisAngleToQuaternion(Vector3f(0, 1, 0), kPI), {0, 255, 0}, "back (-z)"},
        {AxisAngleToQuaternion(Vector3f(0, 1, 0), kPI / 2), {0, 0, 255}, "right (+x)"},
        {AxisAngleToQuaternion(Vector3f(1, 0, 0), -kPI / 2), {0, 255, 255}, "up (+y)"},
    };
    for (const Look& look : kLooks)
    {
        Get<Transform>(camera.GetGameObject()).SetRotation(look.rotation);
        Frame(camera);
        ExpectColor(Pixel(kSize / 2, kSize / 2), look.color, look.what);
    }

    // An opaque cube stays in front of the sky.
    NewCube("Cube", Vector3f(3, 2, 4), Diffuse(ColorRGBAf(0, 0, 0, 1)));
    Get<Transform>(camera.GetGameObject()).SetRotation(Quaternionf(0, 0, 0, 1));
    Frame(camera);
    // The cube stands three units ahead of the camera at (3, 2, 1), so the centre is its black and
    // not the sky's red.
    ExpectColor(Pixel(kSize / 2, kSize / 2), {0, 0, 0}, "the cube");
}

TEST_F(RenderLoopTest, ANonUniformScaleDrawsAScaledCopyOfTheMesh)
{
    Camera& camera = NewCamera();
    GameObject& cube = NewCube("Cube", Vector3f(0, 0, 0), Diffuse(ColorRGBAf(1, 1, 1, 1)));
    MeshRenderer& renderer = Get<MeshRenderer>(cube);
    Transform& transform = Get<Transform>(cube);
    transform.SetLocalScale(Vector3f(2, 2, 2));
    // A uniform scale of 2 still draws the shared mesh.
    EXPECT_EQ(renderer.GetMeshUsedForRendering(), m_Cube) << "a uniform scale draws the mesh itself";
    transform.SetLocalScale(Vector3f(4, 1, 1));
    // A scale of (4, 1, 1) makes the renderer draw a copy of the mesh.
    Mesh* copy = renderer.GetMeshUsedForRendering();
    ASSERT_NE(copy, m_Cube);
    // If the cube's first vertex has x = 0.5, the copy's is 2, and their product is 1 = 4 * 0.25;
    // the same holds with both negative.
    EXPECT_FLOAT_EQ(copy->GetVertices()[0].x * m_Cube->GetVertices()[0].x, 4 * 0.25F) << "the scale is baked in";
    Frame(camera);
    EXPECT_NE(Pixel(kSize / 2 + 20, kSize / 2), (std::vector<int>{0, 0, 0})) << "four units wide";
    transform.SetLocalScale(Vector3f(1, 1, 1));
    // Going back to unit scale makes the renderer draw the shared mesh again.
    EXPECT_EQ(renderer.GetMeshUsedForRendering(), m_Cube) << "back to unit scale: the copy goes";
}

TEST_F(RenderLoopTest, AReplacementShaderDrawsEachObjectWithTheSubShaderOfItsTagValue)
{
    Camera& camera = NewCamera();
    const std::string tagged = "Shader \"Test/Tagged\" { SubShader { Tags { \"RenderType\" = \"Opaque\" } "
                               "Pass { Color (0, 1, 0, 1) } } }";
    Material* opaque = MakeMaterial(*MakeShader(tagged));
    NewCube("Tagged", Vector3f(-1.5F, 0, 0), opaque);
    NewCube("Untagged", Vector3f(1.5F, 0, 0), MakeMaterial(*MakeShader(QueueShader("Geometry"))));
    // The Transparent subshader, drawing blue, comes first; the Opaque one draws red.
    Shader* replacement =
        MakeShader("Shader \"Test/Replacement\" { SubShader { Tags { \"RenderType\" = \"Transparent\" } Pass { Color "
                   "(0, 0, 1, 1) } } "
                   "SubShader { Tags { \"RenderType\" = \"Opaque\" } Pass { Color (1, 0, 0, 1) } } }");
    Renderer::UpdateAllRenderers();
    camera.Cull();
    // With the tag "RenderType", each object gets the replacement subshader whose tag value
    // matches its own; the untagged cube matches none and is not drawn.
    camera.Render(Camera::kRenderFlagSetRenderTarget, replacement, "RenderType");
    ExpectColor(Pixel(16, kSize / 2), {255, 0, 0}, "tagged Opaque: the replacement's Opaque subshader");
    ExpectColor(Pixel(48, kSize / 2), {0, 0, 0}, "no tag: not drawn");

    // With no tag asked, every object takes the replacement's first subshader, which draws blue.
    camera.Render(Camera::kRenderFlagSetRenderTarget, replacement, "");
    ExpectColor(Pixel(16, kSize / 2), {0, 0, 255}, "no tag asked: the first subshader");
    ExpectColor(Pixel(48, kSize / 2), {0, 0, 255}, "no tag asked: the first subshader");

    // Items of one subshader are drawn nearest first.
    for (const char* name : {"Far", "Near", "Middle"})
    {
        // The first letter picks the depth: Far 20, Near 2, Middle 10; made in the order Far,
        // Near, Middle, so the expected order shows sorting and not order of creation.
        const float z = name[0] == 'F' ? 20.0F : name[0] == 'N' ? 2.0F : 10.0F;
        GameObject& object = NewObject(name, {"TestRenderer"}, Vector3f(0, 3, z));
        Get<TestRenderer>(object).SetMaterial(opaque, 0);
    }
    Renderer::UpdateAllRenderers();
    camera.Cull();
    // Clears earlier entries so only this render's draws are compared.
    TestRenderer::Drawn().clear();
    camera.Render(Camera::kRenderFlagSetRenderTarget, replacement, "RenderType");
    EXPECT_EQ(TestRenderer::Drawn(), (std::vector<std::string>{"Near", "Middle", "Far"}));
}
