/*
 * Exercises the OpenGL ES vertex buffer layer against a recording device that logs each GL call by
 * name and arguments. Most tests upload or reserve vertex data, clear the recorder, draw, and then
 * check which calls were recorded and with which arguments. The static GLESVBO tests cover upload
 * layout, vertex-array object reuse, mapping and generated texture coordinates. The DynamicGLESVBO
 * tests cover how chunks are reserved, released and drawn. Buffers come from device->CreateVBO and
 * are returned through device->DeleteVBO.
 */
#include "Tests/Runtime/GfxDevice/RecordingDeviceFixture.h"

#include <climits>
#include <vector>

#include "Runtime/GfxDevice/opengles/VBOGLES.h"

namespace
{
// Owns the arrays that data points into, so a MeshData must outlive every use of its data member.
// Positions hold 0, 1, 2 and so on, and the other channels are zero.
struct MeshData
{
    std::vector<float> positions, normals, uvs, tangents;
    std::vector<uint8_t> colors;
    std::vector<uint16_t> indices;
    VertexBufferData data;

    // Passing false for a flag leaves that channel unassigned in data.
    explicit MeshData(int vertexCount, bool withColors = true, bool withTangents = true)
    {
        positions.resize(vertexCount * 3);
        normals.resize(vertexCount * 3);
        uvs.resize(vertexCount * 2);
        tangents.resize(vertexCount * 4);
        colors.resize(vertexCount * 4);
        for (int i = 0; i < vertexCount * 3; ++i)
            positions[i] = static_cast<float>(i);
        data.channels[kShaderChannelVertex] = positions.data();
        data.channels[kShaderChannelNormal] = normals.data();
        data.channels[kShaderChannelTexCoord0] = uvs.data();
        if (withColors)
            data.channels[kShaderChannelColor] = colors.data();
        if (withTangents)
            data.channels[kShaderChannelTangent] = tangents.data();
        data.vertexCount = vertexCount;
        // Builds overlapping triangles (i, i+1, i+2), giving vertexCount - 2 triangles: 6 vertices
        // give 4 triangles and 12 indices. The i + 2 bound yields no indices for fewer than 3
        // vertices.
        for (int i = 0; i + 2 < vertexCount; ++i)
            indices.insert(indices.end(),
                           {static_cast<uint16_t>(i), static_cast<uint16_t>(i + 1), static_cast<uint16_t>(i + 2)});
    }
};

// Binds each source channel to its target component in the order given, so one channel can feed
// several targets.
ChannelAssigns Assign(std::initializer_list<std::pair<int, int>> pairs)
{
    ChannelAssigns assigns;
    for (const auto& pair : pairs)
        assigns.Bind(pair.first, pair.second);
    return assigns;
}
} // namespace

TEST(VertexChannels, SizesAndInterleaving)
{
    // Expected bytes per channel index. Their sum of 60 is the per-vertex size that the 0x3F mask
    // stands for later. Index 6 is past the last channel and reports 0.
    const int kSizes[] = {12, 12, 4, 8, 8, 16};
    for (int c = 0; c < kShaderChannelCount; ++c)
        EXPECT_EQ(GetDefaultChannelSize(c), kSizes[c]);
    EXPECT_EQ(GetDefaultChannelSize(6), 0);

    // A channel with its own stride (every second element) is gathered per vertex.
    float positions[] = {1, 2, 3, 4, 5, 6};
    // Each UV uses two floats followed by two padding floats, so the stride set below is 16 bytes.
    // Vertex 0 reads (10, 11) and vertex 1 reads (12, 13).
    float spacedUVs[] = {10, 11, -1, -1, 12, 13, -1, -1};
    VertexBufferData data;
    data.channels[kShaderChannelVertex] = positions;
    data.channels[kShaderChannelTexCoord0] = spacedUVs;
    data.strides[kShaderChannelTexCoord0] = 16;
    data.vertexCount = 2;
    // Each vertex takes 12 bytes of position plus 8 of UV, so 20 bytes a vertex and 40 for two.
    EXPECT_EQ(CalculateVertexDataSize(data), 2 * 20);
    float out[10] = {};
    // The return value is the interleaved stride. The output alternates position and UV for each
    // vertex, and the -1 padding is skipped.
    EXPECT_EQ(CopyVertexStreamsInterleaved(data, out), 20);
    const float expected[10] = {1, 2, 3, 10, 11, 4, 5, 6, 12, 13};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(out[i], expected[i]) << i;
}

