/*
 * Checks render textures and the code that lends and chains them: the sizes loading and Create
 * settle on, the error logged for each refused request, the refusal of changes once created, the
 * fallback to the screen when the active target goes, a camera drawing into a texture that the
 * screen then shows, the temporary pool of RenderBufferManager, image filters passing work between
 * two temporaries, and a grab pass. Textures come from NewTexture, which sets the size and flags
 * before DidLoad, so the loading fixes apply only to what was set by then. Tests that use the pool
 * initialise it themselves, and TearDown empties it before the shared cube and the base fixture
 * go. Filter callbacks share the global gFilterLog.
 */
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "External/shaderkit/Library/IntShader.h"
#include "External/shaderkit/Library/Pass.h"
#include "External/shaderkit/Library/PropertySheet.h"
#include "External/shaderkit/Library/ShaderKitState.h"
#include "External/shaderkit/Library/ShaderPropertyName.h"
#include "External/shaderkit/Library/SubShader.h"
#include "External/shaderkit/Library/TexEnv.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/GfxDevice/GfxCaps.h"
#include "Runtime/GfxDevice/opengles/RenderSurfaceGLES.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Runtime/Camera/RenderingFixture.h"
#include "Tests/Support/LogCapture.h"
#include "Tools/DataBuilder/Builder/MeshBuilder.h"

namespace
{
// A width and height pair for the case tables.
struct Size
{
    int width, height;
};

class RenderTextureTest : public RenderingTest
{
protected:
    void TearDown() override
    {
        // Pooled temporaries are cleaned up before the cube mesh and the base fixture's state.
        CleanupRenderBufferManager();
        if (m_Cube)
            DestroySingleObject(m_Cube);
        RenderingTest::TearDown();
    }

