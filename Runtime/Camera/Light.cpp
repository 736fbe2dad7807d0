// Implements the Light component: it loads and clamps the light's stored settings and keeps three
// outside registrations in step with it. Those are its slot in the light manager of the level's
// render settings, a halo in the halo manager and a flare in the flare manager. AddToManager opens
// them and RemoveFromManager closes them. The type, colour, intensity, range, spot angle, render
// mode and lightmapping setters all go through PropertiesChanged, and transform messages go
// through TransformChanged; both refresh the cached matrix, the spot cotangent, the manager entry,
// the halo and the flare. The device light record is built lazily and reused until
// m_VertexLightDataValid is cleared; the handles use -1 (manager slot, flare) or 0 (halo) for
// none.
#define OXBEL_LOG_FILE "Runtime/Camera/Light"
#include "Runtime/Camera/Light.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/RenderLayers/FlareManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Utilities/BitField.h"
#include "Runtime/Utilities/LogAssert.h"

OXBEL_IMPLEMENT_CLASS(Light)
IMPLEMENT_OBJECT_SERIALIZE(Light)

namespace
{
// Null when the level has no render settings, so every caller checks the result before use.
LightManager* FindLightManager()
{
    RenderSettings* settings = GetRenderSettingsPtr();
    return settings ? &settings->GetLightManager() : nullptr;
}

void OnTransformChanged(Object* receiver, int, MessageData&)
{
    // Registered in InitializeClass for the Light class only, so the receiver is a Light.
    static_cast<Light*>(receiver)->TransformChanged();
}
} // namespace

template <class TransferFunction> void ShadowSettings::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Type, "m_Type", 2048);
    transfer.Transfer(m_Resolution, "m_Resolution");
    transfer.Transfer(m_Strength, "m_Strength");
    transfer.Transfer(m_Projection, "m_Projection");
    transfer.Transfer(m_Bias, "m_Bias");
    transfer.Transfer(m_Softness, "m_Softness");
    transfer.Transfer(m_SoftnessFade, "m_SoftnessFade");
}

template <class TransferFunction> void Light::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Version 3 of the stored layout; the fields below are read and written in this fixed order
    // under these names.
    transfer.SetVersion(3);
    transfer.Transfer(m_Type, "m_Type", 2048);
    transfer.Transfer(m_Color, "m_Color", 2048);
    transfer.Transfer(m_Intensity, "m_Intensity");
    transfer.Transfer(m_Range, "m_Range", 2048);
    transfer.Transfer(m_SpotAngle, "m_SpotAngle", 2048);
    transfer.Transfer(m_CookieSize, "m_CookieSize");
    transfer.Transfer(m_Shadows, "m_Shadows");
    transfer.Transfer(m_Cookie, "m_Cookie");
    transfer.Transfer(m_DrawHalo, "m_DrawHalo", 2048);
    transfer.Transfer(m_ActuallyLightmapped, "m_ActuallyLightmapped");
    // Pads the stream after the two bool fields before the next field is transferred.
    transfer.Align();
    transfer.Transfer(m_Flare, "m_Flare");
    transfer.Transfer(m_RenderMode, "m_RenderMode");
    // The mask travels through a BitField wrapper, and the result is copied back, so loading
    // overwrites m_CullingMask.
    BitField cullingMask{m_CullingMask};
    transfer.Transfer(cullingMask, "m_CullingMask");
    m_CullingMask = cullingMask.m_Bits;
    transfer.Transfer(m_Lightmapping, "m_Lightmapping");
}

Light::Light(BaseAllocator* allocator, ObjectCreationMode mode) : Behaviour(allocator, mode)
{
    // Identity until CacheWorldToLocal finds a transform; the spot-light reach test reads this
    // matrix.
    m_WorldToLocal.SetIdentity();
}

void Light::InitializeClass()
{
    RegisterMessageCallback(ClassID(Light), kOnTransformChanged, &OnTransformChanged, kMessageParameterInt);
}

