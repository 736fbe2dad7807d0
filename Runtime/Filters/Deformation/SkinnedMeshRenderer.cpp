// Deforms a mesh's vertices by its bone transforms, writing skinned positions and normals into the
// renderer's own vertex buffer and keeping a local bounding box of the result. Renderers needing
// work each frame sit on a shared list walked by UpdateAllSkinnedMeshes, and membership is
// recomputed when visibility, enabled state, offscreen updates or bounds dirtiness change. A pass
// runs PrepareSkin, which refreshes the source copy and buffer, gathers bone matrices and checks
// bind poses and indices. SetUpStreams then maps the buffer and describes its layout, and
// DeformSkinnedMesh does the arithmetic. Without a device or drawn channels, only positions are
// skinned, for bounds.
#define OXBEL_LOG_FILE "Runtime/Filters/Deformation/SkinnedMeshFilter"
#include "Runtime/Filters/Deformation/SkinnedMeshRenderer.h"

#include <algorithm>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/Filters/Deformation/SkinGeneric.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VertexChannelMap.h"
#include "Runtime/GfxDevice/opengles/VBOGLES.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Utilities/LogAssert.h"

OXBEL_IMPLEMENT_CLASS(SkinnedMeshRenderer)
IMPLEMENT_OBJECT_SERIALIZE(SkinnedMeshRenderer)

namespace
{
// Renderers to skin each update; nodes join and leave through UpdateSkinListMembership, the update
// loop and the destructor.
ListHead gSkinnedMeshRenderers;

constexpr uint32_t Bit(int channel)
{
    return 1u << channel;
}
// The device's vertex buffers do not keep tangents (the fixed-function pipeline has no use for them), so they are
// never asked for: skinning would otherwise write a vertex layout longer than the buffer holds.
constexpr uint32_t kTangentBit = Bit(kShaderChannelTangent);

// Registered under this class's ID in InitializeClass, which is why the receiver can be cast.
void OnDidModifyMesh(Object* receiver, int, MessageData&)
{
    static_cast<SkinnedMeshRenderer*>(receiver)->MeshChanged();
}

void OnDidModifyMeshDelete(Object* receiver, int, MessageData&)
{
    static_cast<SkinnedMeshRenderer*>(receiver)->MeshDeleted();
}
} // namespace

template <class TransferFunction> void SkinnedMeshRenderer::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    Super::Transfer(transfer);
    transfer.Transfer(m_Quality, "m_Quality", 0x800);
    transfer.Transfer(m_UpdateWhenOffscreen, "m_UpdateWhenOffscreen", 0x800);
    transfer.Align();
    transfer.Transfer(m_Mesh, "m_Mesh");
    transfer.Transfer(m_Bones, "m_Bones", 1);
}

// Both list nodes carry this renderer as their data, which UpdateAllSkinnedMeshes casts back.
SkinnedMeshRenderer::SkinnedMeshRenderer(BaseAllocator* allocator, ObjectCreationMode mode)
    : Renderer(allocator, mode, kRendererSkinnedMesh), m_MeshUserNode(this), m_SkinListNode(this)
{
}

SkinnedMeshRenderer::~SkinnedMeshRenderer()
{
    // The buffer is deleted only while a device still exists; both nodes are unlinked so no list
    // keeps a dangling entry.
    if (m_VBO && IsGfxDevice())
        GetGfxDevice().DeleteVBO(m_VBO);
    ListNode::RemoveFromList(m_SkinListNode);
    ListNode::RemoveFromList(m_MeshUserNode);
}

void SkinnedMeshRenderer::InitializeClass()
{
    const int classID = ClassID(SkinnedMeshRenderer);
    RegisterMessageCallback(classID, kOnDidModifyMesh, &OnDidModifyMesh, 0);
    RegisterMessageCallback(classID, kOnDidModifyMeshDelete, &OnDidModifyMeshDelete, 0);
}

void SkinnedMeshRenderer::Reset()
{
    Super::Reset();
    // Zero means the blend weights from the quality settings are used; see GetBonesPerVertex.
    m_Quality = 0;
    m_UpdateWhenOffscreen = false;
}

