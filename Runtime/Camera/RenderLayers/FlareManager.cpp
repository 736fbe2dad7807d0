/*
 * Keeps flare sources in reusable slots, a fade per slot for each registered camera, and the flare
 * material, and draws the flares. Sources call AddFlare, then UpdateFlare as they change, then
 * DeleteFlare when they are gone; flare layers add and remove cameras. RenderFlares moves the
 * current camera's fades using raycast occlusion tests, then draws each faded-in flare in camera
 * space with a single material pass. Each camera's fades vector is kept as long as the slot list,
 * so one slot index addresses both.
 */
#include "Runtime/Camera/RenderLayers/FlareManager.h"

#include "External/shaderkit/Library/BuiltinShaderParams.h"
#include "External/shaderkit/Library/ShaderKitState.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderLayers/Flare.h"
#include "Runtime/Camera/RenderLayers/FlareReference.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Input/TimeSource.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
// A directional source is tested this far along its direction.
const float kDirectionalRayLength = 10000.0F;

// The first flare of a draw brings its texture to the flare shader's built-in texture.
void BindFlareTexture(Texture* texture)
{
    // Does nothing, without reporting, for a null texture or when either built-in shader parameter
    // is not found.
    int textureIndex = 0, texelIndex = 0;
    if (!texture || !BuiltinShaderParams::FindTexture("_FlareTexture", &textureIndex) ||
        !BuiltinShaderParams::FindVector("_FlareTexture_TexelSize", &texelIndex))
        return;
    GetBuiltinShaderParams().textures[textureIndex].SetTexture(texture, GetBuiltinShaderParams().vectors[texelIndex]);
}
} // namespace

FlareManager& FlareManager::Get()
{
    static FlareManager manager;
    // Runs on every access, so a material that is lost, or was never made because the shader was
    // missing, is created once the shader exists.
    manager.TryCreateMaterial();
    return manager;
}

void FlareManager::TryCreateMaterial()
{
    // A stored ID whose object is gone, or is not a material, counts as missing.
    if (m_MaterialID && dynamic_cast<Material*>(InstanceIDToObject(m_MaterialID)))
        return;
    Shader* shader =
        dynamic_cast<Shader*>(GetBuiltinResourceManager().GetResource(ClassID(Shader), "Internal-Flare.shader"));
    // Only the material's ID is kept, and it is 0 when the shader is missing.
    m_MaterialID = shader ? Material::CreateMaterial(*shader, kHiddenEngineInternal)->GetInstanceID() : 0;
}

int FlareManager::AddFlare()
{
    for (size_t i = 0; i < m_Records.size(); ++i)
    {
        // A freed slot is reused. Its record is reset to defaults, which marks it used again, and
        // every camera's fade for it drops to 0 so that a new source does not start out visible.
        if (m_Records[i].used)
            continue;
        m_Records[i] = FlareRecord();
        for (auto& [camera, fades] : m_Fades)
            fades[i] = 0.0F;
        return static_cast<int>(i);
    }
    // A new slot also grows each camera's fades, keeping them as long as the records.
    m_Records.emplace_back();
    for (auto& [camera, fades] : m_Fades)
        fades.push_back(0.0F);
    return static_cast<int>(m_Records.size() - 1);
}

void FlareManager::UpdateFlare(int slot, Flare* flare, const Vector3f& position, bool directional, float brightness,
                               const ColorRGBAf& color, uint32_t layerMask, uint32_t ignoreLayers)
{
    // An out-of-range slot is ignored.
    if (slot < 0 || slot >= static_cast<int>(m_Records.size()))
        return;
    FlareRecord& record = m_Records[static_cast<size_t>(slot)];
    // Only the flare's instance ID is stored. It is resolved at draw time, so a destroyed flare
    // draws nothing.
    record.flare = flare ? flare->GetInstanceID() : 0;
    record.position = position;
    record.directional = directional;
    record.brightness = brightness;
    record.color = color;
    record.layerMask = layerMask;
    record.ignoreLayers = ignoreLayers;
}

void FlareManager::DeleteFlare(int slot)
{
    if (slot >= 0 && slot < static_cast<int>(m_Records.size()))
        m_Records[static_cast<size_t>(slot)].used = false;
}

void FlareManager::AddCamera(const Camera& camera)
{
    // assign also resets the fades when the camera is already listed.
    m_Fades[&camera].assign(m_Records.size(), 0.0F);
}

void FlareManager::RemoveCamera(const Camera& camera)
{
    m_Fades.erase(&camera);
}

float FlareManager::GetFade(const Camera& camera, int slot) const
{
    auto found = m_Fades.find(&camera);
    // Returns 0 for an unlisted camera or a slot out of range.
    return found != m_Fades.end() && slot >= 0 && slot < static_cast<int>(found->second.size())
               ? found->second[static_cast<size_t>(slot)]
               : 0.0F;
}

