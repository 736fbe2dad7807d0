// Colliders on the recording kit: where shapes live, their sizes, poses, flags and queries.
#include <cfloat>
#include <cmath>

#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/CapsuleCollider.h"
#include "Runtime/Dynamics/CharacterController.h"
#include "Runtime/Dynamics/Joint.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/RaycastHit.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/ComponentUtility.h"
#include "Tests/Runtime/Dynamics/PhysicsFixture.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Reads the collider's shape as the recording kit's shape. The collider must have a shape when
// this is called.
const RecordingShape& ShapeOf(const Collider& collider)
{
    return *static_cast<const RecordingShape*>(collider.GetShape());
}
} // namespace

TEST_F(PhysicsTest, StaticBoxGetsAnActorOfItsOwnPlacedByTheTransformAndCentre)
{
    StartPhysics(true);
    // The log is cleared before the box is made, so the count below covers only this box's actor.
    m_Kit->Clear();
    GameObject& box = NewObject("Box", {"BoxCollider"}, Vector3f(1, 2, 3));
    BoxCollider& collider = Get<BoxCollider>(box);
    ASSERT_NE(collider.GetShape(), nullptr);
    EXPECT_EQ(ShapeOf(collider).desc.type, kKitBoxShape);
    // The default box is one unit on a side, so its half extents are 0.5.
    EXPECT_EQ(ShapeOf(collider).desc.dimensions, Vector3f(0.5F, 0.5F, 0.5F));
    EXPECT_EQ(collider.GetShape()->userData, &collider);
    // A null actor userData marks an actor with no body behind it.
    EXPECT_EQ(collider.GetShape()->GetActor().userData, nullptr) << "a static actor has no body";
    EXPECT_EQ(collider.GetRigidbody(), nullptr);
    collider.SetCenter(Vector3f(0, 1, 0));
    // The transform's (1, 2, 3) plus the centre (0, 1, 0) gives (1, 3, 3).
    EXPECT_EQ(collider.GetShape()->GetGlobalPose().position, Vector3f(1, 3, 3));
    // Exactly one static actor was made, so the centre change moved the existing shape rather than
    // making a second actor.
    EXPECT_EQ(m_Kit->Count("scene4.CreateActor(static, 1 shapes)"), 1u) << Calls();
}

TEST_F(PhysicsTest, PrimitiveSizesFollowTheWorldScale)
{
    StartPhysics(true);
    struct Case
    {
        const char* component;
        Vector3f scale;
        Vector3f expected; // box: half extents; sphere: (radius, 0, 0); capsule: (radius, height, 0)
        void (*configure)(GameObject&);
    };
    // Box: the size (2, 4, 6) times the scale, with the sign dropped, and then halved, gives (1,
    // 2, 6). Sphere: 0.5 × the largest scale, 3, gives 1.5. A zero scale is floored at 0.00001.
    // Capsule: the default height 1 less both radii is 1 − 2 × 0.5 = 0, floored. Height 3 gives 3
    // − 1 = 2. Along x with scale 2, the radius is 0.5 × 2 = 1 and the height is 2 − 2 = 0,
    // floored. A radius of −0.5 is floored, while the height becomes 1 − 2 × (−0.5) = 2.
    const Case kCases[] = {
        {"BoxCollider", Vector3f(1, -1, 2), Vector3f(1, 2, 6),
         [](GameObject& o) { FindComponentOfClass<BoxCollider>(o)->SetSize(Vector3f(2, 4, 6)); }},
        {"SphereCollider", Vector3f(1, 3, 2), Vector3f(1.5F, 0, 0), nullptr},
        {"SphereCollider", Vector3f(0, 0, 0), Vector3f(0.00001F, 0, 0), nullptr},
        {"CapsuleCollider", Vector3f(1, 1, 1), Vector3f(0.5F, 0.00001F, 0), nullptr},
        {"CapsuleCollider", Vector3f(1, 1, 1), Vector3f(0.5F, 2, 0),
         [](GameObject& o) { FindComponentOfClass<CapsuleCollider>(o)->SetHeight(3); }},
        {"CapsuleCollider", Vector3f(2, 1, 1), Vector3f(1, 0.00001F, 0),
         [](GameObject& o) { FindComponentOfClass<CapsuleCollider>(o)->SetDirection(0); }},
        {"CapsuleCollider", Vector3f(1, 1, 1), Vector3f(0.00001F, 2, 0),
         [](GameObject& o) { FindComponentOfClass<CapsuleCollider>(o)->SetRadius(-0.5F); }},
    };
    for (const Case& c : kCases)
    {
        // Each case gets a new object, so earlier cases leave nothing behind on it.
        GameObject& object = NewObject("Shape", {c.component});
        Get<Transform>(object).SetLocalScale(c.scale);
        // Cases without a configure function keep the component's default sizes.
        if (c.configure)
            c.configure(object);
        const RecordingShape& shape = ShapeOf(*FindComponentOfClass<Collider>(object));
        // Packs whichever fields hold the size for this shape type into one vector, so that every
        // case can be compared the same way.
        Vector3f size = shape.desc.type == kKitBoxShape      ? shape.desc.dimensions
                        : shape.desc.type == kKitSphereShape ? Vector3f(shape.desc.radius, 0, 0)
                                                             : Vector3f(shape.desc.radius, shape.desc.height, 0);
        EXPECT_TRUE(CompareApproximately(size, c.expected, 1e-6F))
            << c.component << " scale " << c.scale.x << "," << c.scale.y << "," << c.scale.z << " gives " << size.x
            << "," << size.y << "," << size.z;
    }
}