void SkinnedMeshRenderer::DidLoad(int mode)
{
    Super::DidLoad(mode);
    // The mesh is cached first because a new mesh marks the bounds dirty, and dirty bounds are one
    // reason to join the skin list.
    UpdateCachedMesh();
    UpdateSkinListMembership(IsActive());
}

void SkinnedMeshRenderer::Deactivate(int mode)
{
    Super::Deactivate(mode);
    UpdateSkinListMembership(false);
}

// ---- Mesh, bones and settings ----------------------------------------------------------------------------------

void SkinnedMeshRenderer::SetMesh(Mesh* mesh)
{
    m_Mesh = mesh;
    UpdateCachedMesh();
}

Mesh* SkinnedMeshRenderer::GetMesh() const
{
    return m_Mesh.Get();
}

void SkinnedMeshRenderer::SetBones(const std::vector<PPtr<Transform>>& bones)
{
    m_Bones = bones;
    // A new bone set can fix or cause a mismatch, so ReportOnce may log again.
    m_HasReported = false;
}

void SkinnedMeshRenderer::SetUpdateWhenOffscreen(bool update)
{
    m_UpdateWhenOffscreen = update;
    UpdateSkinListMembership(IsActive());
}

int SkinnedMeshRenderer::GetBonesPerVertex() const
{
    // Example: m_Quality 0 with quality settings of 3 weights gives 2; with no settings object it
    // gives 1.
    int bones = m_Quality;
    if (bones == 0)
        bones = GetQualitySettingsPtr() ? GetQualitySettings().GetCurrent().blendWeights : 1;
    // Only 1, 2 and 4 bones a vertex can be skinned; other stored values take the next lower one.
    return bones >= 4 ? 4 : bones >= 2 ? 2 : 1;
}

void SkinnedMeshRenderer::UpdateCachedMesh()
{
    Mesh* mesh = m_Mesh.Get();
    // A new mesh forces a re-upload, new bounds and renewed error reporting, and this renderer
    // becomes a user of that mesh.
    if (mesh == m_CachedMesh)
        return;
    m_CachedMesh = mesh;
    m_MeshChanged = true;
    m_DirtyAABB = true;
    m_HasReported = false;
    ListNode::RemoveFromList(m_MeshUserNode);
    if (!mesh)
        return;
    mesh->AddUser(m_MeshUserNode);
    // A renderer made at run time has its bounds at once.
    if (!IsPersistent())
    {
        // GetLocalAABB skins the positions at once, because the bounds were just marked dirty.
        AABB bounds;
        GetLocalAABB(bounds);
    }
}

void SkinnedMeshRenderer::UpdateSkinListMembership(bool active)
{
    // Dirty bounds keep even a hidden renderer listed, so that its box gets computed.
    const bool wanted = (m_UpdateWhenOffscreen || m_Visible || m_DirtyAABB) && GetEnabled() && active;
    if (m_SkinListNode.IsInList() == wanted)
        return;
    if (wanted)
        ListNode::InsertBefore(gSkinnedMeshRenderers, m_SkinListNode);
    else
        ListNode::RemoveFromList(m_SkinListNode);
}

void SkinnedMeshRenderer::UpdateAllSkinnedMeshes()
{
    // The next node is read before skinning because PrepareSkin can unlink the current one.
    // Disabled renderers are dropped here instead of being skinned.
    for (ListNode* node = gSkinnedMeshRenderers.GetNext(); node != &gSkinnedMeshRenderers;)
    {
        ListNode* next = node->GetNext();
        SkinnedMeshRenderer& renderer = *static_cast<SkinnedMeshRenderer*>(node->GetData());
        if (renderer.GetEnabled())
            renderer.SkinMesh(renderer.m_ChannelsInVBO);
        else
            ListNode::RemoveFromList(*node);
        node = next;
    }
}

// ---- Skinning --------------------------------------------------------------------------------------------------

