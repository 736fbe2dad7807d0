// Draw calls per second through the device, with the state unchanged between calls, against the same draws made
// with raw GL calls on the same headless context. Run: GALLIUM_DRIVER=llvmpipe ./GfxDeviceBench
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "Platform/GLES/GLESContext.h"
#include "Platform/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GfxCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureCombiners.h"
#include "Runtime/GfxDevice/opengles/VBOGLES.h"
#include "Runtime/Math/Matrix4x4f.h"

namespace
{
// One tiny triangle pair, so the measure is the cost of issuing a draw rather than of filling pixels.
const float kPositions[] = {0, 0, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0};
// All four normals point along +z, one for each of the four corners in kPositions.
const float kNormals[] = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
// Two triangles, 0-1-2 and 0-2-3, that share the diagonal from (0,0) to (1,1) and together cover
// the unit square.
const uint16_t kIndices[] = {0, 1, 2, 0, 2, 3};

// Owns everything the four draw benchmarks share. The context is declared before the device, so
// the device is destroyed first. The VBO and the three state objects come from the device and are
// not freed here.
struct Scene
{
    std::unique_ptr<GLESContext> context;
    std::unique_ptr<GfxDevice> device;
    // Made by the device in the constructor and used by all four benchmarks, including the raw GL
    // ones, which read its buffer name and stride.
    GLESVBO* vbo = nullptr;
    ChannelAssigns channels;
    const DeviceBlendState* blend = nullptr;
    const DeviceDepthState* depth = nullptr;
    const DeviceRasterState* raster = nullptr;

