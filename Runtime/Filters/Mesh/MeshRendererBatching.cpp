// Drawing runs of mesh renderers as single draw calls: static batches (index ranges of one pre-merged mesh) and
// dynamic batches (small meshes transformed on the CPU into the device's dynamic vertex buffer).
#include <algorithm>
#include <bit>
#include <vector>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Filters/Mesh/BatchRenderer.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/VertexChannelMap.h"
#include "Runtime/GfxDevice/opengles/VBOGLES.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Misc/BuildSettings.h"

namespace
{
// Limits of a dynamic batch: channels x vertices of one mesh, indices of the batch (of its first mesh alone).
constexpr int kMaxDynamicChannelVertices = 900;
// A follower joins only while the running total stays within 900; the first mesh alone may reach
// 64000, but a head of 897 or more indices leaves no room, so it is drawn alone.
constexpr int kMaxDynamicIndices = 900;
constexpr int kMaxFirstDynamicIndices = 64000;
// Chunk indices are 16 bits.
constexpr int kMaxDynamicVertices = 65535;

// What an item draws with, looked up once per run forming.
struct RunItem
{
    // Null when the renderer has no mesh or the mesh has no submeshes; subMesh and vbo then stay
    // null too.
    Mesh* mesh = nullptr;
    const SubMesh* subMesh = nullptr;
    // Also null when the mesh has no shared vertex buffer; every run and the per-item fallback
    // skip items whose vbo is null.
    VBO* vbo = nullptr;
    uint32_t missing = 0;
    // Nonzero only for statically batched renderers, where it is the mesh's instance ID.
    int staticBatchID = 0;
};

// The batch ID is read before GetMeshUsedForRendering, which may re-bake a scale copy; the subset
// index is clamped as DrawMeshSubset does.
RunItem Describe(const BatchItem& item, uint32_t channelMask)
{
    RunItem out;
    MeshRenderer& renderer = *static_cast<MeshRenderer*>(item.renderer);
    out.staticBatchID = renderer.GetStaticBatchMeshID();
    out.mesh = renderer.GetMeshUsedForRendering();
    if (!out.mesh || out.mesh->GetSubMeshCount() == 0)
    {
        out.mesh = nullptr;
        return out;
    }
    out.subMesh = &out.mesh->GetSubMesh(std::clamp(item.subsetIndex, 0, out.mesh->GetSubMeshCount() - 1));
    out.vbo = out.mesh->GetSharedVBO(channelMask, out.missing);
    return out;
}

// Items share one draw only with the same primitive kind, the same transform type (one object
// matrix setup) and the same missing channels.
bool SameKind(const RunItem& a, const BatchItem& itemA, const RunItem& b, const BatchItem& itemB)
{
    return a.subMesh->isTriStrip == b.subMesh->isTriStrip && itemA.transformType == itemB.transformType &&
           a.missing == b.missing;
}

// A strip of n indices gives n - 2 triangles, a list n / 3: 10 indices make 8 or 3; a strip under
// 2 indices makes 0.
int TriangleCount(const SubMesh& subMesh)
{
    const int count = static_cast<int>(subMesh.indexCount);
    return subMesh.isTriStrip ? std::max(count - 2, 0) : count / 3;
}

// The end of the dynamic run that starts at `first`; first + 1 when none can be formed.
int ExtendDynamicRun(const BatchItem* items, const std::vector<RunItem>& runItems, int first, int count,
                     int channelCount, uint32_t channelMask)
{
    // The head must have every asked channel, no static batch, and be small: with 3 channels, 300
    // vertices (900) pass but 301 (903) do not.
    const RunItem& head = runItems[static_cast<size_t>(first)];
    // Tangents never reach the device's vertex buffers, so a pass that reads them cannot be batched.
    if (head.staticBatchID != 0 || head.missing != 0 || (channelMask & (1u << kShaderChannelTangent)) ||
        channelCount * static_cast<int>(head.subMesh->vertexCount) > kMaxDynamicChannelVertices ||
        static_cast<int>(head.subMesh->indexCount) + 1 > kMaxFirstDynamicIndices)
        return first + 1;
    // The head counts its indices plus 1, each follower its own plus 3: three meshes of 300
    // indices reach 301, 604, then 907, so the third ends the run at 2 items.
    int indexTotal = static_cast<int>(head.subMesh->indexCount) + 1;
    int vertexTotal = static_cast<int>(head.subMesh->vertexCount);
    int end = first + 1;
    for (; end < count; ++end)
    {
        const RunItem& next = runItems[static_cast<size_t>(end)];
        // A follower also needs a vertex buffer, no static batch and the head's kind; since
        // missing must match the head's 0, it lacks no channels either.
        if (!next.vbo || next.staticBatchID != 0 ||
            channelCount * static_cast<int>(next.subMesh->vertexCount) > kMaxDynamicChannelVertices ||
            indexTotal + static_cast<int>(next.subMesh->indexCount) + 3 > kMaxDynamicIndices ||
            vertexTotal + static_cast<int>(next.subMesh->vertexCount) > kMaxDynamicVertices ||
            !SameKind(head, items[first], next, items[end]))
            break;
        indexTotal += static_cast<int>(next.subMesh->indexCount) + 3;
        vertexTotal += static_cast<int>(next.subMesh->vertexCount);
    }
    return end;
}

// Writes every item into one chunk of the device's dynamic buffer, sized from summed counts (each
// item's indices plus 3), with a stride summed from the default size of each asked channel; false
// when no chunk is given, so the items are drawn singly.
bool DrawDynamicBatch(const BatchItem* items, const RunItem* runItems, int count, const VertexChannelMap& channels)
{
    int vertexTotal = 0, indexTotal = 0;
    for (int i = 0; i < count; ++i)
    {
        vertexTotal += static_cast<int>(runItems[i].subMesh->vertexCount);
        indexTotal += static_cast<int>(runItems[i].subMesh->indexCount) + 3;
    }
    const uint32_t channelMask = channels.channelMask;
    int stride = 0;
    for (int c = 0; c < kShaderChannelCount; ++c)
        if (channelMask & (1u << c))
            stride += GetDefaultChannelSize(c);
    const bool isStrip = runItems[0].subMesh->isTriStrip != 0;
    DynamicGLESVBO& chunk = GetGfxDevice().GetDynamicVBO();
    void* vertexMemory = nullptr;
    void* indexMemory = nullptr;
    if (!chunk.GetChunk(channelMask, vertexTotal, indexTotal, isStrip ? 3 : 0, &vertexMemory, &indexMemory))
        return false;
    uint8_t* vertices = static_cast<uint8_t*>(vertexMemory);
    uint16_t* indices = static_cast<uint16_t*>(indexMemory);
    int verticesWritten = 0, indicesWritten = 0, triangles = 0;
    for (int i = 0; i < count; ++i)
    {
        DynamicBatcher::AppendMesh(vertices, indices, verticesWritten, indicesWritten, items[i], *runItems[i].mesh,
                                   *runItems[i].subMesh, channelMask, stride);
        triangles += TriangleCount(*runItems[i].subMesh);
    }
    // The chunk is released with the counts AppendMesh actually wrote.
    chunk.ReleaseChunk(verticesWritten, indicesWritten);
    // The vertices are in world space; normals of scaled objects were scaled with them and need normalizing.
    int transformType = items[0].transformType;
    // Bit 0x2 is replaced by 0x4 and 0x4 is kept: 0x3 becomes 0x5, 0x6 becomes 0x4.
    if (transformType & 0x2)
        transformType = (transformType & ~0x6) | 0x4;
    // Identity, because the positions are already in world space.
    SetupObjectMatrix(Matrix4x4f::identity, transformType);
    chunk.DrawChunk(ChannelAssigns::FromChannelMap(channels), triangles);
    return true;
}

// The end of the static run that starts at `first`.
int ExtendStaticRun(const BatchItem* items, const std::vector<RunItem>& runItems, int first, int count)
{
    // A static run keeps one merged mesh and vertex buffer, and its 16-bit indices, at 2 bytes
    // each, must stay below the batcher's capacity: a total of 1000 indices needs 2000 bytes.
    const RunItem& head = runItems[static_cast<size_t>(first)];
    int indexTotal = static_cast<int>(head.subMesh->indexCount) + 1;
    int end = first + 1;
    for (; end < count; ++end)
    {
        const RunItem& next = runItems[static_cast<size_t>(end)];
        // The subMesh test guards this sum, which is computed before the vbo test below ends the
        // run.
        const int nextTotal = indexTotal + static_cast<int>(next.subMesh ? next.subMesh->indexCount : 0) + 3;
        if (!next.vbo || 2 * nextTotal >= StaticBatcher::kCapacityBytes || next.staticBatchID != head.staticBatchID ||
            next.vbo != head.vbo || !SameKind(head, items[first], next, items[end]))
            break;
        indexTotal = nextTotal;
    }
    return end;
}

bool DrawStaticBatch(const BatchItem* items, const RunItem* runItems, int count, const VertexChannelMap& channels)
{
    // The buffer is mapped to read its index data; a failed map, or one without indices, is
    // unmapped and answered false, so the caller draws the items singly.
    VBO& vbo = *runItems[0].vbo;
    VertexBufferData streams;
    if (!vbo.MapVertexStreams(streams) || !streams.indices)
    {
        vbo.UnmapVertexStreams();
        return false;
    }
    // StaticBatcher is shared scratch: it is emptied for each run and drawn from before the next.
    StaticBatcher::Reserve();
    StaticBatcher::Clear();
    // The draw spans the union of the submeshes' vertex ranges: 0..100 and 250..300 give
    // firstVertex 0 and vertexEnd 300, while vertexCount sums what AppendIndices answers.
    int firstVertex = INT32_MAX, vertexEnd = 0, vertexCount = 0, triangles = 0;
    for (int i = 0; i < count; ++i)
    {
        const SubMesh& subMesh = *runItems[i].subMesh;
        vertexCount +=
            StaticBatcher::AppendIndices(subMesh, GetSubMeshIndicesForVBO(*runItems[i].mesh, streams.indices, subMesh));
        firstVertex = std::min(firstVertex, static_cast<int>(subMesh.firstVertex));
        vertexEnd = std::max(vertexEnd, static_cast<int>(subMesh.firstVertex + subMesh.vertexCount));
        triangles += TriangleCount(subMesh);
    }
    // Unmapped before drawing; the draw reads the batcher's indices, not the mapped ones.
    vbo.UnmapVertexStreams();
    const BatchItem& last = items[count - 1];
    // The whole run is drawn with the last item's world matrix and transform type.
    SetupObjectMatrix(last.worldMatrix, last.transformType);
    vbo.DrawCustomIndexed(ChannelAssigns::FromChannelMap(channels), StaticBatcher::GetIndices(),
                          StaticBatcher::GetCount(), runItems[0].subMesh->isTriStrip != 0, triangles, firstVertex,
                          vertexEnd, vertexCount, runItems[0].missing);
    return true;
}
} // namespace