    RenderTexture& NewTexture(int width, int height, bool powerOfTwo = false, bool cube = false)
    {
        // The texture is produced without an owner and handed to the fixture's Keep.
        auto* texture =
            Keep(static_cast<RenderTexture*>(Produce(ClassID(RenderTexture), 0, nullptr, kCreateObjectDefault)));
        // Reset gives default settings before the requested size and flags are set.
        texture->Reset();
        texture->SetWidth(width);
        texture->SetHeight(height);
        texture->SetIsPowerOfTwo(powerOfTwo);
        texture->SetCubemap(cube);
        // DidLoad applies the loading fixes to the size set just before it: asked for 3 by 5 as
        // power of two, the data is 4 by 4.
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
        // One scale on all axes, so the renderer can keep drawing the shared mesh.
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
    // Draw does not update the renderers: tests call UpdateAllRenderers once after building the
    // scene.
    static void Draw(Camera& camera)
    {
        camera.Cull();
        camera.Render(Camera::kRenderFlagSetRenderTarget);
    }

    Mesh* m_Cube = nullptr;
};

// Shows _MainTex as it is, with no lighting, so screen pixels carry the texture's colours.
const char* kUnlitTexture = "Shader \"Test/Unlit Texture\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} } "
                            "SubShader { Pass { SetTexture [_MainTex] { combine texture } } } }";
// Draws the flat _Color, red unless set.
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
    // As power of two, 0 becomes 1 and 3 rounds up to 4, 5 goes down to 4 and 6 up to 8; a cube
    // map becomes square at its width, 16 by 16; a size of zero or below becomes 1.
    const Case cases[] = {
        {{0, 3}, true, false, {1, 4}},        {{3, 5}, true, false, {4, 4}},   {{6, 6}, true, false, {8, 8}},
        {{100, 30}, false, false, {100, 30}}, {{16, 8}, true, true, {16, 16}}, {{-5, 0}, false, false, {1, 1}},
    };
    for (const Case& c : cases)
    {
        RenderTexture& texture = NewTexture(c.given.width, c.given.height, c.powerOfTwo, c.cube);
        EXPECT_EQ(texture.GetDataWidth(), c.expected.width) << c.given.width << "x" << c.given.height;
        EXPECT_EQ(texture.GetDataHeight(), c.expected.height) << c.given.width << "x" << c.given.height;
        // The texel size is one over the stored width, so it follows the rounded size: 1/4 for a
        // width asked as 3.
        EXPECT_FLOAT_EQ(texture.GetTexelSizeX(), 1.0F / static_cast<float>(c.expected.width));
        EXPECT_EQ(texture.GetWrapMode(), c.powerOfTwo ? 0 : 1) << "only power-of-two sizes repeat";
    }
}

TEST_F(RenderTextureTest, CreationChecksItsSizeFormatAndTheDeviceLimitInOrder)
{
    // The device limit is set low so that sizes of 2048 and more go past it.
    GetGraphicsCaps().maxRenderTextureSize = 1024;
    struct Case
    {
        Size size;
        bool powerOfTwo;
        int colorFormat;
        const char* error; // null: created
        Size created;
    };
    // A power-of-two size with both sides over 1024 is halved: 4096 by 2048 becomes 2048 by 1024,
    // where the height fits; any other size over the limit is refused, and colour format 2 is
    // unsupported.
    const Case cases[] = {
        {{2048, 2048}, true, 0, nullptr, {1024, 1024}},
        {{4096, 2048}, true, 0, nullptr, {2048, 1024}}, // halved until one side fits
        {{2048, 512}, true, 0, nullptr, {2048, 512}},   // only both sides over the limit are limited
        {{2048, 512}, false, 0, nullptr, {2048, 512}},
        {{2048, 2048}, false, 0, "RenderTexture.Create failed: requested size is too large.", {0, 0}},
        {{64, 64}, false, 2, "RenderTexture.Create failed: format unsupported.", {0, 0}},
        {{64, 32}, false, 0, nullptr, {64, 32}},
    };
    for (const Case& c : cases)
    {
        RenderTexture& texture = NewTexture(c.size.width, c.size.height, c.powerOfTwo);
        texture.SetColorFormat(c.colorFormat);
        LogCapture log;
        // Create returns true exactly when no error is expected.
        EXPECT_EQ(texture.Create(), c.error == nullptr) << c.size.width << "x" << c.size.height;
        if (c.error)
        {
            EXPECT_TRUE(log.Contains(c.error)) << c.error;
            EXPECT_FALSE(texture.IsCreated());
            continue;
        }
        // A successful Create logs nothing, and its colour surface has the same, possibly halved,
        // width as the data.
        EXPECT_EQ(log.Count(), 0u);
        EXPECT_EQ(texture.GetDataWidth(), c.created.width);
        EXPECT_EQ(texture.GetDataHeight(), c.created.height);
        ASSERT_NE(texture.GetColorSurface(), nullptr);
        EXPECT_EQ(texture.GetColorSurface()->width, c.created.width);
    }

    // Sizes changed after loading meet the checks that DidLoad would have mended.
    RenderTexture& notPowerOfTwo = NewTexture(64, 64, true);
    // 48 is not a power of two, though the texture was loaded as one.
    notPowerOfTwo.SetWidth(48);
    RenderTexture& empty = NewTexture(64, 64);
    empty.SetHeight(0);
    RenderTexture& wideCube = NewTexture(64, 64, false, true);
    LogCapture log;
    EXPECT_FALSE(notPowerOfTwo.Create());
    EXPECT_FALSE(empty.Create());
    EXPECT_FALSE(wideCube.Create());
    // Each refused Create logs one message, in the order the calls were made.
    ASSERT_EQ(log.Count(), 3u);
    EXPECT_EQ(log.Entries()[0].message, "RenderTexture.Create failed: width or height is not a power of two");
    EXPECT_EQ(log.Entries()[1].message, "RenderTexture.Create failed: width & height must be larger than 0");
    EXPECT_EQ(log.Entries()[2].message,
              "RenderTexture.Create failed: cube maps must be power of two and width must match height");
}

TEST_F(RenderTextureTest, ACreatedTextureRefusesChangesAndLetsGoOfTheTargetWhenReleased)
{
    RenderTexture& texture = NewTexture(32, 32);
    // Setting a texture active creates it when needed and returns true because the target changed.
    EXPECT_TRUE(RenderTexture::SetActive(&texture));
    EXPECT_TRUE(texture.IsCreated()) << "made on first use as a target";
    EXPECT_FALSE(RenderTexture::SetActive(&texture)) << "the same target again changes nothing";
    int viewport[4];
    m_Device->GetViewport(viewport);
    // The viewport follows the active texture's width of 32.
    EXPECT_EQ(viewport[2], 32);

    LogCapture log;
    texture.SetWidth(64);
    texture.SetHeight(64);
    texture.SetDepthFormat(0);
    texture.SetColorFormat(4);
    texture.SetCubemap(true);
    // Each of the five changes is refused with its own message, and the texture keeps width 32 and
    // colour format 0.
    EXPECT_EQ(log.Count(), 5u);
    EXPECT_TRUE(log.Contains("Resizing of render texture that is loaded not supported!"));
    EXPECT_TRUE(log.Contains("Changing format of render texture that is loaded not supported!"));
    EXPECT_EQ(texture.GetDataWidth(), 32);
    EXPECT_EQ(texture.GetColorFormat(), 0);

    // Releasing the active texture warns twice and leaves the screen as the target.
    texture.Release();
    EXPECT_TRUE(log.Contains("Releasing render texture that is set to be RenderTexture.active!"));
    EXPECT_TRUE(log.Contains("RenderTexture warning: Destroying active render texture. Switching to main context."));
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    EXPECT_EQ(m_Device->GetActiveRenderColorSurface(), nullptr) << "the screen is the target";
    EXPECT_FALSE(texture.IsCreated());

    // Destroying the texture being drawn into warns once and turns to the screen; an inactive one goes quietly.
    RenderTexture& destroyed = NewTexture(32, 32);
    ASSERT_TRUE(RenderTexture::SetActive(&destroyed));
    log.Clear();
    DestroySingleObject(&destroyed);
    // Destroying the active texture logs only the switching warning.
    EXPECT_EQ(log.Count(), 1u) << log.Console();
    EXPECT_TRUE(log.Contains("RenderTexture warning: Destroying active render texture. Switching to main context."));
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    EXPECT_EQ(m_Device->GetActiveRenderColorSurface(), nullptr);
    RenderTexture& idle = NewTexture(32, 32);
    ASSERT_TRUE(idle.Create());
    log.Clear();
    DestroySingleObject(&idle);
    // A created texture that is not active is destroyed without any message.
    EXPECT_EQ(log.Count(), 0u) << log.Console();

    // A cube map gets no colour surface on this device but keeps its depth buffer: the screen is bound for it.
    RenderTexture& cube = NewTexture(16, 16, true, true);
    // Create succeeds for the cube map even though no colour surface is made.
    EXPECT_TRUE(cube.Create());
    EXPECT_EQ(cube.GetColorSurface(), nullptr);
    EXPECT_NE(cube.GetDepthSurface(), nullptr);
}

TEST_F(RenderTextureTest, ACameraDrawsIntoATextureThatAQuadOnTheScreenShows)
{
    // Far to the side, a red cube in front of a camera that draws into the texture on green.
    RenderTexture& texture = NewTexture(64, 64);
    Material* red = MakeMaterial(*MakeShader(kUnlitColor));
    // At x = 100 the red cube lies outside the screen camera's view and is seen only by the
    // offscreen camera beside it.
    NewCube(Vector3f(100, 0, 0), 1.0F, red);
    Camera& offscreen = NewCamera(Vector3f(100, 0, -5), ColorRGBAf(0, 1, 0, 1));
    offscreen.SetTargetTexture(&texture);
    // The screen camera sees one big cube whose front face shows the texture.
    Material* screen = MakeMaterial(*MakeShader(kUnlitTexture));
    screen->SetTexture(ShaderPropertyName::Init("_MainTex"), &texture);
    NewCube(Vector3f(0, 0, 0), 4.0F, screen);
    Camera& camera = NewCamera(Vector3f(0, 0, -3), ColorRGBAf(0, 0, 1, 1));
    // One update serves both cameras, since Draw does not update renderers.
    Renderer::UpdateAllRenderers();

    // The offscreen camera draws first so that the texture holds its image before the screen
    // camera samples it; its target stays active until the screen camera's render sets the screen
    // back.
    Draw(offscreen);
    EXPECT_EQ(RenderTexture::GetActive(), &texture);
    Draw(camera);
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    const std::vector<int> centre = Pixel(kSize / 2, kSize / 2);
    // The middle of the screen shows the middle of the texture, where the red cube is.
    EXPECT_GT(centre[0], 200) << "the red cube in the middle of the texture";
    EXPECT_LT(centre[1], 40);
    const std::vector<int> corner = Pixel(3, 3);
    EXPECT_LT(corner[0], 40) << "the texture's green background";
    EXPECT_GT(corner[1], 200);
    EXPECT_LT(corner[2], 40);
}

TEST_F(RenderTextureTest, ThePoolLendsReturnedTexturesAgainAndAgesThemOut)
{
    // The pool must be set up before RenderBufferManager::Get is used.
    InitializeRenderBufferManager();
    RenderBufferManager& pool = *RenderBufferManager::Get();
    RenderTexture* first = pool.GetTempBuffer(256, 256, 2, 0);
    RenderTexture* second = pool.GetTempBuffer(256, 256, 2, 0);
    ASSERT_NE(first, nullptr);
    // Names count up in the order the pool made the textures.
    EXPECT_STREQ(first->GetName(), "TempBuffer 1");
    EXPECT_STREQ(second->GetName(), "TempBuffer 2");
    EXPECT_EQ(first->GetHideFlags(), 4);
    first->SetWrapMode(0);
    first->SetFilterMode(0);
    pool.ReleaseTempBuffer(first);
    // A request that differs in the power-of-two flag gets a different texture, leaving the
    // returned one in the pool.
    EXPECT_NE(pool.GetTempBuffer(256, 256, 2, 0, false, true), first) << "another power-of-two flag";
    RenderTexture* again = pool.GetTempBuffer(256, 256, 2, 0);
    // The same request as before gets the returned texture back.
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->GetWrapMode(), 1);
    // Lending again resets the wrap and filter modes changed before the return, back to 1.
    EXPECT_EQ(again->GetFilterMode(), 1) << "settings reset";

