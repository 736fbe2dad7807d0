// Rigid bodies on the recording kit: the actor's flags, mass, poses, forces and the manager's body lists.
#include <cmath>

#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/ConstantForce.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/GameCode/BaseBehaviourManager.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/ComponentUtility.h"
#include "Tests/Runtime/Dynamics/PhysicsFixture.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// The cast takes the actor to be one made by the recording kit, which every test here starts with
// StartPhysics(true). A body without an actor must not be passed.
RecordingActor& ActorOf(const Rigidbody& body)
{
    return *static_cast<RecordingActor*>(body.GetActor());
}

// A body made from stored fields, as a loaded one is.
Rigidbody& AddBody(GameObject& gameObject, void (*configure)(Rigidbody&))
{
    // configure runs after Reset and before the body joins the game object, so the values are
    // already in the fields when the actor is created from them.
    Rigidbody* body = static_cast<Rigidbody*>(Produce(ClassID(Rigidbody), 0, nullptr, kCreateObjectDefault));
    body->Reset();
    configure(*body);
    gameObject.AddComponentInternal(body);
    return *body;
}
} // namespace

TEST_F(PhysicsTest, BodyActorTakesItsFlagsFromTheFields)
{
    StartPhysics(true);
    GameObject& object = NewObject("Body", {});
    Rigidbody& body = AddBody(object,
                              [](Rigidbody& b)
                              {
                                  b.SetUseGravity(false);
                                  b.SetIsKinematic(true);
                                  b.SetConstraints(6);
                              });
    // The flags, solver iteration count and inertia checked below are the values the actor takes
    // from those fields when it is created. userData points back at the body.
    ASSERT_NE(body.GetActor(), nullptr);
    EXPECT_EQ(ActorOf(body).body.flags, 0x87u);
    EXPECT_EQ(ActorOf(body).body.solverIterationCount, 6u);
    EXPECT_EQ(ActorOf(body).body.massSpaceInertia, Vector3f(1, 1, 1));
    EXPECT_EQ(body.GetActor()->userData, &body);
    EXPECT_TRUE(body.GetIsKinematic());
}

TEST_F(PhysicsTest, ConstraintsKeepOnlyTheFrozenAxisBits)
{
    StartPhysics(true);
    Rigidbody& body = Get<Rigidbody>(NewObject("Body", {"Rigidbody"}));
    // A first value is set and the call log cleared, so the second SetConstraints shows both what
    // is cleared and what is raised.
    body.SetConstraints(0x7E);
    m_Kit->Clear();
    body.SetConstraints(0x81);
    // 0x81 shares no bit with the kept axis bits, so the constraints read back as 0. The old 0x7E
    // is cleared and nothing is raised, which leaves the frozen flag off.
    EXPECT_EQ(body.GetConstraints(), 0);
    EXPECT_EQ(Calls(), ActorOf(body).name + ".ClearBodyFlag(0x7E)\n" + ActorOf(body).name + ".RaiseBodyFlag(0x0)\n");
    EXPECT_EQ(ActorOf(body).body.flags & kKitBodyFrozen, 0u);
}

TEST_F(PhysicsTest, PropertySettersReachTheActor)
{
    StartPhysics(true);
    Rigidbody& body = Get<Rigidbody>(NewObject("Body", {"Rigidbody"}));
    const std::string actor = ActorOf(body).name;
    m_Kit->Clear();
    body.SetDrag(2.0F);
    body.SetAngularDrag(3.0F);
    body.SetUseGravity(false);
    body.SetUseGravity(true);
    body.SetMass(4.0F);
    // Call order matters here. Turning gravity off raises flag 0x1, and turning it back on clears
    // the flag and wakes the actor with 0.4. SetMass also resets the centre-of-mass offset and
    // sets a unit inertia tensor.
    const std::string expected = actor + ".SetLinearDamping(2)\n" + actor + ".SetAngularDamping(3)\n" + actor +
                                 ".RaiseBodyFlag(0x1)\n" + actor + ".ClearBodyFlag(0x1)\n" + actor + ".WakeUp(0.4)\n" +
                                 actor + ".SetMass(4)\n" + actor + ".SetCMassOffsetLocalPosition(0, 0, 0)\n" + actor +
                                 ".SetMassSpaceInertiaTensor(1, 1, 1)\n";
    EXPECT_EQ(Calls(), expected);
}

TEST_F(PhysicsTest, BodiesWithoutAPositiveMassHaveNoActorAndIgnoreEverything)
{
    StartPhysics(true);
    GameObject& object = NewObject("Weightless", {"BoxCollider"});
    // A mass of -1 gets no actor at all. Every call that follows therefore has nothing to reach
    // and must be ignored without failing.
    Rigidbody& body = AddBody(object, [](Rigidbody& b) { b.SetMass(-1.0F); });
    EXPECT_EQ(body.GetActor(), nullptr);
    body.AddForce(Vector3f(1, 0, 0), 0);
    body.AddExplosionForce(10, Vector3f::zero, 5, 0, 0);
    body.SetVelocity(Vector3f(1, 0, 0));
    body.MovePosition(Vector3f(1, 0, 0));
    body.Sleep();
    body.SetCollisionDetectionMode(1);
    Get<Transform>(object).SetPosition(Vector3f(0, 1, 0));
    EXPECT_EQ(body.GetVelocity(), Vector3f::zero);
    EXPECT_EQ(Get<BoxCollider>(object).GetRigidbody(), nullptr) << "the collider stays static";
    // A whole step with the actorless body present must also run through.
    Step(1);
}

