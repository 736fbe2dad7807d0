// Mesh colliders and the mesh's collision data on the recording kit: which kit meshes are cooked, shared and
// released, and what cooking makes of scale, mirroring and lone triangles.
#include <algorithm>
#include <vector>

#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Dynamics/MemoryStream.h"
#include "Runtime/Dynamics/MeshCollider.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/ComponentUtility.h"
#include "Tests/Runtime/Dynamics/PhysicsFixture.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// A tetrahedron: four corners, four faces.
const Vector3f kCorners[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
// Twelve indices, three per face; the tests pass 12 for the whole solid, 6 for the first two
// faces, 3 for one triangle and 0 for none.
const uint32_t kFaces[] = {0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3};

class MeshColliderTest : public PhysicsTest
{
protected:
    // The base teardown runs first, so the game objects holding colliders are gone before their
    // meshes are destroyed here.
    void TearDown() override
    {
        PhysicsTest::TearDown();
        // Looking meshes up by instance ID skips any mesh a test already destroyed, as
        // DestroyingTheMeshTakesTheShapesAndKeepsTheReference does.
        for (int instanceID : m_Meshes)
            if (Object* mesh = InstanceIDToObject(instanceID))
                DestroySingleObject(mesh);
    }

    // Every mesh shares the four corners; only the triangle list varies, and the ID is recorded so
    // teardown can remove it.
    Mesh& NewMesh(const uint32_t* triangles, int indexCount)
    {
        Mesh* mesh = static_cast<Mesh*>(Produce(ClassID(Mesh), 0, nullptr, kCreateObjectDefault));
        m_Meshes.push_back(mesh->GetInstanceID());
        mesh->SetVertices(kCorners, 4);
        mesh->SetTriangles(triangles, indexCount, 0);
        return *mesh;
    }

    // The scale is set on the transform before the collider is added and given the mesh, so the
    // first shape the tests inspect is built at that scale.
    MeshCollider& NewMeshCollider(const char* name, Mesh& mesh, const Vector3f& scale = Vector3f(1, 1, 1))
    {
        GameObject& gameObject = NewObject(name, {});
        Get<Transform>(gameObject).SetLocalScale(scale);
        AddComponentByName(gameObject, "MeshCollider");
        MeshCollider& collider = Get<MeshCollider>(gameObject);
        collider.SetSharedMesh(&mesh);
        return collider;
    }

    // Recorded calls that contain the text.
    size_t Count(const std::string& text) const
    {
        // An empty prefix matches every recorded call; the text is then matched anywhere in a
        // call, so "Mesh(" counts CreateTriangleMesh, CreateConvexMesh and ReleaseTriangleMesh
        // calls alike.
        std::vector<std::string> calls = m_Kit->Matching("");
        return static_cast<size_t>(std::count_if(
            calls.begin(), calls.end(), [&](const std::string& call) { return call.find(text) != std::string::npos; }));
    }

    // Instance IDs rather than pointers, so teardown can tell which meshes still exist.
    std::vector<int> m_Meshes;
};

const KitShapeDesc& DescOf(const Collider& collider)
{
    // Valid only on the recording kit and for a collider that has a shape; any other shape would
    // be misread by the cast.
    return static_cast<const RecordingShape*>(collider.GetShape())->desc;
}

// The triangles and points a stream holds.
void ReadTriangles(MemoryStream& stream, std::vector<Vector3f>& points, std::vector<uint32_t>& triangles)
{
    // Rewinds first so the cooked data is read from its start, wherever the read position was
    // left.
    stream.SetReadPosition(0);
    ASSERT_TRUE(ReadCookedTriangleMesh(stream, points, triangles));
}
} // namespace

