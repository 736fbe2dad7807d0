// Packs a Mesh's positions, UVs, normals, tangents, skin weights and indices into quantised
// bit-packed vectors, and rebuilds the mesh's arrays from them. Compress resets the record and
// then fills each vector from the matching mesh channel. Normals and tangents keep only x and y,
// plus sign bits for the dropped z and the tangent w. Skin weights are stored in 31sts, with the
// last weight implied. Decompress takes the vertex count from the positions first, checks each
// channel against that count or a cap before unpacking it, and names every channel it left out in
// one error. Transfer fixes the order in which the vectors are serialised.
#define OXBEL_LOG_FILE "Runtime/Filters/Mesh/CompressedMesh"
#include "Runtime/Filters/Mesh/CompressedMesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Bits per quantised value: 20 for each position component, 16 for each UV component, and 8 for
// the x or y of a normal or tangent.
const int kPositionBits = 20;
const int kUVBits = 16;
const int kNormalBits = 8;
// Most indices a stored mesh may unpack: 2^24 (64 MiB of 32-bit indices).
const uint32_t kMaxIndexCount = 1u << 24;
// Most bind poses a record may unpack. Each pose is 16 floats, so the vector may hold at most
// 1,048,576 items.
const uint32_t kMaxBoneCount = 65536;

// The x and y of each vector, and one sign bit per component listed.
template <class Vector> void SplitXY(const std::vector<Vector>& vectors, std::vector<float>& xy)
{
    // The vector is sized exactly rather than appended to, so Compress can reuse one buffer for
    // normals and then for tangents.
    xy.resize(vectors.size() * 2);
    for (size_t i = 0; i < vectors.size(); ++i)
    {
        xy[i * 2] = vectors[i].x;
        xy[i * 2 + 1] = vectors[i].y;
    }
}

// Whether the vector's data carries every item in at least one bit. A vector of 0-bit items holds any count in no
// bytes; the compressor never writes positions or bind poses so, and refusing them keeps what those decode to in
// proportion to the bytes read. Indices of 0 bits are an all-zero index list, read as far as the submeshes reach.
template <class Packed> bool CarriesEveryItem(const Packed& packed)
{
    return packed.IsConsistent() && (packed.GetBitSize() > 0 || packed.GetNumItems() == 0);
}

// The indices the mesh's submeshes (read before the compressed record) reach into its index buffer.
uint64_t SubMeshReach(const Mesh& mesh)
{
    const uint64_t indexSize = static_cast<uint64_t>(mesh.GetIndexSize());
    uint64_t reach = 0;
    for (int i = 0; i < mesh.GetSubMeshCount(); ++i)
    {
        const SubMesh& submesh = mesh.GetSubMesh(i);
        // The index just past a submesh. For example, firstByte 600 in a 16-bit buffer is index
        // 300, and 90 indices reach 390. The largest reach over all submeshes is returned.
        reach = std::max(reach, submesh.firstByte / indexSize + submesh.indexCount);
    }
    return reach;
}

// count values (zero where the vector holds none); the caller has bounded count.
std::vector<uint32_t> UnpackCount(const PackedBitVectorInt& packed, size_t count)
{
    std::vector<uint32_t> values;
    // A vector longer than count is not unpacked at all, so the result is count zeros. A shorter
    // one is padded with zeros at its end.
    if (packed.GetNumItems() <= count)
        packed.UnpackInts(values);
    values.resize(count, 0);
    return values;
}

// z of a unit vector from x and y; a pair outside the unit circle is normalised and lies in the plane.
Vector3f RebuildUnitVector(float x, float y, bool isPositive)
{
    const float zSquared = 1.0F - x * x - y * y;
    Vector3f v(x, y, 0.0F);
    // Example: x 0.6, y 0.8 gives zSquared 0, so z is 0. For x 0.8, y 0.8, zSquared is -0.28, so
    // the pair is scaled by 1/sqrt(1.28) to about (0.707, 0.707, 0). x and y of 0 always take the
    // first branch, so length is never 0 here.
    if (zSquared >= 0.0F)
        v.z = std::sqrt(zSquared);
    else
    {
        const float length = std::sqrt(x * x + y * y);
        v = Vector3f(x / length, y / length, 0.0F);
    }
    if (!isPositive)
        v.z = -v.z;
    return v;
}
} // namespace