    {
        LogCapture log;
        pool.ReleaseTempBuffer(again);
        pool.ReleaseTempBuffer(again);
        // The second release of the same texture is refused with this message, logged once.
        EXPECT_TRUE(log.Contains("Attempting to release RenderTexture that were not gotten as a temp buffer"));
        EXPECT_EQ(log.Count(), 1u);
    }
    // A width of -1 asks for the camera's size; with no camera rendering there is none, and the
    // pool returns null.
    EXPECT_EQ(pool.GetTempBuffer(-1, 64, 0, 0), nullptr) << "no camera renders";

    // Asked for again in the 15th frame after its return: lent again; then 16 frames unused: destroyed.
    const int instanceID = first->GetInstanceID();
    // Fifteen collections after the return, the texture is still there to be lent.
    for (int frame = 0; frame < 15; ++frame)
        pool.GarbageCollect();
    ASSERT_EQ(pool.GetTempBuffer(256, 256, 2, 0), first);
    pool.ReleaseTempBuffer(first);
    // After being returned again it survives fifteen collections, and the sixteenth destroys it.
    for (int frame = 0; frame < 15; ++frame)
        pool.GarbageCollect();
    EXPECT_NE(InstanceIDToObject(instanceID), nullptr);
    pool.GarbageCollect();
    EXPECT_EQ(InstanceIDToObject(instanceID), nullptr);
}

