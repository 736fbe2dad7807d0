/*
 * Implements three ways of cutting mesh draw calls. BatchRenderer queues consecutive mesh-renderer
 * draws that share one channel map and hands them to MeshRenderer at Flush, drawing anything else
 * at once. StaticBatcher fills one process-wide 16-bit index buffer, allocated by Reserve and
 * reused after Clear, with submesh index ranges. DynamicBatcher::AppendMesh maps a mesh's shared
 * vertex buffer, rebases and copies a submesh's indices, and writes its vertices transformed by
 * the item's world matrix into the caller's buffers. Both batchers join strips the same way, with
 * repeated indices that form degenerate triangles.
 */
#include "Runtime/Filters/Mesh/BatchRenderer.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Filters/Mesh/TransformVertex.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Utilities/LogAssert.h"

// ---- BatchRenderer -------------------------------------------------------------------------------------------

void BatchRenderer::Add(BaseRenderer& renderer, int subsetIndex, const VertexChannelMap& channels,
                        const Matrix4x4f& worldMatrix, int transformType)
{
    // The map is compared by address, not content, so a different map object, even an equal one,
    // flushes what was queued under the old one.
    if (&channels != m_Channels)
        Flush();
    m_Channels = &channels;
    // Pre-transformed vertices would change coordinates generated from positions.
    MeshRenderer* meshRenderer =
        renderer.GetRendererType() == kRendererMesh ? dynamic_cast<MeshRenderer*>(&renderer) : nullptr;
    // Only mesh renderers are queued. Items already queued are not flushed first, so an immediate
    // draw below reaches the device before them.
    if (meshRenderer && !GetGfxDevice().IsTexGenFromPositionActive())
    {
        m_Items.push_back({worldMatrix, meshRenderer, subsetIndex, transformType});
        return;
    }
    SetupObjectMatrix(worldMatrix, transformType);
    renderer.Render(subsetIndex, channels);
}

void BatchRenderer::Flush()
{
    // A lone item is drawn by its own renderer with its own matrix; an empty queue draws nothing
    // but still resets the channel pointer.
    if (m_Items.size() == 1)
    {
        const BatchItem& item = m_Items.front();
        SetupObjectMatrix(item.worldMatrix, item.transformType);
        item.renderer->Render(item.subsetIndex, *m_Channels);
    }
    else if (m_Items.size() > 1)
        MeshRenderer::RenderMultiple(m_Items.data(), static_cast<int>(m_Items.size()), *m_Channels);
    m_Items.clear();
    m_Channels = nullptr;
}

// ---- StaticBatcher -------------------------------------------------------------------------------------------

namespace
{
struct StaticBatchIndices
{
    std::unique_ptr<uint16_t[]> indices;
    int count = 0;
};

StaticBatchIndices& GetStaticBatchIndices()
{
    // A function-local static, built on first use and kept for the process; its index memory is
    // only allocated by Reserve.
    static StaticBatchIndices buffer;
    return buffer;
}
} // namespace

void StaticBatcher::Reserve()
{
    StaticBatchIndices& buffer = GetStaticBatchIndices();
    // Allocates once, kCapacityBytes / 2 = 12288 indices; later calls keep the buffer and its
    // contents.
    if (!buffer.indices)
        buffer.indices.reset(new uint16_t[kCapacityBytes / 2]);
}

void StaticBatcher::Clear()
{
    GetStaticBatchIndices().count = 0;
}

int StaticBatcher::AppendIndices(const SubMesh& subMesh, const uint16_t* indices)
{
    StaticBatchIndices& buffer = GetStaticBatchIndices();
    const int count = static_cast<int>(subMesh.indexCount);
    const bool isStrip = subMesh.isTriStrip != 0;
    // The 3 extra slots cover two joining indices and one padding index. Example: with 12280
    // indices written, a 6-index strip needs 12289 > 12288, so nothing is appended and 0 is
    // returned, as also happens before Reserve.
    if (!buffer.indices || buffer.count + count + 3 > kCapacityBytes / 2)
        return 0;
    uint16_t* out = buffer.indices.get() + buffer.count;
    // Strips are joined by two degenerate triangles: the last index again, then the next strip's first.
    if (isStrip && buffer.count > 0 && count > 0)
    {
        // out[-1] is the previous strip's last index, valid because buffer.count > 0. Example: a
        // strip ending in 7 followed by one starting at 10 gets 7, 10 inserted, so only zero-area
        // triangles lie between them.
        out[0] = out[-1];
        out[1] = indices[0];
        out += 2;
    }
    // Indices are copied unchanged, so they must already refer to the merged mesh's vertices.
    std::memcpy(out, indices, static_cast<size_t>(count) * 2);
    out += count;
    // An odd strip is padded, so that the next joined strip keeps its winding.
    if (isStrip && (count & 1))
    {
        // Example: a 5-index strip is stored as 6 indices with its last one repeated, even when it
        // is the first strip.
        out[0] = out[-1];
        ++out;
    }
    buffer.count = static_cast<int>(out - buffer.indices.get());
    // Returns the vertex count, not the number of indices written, which includes joining and
    // padding indices.
    return static_cast<int>(subMesh.vertexCount);
}