// Advertising the vertex-array-object extension makes the device cache array setups in VAOs.
class VertexBuffers : public RecordingDeviceFixture
{
protected:
    const char* Extensions() const override { return "GL_OES_framebuffer_object GL_OES_vertex_array_object"; }
};

// Tangents are left out of the upload. The stride of 36 is vertex 12, normal 12, colour 4 and UV
// 8, so 10 vertices upload 360 bytes.
TEST_F(VertexBuffers, MeshUploadDropsTangents)
{
    MeshData mesh(10);
    GLESVBO* vbo = device->CreateVBO();
    vbo->UpdateVertexData(mesh.data);
    const int stride = 12 + 12 + 4 + 8;
    EXPECT_EQ(vbo->GetStride(), stride);
    EXPECT_EQ(vbo->GetRuntimeMemorySize(), 10 * stride);
    ASSERT_TRUE(recorder.Has("BufferData", {gl::ARRAY_BUFFER, 10.0 * stride}));
    // The data argument is copied from the recorded call itself, so only the usage hint is newly
    // checked here.
    EXPECT_TRUE(recorder.Has("BufferData",
                             {gl::ARRAY_BUFFER, 10.0 * stride, recorder.Find("BufferData")->args[2], gl::STATIC_DRAW}));
    EXPECT_EQ(device->GetStats().changes.counters[GfxDeviceStats::kStateChangeVBOUploads], 1);
    EXPECT_EQ(device->GetStats().changes.counters[GfxDeviceStats::kStateChangeVBOUploadBytes], 10 * stride);
    VertexBufferData info;
    ASSERT_TRUE(vbo->GetStreamInfo(info));
    EXPECT_EQ(info.channels[kShaderChannelTangent], nullptr);
    // Stream info gives byte offsets into the buffer, not pointers. Colour follows position (12)
    // and normal (12), so its offset is 24.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(info.channels[kShaderChannelColor]), 24u);
    // Every channel shares the interleaved stride.
    EXPECT_EQ(info.strides[kShaderChannelVertex], stride);
    EXPECT_FALSE(vbo->IsVertexBufferLost());
    device->DeleteVBO(vbo);
    EXPECT_TRUE(recorder.Has("DeleteBuffers"));
}

TEST_F(VertexBuffers, NoBufferNameLeavesTheBufferLost)
{
    MeshData mesh(3);
    // With name generation failing, the upload is skipped and the buffer is reported lost. The
    // test shows that SetStreamMode then clears that state.
    recorder.SetGenerateFails(true);
    GLESVBO* vbo = device->CreateVBO();
    vbo->UpdateVertexData(mesh.data);
    EXPECT_TRUE(vbo->IsVertexBufferLost());
    EXPECT_FALSE(recorder.Has("BufferData"));
    vbo->SetStreamMode(1);
    EXPECT_FALSE(vbo->IsVertexBufferLost());
    device->DeleteVBO(vbo);
}

