// How a mesh is stored: the plain arrays, or the compressed record, and the checks a loaded mesh goes through.
#define OXBEL_LOG_FILE "Runtime/Filters/Mesh/LodMesh"
#include <algorithm>

#include "Runtime/Filters/Mesh/CompressedMesh.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/TriangleStrips.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Utilities/LogAssert.h"

// The fields are transferred in this order, which is the stored layout. Reordering, adding or
// removing a line changes the format that existing data was written in.
template <class TransferFunction> void SubMesh::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(firstByte, "firstByte");
    transfer.Transfer(indexCount, "indexCount");
    transfer.Transfer(isTriStrip, "isTriStrip");
    transfer.Transfer(triangleCount, "triangleCount");
    transfer.Transfer(firstVertex, "firstVertex");
    transfer.Transfer(vertexCount, "vertexCount");
    transfer.Transfer(localAABB, "localAABB");
}

// All four weights go before all four bone indices, each under its own indexed name. The name
// tables are static, so the pointers handed to the transfer outlive the call.
template <class TransferFunction> void BoneInfluence::Transfer(TransferFunction& transfer)
{
    static const char* const kWeightNames[4] = {"weight[0]", "weight[1]", "weight[2]", "weight[3]"};
    static const char* const kBoneNames[4] = {"boneIndex[0]", "boneIndex[1]", "boneIndex[2]", "boneIndex[3]"};
    for (int i = 0; i < 4; ++i)
        transfer.Transfer(weight[i], kWeightNames[i]);
    for (int i = 0; i < 4; ++i)
        transfer.Transfer(boneIndex[i], kBoneNames[i]);
}

// The plain form stores the mesh's own arrays; the compressed form stores them empty (the bind poses excepted)
// and reads whatever is there into temporaries.
template <class TransferFunction> void Mesh::TransferVertexArrays(TransferFunction& transfer)
{
    // When the mesh is compressed, each temporary is empty on writing. On reading, the temporaries
    // are dropped when the function returns, and the members are then filled by
    // TransferCompressedMesh.
    const bool isPlain = m_MeshCompression == 0;
    std::vector<uint8_t> indexBuffer;
    std::vector<Vector3f> vertices, normals;
    std::vector<BoneInfluence> skin;
    std::vector<Vector2f> uv, uv1;
    std::vector<Vector4f> tangents;
    transfer.Transfer(isPlain ? m_IndexBuffer : indexBuffer, "m_IndexBuffer", kHideInEditorMask);
    transfer.Transfer(isPlain ? m_Vertices : vertices, "m_Vertices", kHideInEditorMask);
    transfer.Transfer(isPlain ? m_Skin : skin, "m_Skin", kHideInEditorMask);
    transfer.Transfer(m_BindPose, "m_BindPose", kHideInEditorMask);
    transfer.Transfer(isPlain ? m_UV : uv, "m_UV", kHideInEditorMask);
    transfer.Transfer(isPlain ? m_UV1 : uv1, "m_UV1", kHideInEditorMask);
    transfer.Transfer(isPlain ? m_Tangents : tangents, "m_Tangents", kHideInEditorMask);
    transfer.Transfer(isPlain ? m_Normals : normals, "m_Normals", kHideInEditorMask);
    transfer.Align();
}

template <class TransferFunction> void Mesh::TransferCompressedMesh(TransferFunction& transfer)
{
    CompressedMesh compressed;
    // With compression 0, an empty CompressedMesh is written. Otherwise the record is built from
    // this mesh's own arrays, which TransferVertexArrays has just stored empty.
    if constexpr (TransferFunction::IsWriting())
        if (m_MeshCompression != 0)
            compressed.Compress(*this, m_MeshCompression);
    transfer.Transfer(compressed, "m_CompressedMesh", kHideInEditorMask);
    // Decompression runs only after the record is read, and only when m_MeshCompression, read
    // earlier in Mesh::Transfer, is nonzero.
    if constexpr (TransferFunction::IsReading())
        if (m_MeshCompression != 0)
            compressed.Decompress(*this);
}

template <class TransferFunction> void Mesh::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(5);
    transfer.Transfer(m_Use16BitIndices, "m_Use16BitIndices", kHideInEditorMask);
    transfer.Transfer(m_SubMeshes, "m_SubMeshes", kHideInEditorMask);
    // This must come before both vertex-array steps, because each of them chooses what it
    // transfers by this value.
    transfer.Transfer(m_MeshCompression, "m_MeshCompression");
    transfer.Align();
    TransferVertexArrays(transfer);
    TransferCompressedMesh(transfer);
    transfer.Transfer(m_LocalAABB, "m_LocalAABB", kHideInEditorMask);
    transfer.Transfer(m_Colors, "m_Colors", kHideInEditorMask);
    transfer.Transfer(m_CollisionTriangles, "m_CollisionTriangles", kHideInEditorMask);
    transfer.Transfer(m_CollisionVertexCount, "m_CollisionVertexCount", kHideInEditorMask);
    transfer.Transfer(m_MeshUsageFlags, "m_MeshUsageFlags", kHideInEditorMask);
    // Validation runs only on reading, and last, once decompression and every field it
    // cross-checks are in place.
    if constexpr (TransferFunction::IsReading())
        ValidateLoadedData();
}

