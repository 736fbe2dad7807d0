// Holds a mesh's per-vertex channels, its index buffer and submeshes, its bounds and its collision
// triangles, and keeps them consistent as they are edited. The index buffer is raw bytes of 16- or
// 32-bit entries, read through IndexAt. Each submesh owns the contiguous run that starts at its
// firstByte, and SetIndices resizes one run and shifts the firstByte of every later submesh.
// Positions set the vertex count: the other per-vertex setters refuse any other count, and
// SetVertices refuses counts the current indices would overrun. Most changes end by raising dirty
// flags and sending a message to the objects in m_Users.
#define OXBEL_LOG_FILE "Runtime/Filters/Mesh/LodMesh"
#include "Runtime/Filters/Mesh/Mesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/Dynamics/MemoryStream.h"
#include "Runtime/Filters/Mesh/TriangleStrips.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Math/Matrix3x3f.h"
#include "Runtime/Utilities/LogAssert.h"

OXBEL_IMPLEMENT_CLASS(Mesh)

namespace
{
// A box from running minimum and maximum; zero when nothing was added.
class BoundsBuilder
{
public:
    void Add(const Vector3f& p)
    {
        m_Min = Vector3f(std::min(m_Min.x, p.x), std::min(m_Min.y, p.y), std::min(m_Min.z, p.z));
        m_Max = Vector3f(std::max(m_Max.x, p.x), std::max(m_Max.y, p.y), std::max(m_Max.z, p.z));
        m_IsEmpty = false;
    }
    AABB Get() const
    {
        if (m_IsEmpty)
            return AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
        // Centre and half-size: corners (0,0,0) and (2,4,6) give centre (1,2,3) and half-size
        // (1,2,3).
        return AABB((m_Min + m_Max) * 0.5F, (m_Max - m_Min) * 0.5F);
    }

private:
    // Starting at +infinity and -infinity lets the first Add take its point as both corners.
    Vector3f m_Min{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                   std::numeric_limits<float>::infinity()};
    Vector3f m_Max{-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                   -std::numeric_limits<float>::infinity()};
    bool m_IsEmpty = true;
};

uint8_t ColorComponentToByte(float value)
{
    // Clamps to 0..1 and rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives 255. Values
    // outside the range pin to 0 or 255.
    return static_cast<uint8_t>(std::clamp(value, 0.0F, 1.0F) * 255.0F + 0.5F);
}

// Resizes a channel that holds data, filling new entries with `fill`; empty channels stay empty.
template <class T> void ResizeChannel(std::vector<T>& channel, size_t count, const T& fill)
{
    if (!channel.empty())
        channel.resize(count, fill);
}

// Grows a non-empty channel by repeating its last entry, or truncates it. The fill value
// T(channel.back()) is a separate copy, independent of the storage being resized.
template <class T> void ResizeWithLast(std::vector<T>& channel, size_t count)
{
    if (!channel.empty())
        channel.resize(count, T(channel.back()));
}
} // namespace

// A new mesh has one empty submesh and 16-bit indices, with both dirty flags set.
Mesh::Mesh(BaseAllocator* allocator, ObjectCreationMode mode)
    : NamedObject(allocator, mode), m_MeshCompression(0), m_Use16BitIndices(1), m_MeshUsageFlags(0), m_SubMeshes(1),
      m_LocalAABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0)), m_CollisionVertexCount(0), m_VBO(nullptr),
      m_UploadedChannels(0), m_MissingChannels(0), m_IsVertexDirty(true), m_IsIndexDirty(true),
      m_SharedConvexMesh(nullptr), m_SharedTriangleMesh(nullptr), m_CollisionDirty(false)
{
}

Mesh::~Mesh()
{
    // The colliders hear of it first and let go of their shapes, so the shared kit meshes are free to go.
    SendToUsers(kOnDidModifyMeshDelete);
    ListNode::ClearList(m_Users);
    ReleaseSharedCollisionMeshes();
    // The VBO is only handed back when a graphics device exists.
    if (m_VBO && IsGfxDevice())
        GetGfxDevice().DeleteVBO(m_VBO);
}