// Colliders, character controllers and joints added to a game object with a mesh fit themselves to its bounds:
// here a box from (-1, 0, -0.5) to (3, 2, 0.5), centre (1, 1, 0), extents (2, 1, 0.5).
TEST_F(PhysicsTest, ComponentsAddedToAnObjectFitItsBounds)
{
    StartPhysics(true);
    // The mesh is made directly and is not owned by any game object, which is why the test
    // destroys it at the end.
    Mesh* mesh = static_cast<Mesh*>(Produce(ClassID(Mesh), 0, nullptr, kCreateObjectDefault));
    const Vector3f corners[] = {{-1, 0, -0.5F}, {3, 2, 0.5F}};
    mesh->SetVertices(corners, 2);
    // Each component gets its own new object that carries the same mesh, so no fitting sees a
    // collider left over from an earlier one.
    auto withMesh = [&](Mesh* shape) -> GameObject&
    {
        GameObject& object = NewObject("Fitted", {"MeshFilter"});
        Get<MeshFilter>(object).SetMesh(shape);
        return object;
    };

    BoxCollider& box = *static_cast<BoxCollider*>(AddComponentByName(withMesh(mesh), "BoxCollider"));
    // The size is twice the extents, (2, 1, 0.5) × 2 = (4, 2, 1), and the centre is the bounds'
    // centre.
    EXPECT_EQ(box.GetSize(), Vector3f(4, 2, 1));
    EXPECT_EQ(box.GetCenter(), Vector3f(1, 1, 0));
    SphereCollider& sphere = *static_cast<SphereCollider*>(AddComponentByName(withMesh(mesh), "SphereCollider"));
    // The radius 2 is the largest extent, the x extent.
    EXPECT_EQ(sphere.GetRadius(), 2.0F);
    EXPECT_EQ(sphere.GetCenter(), Vector3f(1, 1, 0));
    CapsuleCollider& capsule = *static_cast<CapsuleCollider*>(AddComponentByName(withMesh(mesh), "CapsuleCollider"));
    // The radius is 2 and the height is twice the y extent, 2 × 1, on the y axis (direction 1).
    EXPECT_EQ(capsule.GetRadius(), 2.0F);
    EXPECT_EQ(capsule.GetHeight(), 2.0F);
    EXPECT_EQ(capsule.GetCenter(), Vector3f(1, 1, 0));
    EXPECT_EQ(capsule.GetDirection(), 1);
    // The controller's capsule stays round the origin and reaches the far corner (3, 2, 0.5).
    auto& controller = *static_cast<CharacterController*>(AddComponentByName(withMesh(mesh), "CharacterController"));
    EXPECT_EQ(controller.GetRadius(), 3.0F);
    EXPECT_EQ(controller.GetHeight(), 4.0F);
    EXPECT_EQ(controller.GetCenter(), Vector3f::zero);
    // A joint's anchor goes to the top of the bounds on the local y axis.
    auto& hinge = *static_cast<Joint*>(AddComponentByName(withMesh(mesh), "HingeJoint"));
    EXPECT_EQ(hinge.GetAnchor(), Vector3f(0, 2, 0));
    // The axis stays at (1, 0, 0).
    EXPECT_EQ(hinge.GetAxis(), Vector3f(1, 0, 0));

    // Bounds of no size (a one-vertex mesh at (1, 2, 3)) are fitted to like any others, without a report.
    LogCapture log;
    Mesh* point = static_cast<Mesh*>(Produce(ClassID(Mesh), 0, nullptr, kCreateObjectDefault));
    const Vector3f vertex[] = {{1, 2, 3}};
    point->SetVertices(vertex, 1);
    BoxCollider& flatBox = *static_cast<BoxCollider*>(AddComponentByName(withMesh(point), "BoxCollider"));
    // One vertex gives zero extents, so the size is zero and the centre is the vertex itself.
    EXPECT_EQ(flatBox.GetSize(), Vector3f::zero);
    EXPECT_EQ(flatBox.GetCenter(), Vector3f(1, 2, 3));
    SphereCollider& dot = *static_cast<SphereCollider*>(AddComponentByName(withMesh(point), "SphereCollider"));
    EXPECT_EQ(dot.GetRadius(), 0.0F);
    EXPECT_EQ(dot.GetCenter(), Vector3f(1, 2, 3));
    auto& thin = *static_cast<CapsuleCollider*>(AddComponentByName(withMesh(point), "CapsuleCollider"));
    EXPECT_EQ(thin.GetRadius(), 0.0F);
    EXPECT_EQ(thin.GetHeight(), 0.0F);
    auto& reaching = *static_cast<CharacterController*>(AddComponentByName(withMesh(point), "CharacterController"));
    // The point at (1, 2, 3) gives the controller the same radius 3 and height 4 as the box did.
    EXPECT_EQ(reaching.GetRadius(), 3.0F);
    EXPECT_EQ(reaching.GetHeight(), 4.0F);
    // The anchor is (0, 2, 0) again, because the point's y is 2, the same top as the box had.
    EXPECT_EQ(static_cast<Joint*>(AddComponentByName(withMesh(point), "HingeJoint"))->GetAnchor(), Vector3f(0, 2, 0));
    EXPECT_EQ(log.Console(), "");

    // Without a mesh, the defaults; with bounds that are not finite too, reported.
    EXPECT_EQ(static_cast<BoxCollider*>(AddComponentByName(NewObject("Bare", {}), "BoxCollider"))->GetSize(),
              Vector3f(1, 1, 1));
    // An object with no mesh keeps the defaults and makes no report.
    EXPECT_EQ(log.Console(), "");
    Mesh* huge = static_cast<Mesh*>(Produce(ClassID(Mesh), 0, nullptr, kCreateObjectDefault));
    // The span from −3e38 to 3e38 is larger than the largest float, so these bounds are not
    // finite.
    const Vector3f farCorners[] = {{-3e38F, 0, 0}, {3e38F, 1, 1}};
    huge->SetVertices(farCorners, 2);
    // The capsule keeps its default height of 1 and a report names the object and the component.
    EXPECT_EQ(static_cast<CapsuleCollider*>(AddComponentByName(withMesh(huge), "CapsuleCollider"))->GetHeight(), 1.0F);
    EXPECT_TRUE(log.Contains("The bounds of 'Fitted' are not finite: its CapsuleCollider keeps its default size"))
        << log.Console();
    // The joint keeps its default anchor at zero and makes its own report.
    EXPECT_EQ(static_cast<Joint*>(AddComponentByName(withMesh(huge), "HingeJoint"))->GetAnchor(), Vector3f::zero);
    EXPECT_TRUE(log.Contains("The bounds of 'Fitted' are not finite: its HingeJoint keeps its default anchor"))
        << log.Console();
    // The three meshes made here are not owned by any game object, so they are destroyed by hand.
    for (Mesh* made : {mesh, point, huge})
        DestroySingleObject(made);
}