void Light::Reset()
{
    // The values match the header's member defaults.
    Super::Reset();
    m_Shadows = ShadowSettings();
    m_Color = ColorRGBAf(1, 1, 1, 1);
    m_Intensity = 1.0F;
    m_SpotAngle = 30.0F;
    m_Lightmapping = kLightmappingAuto;
    m_Range = 10.0F;
    m_CookieSize = 10.0F;
    // Must follow the spot angle assignment: 30 degrees gives cot(15 degrees), about 3.732.
    UpdateSpotCotangent();
    m_RenderMode = kRenderModeNormal;
    m_DrawHalo = false;
    m_Type = kPoint;
    // All bits set: the light passes the layer test for objects on every layer 0..31.
    m_CullingMask = 0xFFFFFFFFu;
}

void Light::CheckConsistency()
{
    Super::CheckConsistency();
    // The cookie is checked before the clamps. Clamp examples: a spot angle of 0 becomes 1 and 200
    // becomes 179; a softness of 0 becomes 1.
    CheckCookie();
    m_Range = std::max(m_Range, 0.0F);
    m_SpotAngle = std::clamp(m_SpotAngle, 1.0F, 179.0F);
    m_CookieSize = std::max(m_CookieSize, 0.0F);
    m_Shadows.m_Bias = std::clamp(m_Shadows.m_Bias, 0.0F, 10.0F);
    m_Shadows.m_Softness = std::clamp(m_Shadows.m_Softness, 1.0F, 8.0F);
    m_Shadows.m_SoftnessFade = std::clamp(m_Shadows.m_SoftnessFade, 0.1F, 5.0F);
}

// Point lights take cube-map cookies only, other lights 2D ones; a spot light's cookie must be square.
void Light::CheckCookie()
{
    Texture* cookie = m_Cookie.Get();
    if (!cookie)
        return;
    const bool isCube = cookie->IsDerivedFrom(ClassID(Cubemap));
    // A point light needs a cubemap and any other type a non-cube texture. For example, a
    // directional light with a cubemap is dropped without a message. Only a non-square spot
    // cookie, such as 256x128, is reported.
    if ((m_Type == kPoint) != isCube)
        m_Cookie = nullptr;
    else if (m_Type == kSpot && cookie->GetDataWidth() != cookie->GetDataHeight())
    {
        ErrorStringObject("Spotlight cookies must be square (width and height must be equal)", this);
        m_Cookie = nullptr;
    }
}

void Light::SetCookie(Texture* cookie)
{
    // Assigned first and then checked, so an unsuitable cookie ends as null.
    m_Cookie = cookie;
    CheckCookie();
}

void Light::DidLoad(int mode)
{
    Super::DidLoad(mode);
    // Made or changed at run time (not read from a file): the manager learns the new values.
    if (!(mode & kDidLoadFromMainThread))
        PropertiesChanged();
    // Derived state is rebuilt after loading, and the cleared flag makes the next device use
    // refill the record.
    CacheWorldToLocal();
    m_VertexLightDataValid = false;
    UpdateSpotCotangent();
    UpdateHalo();
    UpdateFlare();
}

void Light::CacheWorldToLocal()
{
    // Without a game object or a Transform, the previous matrix (identity at first) is kept.
    if (Transform* transform = GetGameObjectPtr() ? FindComponentOfClass<Transform>(GetGameObject()) : nullptr)
        m_WorldToLocal = transform->GetWorldToLocalMatrixNoScale();
}

void Light::AddToManager()
{
    // Cached before the manager takes the light, so spot reach tests use the current transform.
    // The index stays -1 when there is no light manager.
    CacheWorldToLocal();
    if (LightManager* manager = FindLightManager())
        m_LightManagerIndex = manager->AddLight(*this);
    UpdateHalo();
    UpdateFlare();
}

void Light::RemoveFromManager()
{
    // The sentinels are reset, so a second removal does nothing and a later AddToManager starts
    // fresh.
    if (m_LightManagerIndex != -1)
    {
        if (LightManager* manager = FindLightManager())
            manager->RemoveLight(*this, m_LightManagerIndex);
        m_LightManagerIndex = -1;
    }
    DeleteHalo();
    if (m_FlareHandle != -1)
    {
        FlareManager::Get().DeleteFlare(m_FlareHandle);
        m_FlareHandle = -1;
    }
}

void Light::SetDrawHalo(bool drawHalo)
{
    m_DrawHalo = drawHalo;
    UpdateHalo();
}

