#pragma once
#include "Runtime/Math/ColorRGBA32.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Vector3f.h"

class MinMaxAABB;

// A vertex of a line strip: camera-space position, colour, texture coordinate (channels vertex, colour,
// texcoord: 24 bytes).
struct LineVertex
{
    Vector3f position;
    ColorRGBA32 color;
    float u, v;
};
static_assert(sizeof(LineVertex) == 24, "line vertices are 24 bytes");

// What BuildLineStrip writes and how: output vertices (two per point) and bounds, a five-key colour gradient or,
// without one, start and end colours, the camera, and the full widths at the first and the last point.
struct LineParameters
{
    LineVertex* outVertices = nullptr;
    MinMaxAABB* outBounds = nullptr;
    const ColorRGBA32* gradient = nullptr; // five keys, or null
    ColorRGBA32 color1, color2;
    Matrix4x4f worldToCamera = Matrix4x4f::identity;
    float startWidth = 1.0F;
    float endWidth = 1.0F;
};

// Turns a polyline of at least two world points into a camera-facing triangle strip of 2 x count camera-space
// vertices, widths and colours interpolated from the first to the last point, and grows the bounds by the world
// points. Draw it with the identity view matrix.
void BuildLineStrip(const LineParameters& parameters, const Vector3f* points, int count);