// The level argument is not read, so every level packs the same way. Resetting the record first
// leaves each channel the mesh lacks as an empty vector, which Decompress treats as absent.
void CompressedMesh::Compress(const Mesh& mesh, int)
{
    *this = CompressedMesh();
    const uint32_t vertexCount = static_cast<uint32_t>(mesh.m_Vertices.size());
    if (vertexCount)
        m_Vertices.PackFloats(&mesh.m_Vertices[0].x, vertexCount * 3, kPositionBits, false);

    // Indices are read through IndexAt, so 16- and 32-bit buffers both pack as plain integers,
    // with all submeshes in buffer order.
    const size_t indexCount = static_cast<size_t>(mesh.GetTotalIndexCount());
    std::vector<uint32_t> indices(indexCount);
    for (size_t i = 0; i < indexCount; ++i)
        indices[i] = mesh.IndexAt(i);
    m_Triangles.PackInts(indices.data(), static_cast<uint32_t>(indexCount));

    if (mesh.m_UV.empty())
    {
        if (!mesh.m_UV1.empty())
            ErrorString("Mesh compression doesn't work on Meshes wich only have a UV1 channel but no UV0 channel. UVs "
                        "will be dropped.");
    }
    else
    {
        // UV1 is appended after UV0 in one vector, so there are 2 or 4 items per vertex.
        // Decompress tells the two cases apart by that count.
        std::vector<float> uv(reinterpret_cast<const float*>(mesh.m_UV.data()),
                              reinterpret_cast<const float*>(mesh.m_UV.data() + mesh.m_UV.size()));
        if (!mesh.m_UV1.empty())
            uv.insert(uv.end(), reinterpret_cast<const float*>(mesh.m_UV1.data()),
                      reinterpret_cast<const float*>(mesh.m_UV1.data() + mesh.m_UV1.size()));
        m_UV.PackFloats(uv.data(), static_cast<uint32_t>(uv.size()), kUVBits, true);
    }

    std::vector<float> xy;
    std::vector<uint32_t> signs;
    if (!mesh.m_Normals.empty())
    {
        SplitXY(mesh.m_Normals, xy);
        m_Normals.PackFloats(xy.data(), static_cast<uint32_t>(xy.size()), kNormalBits, false);
        signs.clear();
        // One sign per normal, 1 only when z is above 0, since x and y alone cannot tell the two
        // hemispheres apart.
        for (const Vector3f& normal : mesh.m_Normals)
            signs.push_back(normal.z > 0.0F ? 1 : 0);
        m_NormalSigns.PackInts(signs.data(), static_cast<uint32_t>(signs.size()));
    }
    if (!mesh.m_Tangents.empty())
    {
        SplitXY(mesh.m_Tangents, xy);
        m_Tangents.PackFloats(xy.data(), static_cast<uint32_t>(xy.size()), kNormalBits, false);
        signs.clear();
        for (const Vector4f& tangent : mesh.m_Tangents)
            signs.insert(signs.end(), {tangent.z > 0.0F ? 1u : 0u, tangent.w > 0.0F ? 1u : 0u});
        m_TangentSigns.PackInts(signs.data(), static_cast<uint32_t>(signs.size()));
    }
    CompressSkin(mesh);
}

