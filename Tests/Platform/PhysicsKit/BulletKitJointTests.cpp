// The kit on Bullet: hinges with limits, motor, spring and breaking.
#include <cmath>

#include "Tests/Platform/PhysicsKit/BulletKitFixture.h"

namespace
{
const float kPi = 3.14159265F;

// Records every break the scene reports, in order. The value of release is what OnJointBreak
// returns. With true, the next test shows the scene dropping the joint, so the joint count falls
// to 0. With false, the test after it shows the joint kept in kKitJointBroken, and the test then
// releases the joint itself.
class BreakList final : public KitUserNotify
{
public:
    bool OnJointBreak(float impulse, KitJoint& joint) override
    {
        breaks.push_back({impulse, &joint});
        return release;
    }
    // Wake and sleep notices are accepted and ignored; only breaks matter to these tests.
    void OnWake(KitActor**, uint32_t) override {}
    void OnSleep(KitActor**, uint32_t) override {}
    struct Break
    {
        float impulse;
        KitJoint* joint;
    };
    std::vector<Break> breaks;
    bool release = true;
};

// A hinge about world Z through the world point anchor, holding body at its own origin offset.
KitRevoluteJointDesc HingeToWorld(KitActor& body, const Vector3f& anchor)
{
    KitRevoluteJointDesc desc;
    desc.actors[0] = &body;
    // The offset ignores the body's rotation, so this is right only for a body that is not
    // rotated. For example, a body at (1,5,0) with the anchor at (0,5,0) gets local anchor
    // (-1,0,0), the point checked at the end of this file.
    desc.localAnchor[0] = anchor - body.GetGlobalPosition();
    desc.localAxis[0] = desc.localAxis[1] = Vector3f(0, 0, 1);
    // The normal Y is perpendicular to the axis Z. An axis laid along the normal is refused, as
    // InvalidJointsAreRefused shows.
    desc.localNormal[0] = desc.localNormal[1] = Vector3f(0, 1, 0);
    // actors[1] is left unset here, so the second anchor is the world point itself; callers that
    // join a second body overwrite both.
    desc.localAnchor[1] = anchor;
    return desc;
}

// The angle of the body about Z, seen from the anchor: 0 hanging straight down.
float SwingAngle(KitActor& body, const Vector3f& anchor)
{
    Vector3f arm = body.GetGlobalPosition() - anchor;
    // The arguments are swapped and negated so that straight down reads as 0. A body directly
    // below gives arm (0,-1,0), so atan2(0, 1) = 0. A body level with the anchor on +x gives
    // atan2(1, 0) = π/2.
    return std::atan2(arm.x, -arm.y);
}
} // namespace

TEST_F(BulletKitTest, InvalidJointsAreRefused)
{
    KitActor* body = AddBody({Sphere(0.5F)}, Vector3f(0, 5, 0));
    KitActor* wall = AddStatic(Box(Vector3f(1, 1, 1)), Vector3f(5, 0, 0));
    KitRevoluteJointDesc desc = HingeToWorld(*body, Vector3f(0, 6, 0));
    // The same body at both ends of the joint.
    desc.actors[1] = body;
    EXPECT_EQ(m_Scene->CreateJoint(desc), nullptr) << "a body joined to itself";
    // A static wall with no second actor: neither end can move.
    desc.actors[0] = wall;
    desc.actors[1] = nullptr;
    EXPECT_EQ(m_Scene->CreateJoint(desc), nullptr) << "nothing that moves";
    // This starts again from a valid hinge so that only the axis is wrong.
    desc = HingeToWorld(*body, Vector3f(0, 6, 0));
    desc.localAxis[0] = Vector3f(0, 1, 0);
    EXPECT_EQ(m_Scene->CreateJoint(desc), nullptr) << "axis along the normal";
    EXPECT_EQ(m_Scene->GetNbJoints(), 0u);
    // Each of the three refusals reports exactly one error and creates no joint.
    EXPECT_EQ(m_Errors.errors.size(), 3u);
}