void Mesh::SendToUsers(const MessageIdentifier& message)
{
    MessageData data;
    // A user may leave the list while it hears the message: the next node is taken first.
    for (ListNode* node = m_Users.GetNext(); node != &m_Users;)
    {
        ListNode* next = node->GetNext();
        SendMessageIfHandled(static_cast<Object*>(node->GetData()), message, data);
        node = next;
    }
}

void Mesh::SetChannelsDirty(bool vertices, bool indices)
{
    // Flags only accumulate here; passing false never clears one.
    m_IsVertexDirty = m_IsVertexDirty || vertices;
    m_IsIndexDirty = m_IsIndexDirty || indices;
    SendToUsers(kOnDidModifyMesh);
}

void Mesh::DidLoad(int mode)
{
    Super::DidLoad(mode);
    // Bit 0 of the mode: read from a file. A mesh made or changed in memory cannot trust shared collision data.
    if (!(mode & kDidLoadFromMainThread))
        MarkCollisionDirty();
    // Pending collision meshes are created only after the collision data may have been marked
    // dirty above.
    CreatePendingCollisionMeshes();
    // Skin1 and Skin2 are emptied on every load, as they are by each setter here that replaces
    // skin or positions.
    m_Skin1.clear();
    m_Skin2.clear();
    uint32_t missing = 0;
    GetSharedVBO(GetAvailableChannels(), missing);
}

void Mesh::Clear()
{
    // Back to the constructor's state of one empty submesh and 16-bit indices. Bind poses are not
    // touched.
    m_SubMeshes.assign(1, SubMesh());
    m_Use16BitIndices = 1;
    m_IndexBuffer.clear();
    m_Vertices.clear();
    m_UV.clear();
    m_UV1.clear();
    m_Colors.clear();
    m_Tangents.clear();
    m_Normals.clear();
    m_Skin.clear();
    m_Skin1.clear();
    m_Skin2.clear();
    m_CollisionTriangles.clear();
    m_CollisionVertexCount = 0;
    MarkCollisionDirty();
    SetChannelsDirty(true, true);
}

bool Mesh::SetVertices(const Vector3f* vertices, int count)
{
    const size_t newCount = static_cast<size_t>(std::max(count, 0));
    // With the same count, positions are overwritten in place. The indices and other channels
    // still fit, so only the vertex flag is raised. A negative count counts as 0.
    if (newCount == m_Vertices.size())
    {
        std::copy(vertices, vertices + newCount, m_Vertices.begin());
        MarkCollisionDirty();
        SetChannelsDirty(true, false);
        return true;
    }
    RETURN_IF(count > kMaxVertexCount, false,
              "Mesh.vertices is too large. A mesh may not have more than 65000 vertices.");
    // Refuses a new count that the existing indices would reach past.
    RETURN_IF(!IndicesInRange(count), false,
              "Mesh.vertices is too small. The supplied vertex array has less vertices than are referenced by the "
              "triangles array.");
    // Other channels follow the new count only if they hold data. UVs and colours pad with zero
    // and white, while skin, tangents and normals repeat their last entry. Example: 3 normals
    // grown to 5 copy normal 2 into slots 3 and 4.
    ResizeChannel(m_UV, newCount, Vector2f(0, 0));
    ResizeChannel(m_UV1, newCount, Vector2f(0, 0));
    ResizeChannel(m_Colors, newCount, ColorRGBA32(255, 255, 255, 255));
    ResizeWithLast(m_Skin, newCount);
    ResizeWithLast(m_Tangents, newCount);
    ResizeWithLast(m_Normals, newCount);
    const bool wasEmpty = m_Vertices.empty();
    m_Vertices.assign(vertices, vertices + newCount);
    m_Skin1.clear();
    m_Skin2.clear();
    // Bounds are computed only when the mesh had no positions before. Later resizes keep the old
    // bounds until RecalculateBounds or SetBounds runs.
    if (wasEmpty)
        RecalculateBounds();
    MarkCollisionDirty();
    // A resize raises the index flag as well as the vertex flag.
    SetChannelsDirty(true, true);
    return true;
}

