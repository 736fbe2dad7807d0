#pragma once
#include <cstdint>

#include "Runtime/Camera/SceneNode.h"
#include "Runtime/Math/Vector4f.h"
#include "Runtime/Serialize/PPtr.h"

class AABB;
class Material;
struct VertexChannelMap;

// Kinds of renderer.
enum RendererType : uint8_t
{
    kRendererMesh = 1,
    kRendererSkinnedMesh = 2,
    kRendererParticle = 4,
    kRendererTrail = 5
};

// What culling, the scene and the render loop ask of anything they draw, and the data they read directly: the
// renderer's scene node, lightmap index and tiling. Not an engine object; the Renderer component carries it.
// Main thread only.
class BaseRenderer
{
public:
    explicit BaseRenderer(RendererType type) : m_RendererType(type) {}
    // Leaves the scene's list.
    virtual ~BaseRenderer();
    BaseRenderer(const BaseRenderer&) = delete;
    BaseRenderer& operator=(const BaseRenderer&) = delete;

    // Draws one subset with the current matrices and pass; the channels are those the pass reads.
    virtual void Render(int subsetIndex, const VertexChannelMap& channels) = 0;
    // Applies per-renderer property overrides to the material of the slot; false when there are none.
    virtual bool ApplyCustomProperties(int) { return false; }
    virtual void GetWorldAABB(AABB& out) = 0;
    virtual void GetLocalAABB(AABB& out) = 0;
    // Culling made or marked the record: refresh what the flags name (VisibleRecord::Flags).
    virtual void UpdateTransformInfo(VisibleRecord& record, int flags) = 0;
    virtual void RendererBecameVisible() {}
    virtual void RendererBecameInvisible() {}
    virtual int GetLayer() const = 0;
    virtual int GetMaterialCount() const = 0;
    virtual PPtr<Material> GetMaterial(int index) const = 0;
    virtual int GetSubsetIndex(int index) const { return index; }
    // Renderers with the same non-zero ID share one pre-merged batch mesh.
    virtual int GetStaticBatchMeshID() const { return 0; }

    // -1 for "not lightmapped" (255).
    int GetLightmapIndex() const { return m_LightmapIndex == 255 ? -1 : m_LightmapIndex; }
    int GetStoredLightmapIndex() const { return m_LightmapIndex; }
    bool IsLightmapped() const { return m_LightmapIndex < 254; }
    // -1 and 0..255 are stored as their low byte; other values report an error and store 255.
    void SetLightmapIndex(int index);
    const Vector4f& GetLightmapTilingOffset() const { return m_LightmapTilingOffset; }
    void SetLightmapTilingOffset(const Vector4f& tilingOffset) { m_LightmapTilingOffset = tilingOffset; }
    RendererType GetRendererType() const { return m_RendererType; }
    // Some camera sees the renderer (it has a visible record).
    bool IsVisible() const { return m_SceneNode.visibleRecord != nullptr; }
    bool IsInScene() const { return m_SceneNode.sceneListNode.IsInList(); }
    SceneNode& GetSceneNode() { return m_SceneNode; }
    const SceneNode& GetSceneNode() const { return m_SceneNode; }
    // Leaves the scene at once; a renderer that was visible hears that it became invisible.
    void RemoveFromScene();

protected:
    SceneNode m_SceneNode;
    Vector4f m_LightmapTilingOffset{1.0F, 1.0F, 0.0F, 0.0F};
    RendererType m_RendererType;
    uint8_t m_LightmapIndex = 255;
    bool m_CastShadows = true; // stored; nothing on this renderer casts or receives shadows
    bool m_ReceiveShadows = true;
};
