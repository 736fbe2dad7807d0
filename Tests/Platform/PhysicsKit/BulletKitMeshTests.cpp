// The kit on Bullet: cooking convex and triangle meshes, and shapes made of them.
#include <cmath>

#include "Runtime/Dynamics/MemoryStream.h"
#include "Tests/Platform/PhysicsKit/BulletKitFixture.h"

namespace
{
// A flat 4 × 4 m square of two triangles at y = 0, facing up.
const float kSquarePoints[] = {-2, 0, -2, 2, 0, -2, 2, 0, 2, -2, 0, 2};
// Indices into kSquarePoints. Triangle 0 (corners 0,2,1) covers the half where x ≥ z, and triangle
// 1 (corners 0,3,2) covers z ≥ x. The winding 0,2,1 gives an upward cross product (0,16,0).
const uint32_t kSquareTriangles[] = {0, 2, 1, 0, 3, 2};

// The corners of a unit cube, and a point in its middle that the hull drops.
const float kCubePoints[] = {-0.5F, -0.5F, -0.5F, 0.5F,  -0.5F, -0.5F, 0.5F, 0.5F,  -0.5F,
                             -0.5F, 0.5F,  -0.5F, -0.5F, -0.5F, 0.5F,  0.5F, -0.5F, 0.5F,
                             0.5F,  0.5F,  0.5F,  -0.5F, 0.5F,  0.5F,  0.0F, 0.0F,  0.0F};

// The description stores the caller's pointers, so the arrays must stay alive for as long as the
// description is used.
KitSimpleMeshDesc MeshDesc(const float* points, uint32_t pointCount, const uint32_t* triangles, uint32_t triangleCount)
{
    KitSimpleMeshDesc desc;
    desc.numVertices = pointCount;
    desc.numTriangles = triangleCount;
    desc.points = points;
    desc.triangles = triangles;
    return desc;
}
} // namespace

TEST_F(BulletKitTest, ConvexCookingKeepsTheHullAndTheSDKReadsItBack)
{
    // Nine points and no triangles; the flag asks the cooker to build the hull from the points
    // alone.
    KitSimpleMeshDesc desc = MeshDesc(kCubePoints, 9, nullptr, 0);
    desc.flags = kKitCookComputeConvex;
    // The stream starts empty. Cooking writes into it, and CreateConvexMesh reads the same stream
    // back.
    MemoryStream stream(nullptr, 0);
    ASSERT_TRUE(CookKitConvexMesh(desc, stream));
    KitConvexMesh* hull = m_SDK->CreateConvexMesh(stream);
    ASSERT_NE(hull, nullptr);
    EXPECT_EQ(hull->points.size(), 8u) << "the middle point is not a corner";

    KitShapeDesc shape;
    shape.type = kKitConvexShape;
    shape.convexMesh = hull;
    KitActor* box = AddBody({shape}, Vector3f(0, 3, 0));
    AddFloor();
    Step(120);
    // A unit cube resting on the floor has its centre 0.5 above the floor.
    EXPECT_NEAR(box->GetGlobalPosition().y, 0.5F, 0.05F);
    // The cube spans y 0 to 1. A sphere at y 1.2 with radius 0.25 reaches down to 0.95 and
    // overlaps. At (0.8,1.8) the nearest cube point is (0.5,1,0), about 0.85 away, so that sphere
    // misses.
    EXPECT_TRUE(box->GetShapes()[0]->CheckOverlapSphere(Vector3f(0, 1.2F, 0), 0.25F));
    EXPECT_FALSE(box->GetShapes()[0]->CheckOverlapSphere(Vector3f(0.8F, 1.8F, 0), 0.25F));
    // The actor whose shape uses the hull is released before the hull.
    m_Scene->ReleaseActor(*box);
    m_SDK->ReleaseConvexMesh(*hull);
}