    // On a failed context this returns with device still null. Each benchmark checks that and
    // skips rather than touching GL.
    Scene()
    {
        std::string error;
        // A 64x64 target, matched by the 0..64 orthographic projection below, so the unit quad
        // covers about one pixel.
        context = GLESContext::CreateHeadless(64, 64, &error);
        if (!context)
        {
            fprintf(stderr, "no headless GL context: %s\n", error.c_str());
            return;
        }
        device.reset(GfxDevice::Create());
        SetGfxDevice(device.get());
        Matrix4x4f projection;
        projection.SetOrtho(0, 64, 0, 64, -1, 1);
        device->SetProjectionMatrix(projection);
        device->SetViewMatrix(Matrix4x4f::identity);
        // The three state objects are made once from default descriptions. Every iteration passes
        // the same pointers back, so the device sees no change.
        blend = device->CreateBlendState(BlendStateDesc());
        depth = device->CreateDepthState(DepthStateDesc());
        raster = device->CreateRasterState(RasterStateDesc());
        VertexBufferData data;
        data.channels[kShaderChannelVertex] = const_cast<float*>(kPositions);
        data.channels[kShaderChannelNormal] = const_cast<float*>(kNormals);
        // Four vertices: kPositions holds 12 floats at 3 per vertex.
        data.vertexCount = 4;
        vbo = device->CreateVBO();
        vbo->UpdateVertexData(data);
        IndexBufferData indices;
        indices.indices = kIndices;
        indices.count = 6;
        vbo->UpdateIndexData(indices);
        // Maps the vertex and normal shader channels onto the matching vertex components, as
        // DrawVBO needs them to lay out its arrays.
        channels.Bind(kShaderChannelVertex, kVertexCompVertex);
        channels.Bind(kShaderChannelNormal, kVertexCompNormal);
    }
};

// A function-local static, built on the first call by whichever benchmark runs first and then
// reused by all of them until process exit.
Scene& GetScene()
{
    static Scene scene;
    return scene;
}

// What a pass does before each draw (all cache hits here), then the draw.
void BM_DeviceDrawVBO(benchmark::State& state)
{
    Scene& scene = GetScene();
    if (!scene.device)
    {
        state.SkipWithError("no GL context");
        return;
    }
    GfxDevice& device = *scene.device;
    // Turned on only for this loop and turned off again after it, so the other benchmarks run
    // without texture-environment caching.
    EnableTexEnvCaching();
    for (auto _ : state)
    {
        device.SetBlendState(scene.blend, 0.0F);
        device.SetDepthState(scene.depth);
        device.SetRasterState(scene.raster);
        device.SetTextureCombiners(nullptr, nullptr);
        scene.vbo->DrawVBO(scene.channels, 0, 6, false, 2, 0, 4, 0);
    }
    // Runs after the timed loop ends. It drains the queued draws so they do not spill into the
    // next benchmark.
    GetGLES().Finish();
    DisableTexEnvCaching();
    // One item per draw, so the reported rate is draws per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DeviceDrawVBO);

// The same draw with the minimum of raw GL calls: bind the buffer, point the two arrays, draw.
void BM_RawGLDrawElements(benchmark::State& state)
{
    Scene& scene = GetScene();
    if (!scene.device)
    {
        state.SkipWithError("no GL context");
        return;
    }
    GLESFunctions& gl = GetGLES();
    // The raw path reads the very buffer the device filled, so both benchmarks draw identical
    // data.
    const GLuint buffer = scene.vbo->GetBufferName();
    const GLsizei stride = scene.vbo->GetStride();
    // The client arrays are enabled once, outside the loop. Only the bind, the pointers and the
    // draw are timed.
    gl.EnableClientState(gl::VERTEX_ARRAY);
    gl.EnableClientState(gl::NORMAL_ARRAY);
    for (auto _ : state)
    {
        gl.BindBuffer(gl::ARRAY_BUFFER, buffer);
        gl.VertexPointer(3, gl::FLOAT, stride, nullptr);
        // The normal starts 12 bytes into each vertex, after the three position floats set up by
        // VertexPointer at offset 0, with the same stride.
        gl.NormalPointer(gl::FLOAT, stride, reinterpret_cast<const void*>(12));
        // The indices come from client memory, the same kIndices table the device copied into its
        // VBO.
        gl.DrawElements(gl::TRIANGLES, 6, gl::UNSIGNED_SHORT, kIndices);
    }
    gl.Finish();
    // The raw calls changed GL bindings behind the device, so its cached state is dropped before
    // any later device benchmark relies on it.
    scene.device->InvalidateState();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RawGLDrawElements);

// Per-frame geometry: a dynamic-buffer quad chunk against raw client arrays with the same index table.
void BM_DeviceDynamicQuad(benchmark::State& state)
{
    Scene& scene = GetScene();
    if (!scene.device)
    {
        state.SkipWithError("no GL context");
        return;
    }
    // Owned by the device. Each iteration fills a fresh chunk instead of reusing a static buffer.
    DynamicGLESVBO& dynamic = scene.device->GetDynamicVBO();
    ChannelAssigns positions;
    positions.Bind(kShaderChannelVertex, kVertexCompVertex);
    for (auto _ : state)
    {
        void* vertices = nullptr;
        // The mask holds only the vertex-channel bit. The chunk is 4 vertices with no indices, as
        // quads, and only the vertex pointer is requested.
        dynamic.GetChunk(1u << kShaderChannelVertex, 4, 0, kPrimitiveQuads, &vertices, nullptr);
        // Copies 48 bytes, which is 12 floats, for the four corner positions.
        memcpy(vertices, kPositions, sizeof(kPositions));
        dynamic.ReleaseChunk(4, 0);
        dynamic.DrawChunk(positions, 2);
    }
    GetGLES().Finish();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DeviceDynamicQuad);

void BM_RawGLClientQuad(benchmark::State& state)
{
    Scene& scene = GetScene();
    if (!scene.device)
    {
        state.SkipWithError("no GL context");
        return;
    }
    GLESFunctions& gl = GetGLES();
    scene.device->InvalidateState();
    float vertices[12];
    gl.EnableClientState(gl::VERTEX_ARRAY);
    for (auto _ : state)
    {
        memcpy(vertices, kPositions, sizeof(kPositions));
        // Binding buffer 0 makes VertexPointer take a client address instead of an offset into a
        // buffer.
        gl.BindBuffer(gl::ARRAY_BUFFER, 0);
        // A stride of 12 bytes means the positions are tightly packed, 3 floats each.
        gl.VertexPointer(3, gl::FLOAT, 12, vertices);
        gl.DrawElements(gl::TRIANGLES, 6, gl::UNSIGNED_SHORT, kIndices);
        // Keeps the compiler from dropping the memcpy into the local array, which the draw reads
        // only through a pointer.
        benchmark::ClobberMemory();
    }
    gl.Finish();
    scene.device->InvalidateState();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RawGLClientQuad);
} // namespace