TEST_F(BulletKitTest, HingeHoldsItsBodyAtTheAnchorAndLetsItSwing)
{
    KitActor* body = AddBody({Sphere(0.25F)}, Vector3f(1, 5, 0));
    Vector3f anchor(0, 5, 0);
    KitJoint* joint = m_Scene->CreateJoint(HingeToWorld(*body, anchor));
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->GetState(), kKitJointSimulating);
    EXPECT_EQ(m_Scene->GetNbJoints(), 1u);
    // The start value lies above anything the body can reach, since it begins at y = 5.
    float lowest = 10.0F;
    for (int i = 0; i < 60; ++i)
    {
        Step(1);
        // The 1 m arm, from (1,5,0) to the anchor (0,5,0), must hold to within 2 cm at every step,
        // not just at the end.
        EXPECT_NEAR(Magnitude(body->GetGlobalPosition() - anchor), 1.0F, 0.02F) << "step " << i;
        lowest = std::min(lowest, body->GetGlobalPosition().y);
    }
    // Hanging straight down on the 1 m arm puts the body at y = 4, so anything under 4.1 means it
    // swung nearly the whole way.
    EXPECT_LT(lowest, 4.1F) << "the body swings down";
    EXPECT_NEAR(body->GetGlobalPosition().z, 0.0F, 1e-3F) << "and only about the hinge axis";
}

TEST_F(BulletKitTest, HingeLimitsStopTheSwing)
{
    KitActor* body = AddBody({Sphere(0.25F)}, Vector3f(0, 4, 0));
    Vector3f anchor(0, 5, 0);
    KitRevoluteJointDesc desc = HingeToWorld(*body, anchor);
    desc.flags = kKitRevoluteLimitEnabled;
    desc.limit.low.value = -0.5F;
    desc.limit.high.value = 0.5F;
    ASSERT_NE(m_Scene->CreateJoint(desc), nullptr);
    // The body starts hanging at angle 0 and is pushed sideways. widest keeps the largest |angle|
    // over 60 steps. Requiring it to lie between 0.4 and 0.7 shows the 0.5 rad limit is both
    // reached and held.
    body->SetLinearVelocity(Vector3f(4, 0, 0));
    float widest = 0.0F;
    for (int i = 0; i < 60; ++i)
    {
        Step(1);
        widest = std::max(widest, std::fabs(SwingAngle(*body, anchor)));
    }
    EXPECT_LT(widest, 0.7F) << "a step or two past the limit at most";
    EXPECT_GT(widest, 0.4F);
}

TEST_F(BulletKitTest, HingeMotorDrivesTheTargetVelocity)
{
    KitActor* wheel = AddBody({Sphere(0.5F)}, Vector3f(0, 5, 0));
    // The anchor is the wheel's own centre, so its local anchor is zero and the motor spins it in
    // place.
    KitRevoluteJointDesc desc = HingeToWorld(*wheel, Vector3f(0, 5, 0));
    desc.flags = kKitRevoluteMotorEnabled;
    desc.motor.velTarget = 2.0F;
    desc.motor.maxForce = 100.0F;
    KitJoint* joint = m_Scene->CreateJoint(desc);
    ASSERT_NE(joint, nullptr);
    Step(60);
    EXPECT_NEAR(wheel->GetAngularVelocity().z, 2.0F, 0.05F);
    // The hinge must keep the centre fixed while the motor turns the wheel.
    EXPECT_NEAR(Magnitude(wheel->GetGlobalPosition() - Vector3f(0, 5, 0)), 0.0F, 0.01F);

    KitRevoluteJointDesc saved;
    // Saving and then loading round-trips the whole description, so only the motor target changes.
    // The motor must reverse the spin to -1 within 60 steps.
    joint->SaveToDesc(saved);
    saved.motor.velTarget = -1.0F;
    joint->LoadFromDesc(saved);
    Step(60);
    EXPECT_NEAR(wheel->GetAngularVelocity().z, -1.0F, 0.05F);
}

TEST_F(BulletKitTest, HingeSpringPullsTowardsItsTarget)
{
    KitActor* body = AddBody({Sphere(0.25F)}, Vector3f(0, 4, 0));
    // Gravity is off, so only the spring moves the body away from its starting angle of 0.
    body->RaiseBodyFlag(kKitBodyDisableGravity);
    Vector3f anchor(0, 5, 0);
    KitRevoluteJointDesc desc = HingeToWorld(*body, anchor);
    desc.flags = kKitRevoluteSpringEnabled;
    desc.spring.spring = 20.0F;
    desc.spring.damper = 5.0F;
    desc.spring.targetValue = kPi / 4.0F;
    ASSERT_NE(m_Scene->CreateJoint(desc), nullptr);
    Step(300);
    // fabs is used because the test does not fix which way a positive target turns the body.
    EXPECT_NEAR(std::fabs(SwingAngle(*body, anchor)), kPi / 4.0F, 0.05F);
}

