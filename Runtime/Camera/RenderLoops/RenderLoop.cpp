// Builds and draws one camera's pass list. Render caches the camera data, and AddObjects splits
// the visible records into opaque and transparent render objects by queue. PreparePasses fills
// m_Setups, m_Lights and m_Passes for one of those arrays and sorts the passes, and RenderPasses
// walks them, setting pass state only when it changes and batching the draws. m_Setups and the
// pass entries are indexed by position in that array, so PreparePasses must run on an array right
// before RenderPasses on the same array. Camera renderables are drawn in between by queue key.
#define OXBEL_LOG_FILE "Runtime/Camera/RenderLoops/RenderLoopPrivate"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "External/shaderkit/Library/IntShader.h"
#include "External/shaderkit/Library/Pass.h"
#include "External/shaderkit/Library/SubShader.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/GfxDevice/GfxCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Objects whose queue is below this go to the opaque list; the rest are transparent.
const int kTransparentQueueStart = 2501;
const int kQueueEnd = 5000;
const uint32_t kFirstPassBit = 0x10000;
const uint32_t kMultiPassBit = 0x20000;

// Whether a pass is drawn for an object: its required options must be on, and its light mode must fit the
// object's lightmapping. This device never decodes RGBM lightmaps.
bool ShouldRenderPass(const ShaderKit::Pass& pass, unsigned options, bool lightmapped)
{
    // Passes that require soft vegetation are drawn only when bit 0 of the quality pass mask is
    // set.
    if (pass.RequiresSoftVegetation() && !(options & 1u))
        return false;
    switch (pass.GetLightMode())
    {
    case ShaderKit::Pass::kLightModeAlways:
        return true;
    case ShaderKit::Pass::kLightModeVertex:
        return !lightmapped;
    case ShaderKit::Pass::kLightModeVertexLM:
        return lightmapped;
    default:
        // Light modes other than the three above are never drawn by this loop.
        return false;
    }
}

// A distance that is not a number (a renderer with broken bounds) sorts as the farthest.
float SortableDistance(float distance)
{
    // Infinities are mapped too; +inf would otherwise count as nearest. Because no NaN ever
    // reaches the comparators, they stay well ordered.
    return std::isfinite(distance) ? distance : -FLT_MAX;
}

// The keys both orders share: the first drawn pass before later ones, then batch mesh (or material slot),
// material and pass index. Negative when a goes first, positive when b does, 0 when they tie.
int CompareStateKeys(const RenderLoop::RenderPass& a, const RenderLoop::RenderObject& x,
                     const RenderLoop::RenderPass& b, const RenderLoop::RenderObject& y)
{
    // Within a queue, every object's first drawn pass sorts before any later pass.
    if ((a.data & kFirstPassBit) != (b.data & kFirstPassBit))
        return (a.data & kFirstPassBit) ? -1 : 1;
    if (x.staticBatchKey != y.staticBatchKey)
        return x.staticBatchKey < y.staticBatchKey ? -1 : 1;
    // The material slot is only a key for objects that are not statically batched; batched ones
    // are grouped by mesh alone.
    if (x.staticBatchKey == 0 && x.materialSlot != y.materialSlot)
        return x.materialSlot < y.materialSlot ? -1 : 1;
    // Different materials are ordered by instance ID, not by address.
    if (x.material != y.material)
        return x.material->GetInstanceID() < y.material->GetInstanceID() ? -1 : 1;
    if ((a.data & 0xFF) != (b.data & 0xFF))
        return (a.data & 0xFF) < (b.data & 0xFF) ? -1 : 1;
    return 0;
}

// Opaque: by queue, then state, then nearest first. Distances are finite (SortableDistance), so both orders are
// strict weak orders.
struct OpaqueOrder
{
    const std::vector<RenderLoop::RenderObject>& objects;
    bool operator()(const RenderLoop::RenderPass& a, const RenderLoop::RenderPass& b) const
    {
        const RenderLoop::RenderObject& x = objects[static_cast<size_t>(a.objectIndex)];
        const RenderLoop::RenderObject& y = objects[static_cast<size_t>(b.objectIndex)];
        if (x.queue != y.queue)
            return x.queue < y.queue;
        if (const int state = CompareStateKeys(a, x, b, y))
            return state < 0;
        // A larger distance is nearer, so this draws nearest first.
        if (x.distance != y.distance)
            return x.distance > y.distance;
        // The object index breaks the last ties. Two passes of one object already differ in pass
        // index, so the order is total.
        return a.objectIndex < b.objectIndex;
    }
};

