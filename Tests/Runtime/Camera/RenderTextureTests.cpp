#include <string>
#include <vector>

#include "External/shaderkit/Library/ShaderPropertyName.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/GfxDevice/GfxCaps.h"
#include "Runtime/GfxDevice/opengles/RenderSurfaceGLES.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Tests/Runtime/Camera/RenderingFixture.h"
#include "Tests/Support/LogCapture.h"
#include "Tools/DataBuilder/Builder/MeshBuilder.h"

namespace
{
struct Size
{
    int width, height;
};

class RenderTextureTest : public RenderingTest
{
protected:
    void TearDown() override
    {
        CleanupRenderBufferManager();
        if (m_Cube)
            DestroySingleObject(m_Cube);
        RenderingTest::TearDown();
    }

    RenderTexture& NewTexture(int width, int height, bool powerOfTwo = false, bool cube = false)
    {
        auto* texture = Keep(static_cast<RenderTexture*>(Produce(ClassID(RenderTexture), 0, nullptr, kCreateObjectDefault)));
        texture->Reset();
        texture->SetWidth(width);
        texture->SetHeight(height);
        texture->SetIsPowerOfTwo(powerOfTwo);
        texture->SetCubemap(cube);
        texture->DidLoad(kDidLoadCreated);
        return *texture;
    }
    GameObject& NewCube(const Vector3f& position, float scale, Material* material)
    {
        if (!m_Cube)
        {
            std::string error;
            m_Cube = CreatePrimitiveMesh("cube", error);
        }
        GameObject& cube = NewObject("Cube", {"MeshFilter", "MeshRenderer"}, position);
        Get<Transform>(cube).SetLocalScale(Vector3f(scale, scale, scale));
        Get<MeshFilter>(cube).SetMesh(m_Cube);
        Get<MeshRenderer>(cube).SetMaterial(material, 0);
        return cube;
    }
    Camera& NewCamera(const Vector3f& position, const ColorRGBAf& background)
    {
        Camera& camera = Get<Camera>(NewObject("Camera", {"Camera"}, position));
        camera.SetClearFlags(Camera::kClearSolidColor);
        camera.SetBackgroundColor(background);
        return camera;
    }
    static void Draw(Camera& camera)
    {
        camera.Cull();
        camera.Render(Camera::kRenderFlagSetRenderTarget);
    }

    Mesh* m_Cube = nullptr;
};

const char* kUnlitTexture = "Shader \"Test/Unlit Texture\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} } "
                            "SubShader { Pass { SetTexture [_MainTex] { combine texture } } } }";
const char* kUnlitColor = "Shader \"Test/Unlit Color\" { Properties { _Color (\"Main\", Color) = (1, 0, 0, 1) } "
                          "SubShader { Pass { Color [_Color] } } }";
} // namespace

TEST_F(RenderTextureTest, LoadingRoundsPowerOfTwoSizesAndSquaresCubeMaps)
{
    struct Case
    {
        Size given;
        bool powerOfTwo, cube;
        Size expected;
    };
    const Case cases[] = {
        {{0, 3}, true, false, {1, 4}},   {{3, 5}, true, false, {4, 4}},   {{6, 6}, true, false, {8, 8}},
        {{100, 30}, false, false, {100, 30}}, {{16, 8}, true, true, {16, 16}}, {{-5, 0}, false, false, {1, 1}},
    };
    for (const Case& c : cases)
    {
        RenderTexture& texture = NewTexture(c.given.width, c.given.height, c.powerOfTwo, c.cube);
        EXPECT_EQ(texture.GetDataWidth(), c.expected.width) << c.given.width << "x" << c.given.height;
        EXPECT_EQ(texture.GetDataHeight(), c.expected.height) << c.given.width << "x" << c.given.height;
        EXPECT_FLOAT_EQ(texture.GetTexelSizeX(), 1.0F / static_cast<float>(c.expected.width));
        EXPECT_EQ(texture.GetWrapMode(), c.powerOfTwo ? 0 : 1) << "only power-of-two sizes repeat";
    }
}