TEST_F(PhysicsTest, KinematicBodiesFollowTheirTransformAsMoveTargets)
{
    StartPhysics(true);
    GameObject& object = NewObject("Platform", {"Rigidbody"});
    Rigidbody& body = Get<Rigidbody>(object);
    body.SetIsKinematic(true);
    const std::string actor = ActorOf(body).name;
    Transform& transform = Get<Transform>(object);

    m_Kit->Clear();
    // Moving the transform of a kinematic body both places the actor and sets a move target there,
    // and marks the body as driven by its transform.
    transform.SetPosition(Vector3f(1, 0, 0));
    EXPECT_EQ(Calls(), actor + ".SetGlobalPosition(1, 0, 0)\n" + actor + ".MoveGlobalPosition(1, 0, 0)\n");
    EXPECT_TRUE(body.IsDrivenByTransform());

    m_Kit->Clear();
    transform.SendTransformChanged(kPositionChanged | kAnimatePhysicsChanged);
    EXPECT_EQ(Calls(), actor + ".MoveGlobalPosition(1, 0, 0)\n")
        << "an animation that moves physics only sets a target";

    m_Kit->Clear();
    body.MovePosition(Vector3f(2, 0, 0));
    EXPECT_EQ(Calls(), actor + ".MoveGlobalPosition(2, 0, 0)\n");
    EXPECT_FALSE(body.IsDrivenByTransform()) << "moved by a script, the body is written back after the step";

    m_Kit->Clear();
    body.AddForce(Vector3f(0, 10, 0), kKitImpulse);
    body.AddExplosionForce(10, Vector3f(0, -1, 0), 5, 0, 0);
    EXPECT_EQ(m_Kit->Count(actor + ".Add"), 0u) << "kinematic bodies ignore forces";
}

TEST_F(PhysicsTest, ExplosionsFadeWithDistanceFromTheShapesBounds)
{
    StartPhysics(true);
    GameObject& object = NewObject("Crate", {"Rigidbody", "BoxCollider"}, Vector3f(0, 0, 0));
    Rigidbody& body = Get<Rigidbody>(object);
    const std::string actor = ActorOf(body).name;
    struct Case
    {
        Vector3f center;
        float radius;
        float upwards;
        const char* expected;
    };
    // The crate's unit box spans -0.5 to 0.5, so from (0, -2.5, 0) the nearest bound is (0, -0.5,
    // 0), 2 units away. Radius 0 means no fade (10), radius 4 gives 10 x (1 - 2/4) = 5, and radius
    // 1 leaves the crate out of reach (0). From the origin, inside the box, the force points up.
    const Case kCases[] = {
        {Vector3f(0, -2.5F, 0), 0.0F, 0.0F, ".AddForceAtPos(0, 10, 0, 0, -0.5, 0, 0, true)"}, // radius 0: full force
        {Vector3f(0, -2.5F, 0), 4.0F, 0.0F, ".AddForceAtPos(0, 5, 0, 0, -0.5, 0, 0, true)"},  // half way out
        {Vector3f(0, -2.5F, 0), 1.0F, 0.0F, ".AddForceAtPos(0, 0, 0, 0, -0.5, 0, 0, true)"},  // out of reach: zero
        {Vector3f(0, 0, 0), 0.0F, 0.0F, ".AddForceAtPos(0, 10, 0, 0, 0, 0, 0, true)"},        // inside: upwards
    };
    for (const Case& c : kCases)
    {
        m_Kit->Clear();
        body.AddExplosionForce(10.0F, c.center, c.radius, c.upwards, 0);
        EXPECT_EQ(Calls(), actor + c.expected + "\n") << "radius " << c.radius;
    }

    GameObject& bare = NewObject("Bare", {"Rigidbody"}, Vector3f(3, 0, 0));
    m_Kit->Clear();
    // Bare has no collider, so the full 10, pointing from the origin to (3, 0, 0), acts along +x
    // at the body's position, and mode 1 is passed through.
    Get<Rigidbody>(bare).AddExplosionForce(10.0F, Vector3f(0, 0, 0), 0.0F, 0.0F, 1);
    EXPECT_EQ(Calls(), ActorOf(Get<Rigidbody>(bare)).name + ".AddForceAtPos(10, 0, 0, 3, 0, 0, 1, true)\n")
        << "without shapes the force acts at the centre of mass";
}