// Transparent: by queue, then farthest first, then state.
struct TransparentOrder
{
    const std::vector<RenderLoop::RenderObject>& objects;
    bool operator()(const RenderLoop::RenderPass& a, const RenderLoop::RenderPass& b) const
    {
        const RenderLoop::RenderObject& x = objects[static_cast<size_t>(a.objectIndex)];
        const RenderLoop::RenderObject& y = objects[static_cast<size_t>(b.objectIndex)];
        if (x.queue != y.queue)
            return x.queue < y.queue;
        // A smaller distance is farther, so this draws farthest first.
        if (x.distance != y.distance)
            return x.distance < y.distance;
        if (const int state = CompareStateKeys(a, x, b, y))
            return state < 0;
        return a.objectIndex < b.objectIndex;
    }
};
} // namespace

void RenderLoop::Render(const VisibleRecordList& visible, int renderingPath, bool skipCameraRenderables)
{
    // These values are cached for the distance keys and for restoring the view matrix after
    // renderables draw.
    m_ViewMatrix = m_Camera.GetWorldToCameraMatrix();
    m_CameraPosition = m_Camera.GetPosition();
    m_Orthographic = m_Camera.IsOrthographic();
    m_SkipCameraRenderables = skipCameraRenderables;
    AddObjects(visible);
    PreparePasses(m_Opaque, true);
    RenderPasses(m_Opaque, 0, kTransparentQueueStart);
    RenderSkybox(m_Camera);
    // The path is checked only after opaque objects and the skybox are drawn, so an invalid path
    // still draws those but never the transparent ones.
    if (renderingPath < 0 || renderingPath > 2)
    {
        ErrorString("Forward rendering loop should never happen on this platform!");
        return;
    }
    PreparePasses(m_Transparent, false);
    RenderPasses(m_Transparent, kTransparentQueueStart, kQueueEnd);
}

void RenderLoop::AddObjects(const VisibleRecordList& visible)
{
    // Both lists are cleared every frame but keep their capacity.
    m_Opaque.clear();
    m_Transparent.clear();
    for (VisibleRecord* record : visible)
    {
        // A renderer removed by a script since the cull left its record without a node.
        if (!record->node)
            continue;
        BaseRenderer& renderer = *record->node->renderer;
        const Vector3f center = record->node->worldAABB.GetCenter();
        // Both keys grow as the object gets nearer. Example: a camera at the origin and a bounds
        // centre at (3, 4, 0) give −25 for perspective.
        const float distance =
            m_Orthographic ? m_ViewMatrix.MultiplyPoint3(center).z : -SqrMagnitude(m_CameraPosition - center);
        const int staticBatchKey = renderer.GetStaticBatchMeshID();
        for (int slot = 0; slot < renderer.GetMaterialCount(); ++slot)
        {
            Material* material = renderer.GetMaterial(slot).Get();
            if (!material)
                material = Material::GetDefaultMaterial();
            // The queue is stored as int16. Queues below 2501 go to m_Opaque, all others to
            // m_Transparent.
            const int queue = material->GetRenderQueue();
            RenderObject object = {material,
                                   material->GetShader(),
                                   record,
                                   SortableDistance(distance),
                                   static_cast<int16_t>(queue),
                                   static_cast<uint16_t>(renderer.GetSubsetIndex(slot)),
                                   slot,
                                   staticBatchKey};
            (queue < kTransparentQueueStart ? m_Opaque : m_Transparent).push_back(object);
        }
    }
}