TEST_F(RenderTextureTest, CreationChecksItsSizeFormatAndTheDeviceLimitInOrder)
{
    GetGraphicsCaps().maxRenderTextureSize = 1024;
    struct Case
    {
        Size size;
        bool powerOfTwo;
        int colorFormat;
        const char* error; // null: created
        Size created;
    };
    const Case cases[] = {
        {{2048, 2048}, true, 0, nullptr, {1024, 1024}},
        {{2048, 512}, true, 0, nullptr, {1024, 256}}, // one side over the limit is enough
        {{2048, 2048}, false, 0, "RenderTexture.Create failed: requested size is too large.", {0, 0}},
        {{64, 64}, false, 2, "RenderTexture.Create failed: format unsupported.", {0, 0}},
        {{64, 32}, false, 0, nullptr, {64, 32}},
    };
    for (const Case& c : cases)
    {
        RenderTexture& texture = NewTexture(c.size.width, c.size.height, c.powerOfTwo);
        texture.SetColorFormat(c.colorFormat);
        LogCapture log;
        EXPECT_EQ(texture.Create(), c.error == nullptr) << c.size.width << "x" << c.size.height;
        if (c.error)
        {
            EXPECT_TRUE(log.Contains(c.error)) << c.error;
            EXPECT_FALSE(texture.IsCreated());
            continue;
        }
        EXPECT_EQ(log.Count(), 0u);
        EXPECT_EQ(texture.GetDataWidth(), c.created.width);
        EXPECT_EQ(texture.GetDataHeight(), c.created.height);
        ASSERT_NE(texture.GetColorSurface(), nullptr);
        EXPECT_EQ(texture.GetColorSurface()->width, c.created.width);
    }

    // Sizes changed after loading meet the checks that DidLoad would have mended.
    RenderTexture& notPowerOfTwo = NewTexture(64, 64, true);
    notPowerOfTwo.SetWidth(48);
    RenderTexture& empty = NewTexture(64, 64);
    empty.SetHeight(0);
    RenderTexture& wideCube = NewTexture(64, 64, false, true);
    LogCapture log;
    EXPECT_FALSE(notPowerOfTwo.Create());
    EXPECT_FALSE(empty.Create());
    EXPECT_FALSE(wideCube.Create());
    ASSERT_EQ(log.Count(), 3u);
    EXPECT_EQ(log.Entries()[0].message, "RenderTexture.Create failed: width or height is not a power of two");
    EXPECT_EQ(log.Entries()[1].message, "RenderTexture.Create failed: width & height must be larger than 0");
    EXPECT_EQ(log.Entries()[2].message,
              "RenderTexture.Create failed: cube maps must be power of two and width must match height");
}

TEST_F(RenderTextureTest, ACreatedTextureRefusesChangesAndLetsGoOfTheTargetWhenReleased)
{
    RenderTexture& texture = NewTexture(32, 32);
    EXPECT_TRUE(RenderTexture::SetActive(&texture));
    EXPECT_TRUE(texture.IsCreated()) << "made on first use as a target";
    EXPECT_FALSE(RenderTexture::SetActive(&texture)) << "the same target again changes nothing";
    int viewport[4];
    m_Device->GetViewport(viewport);
    EXPECT_EQ(viewport[2], 32);

    LogCapture log;
    texture.SetWidth(64);
    texture.SetHeight(64);
    texture.SetDepthFormat(0);
    texture.SetColorFormat(4);
    texture.SetCubemap(true);
    EXPECT_EQ(log.Count(), 5u);
    EXPECT_TRUE(log.Contains("Resizing of render texture that is loaded not supported!"));
    EXPECT_TRUE(log.Contains("Changing format of render texture that is loaded not supported!"));
    EXPECT_EQ(texture.GetDataWidth(), 32);
    EXPECT_EQ(texture.GetColorFormat(), 0);

    texture.Release();
    EXPECT_TRUE(log.Contains("Releasing render texture that is set to be RenderTexture.active!"));
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    EXPECT_FALSE(texture.IsCreated());

    // A cube map gets no colour surface on this device but keeps its depth buffer: the screen is bound for it.
    RenderTexture& cube = NewTexture(16, 16, true, true);
    EXPECT_TRUE(cube.Create());
    EXPECT_EQ(cube.GetColorSurface(), nullptr);
    EXPECT_NE(cube.GetDepthSurface(), nullptr);
}