namespace
{
// Image filters that write down what they were given, and one that tints with a blit.
struct FilterLog
{
    // Source and destination of each filter call, in the order the calls came.
    std::vector<std::pair<RenderTexture*, RenderTexture*>> calls;
    // The order value RecordedOrder reports for each component.
    std::map<Object*, int> orders;
    // The components in the order their filters ran.
    std::vector<Object*> called;
    // Material TintFilter blits through; set by the test that uses it.
    Material* tint = nullptr;
};
// Filter callbacks are plain function pointers with no user data, so they share this global.
FilterLog gFilterLog;

void RecordFilter(Object* component, RenderTexture* source, RenderTexture* destination)
{
    gFilterLog.calls.emplace_back(source, destination);
    gFilterLog.called.push_back(component);
}
int RecordedOrder(Object* component)
{
    // operator[] inserts and returns 0 for a component with no recorded order.
    return gFilterLog.orders[component];
}
void TintFilter(Object*, RenderTexture* source, RenderTexture* destination)
{
    Graphics::Blit(source, destination, *gFilterLog.tint, -1);
}
int NoOrder(Object*)
{
    return 0;
}
} // namespace

TEST_F(RenderTextureTest, ImageFiltersRunInOrderBetweenTwoTemporaryTexturesAndEndOnTheTarget)
{
    InitializeRenderBufferManager();
    // Clears what an earlier test left in the global log.
    gFilterLog = FilterLog();
    Camera& camera = NewCamera(Vector3f(0, 0, -5), ColorRGBAf(0, 0, 0, 1));
    // Prepare sizes the first temporary from the current camera's viewport.
    m_RenderManager->SetCurrentCamera(&camera);
    Object* first = &NewObject("First", {});
    Object* second = &NewObject("Second", {});
    Object* third = &NewObject("Third", {});
    // Third has the lowest order and runs first; first and second share order 5 and keep the order
    // they were added in.
    gFilterLog.orders = {{first, 5}, {second, 5}, {third, 1}};
    ImageFilters filters;
    for (Object* component : {first, second, third})
        filters.AddImageFilter(ImageFilter{component, &RecordFilter, &RecordedOrder});

    RenderTexture& target = NewTexture(16, 16);
    filters.Prepare(false);
    // After Prepare, the source texture is the temporary the camera would draw into.
    RenderTexture* temporary = filters.GetSourceTexture();
    ASSERT_NE(temporary, nullptr);
    EXPECT_EQ(temporary->GetDataWidth(), kSize) << "the camera's viewport";
    filters.DoRender(&target, false);
    // Three filters pass the image along: third writes the source into a spare, first writes the
    // spare back into the source, and second writes the source into the target.
    EXPECT_EQ(gFilterLog.called, (std::vector<Object*>{third, first, second})) << "order 1 first; equal orders kept";
    ASSERT_EQ(gFilterLog.calls.size(), 3u);
    RenderTexture* spare = gFilterLog.calls[0].second;
    EXPECT_EQ(gFilterLog.calls[0], std::make_pair(temporary, spare));
    EXPECT_EQ(gFilterLog.calls[1], std::make_pair(spare, temporary));
    EXPECT_EQ(gFilterLog.calls[2], std::make_pair(temporary, &target));
    // DoRender hands the source back, so none is left afterwards.
    EXPECT_EQ(filters.GetSourceTexture(), nullptr);
    // Both temporaries went back to the pool: the next two requests get them again.
    RenderBufferManager& pool = *RenderBufferManager::Get();
    EXPECT_EQ(pool.GetTempBuffer(-1, -1, 2, 0), temporary);
    EXPECT_EQ(pool.GetTempBuffer(-1, -1, 0, 0), spare);

    // A filter is removed by giving the same component and functions it was added with.
    filters.RemoveImageFilter(ImageFilter{first, &RecordFilter, &RecordedOrder});
    filters.RemoveImageFilter(ImageFilter{second, &RecordFilter, &RecordedOrder});
    gFilterLog.calls.clear();
    filters.Prepare(false);
    // With one filter and no target, it writes straight from the source to null and needs no
    // spare.
    filters.DoRender(nullptr, false);
    ASSERT_EQ(gFilterLog.calls.size(), 1u) << "one filter: no spare";
    EXPECT_EQ(gFilterLog.calls[0].second, nullptr);
}

