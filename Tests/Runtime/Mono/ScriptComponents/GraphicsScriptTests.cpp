// Scripts create textures, write their pixels and upload them, and read the screen's size.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "External/shaderkit/Library/ShaderPropertyName.h"
#include "Platform/GLES/GLESContext.h"
#include "Platform/ImageKit/ImageCodecs.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Filters/Deformation/SkinnedMeshRenderer.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Filters/Particles/ParticleEmitter.h"
#include "Runtime/GfxDevice/GfxCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureFormat.h"
#include "Runtime/GfxDevice/opengles/RenderSurfaceGLES.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/CaptureScreenshot.h"
#include "Runtime/Misc/ComponentUtility.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/ScreenManager.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/MonoCall.h"
#include "Runtime/Mono/MonoConversions.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/WrapperConversion.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Runtime/Mono/ScriptComponents/ScriptTestHost.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Arguments: engine objects go as their wrappers, values by address.
MonoObject* CallGraphicsProbe(const char* method, std::vector<void*> arguments = {})
{
    // The probe method is looked up by name and by the number of arguments passed, so the list
    // must match the script method's parameter count exactly. The arguments reach the runtime as
    // an array of pointers.
    MonoMethod* probe = mono_class_get_method_from_name(GetScriptTestClass("GraphicsProbe"), method,
                                                        static_cast<int>(arguments.size()));
    // A missing method fails the test, but the helper still returns null rather than calling
    // through a null method, so each caller's own null check reports it.
    EXPECT_NE(probe, nullptr) << method;
    // An empty argument list is passed as null instead of the data pointer of an empty vector.
    return probe ? CallStaticMonoMethod(probe, arguments.empty() ? nullptr : arguments.data()) : nullptr;
}

std::string ProbeText(const char* method, std::vector<void*> arguments = {})
{
    // Probe methods that return text join several results with '|', so one string comparison
    // checks all of them in order.
    return MonoStringToStdString(reinterpret_cast<MonoString*>(CallGraphicsProbe(method, std::move(arguments))));
}

std::string Pixel(const uint8_t* rgba)
{
    // Prints four bytes in memory order as decimals, e.g. bytes {0, 255, 0, 255} give 0,255,0,255.
    // For ARGB data the first number is therefore alpha.
    return std::to_string(rgba[0]) + "," + std::to_string(rgba[1]) + "," + std::to_string(rgba[2]) + "," +
           std::to_string(rgba[3]);
}

class GraphicsScriptTest : public ScriptTest
{
protected:
    void TearDown() override
    {
        // Assets are looked up again by instance ID, so any that a test already destroyed are
        // skipped rather than destroyed twice. The base class's teardown runs after them.
        for (int instanceID : m_Assets)
            if (Object* object = InstanceIDToObject(instanceID))
                DestroySingleObject(object);
        ScriptTest::TearDown();
    }

    // A material of a shader with a main colour and a main texture, named "Test/Lit" after it.
    Material& MakeLitMaterial()
    {
        // The shader is kept for teardown along with the material. Its script declares _Color
        // defaulting to opaque red and _MainTex defaulting to white, the two properties the later
        // tests read and set.
        auto* shader = Keep(static_cast<Shader*>(Produce(ClassID(Shader), 0, nullptr, kCreateObjectDefault)));
        shader->SetScript("Shader \"Test/Lit\" { Properties { _Color (\"Color\", Color) = (1, 0, 0, 1) "
                          "_MainTex (\"Base\", 2D) = \"white\" }\n SubShader { Pass { } } }");
        // The material is built from the shader just parsed, so SetScript has to come before this.
        return *Keep(Material::CreateMaterial(*shader, 0));
    }

    template <class T> T* Keep(T* object)
    {
        // Only the instance ID is stored, not the pointer, so TearDown can tell whether the object
        // still exists.
        m_Assets.push_back(object->GetInstanceID());
        return object;
    }

private:
    std::vector<int> m_Assets;
};
} // namespace

