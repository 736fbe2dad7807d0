// Feeds vertex data to the fixed-function GLES pipeline through client-side arrays.
// SetupVertexArraysGLES turns a channel assignment into enabled client arrays and pointers. It
// changes only the arrays whose enabled state differs from state.enabledArrays, then rewrites that
// record; ResetVertexArrayStateGLES turns all of them off. GLESVBO keeps an interleaved CPU copy
// of its vertices and mirrors it into a GL buffer unless it streams from client memory. It caches
// one vertex-array object per array layout and drops the cache whenever data or buffer change.
// DynamicGLESVBO fills growable CPU blocks between GetChunk and ReleaseChunk, and DrawChunk draws
// the last released chunk straight from them.
#define OXBEL_LOG_FILE "Runtime/GfxDevice/opengles/GfxDeviceGLES"
#include "Runtime/GfxDevice/opengles/VBOGLES.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "Platform/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GfxCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceClock.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceStateGLES.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
struct ChannelFormat
{
    GLint components;
    GLenum type;
    int size;
};
// Indexed by shader channel. Each entry gives the component count and GL type for the pointer
// call, plus the packed byte size used as the stride when a channel's stride is 0.
const ChannelFormat kChannelFormats[kShaderChannelCount] = {{3, gl::FLOAT, 12},        {3, gl::FLOAT, 12},
                                                            {4, gl::UNSIGNED_BYTE, 4}, {2, gl::FLOAT, 8},
                                                            {2, gl::FLOAT, 8},         {4, gl::FLOAT, 16}};

// Targets the draw really feeds: the assignment's, less those whose source channel is missing and texture units
// the device does not have (ES would refuse those units).
uint32_t EffectiveTargets(const ChannelAssigns& channels, uint32_t missing)
{
    uint32_t targets = channels.targetMask;
    // Each missing source channel removes the target it feeds by convention; the two
    // texture-coordinate channels map to the first two units.
    if (missing & (1u << kShaderChannelVertex))
        targets &= ~(1u << kVertexCompVertex);
    if (missing & (1u << kShaderChannelColor))
        targets &= ~(1u << kVertexCompColor);
    if (missing & (1u << kShaderChannelNormal))
        targets &= ~(1u << kVertexCompNormal);
    if (missing & (1u << kShaderChannelTexCoord0))
        targets &= ~(1u << kVertexCompTexCoord0);
    if (missing & (1u << kShaderChannelTexCoord1))
        targets &= ~(1u << (kVertexCompTexCoord0 + 1));
    // Vertex, colour and normal targets are always usable; texture-coordinate targets only up to
    // TextureUnitCount.
    uint32_t usable = (1u << kVertexCompVertex) | (1u << kVertexCompColor) | (1u << kVertexCompNormal);
    for (int unit = 0; unit < TextureUnitCount(); ++unit)
        usable |= 1u << (kVertexCompTexCoord0 + unit);
    targets &= usable;
    // A target whose source lies outside 0 to kShaderChannelCount - 1 would index kChannelFormats
    // and the pointer arrays out of range, so it is dropped.
    for (int t = 1; t <= kVertexCompTexCoord0 + 7; ++t)
    {
        const int source = channels.sourceForTarget[t];
        if ((targets & (1u << t)) && (source < 0 || source >= kShaderChannelCount))
            targets &= ~(1u << t);
    }
    return targets;
}

// The arrays of a draw, as a vertex-array-object cache key: 3 bits per target (source + 1, 0 when unfed).
uint64_t ArrayKey(const ChannelAssigns& channels, uint32_t targets)
{
    // Example: if target 2 is fed from source 3, the key gains 4 << 6 = 256. Two draws feeding the
    // same targets from the same sources get equal keys.
    uint64_t key = 0;
    for (int t = 1; t <= kVertexCompTexCoord0 + 7; ++t)
        if (targets & (1u << t))
            key |= static_cast<uint64_t>(channels.sourceForTarget[t] + 1) << (3 * t);
    return key;
}