TEST_F(MeshColliderTest, UnscaledCollidersShareTheCookedMeshAndScaledOnesCookAndReleaseTheirOwn)
{
    StartPhysics(true);
    Mesh& mesh = NewMesh(kFaces, 12);
    MeshCollider& first = NewMeshCollider("First", mesh);
    MeshCollider& second = NewMeshCollider("Second", mesh);
    ASSERT_NE(first.GetShape(), nullptr);
    EXPECT_EQ(DescOf(first).type, kKitMeshShape);
    EXPECT_EQ(DescOf(first).triangleMesh, mesh.GetSharedTriangleMesh());
    EXPECT_EQ(DescOf(second).triangleMesh, mesh.GetSharedTriangleMesh());
    EXPECT_TRUE(first.UsesSharedKitMesh());
    // Both unscaled colliders point at the mesh's shared triangle mesh, so only one
    // CreateTriangleMesh call is recorded.
    EXPECT_EQ(Count("CreateTriangleMesh"), 1u) << "one cooking for both\n" << Calls();

    MeshCollider& scaled = NewMeshCollider("Scaled", mesh, Vector3f(2, 2, 2));
    ASSERT_NE(scaled.GetShape(), nullptr);
    EXPECT_FALSE(scaled.UsesSharedKitMesh());
    // Corner 1 at (1, 0, 0) under scale 2 becomes (2, 0, 0) in the collider's own cooked mesh.
    EXPECT_EQ(scaled.GetShape()->GetTriangleMesh()->points[1], Vector3f(2, 0, 0)) << "the scale is baked in";
    EXPECT_EQ(Count("CreateTriangleMesh"), 2u) << Calls();

    m_Kit->Clear();
    first.RebuildShape();
    scaled.RebuildShape();
    EXPECT_EQ(Count("CreateTriangleMesh"), 0u) << "a rebuild reuses the kit mesh\n" << Calls();
    // Changing the scale from 2 to 3 cooks one new mesh and releases the old own one; corner 1
    // moves to (3, 0, 0).
    Get<Transform>(scaled.GetGameObject()).SetLocalScale(Vector3f(3, 3, 3));
    EXPECT_EQ(Count("CreateTriangleMesh"), 1u) << "a scale change cooks again\n" << Calls();
    EXPECT_EQ(Count("ReleaseTriangleMesh"), 1u) << Calls();
    EXPECT_EQ(scaled.GetShape()->GetTriangleMesh()->points[1], Vector3f(3, 0, 0));

    m_Kit->Clear();
    // Deactivation drops both shapes, but the shared triangle mesh stays with the Mesh, so just
    // one release is recorded.
    scaled.GetGameObject().Deactivate(kDeactivateByScript);
    first.GetGameObject().Deactivate(kDeactivateByScript);
    EXPECT_EQ(Count("ReleaseTriangleMesh"), 1u) << "only the own kit mesh goes with its shape\n" << Calls();
    EXPECT_NE(mesh.GetSharedTriangleMesh(), nullptr);
}

TEST_F(MeshColliderTest, DestroyingTheMeshTakesTheShapesAndKeepsTheReference)
{
    StartPhysics(true);
    Mesh& mesh = NewMesh(kFaces, 12);
    MeshCollider& shared = NewMeshCollider("Shared", mesh);
    MeshCollider& own = NewMeshCollider("Own", mesh, Vector3f(1, 2, 1));
    const int meshID = mesh.GetInstanceID();
    m_Kit->Clear();
    // Both shapes go with the mesh while the collider keeps pointing at the destroyed mesh's
    // instance ID.
    DestroySingleObject(&mesh);
    EXPECT_EQ(shared.GetShape(), nullptr);
    EXPECT_EQ(own.GetShape(), nullptr);
    EXPECT_EQ(shared.GetSharedMesh().GetInstanceID(), meshID);
    EXPECT_EQ(Count("ReleaseTriangleMesh"), 2u) << "the own kit mesh with its shape, then the shared one\n" << Calls();
}

TEST_F(MeshColliderTest, ConvexSwitchUsesTheSharedHullUnscaledAndCooksAHullScaled)
{
    StartPhysics(true);
    Mesh& mesh = NewMesh(kFaces, 12);
    MeshCollider& unscaled = NewMeshCollider("Unscaled", mesh);
    MeshCollider& scaled = NewMeshCollider("Scaled", mesh, Vector3f(1, 1, 4));
    // The unscaled collider takes the mesh's shared hull; the (1, 1, 4) one cooks its own, in
    // which corner (0, 0, 1) becomes (0, 0, 4).
    unscaled.SetConvex(true);
    scaled.SetConvex(true);
    // Turning smoothing on rebuilds the scaled hull, which is why three CreateConvexMesh calls are
    // expected.
    scaled.SetSmoothSphereCollisions(true);
    EXPECT_EQ(DescOf(unscaled).type, kKitConvexShape);
    EXPECT_EQ(DescOf(unscaled).convexMesh, mesh.GetSharedConvexMesh());
    EXPECT_EQ(DescOf(scaled).type, kKitConvexShape);
    EXPECT_NE(DescOf(scaled).convexMesh, mesh.GetSharedConvexMesh());
    EXPECT_EQ(DescOf(scaled).meshFlags, kKitMeshSmoothSphereCollisions);
    const std::vector<Vector3f>& hull = DescOf(scaled).convexMesh->points;
    EXPECT_NE(std::find(hull.begin(), hull.end(), Vector3f(0, 0, 4)), hull.end()) << "the hull of the scaled points";
    EXPECT_EQ(Count("CreateConvexMesh"), 3u) << "the shared hull, then the scaled one twice (smoothing builds anew)\n"
                                             << Calls();
}