TEST_F(RenderTextureTest, ACameraWithAFilterDrawsThroughItOntoTheScreen)
{
    InitializeRenderBufferManager();
    gFilterLog = FilterLog();
    // The filter adds blue to what the camera drew: a red cube on black.
    gFilterLog.tint = MakeMaterial(*MakeShader(
        "Shader \"Test/Tint\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} } SubShader { Pass { ZTest Always "
        "Cull Off ZWrite Off SetTexture [_MainTex] { constantColor (0, 0, 1, 0) combine texture + constant } } } }"));
    NewCube(Vector3f(0, 0, 0), 1.0F, MakeMaterial(*MakeShader(kUnlitColor)));
    Camera& camera = NewCamera(Vector3f(0, 0, -5), ColorRGBAf(0, 0, 0, 1));
    // The camera itself is the filter's component, and NoOrder gives every filter order 0.
    camera.AddImageFilter(ImageFilter{&camera, &TintFilter, &NoOrder});
    Renderer::UpdateAllRenderers();
    Draw(camera);
    // The red cube plus blue shows as magenta in the centre.
    const std::vector<int> centre = Pixel(kSize / 2, kSize / 2);
    EXPECT_GT(centre[0], 200);
    EXPECT_GT(centre[2], 200) << "red and blue";
    const std::vector<int> corner = Pixel(2, 2);
    EXPECT_LT(corner[0], 40);
    EXPECT_GT(corner[2], 200) << "the background took the blue too";

    LogCapture log;
    // The tint shader has only one pass, so pass 2 is refused with this message.
    Graphics::Blit(nullptr, nullptr, *gFilterLog.tint, 2);
    EXPECT_TRUE(log.Contains("Invalid pass number for Graphics.Blit"));
    // Removes the filter so the camera no longer blits through the tint.
    camera.RemoveImageFilter(ImageFilter{&camera, &TintFilter, &NoOrder});
}

