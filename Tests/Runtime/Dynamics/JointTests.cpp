// Hinge joints: the kit descriptions they build, and breaking on the real kit.
#include <cmath>

#include "Runtime/Dynamics/HingeJoint.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/ComponentUtility.h"
#include "Tests/Runtime/Dynamics/PhysicsFixture.h"

namespace
{
// Reads the joint's kit joint as the recording kit's joint. The joint must already have been
// built.
const RecordingJoint& KitJointOf(const Joint& joint)
{
    return *static_cast<const RecordingJoint*>(joint.GetKitJoint());
}

// A hinge made from stored fields, as a loaded one is, on a game object with a body.
HingeJoint& AddHinge(GameObject& gameObject, void (*configure)(HingeJoint&))
{
    // Reset and configure run before the hinge joins its game object, so the joint is built from
    // fields that are already set.
    HingeJoint* hinge = static_cast<HingeJoint*>(Produce(ClassID(HingeJoint), 0, nullptr, kCreateObjectDefault));
    hinge->Reset();
    configure(*hinge);
    gameObject.AddComponentInternal(hinge);
    return *hinge;
}
} // namespace

TEST_F(PhysicsTest, HingeLimitsGivenTheWrongWayRoundArePutInOrderWithTheirBounces)
{
    StartPhysics(true);
    GameObject& door = NewObject("Door", {"Rigidbody"});
    HingeJoint& hinge = AddHinge(door,
                                 [](HingeJoint& h)
                                 {
                                     h.SetUseLimits(true);
                                     JointLimits limits;
                                     // The limits are given as min 30 and max −30, which is the
                                     // wrong way round.
                                     limits.min = 30;
                                     limits.max = -30;
                                     limits.minBounce = 0.1F;
                                     limits.maxBounce = 0.2F;
                                     h.SetLimits(limits);
                                 });
    ASSERT_NE(hinge.GetKitJoint(), nullptr) << Calls();
    const KitRevoluteJointDesc& desc = KitJointOf(hinge).desc;
    EXPECT_EQ(desc.flags, kKitRevoluteLimitEnabled);
    // The angles are swapped and turned to radians: −30° is −0.5235988 and 30° is 0.5235988.
    EXPECT_NEAR(desc.limit.low.value, -0.5235988F, 1e-6F);
    EXPECT_NEAR(desc.limit.high.value, 0.5235988F, 1e-6F);
    // The bounces move with their limits, so the low end takes maxBounce 0.2 and the high end
    // takes minBounce 0.1.
    EXPECT_FLOAT_EQ(desc.limit.low.restitution, 0.2F);
    EXPECT_FLOAT_EQ(desc.limit.high.restitution, 0.1F);
    EXPECT_EQ(desc.maxForce, 3.40282347e38F) << "an infinite break force is the largest float";
    EXPECT_EQ(desc.userData, &hinge);
}

TEST_F(PhysicsTest, HingeToTheWorldTakesTheWorldFrameAsItsSecondSide)
{
    StartPhysics(true);
    GameObject& door = NewObject("Door", {"Rigidbody"}, Vector3f(2, 0, 0));
    // The door stands at (2, 0, 0) and is turned 90° about y.
    Get<Transform>(door).SetLocalEulerAngles(Vector3f(0, 90, 0));
    HingeJoint& hinge = AddHinge(door,
                                 [](HingeJoint& h)
                                 {
                                     h.SetAnchor(Vector3f(0, 1, 0));
                                     h.SetAxis(Vector3f(0, 0, 1));
                                 });
    const KitRevoluteJointDesc& desc = KitJointOf(hinge).desc;
    EXPECT_EQ(desc.actors[0], Get<Rigidbody>(door).GetActor());
    // With no connected body, the second side is the world.
    EXPECT_EQ(desc.actors[1], nullptr);
    EXPECT_TRUE(CompareApproximately(desc.localAnchor[0], Vector3f(0, 1, 0), 1e-5F));
    EXPECT_TRUE(CompareApproximately(desc.localAxis[0], Vector3f(0, 0, 1), 1e-5F));
    // The local anchor (0, 1, 0) moved to (2, 0, 0) gives the world anchor (2, 1, 0).
    EXPECT_TRUE(CompareApproximately(desc.localAnchor[1], Vector3f(2, 1, 0), 1e-5F)) << "the world anchor";
    // The axis (0, 0, 1) turned 90° about y becomes (1, 0, 0).
    EXPECT_TRUE(CompareApproximately(desc.localAxis[1], Vector3f(1, 0, 0), 1e-5F)) << "the world axis";
}

TEST_F(PhysicsTest, ZeroAxisAndAnchorStillGiveAFrame)
{
    StartPhysics(true);
    GameObject& door = NewObject("Door", {"Rigidbody"});
    HingeJoint& hinge = AddHinge(door, [](HingeJoint& h) { h.SetAxis(Vector3f::zero); });
    const KitRevoluteJointDesc& desc = KitJointOf(hinge).desc;
    // A zero axis falls back to (1, 0, 0), and the normal is still of unit length and
    // perpendicular to it.
    EXPECT_EQ(desc.localAxis[0], Vector3f(1, 0, 0));
    EXPECT_NEAR(Magnitude(desc.localNormal[0]), 1.0F, 1e-5F);
    EXPECT_NEAR(Dot(desc.localNormal[0], desc.localAxis[0]), 0.0F, 1e-5F);
}