// The per-vertex setters share one rule: empty input removes the channel silently, a count other than the
// vertex count is refused with the channel's message.
bool Mesh::SetPerVertex(void* channel, const void* data, int count, const char* channelName)
{
    // A generic lambda, so one body serves Vector2f, Vector3f and Vector4f channels. Element is
    // taken from the vector's own type.
    auto assign = [&](auto& vector)
    {
        using Element = typename std::remove_reference_t<decltype(vector)>::value_type;
        if (!data || count <= 0)
        {
            vector.clear();
            return true;
        }
        RETURN_IF(static_cast<size_t>(count) != m_Vertices.size(), false,
                  "Mesh.%s is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.",
                  channelName);
        const Element* elements = static_cast<const Element*>(data);
        vector.assign(elements, elements + count);
        SetChannelsDirty(true, false);
        return true;
    };
    // Dispatch is by address: any channel other than the UV, UV1 and normals vectors is handled as
    // tangents.
    if (channel == &m_UV || channel == &m_UV1)
        return assign(*static_cast<std::vector<Vector2f>*>(channel));
    if (channel == &m_Normals)
        return assign(m_Normals);
    return assign(m_Tangents);
}

bool Mesh::SetUV(const Vector2f* uv, int count)
{
    return SetPerVertex(&m_UV, uv, count, "uv");
}
bool Mesh::SetUV1(const Vector2f* uv, int count)
{
    return SetPerVertex(&m_UV1, uv, count, "uv1");
}
bool Mesh::SetNormals(const Vector3f* normals, int count)
{
    return SetPerVertex(&m_Normals, normals, count, "normals");
}
bool Mesh::SetTangents(const Vector4f* tangents, int count)
{
    return SetPerVertex(&m_Tangents, tangents, count, "tangents");
}

bool Mesh::SetColors(const ColorRGBAf* colors, int count)
{
    if (!colors || count <= 0)
    {
        m_Colors.clear();
        return true;
    }
    RETURN_IF(static_cast<size_t>(count) != m_Vertices.size(), false,
              "Mesh.colors is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.");
    m_Colors.resize(static_cast<size_t>(count));
    // Each float component becomes one byte through ColorComponentToByte.
    for (int i = 0; i < count; ++i)
        m_Colors[static_cast<size_t>(i)] =
            ColorRGBA32(ColorComponentToByte(colors[i].r), ColorComponentToByte(colors[i].g),
                        ColorComponentToByte(colors[i].b), ColorComponentToByte(colors[i].a));
    SetChannelsDirty(true, false);
    return true;
}

bool Mesh::SetBoneWeights(const BoneInfluence* weights, int count)
{
    if (!weights || count <= 0)
    {
        m_Skin.clear();
        m_Skin1.clear();
        m_Skin2.clear();
        return true;
    }
    RETURN_IF(static_cast<size_t>(count) != m_Vertices.size(), false,
              "Mesh.boneWeights is out of bounds. The supplied array needs to be the same size as the Mesh.vertices "
              "array.");
    m_Skin.assign(weights, weights + count);
    m_Skin1.clear();
    m_Skin2.clear();
    // Both flags are false: users are still notified, but neither flag is raised.
    SetChannelsDirty(false, false);
    return true;
}

void Mesh::SetBindposes(const Matrix4x4f* poses, int count)
{
    // A negative count stores no poses. Unlike the other setters, nothing is marked or notified.
    m_BindPose.assign(poses, poses + std::max(count, 0));
}

uint32_t Mesh::IndexAt(size_t index) const
{
    // No bounds check is made, so index must be below the total index count. memcpy reads entries
    // at any alignment.
    if (m_Use16BitIndices)
    {
        uint16_t value;
        memcpy(&value, m_IndexBuffer.data() + index * 2, 2);
        return value;
    }
    uint32_t value;
    memcpy(&value, m_IndexBuffer.data() + index * 4, 4);
    return value;
}

bool Mesh::IndicesInRange(int vertexCount, const void* indices, int count, bool is16Bit) const
{
    // A negative vertex count gives limit 0, so every index fails.
    const uint32_t limit = static_cast<uint32_t>(std::max(vertexCount, 0));
    // With no array given, the mesh's own index buffer is checked instead.
    if (!indices)
    {
        const size_t total = static_cast<size_t>(GetTotalIndexCount());
        for (size_t i = 0; i < total; ++i)
            if (IndexAt(i) >= limit)
                return false;
        return true;
    }
    for (int i = 0; i < count; ++i)
    {
        const uint32_t index =
            is16Bit ? static_cast<const uint16_t*>(indices)[i] : static_cast<const uint32_t*>(indices)[i];
        if (index >= limit)
            return false;
    }
    return true;
}