bool FlareManager::IsOccluded(const Camera& camera, const FlareRecord& record) const
{
    PhysicsManager* physics = GetPhysicsManagerPtr();
    if (!physics)
        return false;
    const Vector3f origin = camera.GetPosition();
    // Colliders on ignored layers do not occlude.
    const uint32_t layers = ~record.ignoreLayers;
    if (record.directional)
        return physics->RaycastAny(Ray(origin, -record.position), kDirectionalRayLength, layers);
    const Vector3f toSource = record.position - origin;
    // The ray stops at the source, so colliders behind it do not count.
    return physics->RaycastAny(Ray(origin, toSource), Magnitude(toSource), layers);
}

void FlareManager::UpdateVisibility(const Camera& camera)
{
    auto entry = m_Fades.find(&camera);
    if (entry == m_Fades.end())
        return;
    std::vector<float>& fades = entry->second;
    const TimeManager* time = GetTimeManagerPtr();
    // In play mode, fades move 3 per second: in over 1/3 s, and out at half speed over 2/3 s.
    // Example: at 0.02 s per frame a fade rises by 0.06 a frame, taking about 17 frames from 0 to
    // 1. Outside play mode, a step of 3 completes any fade at once.
    const float speed = IsPlayMode() ? 3.0F * (time ? time->GetDeltaTime() : 0.0F) : 3.0F;
    for (size_t i = 0; i < m_Records.size() && i < fades.size(); ++i)
    {
        const FlareRecord& record = m_Records[i];
        // Unused slots, and sources whose every layer is ignored, keep their fades unchanged.
        if (!record.used || !(record.layerMask & ~record.ignoreLayers))
            continue;
        const Vector3f viewport =
            camera.WorldToViewportPoint(record.directional ? camera.GetPosition() - record.position : record.position);
        // Written as !(z < far) so that a NaN depth also counts as beyond the far plane.
        const bool beyondFar = !record.directional && !(viewport.z < camera.GetFar());
        // A source exactly on the view border counts as outside.
        const bool inView = viewport.x > 0.0F && viewport.x < 1.0F && viewport.y > 0.0F && viewport.y < 1.0F;
        // Because of short-circuiting, the raycast runs only for sources that are in view and
        // within the far plane.
        const float target = inView && !beyondFar && !IsOccluded(camera, record) ? 1.0F : 0.0F;
        if (target > fades[i])
            fades[i] = std::min(fades[i] + speed, 1.0F);
        else if (target < fades[i])
            fades[i] = std::max(fades[i] - speed * 0.5F, 0.0F);
    }
}

void FlareManager::RenderFlares()
{
    Material* material = m_MaterialID ? dynamic_cast<Material*>(InstanceIDToObject(m_MaterialID)) : nullptr;
    Camera* camera = GetRenderManager().GetCurrentCamera();
    // No flares are drawn without the flare material and its shader, or for a camera that has no
    // registered flare layer.
    if (!material || !material->GetShader() || !camera || !m_Fades.count(camera))
        return;
    // Fades advance once per render of this camera, before drawing.
    UpdateVisibility(*camera);
    const std::vector<float>& fades = m_Fades[camera];

    GfxDevice& device = GetGfxDevice();
    // The vertices are in camera space. The world matrix is set as well: the render loop leaves the last object's.
    const Matrix4x4f savedView = device.GetViewMatrix(), savedWorld = device.GetWorldMatrix();
    device.SetViewMatrix(Matrix4x4f::identity);
    device.SetWorldMatrix(Matrix4x4f::identity);
    const Matrix4x4f w = camera->GetWorldToCameraMatrix();
    const VertexChannelMap* channels = nullptr;
    bool passApplied = false;
    const Texture* boundTexture = nullptr;
    for (size_t i = 0; i < m_Records.size() && i < fades.size(); ++i)
    {
        const FlareRecord& record = m_Records[i];
        // Unused slots, fully faded slots and flares that no longer resolve are skipped.
        Flare* flare = record.used && fades[i] > 0.0F ? FlareReference{record.flare}.Resolve() : nullptr;
        if (!flare)
            continue;
        // A directional source sits just beyond the near plane in its direction.
        const Vector3f p = record.directional ? w.MultiplyVector3(record.position * (-2.0F * camera->GetNear()))
                                              : w.MultiplyPoint3(record.position);
        Texture* texture = flare->m_FlareTexture.Get();
        // The pass is applied once, at the first flare drawn, with that flare's texture bound as
        // the built-in texture. Later flares with another texture switch texture unit 0 directly,
        // and a flare with no texture keeps whatever is bound.
        if (!passApplied)
        {
            BindFlareTexture(texture);
            channels = material->SetPassWithShader(0, material->GetShader(), 0);
            passApplied = true;
            boundTexture = texture;
        }
        // A pass without a channel map ends the loop, and the matrices are still restored below.
        if (!channels)
            break;
        if (texture != boundTexture && texture)
        {
            device.SetTexture(0, texture->GetTextureID(), texture->GetDimension());
            boundTexture = texture;
        }
        // Draw receives the faded brightness, and the record supplies the light colour.
        flare->Draw(p, fades[i] * record.brightness, record, ChannelAssigns::FromChannelMap(*channels));
    }
    // Restores the matrices saved above for the rest of the camera's rendering.
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}