// Unbinds first so no deleted object stays bound. The map is cleared even when vertex-array
// objects are unsupported.
void DeleteVertexArrayObjects(std::map<uint64_t, GLuint>& arrays)
{
    if (arrays.empty())
        return;
    if (GetGraphicsCaps().hasVertexArrayObject)
    {
        GLESFunctions& gl = GetGLES();
        gl.BindVertexArrayOES(0);
        for (auto& entry : arrays)
            gl.DeleteVertexArraysOES(1, &entry.second);
    }
    arrays.clear();
}
} // namespace

// channelPointers and strides are indexed by source channel. While an ARRAY_BUFFER is bound, GL
// reads the pointers as byte offsets into it.
void SetupVertexArraysGLES(GfxDeviceStateGLES& state, const ChannelAssigns& channels,
                           const void* const* channelPointers, const uint16_t* strides, uint32_t missingChannels)
{
    GLESFunctions& gl = GetGLES();
    const int unitCount = TextureUnitCount();
    uint32_t targets = EffectiveTargets(channels, missingChannels);

    // Units with generated coordinates read positions or normals as their texture-coordinate array.
    int generatedSource[8];
    // kShaderChannelNone marks a unit without generated coordinates. All 8 slots are reset because
    // the loop below visits only existing units.
    for (int unit = 0; unit < 8; ++unit)
        generatedSource[unit] = kShaderChannelNone;
    const bool hasPositions = (channels.sourceMask & (1u << kShaderChannelVertex)) != 0;
    const bool hasNormals = (channels.sourceMask & (1u << kShaderChannelNormal)) != 0;
    for (int unit = 0; unit < unitCount; ++unit)
    {
        const TextureUnitStateGLES& texture = state.textures[unit];
        if (!texture.enabled)
            continue;
        // Object and eye-linear generation read positions, and sphere mapping reads normals. Each
        // needs its source in the assignment and the matching texgen flag in the state.
        if (state.positionTexGen && hasPositions &&
            (texture.texGen == kTexGenObject || texture.texGen == kTexGenEyeLinear))
            generatedSource[unit] = kShaderChannelVertex;
        else if (state.normalTexGen && hasNormals && texture.texGen == kTexGenSphereMap)
            generatedSource[unit] = kShaderChannelNormal;
        // A generating unit is fed even when the assignment gives it no texture coordinates.
        if (generatedSource[unit] != kShaderChannelNone)
            targets |= 1u << (kVertexCompTexCoord0 + unit);
    }

    // Only differences from the arrays already enabled reach GL as enable or disable calls;
    // pointers are re-sent for every fed target.
    const uint32_t toEnable = targets & ~state.enabledArrays;
    const uint32_t toDisable = state.enabledArrays & ~targets;
    auto pointerOf = [&](int source, GLsizei& stride)
    {
        // A stride of 0 means tightly packed, so the channel's own size is used instead: a 3-float
        // channel gets stride 12.
        stride = strides[source] ? strides[source] : kChannelFormats[source].size;
        return channelPointers[source];
    };
    GLsizei stride = 0;
    const uint32_t vertexBit = 1u << kVertexCompVertex, colorBit = 1u << kVertexCompColor,
                   normalBit = 1u << kVertexCompNormal;
    if (targets & vertexBit)
    {
        const int source = channels.sourceForTarget[kVertexCompVertex];
        if (toEnable & vertexBit)
            gl.EnableClientState(gl::VERTEX_ARRAY);
        const void* pointer = pointerOf(source, stride);
        gl.VertexPointer(kChannelFormats[source].components, kChannelFormats[source].type, stride, pointer);
    }
    else if (toDisable & vertexBit)
        gl.DisableClientState(gl::VERTEX_ARRAY);
    if (targets & colorBit)
    {
        const int source = channels.sourceForTarget[kVertexCompColor];
        if (toEnable & colorBit)
            gl.EnableClientState(gl::COLOR_ARRAY);
        const void* pointer = pointerOf(source, stride);
        gl.ColorPointer(kChannelFormats[source].components, kChannelFormats[source].type, stride, pointer);
    }
    else if (toDisable & colorBit)
        gl.DisableClientState(gl::COLOR_ARRAY);
    if (targets & normalBit)
    {
        const int source = channels.sourceForTarget[kVertexCompNormal];
        if (toEnable & normalBit)
            gl.EnableClientState(gl::NORMAL_ARRAY);
        const void* pointer = pointerOf(source, stride);
        gl.NormalPointer(kChannelFormats[source].type, stride, pointer);
    }
    else if (toDisable & normalBit)
        gl.DisableClientState(gl::NORMAL_ARRAY);
    for (int unit = 0; unit < unitCount; ++unit)
    {
        const uint32_t bit = 1u << (kVertexCompTexCoord0 + unit);
        if (!(targets & bit) && !(toDisable & bit))
            continue;
        // Texture-coordinate client state applies to the client-active unit, so that unit is
        // selected before enabling, disabling or pointing.
        gl.ClientActiveTexture(gl::TEXTURE0 + static_cast<GLenum>(unit));
        if (!(targets & bit))
        {
            gl.DisableClientState(gl::TEXTURE_COORD_ARRAY);
            continue;
        }
        if (toEnable & bit)
            gl.EnableClientState(gl::TEXTURE_COORD_ARRAY);
        if (generatedSource[unit] != kShaderChannelNone)
        {
            const void* pointer = pointerOf(generatedSource[unit], stride);
            // Generated coordinates read the position or normal channel as 3 floats.
            gl.TexCoordPointer(3, gl::FLOAT, stride, pointer);
        }
        else
        {
            const int source = channels.sourceForTarget[kVertexCompTexCoord0 + unit];
            const void* pointer = pointerOf(source, stride);
            gl.TexCoordPointer(kChannelFormats[source].components, kChannelFormats[source].type, stride, pointer);
        }
    }
    // Recording the targets, generated units included, lets the next call skip redundant enables.
    state.enabledArrays = targets;
}