TEST_F(PhysicsTest, IllegalSizesReportAndLeaveNoShape)
{
    StartPhysics(true);
    LogCapture log;
    GameObject& box = NewObject("Box", {"BoxCollider"});
    // A NaN size only causes a failure when the shape is rebuilt, which the next line forces.
    Get<BoxCollider>(box).SetSize(Vector3f(NAN, 1, 1));
    Get<BoxCollider>(box).RebuildShape();
    EXPECT_EQ(Get<BoxCollider>(box).GetShape(), nullptr);
    EXPECT_TRUE(log.Contains("This collider has some illegal parameters. Choose 'Reset' in the component popup menu "
                             "to fix it."));
}

TEST_F(PhysicsTest, TriggerFlagsFollowWhetherRaysHitTriggers)
{
    StartPhysics(true);
    // This is set before the collider is made, so the shape's flags are built under this setting.
    m_Manager->SetRaycastsHitTriggers(false);
    GameObject& volume = NewObject("Volume", {"SphereCollider"});
    SphereCollider& collider = Get<SphereCollider>(volume);
    collider.SetIsTrigger(true);
    // The trigger's flags are compared as recorded, and a rebuild must reproduce them exactly.
    EXPECT_EQ(ShapeOf(collider).desc.shapeFlags, 0x47u);
    collider.RebuildShape();
    EXPECT_EQ(ShapeOf(collider).desc.shapeFlags, 0x47u) << "a new trigger shape gets the same flags";
    collider.SetIsTrigger(false);
    EXPECT_EQ(ShapeOf(collider).desc.shapeFlags, 0u) << "a solid shape always takes part in ray casts";
}