TEST_F(VertexBuffers, VertexArrayObjectIsReusedAndRebuiltAfterAnUpload)
{
    MeshData mesh(6);
    GLESVBO* vbo = device->CreateVBO();
    vbo->UpdateVertexData(mesh.data);
    IndexBufferData indices;
    indices.indices = mesh.indices.data();
    indices.count = static_cast<int>(mesh.indices.size());
    vbo->UpdateIndexData(indices);
    const ChannelAssigns assigns =
        Assign({{kShaderChannelVertex, kVertexCompVertex}, {kShaderChannelNormal, kVertexCompNormal}});
    recorder.Clear();
    // Draws from index byte 0 with 12 indices, which is four triangles. The first draw with a
    // cacheable assignment creates one VAO and sets up the arrays inside it.
    vbo->DrawVBO(assigns, 0, 12, false, 4, 0, 6, 0);
    EXPECT_EQ(recorder.Count("GenVertexArraysOES"), 1u);
    EXPECT_TRUE(recorder.Has("EnableClientState", {gl::VERTEX_ARRAY}));
    EXPECT_TRUE(recorder.Has("DrawElements", {gl::TRIANGLES, 12, gl::UNSIGNED_SHORT}));
    EXPECT_EQ(vbo->GetVertexArrayObjectCount(), 1u);
    recorder.Clear();
    // The same assignment reuses the VAO, so no pointers are set again. Byte offset 6 skips three
    // 16-bit indices, the first triangle.
    vbo->DrawVBO(assigns, 6, 6, false, 2, 0, 6, 0);
    EXPECT_EQ(recorder.Count("GenVertexArraysOES"), 0u);
    EXPECT_FALSE(recorder.Has("VertexPointer"));
    // Index offsets are bytes into the buffer's own indices.
    EXPECT_EQ(recorder.Find("DrawElements")->args[3],
              static_cast<double>(reinterpret_cast<uintptr_t>(mesh.indices.data()) + 6));
    // A different assignment with the same source channels gets its own object.
    const ChannelAssigns swapped =
        Assign({{kShaderChannelVertex, kVertexCompVertex}, {kShaderChannelNormal, kVertexCompTexCoord0}});
    // A single triangle of 3 indices is enough to create and cache the second object.
    vbo->DrawVBO(swapped, 0, 3, false, 1, 0, 6, 0);
    EXPECT_EQ(vbo->GetVertexArrayObjectCount(), 2u);

    // Re-uploading vertex data deletes every cached VAO, so the next draw builds a new one.
    vbo->UpdateVertexData(mesh.data);
    EXPECT_EQ(vbo->GetVertexArrayObjectCount(), 0u);
    EXPECT_TRUE(recorder.Has("DeleteVertexArraysOES"));
    recorder.Clear();
    vbo->DrawVBO(assigns, 0, 12, false, 4, 0, 6, 0);
    EXPECT_EQ(recorder.Count("GenVertexArraysOES"), 1u);
    // Four draws in all: three before the re-upload and one after.
    EXPECT_EQ(device->GetStats().draws.calls, 4);
    device->DeleteVBO(vbo);
}

TEST_F(VertexBuffers, MissingChannelsAreNotFed)
{
    MeshData mesh(3, /*withColors*/ false);
    GLESVBO* vbo = device->CreateVBO();
    vbo->UpdateVertexData(mesh.data);
    // Colour is bound although the mesh has none. Only the position array is enabled, and with
    // isCacheable false no VAO is generated.
    ChannelAssigns assigns =
        Assign({{kShaderChannelVertex, kVertexCompVertex}, {kShaderChannelColor, kVertexCompColor}});
    assigns.isCacheable = false;
    recorder.Clear();
    vbo->DrawCustomIndexed(assigns, mesh.indices.data(), 3, false, 1, 0, 3, 3, 1u << kShaderChannelColor);
    EXPECT_TRUE(recorder.Has("EnableClientState", {gl::VERTEX_ARRAY}));
    EXPECT_FALSE(recorder.Has("EnableClientState", {gl::COLOR_ARRAY}));
    EXPECT_FALSE(recorder.Has("GenVertexArraysOES"));
    device->DeleteVBO(vbo);
}

TEST_F(VertexBuffers, ChunksReserveAndGrowExactly)
{
    // The device hands out the same dynamic buffer on every call.
    DynamicGLESVBO& dynamic = device->GetDynamicVBO();
    EXPECT_EQ(&dynamic, &device->GetDynamicVBO());
    void* vertices = nullptr;
    void* indices = nullptr;
    const uint32_t allChannels = 0x3F; // 60 bytes a vertex
    // Even a request for zero vertices returns a vertex pointer and sets the initial capacity.
    // Indices are returned only when some are requested.
    ASSERT_TRUE(dynamic.GetChunk(allChannels, 0, 0, 0, &vertices, &indices));
    EXPECT_NE(vertices, nullptr);
    EXPECT_EQ(indices, nullptr); // no indices asked for
    EXPECT_EQ(dynamic.GetVertexCapacity(), DynamicGLESVBO::kInitialVertexBytes);
    dynamic.ReleaseChunk(0, 0);
    // Capacities grow to exactly what is asked: 1000 vertices times 60 bytes is 60000, and 5000
    // indices times 2 bytes is 10000.
    ASSERT_TRUE(dynamic.GetChunk(allChannels, 1000, 5000, 0, &vertices, &indices));
    EXPECT_EQ(dynamic.GetVertexCapacity(), 60000);
    EXPECT_EQ(dynamic.GetIndexCapacity(), 10000);
    dynamic.ReleaseChunk(0, 0);
    // Growth that cannot be had is a failure, not a wrapped size.
    EXPECT_FALSE(dynamic.GetChunk(allChannels, 8, INT_MAX, 0, &vertices, &indices));
    EXPECT_FALSE(dynamic.GetChunk(allChannels, INT_MAX, 0, 1, &vertices, &indices));
    dynamic.ReleaseChunk(0, 0);
}