void RenderLoop::PreparePasses(std::vector<RenderObject>& objects, bool opaque)
{
    // The texture environment cache is reset, because state from the previous list may not match
    // what the device holds.
    GetGfxDevice().InvalidateTexEnvCache();
    m_Setups.clear();
    m_Lights.clear();
    m_Passes.clear();
    const unsigned options = GetCurrentQualityPassMask();
    const LightmapSettings* lightmaps = GetLightmapSettingsPtr();
    RenderSettings* settings = GetRenderSettingsPtr();
    for (int k = 0; k < static_cast<int>(objects.size()); ++k)
    {
        const RenderObject& object = objects[static_cast<size_t>(k)];
        const SceneNode& node = *object.record->node;
        const int lightmapIndex = node.renderer->GetStoredLightmapIndex();
        // An object counts as lightmapped when its stored index resolves to a nonzero lightmap
        // texture.
        const bool lightmapped = lightmaps && lightmaps->GetLightmapTextures(lightmapIndex).lightmap != 0;
        const ShaderKit::IntShader& runtime = *object.shader->GetRuntimeShader();
        // The path subshader is 1 for lightmapped objects and 0 otherwise; −1 means the shader has
        // none and the object draws nothing.
        const int subShader = runtime.GetPathSubShader(lightmapped ? 1 : 0);
        // firstLight is the offset into m_Lights before this object's lights are appended.
        ObjectSetup setup = {static_cast<int>(m_Lights.size()), 0, subShader};
        if (settings && subShader != -1)
            setup.lightCount = settings->GetLightManager().GetObjectLights(node, lightmapped, m_Lights);
        // The setup is pushed even for −1, so m_Setups[k] always belongs to objects[k].
        m_Setups.push_back(setup);
        if (subShader == -1)
            continue;
        const ShaderKit::SubShader& sub = runtime.GetSubShader(subShader);
        int drawn = 0;
        // Drawable passes are counted only up to two, since the multi-pass flag just needs "at
        // least two".
        for (int pass = 0; pass < sub.GetPassCount() && drawn < 2; ++pass)
            drawn += ShouldRenderPass(sub.GetPass(pass), options, lightmapped);
        uint32_t first = kFirstPassBit;
        for (int pass = 0; pass < sub.GetPassCount(); ++pass)
        {
            if (!ShouldRenderPass(sub.GetPass(pass), options, lightmapped))
                continue;
            // Example: if pass 0 is filtered out and passes 1 and 3 draw, the entries are {k, 1 |
            // first | multi} and {k, 3 | multi}.
            m_Passes.push_back({k, static_cast<uint32_t>(pass) | first | (drawn == 2 ? kMultiPassBit : 0u)});
            first = 0;
        }
    }
    if (opaque)
        std::sort(m_Passes.begin(), m_Passes.end(), OpaqueOrder{objects});
    else
        std::sort(m_Passes.begin(), m_Passes.end(), TransparentOrder{objects});
}

bool RenderLoop::SameState(const PassState& a, const PassState& b) const
{
    // A null setup never matches, so a default PassState always forces a full set-up.
    if (a.transformType != b.transformType || a.material != b.material || a.shader != b.shader ||
        a.subShader != b.subShader || a.pass != b.pass || a.lightmapIndex != b.lightmapIndex ||
        !(a.lightmapTilingOffset == b.lightmapTilingOffset) || !a.setup || !b.setup)
        return false;
    // A state without lights never equals another: lights must be set up (switched off) for every object.
    if (a.setup->lightCount == 0 || a.setup->lightCount != b.setup->lightCount)
        return false;
    // Lights are compared by pointer, in order.
    return std::equal(m_Lights.begin() + a.setup->firstLight,
                      m_Lights.begin() + a.setup->firstLight + a.setup->lightCount,
                      m_Lights.begin() + b.setup->firstLight);
}

// Draws the camera renderables from `next` on whose key is at most lastKey (below it when not inclusive).
bool RenderLoop::DrawCameraRenderables(CameraRenderables::const_iterator& next, int lastKey, bool inclusive)
{
    RenderManager* manager = GetRenderManagerPtr();
    bool drew = false;
    // With no render manager, no renderable is drawn.
    for (; manager && next != manager->GetCameraRenderables().end(); ++next)
    {
        // Example: keys 2000, 2000 and 2450 with lastKey 2000 and inclusive draw the first two and
        // stop at 2450, leaving next there.
        if (next->first > lastKey || (!inclusive && next->first == lastKey))
            break;
        // When skipping, the iterator still advances, so skipped renderables are not drawn later
        // in this list either.
        if (!m_SkipCameraRenderables)
        {
            next->second->RenderRenderable(next->first);
            drew = true;
        }
    }
    return drew;
}

