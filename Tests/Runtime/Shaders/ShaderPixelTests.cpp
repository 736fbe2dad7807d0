/*
 * Renders through shaders read back from disk rather than built in memory. ShaderProject describes
 * four shaders and a script mapper, and SetUp builds that project, writes it to a temporary
 * folder, drops the in-memory objects and reloads the mapper through a path-name persistent
 * manager rooted at the folder. Draw sets each pass of a shader's first subshader on the headless
 * device, draws a unit quad and returns the centre pixel, which the tests compare with expected
 * colours. White textures serve as the dimension 2 and 5 defaults for the fixture's lifetime.
 * TearDown undoes SetUp in reverse order.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "External/shaderkit/Library/IntShader.h"
#include "External/shaderkit/Library/PropertySheet.h"
#include "External/shaderkit/Library/ShaderKitState.h"
#include "External/shaderkit/Library/ShaderPropertyName.h"
#include "External/shaderkit/Library/SubShader.h"
#include "External/shaderkit/Library/TexEnv.h"
#include "Platform/GLES/GLESFunctions.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/opengles/VBOGLES.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Tests/Runtime/BaseClasses/RegistryFixture.h"
#include "Tests/Runtime/Shaders/ShaderTestDevice.h"
#include "Tools/DataBuilder/Builder/ContentBuilder.h"
#include "Tools/DataBuilder/Builder/DataBuilder.h"

namespace
{
// Holds one pixel's red, green and blue as read back, each from 0 to 255.
struct Rgb
{
    int r, g, b;
};

// Four shaders in the shared assets of level 0, listed by the script mapper in mainData.
nlohmann::json ShaderProject()
{
    // The @ entries pair each shared asset's key with the name the mapper lists it under. The
    // broken shader's ZTest value is one that ABrokenShaderDrawsMagenta expects to leave the
    // shader unsupported.
    return nlohmann::json::parse(R"({
        "managers": { "ScriptMapper": { "m_Shaders": { "m_ObjectToName": [
            ["@textured", "Test/Textured"], ["@lit", "Test/VertexLit"], ["@blended", "Test/Blended"],
            ["@broken", "Test/Broken"] ] } } },
        "scenes": [ { "name": "Assets/Shaders.scene" } ],
        "sharedAssets": [
            { "level": 0, "key": "textured", "class": "Shader", "fields": { "m_Name": "Textured", "m_Script":
              "Shader \"Test/Textured\" { Properties { _MainTex (\"Base\", 2D) = \"white\" }\n SubShader { Pass { Cull Off SetTexture [_MainTex] { combine texture } } } }" } },
            { "level": 0, "key": "lit", "class": "Shader", "fields": { "m_Name": "VertexLit", "m_Script":
              "Shader \"Test/VertexLit\" { Properties { _Color (\"Main Color\", Color) = (0, 1, 0, 1) }\n SubShader { Pass { Cull Off Material { Diffuse [_Color] } Lighting On } } }" } },
            { "level": 0, "key": "blended", "class": "Shader", "fields": { "m_Name": "Blended", "m_Script":
              "Shader \"Test/Blended\" { SubShader { Tags { \"Queue\" = \"Transparent\" } Pass { Cull Off ZWrite Off Blend SrcAlpha OneMinusSrcAlpha Color (1, 0, 0, 0.5) } } }" } },
            { "level": 0, "key": "broken", "class": "Shader", "fields": { "m_Name": "Broken", "m_Script":
              "Shader \"Test/Broken\" { SubShader { Pass { ZTest Sometimes } } }" } }
        ]
    })");
}

class ShaderPixels : public ShaderTestDevice
{
protected:
    void SetUp() override
    {
        ShaderTestDevice::SetUp();
        EnsureClassesRegistered();
        // mkdtemp replaces the X's in this array in place and returns it, so each run gets a
        // folder of its own.
        char pattern[] = "/tmp/oxbel-shaders-XXXXXX";
        m_Folder = mkdtemp(pattern);
        DataBuilder builder;
        ContentBuilder content(builder);
        std::string error;
        // The project is built and written before anything is loaded, and the ASSERTs stop SetUp
        // with the builder's message if either step fails.
        ASSERT_TRUE(content.Build(ShaderProject(), error)) << error;
        ASSERT_TRUE(builder.WriteFiles(m_Folder)) << builder.GetError();
        // Destroying the built objects means the mapper and shaders found below are the ones read
        // back from the written files.
        DestroyAllObjects();
        m_OldBase = GetBasePath();
        // The base path is set before the manager is made, so mainData is looked up inside the
        // folder.
        SetBasePath(m_Folder);
        m_Manager = std::make_unique<PathNamePersistentManager>(2);
        PPtr<ScriptMapper> mapper;
        // The mapper's file ID in mainData is its manager slot plus one, and the cast below has to
        // find it there.
        mapper.SetInstanceID(GetPersistentManager().InstanceIDForPathAndFileID("mainData", kScriptMapperSlot + 1));
        ASSERT_NE(static_cast<ScriptMapper*>(mapper), nullptr);
        SetManagerPtrInContext(kScriptMapperSlot, mapper);
        m_White = MakeTexture(255, 255, 255);
        // Both dimension 2 and the "any" dimension 5 get white, so an unassigned texture samples
        // white.
        ShaderKit::SetBuiltinDefaultTexture(2, m_White);
        ShaderKit::SetBuiltinDefaultTexture(5, m_White);
    }
    void TearDown() override
    {
        // Defaults are cleared first, and the mapper slot is cleared before DestroyAllObjects so
        // the context does not point at a destroyed mapper.
        ShaderKit::SetBuiltinDefaultTexture(2, 0);
        ShaderKit::SetBuiltinDefaultTexture(5, 0);
        SetManagerPtrInContext(kScriptMapperSlot, nullptr);
        DestroyAllObjects();
        // The persistent manager goes only after the objects it loaded, and the old base path
        // comes back before the folder is deleted.
        m_Manager.reset();
        SetBasePath(m_OldBase);
        EXPECT_EQ(system(("rm -rf '" + m_Folder + "'").c_str()), 0);
        ShaderTestDevice::TearDown();
    }

    // A 1x1 texture of one colour.
    int MakeTexture(int r, int g, int b)
    {
        const int id = m_Device->CreateTextureID();
        // Binding the id to unit 0 as dimension 2 makes the following TexImage2D upload into it.
        m_Device->SetTexture(0, id, 2);
        const unsigned char rgba[4] = {static_cast<unsigned char>(r), static_cast<unsigned char>(g),
                                       static_cast<unsigned char>(b), 255};
        GetGLES().TexImage2D(gl::TEXTURE_2D, 0, static_cast<GLint>(gl::RGBA), 1, 1, 0, gl::RGBA, gl::UNSIGNED_BYTE,
                             rgba);
        // Nearest filtering returns the single texel unchanged.
        m_Device->SetTextureParams(id, 2, kTexFilterNearest, GfxTextureParams());
        return id;
    }

    // Clears to blue, draws a full-screen quad with every pass of the shader's first subshader, and reads the
    // centre pixel. With `withNormals` the quad comes from a vertex buffer with normals facing the viewer (immediate
    // mode has none, so lighting would see zero normals).
    Rgb Draw(Shader& shader, const ShaderKit::PropertySheet* sheet, bool withNormals = false)
    {
        m_Device->SetViewport(0, 0, kSize, kSize);
        m_Device->Clear(kGfxClearColor | kGfxClearDepth, ColorRGBAf(0, 0, 1, 1), 1.0F, 0);
        Matrix4x4f projection;
        // An orthographic projection over 0..1 on x and y makes the unit quad fill the viewport.
        projection.SetOrtho(0, 1, 0, 1, -1, 1);
        m_Device->SetProjectionMatrix(projection);
        m_Device->SetViewMatrix(Matrix4x4f::identity);
        m_Device->SetWorldMatrix(Matrix4x4f::identity);
        const ShaderKit::SubShader& subShader = shader.GetRuntimeShader()->GetSubShader(0);
        for (int pass = 0; pass < subShader.GetPassCount(); ++pass)
        {
            // Each pass is set and drawn in turn, so a blended pass combines with what is already
            // in the framebuffer.
            shader.SetPass(0, pass, sheet);
            if (withNormals)
            {
                DrawLitQuad();
                continue;
            }
            m_Device->ImmediateBegin(kPrimitiveQuads);
            const float corners[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            for (const auto& corner : corners)
            {
                // Texture coordinates equal positions, so the centre pixel samples (0.5, 0.5).
                m_Device->ImmediateTexCoordAll(corner[0], corner[1]);
                m_Device->ImmediateVertex(corner[0], corner[1], 0);
            }
            m_Device->ImmediateEnd();
        }
        std::vector<unsigned char> pixels(kSize * kSize * 4);
        EXPECT_TRUE(m_Device->ReadPixels(0, 0, kSize, kSize, pixels.data()));
        // Pixels are row-major RGBA. On a 4x4 surface, for example, the centre starts at byte (2 ×
        // 4 + 2) × 4 = 40.
        const unsigned char* centre = pixels.data() + (kSize / 2 * kSize + kSize / 2) * 4;
        return {centre[0], centre[1], centre[2]};
    }

    void DrawLitQuad()
    {
        // Four corners, indexed as the two triangles 0-1-2 and 0-2-3, each with a +z normal.
        float positions[] = {0, 0, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0};
        float normals[] = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
        uint16_t indices[] = {0, 1, 2, 0, 2, 3};
        VertexBufferData mesh;
        mesh.channels[kShaderChannelVertex] = positions;
        mesh.channels[kShaderChannelNormal] = normals;
        mesh.vertexCount = 4;
        GLESVBO* vbo = m_Device->CreateVBO();
        vbo->UpdateVertexData(mesh);
        IndexBufferData indexData;
        indexData.indices = indices;
        indexData.count = 6;
        vbo->UpdateIndexData(indexData);
        ChannelAssigns channels;
        channels.Bind(kShaderChannelVertex, kVertexCompVertex);
        channels.Bind(kShaderChannelNormal, kVertexCompNormal);
        vbo->DrawVBO(channels, 0, 6, false, 2, 0, 4, 0);
        // The buffer is deleted after each draw, so every lit pass builds a new one.
        m_Device->DeleteVBO(vbo);
    }

    std::string m_Folder;
    std::string m_OldBase;
    std::unique_ptr<PathNamePersistentManager> m_Manager;
    int m_White = 0;
};

void ExpectColor(const Rgb& actual, const Rgb& expected, const char* what)
{
    // The headless surface is RGB565: 8-bit values come back within a few steps.
    EXPECT_NEAR(actual.r, expected.r, 9) << what;
    EXPECT_NEAR(actual.g, expected.g, 9) << what;
    EXPECT_NEAR(actual.b, expected.b, 9) << what;
}
} // namespace

TEST_F(ShaderPixels, ShadersFromADataFolderDrawTheirPasses)
{
    ScriptMapper& mapper = *GetScriptMapperPtr();
    Shader* textured = mapper.FindShader("Test/Textured");
    Shader* lit = mapper.FindShader("Test/VertexLit");
    Shader* blended = mapper.FindShader("Test/Blended");
    ASSERT_TRUE(textured && lit && blended);
    ASSERT_TRUE(textured->IsSupported() && lit->IsSupported() && blended->IsSupported());

    std::unique_ptr<ShaderKit::PropertySheet> texturedSheet(textured->CreatePropertySheet());
    // A 255, 128, 0 texture assigned to the sheet's _MainTex replaces the white default for this
    // draw.
    texturedSheet->GetOrCreateTexEnv(ShaderPropertyName::Init("_MainTex")).AssignTexture(MakeTexture(255, 128, 0), 2);
    ExpectColor(Draw(*textured, texturedSheet.get()), {255, 128, 0}, "textured");
    ExpectColor(Draw(*textured, nullptr), {255, 255, 255}, "textured without a texture: the white default");

    GfxLight light;
    light.position = Vector4f(0, 0, -1, 0); // shining along -z onto the quad, whose normal faces +z
    light.color = ColorRGBAf(1, 1, 1, 1);
    m_Device->SetLight(0, light);
    m_Device->DisableLightsFrom(1);
    // With black ambient only the diffuse term remains. The normal faces straight into the light,
    // so the colour is diffuse × white light: (0, 1, 0) from the property default, then (1, 0, 1)
    // once _Color is set.
    m_Device->SetAmbient(ColorRGBAf(0, 0, 0, 1));
    std::unique_ptr<ShaderKit::PropertySheet> litSheet(lit->CreatePropertySheet());
    ExpectColor(Draw(*lit, litSheet.get(), true), {0, 255, 0}, "vertex-lit with the default colour");
    litSheet->SetVector(ShaderPropertyName::Init("_Color"), 1, 0, 1, 1);
    ExpectColor(Draw(*lit, litSheet.get(), true), {255, 0, 255}, "vertex-lit with the material's colour");

    // The Transparent Queue tag gives render queue 3000.
    EXPECT_EQ(blended->GetRuntimeShader()->GetRenderQueue(), 3000);
    // Half-alpha red blended over blue gives red 0.5 × 255 + 0.5 × 0 ≈ 128 and blue 0.5 × 0 + 0.5
    // × 255 ≈ 128.
    ExpectColor(Draw(*blended, nullptr), {128, 0, 128}, "half red over blue");
}

TEST_F(ShaderPixels, ABrokenShaderDrawsMagenta)
{
    Shader* broken = GetScriptMapperPtr()->FindShader("Test/Broken");
    ASSERT_NE(broken, nullptr);
    EXPECT_FALSE(broken->IsSupported());
    // The failed parse leaves this shader drawing with the default shader's magenta.
    ExpectColor(Draw(*broken, nullptr), {255, 0, 255}, "the default shader");
}