// Each vertex keeps weights in 31sts that add up to 31: up to three stored weights, the fourth implied.
void CompressedMesh::CompressSkin(const Mesh& mesh)
{
    if (mesh.m_Skin.empty())
        return;
    std::vector<uint32_t> weights, indices;
    for (const BoneInfluence& influence : mesh.m_Skin)
    {
        const float* w = influence.weight;
        // last is the highest slot with a nonzero weight. When all four weights are zero it is 0,
        // so slot 0 is still stored.
        const int last = w[3] != 0.0F ? 3 : w[2] != 0.0F ? 2 : w[1] != 0.0F ? 1 : 0;
        uint32_t sum = 0;
        int stored = 0;
        // The loop stops after three weights, after the last nonzero one, or once the quantised
        // sum exceeds 30. DecompressSkin uses the same sum test to find where a vertex ends.
        for (int f = 0; f < 3 && f <= last && sum <= 30; ++f, ++stored)
        {
            // Truncates rather than rounds: 0.5 becomes 15 and 0.25 becomes 7.
            const uint32_t q = static_cast<uint32_t>(w[f] * 31.0F);
            weights.push_back(q);
            indices.push_back(static_cast<uint32_t>(influence.boneIndex[f]));
            sum += q;
        }
        // With three weights summing to 30 or less, the fourth bone index is stored and its weight
        // is implied as 31 minus the sum; 7+7+7 leaves 10/31. With fewer than three, the remainder
        // is added to the last stored weight so the vertex reaches 31: (0.5, 0.5) quantises to 15,
        // 15 and is stored as 15, 16. All-zero weights become 31 on slot 0's bone.
        if (stored == 3 && sum <= 30)
            indices.push_back(static_cast<uint32_t>(influence.boneIndex[3]));
        else if (stored < 3 && sum <= 30)
            weights.back() += 31 - sum;
    }
    // Weights and bone indices are separate streams of different lengths. Only the walk in
    // DecompressSkin pairs them up again.
    m_Weights.PackInts(weights.data(), static_cast<uint32_t>(weights.size()));
    m_BoneIndices.PackInts(indices.data(), static_cast<uint32_t>(indices.size()));
}