TEST_F(PhysicsTest, LayerChangesMoveTheShapeToTheNewGroupWithoutRebuilding)
{
    StartPhysics(true);
    GameObject& box = NewObject("Box", {"BoxCollider"});
    KitShape* shape = Get<BoxCollider>(box).GetShape();
    // Moving to layer 9 moves the same shape object into group 9.
    box.SetLayer(9);
    EXPECT_EQ(Get<BoxCollider>(box).GetShape(), shape);
    EXPECT_EQ(shape->GetGroup(), 9);
}

TEST_F(PhysicsTest, ColliderOnAChildJoinsTheParentBodyAndTurnsStaticWithoutIt)
{
    StartPhysics(true);
    GameObject& parent = NewObject("Parent", {"Rigidbody"}, Vector3f(0, 5, 0));
    GameObject& child = NewObject("Child", {"BoxCollider"}, Vector3f(1, 5, 0));
    // Parenting the child rebuilds its shape inside the parent's body.
    Get<Transform>(child).SetParent(&Get<Transform>(parent));
    BoxCollider& collider = Get<BoxCollider>(child);
    EXPECT_EQ(collider.GetRigidbody(), &Get<Rigidbody>(parent)) << "a parent change rebuilds the shape";
    // The child's (1, 5, 0) less the parent's (0, 5, 0) gives the local pose (1, 0, 0).
    EXPECT_TRUE(CompareApproximately(ShapeOf(collider).desc.localPose.position, Vector3f(1, 0, 0)));
    // The expected call is the shape's actor name with its first five characters replaced by
    // "actor".
    EXPECT_TRUE(m_Kit->Has("actor" + ShapeOf(collider).actor.name.substr(5) + ".UpdateMassFromShapes(0, 1)"))
        << Calls();

    // The shape survives the parent's deactivation and becomes static, then rejoins the body on
    // activation.
    parent.Deactivate(kDeactivateByScript);
    ASSERT_NE(collider.GetShape(), nullptr);
    EXPECT_EQ(collider.GetRigidbody(), nullptr) << "without an active body the collider is static";
    parent.Activate();
    EXPECT_EQ(collider.GetRigidbody(), &Get<Rigidbody>(parent)) << "and returns when the body wakes";
}

