#pragma once
#include "Runtime/Camera/RenderLayers/FlareReference.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Serialize/PPtr.h"

class Texture;

// Shadow settings of a light: stored and loaded, never used by this renderer.
struct ShadowSettings
{
    int m_Type = 0;
    int m_Resolution = -1;
    float m_Strength = 1.0F;
    int m_Projection = 1;
    float m_Bias = 0.05F;
    float m_Softness = 4.0F;
    float m_SoftnessFade = 1.0F;

    static const char* GetTypeString() { return "ShadowSettings"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// A fixed-function light: the light manager of the level's render settings picks up to eight of them for every
// drawn object, and this class sets one up as a device light. It keeps its entry in the light manager current
// and caches the record it hands to the device until its colour or transform changes. Owned by its game object;
// main thread only.
class Light : public Behaviour
{
    OXBEL_DECLARE_CLASS(Light, Behaviour)
    DECLARE_OBJECT_SERIALIZE(Light)
    Light(BaseAllocator* allocator, ObjectCreationMode mode);

    enum Type
    {
        kSpot = 0,
        kDirectional = 1,
        kPoint = 2
    };
    enum RenderMode
    {
        kRenderModeNormal = 0,
        kRenderModeImportant = 1,   // +1000 importance
        kRenderModeNotImportant = 2 // -1000 importance, never the main light
    };
    enum Lightmapping
    {
        kLightmappingRealtimeOnly = 0,
        kLightmappingAuto = 1,     // lights only objects drawn without a lightmap, once baked
        kLightmappingBakedOnly = 2 // lights nothing once baked
    };

    void Reset() override;
    void DidLoad(int mode) override;
    // Drops a cookie of the wrong kind and clamps range, spot angle, cookie size and shadow values.
    void CheckConsistency() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    int GetType() const { return m_Type; }
    void SetType(int type);
    const ColorRGBAf& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBAf& color);
    float GetIntensity() const { return m_Intensity; }
    void SetIntensity(float intensity);
    float GetRange() const { return m_Range; }
    void SetRange(float range);
    float GetSpotAngle() const { return m_SpotAngle; }
    void SetSpotAngle(float degrees);
    // cot(spot angle / 2).
    float GetSpotCotangent() const { return m_SpotCotangent; }
    unsigned int GetCullingMask() const { return m_CullingMask; }
    void SetCullingMask(unsigned int mask) { m_CullingMask = mask; }
    int GetRenderMode() const { return m_RenderMode; }
    void SetRenderMode(int mode);
    int GetShadowType() const { return m_Shadows.m_Type; }
    Texture* GetCookie() const;
    // A cookie of the wrong kind for the light's type is dropped, as at load.
    void SetCookie(Texture* cookie);
    // m_Lightmapping once the light was baked into lightmaps, else realtime only.
    int GetLightmappingForRender() const { return m_ActuallyLightmapped ? m_Lightmapping : kLightmappingRealtimeOnly; }
    void SetLightmapping(int lightmapping, bool baked);
    // World-to-light matrix without scale, cached when the light joins the manager or moves.
    const Matrix4x4f& GetWorldToLocalMatrix() const { return m_WorldToLocal; }
    Vector3f GetWorldPosition() const;

    // The colour's luminance (0.59 g + 0.3 r + 0.11 b) times the intensity.
    float GetImportance() const;
    // 1 / (1 + 25 / range^2 x squared distance).
    float AttenuateApprox(float squaredDistance) const;
    // The record handed to the device, built when the light changed since the last use.
    const GfxLight& GetVertexLightData();
    bool GetDrawHalo() const { return m_DrawHalo; }
    void SetDrawHalo(bool drawHalo);
    // The halo's handle in the level's halo manager, 0 for none.
    int GetHaloHandle() const { return m_HaloHandle; }
    // The flare slot of the light's flare in the flare manager, -1 for none.
    int GetFlareHandle() const { return m_FlareHandle; }
    void SetFlare(int flareInstanceID);
    // The halo follows the light while it draws one and is enabled on an active game object, with the render
    // settings' halo strength; render settings made at run time refresh every light's.
    void UpdateHalo();
    // Likewise the flare, while the light's flare resolves, with the flare strength.
    void UpdateFlare();

    // Sets the light up as device light `index` (0..7).
    void SetupVertexLight(int index);

    static void InitializeClass();
    // "OnTransformChanged": the cached matrix, the manager entry and the device record follow the transform.
    void TransformChanged();

private:
    void UpdateSpotCotangent();
    void CacheWorldToLocal();
    void CheckCookie();
    // The manager entry and the main-light choice follow a changed type, colour, intensity, range or mode.
    void PropertiesChanged();
    void FillVertexLightData();
    void DeleteHalo();

    Matrix4x4f m_WorldToLocal;
    ShadowSettings m_Shadows;
    ColorRGBAf m_Color{1.0F, 1.0F, 1.0F, 1.0F};
    FlareReference m_Flare;
    PPtr<Texture> m_Cookie;
    unsigned int m_CullingMask = 0xFFFFFFFFu;
    float m_Intensity = 1.0F;
    float m_Range = 10.0F;
    float m_SpotAngle = 30.0F;
    float m_CookieSize = 10.0F;
    float m_SpotCotangent = 1.0F;
    int m_RenderMode = kRenderModeNormal;
    int m_Lightmapping = kLightmappingAuto;
    int m_Type = kPoint;
    bool m_DrawHalo = false;
    bool m_ActuallyLightmapped = false;
    int m_LightManagerIndex = -1;
    int m_HaloHandle = 0;
    int m_FlareHandle = -1;
    GfxLight m_VertexLightData;
    bool m_VertexLightDataValid = false;
};
