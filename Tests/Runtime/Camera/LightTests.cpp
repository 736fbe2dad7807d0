/*
 * Tests Light, LightManager, RenderSettings and LightmapSettings against the GLES device state and
 * the builtin shader parameter tables. NewLight puts each light on a fresh object. LightsFor
 * refreshes the renderers and marks the box's scene node visible before asking the manager which
 * lights it picks, because the node's record has to exist first. Builtin reads a published vector
 * by name, so the checks see what a shader would receive rather than the objects' own fields.
 */
#include <cmath>
#include <string>
#include <vector>

#include "External/shaderkit/Library/BuiltinShaderParams.h"
#include "External/shaderkit/Library/ShaderKeyword.h"
#include "External/shaderkit/Library/ShaderKitState.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Culler.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceStateGLES.h"
#include "Runtime/Graphics/DefaultTextures.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Tests/Runtime/Camera/RenderingFixture.h"
#include "Tests/Runtime/Serialize/ObjectTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
class LightTest : public RenderingTest
{
protected:
    Light& NewLight(int type, const ColorRGBAf& color, const Vector3f& position = Vector3f::zero, float range = 10)
    {
        Light& light = Get<Light>(NewObject("Light", {"Light"}, position));
        light.SetType(type);
        light.SetColor(color);
        light.SetRange(range);
        return light;
    }
    // The lights the manager picks for a renderer at the position, after culling made its record.
    std::vector<Light*> LightsFor(GameObject& object)
    {
        Renderer::UpdateAllRenderers();
        SceneNode& node = Get<TestRenderer>(object).GetSceneNode();
        // Marks the node visible, as culling would, so the manager has a record for it.
        MarkVisible(node, 1);
        std::vector<Light*> lights;
        m_Settings->GetLightManager().GetObjectLights(node, false, lights);
        return lights;
    }
    Vector4f Builtin(const char* name)
    {
        int index = 0;
        // FindVector gives the slot of a named vector. A missing name fails the test and reads
        // slot 0.
        EXPECT_TRUE(BuiltinShaderParams::FindVector(name, &index)) << name;
        return GetBuiltinShaderParams().vectors[index];
    }
};
} // namespace

TEST_F(LightTest, ImportanceAttenuationAndTheDeviceRecord)
{
    Light& point = NewLight(Light::kPoint, ColorRGBAf(1, 0, 0, 1), Vector3f(1, 2, 3), 5);
    // Importance weighs colour as 0.3 red, 0.59 green and 0.11 blue, times intensity. Pure red
    // gives 0.3, and (0.5, 1, 1) at intensity 2 gives (0.15 + 0.59 + 0.11) x 2 = 1.7.
    EXPECT_FLOAT_EQ(point.GetImportance(), 0.3F);
    point.SetColor(ColorRGBAf(0.5F, 1, 1, 1));
    point.SetIntensity(2);
    EXPECT_FLOAT_EQ(point.GetImportance(), (0.59F + 0.15F + 0.11F) * 2);
    EXPECT_FLOAT_EQ(point.AttenuateApprox(1.0F), 0.5F) << "range 5: 25 / 25 x 1";
    const GfxLight& pointData = point.GetVertexLightData();
    EXPECT_EQ(pointData.quadAtten, 1.0F);
    EXPECT_EQ(pointData.position, Vector4f(1, 2, 3, 1));
    // The device record holds colour times intensity (1 x 2 for green), the position with w = 1
    // for a point light, and -1 as the spot angle of a light that is not a spot.
    EXPECT_EQ(pointData.color.g, 2.0F);
    EXPECT_EQ(pointData.spotAngle, -1.0F);

    Light& sun = NewLight(Light::kDirectional, ColorRGBAf(1, 1, 1, 1));
    // A quarter turn about y turns the forward axis +z into +x. The directional record stores that
    // direction with w = 0 and no quadratic attenuation.
    Get<Transform>(sun.GetGameObject()).SetRotation(AxisAngleToQuaternion(Vector3f(0, 1, 0), 3.1415927F / 2));
    const GfxLight& sunData = sun.GetVertexLightData();
    EXPECT_EQ(sunData.position.w, 0.0F);
    EXPECT_NEAR(sunData.position.x, 1.0F, 1e-5F) << "the direction it shines in: forward";
    EXPECT_EQ(sunData.quadAtten, 0.0F);

    Light& spot = NewLight(Light::kSpot, ColorRGBAf(1, 1, 1, 1));
    // Spot angles are clamped to 1..179 degrees, and the cotangent is taken of half the clamped
    // angle.
    spot.SetSpotAngle(200);
    EXPECT_EQ(spot.GetSpotAngle(), 179.0F);
    spot.SetSpotAngle(0);
    EXPECT_EQ(spot.GetSpotAngle(), 1.0F);
    EXPECT_EQ(spot.GetVertexLightData().spotAngle, 1.0F);
    EXPECT_NEAR(spot.GetSpotCotangent(), 1.0F / std::tan(0.5F * 3.1415927F / 180.0F), 0.01F);

    LogCapture log;
    // Type 7 matches no light kind, so building the device record logs the error.
    spot.SetType(7);
    spot.GetVertexLightData();
    EXPECT_TRUE(log.Contains("Unsupported light type"));
}