void MeshRenderer::RenderMultiple(const BatchItem* items, int count, const VertexChannelMap& channels)
{
    static std::vector<RunItem> runItems; // keeps its capacity between frames; main thread only
    runItems.clear();
    for (int i = 0; i < count; ++i)
        runItems.push_back(Describe(items[i], channels.channelMask));
    // The number of asked channels: a mask with bits 0, 1 and 3 gives 3.
    const int channelCount = std::popcount(channels.channelMask);
    BuildSettings* settings = GetBuildSettingsPtr();
    // Dynamic batching needs build settings that enable it; static batches do not.
    const bool dynamicBatching = settings && settings->GetEnableDynamicBatching();

    for (int first = 0; first < count;)
    {
        const RunItem& head = runItems[static_cast<size_t>(first)];
        int end = first + 1;
        bool drawn = false;
        // A head without a vertex buffer takes neither branch: its run is itself, and the loop
        // below skips it.
        if (head.vbo && head.staticBatchID == 0 && dynamicBatching)
        {
            end = ExtendDynamicRun(items, runItems, first, count, channelCount, channels.channelMask);
            // A run of one, or a batch draw that fails, falls through to drawing item by item.
            drawn = end - first >= 2 && DrawDynamicBatch(items + first, &runItems[first], end - first, channels);
        }
        else if (head.vbo && head.staticBatchID != 0)
        {
            end = ExtendStaticRun(items, runItems, first, count);
            drawn = end - first >= 2 && DrawStaticBatch(items + first, &runItems[first], end - first, channels);
        }
        for (int i = first; i < end && !drawn; ++i)
            if (runItems[static_cast<size_t>(i)].vbo)
            {
                // Each item gets its own matrix, and Render looks up its mesh again.
                SetupObjectMatrix(items[i].worldMatrix, items[i].transformType);
                items[i].renderer->Render(items[i].subsetIndex, channels);
            }
        first = end;
    }
}
