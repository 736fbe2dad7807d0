/*
 * Draws a mesh, or a private copy with the scale baked in. The renderer resolves its mesh
 * reference into a cached pointer and links its list node into that mesh's users, so the mesh's
 * messages reach the handlers registered in InitializeClass. Those handlers set dirty flags that
 * GetMeshUsedForRendering reads on the next draw: it makes the copy lazily, only when the
 * transform reports a non-uniform scale, and re-bakes it when the matrix moves or the mesh was
 * edited. DrawMeshSubset draws one submesh through the mesh's shared vertex buffer.
 */
#include "Runtime/Filters/Mesh/MeshRenderer.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Geometry/MinMaxAABB.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/VertexChannelMap.h"
#include "Runtime/Graphics/Transform.h"

OXBEL_IMPLEMENT_CLASS(MeshRenderer)

namespace
{
MeshRenderer& Receiver(Object* receiver)
{
    return *static_cast<MeshRenderer*>(receiver);
}

void OnTransformChanged(Object* receiver, int, MessageData& data)
{
    Receiver(receiver).TransformChangedWithMask(data.GetInt());
}

void OnDidModifyMeshBounds(Object* receiver, int, MessageData&)
{
    Receiver(receiver).BoundsChanged();
}

void OnDidModifyMeshDelete(Object* receiver, int, MessageData&)
{
    Receiver(receiver).MeshDeleted();
}

void OnDidModifyMesh(Object* receiver, int, MessageData&)
{
    Receiver(receiver).MeshChanged();
}

bool SameMatrix(const Matrix4x4f& a, const Matrix4x4f& b)
{
    for (int i = 0; i < 16; ++i)
        if (std::fabs(a[i] - b[i]) >= 0.00001F)
            return false;
    return true;
}
} // namespace

MeshRenderer::MeshRenderer(BaseAllocator* allocator, ObjectCreationMode mode)
    : Renderer(allocator, mode, kRendererMesh), m_MeshUserNode(this)
{
}

// The node is unlinked so the mesh no longer sends messages to a destroyed renderer.
MeshRenderer::~MeshRenderer()
{
    DestroyScaledMesh();
    ListNode::RemoveFromList(m_MeshUserNode);
}

void MeshRenderer::InitializeClass()
{
    const int classID = ClassID(MeshRenderer);
    RegisterMessageCallback(classID, kOnTransformChanged, &OnTransformChanged, kMessageParameterInt);
    RegisterMessageCallback(classID, kOnDidModifyMeshBounds, &OnDidModifyMeshBounds, 0);
    RegisterMessageCallback(classID, kOnDidModifyMeshDelete, &OnDidModifyMeshDelete, 0);
    RegisterMessageCallback(classID, kOnDidModifyMesh, &OnDidModifyMesh, 0);
}

void MeshRenderer::DidLoad(int mode)
{
    Super::DidLoad(mode);
    UpdateCachedMesh();
}

void MeshRenderer::TransformChangedWithMask(int mask)
{
    // Moving or rotating leaves the copy valid; only a scale change makes the next draw re-examine
    // it.
    TransformChanged();
    if (mask & kScaleChanged)
        m_ScaledMeshDirty = true;
}

void MeshRenderer::MeshChanged()
{
    m_MeshChanged = true;
    m_ScaledMeshDirty = true;
}

// Only the raw pointer is dropped; m_Mesh is kept, and drawing and bounds treat the renderer as
// meshless until UpdateCachedMesh finds a mesh again.
void MeshRenderer::MeshDeleted()
{
    m_CachedMesh = nullptr;
}

void MeshRenderer::SetSharedMesh(PPtr<Mesh> mesh)
{
    m_Mesh = mesh;
    UpdateCachedMesh();
}

// Returns early for the same mesh, so re-setting it keeps the copy and the flags. The node is
// unlinked before being linked again, so it sits in at most one mesh's user list; a null mesh
// leaves it unlinked.
void MeshRenderer::UpdateCachedMesh()
{
    Mesh* mesh = m_Mesh.Get();
    if (mesh == m_CachedMesh)
        return;
    m_CachedMesh = mesh;
    m_ScaledMeshDirty = true;
    m_MeshChanged = true;
    ListNode::RemoveFromList(m_MeshUserNode);
    if (mesh)
        mesh->AddUser(m_MeshUserNode);
    BoundsChanged();
}

void MeshRenderer::DestroyScaledMesh()
{
    if (!m_ScaledMesh)
        return;
    DestroySingleObject(m_ScaledMesh->mesh);
    m_ScaledMesh.reset();
}

