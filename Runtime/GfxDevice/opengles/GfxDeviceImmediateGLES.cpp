/*
 * Emulates begin/vertex/end drawing by collecting vertices on the CPU. Each ImmediateVertex copies
 * the current texture coordinates, colour and position into a vector. Long batches are drawn and
 * restarted inside ImmediateVertex at a primitive boundary. ImmediateEnd points GL client arrays
 * at that vector and draws it, turning quads into triangles through a prebuilt index list, then
 * records stats and restores vertex-array state.
 */
#include <algorithm>
#include <cstddef>

#include "Platform/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GfxCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceClock.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceStateGLES.h"
#include "Runtime/GfxDevice/opengles/VBOGLES.h"

namespace
{
// Batches are flushed once they hold more than this many vertices and end on a whole primitive.
constexpr size_t kImmediateFlushAfter = 251;

// Clamps to 0..1 and truncates. Example: 0.5 becomes 127, and 1.5 becomes 255.
uint8_t ColorByte(float value)
{
    return static_cast<uint8_t>(std::clamp(value, 0.0F, 1.0F) * 255.0F);
}
} // namespace

void GfxDevice::ImmediateBegin(int kind)
{
    // Only the vertex list is cleared. The current colour and texture coordinates carry over into
    // the new batch.
    m_State->immediate.kind = kind;
    m_State->immediate.vertices.clear();
}

void GfxDevice::ImmediateTexCoordAll(float u, float v)
{
    // Every texture unit receives the same coordinate.
    for (Vector2f& texCoord : m_State->immediate.current.texCoords)
        texCoord = Vector2f(u, v);
}

void GfxDevice::ImmediateColor(float r, float g, float b, float a)
{
    uint8_t* color = m_State->immediate.current.color;
    color[0] = ColorByte(r);
    color[1] = ColorByte(g);
    color[2] = ColorByte(b);
    color[3] = ColorByte(a);
}

void GfxDevice::ImmediateVertex(float x, float y, float z)
{
    ImmediateModeGLES& immediate = m_State->immediate;
    const size_t count = immediate.vertices.size();
    // Triangles split on multiples of 3; every other kind uses 4.
    const size_t primitiveSize = immediate.kind == kPrimitiveTriangles ? 3 : 4;
    // Example: with triangles or quads, the 253rd vertex arrives at count 252, which is above 251
    // and divisible by 3 and by 4, so the batch is drawn and restarted before it is added.
    if (count > kImmediateFlushAfter && count % primitiveSize == 0)
    {
        const int kind = immediate.kind;
        ImmediateEnd();
        ImmediateBegin(kind);
    }
    immediate.current.vertex = Vector3f(x, y, z);
    immediate.vertices.push_back(immediate.current);
}

void GfxDevice::ImmediateEnd()
{
    ImmediateModeGLES& immediate = m_State->immediate;
    if (immediate.vertices.empty())
        return;
    GLESFunctions& gl = GetGLES();
    const GLsizei stride = sizeof(ImmediateVertexGLES);
    const auto* base = reinterpret_cast<const uint8_t*>(immediate.vertices.data());
    // Binding buffer 0 makes the pointers below plain addresses into the vertex vector, which must
    // not change until the draw is issued.
    gl.BindBuffer(gl::ARRAY_BUFFER, 0);
    gl.EnableClientState(gl::VERTEX_ARRAY);
    gl.VertexPointer(3, gl::FLOAT, stride, base + offsetof(ImmediateVertexGLES, vertex));
    gl.EnableClientState(gl::NORMAL_ARRAY);
    gl.NormalPointer(gl::FLOAT, stride, base + offsetof(ImmediateVertexGLES, normal));
    gl.EnableClientState(gl::COLOR_ARRAY);
    gl.ColorPointer(4, gl::UNSIGNED_BYTE, stride, base + offsetof(ImmediateVertexGLES, color));
    const int unitCount = std::clamp(GetGraphicsCaps().maxTexUnits, 1, 8);
    for (int unit = 0; unit < unitCount; ++unit)
    {
        gl.ClientActiveTexture(gl::TEXTURE0 + static_cast<GLenum>(unit));
        gl.EnableClientState(gl::TEXTURE_COORD_ARRAY);
        // Each unit's coordinates sit 8 bytes (two floats) after the previous unit's, inside the
        // same interleaved vertex.
        gl.TexCoordPointer(2, gl::FLOAT, stride, base + offsetof(ImmediateVertexGLES, texCoords) + 8 * unit);
    }
    ApplyTextureMatrices();

    const int n = static_cast<int>(immediate.vertices.size());
    int primitives = 0;
    const int64_t start = GetDeviceClockTicks();
    switch (immediate.kind)
    {
    case kPrimitiveTriangles:
        gl.DrawArrays(gl::TRIANGLES, 0, n);
        primitives = n / 3;
        break;
    case kPrimitiveTriangleStrip:
        gl.DrawArrays(gl::TRIANGLE_STRIP, 0, n);
        // A strip of n vertices gives n - 2 triangles, and fewer than 3 vertices give none.
        primitives = std::max(n - 2, 0);
        break;
    case kPrimitiveQuads:
    {
        // Whole quads only: a partial quad's indices would point past the collected vertices.
        const int quads = std::min(n / 4, static_cast<int>(ImmediateModeGLES::kQuadCount));
        // Each quad takes 6 indices. Example: 10 vertices give 2 quads and 12 indices, and the 2
        // leftover vertices are dropped.
        gl.DrawElements(gl::TRIANGLES, quads * 6, gl::UNSIGNED_SHORT, immediate.quadIndices);
        // Counts two triangles per quad.
        primitives = n / 2;
        break;
    }
    case kPrimitiveLines:
        gl.DrawArrays(gl::LINES, 0, n);
        primitives = n / 2;
        break;
    default:
        break;
    }
    // Recorded for every kind, so an unknown kind still counts a call with zero primitives.
    m_Stats.AddDrawCall(primitives, n, GetDeviceClockTicks() - start);
    // Resetting the client arrays stops later draws from reading pointers into the vertex vector,
    // which is cleared next.
    ResetVertexArrayStateGLES(*m_State);
    immediate.vertices.clear();
}
