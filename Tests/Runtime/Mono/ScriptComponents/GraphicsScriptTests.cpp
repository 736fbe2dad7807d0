// Scripts create textures, write their pixels and upload them, and read the screen's size.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Filters/Deformation/SkinnedMeshRenderer.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/ComponentUtility.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Misc/ScreenManager.h"
#include "Runtime/Mono/MonoCall.h"
#include "Runtime/Mono/MonoConversions.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/WrapperConversion.h"
#include "Tests/Runtime/Mono/ScriptComponents/ScriptTestHost.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Arguments: engine objects go as their wrappers, values by address.
MonoObject* CallGraphicsProbe(const char* method, std::vector<void*> arguments = {})
{
    MonoMethod* probe = mono_class_get_method_from_name(GetScriptTestClass("GraphicsProbe"), method,
                                                        static_cast<int>(arguments.size()));
    EXPECT_NE(probe, nullptr) << method;
    return probe ? CallStaticMonoMethod(probe, arguments.empty() ? nullptr : arguments.data()) : nullptr;
}

std::string ProbeText(const char* method, std::vector<void*> arguments = {})
{
    return MonoStringToStdString(reinterpret_cast<MonoString*>(CallGraphicsProbe(method, std::move(arguments))));
}

std::string Pixel(const uint8_t* rgba)
{
    return std::to_string(rgba[0]) + "," + std::to_string(rgba[1]) + "," + std::to_string(rgba[2]) + "," +
           std::to_string(rgba[3]);
}

class GraphicsScriptTest : public ScriptTest
{
};
} // namespace

TEST_F(GraphicsScriptTest, ScriptsWritePixelsAndRebuildMipLevels)
{
    LogCapture capture;
    Texture2D* texture = WrapperToObjectOrNull<Texture2D>(CallGraphicsProbe("Paint"));
    ASSERT_NE(texture, nullptr) << capture.Console();
    ASSERT_TRUE(texture->HasImageData());
    EXPECT_TRUE(texture->IsReadable());
    const uint8_t* level0 = texture->GetRawImageData();
    const uint8_t* level1 = level0 + 4 * 2 * 4;
    const uint8_t* level2 = level1 + 2 * 1 * 4;
    EXPECT_EQ(Pixel(level0), "0,255,0,255");
    EXPECT_EQ(Pixel(level0 + 4), "255,0,0,255");
    EXPECT_EQ(Pixel(level0 + 7 * 4), "255,0,0,255");
    // Level 1 averages 2 x 2 blocks of level 0: the green pixel shows in the first one only.
    EXPECT_GT(level1[1], 0);
    EXPECT_EQ(Pixel(level1 + 4), "255,0,0,255");
    EXPECT_EQ(Pixel(level2), "0,0,255,255");
    EXPECT_EQ(capture.Count(), 0u) << capture.Console();
    DestroySingleObject(texture);
}

TEST_F(GraphicsScriptTest, ScriptsReadTextureAndScreenSizes)
{
    GetScreenManager().SetSize(320, 480);
    EXPECT_EQ(ProbeText("Sizes"), "5x3|5|320x480");
}

// Bad sizes and formats leave no texture behind; a texture that gave up its pixels refuses edits.
TEST_F(GraphicsScriptTest, ScriptsGetExceptionsForRefusedTextureWork)
{
    LogCapture capture;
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
    EXPECT_EQ(ProbeText("ApplyCompressed"), "applied");
    EXPECT_FALSE(capture.Contains("Rebuilding mipmaps")) << capture.Console();
}

TEST_F(GraphicsScriptTest, ScriptsBuildMeshes)
{
    LogCapture capture;
    Mesh* mesh = WrapperToObjectOrNull<Mesh>(CallGraphicsProbe("BuildQuad"));
    ASSERT_NE(mesh, nullptr) << capture.Console();
    EXPECT_EQ(capture.Count(), 0u) << capture.Console();
    EXPECT_EQ(mesh->GetVertexCount(), 4);
    EXPECT_EQ(mesh->GetUV().size(), 4u);
    ASSERT_EQ(mesh->GetColors().size(), 4u);
    EXPECT_EQ(mesh->GetColors()[2].g, 128);
    ASSERT_EQ(mesh->GetSubMeshCount(), 1);
    EXPECT_EQ(mesh->GetSubMesh(0).indexCount, 6u);
    ASSERT_EQ(mesh->GetNormals().size(), 4u);
    EXPECT_FLOAT_EQ(mesh->GetNormals()[0].z, -1.0F);
    EXPECT_FLOAT_EQ(mesh->GetBounds().GetCenter().x, 0.5F);
    EXPECT_FLOAT_EQ(mesh->GetBounds().GetExtent().y, 0.5F);
    DestroySingleObject(mesh);
}

// Refused edits are reported and change nothing; a null vertex array raises.
TEST_F(GraphicsScriptTest, ScriptsGetRefusedMeshEditsReported)
{
    LogCapture capture;
    EXPECT_EQ(ProbeText("MeshRefusals"), "65535|65535|NullReferenceException:|4|0") << capture.Console();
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
    const struct
    {
        int bone;
        bool accepted;
    } kCases[] = {{1, true}, {2, false}, {-1, false}};
    for (const auto& c : kCases)
    {
        LogCapture capture;
        int bone = c.bone;
        Mesh* mesh = WrapperToObjectOrNull<Mesh>(CallGraphicsProbe("Skin", {&bone}));
        ASSERT_NE(mesh, nullptr);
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
    EXPECT_EQ(names, (std::vector<std::string>{"Lower", "null", "Upper"}));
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
    EXPECT_EQ(ProbeText("MainCamera"), "True|True");
}