bool Mesh::SetIndices(const void* indices, int count, int submesh, int flags)
{
    const bool is16Bit = (flags & kIndices16Bit) != 0;
    const bool isStrip = (flags & kIndicesStrip) != 0;
    // All checks run before anything changes, so a refused call leaves the mesh as it was.
    RETURN_IF(count != 0 && !indices, false, "failed setting triangles. triangles is NULL");
    RETURN_IF(submesh < 0 || submesh >= GetSubMeshCount(), false,
              "Failed setting triangles. Submesh index is out of bounds.");
    RETURN_IF(count < 0 || (!isStrip && count % 3 != 0), false,
              "Failed setting triangles. The number of supplied triangle indices must be a multiple of 3.");
    RETURN_IF(!IndicesInRange(GetVertexCount(), indices, count, is16Bit), false,
              "Failed setting triangles. Some indices are referencing out of bounds vertices.");

    // Entries are written at the mesh's index size, whatever the input width. 32-bit input into a
    // 16-bit mesh keeps the low 16 bits.
    const size_t size = static_cast<size_t>(GetIndexSize());
    SubMesh& target = m_SubMeshes[static_cast<size_t>(submesh)];
    const size_t start = target.firstByte;
    const size_t oldBytes = target.indexCount * size;
    const size_t newBytes = static_cast<size_t>(count) * size;
    // Resizes this submesh's run in place. Growing inserts zeros at its end; shrinking erases
    // bytes from its start, and the surviving bytes are overwritten below. Example: 6 indices cut
    // to 3 at 2 bytes each removes 6 of 12 bytes.
    if (newBytes > oldBytes)
        m_IndexBuffer.insert(m_IndexBuffer.begin() + static_cast<ptrdiff_t>(start + oldBytes), newBytes - oldBytes, 0);
    else
        m_IndexBuffer.erase(m_IndexBuffer.begin() + static_cast<ptrdiff_t>(start),
                            m_IndexBuffer.begin() + static_cast<ptrdiff_t>(start + oldBytes - newBytes));
    target.indexCount = static_cast<uint32_t>(count);
    // Strips are marked with 2. AppendTriangles treats any nonzero value as a strip.
    target.isTriStrip = isStrip ? 2 : 0;
    // Each later submesh's firstByte is recomputed as the end of the one before it, following the
    // bytes inserted or erased.
    for (size_t i = static_cast<size_t>(submesh) + 1; i < m_SubMeshes.size(); ++i)
        m_SubMeshes[i].firstByte =
            m_SubMeshes[i - 1].firstByte + m_SubMeshes[i - 1].indexCount * static_cast<uint32_t>(size);

    uint8_t* out = m_IndexBuffer.data() + start;
    for (int i = 0; i < count; ++i)
    {
        const uint32_t index =
            is16Bit ? static_cast<const uint16_t*>(indices)[i] : static_cast<const uint32_t*>(indices)[i];
        if (size == 2)
        {
            const uint16_t narrow = static_cast<uint16_t>(index);
            memcpy(out + static_cast<size_t>(i) * 2, &narrow, 2);
        }
        else
            memcpy(out + static_cast<size_t>(i) * 4, &index, 4);
    }
    // A list of n indices is n/3 triangles. A strip is counted by CountTrianglesInStrip on the
    // input array.
    target.triangleCount =
        isStrip ? static_cast<uint32_t>(is16Bit ? CountTrianglesInStrip(static_cast<const uint16_t*>(indices), count)
                                                : CountTrianglesInStrip(static_cast<const uint32_t*>(indices), count))
                : static_cast<uint32_t>(count / 3);
    // Vertex range and bounds are derived from the indices just written, so they must follow the
    // copy.
    RecalculateSubMeshVertexRange(submesh);
    RecalculateSubMeshBounds(submesh);
    // Collision triangles are rebuilt only when the flag asks for it; SetTriangles and
    // SetIndices16 always set it.
    if (flags & kIndicesCollision)
        RecalculateCollisionTriangles();
    SetChannelsDirty(false, true);
    return true;
}