TEST_F(VertexBuffers, ChunkDrawsByMode)
{
    DynamicGLESVBO& dynamic = device->GetDynamicVBO();
    // Position (12 bytes) plus first UV (8 bytes) gives the 20-byte stride, and the UV offset of
    // 12, that are checked below.
    const uint32_t positionsAndUVs = (1u << kShaderChannelVertex) | (1u << kShaderChannelTexCoord0);
    const ChannelAssigns assigns = Assign({{kShaderChannelVertex, kVertexCompVertex},
                                           {kShaderChannelColor, kVertexCompColor},
                                           {kShaderChannelTexCoord0, kVertexCompTexCoord0}});
    void* vertices = nullptr;
    void* indices = nullptr;

    // Quads: 4 vertices draw 6 indices from the quad table.
    ASSERT_TRUE(dynamic.GetChunk(positionsAndUVs, 4, 0, 2, &vertices, &indices));
    dynamic.ReleaseChunk(4, 0);
    recorder.Clear();
    dynamic.DrawChunk(assigns, 2);
    EXPECT_TRUE(recorder.Has("DrawElements", {gl::TRIANGLES, 6, gl::UNSIGNED_SHORT})) << recorder.Dump();
    EXPECT_FALSE(recorder.Has("EnableClientState", {gl::COLOR_ARRAY})); // the chunk has no colours
    ASSERT_TRUE(recorder.Has("TexCoordPointer"));
    EXPECT_EQ(recorder.Find("TexCoordPointer")->args[2], 20); // stride
    EXPECT_EQ(recorder.Find("TexCoordPointer")->args[3],
              static_cast<double>(reinterpret_cast<uintptr_t>(vertices) + 12));

    // Indexed triangles released without indices draw nothing.
    ASSERT_TRUE(dynamic.GetChunk(positionsAndUVs, 3, 3, 0, &vertices, &indices));
    dynamic.ReleaseChunk(3, 0);
    recorder.Clear();
    dynamic.DrawChunk(assigns, 1);
    EXPECT_TRUE(recorder.Calls().empty());

    // Strips draw arrays; more than was reserved is refused.
    ASSERT_TRUE(dynamic.GetChunk(positionsAndUVs, 5, 0, 1, &vertices, &indices));
    dynamic.ReleaseChunk(5, 0);
    dynamic.DrawChunk(assigns, 3);
    EXPECT_TRUE(recorder.Has("DrawArrays", {gl::TRIANGLE_STRIP, 0, 5}));
    ASSERT_TRUE(dynamic.GetChunk(positionsAndUVs, 3, 3, 0, &vertices, &indices));
    // Releasing more vertices than were reserved is logged, and the chunk is dropped, so the next
    // draw records no calls.
    dynamic.ReleaseChunk(1000000, 3);
    EXPECT_TRUE(log.Contains("more than reserved"));
    recorder.Clear();
    dynamic.DrawChunk(assigns, 1);
    EXPECT_TRUE(recorder.Calls().empty());
}

