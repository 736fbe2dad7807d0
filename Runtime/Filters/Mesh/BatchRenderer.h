#pragma once
#include <cstdint>
#include <vector>

#include "Runtime/Math/Matrix4x4f.h"

class BaseRenderer;
class Mesh;
class Renderer;
struct SubMesh;
struct VertexChannelMap;

// One collected draw: a mesh renderer's subset with the world matrix and transform flags (0x2 rescale, 0x4
// normalize normals, 0x8 inverted winding) it is drawn with.
struct BatchItem
{
    Matrix4x4f worldMatrix;
    Renderer* renderer;
    int subsetIndex;
    int transformType;
};

// Collects the render loop's consecutive mesh draws that use the same vertex channels of the same pass and draws
// them at the next Flush: one alone, two or more through MeshRenderer::RenderMultiple, which merges runs of them
// into single draw calls. Other renderers, and every draw while a texture unit generates coordinates from
// positions, are drawn at once. Owned by a render loop; holds items only within one pass set-up. Main thread only.
class BatchRenderer
{
public:
    BatchRenderer() { m_Items.reserve(128); }
    BatchRenderer(const BatchRenderer&) = delete;
    BatchRenderer& operator=(const BatchRenderer&) = delete;

    // The caller has set up the pass whose channels are given; they must stay valid until the next Flush.
    void Add(BaseRenderer& renderer, int subsetIndex, const VertexChannelMap& channels, const Matrix4x4f& worldMatrix,
             int transformType);
    // Draws and forgets what was collected; call before changing device state outside the batcher.
    void Flush();

private:
    std::vector<BatchItem> m_Items;
    const VertexChannelMap* m_Channels = nullptr;
};

// The index buffer of static batches: one submesh range after another of a pre-merged mesh, strips joined by
// degenerate triangles. 0x6000 bytes, made at the first static batch and kept. Main thread only.
class StaticBatcher
{
public:
    static constexpr int kCapacityBytes = 0x6000;

    static void Reserve();
    static void Clear();
    // Appends the submesh's indices (`indices`: its first one); returns its vertex count. The caller keeps the
    // total within the capacity.
    static int AppendIndices(const SubMesh& subMesh, const uint16_t* indices);
    static const uint16_t* GetIndices();
    static int GetCount();
};

// Appends mesh subsets, transformed into world space, to a chunk of the device's dynamic vertex buffer.
class DynamicBatcher
{
public:
    // Writes the item's submesh of `mesh` at the write pointers: vertices with the channels of `channelMask` in
    // channel order (`stride` bytes each), 16-bit indices raised to the vertices already written. Strips after the
    // first are joined by degenerate triangles. Advances the pointers and counts; writes nothing when the mesh has
    // no vertex buffer for the channels.
    static void AppendMesh(uint8_t*& vertices, uint16_t*& indices, int& verticesWritten, int& indicesWritten,
                           const BatchItem& item, Mesh& mesh, const SubMesh& subMesh, uint32_t channelMask, int stride);
};

// The 16-bit index data that `vbo` (the mesh's shared vertex buffer) draws, at the submesh's first index.
const uint16_t* GetSubMeshIndicesForVBO(const Mesh& mesh, const void* vboIndices, const SubMesh& subMesh);