// Unbinds any vertex-array object first, so the disables act on the default state. It then turns
// off every client array and selects unit 0. enabledArrays 0 makes the next setup enable
// everything it needs.
void ResetVertexArrayStateGLES(GfxDeviceStateGLES& state)
{
    GLESFunctions& gl = GetGLES();
    if (GetGraphicsCaps().hasVertexArrayObject && gl.BindVertexArrayOES)
        gl.BindVertexArrayOES(0);
    gl.DisableClientState(gl::VERTEX_ARRAY);
    gl.DisableClientState(gl::COLOR_ARRAY);
    gl.DisableClientState(gl::NORMAL_ARRAY);
    const int unitCount = TextureUnitCount();
    for (int unit = 0; unit < unitCount; ++unit)
    {
        gl.ClientActiveTexture(gl::TEXTURE0 + static_cast<GLenum>(unit));
        gl.DisableClientState(gl::TEXTURE_COORD_ARRAY);
    }
    gl.ClientActiveTexture(gl::TEXTURE0);
    state.enabledArrays = 0;
}

// ---- GLESVBO ----

GLESVBO::~GLESVBO()
{
    // Releases the GL buffer, the client copy and the cached vertex-array objects.
    Cleanup();
}

// Called whenever the buffer, data or layout that the cached objects captured changes.
void GLESVBO::DeleteVertexArrays()
{
    DeleteVertexArrayObjects(m_VertexArrays);
}

