#pragma once
#include <cstdint>

struct VertexChannelMap;

// Vertex channels of meshes and generated geometry; the numbering is fixed.
enum ShaderChannel
{
    kShaderChannelNone = -1,
    kShaderChannelVertex = 0,
    kShaderChannelNormal,
    kShaderChannelColor,
    kShaderChannelTexCoord0,
    kShaderChannelTexCoord1,
    kShaderChannelTangent,
    kShaderChannelCount
};

// Fixed-function arrays a channel can feed (bit t of a target mask).
enum VertexComponent
{
    kVertexCompVertex = 1,
    kVertexCompColor = 2,
    kVertexCompNormal = 3,
    kVertexCompTexCoord = 4,
    kVertexCompTexCoord0 = 5, // .. kVertexCompTexCoord0 + 7 for texture unit 7
    kVertexCompAttrib0 = 13,  // .. 28
    kVertexCompCount = 29
};

// A mesh's vertex data as channel pointers: null when a channel is absent, stride 0 meaning the channel's own size.
struct VertexBufferData
{
    void* channels[kShaderChannelCount] = {};
    uint16_t strides[kShaderChannelCount] = {};
    const void* indices = nullptr; // carried along, not interpreted here
    uint32_t indexInfo = 0;
    int vertexCount = 0;
    uint32_t extra = 0;
};

// A mesh's index data as handed to its vertex buffer: 16-bit indices.
struct IndexBufferData
{
    const void* indices = nullptr;
    int count = 0;
    uint32_t extra = 0;
};

// Which source channel feeds each fixed-function array, as the current pass wants it.
struct ChannelAssigns
{
    int8_t sourceForTarget[kVertexCompCount];
    uint32_t targetMask = 0;
    uint32_t sourceMask = 0;
    bool isCacheable = true; // the arrays may be recorded in a vertex-array object

    ChannelAssigns();
    // The bindings a shader pass asks for.
    static ChannelAssigns FromChannelMap(const VertexChannelMap& map);
    void Bind(int source, int target);
    void Unbind(int target);
};

// Bytes of one channel: 12, 12, 4, 8, 8, 16 for vertex, normal, colour, texture coordinate 0 and 1, tangent.
int GetDefaultChannelSize(int channel);
// vertex count x the sizes of the present channels.
int CalculateVertexDataSize(const VertexBufferData& data);
// Copies the present channels of every vertex, in channel order, into one interleaved block; returns the stride.
int CopyVertexStreamsInterleaved(const VertexBufferData& data, void* destination);

// A vertex buffer of one mesh; the device hands them out (GfxDevice::CreateVBO) and every live one sits in one
// global list. Main thread only.
class VBO
{
public:
    VBO();
    virtual ~VBO();
    VBO(const VBO&) = delete;
    VBO& operator=(const VBO&) = delete;

    virtual void UpdateVertexData(const VertexBufferData& data) = 0;
    virtual void UpdateIndexData(const IndexBufferData& data) = 0;
    // Draws indexed triangles (or a strip) from the buffer's own index data, starting `firstIndexByte` into it.
    virtual void DrawVBO(const ChannelAssigns& channels, uint32_t firstIndexByte, int indexCount, bool isStrip,
                         int primitiveCount, int firstVertex, int vertexCount, uint32_t missingChannels) = 0;
    virtual void DrawCustomIndexed(const ChannelAssigns& channels, const void* indices, int indexCount, bool isStrip,
                                   int primitiveCount, int vertexRangeBegin, int vertexRangeEnd, int vertexCount,
                                   uint32_t missingChannels) = 0;
    virtual void Cleanup() = 0;
    virtual void Recreate() = 0;
    virtual bool MapVertexStreams(VertexBufferData& out) = 0;
    virtual void UnmapVertexStreams() = 0;
    virtual bool IsVertexBufferLost() const = 0;
    bool IsMapped() const { return m_IsMapped; }
    // As MapVertexStreams, for reading: the unmap that follows uploads nothing.
    virtual void GetVertexStreams(VertexBufferData& out) = 0;
    virtual bool GetStreamInfo(VertexBufferData& out) const = 0;
    virtual int GetRuntimeMemorySize() const = 0;

    // 1 keeps the vertices in client memory only (no GL buffer).
    void SetStreamMode(int mode) { m_StreamMode = mode; }
    int GetStreamMode() const { return m_StreamMode; }

    static VBO* GetFirstVBO() { return s_First; }
    VBO* GetNextVBO() const { return m_Next; }

protected:
    bool m_IsMapped = false;
    int m_StreamMode = 0;

private:
    static VBO* s_First;
    VBO* m_Previous = nullptr;
    VBO* m_Next = nullptr;
};

// The scratch vertex buffer for geometry made each frame (particles, trails, GUI). Call order: GetChunk, write,
// ReleaseChunk, then one or more DrawChunk calls, each after the caller applied a pass.
class DynamicVBO
{
public:
    DynamicVBO() = default;
    virtual ~DynamicVBO() = default;
    DynamicVBO(const DynamicVBO&) = delete;
    DynamicVBO& operator=(const DynamicVBO&) = delete;

    // renderMode: 0 indexed triangles, 1 triangle strip, 2 quads, 3 indexed triangle strip. False when the blocks
    // cannot grow; draw nothing then.
    virtual bool GetChunk(uint32_t channelMask, int maxVertices, int maxIndices, int renderMode, void** outVertices,
                          void** outIndices) = 0;
    virtual void ReleaseChunk(int vertexCount, int indexCount) = 0;
    virtual void DrawChunk(const ChannelAssigns& channels, int primitiveCount) = 0;

protected:
    uint32_t m_LastChunkChannelMask = 0;
    uint32_t m_LastChunkStride = 0;
    int m_LastChunkVertices = 0;
    int m_LastChunkIndices = 0;
    bool m_IsChunkInProgress = false;
};