bool Mesh::SetTriangles(const uint32_t* triangles, int count, int submesh, bool isStrip)
{
    return SetIndices(triangles, count, submesh, kIndicesCollision | (isStrip ? kIndicesStrip : 0));
}

bool Mesh::SetIndices16(const uint16_t* indices, int count, int submesh, bool isStrip)
{
    return SetIndices(indices, count, submesh, kIndicesCollision | kIndices16Bit | (isStrip ? kIndicesStrip : 0));
}

void Mesh::SetSubMeshCount(int count)
{
    count = std::max(count, 0);
    const size_t current = m_SubMeshes.size();
    if (static_cast<size_t>(count) < current)
    {
        // Shrinking cuts the buffer at the first removed submesh's firstByte, and a count of 0
        // empties it. Growing adds empty submeshes that start at the buffer's end.
        m_IndexBuffer.resize(count == 0 ? 0 : m_SubMeshes[static_cast<size_t>(count)].firstByte);
        m_SubMeshes.resize(static_cast<size_t>(count));
    }
    else
        for (size_t i = current; i < static_cast<size_t>(count); ++i)
        {
            SubMesh added;
            added.firstByte = static_cast<uint32_t>(m_IndexBuffer.size());
            m_SubMeshes.push_back(added);
        }
}

const void* Mesh::GetSubMeshIndexData(int submesh) const
{
    // Null for an index outside the submeshes.
    if (submesh < 0 || submesh >= GetSubMeshCount())
        return nullptr;
    return m_IndexBuffer.data() + m_SubMeshes[static_cast<size_t>(submesh)].firstByte;
}

void Mesh::RecalculateSubMeshVertexRange(int submesh)
{
    SubMesh& target = m_SubMeshes[static_cast<size_t>(submesh)];
    // firstByte divided by the index size gives the first index: byte 600 at 2 bytes is index 300.
    const size_t first = target.firstByte / static_cast<size_t>(GetIndexSize());
    uint32_t smallest = std::numeric_limits<uint32_t>::max(), largest = 0;
    for (size_t i = first; i < first + target.indexCount; ++i)
    {
        smallest = std::min(smallest, IndexAt(i));
        largest = std::max(largest, IndexAt(i));
    }
    // Example: indices 4, 7, 5 give firstVertex 4 and vertexCount 4. An empty submesh gets 0 and
    // 0.
    target.firstVertex = target.indexCount ? smallest : 0;
    target.vertexCount = target.indexCount ? largest - smallest + 1 : 0;
}

void Mesh::RecalculateSubMeshBounds(int submesh)
{
    SubMesh& target = m_SubMeshes[static_cast<size_t>(submesh)];
    BoundsBuilder bounds;
    const size_t first = target.firstByte / static_cast<size_t>(GetIndexSize());
    for (size_t i = first; i < first + target.indexCount; ++i)
        bounds.Add(m_Vertices[IndexAt(i)]);
    target.localAABB = bounds.Get();
    SendToUsers(kOnDidModifyMeshBounds);
}

void Mesh::RecalculateBounds()
{
    BoundsBuilder bounds;
    for (const Vector3f& vertex : m_Vertices)
        bounds.Add(vertex);
    // Whole-mesh bounds cover every position, used or not. Each submesh's bounds cover only the
    // vertices its indices name.
    m_LocalAABB = bounds.Get();
    for (size_t i = 0; i < m_SubMeshes.size(); ++i)
    {
        SubMesh& target = m_SubMeshes[i];
        BoundsBuilder submeshBounds;
        const size_t first = target.firstByte / static_cast<size_t>(GetIndexSize());
        for (size_t k = first; k < first + target.indexCount; ++k)
            submeshBounds.Add(m_Vertices[IndexAt(k)]);
        target.localAABB = submeshBounds.Get();
    }
    SendToUsers(kOnDidModifyMeshBounds);
}

void Mesh::SetBounds(const AABB& bounds)
{
    // Only the whole-mesh box is replaced; submesh boxes keep their values.
    m_LocalAABB = bounds;
    SendToUsers(kOnDidModifyMeshBounds);
}