TEST_F(GraphicsScriptTest, ScriptsWritePixelsAndRebuildMipLevels)
{
    LogCapture capture;
    // The probe makes and paints the texture. Nothing keeps it, so the test destroys it itself at
    // the end.
    Texture2D* texture = WrapperToObjectOrNull<Texture2D>(CallGraphicsProbe("Paint"));
    ASSERT_NE(texture, nullptr) << capture.Console();
    ASSERT_TRUE(texture->HasImageData());
    EXPECT_TRUE(texture->IsReadable());
    const uint8_t* level0 = texture->GetRawImageData();
    // Mip offsets for a 4 x 2 RGBA32 texture: level 0 is 4 * 2 * 4 = 32 bytes, level 1 (2 x 1)
    // starts there and is 8 bytes, so level 2 (1 x 1) starts at byte 40.
    const uint8_t* level1 = level0 + 4 * 2 * 4;
    const uint8_t* level2 = level1 + 2 * 1 * 4;
    EXPECT_EQ(Pixel(level0), "0,255,0,255");
    EXPECT_EQ(Pixel(level0 + 4), "255,0,0,255");
    EXPECT_EQ(Pixel(level0 + 7 * 4), "255,0,0,255");
    // Level 1 averages 2 x 2 blocks of level 0: the green pixel shows in the first one only.
    EXPECT_GT(level1[1], 0);
    // The second 2 x 2 block of level 0 holds no green, so its average is pure red.
    EXPECT_EQ(Pixel(level1 + 4), "255,0,0,255");
    // Blue cannot come from averaging red and green, so level 2 holds pixels the script wrote to
    // it directly.
    EXPECT_EQ(Pixel(level2), "0,0,255,255");
    // Painting, rebuilding and applying must log nothing at all.
    EXPECT_EQ(capture.Count(), 0u) << capture.Console();
    DestroySingleObject(texture);
}

TEST_F(GraphicsScriptTest, ScriptsSwitchParticleEmission)
{
    // Created with a Transform and an ellipsoid emitter, which emits from the start as the
    // assertion below requires.
    GameObject& effect = CreateGameObject("Sparks", {"Transform", "EllipsoidParticleEmitter"});
    ParticleEmitter& emitter = *FindComponentOfClass<ParticleEmitter>(effect);
    ASSERT_TRUE(emitter.IsEmitting());
    MonoObject* wrapper = GetManagedWrapper(&effect);
    // The flag goes by address, and the same variable is reused so each call reads its current
    // value: off first, then on.
    bool on = false;
    CallGraphicsProbe("Emit", {wrapper, &on});
    EXPECT_FALSE(emitter.IsEmitting());
    on = true;
    CallGraphicsProbe("Emit", {wrapper, &on});
    EXPECT_TRUE(emitter.IsEmitting());
    DestroyObjectImmediate(&effect, true);
}

TEST_F(GraphicsScriptTest, ScriptsReadTextureAndScreenSizes)
{
    // The screen manager's size is set first so the last part of the probe's answer is known in
    // advance: 320x480.
    GetScreenManager().SetSize(320, 480);
    EXPECT_EQ(ProbeText("Sizes"), "5x3|5|320x480");
}

// Bad sizes and formats leave no texture behind; a texture that gave up its pixels refuses edits.
TEST_F(GraphicsScriptTest, ScriptsGetExceptionsForRefusedTextureWork)
{
    LogCapture capture;
    // Both refused edits on the texture named Sealed report the same message, so it is built once
    // and used twice below.
    const std::string notReadable = "OxbelException:Texture 'Sealed' is not readable, the texture memory can not be "
                                    "accessed from scripts. You can make the texture readable in the Texture Import "
                                    "Settings.";
    EXPECT_EQ(ProbeText("Refusals"), "OxbelException:Failed to create texture because of invalid parameters.|"
                                     "OxbelException:Failed to create texture because of invalid parameters.|0|" +
                                         notReadable + "|" + notReadable)
        << capture.Console();
}

TEST_F(GraphicsScriptTest, ApplyingACompressedTextureUploadsWithoutRebuildingMipLevels)
{
    LogCapture capture;
    // The probe answers applied once Apply has returned; only the log shows whether mip levels
    // were rebuilt on the way.
    EXPECT_EQ(ProbeText("ApplyCompressed"), "applied");
    EXPECT_FALSE(capture.Contains("Rebuilding mipmaps")) << capture.Console();
}