void Light::UpdateHalo()
{
    HaloManager* halos = GetHaloManagerPtr();
    RenderSettings* settings = GetRenderSettingsPtr();
    // With no halo wanted, or a missing manager or settings, any existing halo is released
    // instead.
    if (!m_DrawHalo || !IsAddedToManager() || !halos || !settings)
    {
        DeleteHalo();
        return;
    }
    const float strength = settings->GetHaloStrength();
    // Handle 0 means no halo; one is created on first need and then reused.
    if (m_HaloHandle == 0)
        m_HaloHandle = halos->AddHalo();
    // Every channel, alpha included, is scaled by strength x intensity x alpha. For example,
    // strength 0.5, intensity 2 and colour (1,1,1,0.5) give k = 0.5 and the colour
    // (0.5,0.5,0.5,0.25).
    const float k = strength * m_Intensity * m_Color.a;
    const ColorRGBA32 color(ColorRGBAf(m_Color.r * k, m_Color.g * k, m_Color.b * k, m_Color.a * k));
    const uint32_t layer = GetGameObject().GetLayer();
    // The halo size is the range times the halo strength (10 x 0.5 = 5). A layer of 32 or above
    // yields mask 0, which also avoids a 32-bit shift.
    halos->UpdateHalo(m_HaloHandle, GetWorldPosition(), color, strength * m_Range, layer < 32 ? 1u << layer : 0u);
}

void Light::SetFlare(int flareInstanceID)
{
    m_Flare.instanceID = flareInstanceID;
    UpdateFlare();
}

void Light::UpdateFlare()
{
    Flare* flare = m_Flare.Resolve();
    // A flare that no longer resolves, or a light that is not registered, releases its flare slot.
    if (!flare || !IsAddedToManager())
    {
        if (m_FlareHandle != -1)
            FlareManager::Get().DeleteFlare(m_FlareHandle);
        m_FlareHandle = -1;
        return;
    }
    FlareManager& flares = FlareManager::Get();
    if (m_FlareHandle == -1)
        m_FlareHandle = flares.AddFlare();
    const Transform* transform = FindComponentOfClass<Transform>(GetGameObject());
    const bool directional = m_Type == kDirectional;
    // A directional flare gets the light's world forward direction (local +z), not a position;
    // without a transform, zero is used.
    const Vector3f position = !transform    ? Vector3f::zero
                              : directional ? transform->TransformDirection(Vector3f(0, 0, 1))
                                            : transform->GetPosition();
    const RenderSettings* settings = GetRenderSettingsPtr();
    const uint32_t layer = GetGameObject().GetLayer();
    // The flare strength falls back to 1 without render settings. The colour is scaled by
    // intensity only.
    flares.UpdateFlare(
        m_FlareHandle, flare, position, directional, settings ? settings->GetFlareStrength() : 1.0F,
        ColorRGBAf(m_Color.r * m_Intensity, m_Color.g * m_Intensity, m_Color.b * m_Intensity, m_Color.a * m_Intensity),
        layer < 32 ? 1u << layer : 0u, 6u);
}

void Light::DeleteHalo()
{
    if (m_HaloHandle == 0)
        return;
    if (HaloManager* halos = GetHaloManagerPtr())
        halos->DeleteHalo(m_HaloHandle);
    // Reset even when the halo manager is gone, so the light no longer claims a halo.
    m_HaloHandle = 0;
}

void Light::TransformChanged()
{
    // Refresh happens only while registered, but the device record is invalidated either way.
    if (IsAddedToManager())
    {
        CacheWorldToLocal();
        // Recentres the manager slot's influence box on the light's new position.
        if (LightManager* manager = FindLightManager(); manager && m_LightManagerIndex != -1)
            manager->UpdateLight(*this, m_LightManagerIndex);
        UpdateSpotCotangent();
        UpdateHalo();
        UpdateFlare();
    }
    m_VertexLightDataValid = false;
}

void Light::PropertiesChanged()
{
    // Local caches are refreshed first; the manager is touched only when the light holds a slot
    // there.
    m_VertexLightDataValid = false;
    UpdateSpotCotangent();
    UpdateHalo();
    UpdateFlare();
    LightManager* manager = FindLightManager();
    if (!IsAddedToManager() || !manager || m_LightManagerIndex == -1)
        return;
    manager->UpdateLight(*this, m_LightManagerIndex);
    // After the entry is updated, the light may become the main light or give up that role.
    manager->UpdateMainLight(*this);
}

