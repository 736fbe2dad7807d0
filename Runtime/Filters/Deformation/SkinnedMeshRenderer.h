#pragma once
#include <cstdint>
#include <vector>

#include "Runtime/Camera/Renderer.h"
#include "Runtime/Geometry/AABB.h"

class GLESVBO;
class Mesh;
struct SkinMeshInfo;

// Draws a mesh deformed by bone transforms. Once a frame (UpdateAllSkinnedMeshes) the renderers that are visible,
// that update off-screen or that still lack bounds skin their mesh on the CPU into their own vertex buffer, in the
// renderer's root space: its world position and rotation are taken out, the bones' scale stays in the vertices.
// The bounds are computed at the first skinning after a mesh change (or at every one when updating off-screen).
// Owned by its game object; main thread only.
class SkinnedMeshRenderer : public Renderer
{
    OXBEL_DECLARE_CLASS(SkinnedMeshRenderer, Renderer)
    DECLARE_OBJECT_SERIALIZE(SkinnedMeshRenderer)
    SkinnedMeshRenderer(BaseAllocator* allocator, ObjectCreationMode mode);
    ~SkinnedMeshRenderer() override;

    void Reset() override;
    void DidLoad(int mode) override;
    void Deactivate(int mode) override;

    void Render(int subsetIndex, const VertexChannelMap& channels) override;
    void GetLocalAABB(AABB& out) override;
    void GetWorldAABB(AABB& out) override;
    void UpdateTransformInfo(VisibleRecord& record, int flags) override;
    void RendererBecameVisible() override;
    void RendererBecameInvisible() override;
    void UpdateRenderer() override;

    // Skins now with at least the required channels (bit 1 << channel); false when there was nothing to skin
    // (no mesh or skin, no bone, bones not matching the mesh): the bounds are then an empty box. New bounds are
    // announced to the scene unless the scene itself asked for them.
    bool SkinMesh(uint32_t requiredChannels, bool announceBounds = true);
    void SetMesh(Mesh* mesh);
    Mesh* GetMesh() const;
    void SetBones(const std::vector<PPtr<Transform>>& bones);
    const std::vector<PPtr<Transform>>& GetBones() const { return m_Bones; }
    // 1, 2 or 4: the stored quality, or the current quality level's blend weights when it is 0.
    int GetBonesPerVertex() const;
    void SetQuality(int bonesPerVertex) { m_Quality = bonesPerVertex; }
    void SetUpdateWhenOffscreen(bool update);
    bool GetUpdateWhenOffscreen() const { return m_UpdateWhenOffscreen; }

    // Skins every renderer on the update list; the player loop calls it after the renderers' scene update.
    static void UpdateAllSkinnedMeshes();
    static void InitializeClass();
    // Message handlers: the mesh changed, or is being destroyed.
    void MeshChanged() { m_MeshChanged = true; }
    void MeshDeleted() { m_CachedMesh = nullptr; }

private:
    void UpdateCachedMesh();
    void UpdateSkinListMembership(bool active);
    bool PrepareSkin(uint32_t requiredChannels, SkinMeshInfo& info, std::vector<Matrix4x4f>& boneMatrices);
    void UpdateSourceVertices(uint32_t channels);
    bool SetUpStreams(SkinMeshInfo& info);
    // Whether every bone index of the mesh's skin that the bone count reads is below the bone count.
    bool BoneIndicesFitBones(int bonesPerVertex, int boneCount);
    void ReportOnce(const char* message);
    Transform* GetOwnTransform() const;
    uint32_t GetMinimalChannels() const;
    void SetZeroBounds() { m_AABB = AABB(Vector3f::zero, Vector3f::zero); }

    PPtr<Mesh> m_Mesh;
    Mesh* m_CachedMesh = nullptr;
    std::vector<PPtr<Transform>> m_Bones;
    AABB m_AABB{Vector3f::zero, Vector3f::zero};
    int m_Quality = 0;
    bool m_UpdateWhenOffscreen = false;
    bool m_DirtyAABB = true;
    bool m_Visible = false;
    bool m_MeshChanged = true;
    bool m_SkinBeforeRender = false;
    bool m_HasReported = false; // a bad bone set-up is reported once until the mesh or the bones change
    GLESVBO* m_VBO = nullptr;
    std::vector<uint8_t> m_SourceVertices;
    int m_SourceStride = 0;
    uint32_t m_ChannelsInVBO = 0;
    uint32_t m_UnavailableChannels = 0;
    int m_BoneIndexLimits[3] = {-1, -1, -1}; // highest bone index read with 1, 2 and 4 bones; -1 unknown
    ListNode m_MeshUserNode;
    ListNode m_SkinListNode;
};
