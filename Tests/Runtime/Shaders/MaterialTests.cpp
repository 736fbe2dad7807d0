/*
 * Tests materials, shaders, property sheets and default textures against a test graphics device.
 * MaterialTest registers classes in SetUp and records the instance ID of each object made through
 * Keep, so TearDown destroys those still alive. Helpers make shaders from source text and square
 * RGBA32 textures. The tests cover render queue parsing, stored material values laid over shader
 * defaults in the runtime sheet, instancing per owner, serialization round trips and duplicate
 * names, texture dimension checks and texel sizes, placement snapping, default textures, and the
 * data builder's built-in shaders.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "External/shaderkit/Library/BuiltinShaderParams.h"
#include "External/shaderkit/Library/IntShader.h"
#include "External/shaderkit/Library/PropertySheet.h"
#include "External/shaderkit/Library/ShaderPropertyName.h"
#include "External/shaderkit/Library/SubShader.h"
#include "External/shaderkit/Library/TexEnv.h"
#include "Runtime/GfxDevice/TextureFormat.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/DefaultTextures.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Runtime/BaseClasses/RegistryFixture.h"
#include "Tests/Runtime/Serialize/ObjectTestSupport.h"
#include "Tests/Runtime/Shaders/ShaderTestDevice.h"
#include "Tests/Support/LogCapture.h"
#include "Tools/DataBuilder/Builder/BuiltinShaders.h"

namespace
{
// Declares three properties with defaults, the Transparent queue and one subshader with two
// passes; the tests expect queue 3000 and pass count 2 from it.
const char* const kLitShader =
    "Shader \"Test/Lit\" { Properties { _Color (\"Color\", Color) = (1, 0, 0, 1) _Shininess (\"Shine\", Float) = 0.5 "
    "_MainTex (\"Base\", 2D) = \"white\" }\n SubShader { Tags { \"Queue\" = \"Transparent\" } Pass { } Pass { } } }";

int Id(const char* name)
{
    return ShaderPropertyName::Init(name);
}

class MaterialTest : public ShaderTestDevice
{
protected:
    void SetUp() override
    {
        ShaderTestDevice::SetUp();
        EnsureClassesRegistered();
    }
    void TearDown() override
    {
        // Objects are tracked by instance ID, so one already destroyed during a test resolves to
        // null and is skipped.
        for (int instanceID : m_Objects)
            if (Object* object = InstanceIDToObject(instanceID))
                DestroySingleObject(object);
        ShaderTestDevice::TearDown();
    }

    template <class T> T* Keep(T* object)
    {
        m_Objects.push_back(object->GetInstanceID());
        return object;
    }
    Shader* MakeShader(const char* text)
    {
        // Keep runs before SetScript, so the shader is destroyed in TearDown even if a later
        // assertion stops the test.
        Shader* shader = Keep(static_cast<Shader*>(Produce(ClassID(Shader), 0, nullptr, kCreateObjectDefault)));
        shader->SetScript(text);
        return shader;
    }
    Texture2D* MakeTexture(int size)
    {
        auto* texture = Keep(static_cast<Texture2D*>(Produce(ClassID(Texture2D), 0, nullptr, kCreateObjectDefault)));
        texture->Reset();
        texture->InitTexture(size, size, kTexFormatRGBA32, 0);
        return texture;
    }

    std::vector<int> m_Objects;
};
} // namespace

TEST_F(MaterialTest, ABareNumberIsNoRenderQueue)
{
    int queue = 0;
    // A bare number is rejected, while a queue name with an offset is accepted: transparent + 1
    // gives 3001, so Transparent is 3000.
    EXPECT_FALSE(ShaderKit::ParseRenderQueue("2500", queue));
    EXPECT_TRUE(ShaderKit::ParseRenderQueue("transparent+1", queue));
    EXPECT_EQ(queue, 3001);
}

TEST_F(MaterialTest, StoredValuesOverlayTheShaderDefaults)
{
    Shader* shader = MakeShader(kLitShader);
    Material* material = Keep(Material::CreateMaterial(*shader, 0));
    EXPECT_EQ(std::string(material->GetName()), "Test/Lit");
    // The name comes from the shader, queue 3000 from its Transparent tag and the two passes from
    // its subshader.
    EXPECT_EQ(material->GetRenderQueue(), 3000);
    EXPECT_EQ(material->GetPassCount(), 2);
    EXPECT_EQ(material->GetColor(Id("_Color")).r, 1.0F);
    // An undeclared colour reads as zero in every channel, shown here by alpha 0.
    EXPECT_EQ(material->GetColor(Id("_Missing")).a, 0.0F);
    EXPECT_TRUE(material->HasProperty(Id("_MainTex")));
    EXPECT_FALSE(material->HasProperty(Id("_Missing")));
    EXPECT_EQ(material->GetTexture(Id("_MainTex")), nullptr) << "a default counts only in the shader";

    // A stored value survives a rebuild; a value set only at run time is gone after it.
    material->SetFloat(Id("_Shininess"), 0.25F);
    // The shader does not declare _RunTimeOnly, so it lives only in the runtime sheet; _Shininess
    // and the green channel (component 1) of _Color are stored.
    material->SetFloat(Id("_RunTimeOnly"), 3.0F);
    material->SetColorComponent(Id("_Color"), 1, 0.5F);
    // Rebuilds the runtime sheet from the shader defaults overlaid with the stored values,
    // dropping anything set only at run time.
    material->ClearProperties();
    EXPECT_EQ(*material->GetProperties().FindFloat(Id("_Shininess")), 0.25F);
    EXPECT_EQ(material->GetProperties().FindFloat(Id("_RunTimeOnly")), nullptr);
    EXPECT_EQ(material->GetColor(Id("_Color")).g, 0.5F);

    // A stored value the shader does not declare stays stored but never reaches the runtime sheet.
    FastPropertyName undeclared;
    undeclared.index = Id("_Undeclared");
    material->GetSavedPropertiesForEditing().m_Floats[undeclared] = 7.0F;
    material->ClearProperties();
    EXPECT_FALSE(material->HasProperty(Id("_Undeclared")));
    EXPECT_EQ(material->GetSavedProperties().m_Floats.count(undeclared), 1u);
}

TEST_F(MaterialTest, AMaterialWithoutShaderUsesTheDefaultShader)
{
    Material* material = Keep(static_cast<Material*>(Produce(ClassID(Material), 0, nullptr, kCreateObjectDefault)));
    material->Reset();
    EXPECT_EQ(material->GetShader(), Shader::GetDefault());
    EXPECT_EQ(material->GetRenderQueue(), Shader::GetDefault()->GetRuntimeShader()->GetRenderQueue());
    // The default material is handed out as the same object each time and is hidden as an
    // engine-internal object.
    EXPECT_EQ(Material::GetDefaultMaterial(), Material::GetDefaultMaterial());
    EXPECT_EQ(Material::GetDefaultMaterial()->GetHideFlags(), kHiddenEngineInternal);
}

TEST_F(MaterialTest, InstancesAreMadeOncePerOwner)
{
    Shader* shader = MakeShader(kLitShader);
    Material* shared = Keep(Material::CreateMaterial(*shader, 0));
    shared->SetName("Red");
    Material* owner = Keep(Material::CreateMaterial(*shader, 0));
    shared->SetColor(Id("_Color"), ColorRGBAf(0, 0, 1, 1));

    // The shared material is not owned by owner, so a copy is made for it, named with "
    // (Instance)".
    Material* instance = Keep(Material::GetInstantiatedMaterial(shared, owner));
    ASSERT_NE(instance, shared);
    EXPECT_EQ(std::string(instance->GetName()), "Red (Instance)");
    EXPECT_EQ(instance->GetOwner(), owner->GetInstanceID());
    EXPECT_EQ(instance->GetShader(), shader);
    EXPECT_EQ(instance->GetColor(Id("_Color")).b, 1.0F) << "the runtime sheet is copied";
    EXPECT_EQ(instance->GetRenderQueue(), 3000);
    EXPECT_EQ(Material::GetInstantiatedMaterial(instance, owner), instance) << "an owned instance is handed out again";

    // A source that has no runtime sheet yet: the copy builds its own from its shader.
    shared->ClearProperties();
    Material* other = Keep(Material::GetInstantiatedMaterial(shared, nullptr));
    EXPECT_EQ(other->GetRenderQueue(), 3000);
    EXPECT_EQ(other->GetPassCount(), 2);
}

TEST_F(MaterialTest, StoredPropertiesRoundTripAndTheFirstOfTwoNamesStays)
{
    Shader* shader = MakeShader(kLitShader);
    Material* material = Keep(Material::CreateMaterial(*shader, 0));
    Texture2D* texture = MakeTexture(8);
    material->SetTexture(Id("_MainTex"), texture);
    // Component 0 is the x scale and component 3 the y offset, as the reads of m_Scale.x and
    // m_Offset.y show.
    material->SetTextureMatrixComponent(Id("_MainTex"), 0, 2.0F);
    material->SetTextureMatrixComponent(Id("_MainTex"), 3, 0.25F);
    material->SetFloat(Id("_Shininess"), 0.75F);

    Material* read = Keep(static_cast<Material*>(Produce(ClassID(Material), 0, nullptr, kCreateObjectDefault)));
    ReadObject(*read, WriteObject(*material));
    // The runtime sheet checks below come after DidLoad, which lets the read material build it
    // from its stored values.
    read->DidLoad(kDidLoadThreadedAndIntegrated);
    EXPECT_EQ(read->GetShader(), shader);
    EXPECT_EQ(read->GetTexture(Id("_MainTex")), texture);
    const OxbelTexEnv& env = read->GetSavedProperties().m_TexEnvs.begin()->second;
    EXPECT_EQ(env.m_Scale.x, 2.0F);
    EXPECT_EQ(env.m_Offset.y, 0.25F);
    const ShaderKit::TexEnv* runtime = read->GetProperties().GetTexEnv(Id("_MainTex"));
    ASSERT_NE(runtime, nullptr);
    EXPECT_EQ(runtime->GetAssignedTextureID(), texture->GetTextureID());
    EXPECT_FALSE(runtime->IsIdentity());
    EXPECT_EQ(runtime->GetMatrix().Get(0, 0), 2.0F);
    EXPECT_EQ(*read->GetProperties().FindFloat(Id("_Shininess")), 0.75F);

    // Two floats of one name in a file: the second is dropped. The float map's count sits after the texture
    // environment map; duplicating its one entry turns it into two entries of the same name.
    std::vector<unsigned char> bytes = WriteObject(*material);
    const std::string name = "_Shininess";
    auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
    ASSERT_NE(at, bytes.end());
    // Goes back 4 bytes from the name to its length int, where the float entry starts.
    const size_t entryStart = static_cast<size_t>(at - bytes.begin()) - 4;
    const size_t entrySize = 4 + 12 + 4; // length, "_Shininess" padded to 12, the float
    std::vector<unsigned char> entry(bytes.begin() + entryStart, bytes.begin() + entryStart + entrySize);
    float other = 9.0F;
    // The duplicate gets the value 9, so the kept value shows which entry wins.
    memcpy(entry.data() + entrySize - 4, &other, 4);
    bytes.insert(bytes.begin() + entryStart + entrySize, entry.begin(), entry.end());
    // Sets the map's count from 1 to 2 through its first byte, which holds the low-order byte on a
    // little-endian image.
    bytes[entryStart - 4] = 2;
    Material* twice = Keep(static_cast<Material*>(Produce(ClassID(Material), 0, nullptr, kCreateObjectDefault)));
    ReadObject(*twice, bytes);
    ASSERT_EQ(twice->GetSavedProperties().m_Floats.size(), 1u);
    // One entry stays, holding 0.75, so the first of two entries with the same name is kept and
    // the second is dropped.
    EXPECT_EQ(twice->GetSavedProperties().m_Floats.begin()->second, 0.75F);
}

TEST_F(MaterialTest, TexturesOfAnotherDimensionAreReportedAndTexelSizesFollow)
{
    LogCapture log;
    ShaderKit::PropertySheet sheet;
    sheet.GetOrCreateTexEnv(Id("_MainTex")).SetRequiredDimension(ShaderKit::TexEnv::k2D);
    Texture2D* texture = MakeTexture(8);
    sheet.SetTexture(Id("_MainTex"), texture);
    const Vector4f* texel = sheet.FindVector(Id("_MainTex_TexelSize"));
    ASSERT_NE(texel, nullptr);
    // An 8x8 texture gives a texel size of 1/8 by 1/8 and a size of 8 by 8.
    EXPECT_EQ(*texel, Vector4f(0.125F, 0.125F, 8, 8));
    EXPECT_EQ(log.Count(), 0u);

    Cubemap* cube = Keep(static_cast<Cubemap*>(Produce(ClassID(Cubemap), 0, nullptr, kCreateObjectDefault)));
    ASSERT_TRUE(cube->InitTexture(4, 4, kTexFormatRGBA32, 0));
    sheet.SetTexture(Id("_MainTex"), cube);
    EXPECT_TRUE(
        log.Contains("Error assigning cubemap texture to 2D texture property '_MainTex': Dimensions must match"));
    // The cube is refused with a logged error, yet the environment records the cube as its
    // assigned dimension.
    EXPECT_EQ(sheet.GetTexEnv(Id("_MainTex"))->GetAssignedDimension(), ShaderKit::TexEnv::kCube) << "kept all the same";

    // The environment follows the texture's mip bias while it holds it, also in a copied sheet.
    sheet.SetTexture(Id("_MainTex"), texture);
    ShaderKit::PropertySheet copy;
    copy.CopyFrom(sheet);
    texture->GetSettingsForEditing().m_MipBias = 1.5F;
    texture->ApplySettings();
    // The original and the copied sheet both pick up the new mip bias when the texture applies its
    // settings.
    EXPECT_EQ(sheet.GetTexEnv(Id("_MainTex"))->GetMipBias(), 1.5F);
    EXPECT_EQ(copy.GetTexEnv(Id("_MainTex"))->GetMipBias(), 1.5F);
    sheet.SetTexture(Id("_MainTex"), nullptr);
    texture->GetSettingsForEditing().m_MipBias = 0.5F;
    texture->ApplySettings();
    EXPECT_EQ(sheet.GetTexEnv(Id("_MainTex"))->GetMipBias(), 0.0F) << "a cleared environment is no longer a user";
    EXPECT_FALSE(sheet.GetTexEnv(Id("_MainTex"))->HasTexture());

    // A cubemap rejects a non-square face size, then a square size such as 48 that is not a power
    // of two.
    EXPECT_FALSE(cube->InitTexture(64, 32, kTexFormatRGBA32, 0));
    EXPECT_TRUE(log.Contains("Cubemap faces must be square"));
    EXPECT_FALSE(cube->InitTexture(48, 48, kTexFormatRGBA32, 0));
    EXPECT_TRUE(log.Contains("Texture has non-power of two size"));
}

// The companion's last two values are the texture's power-of-two size on the device; no texture assigns nothing,
// of no dimension. A placement goes through the tolerant setters: values within 1e-6 of neutral are neutral.
TEST_F(MaterialTest, TexelSizesGiveTheDeviceSizeAndPlacementsSnapToNeutral)
{
    ShaderKit::PropertySheet sheet;
    Texture2D* texture = Keep(static_cast<Texture2D*>(Produce(ClassID(Texture2D), 0, nullptr, kCreateObjectDefault)));
    texture->Reset();
    ASSERT_TRUE(texture->InitTexture(100, 60, kTexFormatRGBA32, 0));
    sheet.SetTexture(Id("_MainTex"), texture);
    // 100x60 is held on the device as 128x64, the next powers of two, so the texel size is 1/128
    // by 1/64.
    EXPECT_EQ(*sheet.FindVector(Id("_MainTex_TexelSize")), Vector4f(1.0F / 128, 1.0F / 64, 128, 64));
    ShaderKit::TexEnv& env = *sheet.GetTexEnv(Id("_MainTex"));
    EXPECT_EQ(env.GetAssignedDimension(), ShaderKit::TexEnv::k2D);
    sheet.SetTexture(Id("_MainTex"), nullptr);
    EXPECT_EQ(env.GetAssignedDimension(), ShaderKit::TexEnv::kNone);
    // With no texture the texel size pointer is null, and the environment reports no dimension.
    EXPECT_EQ(sheet.GetTextures().at(Id("_MainTex")).texelSize, nullptr);
    Vector4f untouched(9, 9, 9, 9);
    ShaderKit::TexEnv builtin;
    builtin.SetRequiredDimension(ShaderKit::TexEnv::k2D);
    // A standalone environment given no texture leaves the passed vector untouched.
    builtin.SetTexture(nullptr, untouched);
    EXPECT_EQ(builtin.GetAssignedDimension(), ShaderKit::TexEnv::kNone);
    EXPECT_EQ(untouched, Vector4f(9, 9, 9, 9));

    const float nearlyOne[2] = {1.0000005F, 1.0F}, nearlyZero[2] = {0.0F, 1e-7F}, pivot[2] = {0.5F, 0.5F};
    // 1.0000005 lies within 1e-6 of 1 and 1e-7 within 1e-6 of 0, so both snap to neutral and the
    // environment counts as identity.
    sheet.SetTextureWithPlacement(Id("_MainTex"), texture, nearlyOne, nearlyZero, pivot, 0.0F);
    EXPECT_TRUE(env.IsIdentity());
    EXPECT_EQ(env.GetPlacement(ShaderKit::TexEnv::kScaleX), 1.0F);
    EXPECT_EQ(env.GetPlacement(ShaderKit::TexEnv::kOffsetY), 0.0F);
    EXPECT_EQ(env.GetPlacement(ShaderKit::TexEnv::kPivotX), 0.5F);
    // A placement that is not neutral clears the flag, and a neutral one does not set it again.
    const float twice[2] = {2.0F, 2.0F}, one[2] = {1.0F, 1.0F}, zero[2] = {0.0F, 0.0F};
    sheet.SetTextureWithPlacement(Id("_MainTex"), texture, twice, zero, pivot, 0.0F);
    EXPECT_FALSE(env.IsIdentity());
    // Scaling by 2 about a pivot of 0.5 maps x to 2(x - 0.5) + 0.5 = 2x - 0.5, giving the
    // translation -0.5.
    EXPECT_EQ(env.GetMatrix().Get(0, 3), -0.5F);
    sheet.SetTextureWithPlacement(Id("_MainTex"), texture, one, zero, pivot, 0.0F);
    EXPECT_FALSE(env.IsIdentity());
    EXPECT_EQ(env.GetMatrix().Get(0, 0), 1.0F);
    EXPECT_EQ(env.GetMatrix().Get(0, 3), 0.0F);
}

TEST_F(MaterialTest, DefaultTexturesAreMadeOnceAndBoundToTheBuiltinNames)
{
    // The default textures are collected into m_Objects so that TearDown destroys them.
    InitializeDefaultTextures();
    std::vector<int> textures;
    const int count = FindObjectIDsOfType(ClassID(Texture2D), &textures);
    for (int instanceID : textures)
        m_Objects.push_back(instanceID);
    InitializeDefaultTextures();
    EXPECT_EQ(FindObjectIDsOfType(ClassID(Texture2D), &textures), count) << "a second call makes nothing";

    // Each built-in name samples the texture of its pixel value.
    struct Case
    {
        const char* name;
        unsigned char rgba[4];
    };
    const Case kCases[] = {{"white", {255, 255, 255, 255}}, {"black", {0, 0, 0, 0}},
                           {"lightmap", {0, 0, 0, 0}},      {"red", {255, 0, 0, 0}},
                           {"grey", {127, 127, 127, 127}},  {"gray", {127, 127, 127, 127}},
                           {"bump", {127, 127, 255, 127}}};
    const auto boundTexture = [&](const char* name) -> Texture2D*
    {
        int index = 0;
        if (!BuiltinShaderParams::FindTexture(name, &index))
            return nullptr;
        const int textureID = GetBuiltinShaderParams().textures[index].GetAssignedTextureID();
        for (int instanceID : textures)
            if (auto* candidate = DynamicCastByClassID<Texture2D>(InstanceIDToObject(instanceID)))
                if (candidate->GetTextureID() == textureID)
                    return candidate;
        return nullptr;
    };
    for (const Case& c : kCases)
    {
        Texture2D* texture = boundTexture(c.name);
        ASSERT_NE(texture, nullptr) << c.name;
        // The first pixel's four bytes must match the expected RGBA values.
        EXPECT_EQ(std::vector<unsigned char>(texture->GetRawImageData(), texture->GetRawImageData() + 4),
                  std::vector<unsigned char>(c.rgba, c.rgba + 4))
            << c.name;
    }
    Texture2D* ramp = boundTexture("greyscaleRamp");
    ASSERT_NE(ramp, nullptr);
    EXPECT_EQ(ramp->GetDataWidth(), 256);
    // The ramp's alpha byte at column 200 is 200, so each column holds its own index.
    EXPECT_EQ(ramp->GetRawImageData()[200 * 4 + 3], 200);
    EXPECT_EQ(ramp->GetWrapMode(), 1);
    EXPECT_EQ(HaloFalloffValue(32, 32, 64, 64), 255);
    // HaloFalloffValue gives 255 at the centre of a 64x64 image and 0 at its corner.
    EXPECT_EQ(HaloFalloffValue(0, 0, 64, 64), 0);
    EXPECT_EQ(HaloFalloffValue(48, 32, 64, 64), 191) << "r = 0.25: 0.5 + 0.75 x 255";
    EXPECT_NE(GetBlackTextureID(), 0);
    EXPECT_EQ(GetHaloFalloffTexture()->GetTextureFormat(), kTexFormatAlpha8);
}

TEST_F(MaterialTest, TheBuiltinShadersTheDataBuilderWritesParseAndDraw)
{
    LogCapture log;
    const char* const kNames[] = {"Normal-Diffuse.shader", "Normal-VertexLit.shader", "Alpha-Diffuse.shader",
                                  "Alpha-VertexLit.shader", "skybox.shader"};
    for (const char* name : kNames)
    {
        const std::string text = FindBuiltinShaderText(name);
        ASSERT_FALSE(text.empty()) << name;
        Shader* shader = MakeShader(text.c_str());
        EXPECT_TRUE(shader->IsSupported()) << name;
        const ShaderKit::IntShader& runtime = *shader->GetRuntimeShader();
        // Each shader parses without errors, is supported and sends path 0 to its first subshader.
        EXPECT_EQ(runtime.GetPathSubShader(0), 0) << name;
    }
    // On failure the first logged message is printed, to show which shader complained.
    EXPECT_EQ(log.Count(), 0u) << (log.Count() ? log.Entries()[0].message : "");
    Shader* diffuse = MakeShader(FindBuiltinShaderText("Normal-Diffuse.shader").c_str());
    EXPECT_EQ(diffuse->GetRuntimeShader()->GetPathSubShader(1), 0) << "lightmapped objects draw the second pass";
    EXPECT_EQ(std::string(diffuse->GetName()), "Diffuse");
    // The skybox's first subshader has six passes.
    EXPECT_EQ(
        MakeShader(FindBuiltinShaderText("skybox.shader").c_str())->GetRuntimeShader()->GetSubShader(0).GetPassCount(),
        6);
    // The default diffuse material is built from the Normal-Diffuse shader.
    EXPECT_EQ(FindBuiltinMaterialShader("Default-Diffuse.mat"), "Normal-Diffuse.shader");
}
