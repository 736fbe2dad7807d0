/*
 * Checks, on a recording device, what the GUI clip material sets up when a texture is drawn inside
 * a clip group. SetUp builds the clip shader, a material on it and a 1 x 1 texture, then
 * initialises the GUI clip texture. It clears the recorder last, so only the test's own calls are
 * seen. The test opens the clip state, scales the GUI matrix, pushes a group, draws and closes
 * everything again. It then walks the recorded calls, tracking the active unit and matrix mode, to
 * find what unit 1 was given.
 */
#include "Tests/Runtime/GfxDevice/RecordingDeviceFixture.h"

#include <vector>

#include "External/shaderkit/Library/PropertySheet.h"
#include "External/shaderkit/Library/ShaderKitState.h"
#include "External/shaderkit/Library/ShaderPropertyName.h"
#include "External/shaderkit/Library/TexEnv.h"
#include "Runtime/Camera/RenderLayers/DrawGUITexture.h"
#include "Runtime/GUI/GUIClipState.h"
#include "Runtime/GUI/GUIDrawingState.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Runtime/Misc/AssetsTestSupport.h"
#include "Tools/DataBuilder/Builder/BuiltinShaders.h"

namespace
{
// Given both as the event's type and as the type argument of every clip-state call in the test.
const int kRepaint = 7;

// The GUI's clip material on the recording device, with the GUI's clip texture.
class GUIClipTextureTest : public RecordingDeviceFixture
{
protected:
    void SetUp() override
    {
        // Engine classes are set up before the device fixture, because the objects made below need
        // their classes registered.
        SetUpEngineClassesOnce();
        RecordingDeviceFixture::SetUp();
        InitShaderKit();
        m_Shader = Make<Shader>();
        m_Shader->SetScript(FindBuiltinShaderText("Internal-GUITextureClip.shader"));
        m_Material = Material::CreateMaterial(*m_Shader, 0);
        m_Made.push_back(m_Material);
        m_Texture = Make<Texture2D>();
        m_Texture->InitTexture(1, 1, kTexFormatRGBA32, 0);
        m_Texture->UploadTexture(false);
        // The clip texture is a global shader property; the test reads its ID back from the global
        // property sheet.
        InitializeGUIClipTexture();
        // Cleared last, so that uploads and set-up calls above are not mistaken for the draw's
        // calls.
        recorder.Clear();
    }
    void TearDown() override
    {
        // An ASSERT that fails returns before Pop and End, so a begun clip state is closed here;
        // without this the next test would start inside a group.
        GetGUIClipState().EndThroughException();
        for (Object* object : m_Made)
            DestroySingleObject(object);
        // The clip texture was made on this test's device.
        std::vector<Object*> textures;
        // Textures not in m_Made, such as the clip texture, are found by class and destroyed too.
        FindObjectsOfType(ClassID(Texture2D), &textures);
        for (Object* texture : textures)
            DestroySingleObject(texture);
        // The drawing state is shared and global; it is put back to a default-built one.
        GetGUIDrawingState() = GUIDrawingState();
        Shader::CleanupClass();
        RecordingDeviceFixture::TearDown();
    }
    template <class T> T* Make()
    {
        // Each made object is Reset and recorded in m_Made, so TearDown destroys it.
        auto* object = static_cast<T*>(Produce(T::GetClassIDStatic(), 0, nullptr, kCreateObjectDefault));
        object->Reset();
        m_Made.push_back(object);
        return object;
    }

    std::vector<Object*> m_Made;
    Shader* m_Shader = nullptr;
    Material* m_Material = nullptr;
    Texture2D* m_Texture = nullptr;
};
} // namespace

// What a GUI texture drawn in a group under a scaled GUI matrix sets up: the second unit samples the clip texture
// at the drawn positions, carried by the view matrix (as text is) and mapped by the clip rectangle's matrix, in the
// group's own space; the device's scissor is not touched.
TEST_F(GUIClipTextureTest, TheClipTextureIsSampledAtTheDrawnPositionsInTheGroupsSpaceWithoutAScissor)
{
    const int clipTexture =
        ShaderKit::GetGlobalProperties().GetTexEnv(ShaderPropertyName::Init("_GUIClipTexture"))->GetTextureIDInUse();
    ASSERT_NE(clipTexture, 0);
    GUIClipState& clips = GetGUIClipState();
    InputEvent event{};
    event.type = kRepaint;
    clips.Begin(event, kRepaint);
    Matrix4x4f scale;
    scale.SetScale(Vector3f(2, 2, 1));
    clips.SetMatrix(event, kRepaint, scale);
    // The group is pushed in GUI space under the scale of 2. The texture matrix is still expected
    // from a rectangle at (0, 0) of the same 20 x 16 size, the group's own space.
    clips.Push(event, kRepaint, Rectf(6, 6, 20, 16), Vector2f(0, 0), Vector2f(0, 0), false);
    Matrix4x4f view;
    view.SetTranslate(Vector3f(3, 4, 0));
    device->SetViewMatrix(view);
    // A plain texture with no borders is two triangles.
    EXPECT_EQ(DrawGUITexture(Rectf(-5, -5, 40, 40), m_Texture, 0, 0, 0, 0, ColorRGBA32(255, 255, 255, 255), m_Material),
              2);
    clips.Pop(event, kRepaint);
    clips.End(kRepaint);

    EXPECT_FALSE(recorder.Has("Scissor")) << recorder.Dump();
    EXPECT_FALSE(recorder.Has("Enable", {gl::SCISSOR_TEST}));
    // The expected texture matrix is the clip rectangle's matrix times the view matrix set just
    // before drawing.
    const Matrix4x4f expected = CalculateGUIClipTextureMatrix(Rectf(0, 0, 20, 16)) * view;
    int activeUnit = 0, clientUnit = 0;
    bool textureMode = false, bound = false, positions = false;
    std::vector<float> loaded;
    // Later calls overwrite earlier ones, so each flag and the loaded matrix reflect the last
    // matching call. Units are taken as offsets from TEXTURE0, so unit 1 is the second unit.
    for (const RecordingGLES::Call& call : recorder.Calls())
    {
        if (call.name == "ActiveTexture")
            activeUnit = static_cast<int>(call.args[0] - gl::TEXTURE0);
        else if (call.name == "ClientActiveTexture")
            clientUnit = static_cast<int>(call.args[0] - gl::TEXTURE0);
        else if (call.name == "MatrixMode")
            textureMode = call.args[0] == gl::TEXTURE;
        else if (call.name == "BindTexture" && activeUnit == 1)
            bound = call.args[1] == clipTexture;
        else if (call.name == "LoadMatrixf" && textureMode && activeUnit == 1)
            loaded = call.data;
        else if (call.name == "TexCoordPointer" && clientUnit == 1)
            positions = call.args[0] == 3 && call.args[1] == gl::FLOAT;
    }
    EXPECT_TRUE(bound) << "the clip texture on the second unit\n" << recorder.Dump();
    EXPECT_TRUE(positions) << "the second unit's coordinates are the three position floats\n" << recorder.Dump();
    ASSERT_EQ(loaded.size(), 16u) << recorder.Dump();
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(loaded[i], expected[i]) << "texture matrix element " << i;
}
