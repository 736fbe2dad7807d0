/*
 * Serialises, resets and range-checks a level's render settings and publishes them to the shader
 * system. The fog values go into built-in shader vectors along with the global fog mode, and the
 * halo texture becomes the built-in "_HaloFalloff" texture. DidLoad publishes both after a load,
 * and every fog setter publishes fog again immediately. The ambient colour and fog factor are
 * computed on demand for the render loop.
 */
#include "Runtime/Camera/RenderSettings.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "External/shaderkit/Library/BuiltinShaderParams.h"
#include "External/shaderkit/Library/ShaderKitState.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/DefaultTextures.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Shaders/Material.h"

OXBEL_IMPLEMENT_CLASS(RenderSettings)
IMPLEMENT_OBJECT_SERIALIZE(RenderSettings)

namespace
{
// A built-in vector by name; its value is ignored when the name is not in the table.
Vector4f& BuiltinVector(const char* name)
{
    // A reference is returned either way so callers can assign without checking; every unknown
    // name writes to this one shared sink.
    static Vector4f unknown;
    int index = 0;
    return BuiltinShaderParams::FindVector(name, &index) ? GetBuiltinShaderParams().vectors[index] : unknown;
}
} // namespace

template <class TransferFunction> void RenderSettings::Transfer(TransferFunction& transfer)
{
    // Fields are read and written in this order, so reordering them changes the stored layout.
    transfer.Transfer(m_Fog, "m_Fog", 2048);
    transfer.Align();
    transfer.Transfer(m_FogColor, "m_FogColor", 2048);
    transfer.Transfer(m_FogMode, "m_FogMode", 2048);
    transfer.Transfer(m_FogDensity, "m_FogDensity", 2048);
    transfer.Transfer(m_LinearFogStart, "m_LinearFogStart", 2048);
    transfer.Transfer(m_LinearFogEnd, "m_LinearFogEnd", 2048);
    transfer.Transfer(m_AmbientLight, "m_AmbientLight", 2048);
    transfer.Transfer(m_SkyboxMaterial, "m_SkyboxMaterial", 2048);
    transfer.Transfer(m_HaloStrength, "m_HaloStrength");
    transfer.Transfer(m_FlareStrength, "m_FlareStrength");
    transfer.Transfer(m_HaloTexture, "m_HaloTexture");
    transfer.Transfer(m_SpotCookie, "m_SpotCookie");
    Super::Transfer(transfer);
}

RenderSettings::RenderSettings(BaseAllocator* allocator, ObjectCreationMode mode) : LevelGameManager(allocator, mode) {}

void RenderSettings::InitializeClass()
{
    InitializeDefaultTextures();
}

void RenderSettings::Reset()
{
    Super::Reset();
    // The scalar defaults repeat the in-class initialisers; the ambient and fog colours are given
    // values only here.
    m_AmbientLight = ColorRGBAf(0.2F, 0.2F, 0.2F, 1.0F);
    m_HaloStrength = 0.5F;
    m_FlareStrength = 1.0F;
    m_Fog = false;
    m_FogMode = kFogExponentialSquared;
    m_FogColor = ColorRGBAf(0.5F, 0.5F, 0.5F, 1.0F);
    m_LinearFogStart = 0.0F;
    m_LinearFogEnd = 300.0F;
    m_FogDensity = 0.01F;
}

void RenderSettings::CheckConsistency()
{
    Super::CheckConsistency();
    // A density of 1.5 becomes 1. Flare strength and the linear fog range are not clamped.
    m_FogDensity = std::clamp(m_FogDensity, 0.0F, 1.0F);
    m_HaloStrength = std::clamp(m_HaloStrength, 0.0F, 1.0F);
}

void RenderSettings::DidLoad(int mode)
{
    Super::DidLoad(mode);
    ApplyFog();
    ApplyHaloTexture();
    // The device lights are switched off only when a graphics device exists.
    if (IsGfxDevice())
        GetGfxDevice().DisableLightsFrom(0);
    // Settings created rather than read bring new strengths to halos and flares already alive.
    if ((mode & kDidLoadFromMainThread) == 0)
    {
        std::vector<Object*> lights;
        FindObjectsOfType(ClassID(Light), &lights);
        for (Object* light : lights)
        {
            static_cast<Light*>(light)->UpdateHalo();
            static_cast<Light*>(light)->UpdateFlare();
        }
    }
}

void RenderSettings::ApplyFog()
{
    // Each scalar is copied into all four components of its vector.
    BuiltinVector("oxbel_FogStart") = Vector4f(m_LinearFogStart, m_LinearFogStart, m_LinearFogStart, m_LinearFogStart);
    BuiltinVector("oxbel_FogEnd") = Vector4f(m_LinearFogEnd, m_LinearFogEnd, m_LinearFogEnd, m_LinearFogEnd);
    BuiltinVector("oxbel_FogDensity") = Vector4f(m_FogDensity, m_FogDensity, m_FogDensity, m_FogDensity);
    BuiltinVector("oxbel_FogColor") = Vector4f(m_FogColor.r, m_FogColor.g, m_FogColor.b, m_FogColor.a);
    // While fog is on, the stored mode is passed on as it is.
    ShaderKit::SetGlobalFogMode(m_Fog ? m_FogMode : 0);
}

void RenderSettings::ApplyHaloTexture()
{
    Texture2D* texture = m_HaloTexture.Get();
    // The built-in falloff texture is the fallback when the level has none.
    if (!texture)
        texture = GetHaloFalloffTexture();
    int textureIndex = 0;
    // If there is no texture, or the shaders have no "_HaloFalloff" slot, nothing is changed and
    // whatever was bound before stays bound.
    if (!texture || !BuiltinShaderParams::FindTexture("_HaloFalloff", &textureIndex))
        return;
    GetBuiltinShaderParams().textures[textureIndex].SetTexture(texture, BuiltinVector("_HaloFalloff_TexelSize"));
}

void RenderSettings::SetupAmbient() const
{
    // For example, an ambient of (0.2, 0.2, 0.2, 1) gives the device (0.1, 0.1, 0.1, 0.5).
    GetGfxDevice().SetAmbient(m_AmbientLight * 0.5F);
}

float RenderSettings::CalcFogFactor(float distance) const
{
    if (!m_Fog)
        return 0.0F;
    // With density 0.01 and distance 100, x = 1 and the factor is 1 - e^-1, about 0.632.
    const float x = m_FogDensity * distance;
    return 1.0F - std::exp(-(x * x));
}

Material* RenderSettings::GetSkyboxMaterial() const
{
    return m_SkyboxMaterial.Get();
}

void RenderSettings::SetSkyboxMaterial(Material* material)
{
    // Nothing is republished here; the skybox is read on demand through GetSkyboxMaterial.
    m_SkyboxMaterial = material;
}

void RenderSettings::SetFog(bool fog, int mode, const ColorRGBAf& color, float density)
{
    m_Fog = fog;
    m_FogMode = mode;
    m_FogColor = color;
    // The density is clamped the same way CheckConsistency does.
    m_FogDensity = std::clamp(density, 0.0F, 1.0F);
    ApplyFog();
}

void RenderSettings::SetLinearFogRange(float start, float end)
{
    m_LinearFogStart = start;
    // The start and end are stored without being ordered or clamped.
    m_LinearFogEnd = end;
    ApplyFog();
}