void GLESVBO::UpdateVertexData(const VertexBufferData& source)
{
    // A copy, so the caller's tangent pointer is left alone.
    VertexBufferData data = source;
    // Tangents never reach the fixed-function pipeline, so they are not uploaded.
    data.channels[kShaderChannelTangent] = nullptr;
    const int size = CalculateVertexDataSize(data);
    // The client copy is reallocated only on a size change. Size 0 still gets a 1-byte block, so
    // m_ClientCopy is non-null and a repeated size 0 does not reallocate.
    if (size != m_DataSize || !m_ClientCopy)
    {
        free(m_ClientCopy);
        m_ClientCopy = static_cast<uint8_t*>(malloc(size > 0 ? static_cast<size_t>(size) : 1));
        m_DataSize = size;
    }
    // Interleaves every present channel into the client copy and yields the per-vertex stride.
    m_Stride = CopyVertexStreamsInterleaved(data, m_ClientCopy);

    m_Streams = data;
    uintptr_t offset = 0;
    // In stream mode 1 the channel pointers are absolute addresses in the client copy; otherwise
    // they are byte offsets into the GL buffer, starting from 0.
    const uintptr_t base = m_StreamMode == 1 ? reinterpret_cast<uintptr_t>(m_ClientCopy) : 0;
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        if (!data.channels[c])
        {
            m_Streams.channels[c] = nullptr;
            m_Streams.strides[c] = 0;
            continue;
        }
        m_Streams.channels[c] = reinterpret_cast<void*>(base + offset);
        m_Streams.strides[c] = static_cast<uint16_t>(m_Stride);
        // Channels are placed in channel order at their default sizes. With channels 0 and 2
        // present and default sizes of 12 and 4 bytes, their offsets are 0 and 12.
        offset += static_cast<uintptr_t>(GetDefaultChannelSize(c));
    }

    // Stream mode 1 without a buffer draws from client memory, so nothing is uploaded. Cached
    // objects still go, since they hold the old pointers.
    if (m_StreamMode == 1 && m_Buffer == 0)
    {
        DeleteVertexArrays();
        return;
    }
    GLESFunctions& gl = GetGLES();
    if (m_Buffer == 0)
    {
        gl.GenBuffers(1, &m_Buffer);
        // If GL hands out no buffer name, nothing is uploaded.
        if (m_Buffer == 0)
        {
            DeleteVertexArrays();
            return;
        }
    }
    gl.BindBuffer(gl::ARRAY_BUFFER, m_Buffer);
    // The whole client copy is uploaded. ARRAY_BUFFER is then unbound, so later client-pointer
    // setups are not read as buffer offsets.
    gl.BufferData(gl::ARRAY_BUFFER, size, m_ClientCopy, gl::STATIC_DRAW);
    gl.BindBuffer(gl::ARRAY_BUFFER, 0);
    if (IsGfxDevice())
    {
        GetGfxDevice().GetStats().AddStateChange(GfxDeviceStats::kStateChangeVBOUploads);
        GetGfxDevice().GetStats().AddStateChange(GfxDeviceStats::kStateChangeVBOUploadBytes, size);
    }
    // Cached objects captured the old buffer contents and layout, so they are rebuilt on the next
    // draw.
    DeleteVertexArrays();
}

void GLESVBO::UpdateIndexData(const IndexBufferData& data)
{
    // Only the description is kept; DrawVBO reads its indices pointer at draw time.
    m_Indices = data;
}

void GLESVBO::DrawVBO(const ChannelAssigns& channels, uint32_t firstIndexByte, int indexCount, bool isStrip,
                      int primitiveCount, int firstVertex, int vertexCount, uint32_t missingChannels)
{
    (void)firstVertex;
    // Without index data nothing is drawn. firstIndexByte is a byte offset, so with 16-bit indices
    // index 10 starts at byte 20.
    if (!m_Indices.indices)
        return;
    const void* indices = static_cast<const uint8_t*>(m_Indices.indices) + firstIndexByte;
    DrawCustomIndexed(channels, indices, indexCount, isStrip, primitiveCount, 0, 0, vertexCount, missingChannels);
}