TEST_F(RenderTextureTest, AGrabPassShowsWhatWasDrawnBehindTheObject)
{
    InitializeRenderBufferManager();
    // A red cube up and to the right, and in front of everything a big cube whose grab pass copies the screen
    // and whose next pass draws that copy where it lies on the screen, adding green.
    NewCube(Vector3f(1, 1, 0), 1.0F, MakeMaterial(*MakeShader(kUnlitColor)));
    // The Transparent queue makes the glass cube draw after the red opaque cube, so the grab pass
    // copies a screen that already holds it.
    Shader* glass = MakeShader("Shader \"Test/Glass\" { SubShader { Tags { Queue = Transparent } GrabPass { } "
                               "Pass { SetTexture [_GrabTexture] { constantColor (0, 1, 0, 0) "
                               "combine texture + constant } } } }");
    // The grab pass counts as a pass of its own, giving two.
    ASSERT_EQ(glass->GetRuntimeShader()->GetSubShader(0).GetPassCount(), 2) << "the grab pass is supported";
    NewCube(Vector3f(0, 0, 0), 4.0F, MakeMaterial(*glass));
    Camera& camera = NewCamera(Vector3f(0, 0, -5), ColorRGBAf(0, 0, 1, 1));
    Renderer::UpdateAllRenderers();
    Draw(camera);

    // A pixel where the red cube lies behind the glass shows red plus green.
    const std::vector<int> behindRed = Pixel(43, 43);
    EXPECT_GT(behindRed[0], 200) << "the grabbed red cube, plus green";
    EXPECT_GT(behindRed[1], 200);
    EXPECT_LT(behindRed[2], 40);
    // A pixel where only background lies behind the glass shows blue plus green.
    const std::vector<int> behindBackground = Pixel(21, 21);
    EXPECT_LT(behindBackground[0], 40) << "the grabbed blue background, plus green";
    EXPECT_GT(behindBackground[1], 200);
    EXPECT_GT(behindBackground[2], 200);

    // The texture matrix maps clip space onto the texture, upright on this device.
    const ShaderKit::TexEnv* env = ShaderKit::GetGlobalProperties().GetTexEnv(ShaderPropertyName::Init("_GrabTexture"));
    ASSERT_NE(env, nullptr);
    EXPECT_EQ(env->GetTexGen(), 3);
    Matrix4x4f bias;
    for (float& element : bias.m_Data)
        element = 0.0F;
    // The bias maps each clip-space coordinate c to 0.5 * c + 0.5, so -1 goes to 0 and 1 goes to
    // 1.
    bias.Get(0, 0) = bias.Get(1, 1) = bias.Get(2, 2) = 0.5F;
    bias.Get(0, 3) = bias.Get(1, 3) = bias.Get(2, 3) = 0.5F;
    bias.Get(3, 3) = 1.0F;
    Matrix4x4f expected;
    // Bias times the camera's projection is the expected texture matrix, with no flip of y.
    MultiplyMatrices4x4(&expected, &bias, &camera.GetProjectionMatrix());
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(env->GetMatrix()[i], expected[i]) << i;
    // Releases the grab texture so that later tests start without it.
    ShaderKit::ReleaseGrabTexture();
}