TEST_F(MeshColliderTest, TooFewTrianglesGiveNoShapeAndALoneTriangleIsCookedTwice)
{
    StartPhysics(true);
    // Zero indices: the collider gets no shape, nothing is cooked and nothing is logged.
    Mesh& empty = NewMesh(kFaces, 0);
    LogCapture log;
    MeshCollider& none = NewMeshCollider("None", empty);
    EXPECT_EQ(none.GetShape(), nullptr);
    EXPECT_EQ(Count("CreateTriangleMesh"), 0u);
    EXPECT_TRUE(log.Entries().empty()) << "a mesh without triangles is no error";
    MemoryStream unused(nullptr, 0);
    // Both cooking entry points refuse an empty mesh: the stream cook returns false and the direct
    // one returns null.
    EXPECT_FALSE(empty.CookCollisionMesh(false, Matrix4x4f::identity, kNoScaleTransform, unused));
    EXPECT_EQ(empty.CreateTriangleCollisionMesh(Matrix4x4f::identity, kNoScaleTransform), nullptr);

    Mesh& lone = NewMesh(kFaces, 3);
    MeshCollider& single = NewMeshCollider("Single", lone);
    ASSERT_NE(single.GetShape(), nullptr);
    // The single triangle 0, 2, 1 is written twice into the cooked mesh.
    EXPECT_EQ(single.GetShape()->GetTriangleMesh()->triangles, (std::vector<uint32_t>{0, 2, 1, 0, 2, 1}));
}

TEST_F(MeshColliderTest, CookingBakesScaleIntoPointsAndMirroringFlipsTriangles)
{
    StartPhysics(true);
    // Six indices give the faces {0, 2, 1} and {0, 1, 3}; corner 3 is (0, 0, 1).
    Mesh& mesh = NewMesh(kFaces, 6);
    Matrix4x4f matrix;
    matrix.SetScale(Vector3f(2, 3, 4));
    struct Case
    {
        int kind;
        Vector3f corner3;
        std::vector<uint32_t> triangles;
    };
    // The kind, not the matrix, decides the result: with kNoScaleTransform corner 3 stays (0, 0,
    // 1) despite the (2, 3, 4) scale; a non-uniform kind bakes it to (0, 0, 4); adding the
    // odd-negative flag swaps each face's last two indices, {0, 2, 1} to {0, 1, 2} and {0, 1, 3}
    // to {0, 3, 1}.
    const Case kCases[] = {
        {kNoScaleTransform, Vector3f(0, 0, 1), {0, 2, 1, 0, 1, 3}},
        {kNonUniformScaleTransform, Vector3f(0, 0, 4), {0, 2, 1, 0, 1, 3}},
        {kNonUniformScaleTransform | kOddNegativeScaleTransform, Vector3f(0, 0, 4), {0, 1, 2, 0, 3, 1}},
    };
    for (const Case& c : kCases)
    {
        MemoryStream stream(nullptr, 0);
        ASSERT_TRUE(mesh.CookCollisionMesh(false, matrix, c.kind, stream));
        std::vector<Vector3f> points;
        std::vector<uint32_t> triangles;
        ReadTriangles(stream, points, triangles);
        EXPECT_EQ(points[3], c.corner3) << "kind " << c.kind;
        EXPECT_EQ(triangles, c.triangles) << "kind " << c.kind;
    }
}

TEST_F(MeshColliderTest, EditedMeshIsCollisionDirtyAndCollidersCookTheirOwn)
{
    StartPhysics(true);
    Mesh& mesh = NewMesh(kFaces, 12);
    EXPECT_FALSE(mesh.IsCollisionDirty()) << "nothing shared exists yet";
    MeshCollider& before = NewMeshCollider("Before", mesh);
    EXPECT_TRUE(before.UsesSharedKitMesh());
    const Vector3f moved[] = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 2}};
    // Editing vertices after a shared mesh was cooked marks the mesh dirty, and a later collider
    // cooks its own copy from the moved corners instead of sharing.
    mesh.SetVertices(moved, 4);
    EXPECT_TRUE(mesh.IsCollisionDirty());
    MeshCollider& after = NewMeshCollider("After", mesh);
    EXPECT_FALSE(after.UsesSharedKitMesh());
    EXPECT_EQ(after.GetShape()->GetTriangleMesh()->points[1], Vector3f(2, 0, 0));
    // Restoring the original corners does not clear the flag.
    mesh.SetVertices(kCorners, 4);
    EXPECT_TRUE(mesh.IsCollisionDirty()) << "dirty stays set";
}