void GLESVBO::DrawCustomIndexed(const ChannelAssigns& channels, const void* indices, int indexCount, bool isStrip,
                                int primitiveCount, int vertexRangeBegin, int vertexRangeEnd, int vertexCount,
                                uint32_t missingChannels)
{
    (void)vertexRangeBegin;
    (void)vertexRangeEnd;
    GfxDevice& device = GetGfxDevice();
    GfxDeviceStateGLES& state = device.GetState();
    GLESFunctions& gl = GetGLES();
    // This record describes the default state's enabled arrays. It is saved so it can be restored
    // after drawing through a vertex-array object, whose enables are separate.
    const uint32_t rememberedArrays = state.enabledArrays;
    bool usesVertexArray = false;
    bool needsSetup = true;

    // The cache is used only when vertex-array objects are supported, the data lives in a GL
    // buffer, no texture-coordinate generation is active and the assignment is cacheable.
    // Generated arrays depend on texture state that the key does not hold.
    if (GetGraphicsCaps().hasVertexArrayObject && m_Buffer != 0)
    {
        if (state.positionTexGen == 0 && state.normalTexGen == 0 && channels.isCacheable)
        {
            // Keyed on the targets actually fed, so assignments that differ only in unfed channels
            // share an object.
            const uint64_t key = ArrayKey(channels, EffectiveTargets(channels, missingChannels));
            auto found = m_VertexArrays.find(key);
            if (found != m_VertexArrays.end())
            {
                // A cached object already holds its enables and pointers, so setup is skipped.
                gl.BindVertexArrayOES(found->second);
                needsSetup = false;
            }
            else
            {
                GLuint array = 0;
                gl.BindVertexArrayOES(0);
                gl.GenVertexArraysOES(1, &array);
                // If generation fails, setup still runs, on the default state with no object
                // bound.
                if (array != 0)
                {
                    m_VertexArrays[key] = array;
                    gl.BindVertexArrayOES(array);
                    state.enabledArrays = 0; // a new vertex-array object starts with every array off
                    usesVertexArray = true;
                }
            }
            if (!needsSetup)
                usesVertexArray = true;
        }
        else
            gl.BindVertexArrayOES(0);
    }

    if (needsSetup)
    {
        // The buffer is bound while pointers are set, so the offsets in m_Streams refer to it; a
        // new vertex-array object records this binding with each array.
        gl.BindBuffer(gl::ARRAY_BUFFER, m_Buffer);
        SetupVertexArraysGLES(state, channels, m_Streams.channels, m_Streams.strides, missingChannels);
    }

    device.ApplyTextureMatrices();
    const int64_t start = GetDeviceClockTicks();
    // Indices are always read as 16-bit.
    gl.DrawElements(isStrip ? gl::TRIANGLE_STRIP : gl::TRIANGLES, indexCount, gl::UNSIGNED_SHORT, indices);
    const int64_t elapsed = GetDeviceClockTicks() - start;
    // Triangle count: a strip of 6 indices gives 4, and a list of 6 gives 2.
    device.GetStats().AddDrawCall(primitiveCount, vertexCount, elapsed, isStrip ? indexCount - 2 : indexCount / 3);

    // Unbinding returns to the default state, whose enables are again those remembered before the
    // draw.
    if (usesVertexArray)
    {
        gl.BindVertexArrayOES(0);
        state.enabledArrays = rememberedArrays;
    }
}

// Afterwards UpdateVertexData can refill the object, since it allocates a missing client copy and
// buffer.
void GLESVBO::Cleanup()
{
    if (m_Buffer)
    {
        GetGLES().DeleteBuffers(1, &m_Buffer);
        m_Buffer = 0;
    }
    free(m_ClientCopy);
    m_ClientCopy = nullptr;
    m_DataSize = 0;
    DeleteVertexArrays();
}