bool SkinnedMeshRenderer::SkinMesh(uint32_t requiredChannels, bool announceBounds)
{
    SkinMeshInfo info;
    std::vector<Matrix4x4f> boneMatrices;
    std::vector<uint8_t> scratch;
    if (!PrepareSkin(requiredChannels, info, boneMatrices))
        return false;
    if (!info.outputIsVertexBuffer)
    {
        // Bounds-only pass: positions alone, at 12 bytes a vertex, go to scratch memory that is
        // thrown away afterwards.
        scratch.resize(static_cast<size_t>(info.vertexCount) * 12);
        info.outVertices = scratch.data();
    }
    DeformSkinnedMesh(info);
    // SetUpStreams left the buffer mapped for writing.
    if (info.outputIsVertexBuffer && m_VBO->IsMapped())
        m_VBO->UnmapVertexStreams();
    if (info.bounds && announceBounds)
        BoundsChanged();
    return true;
}

Transform* SkinnedMeshRenderer::GetOwnTransform() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject ? FindComponentOfClass<Transform>(*gameObject) : nullptr;
}

void SkinnedMeshRenderer::ReportOnce(const char* message)
{
    // Only the first problem is logged, until SetBones or a mesh change clears the flag.
    if (!m_HasReported)
        ErrorStringObject(message, this);
    m_HasReported = true;
}

bool SkinnedMeshRenderer::PrepareSkin(uint32_t requiredChannels, SkinMeshInfo& info,
                                      std::vector<Matrix4x4f>& boneMatrices)
{
    // Any attempt, even a failing one, satisfies a pending request to skin before rendering.
    m_SkinBeforeRender = false;
    Mesh* mesh = m_CachedMesh;
    Transform* transform = GetOwnTransform();
    if (!mesh || !transform || mesh->GetVertexCount() == 0 ||
        mesh->GetBoneWeights().size() != static_cast<size_t>(mesh->GetVertexCount()))
    {
        SetZeroBounds();
        return false;
    }
    // Taking the union with the buffered channels means the uploaded set only grows; tangents are
    // always excluded.
    UpdateSourceVertices((requiredChannels | m_ChannelsInVBO) & ~kTangentBit);

    const int boneCount = static_cast<int>(m_Bones.size());
    boneMatrices.resize(static_cast<size_t>(boneCount));
    bool anyBone = false;
    for (int i = 0; i < boneCount; ++i)
    {
        Transform* bone = m_Bones[static_cast<size_t>(i)].Get();
        if (bone)
            bone->GetLocalToWorldMatrix(boneMatrices[static_cast<size_t>(i)]);
        else
            boneMatrices[static_cast<size_t>(i)].SetIdentity();
        anyBone = anyBone || bone;
    }
    const int bonesPerVertex = GetBonesPerVertex();
    // The checks run in this order so that SetUpStreams maps the buffer only after bind poses and
    // indices are known to fit.
    if (anyBone && static_cast<size_t>(boneCount) != mesh->GetBindposes().size())
        ReportOnce("Number of bind poses doesn't match number of bones in skinned mesh.");
    else if (anyBone && !BoneIndicesFitBones(bonesPerVertex, boneCount))
        ReportOnce(Format("The skinned mesh's bone indices must be below its %d bones", boneCount).c_str());
    else if (anyBone && SetUpStreams(info))
    {
        info.rootMatrix = transform->GetWorldToLocalMatrixNoScale();
        info.boneMatrices = boneMatrices.data();
        info.bindPoses = mesh->GetBindposes().data();
        info.boneCount = boneCount;
        info.bonesPerVertex = bonesPerVertex;
        info.influences = mesh->GetSkinInfluences(bonesPerVertex);
        // Clearing the dirty flag can take a hidden renderer off the skin list, hence the
        // membership update.
        if (m_DirtyAABB || m_UpdateWhenOffscreen)
        {
            info.bounds = &m_AABB;
            m_DirtyAABB = false;
            UpdateSkinListMembership(IsActive());
        }
        info.renderer = this;
        return true;
    }
    SetZeroBounds();
    return false;
}