void RenderLoop::RenderPasses(std::vector<RenderObject>& objects, int queueStart, int queueEnd)
{
    GfxDevice& device = GetGfxDevice();
    device.SetViewMatrix(m_ViewMatrix);
    RenderSettings* settings = GetRenderSettingsPtr();
    const LightmapSettings* lightmaps = GetLightmapSettingsPtr();
    RenderManager* manager = GetRenderManagerPtr();
    CameraRenderables::const_iterator nextRenderable;
    // Renderables keyed below queueStart belong to the earlier call. Without a manager, the
    // iterator is never used.
    if (manager)
        nextRenderable = manager->GetCameraRenderables().lower_bound(queueStart);
    // Renderables keyed up to an object's queue are drawn just before the first object of that
    // queue. Objects in queueStart itself draw before the renderables keyed at queueStart.
    int currentQueue = queueStart;
    PassState previous;
    bool setUp = false;
    const VertexChannelMap* channels = nullptr;
    for (const RenderPass& entry : m_Passes)
    {
        const RenderObject& object = objects[static_cast<size_t>(entry.objectIndex)];
        const ObjectSetup& setup = m_Setups[static_cast<size_t>(entry.objectIndex)];
        BaseRenderer& renderer = *object.record->node->renderer;
        // The batch is flushed before renderables run, so collected geometry keeps the state it
        // was collected under.
        if (object.queue > currentQueue)
        {
            m_Batch.Flush();
            currentQueue = object.queue;
            // Renderables set their own state and matrices; everything is set up again after them.
            if (DrawCameraRenderables(nextRenderable, currentQueue, true))
            {
                device.SetViewMatrix(m_ViewMatrix);
                previous = PassState();
                setUp = false;
            }
        }
        PassState current;
        current.transformType = object.record->transformType;
        current.material = object.material;
        current.shader = object.shader;
        current.subShader = setup.subShader;
        current.pass = static_cast<int>(entry.data & 0xFF);
        current.setup = &setup;
        current.lightmapIndex = renderer.GetStoredLightmapIndex();
        // Statically batched geometry uses identity lightmap tiling, not the renderer's own.
        current.lightmapTilingOffset =
            object.staticBatchKey ? Vector4f(1, 1, 0, 0) : renderer.GetLightmapTilingOffset();
        // A lightmap change invalidates the texture environment cache even when the rest of the
        // state matches.
        if (current.lightmapIndex != previous.lightmapIndex)
            device.InvalidateTexEnvCache();
        // Each pass of an object with two or more passes gets a full set-up, unless the object is
        // statically batched.
        const bool multiPass = !object.staticBatchKey && (entry.data & kMultiPassBit);
        if (multiPass || !SameState(current, previous))
        {
            previous = current;
            setUp = false;
        }
        // When the renderer applies custom properties, the material is cleared so that the next
        // object cannot share this set-up.
        if (renderer.ApplyCustomProperties(object.materialSlot))
        {
            previous.material = nullptr;
            setUp = false;
        }
        if (!setUp)
        {
            // What was collected is drawn with the state it was collected under.
            m_Batch.Flush();
            // Lights take their positions through the view alone.
            device.SetWorldMatrix(Matrix4x4f::identity);
            if (settings)
                settings->SetupAmbient();
            SetupObjectLightmaps(lightmaps, current.lightmapIndex, current.lightmapTilingOffset, true);
            LightManager::SetupVertexLights(setup.lightCount, m_Lights.data() + setup.firstLight);
            // A null channel map means the pass cannot draw. Later passes with equal state are
            // skipped too, until state changes.
            channels = object.material->SetPassWithShader(current.pass, object.shader, current.subShader);
            setUp = true;
        }
        if (!channels)
            continue;
        m_Batch.Add(renderer, object.subset, *channels, object.record->worldMatrix, object.record->transformType);
    }
    // The flush comes first, then the view matrix is restored for renderables drawn after the last
    // object.
    m_Batch.Flush();
    device.SetViewMatrix(m_ViewMatrix);
    // Keys equal to queueEnd are excluded. With queueEnd 2501 in the opaque call, a renderable
    // keyed 2501 is left for the transparent call, which starts at lower_bound(2501).
    DrawCameraRenderables(nextRenderable, queueEnd, false);
}