// Creates a fresh GL buffer name and re-uploads m_DataSize bytes of the client copy. Stream mode 1
// keeps drawing from client memory. Cached objects are dropped in both modes.
void GLESVBO::Recreate()
{
    if (m_StreamMode != 1)
    {
        GLESFunctions& gl = GetGLES();
        gl.GenBuffers(1, &m_Buffer);
        if (m_Buffer != 0)
        {
            gl.BindBuffer(gl::ARRAY_BUFFER, m_Buffer);
            gl.BufferData(gl::ARRAY_BUFFER, m_DataSize, m_ClientCopy, gl::STATIC_DRAW);
            gl.BindBuffer(gl::ARRAY_BUFFER, 0);
            if (IsGfxDevice())
            {
                GetGfxDevice().GetStats().AddStateChange(GfxDeviceStats::kStateChangeVBOUploads);
                GetGfxDevice().GetStats().AddStateChange(GfxDeviceStats::kStateChangeVBOUploadBytes, m_DataSize);
            }
        }
    }
    DeleteVertexArrays();
}

// Turns the stored layout into CPU addresses in the client copy. Buffer-mode offsets get the
// copy's base added; stream mode 1 pointers are already absolute, so the base is 0.
void GLESVBO::ClientPointers(VertexBufferData& out) const
{
    out = m_Streams;
    out.indices = m_Indices.indices;
    const uintptr_t base = m_StreamMode == 1 ? 0 : reinterpret_cast<uintptr_t>(m_ClientCopy);
    for (int c = 0; c < kShaderChannelCount; ++c)
        if (m_Streams.strides[c] != 0) // present; the first channel's offset is 0
            out.channels[c] = reinterpret_cast<void*>(base + reinterpret_cast<uintptr_t>(m_Streams.channels[c]));
}

// Writes go to the client copy, and UnmapVertexStreams uploads it whole. The buffer is left bound
// and the call always succeeds.
bool GLESVBO::MapVertexStreams(VertexBufferData& out)
{
    GetGLES().BindBuffer(gl::ARRAY_BUFFER, m_Buffer);
    ClientPointers(out);
    m_IsMapped = true;
    return true;
}

void GLESVBO::UnmapVertexStreams()
{
    m_IsMapped = false;
    // Set by GetVertexStreams, so a read-only access ends without an upload.
    if (m_SkipNextUpload)
    {
        m_SkipNextUpload = false;
        return;
    }
    GLESFunctions& gl = GetGLES();
    // With no buffer, only the binding is cleared.
    if (m_Buffer)
    {
        gl.BindBuffer(gl::ARRAY_BUFFER, m_Buffer);
        gl.BufferData(gl::ARRAY_BUFFER, m_DataSize, m_ClientCopy, gl::STATIC_DRAW);
    }
    gl.BindBuffer(gl::ARRAY_BUFFER, 0);
}

// Hands out the same pointers as MapVertexStreams, but marks the next unmap to skip the upload.
void GLESVBO::GetVertexStreams(VertexBufferData& out)
{
    ClientPointers(out);
    m_IsMapped = true;
    m_SkipNextUpload = true;
}

bool GLESVBO::GetStreamInfo(VertexBufferData& out) const
{
    // Returns the layout as stored: offsets in buffer mode, absolute client addresses in stream
    // mode 1.
    out = m_Streams;
    return true;
}

// ---- DynamicGLESVBO ----

DynamicGLESVBO::DynamicGLESVBO()
{
    // A failed allocation leaves capacity 0, so the first GetChunk grows the block with realloc,
    // which accepts a null pointer.
    m_Vertices = static_cast<uint8_t*>(malloc(kInitialVertexBytes));
    m_VertexCapacity = m_Vertices ? kInitialVertexBytes : 0;
    m_Indices = static_cast<uint16_t*>(malloc(kInitialIndexBytes));
    m_IndexCapacity = m_Indices ? kInitialIndexBytes : 0;
}