bool CompressedMesh::Decompress(Mesh& mesh) const
{
    // Names of the channels left out, joined by commas (for example "positions, UVs"), for the
    // single error at the end.
    std::string dropped;
    auto drop = [&dropped](const char* what) { dropped += dropped.empty() ? what : std::string(", ") + what; };

    const uint32_t vertexItems = m_Vertices.GetNumItems();
    // Positions come first because their count, v, is what each per-vertex channel below must
    // match. 0-bit positions, or more than a mesh may hold, give v of 0.
    const bool hasVertices = CarriesEveryItem(m_Vertices) && vertexItems / 3 <= uint32_t(Mesh::kMaxVertexCount);
    if (!hasVertices)
        drop("positions");
    // Integer division drops a trailing partial vector: 10 items give 3 vertices, and 9 floats are
    // read.
    const size_t v = hasVertices ? vertexItems / 3 : 0;
    mesh.m_Vertices.assign(v, Vector3f(0, 0, 0));
    if (v)
        m_Vertices.UnpackFloats(&mesh.m_Vertices[0].x, 0, static_cast<int>(v * 3));

    // The mesh's own index size is used, so its 16/32-bit setting must already be loaded.
    const size_t indexSize = static_cast<size_t>(mesh.GetIndexSize());
    mesh.m_IndexBuffer.clear();
    if (m_Triangles.IsConsistent() && m_Triangles.GetNumItems() <= kMaxIndexCount)
    {
        uint32_t count = m_Triangles.GetNumItems();
        // Zeros past every submesh are never drawn, and a damaged count of them costs no bytes.
        const uint64_t reach = m_Triangles.GetBitSize() == 0 ? SubMeshReach(mesh) : count;
        // Only a 0-bit vector can be cut, since with bits the reach is count itself. Example:
        // 1,000,000 stored zero-bit indices with submeshes reaching 390 leave 390 zero indices.
        if (count > reach)
        {
            count = static_cast<uint32_t>(reach);
            drop("indices past its submeshes");
        }
        // The buffer is zero-filled first, so a 0-bit vector, which skips unpacking, leaves every
        // index 0.
        mesh.m_IndexBuffer.assign(count * indexSize, 0);
        std::vector<uint32_t> indices;
        if (m_Triangles.GetBitSize() > 0)
            m_Triangles.UnpackInts(indices);
        for (size_t i = 0; i < indices.size(); ++i)
        {
            // In a 16-bit buffer each index keeps only its low 16 bits.
            const uint16_t narrow = static_cast<uint16_t>(indices[i]);
            if (indexSize == 2)
                memcpy(mesh.m_IndexBuffer.data() + i * 2, &narrow, 2);
            else
                memcpy(mesh.m_IndexBuffer.data() + i * 4, &indices[i], 4);
        }
    }
    else
        drop("indices");

    mesh.m_UV.clear();
    mesh.m_UV1.clear();
    // An empty UV vector means the mesh has no UVs, which is not an error.
    if (m_UV.GetNumItems() != 0)
    {
        // This test also fails when v is 0 and items are present, which keeps &m_UV[0] below in
        // range.
        if (m_UV.IsConsistent() && (m_UV.GetNumItems() == 2 * v || m_UV.GetNumItems() == 4 * v))
        {
            mesh.m_UV.resize(v);
            m_UV.UnpackFloats(&mesh.m_UV[0].x, 0, static_cast<int>(2 * v));
            if (m_UV.GetNumItems() == 4 * v)
            {
                mesh.m_UV1.resize(v);
                // UV1 starts at item 2v, where Compress appended it after UV0.
                m_UV.UnpackFloats(&mesh.m_UV1[0].x, static_cast<uint32_t>(2 * v), static_cast<int>(2 * v));
            }
        }
        else
            drop("UVs");
    }

    // When this vector is empty or rejected, the mesh's bind poses are left as they were.
    if (m_BindPoses.GetNumItems() != 0)
    {
        // 16 floats per matrix. A count that is not a multiple of 16 is rejected rather than
        // truncated.
        if (CarriesEveryItem(m_BindPoses) && m_BindPoses.GetNumItems() % 16 == 0 &&
            m_BindPoses.GetNumItems() / 16 <= kMaxBoneCount)
        {
            mesh.m_BindPose.resize(m_BindPoses.GetNumItems() / 16);
            m_BindPoses.UnpackFloats(mesh.m_BindPose[0].GetPtr(), 0, -1);
        }
        else
            drop("bind poses");
    }

    mesh.m_Normals.clear();
    if (m_Normals.GetNumItems() != 0)
    {
        if (m_Normals.IsConsistent() && m_Normals.GetNumItems() == 2 * v)
        {
            std::vector<float> xy(2 * v);
            m_Normals.UnpackFloats(xy.data(), 0, -1);
            // A sign vector longer than v yields all zeros, and a shorter one yields zeros at its
            // end. A zero sign puts z at or below 0.
            const std::vector<uint32_t> signs = UnpackCount(m_NormalSigns, v);
            mesh.m_Normals.resize(v);
            for (size_t i = 0; i < v; ++i)
                mesh.m_Normals[i] = RebuildUnitVector(xy[i * 2], xy[i * 2 + 1], signs[i] != 0);
        }
        else
            drop("normals");
    }

    mesh.m_Tangents.clear();
    if (m_Tangents.GetNumItems() != 0)
    {
        if (m_Tangents.IsConsistent() && m_Tangents.GetNumItems() == 2 * v)
        {
            std::vector<float> xy(2 * v);
            m_Tangents.UnpackFloats(xy.data(), 0, -1);
            const std::vector<uint32_t> signs = UnpackCount(m_TangentSigns, 2 * v);
            mesh.m_Tangents.resize(v);
            for (size_t i = 0; i < v; ++i)
            {
                const Vector3f t = RebuildUnitVector(xy[i * 2], xy[i * 2 + 1], signs[i * 2] != 0);
                // w is only ever 1 or -1, taken from the second sign of the pair.
                mesh.m_Tangents[i] = Vector4f(t.x, t.y, t.z, signs[i * 2 + 1] ? 1.0F : -1.0F);
            }
        }
        else
            drop("tangents");
    }

    mesh.m_Skin.clear();
    if (m_Weights.GetNumItems() != 0)
    {
        // At most four weights and four indices per vertex; these caps bound what DecompressSkin
        // unpacks.
        if (m_Weights.IsConsistent() && m_BoneIndices.IsConsistent() && m_Weights.GetNumItems() <= 4 * v &&
            m_BoneIndices.GetNumItems() <= 4 * v)
            DecompressSkin(mesh);
        else
            drop("bone weights");
    }

    // True only when nothing was left out. A partly rebuilt mesh still keeps every channel that
    // fitted.
    if (dropped.empty())
        return true;
    ErrorString(
        Format("Mesh '%s': the stored %s do not fit the mesh and were left out", mesh.GetName(), dropped.c_str()));
    return false;
}

