#pragma once
#include "Runtime/BaseClasses/LevelGameManager.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/SerializeDeclare.h"

class Material;
class Texture2D;

// A level's global look: fog, ambient light, the skybox material, halo and flare strengths and the halo texture.
// It publishes fog and the halo texture to the shaders when the level loads, gives the render loop the ambient
// colour, and hosts the level's light manager. A level settings manager (slot 18); main thread only.
class RenderSettings : public LevelGameManager
{
    OXBEL_DECLARE_CLASS(RenderSettings, LevelGameManager)
    DECLARE_OBJECT_SERIALIZE(RenderSettings)
    RenderSettings(BaseAllocator* allocator, ObjectCreationMode mode);

    enum FogMode
    {
        kFogLinear = 1,
        kFogExponential = 2,
        kFogExponentialSquared = 3
    };

    void Reset() override;
    // Publishes fog and the halo texture and switches the device lights off.
    void DidLoad(int mode) override;
    // Fog density and halo strength into [0, 1].
    void CheckConsistency() override;

    // The fog values into the shaders' built-in vectors, and the global fog mode (0 when fog is off).
    void ApplyFog();
    // The halo texture, or the built-in falloff, as the built-in texture "_HaloFalloff".
    void ApplyHaloTexture();
    // The device's ambient light: half the level's ambient, all four channels.
    void SetupAmbient() const;
    // 1 - exp(-(density x distance)^2) while fog is on, whatever the mode; 0 without fog.
    float CalcFogFactor(float distance) const;

    LightManager& GetLightManager() { return m_LightManager; }
    Material* GetSkyboxMaterial() const;
    void SetSkyboxMaterial(Material* material);
    const ColorRGBAf& GetAmbientLight() const { return m_AmbientLight; }
    void SetAmbientLight(const ColorRGBAf& color) { m_AmbientLight = color; }
    bool GetUseFog() const { return m_Fog; }
    // Each fog setter publishes the fog again.
    void SetFog(bool fog, int mode, const ColorRGBAf& color, float density);
    void SetLinearFogRange(float start, float end);
    float GetHaloStrength() const { return m_HaloStrength; }
    float GetFlareStrength() const { return m_FlareStrength; }

    // Class initialisation (graphics start-up): the built-in default textures.
    static void InitializeClass();

private:
    LightManager m_LightManager;
    ColorRGBAf m_AmbientLight;
    float m_HaloStrength = 0.5F;
    float m_FlareStrength = 1.0F;
    bool m_Fog = false;
    int m_FogMode = kFogExponentialSquared;
    ColorRGBAf m_FogColor;
    float m_LinearFogStart = 0.0F;
    float m_LinearFogEnd = 300.0F;
    float m_FogDensity = 0.01F;
    PPtr<Texture2D> m_SpotCookie;
    PPtr<Texture2D> m_HaloTexture;
    PPtr<Material> m_SkyboxMaterial;
};