TEST_F(BulletKitTest, OverloadedJointBreaksOnceAndTheKitReleasesIt)
{
    BreakList notify;
    m_Scene->SetUserNotify(&notify);
    // A 10 kg body hangs on a joint with maxForce 20, so gravity alone overloads it.
    KitActor* body = AddBody({Sphere(0.25F)}, Vector3f(0, 4, 0), 10.0F);
    KitRevoluteJointDesc desc = HingeToWorld(*body, Vector3f(0, 5, 0));
    desc.maxForce = 20.0F;
    KitJoint* joint = m_Scene->CreateJoint(desc);
    ASSERT_NE(joint, nullptr);
    Step(30);
    ASSERT_EQ(notify.breaks.size(), 1u);
    EXPECT_EQ(notify.breaks[0].joint, joint);
    // The impulse reported is exactly the joint's maxForce.
    EXPECT_FLOAT_EQ(notify.breaks[0].impulse, 20.0F);
    EXPECT_EQ(m_Scene->GetNbJoints(), 0u);
    // The body starts at y = 4, so dropping below 3 shows nothing holds it once the joint is gone.
    EXPECT_LT(body->GetGlobalPosition().y, 3.0F) << "the body falls free";
}

TEST_F(BulletKitTest, ABrokenJointTheUserKeepsStaysBroken)
{
    BreakList notify;
    // Returning false from OnJointBreak keeps the joint object alive in the broken state.
    notify.release = false;
    m_Scene->SetUserNotify(&notify);
    KitActor* body = AddBody({Sphere(0.25F)}, Vector3f(0, 4, 0), 10.0F);
    KitRevoluteJointDesc desc = HingeToWorld(*body, Vector3f(0, 5, 0));
    desc.maxForce = 20.0F;
    KitJoint* joint = m_Scene->CreateJoint(desc);
    Step(30);
    EXPECT_EQ(notify.breaks.size(), 1u);
    EXPECT_EQ(joint->GetState(), kKitJointBroken);
    // The scene did not release the kept joint, so the test does.
    m_Scene->ReleaseJoint(*joint);
}

TEST_F(BulletKitTest, ReleasingAJoinedActorUnbindsTheJoint)
{
    KitActor* first = AddBody({Sphere(0.25F)}, Vector3f(0, 5, 0));
    KitActor* second = AddBody({Sphere(0.25F)}, Vector3f(1, 5, 0));
    // The anchor sits midway between the bodies. first gets local anchor (0.5,0,0), and second is
    // given (-0.5,0,0) in its own frame.
    KitRevoluteJointDesc desc = HingeToWorld(*first, Vector3f(0.5F, 5, 0));
    desc.actors[1] = second;
    desc.localAnchor[1] = Vector3f(-0.5F, 0, 0);
    KitJoint* joint = m_Scene->CreateJoint(desc);
    ASSERT_NE(joint, nullptr);
    Step(5);
    m_Scene->ReleaseActor(*second);
    // Releasing one end unbinds the joint rather than destroying it. Stepping with an unbound
    // joint is allowed, and the joint still has to be released explicitly.
    EXPECT_EQ(joint->GetState(), kKitJointUnbound);
    Step(5);
    m_Scene->ReleaseJoint(*joint);
    EXPECT_EQ(m_Scene->GetNbJoints(), 0u);
}

TEST_F(BulletKitTest, JointsFollowAMovedCentreOfMass)
{
    KitActor* body = AddBody({Sphere(0.25F)}, Vector3f(1, 5, 0));
    Vector3f anchor(0, 5, 0);
    ASSERT_NE(m_Scene->CreateJoint(HingeToWorld(*body, anchor)), nullptr);
    // Moving the centre of mass leaves the actor frame where it was. The joint's local anchor
    // (-1,0,0) in that frame must therefore still land on the world anchor.
    body->SetCMassOffsetLocalPosition(Vector3f(0.5F, 0, 0));
    Step(30);
    KitPose pose = body->GetGlobalPose();
    EXPECT_NEAR(Magnitude(pose.TransformPoint(Vector3f(-1, 0, 0)) - anchor), 0.0F, 0.02F)
        << "the anchor stays where the actor frame put it";
}