void Light::SetType(int type)
{
    m_Type = type;
    PropertiesChanged();
}

void Light::SetColor(const ColorRGBAf& color)
{
    m_Color = color;
    PropertiesChanged();
}

void Light::SetIntensity(float intensity)
{
    m_Intensity = intensity;
    PropertiesChanged();
}

void Light::SetRange(float range)
{
    // A negative range is stored as 0.
    m_Range = std::max(range, 0.0F);
    PropertiesChanged();
}

void Light::SetSpotAngle(float degrees)
{
    // The clamp keeps the cotangent finite and positive: 179 gives about 0.0087 and 1 gives about
    // 114.6.
    m_SpotAngle = std::clamp(degrees, 1.0F, 179.0F);
    PropertiesChanged();
}

void Light::SetRenderMode(int mode)
{
    m_RenderMode = mode;
    PropertiesChanged();
}

void Light::SetLightmapping(int lightmapping, bool baked)
{
    m_Lightmapping = lightmapping;
    // The baked flag decides whether m_Lightmapping or realtime-only applies when rendering.
    m_ActuallyLightmapped = baked;
    PropertiesChanged();
}

Texture* Light::GetCookie() const
{
    return m_Cookie.Get();
}

void Light::UpdateSpotCotangent()
{
    // Converts degrees to the half angle in radians (angle / 360 x 2 pi x 0.5). For example, 30
    // gives 0.2618 rad and a cotangent of 3.732.
    m_SpotCotangent = 1.0F / std::tan(m_SpotAngle / 360.0F * 2.0F * 3.1415927F * 0.5F);
}

Vector3f Light::GetWorldPosition() const
{
    Transform* transform = FindComponentOfClass<Transform>(GetGameObject());
    return transform ? transform->GetPosition() : Vector3f::zero;
}

float Light::GetImportance() const
{
    // For example, pure red at intensity 2 gives 0.3 x 2 = 0.6.
    return (0.59F * m_Color.g + 0.3F * m_Color.r + 0.11F * m_Color.b) * m_Intensity;
}

float Light::AttenuateApprox(float squaredDistance) const
{
    // The result is 1 at the light and 1/26 (about 0.038) at distance = range. With range 10, the
    // factor is 0.25 per squared unit.
    return 1.0F / (1.0F + 25.0F / (m_Range * m_Range) * squaredDistance);
}

void Light::FillVertexLightData()
{
    Transform* transform = FindComponentOfClass<Transform>(GetGameObject());
    const Vector3f forward = transform ? transform->TransformDirection(Vector3f(0, 0, 1)) : Vector3f(0, 0, 1);
    const Vector3f position = transform ? transform->GetPosition() : Vector3f::zero;
    GfxLight& data = m_VertexLightData;
    // Non-spot lights keep direction (1,0,0) and angle -1.
    data.color = m_Color * m_Intensity;
    data.spotDirection = Vector3f(1, 0, 0);
    data.spotAngle = -1.0F;
    // A range of 0 would divide by zero; such a light reaches nothing, and the attenuation stays finite.
    data.quadAtten = 25.0F / std::max(m_Range * m_Range, 1e-6F);
    switch (m_Type)
    {
    case kDirectional:
        // A directional light is sent as a direction with w = 0 and no attenuation; point and spot
        // lights are sent as positions with w = 1.
        data.position = Vector4f(forward.x, forward.y, forward.z, 0.0F);
        data.quadAtten = 0.0F;
        break;
    case kPoint:
        data.position = Vector4f(position.x, position.y, position.z, 1.0F);
        break;
    case kSpot:
        data.position = Vector4f(position.x, position.y, position.z, 1.0F);
        data.spotDirection = forward;
        data.spotAngle = m_SpotAngle;
        break;
    default:
        ErrorStringObject("Unsupported light type", this);
        break;
    }
    // Stays valid until a transform, property or load change clears the flag.
    m_VertexLightDataValid = true;
}

const GfxLight& Light::GetVertexLightData()
{
    if (!m_VertexLightDataValid)
        FillVertexLightData();
    return m_VertexLightData;
}

void Light::SetupVertexLight(int index)
{
    GetGfxDevice().SetLight(index, GetVertexLightData());
}