TEST_F(GraphicsScriptTest, ScriptsBuildMeshes)
{
    LogCapture capture;
    Mesh* mesh = WrapperToObjectOrNull<Mesh>(CallGraphicsProbe("BuildQuad"));
    ASSERT_NE(mesh, nullptr) << capture.Console();
    EXPECT_EQ(capture.Count(), 0u) << capture.Console();
    // Four vertices and six indices: the quad is two triangles over shared vertices.
    EXPECT_EQ(mesh->GetVertexCount(), 4);
    EXPECT_EQ(mesh->GetUV().size(), 4u);
    ASSERT_EQ(mesh->GetColors().size(), 4u);
    // Colours are compared as bytes, so this green component is 128 out of 255.
    EXPECT_EQ(mesh->GetColors()[2].g, 128);
    ASSERT_EQ(mesh->GetSubMeshCount(), 1);
    EXPECT_EQ(mesh->GetSubMesh(0).indexCount, 6u);
    ASSERT_EQ(mesh->GetNormals().size(), 4u);
    EXPECT_FLOAT_EQ(mesh->GetNormals()[0].z, -1.0F);
    // Bounds come from the vertices: a quad spanning 0 to 1 on x and y has centre x 0.5 and
    // half-size y 0.5.
    EXPECT_FLOAT_EQ(mesh->GetBounds().GetCenter().x, 0.5F);
    EXPECT_FLOAT_EQ(mesh->GetBounds().GetExtent().y, 0.5F);
    DestroySingleObject(mesh);
}

// Refused edits are reported and change nothing; a null vertex array raises.
TEST_F(GraphicsScriptTest, ScriptsGetRefusedMeshEditsReported)
{
    LogCapture capture;
    EXPECT_EQ(ProbeText("MeshRefusals"), "65535|65535|NullReferenceException:|4|0") << capture.Console();
    // Every message in this list must appear somewhere in the log; their order is not checked.
    for (const char* message :
         {"Mesh.vertices is too large. A mesh may not have more than 65000 vertices.",
          "Mesh.uv is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.",
          "Mesh.colors is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.",
          "Mesh.boneWeights is out of bounds. The supplied array needs to be the same size as the Mesh.vertices "
          "array.",
          "Failed setting triangles. Some indices are referencing out of bounds vertices."})
        EXPECT_TRUE(capture.Contains(message)) << message << "\n" << capture.Console();
}

// Bone indices past the bind poses (or negative) would be read outside them when skinning.
TEST_F(GraphicsScriptTest, BoneWeightsMustReferToBindPoses)
{
    // Bone 1 passes and bone 2 fails, so the probe's mesh has two bind poses, indices 0 and 1. The
    // case -1 checks the lower bound.
    const struct
    {
        int bone;
        bool accepted;
    } kCases[] = {{1, true}, {2, false}, {-1, false}};
    for (const auto& c : kCases)
    {
        // A fresh capture for each case keeps each case's log apart from the others.
        LogCapture capture;
        // Copied into a local because the probe takes its argument by address and c is const.
        int bone = c.bone;
        Mesh* mesh = WrapperToObjectOrNull<Mesh>(CallGraphicsProbe("Skin", {&bone}));
        ASSERT_NE(mesh, nullptr);
        // A refused array is dropped whole: the mesh keeps no weights at all, rather than just the
        // valid ones.
        EXPECT_EQ(mesh->GetBoneWeights().size(), c.accepted ? 4u : 0u) << "bone " << bone;
        EXPECT_EQ(capture.Contains("refers to bone"), !c.accepted) << "bone " << bone << "\n" << capture.Console();
        DestroySingleObject(mesh);
    }
}

TEST_F(GraphicsScriptTest, ScriptsGiveSkinnedMeshRenderersTheirMeshAndBones)
{
    LogCapture capture;
    SkinnedMeshRenderer* renderer = WrapperToObjectOrNull<SkinnedMeshRenderer>(CallGraphicsProbe("SkinnedArm"));
    ASSERT_NE(renderer, nullptr) << capture.Console();
    Mesh* mesh = renderer->GetMesh();
    ASSERT_NE(mesh, nullptr);
    std::vector<std::string> names;
    for (const PPtr<Transform>& bone : renderer->GetBones())
        names.push_back(bone.Get() ? bone->GetGameObject().GetName() : "null");
    // Bones keep the order the script gave them, and an empty slot stays in place as null rather
    // than being removed.
    EXPECT_EQ(names, (std::vector<std::string>{"Lower", "null", "Upper"}));
    // The bones' game objects are destroyed first, skipping the null slot. The mesh is not a
    // component, so it is freed separately at the end.
    for (const PPtr<Transform>& bone : renderer->GetBones())
        if (bone.Get())
            DestroyObjectImmediate(&bone->GetGameObject());
    DestroyObjectImmediate(&renderer->GetGameObject());
    DestroySingleObject(mesh);
}