TEST_F(VertexBuffers, QuadsBeyondTheQuadTableAreDrawnInParts)
{
    DynamicGLESVBO& dynamic = device->GetDynamicVBO();
    // Two quads more than the shared quad index table holds.
    const int quads = DynamicGLESVBO::kQuadTableQuads + 2;
    void* vertices = nullptr;
    ASSERT_TRUE(dynamic.GetChunk(1u << kShaderChannelVertex, quads * 4 + 3, 0, 2, &vertices, nullptr));
    // These three vertices are left over after the whole quads.
    dynamic.ReleaseChunk(quads * 4 + 3, 0); // the 3 extra vertices make no whole quad
    const ChannelAssigns assigns = Assign({{kShaderChannelVertex, kVertexCompVertex}});
    recorder.Clear();
    dynamic.DrawChunk(assigns, quads * 2);
    ASSERT_EQ(recorder.Count("DrawElements"), 2u) << recorder.Dump();
    std::vector<double> counts;
    std::vector<double> pointers;
    for (const auto& call : recorder.Calls())
    {
        if (call.name == "DrawElements")
            counts.push_back(call.args[1]);
        if (call.name == "VertexPointer")
            pointers.push_back(call.args[3]);
    }
    // The first part uses the whole table. The second part is the 2 remaining quads, which is 12
    // indices.
    EXPECT_EQ(counts, (std::vector<double>{DynamicGLESVBO::kQuadTableQuads * 6.0, 12.0}));
    ASSERT_EQ(pointers.size(), 2u);
    // The second part rebases the position pointer past the quads already drawn: kQuadTableQuads
    // quads of 4 vertices at 12 bytes each.
    EXPECT_EQ(pointers[1] - pointers[0], DynamicGLESVBO::kQuadTableQuads * 4.0 * 12);
}

TEST_F(VertexBuffers, TwoUnitsIgnoreAssignmentsForHigherUnits)
{
    MeshData mesh(3);
    GLESVBO* vbo = device->CreateVBO();
    vbo->UpdateVertexData(mesh.data);
    // The first UV channel is assigned to texture units 1, 2 and 7.
    ChannelAssigns assigns = Assign({{kShaderChannelVertex, kVertexCompVertex},
                                     {kShaderChannelTexCoord0, kVertexCompTexCoord0 + 1},
                                     {kShaderChannelTexCoord0, kVertexCompTexCoord0 + 2},
                                     {kShaderChannelTexCoord0, kVertexCompTexCoord0 + 7}});
    recorder.Clear();
    vbo->DrawCustomIndexed(assigns, mesh.indices.data(), 3, false, 1, 0, 3, 3, 0);
    // Only unit 1 reaches ClientActiveTexture. The assignments to units 2 and 7 are dropped.
    EXPECT_TRUE(recorder.Has("ClientActiveTexture", {gl::TEXTURE0 + 1}));
    EXPECT_FALSE(recorder.Has("ClientActiveTexture", {gl::TEXTURE0 + 2}));
    EXPECT_FALSE(recorder.Has("ClientActiveTexture", {gl::TEXTURE0 + 7}));
    device->DeleteVBO(vbo);
}

TEST_F(VertexBuffers, ArraysAreSwitchedOnlyOnChange)
{
    DynamicGLESVBO& dynamic = device->GetDynamicVBO();
    const ChannelAssigns assigns =
        Assign({{kShaderChannelVertex, kVertexCompVertex}, {kShaderChannelColor, kVertexCompColor}});
    void* vertices = nullptr;
    // 0x5 sets channel bits 0 and 2 for the chunk.
    ASSERT_TRUE(dynamic.GetChunk(0x5, 4, 0, 2, &vertices, nullptr));
    dynamic.ReleaseChunk(4, 0);
    dynamic.DrawChunk(assigns, 2);
    recorder.Clear();
    // Repeating an identical draw changes no client state.
    dynamic.DrawChunk(assigns, 2);
    EXPECT_FALSE(recorder.Has("EnableClientState"));
    EXPECT_FALSE(recorder.Has("DisableClientState"));
    const ChannelAssigns positionsOnly = Assign({{kShaderChannelVertex, kVertexCompVertex}});
    // Dropping colour disables only the colour array and enables nothing new.
    dynamic.DrawChunk(positionsOnly, 2);
    EXPECT_TRUE(recorder.Has("DisableClientState", {gl::COLOR_ARRAY}));
    EXPECT_EQ(recorder.Count("EnableClientState"), 0u);
}