TEST_F(PhysicsTest, SettingThePositionOfAnInterpolatingBodySkipsItsNextInterpolation)
{
    StartPhysics(true);
    Rigidbody& body = Get<Rigidbody>(NewObject("Ball", {"Rigidbody"}));
    body.SetInterpolation(Rigidbody::kInterpolate);
    ASSERT_NE(body.GetInterpolationNode(), nullptr);
    Step(1);
    // After an ordinary step the node's skip is 0. A direct SetPosition raises it to 1, and
    // turning interpolation off removes the node.
    EXPECT_EQ(body.GetInterpolationNode()->skip, 0);
    body.SetPosition(Vector3f(0, 3, 0));
    EXPECT_EQ(body.GetInterpolationNode()->skip, 1);
    body.SetInterpolation(Rigidbody::kNoInterpolation);
    EXPECT_EQ(body.GetInterpolationNode(), nullptr);
}

TEST_F(PhysicsTest, DeactivationMovesTheBodyToTheInactiveSceneWithItsState)
{
    StartPhysics(true);
    GameObject& object = NewObject("Ball", {"Rigidbody"});
    Rigidbody& body = Get<Rigidbody>(object);
    body.SetVelocity(Vector3f(1, 2, 3));
    // Deactivation keeps the actor alive but moves it into the inactive physics scene, so its
    // velocity survives until Activate puts it back.
    object.Deactivate(kDeactivateByScript);
    ASSERT_NE(body.GetActor(), nullptr);
    EXPECT_FALSE(body.IsInPhysicsScene());
    EXPECT_EQ(&body.GetActor()->GetScene(), GetInactivePhysicsScene());
    object.Activate();
    EXPECT_EQ(&body.GetActor()->GetScene(), GetPhysicsScene());
    EXPECT_EQ(body.GetVelocity(), Vector3f(1, 2, 3));
}

TEST_F(PhysicsTest, DeepBodiesShareTheLastBucketAndReportEachTime)
{
    StartPhysics(true);
    LogCapture log;
    // These are stack nodes, so they are unlinked at the end; otherwise the manager's buckets
    // would point at them after the test returns.
    ListNode first, second;
    // Depth 70 is past the deepest bucket and logs once, 62 fits and logs nothing, and moving the
    // first node to 63 logs again. So 63 and deeper share the last bucket, and each placement
    // there reports.
    m_Manager->AddToDepthBucket(70, first);
    m_Manager->AddToDepthBucket(62, second);
    EXPECT_EQ(log.Count(), 1u);
    EXPECT_TRUE(
        log.Contains("Too deep hierarchy to perform rigidbody ordering. Nested rigidbodies might look strange"));
    m_Manager->AddToDepthBucket(63, first);
    EXPECT_EQ(log.Count(), 2u);
    ListNode::RemoveFromList(first);
    ListNode::RemoveFromList(second);
}

TEST_F(PhysicsTest, ContactReportGroupFollowsTheScriptsOfTheGameObject)
{
    StartPhysics(true);
    GameObject& object = NewObject("Body", {"Rigidbody", "BoxCollider"});
    Rigidbody& body = Get<Rigidbody>(object);
    // The actor is in group 0 before any listener and in group 2 after one. The same holds for the
    // static actor of a plain collider.
    EXPECT_EQ(ActorOf(body).group, 0);
    Listen(object);
    EXPECT_EQ(ActorOf(body).group, 2) << "a listener of touches that go on puts the body in group 2";
    GameObject& wall = NewObject("Wall", {"BoxCollider"});
    Listen(wall);
    EXPECT_EQ(Get<BoxCollider>(wall).GetShape()->GetActor().GetGroup(), 2);
}

TEST_F(PhysicsTest, ConstantForcePushesEveryFixedStepWhileEnabledAndTheBodyIsNotKinematic)
{
    StartPhysics(true);
    GameObject& object = NewObject("Rocket", {"ConstantForce"});
    ConstantForce& force = Get<ConstantForce>(object);
    // Only ConstantForce was asked for, yet the object has a Rigidbody for it to push on.
    Rigidbody& body = Get<Rigidbody>(object);
    const std::string actor = ActorOf(body).name;
    force.SetRelativeForce(Vector3f(0, 0, 10));
    m_Kit->Clear();
    // Each fixed update makes all four calls, zero vectors included: world force, local force,
    // world torque and local torque, each with mode 0 and a trailing true.
    GetFixedBehaviourManager().Update();
    EXPECT_EQ(Calls(), actor + ".AddForce(0, 0, 0, 0, true)\n" + actor + ".AddLocalForce(0, 0, 10, 0, true)\n" + actor +
                           ".AddTorque(0, 0, 0, 0, true)\n" + actor + ".AddLocalTorque(0, 0, 0, 0, true)\n");
    body.SetIsKinematic(true);
    m_Kit->Clear();
    GetFixedBehaviourManager().Update();
    // A kinematic body gets none of these calls, and neither does a disabled force on a
    // non-kinematic body.
    EXPECT_EQ(m_Kit->Count(actor + ".Add"), 0u);
    body.SetIsKinematic(false);
    force.SetEnabled(false);
    m_Kit->Clear();
    GetFixedBehaviourManager().Update();
    EXPECT_EQ(m_Kit->Count(actor + ".Add"), 0u);
}