TEST_F(LightTest, CookiesOfTheWrongKindAreDropped)
{
    Texture2D* wide = Keep(static_cast<Texture2D*>(Produce(ClassID(Texture2D), 0, nullptr, kCreateObjectDefault)));
    // A 128 by 64 texture is not square.
    wide->InitTexture(128, 64, 4, 0);
    LogCapture log;
    Light& spot = NewLight(Light::kSpot, ColorRGBAf(1, 1, 1, 1));
    spot.SetCookie(wide);
    EXPECT_EQ(spot.GetCookie(), nullptr);
    EXPECT_TRUE(log.Contains("Spotlight cookies must be square (width and height must be equal)"));
    log.Clear();
    Light& point = NewLight(Light::kPoint, ColorRGBAf(1, 1, 1, 1));
    point.SetCookie(wide);
    EXPECT_EQ(point.GetCookie(), nullptr);
    EXPECT_EQ(log.Count(), 0u) << "a point light drops a 2D cookie silently";
}

TEST_F(LightTest, TheEightMostImportantLightsReachAnObject)
{
    GameObject& box = NewObject("Box", {"TestRenderer"});
    std::vector<Light*> made;
    // Nine directional lights with red rising from 0.1 to 0.9, so importance rises with the index
    // and the first light made is the one left out.
    for (int i = 0; i < 9; ++i)
        made.push_back(&NewLight(Light::kDirectional, ColorRGBAf(0.1F * (i + 1), 0, 0, 1)));
    std::vector<Light*> lights = LightsFor(box);
    ASSERT_EQ(lights.size(), 8u);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(lights[static_cast<size_t>(i)], made[static_cast<size_t>(8 - i)]) << i;

    // The same lights as device lights 0..7.
    LightManager::SetupVertexLights(static_cast<int>(lights.size()), lights.data());
    // The eighth device light is enabled.
    EXPECT_EQ(m_Device->GetState().lights[7].enabled, 1);
}

TEST_F(LightTest, LightsAreSkippedByLayerRangeAndBaking)
{
    GameObject& box = NewObject("Box", {"TestRenderer"});
    // The box has extent 0.5 about the origin, so its nearest face is 2.5 from the light at x = 3.
    // Range 2.4 falls short of it and 2.6 reaches it.
    Light& far = NewLight(Light::kPoint, ColorRGBAf(1, 1, 1, 1), Vector3f(3, 0, 0), 2.4F);
    EXPECT_TRUE(LightsFor(box).empty()) << "boxes overlap, but the sphere of range 2.4 stops short of the box";
    far.SetRange(2.6F);
    EXPECT_EQ(LightsFor(box).size(), 1u);
    // ~1u clears bit 0, the layer the box is on.
    far.SetCullingMask(~1u);
    EXPECT_TRUE(LightsFor(box).empty()) << "layer 0 is not lit";
    far.SetCullingMask(~0u);

    // An auto-lightmapped light that is baked is skipped when GetObjectLights gets true and
    // counted when it gets false. A baked-only light is skipped even with false.
    far.SetLightmapping(Light::kLightmappingAuto, true);
    SceneNode& node = Get<TestRenderer>(box).GetSceneNode();
    std::vector<Light*> lights;
    EXPECT_EQ(m_Settings->GetLightManager().GetObjectLights(node, true, lights), 0) << "baked for lightmapped objects";
    EXPECT_EQ(m_Settings->GetLightManager().GetObjectLights(node, false, lights), 1);
    far.SetLightmapping(Light::kLightmappingBakedOnly, true);
    EXPECT_EQ(m_Settings->GetLightManager().GetObjectLights(node, false, lights), 0);

    // A 30-degree spot 5 units in front of the box, with range 20, faces +z. A half turn about y
    // then points it to -z, away from the box.
    Light& spot = NewLight(Light::kSpot, ColorRGBAf(1, 1, 1, 1), Vector3f(0, 0, -5), 20);
    spot.SetSpotAngle(30);
    EXPECT_EQ(LightsFor(box).size(), 1u) << "the cone points along +z at the box";
    Get<Transform>(spot.GetGameObject()).SetRotation(AxisAngleToQuaternion(Vector3f(0, 1, 0), 3.1415927F));
    EXPECT_TRUE(LightsFor(box).empty()) << "turned away";
}