TEST_F(VertexBuffers, EveryBufferIsInTheGlobalList)
{
    GLESVBO* a = device->CreateVBO();
    GLESVBO* b = device->CreateVBO();
    int count = 0;
    // Only a and b are counted, since the list may hold other buffers too.
    for (VBO* vbo = VBO::GetFirstVBO(); vbo; vbo = vbo->GetNextVBO())
        count += vbo == a || vbo == b;
    EXPECT_EQ(count, 2);
    // Deleting a buffer unlinks it from the global list.
    device->DeleteVBO(a);
    count = 0;
    for (VBO* vbo = VBO::GetFirstVBO(); vbo; vbo = vbo->GetNextVBO())
        count += vbo == a || vbo == b;
    EXPECT_EQ(count, 1);
    device->DeleteVBO(b);
}

TEST_F(VertexBuffers, MappingUploadsOnUnmapUnlessOnlyRead)
{
    MeshData mesh(3);
    GLESVBO* vbo = device->CreateVBO();
    vbo->UpdateVertexData(mesh.data);
    VertexBufferData mapped;
    // Mapping exposes the buffer's own copy of the streams for writing.
    ASSERT_TRUE(vbo->MapVertexStreams(mapped));
    EXPECT_TRUE(vbo->IsMapped());
    static_cast<float*>(mapped.channels[kShaderChannelVertex])[0] = 42.0F;
    recorder.Clear();
    // Unmapping after the write uploads the whole buffer once.
    vbo->UnmapVertexStreams();
    EXPECT_FALSE(vbo->IsMapped());
    EXPECT_EQ(recorder.Count("BufferData"), 1u);
    // The written value persists. After this read-only access, unmapping uploads nothing.
    vbo->GetVertexStreams(mapped);
    EXPECT_EQ(static_cast<float*>(mapped.channels[kShaderChannelVertex])[0], 42.0F);
    recorder.Clear();
    vbo->UnmapVertexStreams();
    EXPECT_EQ(recorder.Count("BufferData"), 0u);
    device->DeleteVBO(vbo);
}

TEST_F(VertexBuffers, GeneratedCoordinatesReadPositionsOrNormals)
{
    MeshData mesh(3);
    GLESVBO* vbo = device->CreateVBO();
    vbo->UpdateVertexData(mesh.data);
    // Unit 0 generates eye-linear coordinates and unit 1 generates sphere-map coordinates.
    device->SetTexture(0, 4, kTexDim2D);
    device->SetTextureTransform(0, kTexDim2D, kTexGenEyeLinear, true, nullptr);
    device->SetTexture(1, 5, kTexDim2D);
    device->SetTextureTransform(1, kTexDim2D, kTexGenSphereMap, true, nullptr);
    const ChannelAssigns assigns =
        Assign({{kShaderChannelVertex, kVertexCompVertex}, {kShaderChannelNormal, kVertexCompNormal}});
    recorder.Clear();
    vbo->DrawCustomIndexed(assigns, mesh.indices.data(), 3, false, 1, 0, 3, 3, 0);
    // No vertex-array object while coordinates are generated: the arrays depend on the units' modes.
    EXPECT_FALSE(recorder.Has("GenVertexArraysOES"));
    std::vector<std::pair<double, double>> unitPointers; // (unit, pointer offset)
    // Holds the unit made active most recently, so that each TexCoordPointer is credited to that
    // unit.
    double unit = -1;
    for (const auto& call : recorder.Calls())
    {
        if (call.name == "ClientActiveTexture")
            unit = call.args[0] - gl::TEXTURE0;
        if (call.name == "TexCoordPointer")
        {
            EXPECT_EQ(call.args[0], 3); // three floats
            unitPointers.push_back({unit, call.args[3]});
        }
    }
    // The eye-linear unit reads positions at offset 0, and the sphere-mapped unit reads normals at
    // offset 12.
    EXPECT_EQ(unitPointers, (std::vector<std::pair<double, double>>{{0, 0}, {1, 12}})) << recorder.Dump();
    // Without normals in the assignment the sphere-mapped unit gets nothing.
    const ChannelAssigns positionsOnly = Assign({{kShaderChannelVertex, kVertexCompVertex}});
    recorder.Clear();
    vbo->DrawCustomIndexed(positionsOnly, mesh.indices.data(), 3, false, 1, 0, 3, 3, 0);
    // Without normals, the sphere-mapped unit's coordinate array is disabled.
    EXPECT_TRUE(recorder.Has("DisableClientState", {gl::TEXTURE_COORD_ARRAY}));
    device->DeleteVBO(vbo);
}
