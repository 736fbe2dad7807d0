#pragma once
#include <memory>

#include "Runtime/Camera/Renderer.h"
#include "Runtime/Math/Matrix4x4f.h"

class Mesh;
class VBO;
struct BatchItem;

// Draws the mesh of its game object's MeshFilter, one submesh per material. Under a non-uniform or mirroring
// scale it draws a private copy of the mesh with the scale baked in, made again when the scale or the mesh
// changes. Serializes only the renderer's fields. Owned by its game object; main thread only.
class MeshRenderer : public Renderer
{
    OXBEL_DECLARE_CLASS(MeshRenderer, Renderer)
    MeshRenderer(BaseAllocator* allocator, ObjectCreationMode mode);
    ~MeshRenderer() override;

    void DidLoad(int mode) override;
    void Render(int subsetIndex, const VertexChannelMap& channels) override;
    void GetLocalAABB(AABB& out) override;
    int GetStaticBatchMeshID() const override;

    PPtr<Mesh> GetSharedMesh() const { return m_Mesh; }
    void SetSharedMesh(PPtr<Mesh> mesh);
    // The mesh itself, or the scale-baked copy; null without a mesh.
    Mesh* GetMeshUsedForRendering();

    // Draws two or more collected items of mesh renderers with the pass's channels, merging runs of them into
    // static batches (one pre-merged mesh) and, when the build allows it, dynamic batches (small meshes moved into
    // world space on the CPU); what cannot be merged is drawn item by item (MeshRendererBatching.cpp).
    static void RenderMultiple(const BatchItem* items, int count, const VertexChannelMap& channels);

    static void InitializeClass();
    // Message handlers: a scale change (mask bit kScaleChanged) re-examines the copy; mesh edits reach the copy
    // and the bounds.
    void TransformChangedWithMask(int mask);
    void MeshChanged();
    void MeshDeleted();

private:
    struct ScaledMesh
    {
        Matrix4x4f scale;
        Mesh* mesh;
    };

    void UpdateCachedMesh();
    void DestroyScaledMesh();

    ListNode m_MeshUserNode;
    Mesh* m_CachedMesh = nullptr;
    PPtr<Mesh> m_Mesh;
    std::unique_ptr<ScaledMesh> m_ScaledMesh;
    bool m_ScaledMeshDirty = true;
    bool m_MeshChanged = false;
};

// Draws one submesh (clamped to the last) of a mesh through its vertex buffer with the pass's channels.
void DrawMeshSubset(const VertexChannelMap& channels, Mesh& mesh, int subsetIndex);
// The same through another vertex buffer holding the mesh's vertices and indices, lacking the missing channels.
void DrawMeshSubset(const VertexChannelMap& channels, Mesh& mesh, int subsetIndex, VBO& vbo, uint32_t missing);
