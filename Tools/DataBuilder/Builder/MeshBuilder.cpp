#include "Tools/DataBuilder/Builder/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Misc/Font.h"

namespace
{
struct Geometry
{
    std::vector<Vector3f> positions;
    std::vector<Vector3f> normals;
    std::vector<Vector2f> uv;
    std::vector<uint32_t> triangles;
    std::vector<BoneInfluence> boneWeights; // empty, or one per vertex
    std::vector<Matrix4x4f> bindposes;

    // A grid of (columns + 1) x (rows + 1) vertices already added from `first`, row by row from the bottom left
    // as seen from outside: two clockwise triangles per cell.
    void AddGridTriangles(uint32_t first, int columns, int rows)
    {
        const uint32_t stride = static_cast<uint32_t>(columns + 1);
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column)
            {
                const uint32_t bottomLeft = first + static_cast<uint32_t>(row) * stride + static_cast<uint32_t>(column);
                const uint32_t bottomRight = bottomLeft + 1, topLeft = bottomLeft + stride, topRight = topLeft + 1;
                triangles.insert(triangles.end(), {bottomLeft, topRight, bottomRight, topRight, bottomLeft, topLeft});
            }
    }
};

void AddCube(Geometry& g)
{
    const Vector3f normals[6] = {{0, 0, -1}, {0, 0, 1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    for (const Vector3f& normal : normals)
    {
        const Vector3f up = std::fabs(normal.y) > 0.5F ? Vector3f(0, 0, 1) : Vector3f(0, 1, 0);
        const Vector3f right = Cross(up, -normal);
        const uint32_t first = static_cast<uint32_t>(g.positions.size());
        for (int b = 0; b < 2; ++b)
            for (int a = 0; a < 2; ++a)
            {
                g.positions.push_back(normal * 0.5F + right * (a - 0.5F) + up * (b - 0.5F));
                g.normals.push_back(normal);
                g.uv.emplace_back(static_cast<float>(a), static_cast<float>(b));
            }
        g.AddGridTriangles(first, 1, 1);
    }
}

const float kPi = 3.14159265F;
const int kRoundSegments = 24;

// One ring of kRoundSegments + 1 vertices round the y axis (the last repeats the first for the UV seam): at height
// y, radius `radius`, with normals leaning by `latitude` from the horizontal and texture row v.
void AddRing(Geometry& g, float y, float radius, float latitude, float v)
{
    for (int segment = 0; segment <= kRoundSegments; ++segment)
    {
        const float longitude = 2 * kPi * segment / kRoundSegments;
        const Vector3f around(std::cos(longitude), 0.0F, std::sin(longitude));
        g.positions.push_back(around * radius + Vector3f(0, y, 0));
        g.normals.push_back(around * std::cos(latitude) + Vector3f(0, std::sin(latitude), 0));
        g.uv.emplace_back(static_cast<float>(segment) / kRoundSegments, v);
    }
}

void AddSphere(Geometry& g)
{
    const int rings = 16;
    for (int ring = 0; ring <= rings; ++ring)
    {
        const float latitude = -kPi / 2 + kPi * ring / rings;
        AddRing(g, 0.5F * std::sin(latitude), 0.5F * std::cos(latitude), latitude, static_cast<float>(ring) / rings);
    }
    g.AddGridTriangles(0, kRoundSegments, rings);
}

// Radius 0.5 and 2 tall along y: a half sphere of 8 rings at each end of a tube 1 long. Texture rows follow the
// height.
void AddCapsule(Geometry& g)
{
    const int ringsPerCap = 8;
    for (int ring = 0; ring <= 2 * ringsPerCap + 1; ++ring)
    {
        // The equator ring is there twice, at the bottom and at the top of the tube.
        const bool isLower = ring <= ringsPerCap;
        const float latitude = kPi / 2 * static_cast<float>((isLower ? ring : ring - 1) - ringsPerCap) / ringsPerCap;
        const float y = 0.5F * std::sin(latitude) + (isLower ? -0.5F : 0.5F);
        AddRing(g, y, 0.5F * std::cos(latitude), latitude, (y + 1.0F) * 0.5F);
    }
    g.AddGridTriangles(0, kRoundSegments, 2 * ringsPerCap + 1);
}

// Radius 0.5 and 2 tall along y, closed by a disc at each end. A disc is a ring closing to its centre, like a pole
// of the sphere, with its UVs laid flat across it.
void AddCylinder(Geometry& g)
{
    AddRing(g, -1.0F, 0.5F, 0.0F, 0.0F);
    AddRing(g, 1.0F, 0.5F, 0.0F, 1.0F);
    g.AddGridTriangles(0, kRoundSegments, 1);
    for (float y : {-1.0F, 1.0F})
    {
        const uint32_t first = static_cast<uint32_t>(g.positions.size());
        // Rows from the bottom up as seen from outside: the lower disc from its centre out, the upper one inwards.
        const float radii[2] = {y < 0 ? 0.0F : 0.5F, y < 0 ? 0.5F : 0.0F};
        for (float radius : radii)
            AddRing(g, y, radius, y * kPi / 2, 0.0F);
        for (size_t i = first; i < g.positions.size(); ++i)
            g.uv[i] = Vector2f(g.positions[i].x + 0.5F, g.positions[i].z + 0.5F);
        g.AddGridTriangles(first, kRoundSegments, 1);
    }
}

void AddPlane(Geometry& g)
{
    const int cells = 10;
    for (int row = 0; row <= cells; ++row)
        for (int column = 0; column <= cells; ++column)
        {
            g.positions.emplace_back(column - cells * 0.5F, 0.0F, row - cells * 0.5F);
            g.normals.emplace_back(0.0F, 1.0F, 0.0F);
            g.uv.emplace_back(static_cast<float>(column) / cells, static_cast<float>(row) / cells);
        }
    g.AddGridTriangles(0, cells, cells);
}
// A bowl: 16 x 16 units in the xz plane, 17 x 17 vertices, height 0.04 (x² + z²), so that what rolls on it gathers
// in the middle. Normals are the surface's own, from its slope.
void AddTerrain(Geometry& g)
{
    const int cells = 16;
    const float steepness = 0.04F;
    for (int row = 0; row <= cells; ++row)
        for (int column = 0; column <= cells; ++column)
        {
            const float x = column - cells * 0.5F, z = row - cells * 0.5F;
            g.positions.emplace_back(x, steepness * (x * x + z * z), z);
            g.normals.push_back(Normalize(Vector3f(-2.0F * steepness * x, 1.0F, -2.0F * steepness * z)));
            g.uv.emplace_back(static_cast<float>(column) / cells, static_cast<float>(row) / cells);
        }
    g.AddGridTriangles(0, cells, cells);
}

// A square column 0.5 units across and 4 tall, standing on the origin along +y, in 8 segments, skinned to two
// bones: the lower at the origin, the upper at (0, 2, 0). Vertices below 1.5 follow the lower bone, above 2.5 the
// upper, in between both in proportion, so that the column bends smoothly at its middle.
void AddArm(Geometry& g)
{
    const int segments = 8;
    const float halfWidth = 0.25F, height = 4.0F;
    const Vector3f faceNormals[4] = {{0, 0, -1}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}};
    for (const Vector3f& normal : faceNormals)
    {
        const Vector3f right = Cross(Vector3f(0, 1, 0), -normal);
        const uint32_t first = static_cast<uint32_t>(g.positions.size());
        for (int ring = 0; ring <= segments; ++ring)
        {
            const float y = height * ring / segments;
            const float upper = std::clamp(y - 1.5F, 0.0F, 1.0F);
            for (int side = 0; side < 2; ++side)
            {
                g.positions.push_back(normal * halfWidth + right * (side ? halfWidth : -halfWidth) + Vector3f(0, y, 0));
                g.normals.push_back(normal);
                g.uv.emplace_back(static_cast<float>(side), y / height);
                g.boneWeights.push_back(BoneInfluence{{1.0F - upper, upper, 0, 0}, {0, 1, 0, 0}});
            }
        }
        g.AddGridTriangles(first, 1, segments);
    }
    Matrix4x4f lower, upper;
    lower.SetIdentity();
    upper.SetTranslate(Vector3f(0, -2, 0)); // the inverse of the upper bone's pose at rest
    g.bindposes = {lower, upper};
}

Mesh* MakeMesh(const Geometry& geometry)
{
    Mesh* mesh = static_cast<Mesh*>(Produce(ClassID(Mesh), 0, nullptr, kCreateObjectDefault));
    const int count = static_cast<int>(geometry.positions.size());
    mesh->SetVertices(geometry.positions.data(), count);
    mesh->SetNormals(geometry.normals.data(), count);
    mesh->SetUV(geometry.uv.data(), count);
    mesh->SetTriangles(geometry.triangles.data(), static_cast<int>(geometry.triangles.size()), 0);
    if (!geometry.boneWeights.empty())
    {
        mesh->SetBoneWeights(geometry.boneWeights.data(), count);
        mesh->SetBindposes(geometry.bindposes.data(), static_cast<int>(geometry.bindposes.size()));
    }
    mesh->RecalculateBounds();
    return mesh;
}
} // namespace

