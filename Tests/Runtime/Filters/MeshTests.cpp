/*
 * Checks how Mesh edits are checked and applied: vertex count limits and how channels follow a new
 * count, the order in which bad indices are refused, submeshes kept packed together when one
 * changes, strip conversion, area-weighted normals, and transformed copies. The fixture works like
 * the storage tests, with Make recording meshes for TearDown and MakeQuad building a unit quad
 * with UVs. Indices collects one submesh's indices through AppendTriangles.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/TriangleStrips.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Tests/Runtime/Misc/AssetsTestSupport.h"
#include "Tests/Runtime/Serialize/ObjectTestSupport.h"
#include "Tests/Support/LogCapture.h"

namespace
{
class MeshTest : public ::testing::Test
{
protected:
    void SetUp() override { SetUpEngineClassesOnce(); }
    void TearDown() override
    {
        for (Mesh* mesh : m_Made)
            DestroySingleObject(mesh);
    }
    Mesh* Make()
    {
        m_Made.push_back(CreateTestObject<Mesh>());
        return m_Made.back();
    }
    // A quad of two triangles in the xy plane, with UVs.
    Mesh* MakeQuad()
    {
        Mesh* mesh = Make();
        const Vector3f vertices[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        const Vector2f uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        // Two triangles, (0, 1, 2) and (0, 2, 3), both facing +z.
        const uint32_t triangles[6] = {0, 1, 2, 0, 2, 3};
        EXPECT_TRUE(mesh->SetVertices(vertices, 4));
        EXPECT_TRUE(mesh->SetUV(uv, 4));
        EXPECT_TRUE(mesh->SetTriangles(triangles, 6, 0));
        return mesh;
    }

    LogCapture log;
    std::vector<Mesh*> m_Made;
};

std::vector<uint32_t> Indices(const Mesh& mesh, int submesh)
{
    std::vector<uint32_t> list;
    // The list starts empty, so it holds only this submesh's indices.
    mesh.AppendTriangles(submesh, list);
    return list;
}
} // namespace

TEST_F(MeshTest, NewMeshesHaveOneEmptySubmeshAndNoVertexBuffer)
{
    Mesh* mesh = Make();
    EXPECT_EQ(mesh->GetSubMeshCount(), 1);
    EXPECT_EQ(mesh->GetSubMesh(0).indexCount, 0u);
    EXPECT_EQ(mesh->GetVertexCount(), 0);
    EXPECT_EQ(mesh->GetBounds().GetExtent(), Vector3f(0, 0, 0));
    uint32_t missing = 0;
    // With no vertices there is no shared vertex buffer to return.
    EXPECT_EQ(mesh->GetSharedVBO(1, missing), nullptr);
}

TEST_F(MeshTest, VertexCountsAreLimitedAndChannelsFollowThem)
{
    Mesh* mesh = Make();
    std::vector<Vector3f> many(65536, Vector3f(1, 2, 3));
    EXPECT_TRUE(mesh->SetVertices(many.data(), 65535));
    // 65535 vertices are accepted and 65536 refused; the refused call leaves the count at 65535.
    EXPECT_FALSE(mesh->SetVertices(many.data(), 65536));
    EXPECT_TRUE(log.Contains("Mesh.vertices is too large. A mesh may not have more than 65000 vertices."));
    EXPECT_EQ(mesh->GetVertexCount(), 65535);

    Mesh* quad = MakeQuad();
    const ColorRGBAf red(1, 0, 0, 1);
    const std::vector<ColorRGBAf> colors(4, red);
    ASSERT_TRUE(quad->SetColors(colors.data(), 4));
    const Vector3f five[5] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {9, 9, 9}};
    // Growing to 5 vertices pads the filled channels: the new UV is (0, 0) and the new color
    // white.
    ASSERT_TRUE(quad->SetVertices(five, 5));
    EXPECT_EQ(quad->GetUV()[4], Vector2f(0, 0));
    EXPECT_EQ(quad->GetColors()[4], ColorRGBA32(255, 255, 255, 255));
    EXPECT_TRUE(quad->GetNormals().empty()) << "empty channels stay empty";
    EXPECT_EQ(quad->GetBounds().GetExtent(), Vector3f(0.5F, 0.5F, 0)) << "only the first positions set the bounds";

    log.Clear();
    // Refused as too small; the vertex count stays 5.
    EXPECT_FALSE(quad->SetVertices(five, 3));
    EXPECT_TRUE(log.Contains("Mesh.vertices is too small."));
    EXPECT_EQ(quad->GetVertexCount(), 5);

    const Vector2f uv[2] = {};
    // A UV array of 2 against 5 vertices is refused and the old UVs stay.
    EXPECT_FALSE(quad->SetUV(uv, 2));
    EXPECT_TRUE(log.Contains("Mesh.uv is out of bounds."));
    EXPECT_EQ(quad->GetUV().size(), 5u);
    EXPECT_TRUE(quad->SetUV(nullptr, 0));
    EXPECT_TRUE(quad->GetUV().empty());
}

TEST_F(MeshTest, IndicesAreRefusedInOrderAndSubmeshesStayContiguous)
{
    Mesh* mesh = MakeQuad();
    const uint32_t four[4] = {0, 1, 2, 3};
    const uint32_t outside[3] = {0, 1, 4};
    struct Case
    {
        const uint32_t* indices;
        int count, submesh, flags;
        const char* message;
    };
    // Each case passes every earlier check and fails exactly one; for example, four has in-range
    // indices but a count of 4, not a multiple of 3.
    const Case kCases[] = {
        {nullptr, 3, 0, 0, "failed setting triangles. triangles is NULL"},
        {four, 3, 1, 0, "Failed setting triangles. Submesh index is out of bounds."},
        {four, 4, 0, 0, "Failed setting triangles. The number of supplied triangle indices must be a multiple of 3."},
        {outside, 3, 0, 0, "Failed setting triangles. Some indices are referencing out of bounds vertices."},
    };
    for (const Case& c : kCases)
    {
        log.Clear();
        EXPECT_FALSE(mesh->SetIndices(c.indices, c.count, c.submesh, c.flags));
        EXPECT_TRUE(log.Contains(c.message)) << c.message;
    }
    // After all refusals submesh 0 still has its 6 indices.
    EXPECT_EQ(mesh->GetSubMesh(0).indexCount, 6u);

    mesh->SetSubMeshCount(3);
    ASSERT_EQ(mesh->GetSubMeshCount(), 3);
    // New submeshes start at byte 12, the end of submesh 0's six 2-byte indices.
    EXPECT_EQ(mesh->GetSubMesh(1).firstByte, 12u);
    EXPECT_EQ(mesh->GetSubMesh(2).firstByte, 12u);
    ASSERT_TRUE(mesh->SetTriangles(four, 3, 2));
    ASSERT_TRUE(mesh->SetTriangles(four, 3, 0));
    EXPECT_EQ(mesh->GetSubMesh(2).firstByte, 6u) << "moved down by the three indices submesh 0 lost";
    EXPECT_EQ(Indices(*mesh, 2), std::vector<uint32_t>({0, 1, 2}));

    // Strips take any count; submesh ranges and bounds follow the indices.
    const uint32_t strip[6] = {0, 1, 2, 2, 3, 1};
    // Strip (0,1,2,2,3,1) gives (0,1,2), two degenerate triangles and (2,3,1), so 2 triangles over
    // vertices 0 to 3.
    ASSERT_TRUE(mesh->SetTriangles(strip, 6, 1, true));
    EXPECT_EQ(mesh->GetSubMesh(1).triangleCount, 2u);
    EXPECT_EQ(mesh->GetSubMesh(1).isTriStrip, 2u);
    EXPECT_EQ(mesh->GetSubMesh(1).firstVertex, 0u);
    EXPECT_EQ(mesh->GetSubMesh(1).vertexCount, 4u);
    // With no submeshes there are no indices, and submesh 0 no longer exists.
    mesh->SetSubMeshCount(0);
    EXPECT_EQ(mesh->GetTotalIndexCount(), 0);
    std::vector<uint32_t> none;
    EXPECT_EQ(mesh->GetTriangles(none), 0);
    log.Clear();
    mesh->AppendTriangles(0, none);
    EXPECT_TRUE(log.Contains("Failed getting triangles. Submesh index is out of bounds."));
}

TEST(TriangleStrips, DegenerateTrianglesAreSkippedAndOddOnesTurned)
{
    struct Case
    {
        std::vector<uint32_t> strip;
        std::vector<uint32_t> list;
    };
    // In {0,1,2,3} the odd triangle (1,2,3) becomes (2,1,3); in the second strip the two
    // degenerates are skipped and the odd (2,3,4) becomes (3,2,4); two indices give nothing.
    const Case kCases[] = {{{0, 1, 2, 3}, {0, 1, 2, 2, 1, 3}}, {{0, 1, 2, 2, 3, 4}, {0, 1, 2, 3, 2, 4}}, {{0, 1}, {}}};
    for (const Case& c : kCases)
    {
        std::vector<uint32_t> list;
        Destripify(c.strip.data(), static_cast<int>(c.strip.size()), list);
        EXPECT_EQ(list, c.list);
        EXPECT_EQ(CountTrianglesInStrip(c.strip.data(), static_cast<int>(c.strip.size())),
                  static_cast<int>(c.list.size() / 3));
    }
}

TEST(TriangleStrips, NormalsWeighFacesByAreaAndLeaveUnusedVerticesZero)
{
    // Triangle 0 1 2 in the xy plane (area 1) and 0 2 3 tilted (area 2), sharing the edge 0-2; vertex 4 unused;
    // 5 6 7 collinear.
    const Vector3f positions[8] = {{0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {0, 0, 4},
                                   {5, 5, 5}, {0, 0, 0}, {1, 1, 1}, {2, 2, 2}};
    const uint32_t triangles[9] = {0, 1, 2, 0, 2, 3, 5, 6, 7};
    Vector3f normals[8];
    // 8 vertices and 3 triangles; each face adds its cross product, whose length is twice its
    // area.
    CalculateNormals(positions, triangles, 8, 3, normals);
    EXPECT_EQ(normals[4], Vector3f(0, 0, 0));
    // Vertex 6 lies only in the collinear triangle, whose cross product is zero.
    EXPECT_EQ(normals[6], Vector3f(0, 0, 0));
    // Face normals (0, 0, 2) and (4, 0, 0): the shared vertex leans 2 : 1 towards the larger face.
    const Vector3f expected = Normalize(Vector3f(4, 0, 2));
    EXPECT_NEAR(normals[0].x, expected.x, 1e-6);
    EXPECT_NEAR(normals[0].z, expected.z, 1e-6);
    // Vertex 1 lies only in the flat triangle, so its normal is +z.
    EXPECT_NEAR(normals[1].z, 1.0F, 1e-6);
}

TEST_F(MeshTest, NormalsBoundsAndTransformedCopies)
{
    Mesh* quad = MakeQuad();
    quad->RecalculateNormals();
    ASSERT_EQ(quad->GetNormals().size(), 4u);
    EXPECT_NEAR(quad->GetNormals()[0].z, 1.0F, 1e-6);
    // The submesh's own box centres on the quad.
    EXPECT_EQ(quad->GetSubMesh(0).localAABB.GetCenter(), Vector3f(0.5F, 0.5F, 0));

    Mesh* copy = Make();
    Matrix4x4f scale;
    scale.SetScale(Vector3f(2, 2, 2));
    copy->CopyTransformed(*quad, scale);
    // The scale by 2 moves vertex 2 from (1, 1, 0) to (2, 2, 0).
    EXPECT_EQ(copy->GetVertices()[2], Vector3f(2, 2, 0));
    EXPECT_EQ(copy->GetBounds().GetExtent(), Vector3f(0.5F, 0.5F, 0)) << "the source's box is kept";
    EXPECT_NEAR(copy->GetNormals()[0].z, 1.0F, 1e-6);
    EXPECT_EQ(Indices(*copy, 0), Indices(*quad, 0));
}