TEST_F(RenderTextureTest, ACameraDrawsIntoATextureThatAQuadOnTheScreenShows)
{
    // Far to the side, a red cube in front of a camera that draws into the texture on green.
    RenderTexture& texture = NewTexture(64, 64);
    Material* red = MakeMaterial(*MakeShader(kUnlitColor));
    NewCube(Vector3f(100, 0, 0), 1.0F, red);
    Camera& offscreen = NewCamera(Vector3f(100, 0, -5), ColorRGBAf(0, 1, 0, 1));
    offscreen.SetTargetTexture(&texture);
    // The screen camera sees one big cube whose front face shows the texture.
    Material* screen = MakeMaterial(*MakeShader(kUnlitTexture));
    screen->SetTexture(ShaderPropertyName::Init("_MainTex"), &texture);
    NewCube(Vector3f(0, 0, 0), 4.0F, screen);
    Camera& camera = NewCamera(Vector3f(0, 0, -3), ColorRGBAf(0, 0, 1, 1));
    Renderer::UpdateAllRenderers();

    Draw(offscreen);
    EXPECT_EQ(RenderTexture::GetActive(), &texture);
    Draw(camera);
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    const std::vector<int> centre = Pixel(kSize / 2, kSize / 2);
    EXPECT_GT(centre[0], 200) << "the red cube in the middle of the texture";
    EXPECT_LT(centre[1], 40);
    const std::vector<int> corner = Pixel(3, 3);
    EXPECT_LT(corner[0], 40) << "the texture's green background";
    EXPECT_GT(corner[1], 200);
    EXPECT_LT(corner[2], 40);
}

TEST_F(RenderTextureTest, ThePoolLendsReturnedTexturesAgainAndAgesThemOut)
{
    InitializeRenderBufferManager();
    RenderBufferManager& pool = *RenderBufferManager::Get();
    RenderTexture* first = pool.GetTempBuffer(256, 256, 2, 0);
    RenderTexture* second = pool.GetTempBuffer(256, 256, 2, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->GetName(), "TempBuffer 1");
    EXPECT_STREQ(second->GetName(), "TempBuffer 2");
    EXPECT_EQ(first->GetHideFlags(), 4);
    first->SetWrapMode(0);
    first->SetFilterMode(0);
    pool.ReleaseTempBuffer(first);
    EXPECT_NE(pool.GetTempBuffer(256, 256, 2, 0, false, true), first) << "another power-of-two flag";
    RenderTexture* again = pool.GetTempBuffer(256, 256, 2, 0);
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->GetWrapMode(), 1);
    EXPECT_EQ(again->GetFilterMode(), 1) << "settings reset";

    {
        LogCapture log;
        pool.ReleaseTempBuffer(again);
        pool.ReleaseTempBuffer(again);
        EXPECT_TRUE(log.Contains("Attempting to release RenderTexture that were not gotten as a temp buffer"));
        EXPECT_EQ(log.Count(), 1u);
    }
    EXPECT_EQ(pool.GetTempBuffer(-1, 64, 0, 0), nullptr) << "no camera renders";

    // Asked for again in the 15th frame after its return: lent again; then 16 frames unused: destroyed.
    const int instanceID = first->GetInstanceID();
    for (int frame = 0; frame < 15; ++frame)
        pool.GarbageCollect();
    ASSERT_EQ(pool.GetTempBuffer(256, 256, 2, 0), first);
    pool.ReleaseTempBuffer(first);
    for (int frame = 0; frame < 15; ++frame)
        pool.GarbageCollect();
    EXPECT_NE(InstanceIDToObject(instanceID), nullptr);
    pool.GarbageCollect();
    EXPECT_EQ(InstanceIDToObject(instanceID), nullptr);
}
