// Mesh cooking: the kit's cooked form of convex and triangle meshes, written to and read from a KitStream.
//   convex:   "KCV1", point count, points (x, y, z floats)           the hull's corners
//   triangle: "KTM1", point count, triangle count, points, indices   three 32-bit indices a triangle
#include <cmath>
#include <cstring>

#include <LinearMath/btConvexHullComputer.h>

#include "Platform/PhysicsKit/PhysicsKit.h"

namespace
{
// Each cooked stream starts with one of these tags, and the readers check it before trusting any
// count.
const uint32_t kConvexTag = 0x3156434B;   // "KCV1"
const uint32_t kTriangleTag = 0x314D544B; // "KTM1"
// A stream claiming more than this is damaged: its counts are not trusted for allocation.
const uint32_t kMaxCookedCount = 1u << 24;

// Copies three floats from the byte offset index times stride; memcpy means the points need no
// float alignment. With a stride of 16, point 3 starts at byte 48, and the size_t cast keeps that
// product from wrapping in 32 bits.
Vector3f PointAt(const KitSimpleMeshDesc& desc, uint32_t index)
{
    float xyz[3];
    memcpy(xyz, static_cast<const char*>(desc.points) + static_cast<size_t>(index) * desc.pointStrideBytes,
           sizeof(xyz));
    return Vector3f(xyz[0], xyz[1], xyz[2]);
}

// The three indices are the first 12 bytes of each stride-sized triangle record.
void TriangleAt(const KitSimpleMeshDesc& desc, uint32_t index, uint32_t out[3])
{
    memcpy(out, static_cast<const char*>(desc.triangles) + static_cast<size_t>(index) * desc.triangleStrideBytes,
           3 * sizeof(uint32_t));
}

void StorePoint(KitStream& stream, const Vector3f& point)
{
    stream.StoreFloat(point.x).StoreFloat(point.y).StoreFloat(point.z);
}

// Resizes before reading, so on false the vector already has count entries. Reads past the data
// give zeros, which are finite, so only NaN or infinite floats make this fail.
bool ReadPoints(const KitStream& stream, uint32_t count, std::vector<Vector3f>& points)
{
    points.resize(count);
    for (Vector3f& point : points)
    {
        point.x = stream.ReadFloat();
        point.y = stream.ReadFloat();
        point.z = stream.ReadFloat();
        if (!IsFinite(point))
            return false;
    }
    return true;
}
} // namespace

bool KitSimpleMeshDesc::IsValid() const
{
    // 12 bytes is the smallest stride that fits three floats or three 32-bit indices.
    if (!points || numVertices == 0 || pointStrideBytes < 12)
        return false;
    if (numTriangles > 0 && (!triangles || triangleStrideBytes < 12))
        return false;
    // Every index must name a point: cooking writes indices unchanged, and ReadCookedTriangleMesh
    // refuses out-of-range ones.
    for (uint32_t i = 0; i < numTriangles; ++i)
    {
        uint32_t triangle[3];
        TriangleAt(*this, i, triangle);
        if (triangle[0] >= numVertices || triangle[1] >= numVertices || triangle[2] >= numVertices)
            return false;
    }
    for (uint32_t i = 0; i < numVertices; ++i)
        if (!IsFinite(PointAt(*this, i)))
            return false;
    return true;
}

bool CookKitConvexMesh(const KitSimpleMeshDesc& desc, KitStream& stream)
{
    if (!desc.IsValid())
        return false;
    std::vector<Vector3f> corners;
    // With the flag, Bullet's hull computer reduces the points to the hull's corners; without it,
    // every point is written as given, including interior ones.
    if (desc.flags & kKitCookComputeConvex)
    {
        std::vector<float> coordinates;
        coordinates.reserve(desc.numVertices * 3);
        for (uint32_t i = 0; i < desc.numVertices; ++i)
        {
            Vector3f point = PointAt(desc, i);
            coordinates.insert(coordinates.end(), {point.x, point.y, point.z});
        }
        btConvexHullComputer hull;
        // The points were packed into a tight float array because the computer takes a single
        // stride; the two zeros ask for no shrinking of the hull.
        hull.compute(coordinates.data(), 3 * sizeof(float), static_cast<int>(desc.numVertices), 0, 0);
        for (int i = 0; i < hull.vertices.size(); ++i)
            corners.emplace_back(hull.vertices[i].x(), hull.vertices[i].y(), hull.vertices[i].z());
    }
    else
    {
        for (uint32_t i = 0; i < desc.numVertices; ++i)
            corners.push_back(PointAt(desc, i));
    }
    // On failure the stream is untouched, since nothing is stored before this check.
    if (corners.empty())
        return false;
    stream.StoreDword(kConvexTag).StoreDword(static_cast<uint32_t>(corners.size()));
    for (const Vector3f& corner : corners)
        StorePoint(stream, corner);
    return true;
}

bool CookKitTriangleMesh(const KitSimpleMeshDesc& desc, KitStream& stream)
{
    if (!desc.IsValid() || desc.numTriangles == 0)
        return false;
    // Points are written unchanged; only the order of the indices can differ from the description.
    stream.StoreDword(kTriangleTag).StoreDword(desc.numVertices).StoreDword(desc.numTriangles);
    for (uint32_t i = 0; i < desc.numVertices; ++i)
        StorePoint(stream, PointAt(desc, i));
    // Flipping swaps the second and third index: (0, 1, 2) is written as (0, 2, 1), which reverses
    // the winding and so the face normal.
    bool flip = (desc.flags & kKitCookFlipNormals) != 0;
    for (uint32_t i = 0; i < desc.numTriangles; ++i)
    {
        uint32_t triangle[3];
        TriangleAt(desc, i, triangle);
        stream.StoreDword(triangle[0])
            .StoreDword(flip ? triangle[2] : triangle[1])
            .StoreDword(flip ? triangle[1] : triangle[2]);
    }
    return true;
}

bool ReadCookedConvexMesh(const KitStream& stream, std::vector<Vector3f>& points)
{
    if (stream.ReadDword() != kConvexTag)
        return false;
    uint32_t count = stream.ReadDword();
    // The 1 << 24 cap (16,777,216) bounds the resize in ReadPoints, so a damaged count cannot
    // request a huge allocation; a zero count is refused as an empty mesh.
    return count > 0 && count <= kMaxCookedCount && ReadPoints(stream, count, points);
}

bool ReadCookedTriangleMesh(const KitStream& stream, std::vector<Vector3f>& points, std::vector<uint32_t>& triangles)
{
    if (stream.ReadDword() != kTriangleTag)
        return false;
    uint32_t pointCount = stream.ReadDword();
    uint32_t triangleCount = stream.ReadDword();
    if (pointCount == 0 || pointCount > kMaxCookedCount || triangleCount == 0 || triangleCount > kMaxCookedCount)
        return false;
    if (!ReadPoints(stream, pointCount, points))
        return false;
    // Taken in size_t; under the cap this is at most 50,331,648 indices.
    triangles.resize(static_cast<size_t>(triangleCount) * 3);
    for (uint32_t& index : triangles)
    {
        index = stream.ReadDword();
        // Checking against the point count just read gives the same guarantee
        // KitSimpleMeshDesc::IsValid gives at cooking time.
        if (index >= pointCount)
            return false;
    }
    return true;
}