void SkinnedMeshRenderer::UpdateSourceVertices(uint32_t channels)
{
    // Without a graphics device (tools, tests) only the bounds are skinned, from the positions.
    if (channels == 0 || !IsGfxDevice() ||
        (!m_MeshChanged && channels == m_ChannelsInVBO && m_VBO && !m_VBO->IsVertexBufferLost()))
        return;
    if (!m_VBO)
    {
        // Made on first use: renderers may be read on the loading thread, the device lives on the main thread.
        m_VBO = GetGfxDevice().CreateVBO();
        m_VBO->SetStreamMode(1);
    }
    m_MeshChanged = false;
    m_ChannelsInVBO = channels;
    // -1 marks each cached highest bone index as unknown, so that BoneIndicesFitBones rescans the
    // new data.
    std::fill(std::begin(m_BoneIndexLimits), std::end(m_BoneIndexLimits), -1);
    m_CachedMesh->UploadToVBO(channels, m_UnavailableChannels, *m_VBO);
    VertexBufferData data;
    uint32_t missing = 0;
    m_CachedMesh->ExtractVertexData(data, channels, missing);
    // The interleaved copy is the skinning input; its stride is checked against the mapped buffer
    // in SetUpStreams.
    m_SourceVertices.resize(static_cast<size_t>(CalculateVertexDataSize(data)));
    m_SourceStride = CopyVertexStreamsInterleaved(data, m_SourceVertices.data());
}

bool SkinnedMeshRenderer::SetUpStreams(SkinMeshInfo& info)
{
    Mesh& mesh = *m_CachedMesh;
    info.vertexCount = mesh.GetVertexCount();
    const uint32_t present = m_VBO ? m_ChannelsInVBO & ~m_UnavailableChannels : 0;
    if (present == 0)
    {
        // Nothing drawn yet: positions alone, for the bounds.
        info.inVertices = mesh.GetVertices().data();
        // outputIsVertexBuffer stays false, so SkinMesh supplies scratch output.
        info.inStride = info.outStride = 12;
        return true;
    }
    VertexBufferData streams;
    if (!m_VBO->MapVertexStreams(streams) || !streams.channels[kShaderChannelVertex] ||
        (streams.strides[kShaderChannelVertex] != 0 && streams.strides[kShaderChannelVertex] != m_SourceStride))
    {
        // A buffer that was not filled (a mesh without indices) or does not have the source's layout.
        m_VBO->UnmapVertexStreams();
        return false;
    }
    info.outputIsVertexBuffer = true;
    info.inVertices = m_SourceVertices.data();
    info.outVertices = streams.channels[kShaderChannelVertex];
    info.inStride = info.outStride = m_SourceStride;
    // The offsets sum the default sizes of the present channels in channel order. Example with a
    // 12-byte position and normal and an 8-byte first texcoord: normalOffset 12, total 32, then
    // copyOffset 24 and copySize 8, which is the kernels' fixed layout. Without normals:
    // copyOffset 12, copySize 8.
    int total = 0;
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        if (c == kShaderChannelNormal)
            info.normalOffset = total;
        if (c == kShaderChannelTangent)
            info.tangentOffset = total;
        if (present & Bit(c))
            total += GetDefaultChannelSize(c);
    }
    info.copyOffset = info.normalOffset;
    info.copySize = total - info.normalOffset;
    info.skinNormals = (present & Bit(kShaderChannelNormal)) != 0;
    if (info.skinNormals)
    {
        info.copyOffset += 12;
        info.copySize -= 12;
    }
    return true;
}

bool SkinnedMeshRenderer::BoneIndicesFitBones(int bonesPerVertex, int boneCount)
{
    const int slot = bonesPerVertex == 1 ? 0 : bonesPerVertex == 2 ? 1 : 2;
    int& limit = m_BoneIndexLimits[slot];
    if (limit < 0)
    {
        // Negative indices count as out of range.
        unsigned highest = 0;
        for (const BoneInfluence& influence : m_CachedMesh->GetBoneWeights())
            for (int i = 0; i < bonesPerVertex; ++i)
                highest = std::max(highest, static_cast<unsigned>(influence.boneIndex[i]));
        // A negative index turns into a huge unsigned value, clamped to INT32_MAX, and fails
        // against any bone count. Example: a highest index of 5 fits 6 bones but not 5.
        limit = static_cast<int>(std::min<unsigned>(highest, INT32_MAX));
    }
    return limit < boneCount;
}