const uint16_t* StaticBatcher::GetIndices()
{
    return GetStaticBatchIndices().indices.get();
}

int StaticBatcher::GetCount()
{
    return GetStaticBatchIndices().count;
}

// ---- DynamicBatcher ------------------------------------------------------------------------------------------

const uint16_t* GetSubMeshIndicesForVBO(const Mesh& mesh, const void* vboIndices, const SubMesh& subMesh)
{
    // The vertex buffer holds 16-bit indices also for meshes that store 32-bit ones.
    const uint32_t firstByte = mesh.Uses16BitIndices() ? subMesh.firstByte : subMesh.firstByte / 2;
    // Example: a 32-bit submesh starting at byte 40 begins at index 10, which in the 16-bit buffer
    // is byte 20.
    return reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(vboIndices) + firstByte);
}

void DynamicBatcher::AppendMesh(uint8_t*& vertices, uint16_t*& indices, int& verticesWritten, int& indicesWritten,
                                const BatchItem& item, Mesh& mesh, const SubMesh& subMesh, uint32_t channelMask,
                                int stride)
{
    uint32_t missing = 0;
    VBO* vbo = mesh.GetSharedVBO(channelMask, missing);
    // Without a buffer nothing is written and the pointers and counts stay unchanged.
    if (!vbo)
        return;
    VertexBufferData streams;
    vbo->GetVertexStreams(streams);
    if (!streams.channels[kShaderChannelVertex] || !streams.indices)
    {
        // GetVertexStreams mapped the streams, so every exit after it unmaps them.
        vbo->UnmapVertexStreams();
        return;
    }

    const uint16_t* source = GetSubMeshIndicesForVBO(mesh, streams.indices, subMesh);
    const int count = static_cast<int>(subMesh.indexCount);
    // Rebases a mesh vertex index to its place in the output. Example: firstVertex 100 with 40
    // vertices already written gives base -60, so source index 105 becomes 45. The 16-bit casts
    // keep only the low bits, so a chunk must stay within 65536 vertices.
    const int base = verticesWritten - static_cast<int>(subMesh.firstVertex);
    const bool isStrip = subMesh.isTriStrip != 0;
    uint16_t* out = indices;
    // The join tests vertices already written rather than indices; out[-1] is the last index the
    // previous append wrote.
    if (isStrip && verticesWritten != 0 && count > 0)
    {
        out[0] = out[-1];
        out[1] = static_cast<uint16_t>(source[0] + base);
        out += 2;
    }
    for (int k = 0; k < count; ++k)
        *out++ = static_cast<uint16_t>(source[k] + base);
    if (isStrip && (count & 1))
    {
        out[0] = out[-1];
        ++out;
    }

    // The device's vertex buffers interleave every channel with one stride.
    const uint8_t* channels[kShaderChannelCount] = {};
    // Falls back to 12 bytes when the position stream reports no stride; this one stride is then
    // used for every channel.
    const int sourceStride = streams.strides[kShaderChannelVertex] ? streams.strides[kShaderChannelVertex] : 12;
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        const uint32_t bit = 1u << c;
        if (!(channelMask & bit))
            continue;
        // A requested channel the buffer lacks is logged and passed to the transform as null.
        if (!streams.channels[c])
        {
            PrintConsole("chns: %d req: %d\n", bit, channelMask);
            continue;
        }
        channels[c] =
            static_cast<const uint8_t*>(streams.channels[c]) + static_cast<size_t>(sourceStride) * subMesh.firstVertex;
    }
    const int vertexCount = static_cast<int>(subMesh.vertexCount);
    TransformVerticesStrided(channels[kShaderChannelVertex], channels[kShaderChannelNormal],
                             channels[kShaderChannelColor], channels[kShaderChannelTexCoord0],
                             channels[kShaderChannelTexCoord1], channels[kShaderChannelTangent], vertices,
                             item.worldMatrix, vertexCount, sourceStride);

    const int written = static_cast<int>(out - indices);
    indices = out;
    // The output advances by the caller's stride, which may differ from the source stride.
    vertices += static_cast<size_t>(stride) * vertexCount;
    indicesWritten += written;
    verticesWritten += vertexCount;
    vbo->UnmapVertexStreams();
}