void Mesh::AppendTriangles(int submesh, std::vector<uint32_t>& triangles) const
{
    RETURN_VOID_IF(submesh < 0 || submesh >= GetSubMeshCount(),
                   "Failed getting triangles. Submesh index is out of bounds.");
    const SubMesh& source = m_SubMeshes[static_cast<size_t>(submesh)];
    const size_t first = source.firstByte / static_cast<size_t>(GetIndexSize());
    // Strips are unrolled into separate triangles by Destripify, and lists are copied as they are.
    // Either way triangles is appended to, not cleared.
    if (source.isTriStrip)
    {
        std::vector<uint32_t> strip(source.indexCount);
        for (size_t i = 0; i < strip.size(); ++i)
            strip[i] = IndexAt(first + i);
        Destripify(strip.data(), static_cast<int>(strip.size()), triangles);
        return;
    }
    triangles.reserve(triangles.size() + source.indexCount);
    for (size_t i = first; i < first + source.indexCount; ++i)
        triangles.push_back(IndexAt(i));
}

int Mesh::GetTriangles(std::vector<uint32_t>& triangles) const
{
    triangles.clear();
    for (int i = 0; i < GetSubMeshCount(); ++i)
        AppendTriangles(i, triangles);
    // Returns the submesh count. The triangles of all submeshes are concatenated with no marker
    // between them.
    return GetSubMeshCount();
}

void Mesh::RecalculateNormals()
{
    m_Normals.resize(m_Vertices.size());
    if (!m_Vertices.empty())
    {
        std::vector<uint32_t> triangles;
        GetTriangles(triangles);
        // Normals are computed from the triangles of every submesh combined, with strips already
        // unrolled into triangles.
        CalculateNormals(m_Vertices.data(), triangles.data(), GetVertexCount(), static_cast<int>(triangles.size() / 3),
                         m_Normals.data());
    }
    SetChannelsDirty(true, false);
}

void Mesh::RecalculateCollisionTriangles()
{
    GetTriangles(m_CollisionTriangles);
    uint32_t largest = 0;
    for (uint32_t index : m_CollisionTriangles)
        largest = std::max(largest, index);
    // The collision vertex count is the largest index plus one: indices 0, 5, 2 give 6.
    m_CollisionVertexCount = m_CollisionTriangles.empty() ? 0 : static_cast<int>(largest) + 1;
    MarkCollisionDirty();
}

void Mesh::CopyTransformed(const Mesh& source, const Matrix4x4f& matrix)
{
    m_Vertices.resize(source.m_Vertices.size());
    for (size_t i = 0; i < m_Vertices.size(); ++i)
        m_Vertices[i] = matrix.MultiplyPoint3(source.m_Vertices[i]);
    // Normals use the inverse transpose of the matrix's 3x3 part, so a non-uniform scale keeps
    // them perpendicular to the surface. Tangent directions go through the same matrix here, and w
    // keeps its value.
    Matrix3x3f normalMatrix;
    normalMatrix.FromMatrix4x4(matrix);
    normalMatrix.InvertTranspose();
    m_Normals.resize(source.m_Normals.size());
    for (size_t i = 0; i < m_Normals.size(); ++i)
        m_Normals[i] = NormalizeSafe(normalMatrix.MultiplyVector3(source.m_Normals[i]));
    m_Tangents.resize(source.m_Tangents.size());
    for (size_t i = 0; i < m_Tangents.size(); ++i)
    {
        const Vector4f& t = source.m_Tangents[i];
        const Vector3f direction = NormalizeSafe(normalMatrix.MultiplyVector3(Vector3f(t.x, t.y, t.z)));
        m_Tangents[i] = Vector4f(direction.x, direction.y, direction.z, t.w);
    }
    // Everything else, including indices and submeshes, is copied unchanged. Bounds are copied as
    // the source has them, and bind poses are not copied.
    m_Use16BitIndices = source.m_Use16BitIndices;
    m_IndexBuffer = source.m_IndexBuffer;
    m_SubMeshes = source.m_SubMeshes;
    m_Skin = source.m_Skin;
    m_Skin1.clear();
    m_Skin2.clear();
    m_UV = source.m_UV;
    m_UV1 = source.m_UV1;
    m_Colors = source.m_Colors;
    m_LocalAABB = source.m_LocalAABB;
    m_CollisionVertexCount = source.m_CollisionVertexCount;
    m_CollisionTriangles = source.m_CollisionTriangles;
    MarkCollisionDirty();
    SetChannelsDirty(true, true);
}