void CompressedMesh::DecompressSkin(Mesh& mesh) const
{
    // v is the count of positions already rebuilt, so it reflects Decompress's earlier position
    // step.
    const size_t v = mesh.m_Vertices.size();
    mesh.m_Skin.assign(v, BoneInfluence());
    std::vector<uint32_t> weights, indices;
    m_Weights.UnpackInts(weights);
    m_BoneIndices.UnpackInts(indices);
    size_t vertex = 0, next = 0;
    int slot = 0;
    uint32_t sum = 0;
    // When bone indices run out, each further slot gets bone 0.
    auto nextIndex = [&]() { return next < indices.size() ? static_cast<int>(indices[next++]) : 0; };
    // Walks the weight stream, ending a vertex when the sum passes 30 or after its third weight;
    // weights left over once every vertex is filled are ignored. Example: 15, 16 fill slots 0 and
    // 1 of one vertex (sum 31). 7, 7, 7 fill three slots, and the fourth slot gets 10/31 and the
    // next bone index.
    for (size_t i = 0; i < weights.size() && vertex < v; ++i)
    {
        BoneInfluence& influence = mesh.m_Skin[vertex];
        influence.weight[slot] = static_cast<float>(weights[i] / 31.0);
        influence.boneIndex[slot] = nextIndex();
        sum += weights[i];
        if (sum > 30)
        {
            ++vertex, slot = 0, sum = 0;
        }
        else if (slot == 2)
        {
            influence.weight[3] = static_cast<float>((31 - sum) / 31.0);
            influence.boneIndex[3] = nextIndex();
            ++vertex, slot = 0, sum = 0;
        }
        else
            ++slot;
    }
}

// Fields are transferred in this order, which is the layout binary reads and writes follow.
// Reordering them changes the stored format.
template <class TransferFunction> void CompressedMesh::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Vertices, "m_Vertices");
    transfer.Transfer(m_UV, "m_UV");
    transfer.Transfer(m_BindPoses, "m_BindPoses");
    transfer.Transfer(m_Normals, "m_Normals");
    transfer.Transfer(m_Tangents, "m_Tangents");
    transfer.Transfer(m_Weights, "m_Weights");
    transfer.Transfer(m_NormalSigns, "m_NormalSigns");
    transfer.Transfer(m_TangentSigns, "m_TangentSigns");
    transfer.Transfer(m_BoneIndices, "m_BoneIndices");
    transfer.Transfer(m_Triangles, "m_Triangles");
}

// One instantiation for each transfer kind the record is serialised with.
template void CompressedMesh::Transfer(TypeTreeTransfer&);
template void CompressedMesh::Transfer(BinaryWriteTransfer&);
template void CompressedMesh::Transfer(SwappedBinaryReadTransfer&);
template void CompressedMesh::Transfer(BinaryReadTransfer&);
template void CompressedMesh::Transfer(PPtrRemapTransfer&);