Mesh* CreateTextMesh(const Font& font, const std::string& text, std::string& error)
{
    if (text.empty())
    {
        error = "a text mesh needs a text";
        return nullptr;
    }
    float width = 0.0F;
    for (char character : text)
        width += font.GetCharacterWidth(static_cast<unsigned char>(character));
    Geometry geometry;
    float pen = -width * 0.5F;
    for (char character : text)
    {
        Rectf vert, uv;
        bool flipped = false;
        font.GetCharacterRenderInfo(static_cast<unsigned char>(character), 0, 0, vert, uv, flipped);
        // The glyph's rectangle is placed from the pen (a negative height runs down); the line's middle is the
        // origin.
        const float left = pen + vert.x, right = left + vert.width;
        const float top = 0.5F + vert.y, bottom = top + vert.height;
        const uint32_t first = static_cast<uint32_t>(geometry.positions.size());
        const float xs[2] = {left, right}, ys[2] = {bottom, top};
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 2; ++column)
            {
                geometry.positions.emplace_back(xs[column], ys[row], 0.0F);
                geometry.normals.emplace_back(0.0F, 0.0F, -1.0F);
                // A glyph stored rotated runs its texture rectangle's axes the other way round.
                const float u = flipped ? row : column, v = flipped ? column : row;
                geometry.uv.emplace_back(uv.x + u * uv.width, uv.y + v * uv.height);
            }
        geometry.AddGridTriangles(first, 1, 1);
        pen += font.GetCharacterWidth(static_cast<unsigned char>(character));
    }
    return MakeMesh(geometry);
}

Mesh* CreatePrimitiveMesh(const std::string& kind, std::string& error)
{
    Geometry geometry;
    if (kind == "cube")
        AddCube(geometry);
    else if (kind == "sphere")
        AddSphere(geometry);
    else if (kind == "capsule")
        AddCapsule(geometry);
    else if (kind == "cylinder")
        AddCylinder(geometry);
    else if (kind == "plane")
        AddPlane(geometry);
    else if (kind == "terrain")
        AddTerrain(geometry);
    else if (kind == "arm")
        AddArm(geometry);
    else
    {
        error = "unknown primitive '" + kind + "' (cube, sphere, capsule, cylinder, plane, terrain or arm)";
        return nullptr;
    }
    return MakeMesh(geometry);
}