TEST_F(PhysicsTest, NonFinitePoseInABodyReportsAndLeavesNoShape)
{
    StartPhysics(true);
    LogCapture log;
    GameObject& parent = NewObject("Parent", {"Rigidbody"});
    GameObject& child = NewObject("Child", {}, Vector3f::zero);
    Get<Transform>(child).SetParent(&Get<Transform>(parent));
    // The infinite position is set before the collider is added, so the first shape build already
    // fails.
    Get<Transform>(child).SetLocalPosition(Vector3f(INFINITY, 0, 0));
    AddComponentByName(child, "SphereCollider");
    EXPECT_EQ(Get<SphereCollider>(child).GetShape(), nullptr);
    EXPECT_TRUE(log.Contains("Invalid parameter because it was infinity or nan."));
}

TEST_F(PhysicsTest, TriggerShapesLeaveTheBodyMassAlone)
{
    StartPhysics(true);
    GameObject& body = NewObject("Body", {"Rigidbody", "SphereCollider"});
    SphereCollider& sensor = Get<SphereCollider>(body);
    const std::string actor = ShapeOf(sensor).actor.name;
    // The log is cleared so that only the calls made by the switch to a trigger are checked.
    m_Kit->Clear();
    // Once the only shape is a trigger, the body's mass comes from fixed values and not from its
    // shapes.
    sensor.SetIsTrigger(true);
    // With only triggers left, the body has its mass at its origin and unit inertia.
    EXPECT_TRUE(m_Kit->Has(actor + ".SetMass(1)")) << Calls();
    EXPECT_TRUE(m_Kit->Has(actor + ".SetCMassOffsetLocalPosition(0, 0, 0)")) << Calls();
    EXPECT_TRUE(m_Kit->Has(actor + ".SetMassSpaceInertiaTensor(1, 1, 1)")) << Calls();
    m_Kit->Clear();
    // Rebuilding a trigger shape must not recompute the mass from the shapes.
    sensor.RebuildShape();
    EXPECT_EQ(m_Kit->Count(actor + ".UpdateMassFromShapes"), 0u) << Calls();
    sensor.SetIsTrigger(false);
    EXPECT_TRUE(m_Kit->Has(actor + ".UpdateMassFromShapes(0, 1)")) << "a solid shape takes the mass over again";
}

TEST_F(PhysicsTest, CentreChangesMoveTheShapeInItsBodyAndRefreshTheMass)
{
    StartPhysics(true);
    GameObject& body = NewObject("Body", {"Rigidbody", "BoxCollider"});
    BoxCollider& collider = Get<BoxCollider>(body);
    const std::string actor = ShapeOf(collider).actor.name;
    m_Kit->Clear();
    collider.SetCenter(Vector3f(0, 2, 0));
    // In a body, the centre goes into the shape's local pose rather than the actor's pose.
    EXPECT_EQ(ShapeOf(collider).desc.localPose.position, Vector3f(0, 2, 0));
    EXPECT_TRUE(m_Kit->Has(actor + ".UpdateMassFromShapes(0, 1)")) << Calls();
}

TEST_F(PhysicsTest, CapsuleStaticPoseTurnsTheActorOntoItsAxis)
{
    StartPhysics(true);
    GameObject& capsule = NewObject("Capsule", {"CapsuleCollider"}, Vector3f(0, 1, 0));
    CapsuleCollider& collider = Get<CapsuleCollider>(capsule);
    // Direction 2 lays the capsule along z.
    collider.SetDirection(2);
    collider.SetCenter(Vector3f(0, 0, 1));
    const RecordingShape& shape = ShapeOf(collider);
    // The position (0, 1, 0) plus the centre (0, 0, 1) gives the static actor's position, (0, 1,
    // 1).
    EXPECT_EQ(shape.actor.pose.position, Vector3f(0, 1, 1));
    // The capsule's own axis is y, so the actor's rotation must turn y onto z.
    Vector3f axis = shape.actor.pose.rotation.MultiplyVector3(Vector3f::yAxis);
    EXPECT_TRUE(CompareApproximately(axis, Vector3f::zAxis, 1e-5F)) << axis.x << "," << axis.y << "," << axis.z;
    AABB bounds = collider.GetWorldBounds();
    // With radius 0.5 and height 1, both the cross section and the half length give 0.5 on every
    // axis.
    EXPECT_TRUE(CompareApproximately(bounds.GetExtent(), Vector3f(0.5F, 0.5F, 0.5F), 1e-4F));
}

