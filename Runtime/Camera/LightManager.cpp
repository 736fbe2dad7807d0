/*
 * Implements the light manager. m_Slots holds, for each registered light, a pointer and a world
 * influence box; a null pointer marks a free slot for AddLight to reuse, and the slot index is the
 * handle Light keeps. The main light is tracked incrementally through UpdateMainLight and
 * recomputed over all slots only when the current one weakens or leaves. GetObjectLights filters
 * the slots by lightmapping, layer mask and reach, scores the survivors with ObjectImportance,
 * sorts them and truncates the list to the device and eight-light limits, and SetupVertexLights
 * then binds that list to device lights.
 */
#include "Runtime/Camera/LightManager.h"

#include <algorithm>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Culler.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/SceneNode.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Geometry/Plane.h"
#include "Runtime/GfxDevice/GfxCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
// Indexed by Light::RenderMode: normal 0, important +1000, not important -1000.
const float kRenderModeBias[3] = {0.0F, 1000.0F, -1000.0F};

// Whether a spot light's cone can reach the object's bounds: the cone as a perspective frustum in the object's
// space.
bool SpotReaches(const Light& light, const VisibleRecord& record)
{
    // The light's cone becomes a perspective projection: the x/y scale is cot(half angle), near is
    // 0.0001 and far is the range. For range 10, (2,2) = 10.0001 / -9.9999, about -1.00002.
    const float c = light.GetSpotCotangent(), r = light.GetRange(), n = 0.0001F;
    Matrix4x4f projection;
    projection.SetZero();
    projection.Get(0, 0) = projection.Get(1, 1) = c;
    projection.Get(2, 2) = (r + n) / (n - r);
    projection.Get(2, 3) = 2.0F * n * r / (n - r);
    projection.Get(3, 2) = -1.0F;
    Matrix4x4f flip;
    // The light looks along its local +z, while this projection looks down -z, so z is flipped.
    flip.SetScale(Vector3f(1, 1, -1));
    // Including the object's world matrix puts the extracted planes in object space, so they can
    // be tested against the local bounds.
    const Matrix4x4f clip = projection * flip * light.GetWorldToLocalMatrix() * record.worldMatrix;
    Plane planes[6];
    ExtractProjectionPlanes(clip, planes);
    return IntersectAABBFrustum(record.bounds, planes);
}

// Whether a point light's sphere reaches the bounds, tested in the object's own space.
bool PointReaches(const Light& light, const Vector3f& lightPosition, const VisibleRecord& record)
{
    const Matrix4x4f& m = record.worldMatrix;
    const Vector3f offset = lightPosition - m.GetPosition();
    const float s = record.inverseScale;
    // The axes carry the object's scale, so each dot product is scale x local coordinate, and
    // multiplying by s squared leaves the local coordinate when s is 1/scale. For example, scale 2
    // and a 6-unit offset give 12 x 0.25 = 3, and range 10 gives a local radius of 5.
    const Vector3f local =
        Vector3f(Dot(m.GetAxisX(), offset), Dot(m.GetAxisY(), offset), Dot(m.GetAxisZ(), offset)) * (s * s);
    const float radius = s * light.GetRange();
    return SqrDistancePointAABB(local, record.bounds) < radius * radius;
}
} // namespace

float LightManager::ObjectImportance(const Light& light, float squaredDistance)
{
    float importance = light.GetImportance();
    // A directional light gets x16 with shadows and is not attenuated. For example, a white light
    // at range 10 and squared distance 25 scores 1 / 7.25, about 0.138; in important mode it
    // scores 1000.138.
    if (light.GetType() == Light::kDirectional)
        importance *= light.GetShadowType() != 0 ? 16.0F : 1.0F;
    else
        importance *= light.AttenuateApprox(squaredDistance);
    const int mode = light.GetRenderMode();
    // A mode outside 0..2 gets no bias.
    return importance + (mode >= 0 && mode <= 2 ? kRenderModeBias[mode] : 0.0F);
}

void LightManager::FillLightRecord(LightRecord& record, Light& light)
{
    record.light = &light;
    // The box for a directional light spans 1000000 per axis around the origin. Other lights get a
    // range-sized box around their position, whose centre later serves as the light's position.
    if (light.GetType() == Light::kDirectional)
        record.influence = AABB(Vector3f::zero, Vector3f(1000000.0F, 1000000.0F, 1000000.0F));
    else
    {
        const float range = light.GetRange();
        record.influence = AABB(light.GetWorldPosition(), Vector3f(range, range, range));
    }
}

int LightManager::AddLight(Light& light)
{
    // The first free slot is reused, so the indices of other lights never move.
    auto freeSlot = std::find_if(m_Slots.begin(), m_Slots.end(), [](const LightRecord& r) { return !r.light; });
    if (freeSlot == m_Slots.end())
        freeSlot = m_Slots.insert(m_Slots.end(), LightRecord());
    FillLightRecord(*freeSlot, light);
    UpdateMainLight(light);
    return static_cast<int>(freeSlot - m_Slots.begin());
}