DynamicGLESVBO::~DynamicGLESVBO()
{
    free(m_Vertices);
    free(m_Indices);
    // DrawChunk allocates the quad table with new[].
    delete[] m_QuadIndices;
}

bool DynamicGLESVBO::GetChunk(uint32_t channelMask, int maxVertices, int maxIndices, int renderMode, void** outVertices,
                              void** outIndices)
{
    // The chunk counts as open from here until ReleaseChunk, even if this call fails, so DrawChunk
    // refuses to draw meanwhile.
    m_IsChunkInProgress = true;
    m_RenderMode = renderMode;
    m_LastChunkChannelMask = channelMask;
    m_LastChunkStride = 0;
    // The stride is the sum of the default sizes of the requested channels, the same packing
    // ReleaseChunk uses to place them.
    for (int c = 0; c < kShaderChannelCount; ++c)
        if (channelMask & (1u << c))
            m_LastChunkStride += static_cast<uint32_t>(GetDefaultChannelSize(c));

    // Without a vertex bound, room for 8 vertices is reserved. Stride 24 with maxVertices 100
    // needs 2400 bytes.
    const int64_t vertexBytes = static_cast<int64_t>(m_LastChunkStride) * (maxVertices > 0 ? maxVertices : 8);
    if (vertexBytes > m_VertexCapacity)
    {
        // Blocks only grow. Sizes beyond INT32_MAX are refused because the capacity is an int; on
        // failure the old block and capacity stay.
        void* grown = vertexBytes <= INT32_MAX ? realloc(m_Vertices, static_cast<size_t>(vertexBytes)) : nullptr;
        if (!grown)
            return false;
        m_Vertices = static_cast<uint8_t*>(grown);
        m_VertexCapacity = static_cast<int>(vertexBytes);
    }
    *outVertices = m_Vertices;
    // Modes 1 and 2 draw without the index block, so no indices are reserved and *outIndices is
    // not written.
    if (maxIndices <= 0 || renderMode == 1 || renderMode == 2)
        return true;
    // Two bytes per 16-bit index.
    const int64_t indexBytes = 2 * static_cast<int64_t>(maxIndices);
    if (indexBytes > m_IndexCapacity)
    {
        void* grown = indexBytes <= INT32_MAX ? realloc(m_Indices, static_cast<size_t>(indexBytes)) : nullptr;
        if (!grown)
            return false;
        m_Indices = static_cast<uint16_t*>(grown);
        m_IndexCapacity = static_cast<int>(indexBytes);
    }
    if (outIndices)
        *outIndices = m_Indices;
    return true;
}

void DynamicGLESVBO::ReleaseChunk(int vertexCount, int indexCount)
{
    m_IsChunkInProgress = false;
    // Counts are stored before validation; DrawChunk uses them as given.
    m_LastChunkVertices = vertexCount;
    m_LastChunkIndices = indexCount;
    // Modes 0 and 3 draw through the index block; modes 1 and 2 need only vertices.
    const bool isIndexed = m_RenderMode == 0 || m_RenderMode == 3;
    if (vertexCount <= 0 || (isIndexed && indexCount <= 0))
    {
        // Clearing the mask makes DrawChunk skip this chunk.
        m_LastChunkChannelMask = 0;
        return;
    }
    // More than was reserved would make GL read past the blocks.
    if (static_cast<int64_t>(vertexCount) * m_LastChunkStride > m_VertexCapacity ||
        (isIndexed && 2 * static_cast<int64_t>(indexCount) > m_IndexCapacity))
    {
        ErrorString(Format("Dynamic vertex buffer chunk released with %d vertices and %d indices, more than reserved",
                           vertexCount, indexCount));
        m_LastChunkChannelMask = 0;
        return;
    }
    // Channels are interleaved in channel order at the chunk stride. Absent channels get null but
    // still receive the stride.
    uint32_t offset = 0;
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        if (m_LastChunkChannelMask & (1u << c))
        {
            m_Channels[c] = m_Vertices + offset;
            offset += static_cast<uint32_t>(GetDefaultChannelSize(c));
        }
        else
            m_Channels[c] = nullptr;
        m_Strides[c] = static_cast<uint16_t>(m_LastChunkStride);
    }
}

