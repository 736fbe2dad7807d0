#pragma once
#include <vector>

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/SerializeDeclare.h"
#include "Runtime/Utilities/ListNode.h"

class Animation;
class Material;
class Transform;

// Base of the components that draw (mesh, skinned mesh, particle and trail renderers): the shared settings and
// material list, scene membership (joining is deferred to the once-a-frame UpdateAllRenderers, leaving is
// immediate), the "OnBecameVisible" and "OnBecameInvisible" messages, and per-renderer material instances.
// Owned by its game object; main thread only.
class Renderer : public Component, public BaseRenderer
{
    OXBEL_DECLARE_CLASS(Renderer, Component)
    DECLARE_OBJECT_SERIALIZE(Renderer)
    // A renderer that starts without anything to draw (visibleInScene false) joins the scene only once it has.
    Renderer(BaseAllocator* allocator, ObjectCreationMode mode, RendererType type, bool visibleInScene = true);
    ~Renderer() override;

    // Queues the renderer for the scene (not after reading from a file: activation queues it then).
    void DidLoad(int mode) override;
    // Repairs the subset indices to the material count.
    void CheckConsistency() override;
    // One empty material slot.
    void ResetWithContext() override;
    void SupportedMessagesDidChange(int mask) override;
    // Leaves the scene and the update queue.
    void Deactivate(int mode) override;

    void GetWorldAABB(AABB& out) override;
    void UpdateTransformInfo(VisibleRecord& record, int flags) override;
    void RendererBecameVisible() override;
    void RendererBecameInvisible() override;
    int GetLayer() const override;
    int GetMaterialCount() const override { return static_cast<int>(m_Materials.size()); }
    PPtr<Material> GetMaterial(int index) const override { return m_Materials[static_cast<size_t>(index)]; }
    int GetSubsetIndex(int index) const override;
    // The once-a-frame scene update: join the scene, or refresh bounds and layer, or leave. Subclasses extend it.
    virtual void UpdateRenderer();

    bool GetEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    // Whether the subclass has anything to draw.
    void SetVisibleInScene(bool visible);
    bool ShouldBeInScene() const { return m_Enabled && m_IsVisibleInScene && IsActive(); }
    void SetPendingUpdate(bool pending);
    // Local bounds changed: the scene's world bounds follow (now when in the scene, else at the next update).
    void BoundsChanged();
    void TransformChanged();
    void LayersChanged();

    void SetMaterialCount(int count);
    // index must be below the material count (reported otherwise).
    void SetMaterial(PPtr<Material> material, int index);
    // The renderer's own copy of material `index` (made once), growing the list when needed.
    Material* GetMaterialInstance(int index);
    const std::vector<PPtr<Material>>& GetMaterials() const { return m_Materials; }
    const std::vector<unsigned>& GetSubsetIndices() const { return m_SubsetIndices; }
    bool IsStaticBatched() const { return !m_SubsetIndices.empty(); }
    // The game object's transform, or for statically batched geometry the batch root (the identity transform
    // when it has none).
    Transform& GetTransformForRendering() const;
    // Whether GetTransformForRendering has a transform to give; reports when not. A renderer without one never
    // enters the scene.
    bool HasTransformForRendering() const;

    // The animation this renderer's visibility culls (it hears when the renderer becomes visible or invisible, and
    // when the renderer goes), or null.
    Animation* GetCullingAnimation() const { return m_CullingAnimation; }
    void SetCullingAnimation(Animation* animation) { m_CullingAnimation = animation; }

    // Joins the scene every renderer queued since the last call; newest first.
    static void UpdateAllRenderers();
    // The hidden identity transform of statically batched renderers without a root.
    static void CreateIdentityTransform();
    static void DestroyIdentityTransform();
    // Graphics start-up: message handlers, the identity transform and the rendering hooks of the player loop.
    static void InitializeClass();
    static void CleanupClass();

protected:
    // For renderers that build their geometry from world positions (particles, trails): the object matrix is the
    // identity and the record's bounds are the world bounds.
    void UpdateWorldSpaceTransformInfo(VisibleRecord& record, int flags);

private:
    // Subset indices of statically batched renderers follow the material count: new slots draw subset i.
    void UpdateSubsetIndices();

    ListNode m_PendingUpdateNode;
    std::vector<PPtr<Material>> m_Materials;
    std::vector<unsigned> m_SubsetIndices;
    PPtr<Transform> m_StaticBatchRoot;
    Animation* m_CullingAnimation = nullptr;
    bool m_TransformDirty = false;
    bool m_LayerDirty = false;
    bool m_Enabled = true;
    bool m_IsVisibleInScene = true;
};

// A renderer class that is registered (files may hold it) but draws nothing yet: it never joins the scene.
#define OXBEL_RENDERER_SHELL_CLASS(Klass, Type)                                                                        \
    class Klass : public Renderer                                                                                      \
    {                                                                                                                  \
        OXBEL_DECLARE_CLASS(Klass, Renderer)                                                                           \
        Klass(BaseAllocator* allocator, ObjectCreationMode mode) : Renderer(allocator, mode, Type, false) {}           \
        void Render(int, const VertexChannelMap&) override {}                                                          \
        void GetLocalAABB(AABB& out) override { out = AABB(Vector3f::zero, Vector3f::zero); }                          \
    };