// ---- Drawing and bounds ----------------------------------------------------------------------------------------

void SkinnedMeshRenderer::Render(int subsetIndex, const VertexChannelMap& channels)
{
    if (!m_CachedMesh)
        return;
    const uint32_t required = channels.channelMask & ~kTangentBit;
    // Skins again when the shader needs channels the buffer lacks, when skinning was deferred
    // while hidden, or after a mesh change.
    if ((required & ~m_ChannelsInVBO) || m_SkinBeforeRender || m_MeshChanged)
        SkinMesh(required);
    // Channels the shader wants but the buffer lacks are passed as unavailable, along with those
    // the upload could not provide.
    if (m_VBO && m_ChannelsInVBO)
        DrawMeshSubset(channels, *m_CachedMesh, subsetIndex, *m_VBO,
                       m_UnavailableChannels | (channels.channelMask & ~m_ChannelsInVBO));
}

uint32_t SkinnedMeshRenderer::GetMinimalChannels() const
{
    const uint32_t minimal = Bit(kShaderChannelVertex) | Bit(kShaderChannelTexCoord0);
    return m_CachedMesh ? m_CachedMesh->GetAvailableChannels() & minimal : minimal;
}

void SkinnedMeshRenderer::GetLocalAABB(AABB& out)
{
    // Dirty bounds are refreshed by skinning only the minimal channels, without announcing the
    // change.
    if (m_DirtyAABB)
        SkinMesh(GetMinimalChannels(), false);
    out = m_AABB;
}

void SkinnedMeshRenderer::GetWorldAABB(AABB& out)
{
    // Skinned positions are in the renderer's unscaled local space, so the box already includes
    // scale and only rotation and position are applied.
    Vector3f position = Vector3f::zero;
    Quaternionf rotation = Quaternionf::identity();
    if (Transform* transform = GetOwnTransform())
        transform->GetPositionAndRotation(position, rotation);
    if (m_DirtyAABB)
        SkinMesh(GetMinimalChannels(), false);
    TransformAABBWithRotation(m_AABB, rotation, position, out);
}

void SkinnedMeshRenderer::UpdateTransformInfo(VisibleRecord& record, int flags)
{
    // The base refreshes the will-render flag; matrix and bounds are this renderer's own.
    Renderer::UpdateTransformInfo(record, flags & ~(VisibleRecord::kMatrixDirty | VisibleRecord::kBoundsDirty));
    if (flags & VisibleRecord::kMatrixDirty)
    {
        // The world matrix has no scale because the skinned vertices already carry it.
        const int type = GetTransformForRendering().CalculateTransformNoScale(record.worldMatrix);
        // Blended bone matrices shorten normals.
        record.transformType =
            static_cast<uint16_t>((type & kOddNegativeScaleTransform) | (GetBonesPerVertex() != 1 ? 0x4 : 0));
    }
    if (flags & VisibleRecord::kBoundsDirty)
        GetLocalAABB(record.bounds);
}

void SkinnedMeshRenderer::RendererBecameVisible()
{
    Super::RendererBecameVisible();
    m_Visible = true;
    // With offscreen updates the renderer is already listed and its buffer is current.
    if (m_UpdateWhenOffscreen)
        return;
    UpdateSkinListMembership(IsActive());
    // The buffer was not kept up to date while the renderer was hidden.
    m_SkinBeforeRender = true;
}

void SkinnedMeshRenderer::RendererBecameInvisible()
{
    Super::RendererBecameInvisible();
    m_Visible = false;
    if (!m_UpdateWhenOffscreen)
        UpdateSkinListMembership(IsActive());
}

void SkinnedMeshRenderer::UpdateRenderer()
{
    UpdateSkinListMembership(IsActive());
    Super::UpdateRenderer();
}