void DynamicGLESVBO::DrawChunk(const ChannelAssigns& channels, int primitiveCount)
{
    // Nothing is drawn for an empty or rejected chunk, or while a chunk is still open.
    if (m_LastChunkChannelMask == 0 || m_IsChunkInProgress)
        return;
    GfxDevice& device = GetGfxDevice();
    GfxDeviceStateGLES& state = device.GetState();
    GLESFunctions& gl = GetGLES();
    // With no buffer bound, the channel pointers are read as client addresses.
    gl.BindBuffer(gl::ARRAY_BUFFER, 0);
    // These are the channels the assignment reads but the chunk did not carry;
    // SetupVertexArraysGLES drops their targets.
    const uint32_t missing = channels.sourceMask & ~m_LastChunkChannelMask;
    SetupVertexArraysGLES(state, channels, m_Channels, m_Strides, missing);
    device.ApplyTextureMatrices();

    const int64_t start = GetDeviceClockTicks();
    switch (m_RenderMode)
    {
    // Mode 0 is indexed triangles, 1 a triangle strip straight from the vertices, 2 quads through
    // a shared index table, and 3 an indexed strip.
    case 0:
        gl.DrawElements(gl::TRIANGLES, m_LastChunkIndices, gl::UNSIGNED_SHORT, m_Indices);
        break;
    case 1:
        gl.DrawArrays(gl::TRIANGLE_STRIP, 0, m_LastChunkVertices);
        break;
    case 2:
    {
        // The table is built once, on the first quad draw, and kept until destruction.
        if (!m_QuadIndices)
        {
            m_QuadIndices = new uint16_t[kQuadTableQuads * 6];
            BuildQuadIndices(m_QuadIndices, kQuadTableQuads);
        }
        // Whole quads only, and never more than the table holds: larger chunks are drawn in table-sized parts
        // with the arrays moved along.
        int quadsLeft = m_LastChunkVertices / 4;
        // Ten vertices give 2 quads, and the last 2 are ignored. With a table of T quads, 2.5T
        // quads draw as T, T and T/2, the later draws with every array advanced by firstQuad * 4
        // vertices.
        int firstQuad = 0;
        while (quadsLeft > 0)
        {
            const int quads = std::min(quadsLeft, kQuadTableQuads);
            if (firstQuad > 0)
            {
                const void* moved[kShaderChannelCount];
                for (int c = 0; c < kShaderChannelCount; ++c)
                    moved[c] = m_Channels[c] ? static_cast<uint8_t*>(m_Channels[c]) +
                                                   static_cast<size_t>(firstQuad) * 4 * m_LastChunkStride
                                             : nullptr;
                // The advanced pointers stay set after the loop; the next setup replaces them.
                SetupVertexArraysGLES(state, channels, moved, m_Strides, missing);
            }
            gl.DrawElements(gl::TRIANGLES, quads * 6, gl::UNSIGNED_SHORT, m_QuadIndices);
            firstQuad += quads;
            quadsLeft -= quads;
        }
        break;
    }
    case 3:
        gl.DrawElements(gl::TRIANGLE_STRIP, m_LastChunkIndices, gl::UNSIGNED_SHORT, m_Indices);
        break;
    default:
        break;
    }
    const int64_t elapsed = GetDeviceClockTicks() - start;
    // The primitive count is also passed as the triangle count.
    device.GetStats().AddDrawCall(primitiveCount, m_LastChunkVertices, elapsed, primitiveCount);
}