// Without a render manager a camera renders into a 128 x 128 window.
TEST_F(GraphicsScriptTest, ScriptsConvertThroughCameras)
{
    GameObject& eye = MakeGameObject("Eye");
    Camera* camera = static_cast<Camera*>(AddComponentByName(eye, "Camera"));
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(ProbeText("MainCamera"), "True|True");
    eye.SetTag(5);
    LogCapture capture;
    EXPECT_EQ(ProbeText("CameraConversions", {GetManagedWrapper(camera)}),
              "128x128|64,64,10|0,0,10|0,0,1|0,0|True|True")
        << capture.Console();
    camera->SetOrthographic(true);
    EXPECT_EQ(ProbeText("OrthographicSize", {GetManagedWrapper(camera)}), "96,64,5");
    camera->SetEnabled(false);
    // Disabling the camera leaves the probe's MainCamera answer as it was.
    EXPECT_EQ(ProbeText("MainCamera"), "True|True");
}

TEST_F(GraphicsScriptTest, ScriptsColourLightsAndMaterialsAndSetTheirTextures)
{
    GameObject& lamp = MakeGameObject("Lamp");
    Light* light = static_cast<Light*>(AddComponentByName(lamp, "Light"));
    ASSERT_NE(light, nullptr);
    Material& material = MakeLitMaterial();
    // Reset is called before InitTexture, which then sizes the texture to 2 x 2 RGBA32. Keep makes
    // teardown free it.
    auto* texture = Keep(static_cast<Texture2D*>(Produce(ClassID(Texture2D), 0, nullptr, kCreateObjectDefault)));
    texture->Reset();
    texture->InitTexture(2, 2, kTexFormatRGBA32, 0);
    LogCapture capture;
    EXPECT_EQ(
        ProbeText("Colours", {GetManagedWrapper(light), GetManagedWrapper(&material), GetManagedWrapper(texture)}),
        "0.25,0.5,0.75,1|0,1,0,0.5|0,0,0,0|1,1,1,1|True,True,True")
        << capture.Console();
    // The script's colour reaches the native light: its blue is the 0.75 from the first part of
    // the answer.
    EXPECT_FLOAT_EQ(light->GetColor().b, 0.75F);
    // The colour the material stores is changed too, so a copy of the material keeps it.
    auto saved = material.GetSavedProperties().m_Colors.find(FastPropertyName{ShaderPropertyName::Init("_Color")});
    ASSERT_NE(saved, material.GetSavedProperties().m_Colors.end());
    EXPECT_FLOAT_EQ(saved->second.g, 1.0F);
    // Even though a texture was handed to the probe, the material ends with no main texture.
    EXPECT_EQ(material.GetTexture(ShaderPropertyName::Init("_MainTex")), nullptr);
}

TEST_F(GraphicsScriptTest, ScriptsGiveRenderersMeshesAndMaterials)
{
    GameObject& quad = MakeGameObject("Quad");
    AddComponentByName(quad, "MeshFilter");
    auto* renderer = static_cast<MeshRenderer*>(AddComponentByName(quad, "MeshRenderer"));
    ASSERT_NE(renderer, nullptr);
    // With no material slots left, the script's material assignment has to create a slot, as
    // checked after the call.
    renderer->SetMaterialCount(0);
    Transform* transform = FindComponentOfClass<Transform>(quad);
    // Position 10 on x and scale 2 turn the unit quad's bounds into centre (0.5*2+10, 0.5*2, 0) =
    // 11,1,0 and extents (0.5*2, 0.5*2, 0) = 1,1,0. These are the last two parts of the answer.
    transform->SetPosition(Vector3f(10, 0, 0));
    transform->SetLocalScale(Vector3f(2, 2, 2));
    Material& shared = MakeLitMaterial();
    LogCapture capture;
    // The unit quad's bounds (centre 0.5, 0.5, 0) doubled and moved by 10 along x, whether the renderer draws
    // (its own bounds) or not (the filter's mesh placed by the transform).
    EXPECT_EQ(ProbeText("Renderers", {GetManagedWrapper(renderer), GetManagedWrapper(&shared)}),
              "True|True,True,True,True,Test/Lit (Instance)|1,True,True|False,True|11,1,0,1,1,0|11,1,0,1,1,0")
        << capture.Console();
    EXPECT_EQ(renderer->GetMaterialCount(), 1) << "setting a material on no slots makes one";
    EXPECT_TRUE(renderer->GetEnabled());
    // The filter's mesh came from the probe, so Keep hands it to teardown.
    Mesh* mesh = FindComponentOfClass<MeshFilter>(quad)->GetMesh().Get();
    ASSERT_NE(mesh, nullptr);
    Keep(mesh);
    EXPECT_EQ(capture.Count(), 0u) << capture.Console();
}