TEST_F(MeshColliderTest, UsageFlagsCookBothSharedMeshesOnTheLoadingThreadBeforeAnyColliderAsks)
{
    StartPhysics(true);
    Mesh& mesh = NewMesh(kFaces, 12);
    mesh.SetMeshUsageFlags(Mesh::kCookConvexWhileLoading | Mesh::kCookTrianglesWhileLoading);
    m_Kit->Clear();
    // The threaded half of loading must make no kit mesh calls; both shared meshes are created
    // only by the integrating DidLoad.
    mesh.DidLoadThreaded();
    EXPECT_EQ(Count("Mesh("), 0u) << "the loading thread only cooks\n" << Calls();
    mesh.DidLoad(kDidLoadThreadedAndIntegrated);
    EXPECT_EQ(Count("CreateTriangleMesh(4 triangles)"), 1u) << Calls();
    EXPECT_EQ(Count("CreateConvexMesh(4 points)"), 1u) << Calls();
    EXPECT_FALSE(mesh.IsCollisionDirty()) << "read from a file";
    KitTriangleMesh* shared = mesh.GetSharedTriangleMesh();
    MeshCollider& collider = NewMeshCollider("Collider", mesh);
    EXPECT_EQ(DescOf(collider).triangleMesh, shared);
    // Still two calls: the new collider reuses the shared triangle mesh cooked during loading.
    EXPECT_EQ(Count("Mesh("), 2u) << Calls();
}

TEST_F(MeshColliderTest, MeshColliderOnABodyJoinsItsActor)
{
    StartPhysics(true);
    Mesh& mesh = NewMesh(kFaces, 12);
    MeshCollider& collider = NewMeshCollider("Rock", mesh);
    AddComponentByName(collider.GetGameObject(), "Rigidbody");
    // A convex, unscaled collider on a rigidbody still uses the shared hull and reports that body
    // as its own.
    collider.SetConvex(true);
    ASSERT_NE(collider.GetShape(), nullptr);
    EXPECT_EQ(collider.GetRigidbody(), &Get<Rigidbody>(collider.GetGameObject()));
    EXPECT_TRUE(collider.UsesSharedKitMesh());
}

TEST_F(PhysicsTest, CollidersAndBodiesWithoutATransformBuildNothingAndReport)
{
    StartPhysics(true);
    LogCapture log;
    // The game object is produced bare, without the Transform that NewObject always adds.
    GameObject& damaged = *static_cast<GameObject*>(Produce(ClassID(GameObject), 0, nullptr, kCreateObjectDefault));
    damaged.Reset();
    damaged.SetName("Damaged");
    m_Objects.push_back(damaged.GetInstanceID());
    for (int classID : {ClassID(SphereCollider), ClassID(Rigidbody), ClassID(MeshCollider)})
    {
        Object* component = Produce(classID, 0, nullptr, kCreateObjectDefault);
        component->Reset();
        // Components go in through AddComponentInternal, which lets a collider and a rigidbody sit
        // on an object with no Transform.
        damaged.AddComponentInternal(static_cast<Component*>(component));
    }
    damaged.Activate();
    EXPECT_EQ(Get<SphereCollider>(damaged).GetShape(), nullptr);
    EXPECT_EQ(Get<Rigidbody>(damaged).GetActor(), nullptr);
    EXPECT_TRUE(log.Contains("A collider without a Transform gets no shape in the physics scene"));
    EXPECT_TRUE(log.Contains("A rigidbody without a Transform gets no body in the physics scene"));
    // Stepping a scene that holds such components must go through without failing.
    Step(2);

    log.Clear();
    Rigidbody& loose = *static_cast<Rigidbody*>(Produce(ClassID(Rigidbody), 0, nullptr, kCreateObjectDefault));
    loose.Reset();
    // A rigidbody loaded with no game object at all logs once and gets no actor; it is destroyed
    // by hand because m_Objects does not hold it.
    loose.DidLoad(kDidLoadThreadedAndIntegrated);
    EXPECT_EQ(loose.GetActor(), nullptr) << "nor does one without a game object";
    EXPECT_EQ(log.Count(), 1u);
    DestroySingleObject(&loose);
}