void LightManager::RemoveLight(Light& light, int index)
{
    // A stale index, or a slot now held by another light, is left alone.
    if (index >= 0 && index < static_cast<int>(m_Slots.size()) && m_Slots[index].light == &light)
        m_Slots[index].light = nullptr;
    if (m_MainLight == &light)
        RecalculateMainLight();
}

void LightManager::UpdateLight(Light& light, int index)
{
    if (index >= 0 && index < static_cast<int>(m_Slots.size()))
        FillLightRecord(m_Slots[index], light);
}

void LightManager::UpdateMainLight(Light& light)
{
    float importance = 0.0F;
    // Only directional lights that are not marked not-important and not baked-only score above 0;
    // all others can never become main.
    if (light.GetType() == Light::kDirectional && light.GetRenderMode() != Light::kRenderModeNotImportant &&
        light.GetLightmappingForRender() != Light::kLightmappingBakedOnly)
        importance = light.GetImportance() * (light.GetShadowType() != 0 ? 16.0F : 1.0F);
    // If the main light itself weakens, a full recompute lets a stronger light take over.
    if (&light == m_MainLight && importance < m_MainLightImportance)
    {
        RecalculateMainLight();
        return;
    }
    // The comparison is strict, so a tie keeps the current main light.
    if ((!m_MainLight || importance > m_MainLightImportance) && importance > 0.0F)
    {
        m_MainLight = &light;
        m_MainLightImportance = importance;
    }
}

void LightManager::RecalculateMainLight()
{
    // Resets to no main light, then offers every occupied slot in order.
    m_MainLight = nullptr;
    m_MainLightImportance = 0.0F;
    for (const LightRecord& record : m_Slots)
        if (record.light)
            UpdateMainLight(*record.light);
}

bool LightManager::Reaches(const LightRecord& record, const SceneNode& node) const
{
    const Light& light = *record.light;
    switch (light.GetType())
    {
    case Light::kSpot:
        // The cheap box test runs first; directional lights, and any other type, reach everything.
        return IntersectAABBAABB(record.influence, node.worldAABB) && SpotReaches(light, *node.visibleRecord);
    case Light::kPoint:
        return IntersectAABBAABB(record.influence, node.worldAABB) &&
               PointReaches(light, record.influence.GetCenter(), *node.visibleRecord);
    default:
        return true;
    }
}

int LightManager::GetObjectLights(const SceneNode& node, bool lightmapped, std::vector<Light*>& out)
{
    // A layer outside 0..31 gives bit 0, so no light passes the mask test.
    const unsigned layerBit = node.layer >= 0 && node.layer < 32 ? 1u << node.layer : 0u;
    const Vector3f center = node.worldAABB.GetCenter();
    m_Scratch.clear();
    for (const LightRecord& record : m_Slots)
    {
        Light* light = record.light;
        if (!light)
            continue;
        const int lightmapping = light->GetLightmappingForRender();
        // Auto lights are skipped for lightmapped objects, and baked-only lights are skipped for
        // every object.
        if (lightmapping == Light::kLightmappingBakedOnly ||
            (lightmapped && lightmapping == Light::kLightmappingAuto) || !(light->GetCullingMask() & layerBit) ||
            !Reaches(record, node))
            continue;
        // The influence box of a light that is not directional is centred on the light.
        const float squaredDistance =
            light->GetType() == Light::kDirectional ? 0.0F : SqrMagnitude(record.influence.GetCenter() - center);
        m_Scratch.push_back({light, ObjectImportance(*light, squaredDistance)});
    }
    // m_Scratch is a member so its storage is reused between calls. std::sort is not stable, so
    // lights with equal importance come out in no fixed order.
    std::sort(m_Scratch.begin(), m_Scratch.end(),
              [](const ScoredLight& a, const ScoredLight& b) { return a.importance > b.importance; });
    // For example, 12 candidates with a device limit of 4 yields 4. The list is appended to, not
    // cleared.
    const int count =
        std::min({static_cast<int>(m_Scratch.size()), GetGraphicsCaps().maxLights, static_cast<int>(kMaxObjectLights)});
    for (int i = 0; i < count; ++i)
        out.push_back(m_Scratch[static_cast<size_t>(i)].light);
    return count;
}

void LightManager::SetupVertexLights(int count, Light* const* lights)
{
    // The count is capped again here, and every device light from n upward is switched off.
    const int n = std::min(count, GetGraphicsCaps().maxLights);
    for (int i = 0; i < n; ++i)
        lights[i]->SetupVertexLight(i);
    GetGfxDevice().DisableLightsFrom(n);
}