TEST_F(LightTest, TheMainLightIsTheMostImportantDirectionalLight)
{
    Light& first = NewLight(Light::kDirectional, ColorRGBAf(1, 1, 1, 1));
    Light& second = NewLight(Light::kDirectional, ColorRGBAf(1, 1, 1, 1));
    // The point light's intensity 8 does not make it the main light: of the two equal directional
    // lights the first wins.
    NewLight(Light::kPoint, ColorRGBAf(1, 1, 1, 1)).SetIntensity(8);
    LightManager& manager = m_Settings->GetLightManager();
    EXPECT_EQ(manager.GetMainLight(), &first) << "of equal lights the earlier slot";
    first.SetRenderMode(Light::kRenderModeNotImportant);
    EXPECT_EQ(manager.GetMainLight(), &second);
    EXPECT_FLOAT_EQ(LightManager::ObjectImportance(first, 0), 1.0F - 1000.0F) << "still lights, 1000 lower";
    DestroyObjectImmediate(&second.GetGameObject(), true);
    // With second destroyed, only first is left, and it is marked not important, so there is no
    // main light.
    EXPECT_EQ(manager.GetMainLight(), nullptr);
}

TEST_F(LightTest, RenderSettingsPublishFogAndAmbient)
{
    // Exponential fog with density 0.01 gives a factor of 1 - e^-1 = 0.632 at distance 100 and 0
    // at distance 0. The density is published in all four components.
    m_Settings->SetFog(true, RenderSettings::kFogExponential, ColorRGBAf(0.25F, 0.5F, 0.75F, 1), 0.01F);
    EXPECT_EQ(ShaderKit::GetGlobalFogMode(), 2);
    EXPECT_EQ(Builtin("oxbel_FogDensity"), Vector4f(0.01F, 0.01F, 0.01F, 0.01F));
    EXPECT_EQ(Builtin("oxbel_FogColor").y, 0.5F);
    EXPECT_NEAR(m_Settings->CalcFogFactor(100), 0.632F, 0.001F);
    EXPECT_EQ(m_Settings->CalcFogFactor(0), 0.0F);
    m_Settings->SetLinearFogRange(2, 30);
    // The end of the linear range is published in the w component of oxbel_FogEnd.
    EXPECT_EQ(Builtin("oxbel_FogEnd").w, 30.0F);
    m_Settings->SetFog(false, RenderSettings::kFogExponential, ColorRGBAf(0, 0, 0, 1), 0.01F);
    EXPECT_EQ(ShaderKit::GetGlobalFogMode(), 0);
    // With fog off, the factor is 0 even at distance 100.
    EXPECT_EQ(m_Settings->CalcFogFactor(100), 0.0F);

    m_Settings->SetAmbientLight(ColorRGBAf(1, 0.5F, 0, 1));
    m_Settings->SetupAmbient();
    // The device receives half the ambient colour, alpha included: (1, 0.5, 0, 1) becomes (0.5,
    // 0.25, 0, 0.5).
    EXPECT_EQ(m_Device->GetState().ambient, ColorRGBAf(0.5F, 0.25F, 0, 0.5F));

    // Stored values out of range are clamped at load.
    RenderSettings* read =
        Keep(static_cast<RenderSettings*>(Produce(ClassID(RenderSettings), 0, nullptr, kCreateObjectDefault)));
    m_Settings->SetFog(true, 3, ColorRGBAf(0, 0, 0, 1), 1);
    std::vector<unsigned char> bytes = WriteObject(*m_Settings);
    const float density = 2.0F, haloStrength = -1.0F;
    // The serialized settings get density 2 and halo strength -1 written at two fixed byte offsets
    // before being read back.
    memcpy(bytes.data() + 4 + 16 + 4, &density, 4);
    memcpy(bytes.data() + 4 + 16 + 4 + 4 + 4 + 4 + 16 + 8, &haloStrength, 4);
    ReadObject(*read, bytes);
    // CheckConsistency clamps the read values, density to 1 and halo strength to 0. DidLoad then
    // publishes them and binds the halo falloff texture.
    read->CheckConsistency();
    read->DidLoad(kDidLoadThreadedAndIntegrated);
    EXPECT_EQ(Builtin("oxbel_FogDensity").x, 1.0F);
    EXPECT_EQ(read->GetHaloStrength(), 0.0F);
    int halo = 0;
    ASSERT_TRUE(BuiltinShaderParams::FindTexture("_HaloFalloff", &halo));
    EXPECT_EQ(GetBuiltinShaderParams().textures[halo].GetAssignedTextureID(), GetHaloFalloffTexture()->GetTextureID());
    EXPECT_EQ(Builtin("_HaloFalloff_TexelSize").z, 64.0F);
}

