#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/ColorRGBA32.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Vector2f.h"
#include "Runtime/Math/Vector4f.h"
#include "Runtime/Utilities/ListNode.h"

class KitConvexMesh;
class KitStream;
class KitTriangleMesh;
class MemoryStream;
class MessageIdentifier;
class VBO;
struct ColorRGBAf;
struct VertexBufferData;

// One index range of a mesh's shared index buffer, with the vertex range and bounds of what it references.
struct SubMesh
{
    uint32_t firstByte = 0;
    uint32_t indexCount = 0;
    uint32_t isTriStrip = 0;
    uint32_t triangleCount = 0;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    AABB localAABB{Vector3f(0, 0, 0), Vector3f(0, 0, 0)};

    static const char* GetTypeString() { return "SubMesh"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// Up to four bones that move a vertex, with their weights.
struct BoneInfluence
{
    float weight[4] = {};
    int boneIndex[4] = {};

    static const char* GetTypeString() { return "BoneInfluence"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// Two bones of a vertex with their weights renormalised to sum 1; the two-bone skinning reads these.
struct BoneInfluence2
{
    float weight[2];
    int boneIndex[2];
};

// The geometry asset: per-vertex channels (positions, normals, colours, two UV sets, tangents, bone weights), bind
// poses, one index buffer shared by the submeshes, local bounds and a triangle list kept for physics. Edits raise
// dirty flags and tell the mesh's users ("OnDidModifyMesh"); the vertex buffer catches up when the mesh is next
// drawn (GetSharedVBO). Stored plain or compressed (CompressedMesh). The physics kit meshes cooked from the
// triangle list for unscaled mesh colliders are shared and owned here. Owned by its asset file or by whoever made
// it; main thread only, except reading (and the cooking its usage flags ask for) on the loading thread.
class Mesh : public NamedObject
{
    OXBEL_DECLARE_CLASS(Mesh, NamedObject)
    DECLARE_OBJECT_SERIALIZE(Mesh)
    Mesh(BaseAllocator* allocator, ObjectCreationMode mode);
    ~Mesh() override;

    // Largest vertex count: indices are 16 bits on this device.
    static const int kMaxVertexCount = 65535;

    // Bits of m_MeshUsageFlags: shared kit meshes cooked on the loading thread.
    enum MeshUsageFlags
    {
        kCookConvexWhileLoading = 2,
        kCookTrianglesWhileLoading = 4,
    };

    enum IndexFlags
    {
        kIndices16Bit = 1,     // the source indices are UInt16 (else UInt32)
        kIndicesStrip = 2,     // a triangle strip (else a list)
        kIndicesCollision = 4, // rebuild the collision triangles
    };

    void DidLoad(int mode) override;
    // Cooks the shared kit meshes the usage flags ask for (loading thread).
    void DidLoadThreaded() override;
    bool SkipReferenceTracking() const override { return true; }
    int GetRuntimeMemorySize() const override { return 0; }

    // Editing. Setters report and answer false for refused input, changing nothing.
    void Clear();
    bool SetVertices(const Vector3f* vertices, int count);
    // A null array or count 0 removes the channel; any other count must equal the vertex count.
    bool SetUV(const Vector2f* uv, int count);
    bool SetUV1(const Vector2f* uv, int count);
    bool SetNormals(const Vector3f* normals, int count);
    bool SetTangents(const Vector4f* tangents, int count);
    bool SetColors(const ColorRGBAf* colors, int count);
    bool SetBoneWeights(const BoneInfluence* weights, int count);
    void SetBindposes(const Matrix4x4f* poses, int count);
    // Replaces one submesh's indices (flags: IndexFlags).
    bool SetIndices(const void* indices, int count, int submesh, int flags);
    bool SetTriangles(const uint32_t* triangles, int count, int submesh, bool isStrip = false);
    bool SetIndices16(const uint16_t* indices, int count, int submesh, bool isStrip = false);
    void SetSubMeshCount(int count);
    void SetBounds(const AABB& bounds);
    void RecalculateBounds();
    void RecalculateSubMeshBounds(int submesh);
    void RecalculateNormals();
    // Positions through the affine matrix, normals and tangents through its inverse transpose; everything else,
    // the bounds included, copied from the source.
    void CopyTransformed(const Mesh& source, const Matrix4x4f& matrix);
    // Marks vertex and/or index data changed and tells the users.
    void SetChannelsDirty(bool vertices, bool indices);

    // Reading.
    int GetVertexCount() const { return static_cast<int>(m_Vertices.size()); }
    int GetSubMeshCount() const { return static_cast<int>(m_SubMeshes.size()); }
    const SubMesh& GetSubMesh(int index) const { return m_SubMeshes[static_cast<size_t>(index)]; }
    bool Uses16BitIndices() const { return m_Use16BitIndices != 0; }
    int GetIndexSize() const { return m_Use16BitIndices ? 2 : 4; }
    int GetTotalIndexCount() const { return static_cast<int>(m_IndexBuffer.size()) / GetIndexSize(); }
    // The submesh's first index, UInt16 or UInt32 by Uses16BitIndices.
    const void* GetSubMeshIndexData(int submesh) const;
    // Whether every index (of the array given, or of the index buffer) is below vertexCount.
    bool IndicesInRange(int vertexCount, const void* indices = nullptr, int count = 0, bool is16Bit = true) const;
    // Appends the submesh's triangles as a list (strips converted); a bad index is reported.
    void AppendTriangles(int submesh, std::vector<uint32_t>& triangles) const;
    // Empties the list and appends every submesh; answers the submesh count.
    int GetTriangles(std::vector<uint32_t>& triangles) const;

    const std::vector<Vector3f>& GetVertices() const { return m_Vertices; }
    const std::vector<Vector3f>& GetNormals() const { return m_Normals; }
    const std::vector<Vector2f>& GetUV() const { return m_UV; }
    const std::vector<Vector2f>& GetUV1() const { return m_UV1; }
    const std::vector<Vector4f>& GetTangents() const { return m_Tangents; }
    const std::vector<ColorRGBA32>& GetColors() const { return m_Colors; }
    const std::vector<BoneInfluence>& GetBoneWeights() const { return m_Skin; }
    const std::vector<Matrix4x4f>& GetBindposes() const { return m_BindPose; }
    const std::vector<uint8_t>& GetIndexBuffer() const { return m_IndexBuffer; }
    const AABB& GetBounds() const { return m_LocalAABB; }
    const std::vector<uint32_t>& GetCollisionTriangles() const { return m_CollisionTriangles; }
    int GetCollisionVertexCount() const { return m_CollisionVertexCount; }
    int GetMeshCompression() const { return m_MeshCompression; }
    // 0 plain, 1 to 3 compressed when stored; no effect at run time.
    void SetMeshCompression(int level) { m_MeshCompression = static_cast<uint8_t>(level); }

    // Components that use the mesh link a node holding themselves; they receive its messages.
    void AddUser(ListNode& node) { ListNode::InsertBefore(m_Users, node); }

    // Vertex upload (MeshVertexUpload.cpp). Channel masks have bit 1 << channel.
    uint32_t GetAvailableChannels() const;
    // Fills the record for the wanted channels; absent ones go to missing. Asking for colours on a mesh without
    // them gives it white ones.
    void ExtractVertexData(VertexBufferData& data, uint32_t wanted, uint32_t& missing);
    // The mesh's vertex buffer, brought up to date with at least the wanted channels (the uploaded set only
    // grows); null without indices or without a graphics device.
    VBO* GetSharedVBO(uint32_t wanted, uint32_t& missing);
    // Fills a caller's buffer; false without indices.
    bool UploadToVBO(uint32_t wanted, uint32_t& missing, VBO& vbo);
    // The skin for 1, 2 or 4 bones a vertex (BoneInfluence2 for 2, int bone indices for 1), with one extra record
    // at the end; null without bone weights.
    const void* GetSkinInfluences(int bonesPerVertex);
    uint32_t GetUploadedChannels() const { return m_UploadedChannels; }

    // The collision triangle list: every submesh as a list, and the highest index + 1.
    void RecalculateCollisionTriangles();

    // Physics collision data (MeshCollisionData.cpp). transformKind holds TransformType bits: a uniform or
    // non-uniform scale bakes matrix into the points, a mirroring one flips the triangles.
    // Cooks the collision triangles into stream; false with 2 or fewer indices, no collision vertices or a
    // description the cooker refuses.
    bool CookCollisionMesh(bool convex, const Matrix4x4f& matrix, int transformKind, KitStream& stream) const;
    // Cooked and made by the physics SDK; null when cooking fails or there is no SDK. The caller owns the result
    // and gives it back to the SDK.
    KitConvexMesh* CreateConvexCollisionMesh(const Matrix4x4f& matrix, int transformKind) const;
    KitTriangleMesh* CreateTriangleCollisionMesh(const Matrix4x4f& matrix, int transformKind) const;
    // The unscaled kit meshes that unscaled colliders share, made on first request; owned by the mesh.
    KitConvexMesh* GetSharedConvexMesh();
    KitTriangleMesh* GetSharedTriangleMesh();
    // Positions or triangles changed after shared collision data was made; never cleared. Colliders then cook
    // their own kit meshes.
    bool IsCollisionDirty() const { return m_CollisionDirty; }
    // Gives the shared kit meshes back to the SDK (the mesh dies, or the physics SDK is being shut down).
    void ReleaseSharedCollisionMeshes();
    int GetMeshUsageFlags() const { return m_MeshUsageFlags; }
    void SetMeshUsageFlags(int flags) { m_MeshUsageFlags = flags; }

private:
    friend class CompressedMesh;

    bool SetPerVertex(void* channel, const void* data, int count, const char* channelName);
    void RecalculateSubMeshVertexRange(int submesh);
    // Reads index i of the buffer in its own width.
    uint32_t IndexAt(size_t index) const;
    void SendToUsers(const MessageIdentifier& message);
    // Checks what a file gave against itself and drops what would be read out of bounds (reported).
    void ValidateLoadedData();
    void DropIndices(const char* reason);
    template <class TransferFunction> void TransferVertexArrays(TransferFunction& transfer);
    template <class TransferFunction> void TransferCompressedMesh(TransferFunction& transfer);
    // The index data the vertex buffer draws from: the buffer itself for 16-bit indices, a 16-bit copy otherwise.
    const void* GetIndicesForVBO();
    bool HasSharedCollisionData() const;
    // Positions or triangles changed: shared collision data no longer matches them.
    void MarkCollisionDirty();
    // On integration of a loaded mesh: the streams cooked on the loading thread become kit meshes.
    void CreatePendingCollisionMeshes();

    uint8_t m_MeshCompression;
    int m_Use16BitIndices;
    int m_MeshUsageFlags;
    std::vector<uint8_t> m_IndexBuffer;
    std::vector<SubMesh> m_SubMeshes;
    std::vector<Matrix4x4f> m_BindPose;
    std::vector<Vector3f> m_Vertices;
    std::vector<BoneInfluence> m_Skin;
    std::vector<BoneInfluence2> m_Skin2;
    std::vector<int> m_Skin1;
    std::vector<Vector2f> m_UV;
    std::vector<Vector2f> m_UV1;
    std::vector<ColorRGBA32> m_Colors;
    std::vector<Vector3f> m_Normals;
    std::vector<Vector4f> m_Tangents;
    AABB m_LocalAABB;
    int m_CollisionVertexCount;
    std::vector<uint32_t> m_CollisionTriangles;
    ListHead m_Users;
    VBO* m_VBO;
    std::vector<uint16_t> m_Indices16ForVBO;
    uint32_t m_UploadedChannels;
    uint32_t m_MissingChannels;
    bool m_IsVertexDirty;
    bool m_IsIndexDirty;
    KitConvexMesh* m_SharedConvexMesh;
    KitTriangleMesh* m_SharedTriangleMesh;
    // Cooked on the loading thread, made into kit meshes on integration.
    std::unique_ptr<MemoryStream> m_PendingConvexStream;
    std::unique_ptr<MemoryStream> m_PendingTriangleStream;
    bool m_CollisionDirty;
};