TEST_F(GraphicsScriptTest, ScriptsAskForScreenshotsInsideTheDocumentsFolder)
{
    LogCapture capture;
    ProbeText("Screenshot", {ManagedString("../outside.png")});
    EXPECT_TRUE(capture.Contains("must be a path inside the documents folder")) << capture.Console();
    // Cleared so that the next request's log is checked on its own.
    capture.Clear();
    ProbeText("Screenshot", {ManagedString("shot.png")});
    EXPECT_EQ(capture.Count(), 0u) << capture.Console();
    // This host has no window: the queued request is attempted at the end of the frame and reported.
    ProcessPendingScreenshot();
    EXPECT_TRUE(capture.Contains("Failed to capture screen shot")) << capture.Console();
}

TEST_F(GraphicsScriptTest, ScriptsReadTheRenderTargetIntoTextures)
{
    std::string error;
    // An 8 x 8 offscreen context. On failure, the reason is written to error.
    std::unique_ptr<GLESContext> context = GLESContext::CreateHeadless(8, 8, &error);
    ASSERT_NE(context, nullptr) << error;
    // The caps are reset to their defaults before the device is created.
    GetGraphicsCaps() = GfxCaps();
    std::unique_ptr<GfxDevice> device(GfxDevice::Create());
    // Installed globally so the engine code the probe calls draws and reads through this device.
    SetGfxDevice(device.get());
    device->SetViewport(0, 0, 8, 8);
    // Clears the whole 8 x 8 target to opaque blue, the colour expected in most of the read-back
    // pixels.
    device->Clear(kGfxClearColor, ColorRGBAf(0, 0, 1, 1), 1.0F, 0);
    LogCapture capture;
    Texture2D* texture = WrapperToObjectOrNull<Texture2D>(CallGraphicsProbe("ReadBack"));
    // Graphics state is torn down before any ASSERT can return early. The device is unset before
    // it is destroyed, and the GLES render surfaces are reset before their context goes.
    SetGfxDevice(nullptr);
    device.reset();
    ResetRenderSurfacesGLES();
    context.reset();
    ASSERT_NE(texture, nullptr) << capture.Console();
    EXPECT_EQ(capture.Count(), 0u) << capture.Console();
    const uint8_t* pixels = texture->GetRawImageData();
    const struct
    {
        int x, y;
        const char* rgba;
    } kCases[] = {{0, 0, "255,0,0,255"}, {1, 1, "0,0,255,255"}, {2, 2, "0,0,255,255"},
                  {3, 2, "255,0,0,255"}, {3, 3, "0,0,255,255"}, {0, 3, "255,0,0,255"}};
    // The texture is 4 pixels wide, so (x, y) is at byte (y * 4 + x) * 4; e.g. (3, 2) is at (8 +
    // 3) * 4 = 44. Blue is the cleared colour, and the red pixels are ones the clear did not set.
    for (const auto& c : kCases)
        EXPECT_EQ(Pixel(pixels + (c.y * 4 + c.x) * 4), c.rgba) << c.x << "," << c.y;
    DestroySingleObject(texture);
}

TEST_F(GraphicsScriptTest, ScriptsEncodeTexturesAsPNG)
{
    LogCapture capture;
    auto* png = reinterpret_cast<MonoArray*>(CallGraphicsProbe("EncodePainted"));
    ASSERT_NE(png, nullptr) << capture.Console();
    std::vector<uint8_t> argb;
    // The decoder asks the callback for a buffer once it knows the size. Returning null for
    // anything but 4 x 2 makes decoding fail, so a wrong size fails this assertion.
    ASSERT_TRUE(DecodePNG(static_cast<const uint8_t*>(GetMonoArrayElements(png, 1)),
                          static_cast<size_t>(GetMonoArrayLength(png)),
                          [&](int width, int height)
                          {
                              argb.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
                              return width == 4 && height == 2 ? argb.data() : nullptr;
                          }));
    // ARGB, bottom row first: the green pixel, then red ones.
    EXPECT_EQ(Pixel(&argb[0]), "255,0,255,0");
    EXPECT_EQ(Pixel(&argb[4]), "255,255,0,0");
    EXPECT_EQ(capture.Count(), 0u) << capture.Console();
    // For a compressed texture, both the probe's True answer and the log message are required.
    EXPECT_EQ(ProbeText("EncodeCompressed"), "True");
    EXPECT_TRUE(capture.Contains("cannot be encoded as PNG")) << capture.Console();
}