TEST_F(LightTest, LightmapsAreLimitedAndBoundPerObject)
{
    LightmapSettings* settings =
        Keep(static_cast<LightmapSettings*>(Produce(ClassID(LightmapSettings), 0, nullptr, kCreateObjectDefault)));
    Texture2D* map = Keep(static_cast<Texture2D*>(Produce(ClassID(Texture2D), 0, nullptr, kCreateObjectDefault)));
    map->InitTexture(4, 4, 4, 0);
    LightmapData entry;
    entry.m_Lightmap = map;
    settings->SetLightmaps(std::vector<LightmapData>(100, entry));
    LogCapture log;
    // Appending 200 to 100 would pass the 254 limit, so the log reports only 154 appended. Lookups
    // return the map up to index 253 and an empty texture from 254.
    settings->AppendLightmaps(std::vector<LightmapData>(200, entry));
    EXPECT_TRUE(log.Contains("Can't append 200 lightmaps, since that would exceed the 254 lightmaps limit. Appending "
                             "only 154 lightmaps."));
    ASSERT_EQ(settings->GetLightmaps().size(), 300u);
    EXPECT_EQ(settings->GetLightmapTextures(253).lightmap, map->GetTextureID());
    EXPECT_EQ(settings->GetLightmapTextures(254).lightmap, 0) << "past the limit: empty";

    const int lightmapOn = ShaderKeyword::Create("LIGHTMAP_ON");
    const int lightmapOff = ShaderKeyword::Create("LIGHTMAP_OFF");
    settings->SetLightmaps(std::vector<LightmapData>(3, entry));
    // Index 3 is out of range for three lightmaps, so setup fails and the LIGHTMAP_OFF keyword bit
    // is set.
    EXPECT_FALSE(SetupObjectLightmaps(settings, 3, Vector4f(1, 1, 0, 0), false));
    EXPECT_TRUE(ShaderKeyword::GetEnabledMask() & (1u << lightmapOff));
    // Index 2 succeeds and LIGHTMAP_ON replaces LIGHTMAP_OFF. The entry sets no indirect map, so
    // black is bound. The scale-offset (0.5, 0.5, 0.25, 0) becomes the matrix's x and y scale and
    // translation, with z kept at 1, and is also published as oxbel_LightmapST.
    ASSERT_TRUE(SetupObjectLightmaps(settings, 2, Vector4f(0.5F, 0.5F, 0.25F, 0), true));
    EXPECT_TRUE(ShaderKeyword::GetEnabledMask() & (1u << lightmapOn));
    EXPECT_FALSE(ShaderKeyword::GetEnabledMask() & (1u << lightmapOff));
    int indirect = 0, matrix = 0;
    ASSERT_TRUE(BuiltinShaderParams::FindTexture("oxbel_LightmapInd", &indirect));
    EXPECT_EQ(GetBuiltinShaderParams().textures[indirect].GetAssignedTextureID(), GetBlackTextureID());
    ASSERT_TRUE(BuiltinShaderParams::FindMatrix("oxbel_LightmapMatrix", &matrix));
    const Matrix4x4f& m = GetBuiltinShaderParams().matrices[matrix];
    EXPECT_EQ(m.Get(0, 0), 0.5F);
    EXPECT_EQ(m.Get(2, 2), 1.0F);
    EXPECT_EQ(m.Get(0, 3), 0.25F);
    EXPECT_EQ(Builtin("oxbel_LightmapST"), Vector4f(0.5F, 0.5F, 0.25F, 0));
}
