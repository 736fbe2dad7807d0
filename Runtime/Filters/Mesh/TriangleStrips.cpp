/*
 * Counts and expands triangle strips and derives smooth vertex normals from a triangle list.
 * Counting and expansion apply the same rule: each window of three consecutive indices is a
 * triangle unless two of its indices are equal. CalculateNormals takes a list, which Destripify
 * can produce from a strip.
 */
#include "Runtime/Filters/Mesh/TriangleStrips.h"

#include <cmath>

#include "Runtime/Math/Vector3f.h"

namespace
{
template <class T> int CountStripTriangles(const T* indices, int count)
{
    int triangles = 0;
    for (int i = 0; i + 2 < count; ++i)
    {
        const T a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a != b && b != c && a != c)
            ++triangles;
    }
    return triangles;
}
} // namespace

int CountTrianglesInStrip(const uint16_t* indices, int count)
{
    return CountStripTriangles(indices, count);
}
int CountTrianglesInStrip(const uint32_t* indices, int count)
{
    return CountStripTriangles(indices, count);
}

void Destripify(const uint32_t* indices, int count, std::vector<uint32_t>& triangles)
{
    if (count < 3)
        return;
    // Reserves count * 3 entries, a little more than the at most count - 2 triangles need.
    triangles.reserve(triangles.size() + static_cast<size_t>(count) * 3);
    for (int i = 0; i + 2 < count; ++i)
    {
        const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a == b || b == c || a == c)
            continue;
        // Odd positions swap the first two indices so every triangle keeps the strip's winding:
        // strip 0 1 2 3 gives (0 1 2) then (2 1 3).
        if (i & 1)
            triangles.insert(triangles.end(), {b, a, c});
        else
            triangles.insert(triangles.end(), {a, b, c});
    }
}

void CalculateNormals(const Vector3f* positions, const uint32_t* triangles, int vertexCount, int triangleCount,
                      Vector3f* normals)
{
    for (int i = 0; i < vertexCount; ++i)
        normals[i] = Vector3f(0, 0, 0);
    for (int t = 0; t < triangleCount; ++t)
    {
        const uint32_t i0 = triangles[t * 3], i1 = triangles[t * 3 + 1], i2 = triangles[t * 3 + 2];
        // The cross product's length is twice the triangle's area, so larger faces weigh more in
        // the sum.
        const Vector3f face = Cross(positions[i1] - positions[i0], positions[i2] - positions[i0]);
        normals[i0] += face;
        normals[i1] += face;
        normals[i2] += face;
    }
    for (int i = 0; i < vertexCount; ++i)
    {
        const float squared = SqrMagnitude(normals[i]);
        // A zero sum stays (0, 0, 0) instead of dividing by zero.
        if (squared > 0.0F)
            normals[i] *= 1.0F / std::sqrt(squared);
    }
}