TEST_F(PhysicsTest, ConnectedBodyThatIsTheOwnBodyIsCleared)
{
    StartPhysics(true);
    GameObject& door = NewObject("Door", {"Rigidbody"});
    HingeJoint& hinge = AddHinge(door, [](HingeJoint&) {});
    hinge.SetConnectedBody(&Get<Rigidbody>(door));
    // The consistency check clears a connected body that is the joint's own body.
    hinge.CheckConsistency();
    EXPECT_EQ(hinge.GetConnectedBody(), nullptr);
}

TEST_F(PhysicsTest, HingeBetweenTwoBodiesIsBuiltAgainWhenABodyGetsANewActor)
{
    StartPhysics(true);
    GameObject& door = NewObject("Door", {"Rigidbody"});
    GameObject& frame = NewObject("Frame", {"Rigidbody"}, Vector3f(1, 0, 0));
    HingeJoint& hinge = AddHinge(door, [](HingeJoint&) {});
    hinge.SetConnectedBody(&Get<Rigidbody>(frame));
    hinge.BuildJoint();
    EXPECT_EQ(KitJointOf(hinge).desc.actors[1], Get<Rigidbody>(frame).GetActor());
    // The door's anchor at the origin, seen from the frame at (1, 0, 0), is at (−1, 0, 0).
    EXPECT_TRUE(CompareApproximately(KitJointOf(hinge).desc.localAnchor[1], Vector3f(-1, 0, 0), 1e-5F));
    m_Kit->Clear();
    hinge.BuildJoint();
    // A single call containing "joint" means the existing joint was updated and not released and
    // made again.
    EXPECT_EQ(m_Kit->Count("joint"), 1u) << "an unchanged joint is updated in place\n" << Calls();
    // Deactivating and activating the frame gives it a new actor, so the next build must release
    // the old joint and create a new one.
    frame.Deactivate(kDeactivateByScript);
    frame.Activate();
    m_Kit->Clear();
    hinge.BuildJoint();
    EXPECT_EQ(m_Kit->Count("scene4.ReleaseJoint"), 1u) << Calls();
    EXPECT_EQ(m_Kit->Count("scene4.CreateJoint"), 1u) << Calls();
}

TEST_F(PhysicsTest, JointsWithoutABodyAreRefused)
{
    StartPhysics(true);
    GameObject& loose = NewObject("Loose", {});
    HingeJoint& hinge = AddHinge(loose, [](HingeJoint&) {});
    // A game object with no body gets no joint, and the kit is never asked for one.
    EXPECT_EQ(hinge.GetKitJoint(), nullptr);
    EXPECT_EQ(m_Kit->Count("scene4.CreateJoint"), 0u);
}

TEST_F(PhysicsTest, OverloadedHingeTellsItsGameObjectOnceAndIsDestroyed)
{
    // Passing false runs on the real kit, which is what lets the joint actually break.
    StartPhysics(false);
    GameObject& weight = NewObject("Weight", {"SphereCollider", "Rigidbody"}, Vector3f(0, 4, 0));
    // The mass of 10 hanging on the joint loads it beyond its break force of 20.
    Get<Rigidbody>(weight).SetMass(10.0F);
    Listen(weight);
    HingeJoint& hinge = AddHinge(weight,
                                 [](HingeJoint& h)
                                 {
                                     h.SetAnchor(Vector3f(0, 1, 0));
                                     h.SetAxis(Vector3f(0, 0, 1));
                                     h.SetBreakForce(20.0F);
                                 });
    const int hingeID = hinge.GetInstanceID();
    ASSERT_NE(hinge.GetKitJoint(), nullptr);
    Step(30);
    // The break is heard exactly once, with the break force 20.
    EXPECT_EQ(PhysicsListener::Heard(), std::vector<std::string>{"Weight: OnJointBreak 20"});
    EXPECT_EQ(InstanceIDToObject(hingeID), nullptr) << "the broken joint is gone";
    EXPECT_EQ(GetPhysicsScene()->GetNbJoints(), 0u);
    // Once free, the weight falls below 3 from its start at y = 4.
    EXPECT_LT(Get<Transform>(weight).GetPosition().y, 3.0F);
}

TEST_F(PhysicsTest, UnbrokenHingeHoldsAPendulum)
{
    StartPhysics(false);
    // The bob starts at (1, 4, 0), and its local anchor (−1, 0, 0) puts the pivot at (0, 4, 0).
    GameObject& bob = NewObject("Bob", {"SphereCollider", "Rigidbody"}, Vector3f(1, 4, 0));
    HingeJoint& hinge = AddHinge(bob,
                                 [](HingeJoint& h)
                                 {
                                     h.SetAnchor(Vector3f(-1, 0, 0));
                                     h.SetAxis(Vector3f(0, 0, 1));
                                 });
    ASSERT_NE(hinge.GetKitJoint(), nullptr);
    Step(45);
    // The bob keeps its distance of 1 from the pivot within 0.03 and swings down below 3.5.
    EXPECT_NEAR(Magnitude(Get<Transform>(bob).GetPosition() - Vector3f(0, 4, 0)), 1.0F, 0.03F);
    EXPECT_LT(Get<Transform>(bob).GetPosition().y, 3.5F);
}