// Statically batched renderers never re-bake; they keep whatever copy or mesh they had. Otherwise
// the dirty flag is cleared first, so the scale is examined once per change.
Mesh* MeshRenderer::GetMeshUsedForRendering()
{
    if (!m_CachedMesh)
        return nullptr;
    if (!m_ScaledMeshDirty || IsStaticBatched())
        return m_ScaledMesh ? m_ScaledMesh->mesh : m_CachedMesh;
    m_ScaledMeshDirty = false;
    Matrix4x4f scale;
    // Unit and uniform positive scales are left to the world matrix and the device's normal rescaling.
    if (!(GetTransformForRendering().CalculateNonUniformScaleMatrix(scale) & kNonUniformScaleTransform))
    {
        DestroyScaledMesh();
        m_MeshChanged = false;
        return m_CachedMesh;
    }
    // An unchanged matrix on an unedited mesh reuses the copy without copying again.
    if (m_ScaledMesh && SameMatrix(m_ScaledMesh->scale, scale) && !m_MeshChanged)
        return m_ScaledMesh->mesh;
    // The copy is produced once and overwritten by later re-bakes; it is destroyed with the
    // renderer or when the scale stops being non-uniform.
    if (!m_ScaledMesh)
    {
        Mesh* copy = static_cast<Mesh*>(Produce(ClassID(Mesh), 0, nullptr, kCreateObjectDefault));
        copy->Reset();
        copy->DidLoad(kDidLoadCreated);
        copy->SetHideFlags(kHiddenEngineInternal);
        m_ScaledMesh.reset(new ScaledMesh{scale, copy});
    }
    m_MeshChanged = false;
    m_ScaledMesh->scale = scale;
    m_ScaledMesh->mesh->CopyTransformed(*m_CachedMesh, scale);
    return m_ScaledMesh->mesh;
}

void MeshRenderer::Render(int subsetIndex, const VertexChannelMap& channels)
{
    if (Mesh* mesh = GetMeshUsedForRendering())
        DrawMeshSubset(channels, *mesh, subsetIndex);
}

void MeshRenderer::GetLocalAABB(AABB& out)
{
    if (!m_CachedMesh)
    {
        out = AABB(Vector3f::zero, Vector3f::zero);
        return;
    }
    if (!IsStaticBatched() || m_CachedMesh->GetSubMeshCount() == 0)
    {
        out = m_CachedMesh->GetBounds();
        return;
    }
    // A statically batched renderer covers the submeshes its materials draw.
    const int last = m_CachedMesh->GetSubMeshCount() - 1;
    MinMaxAABB bounds;
    for (int i = 0; i < GetMaterialCount(); ++i)
    {
        // Subset indices past the end use the last submesh: with 3 submeshes, a material on subset
        // 5 adds submesh 2's box.
        const AABB& box = m_CachedMesh->GetSubMesh(std::min(GetSubsetIndex(i), last)).localAABB;
        bounds.Encapsulate(box.GetMin());
        bounds.Encapsulate(box.GetMax());
    }
    out = bounds.ToAABB();
}

// 0 tells the batching code the renderer is not statically batched; otherwise the mesh's instance
// ID groups renderers of one merged mesh.
int MeshRenderer::GetStaticBatchMeshID() const
{
    return IsStaticBatched() && m_CachedMesh ? m_CachedMesh->GetInstanceID() : 0;
}

void DrawMeshSubset(const VertexChannelMap& channels, Mesh& mesh, int subsetIndex)
{
    if (mesh.GetSubMeshCount() == 0)
        return;
    uint32_t missing = 0;
    // Without a vertex buffer (no indices or no device) nothing is drawn; missing receives the
    // asked channels the buffer lacks.
    if (VBO* vbo = mesh.GetSharedVBO(channels.channelMask, missing))
        DrawMeshSubset(channels, mesh, subsetIndex, *vbo, missing);
}

void DrawMeshSubset(const VertexChannelMap& channels, Mesh& mesh, int subsetIndex, VBO& vbo, uint32_t missing)
{
    if (mesh.GetSubMeshCount() == 0)
        return;
    // Out-of-range subsets clamp to the first or last submesh. For 32-bit meshes the byte offset
    // is halved: 120 bytes (index 30) becomes 60.
    const SubMesh& sub = mesh.GetSubMesh(std::clamp(subsetIndex, 0, mesh.GetSubMeshCount() - 1));
    // The vertex buffer holds 16-bit indices also for meshes that store 32-bit ones.
    const uint32_t firstByte = mesh.Uses16BitIndices() ? sub.firstByte : sub.firstByte / 2;
    vbo.DrawVBO(ChannelAssigns::FromChannelMap(channels), firstByte, static_cast<int>(sub.indexCount),
                sub.isTriStrip != 0, static_cast<int>(sub.triangleCount), static_cast<int>(sub.firstVertex),
                static_cast<int>(sub.vertexCount), missing);
}