TEST_F(PhysicsTest, ColliderQueriesUseTheShapeOrTheTransform)
{
    StartPhysics(true);
    GameObject& box = NewObject("Box", {"BoxCollider"}, Vector3f(5, 0, 0));
    BoxCollider& collider = Get<BoxCollider>(box);
    Vector3f point;
    float sqrDistance;
    // The point lies inside the unit box at (5, 0, 0), so it comes back unchanged at distance 0.
    collider.ClosestPointOnBounds(Vector3f(5.2F, 0.1F, 0), point, sqrDistance);
    EXPECT_EQ(point, Vector3f(5.2F, 0.1F, 0));
    EXPECT_EQ(sqrDistance, 0.0F);
    collider.ClosestPointOnBounds(Vector3f(8, 0, 0), point, sqrDistance);
    // From (8, 0, 0) the nearest face is at x = 5.5, so the squared distance is 2.5² = 6.25.
    EXPECT_NEAR(sqrDistance, 6.25F, 1e-4F);

    RaycastHit hit;
    EXPECT_FALSE(collider.Raycast(Ray(Vector3f(5, 10, 0), Vector3f(0, -1, 0)), INFINITY, hit));
    // An infinite ray length reaches the kit as the largest float.
    EXPECT_TRUE(m_Kit->Has(ShapeOf(collider).name + ".Raycast(5, 10, 0, 0, -1, 0, 3.40282e+38, 0xFFFFFFFF, false)"))
        << Calls();
    box.Deactivate(kDeactivateByScript);
    EXPECT_EQ(collider.GetShape(), nullptr);
    // With no shape, the closest point falls back on the transform's position (5, 0, 0), and (8 −
    // 5)² = 9.
    collider.ClosestPointOnBounds(Vector3f(8, 0, 0), point, sqrDistance);
    EXPECT_EQ(point, Vector3f(5, 0, 0));
    EXPECT_EQ(sqrDistance, 9.0F);
    // With no shape, the ray cast reports no hit.
    EXPECT_FALSE(collider.Raycast(Ray(Vector3f(5, 10, 0), Vector3f(0, -1, 0)), 10.0F, hit));
}

TEST_F(PhysicsTest, ContinuousBodiesGiveTheirShapesSkeletons)
{
    StartPhysics(true);
    GameObject& body = NewObject("Body", {"Rigidbody", "BoxCollider"});
    Rigidbody& rigidbody = Get<Rigidbody>(body);
    m_Kit->Clear();
    // Mode 2 makes one skeleton for the box, with 8 points and 12 triangles, and sets the
    // dynamic-dynamic CCD flag.
    rigidbody.SetCollisionDetectionMode(2);
    EXPECT_TRUE(m_Kit->Has("sdk1.CreateCCDSkeleton(8 points, 12 triangles)")) << Calls();
    const RecordingShape& shape = ShapeOf(Get<BoxCollider>(body));
    EXPECT_EQ(shape.desc.shapeFlags & kKitShapeDynamicDynamicCCD, kKitShapeDynamicDynamicCCD);
    ASSERT_NE(shape.desc.ccdSkeleton, nullptr);
    EXPECT_EQ(shape.desc.ccdSkeleton->mesh.points[0], Vector3f(0.25F, -0.25F, -0.25F));
    m_Kit->Clear();
    // The log was cleared, so an empty log shows that setting the same mode again does nothing.
    rigidbody.SetCollisionDetectionMode(2);
    EXPECT_TRUE(m_Kit->Calls().empty()) << "the same mode twice rebuilds once";
    // Releasing the shape also releases its skeleton.
    Get<BoxCollider>(body).ReleaseShape();
    EXPECT_TRUE(m_Kit->Has("sdk1.ReleaseCCDSkeleton()")) << Calls();
}
