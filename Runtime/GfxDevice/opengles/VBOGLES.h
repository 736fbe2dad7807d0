#pragma once
#include <cstddef>
#include <cstdint>
#include <map>

#include "Platform/GLES/GLESConstants.h"
#include "Runtime/GfxDevice/VBO.h"

struct GfxDeviceStateGLES;

// A mesh's vertex buffer on OpenGL ES: an interleaved client copy of the channels (tangents dropped) and a static
// GL array buffer with the same bytes; the arrays of each channel assignment may be recorded in a vertex-array
// object. Owned by the mesh through GfxDevice::CreateVBO / DeleteVBO.
class GLESVBO : public VBO
{
public:
    GLESVBO() = default;
    ~GLESVBO() override;

    void UpdateVertexData(const VertexBufferData& data) override;
    void UpdateIndexData(const IndexBufferData& data) override;
    void DrawVBO(const ChannelAssigns& channels, uint32_t firstIndexByte, int indexCount, bool isStrip,
                 int primitiveCount, int firstVertex, int vertexCount, uint32_t missingChannels) override;
    void DrawCustomIndexed(const ChannelAssigns& channels, const void* indices, int indexCount, bool isStrip,
                           int primitiveCount, int vertexRangeBegin, int vertexRangeEnd, int vertexCount,
                           uint32_t missingChannels) override;
    void Cleanup() override;
    void Recreate() override;
    bool MapVertexStreams(VertexBufferData& out) override;
    void UnmapVertexStreams() override;
    bool IsVertexBufferLost() const override { return m_Buffer == 0 && m_StreamMode != 1; }
    void GetVertexStreams(VertexBufferData& out) override;
    bool GetStreamInfo(VertexBufferData& out) const override;
    int GetRuntimeMemorySize() const override { return m_DataSize; }

    GLuint GetBufferName() const { return m_Buffer; }
    int GetStride() const { return m_Stride; }
    size_t GetVertexArrayObjectCount() const { return m_VertexArrays.size(); }

private:
    void DeleteVertexArrays();
    void ClientPointers(VertexBufferData& out) const;

    VertexBufferData m_Streams; // pointers are offsets into the GL buffer (client addresses in stream mode 1)
    IndexBufferData m_Indices;
    GLuint m_Buffer = 0;
    int m_DataSize = 0;
    int m_Stride = 0;
    uint8_t* m_ClientCopy = nullptr;
    std::map<uint64_t, GLuint> m_VertexArrays; // channel-assignment key -> vertex-array object
    bool m_SkipNextUpload = false;
};

// The device's one scratch buffer for per-frame geometry. Its blocks only grow and live as long as the device.
class DynamicGLESVBO : public DynamicVBO
{
public:
    static constexpr int kInitialVertexBytes = 32768;
    static constexpr int kInitialIndexBytes = 8096;
    static constexpr int kQuadTableQuads = 16380; // the largest quad count whose indices stay within 16 bits

    DynamicGLESVBO();
    ~DynamicGLESVBO() override;

    bool GetChunk(uint32_t channelMask, int maxVertices, int maxIndices, int renderMode, void** outVertices,
                  void** outIndices) override;
    void ReleaseChunk(int vertexCount, int indexCount) override;
    void DrawChunk(const ChannelAssigns& channels, int primitiveCount) override;

    int GetVertexCapacity() const { return m_VertexCapacity; }
    int GetIndexCapacity() const { return m_IndexCapacity; }

private:
    void* m_Channels[kShaderChannelCount] = {};
    uint16_t m_Strides[kShaderChannelCount] = {};
    uint16_t* m_QuadIndices = nullptr;
    uint8_t* m_Vertices = nullptr;
    int m_VertexCapacity = 0;
    uint16_t* m_Indices = nullptr;
    int m_IndexCapacity = 0;
    int m_RenderMode = 0;
};

// Points the fixed-function arrays at the channels the assignment asks for, switching client arrays on and off
// only on change (state.enabledArrays), and feeds texture-coordinate generation. Shared by every draw path.
void SetupVertexArraysGLES(GfxDeviceStateGLES& state, const ChannelAssigns& channels,
                           const void* const* channelPointers, const uint16_t* strides, uint32_t missingChannels);
// Binds vertex-array object 0 (when supported), disables every client array and clears the enabled mask.
void ResetVertexArrayStateGLES(GfxDeviceStateGLES& state);