TEST_F(BulletKitTest, TriangleMeshesStopBodiesAndNameTheTriangleARayHits)
{
    MemoryStream stream(nullptr, 0);
    ASSERT_TRUE(CookKitTriangleMesh(MeshDesc(kSquarePoints, 4, kSquareTriangles, 2), stream));
    KitTriangleMesh* mesh = m_SDK->CreateTriangleMesh(stream);
    ASSERT_NE(mesh, nullptr);
    KitShapeDesc ground;
    ground.type = kKitMeshShape;
    ground.triangleMesh = mesh;
    KitActor* terrain = AddStatic(ground, Vector3f::zero);
    ASSERT_NE(terrain, nullptr);

    KitRaycastHit hit;
    // The ray drops from y = 5 onto the plane at y = 0, a distance of 5. The point (1.5, -1) has x
    // > z, so it lies in triangle 0.
    ASSERT_EQ(m_Scene->RaycastClosestShape(Down(Vector3f(1.5F, 5, -1)), kKitAllShapes, hit, 0xFFFFFFFF, 100.0F, 0),
              terrain->GetShapes()[0]);
    EXPECT_NEAR(hit.distance, 5.0F, 1e-3F);
    EXPECT_EQ(hit.faceID, 0u);
    EXPECT_GE(hit.u, 0.0F);
    EXPECT_LE(hit.u + hit.v, 1.0F + 1e-4F);
    // The point (-1.5, 1) has z > x, so it lies in triangle 1.
    ASSERT_NE(m_Scene->RaycastClosestShape(Down(Vector3f(-1.5F, 5, 1)), kKitAllShapes, hit, 0xFFFFFFFF, 100.0F, 0),
              nullptr);
    EXPECT_EQ(hit.faceID, 1u);

    KitActor* ball = AddBody({Sphere(0.5F)}, Vector3f(0, 2, 0));
    Step(120);
    EXPECT_NEAR(ball->GetGlobalPosition().y, 0.5F, 0.05F);
    // A radius 0.5 sphere centred 0.4 above the plane dips 0.1 below it. Centred 0.6 above, it
    // stays 0.1 clear.
    EXPECT_TRUE(terrain->GetShapes()[0]->CheckOverlapSphere(Vector3f(1, 0.4F, 1), 0.5F));
    EXPECT_FALSE(terrain->GetShapes()[0]->CheckOverlapSphere(Vector3f(1, 0.6F, 1), 0.5F));
}

TEST_F(BulletKitTest, FlippedCookingTurnsTheTrianglesAndDamagedStreamsMakeNoMesh)
{
    KitSimpleMeshDesc desc = MeshDesc(kSquarePoints, 4, kSquareTriangles, 2);
    // Flipping swaps the last two indices of each triangle: {0,2,1, 0,3,2} becomes {0,1,2, 0,2,3}.
    desc.flags = kKitCookFlipNormals;
    MemoryStream stream(nullptr, 0);
    ASSERT_TRUE(CookKitTriangleMesh(desc, stream));
    std::vector<Vector3f> points;
    std::vector<uint32_t> triangles;
    ASSERT_TRUE(ReadCookedTriangleMesh(stream, points, triangles));
    EXPECT_EQ(triangles, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));

    // Index 7 points past the 4 vertices, so cooking fails and writes nothing to the stream.
    const uint32_t outOfRange[] = {0, 2, 7};
    MemoryStream refused(nullptr, 0);
    EXPECT_FALSE(CookKitTriangleMesh(MeshDesc(kSquarePoints, 4, outOfRange, 1), refused));
    EXPECT_EQ(refused.GetLength(), 0u);

    MemoryStream empty(nullptr, 0);
    EXPECT_EQ(m_SDK->CreateTriangleMesh(empty), nullptr);
    // A header followed by bytes that do not form a complete mesh must yield no mesh.
    unsigned char damaged[64] = {'K', 'T', 'M', '1', 0xFF, 0xFF, 0xFF, 0x7F};
    MemoryStream truncated(damaged, sizeof(damaged));
    EXPECT_EQ(m_SDK->CreateTriangleMesh(truncated), nullptr);
}