IMPLEMENT_OBJECT_SERIALIZE(Mesh)

void Mesh::DropIndices(const char* reason)
{
    // Vertices and their channels are kept. Only the indices, the submesh table (reduced to one
    // default submesh) and the collision data are reset.
    ErrorString(Format("Mesh '%s': %s; its triangles are left out", GetName(), reason));
    m_IndexBuffer.clear();
    m_SubMeshes.assign(1, SubMesh());
    m_CollisionTriangles.clear();
    m_CollisionVertexCount = 0;
}

// A file's counts are taken as stored elsewhere; here everything a draw, a normal calculation or later cooking
// would index with is checked against what the mesh holds.
void Mesh::ValidateLoadedData()
{
    // The 1- and 2-bone caches are cleared so that GetSkinInfluences rebuilds them from the loaded
    // weights. The dirty flags force the next shared-buffer upload.
    m_Skin1.clear();
    m_Skin2.clear();
    m_IsVertexDirty = m_IsIndexDirty = true;
    m_Use16BitIndices = m_Use16BitIndices != 0 ? 1 : 0;
    if (m_Vertices.size() > static_cast<size_t>(kMaxVertexCount))
    {
        ErrorString(Format("Mesh '%s': %zu vertices are more than a mesh may have; the mesh is left empty", GetName(),
                           m_Vertices.size()));
        Clear();
        return;
    }
    const size_t vertexCount = m_Vertices.size();
    // An empty channel means the mesh has none. A channel of any other wrong length is dropped on
    // its own: for example, 90 normals for 100 vertices clears the normals but keeps the UVs.
    auto checkChannel = [&](auto& channel, const char* name)
    {
        if (!channel.empty() && channel.size() != vertexCount)
        {
            ErrorString(Format("Mesh '%s': %zu %s for %zu vertices; the channel is left out", GetName(), channel.size(),
                               name, vertexCount));
            channel.clear();
        }
    };
    checkChannel(m_UV, "UVs");
    checkChannel(m_UV1, "second UVs");
    checkChannel(m_Normals, "normals");
    checkChannel(m_Tangents, "tangents");
    checkChannel(m_Colors, "colours");
    checkChannel(m_Skin, "bone weights");

    const size_t indexSize = static_cast<size_t>(GetIndexSize());
    // With 2-byte indices, a 7-byte buffer drops all triangles before any submesh is looked at.
    if (m_IndexBuffer.size() % indexSize != 0)
        return DropIndices("its index buffer is not made of whole indices");
    if (m_SubMeshes.empty())
        m_SubMeshes.assign(1, SubMesh());
    uint64_t submeshIndices = 0;
    for (SubMesh& submesh : m_SubMeshes)
    {
        // The end is computed in 64 bits, so a huge stored count cannot wrap past the test. For
        // example, firstByte 6 with 4 two-byte indices ends at byte 14, so the buffer must hold at
        // least 14 bytes; an odd firstByte fails the alignment test.
        const uint64_t end = uint64_t(submesh.firstByte) + uint64_t(submesh.indexCount) * indexSize;
        if (submesh.firstByte % indexSize != 0 || end > m_IndexBuffer.size())
            return DropIndices("a submesh lies outside its index buffer");
        submeshIndices += submesh.indexCount;
    }
    // Submeshes share the buffer without overlapping: many submeshes over the same indices would make every walk
    // over them (ranges, triangles, normals) grow with the square of the file.
    if (submeshIndices > static_cast<uint64_t>(GetTotalIndexCount()))
        return DropIndices("its submeshes hold more indices than its index buffer");
    // A failure here drops the triangles of every submesh, not only of the one holding the bad
    // index.
    if (!IndicesInRange(static_cast<int>(vertexCount)))
        return DropIndices("indices refer to vertices it does not have");
    for (int i = 0; i < GetSubMeshCount(); ++i)
    {
        SubMesh& submesh = m_SubMeshes[static_cast<size_t>(i)];
        // A stored triangle count can only shrink here: a list of 10 indices allows at most 3
        // triangles, a strip of 10 at most 8, and a strip of fewer than 3 none.
        if (!submesh.isTriStrip)
            submesh.triangleCount = std::min(submesh.triangleCount, submesh.indexCount / 3);
        else
            submesh.triangleCount =
                std::min(submesh.triangleCount, submesh.indexCount >= 3 ? submesh.indexCount - 2 : 0u);
        RecalculateSubMeshVertexRange(i);
    }
    // Collision triangles must be whole triples of indices below the vertex count. Unlike the
    // render indices, failing ones are rebuilt rather than dropped.
    const bool collisionFits =
        m_CollisionTriangles.size() % 3 == 0 && std::all_of(m_CollisionTriangles.begin(), m_CollisionTriangles.end(),
                                                            [&](uint32_t index) { return index < vertexCount; });
    if (!collisionFits)
    {
        ErrorString(Format("Mesh '%s': its collision triangles do not fit its vertices; they are rebuilt", GetName()));
        RecalculateCollisionTriangles();
    }
    // For example, with 100 vertices a stored 120 becomes 100 and -5 becomes 0.
    m_CollisionVertexCount = std::clamp(m_CollisionVertexCount, 0, static_cast<int>(vertexCount));
}
