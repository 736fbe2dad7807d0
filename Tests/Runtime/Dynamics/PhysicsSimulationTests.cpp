// The physics components on the real kit: bodies fall and settle, poses are written back and interpolated,
// rays name the collider they hit, and contacts and triggers reach the game objects.
#include <cmath>

#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/RaycastHit.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Tests/Runtime/Dynamics/PhysicsFixture.h"

namespace
{
// A static floor whose top is at y = 0.
GameObject& AddFloor(PhysicsTest&, GameObject& floor)
{
    // Only the size is set. Each caller places the floor at y = -0.5, so the one-unit-thick box
    // spans -1 to 0 and its top lies at y = 0. The same object is returned so the call can be
    // chained.
    FindComponentOfClass<BoxCollider>(floor)->SetSize(Vector3f(40, 1, 40));
    return floor;
}
} // namespace

TEST_F(PhysicsTest, FallingBoxesSettleOnTheFloorAndTheirTransformsFollow)
{
    StartPhysics(false);
    AddFloor(*this, NewObject("Floor", {"BoxCollider"}, Vector3f(0, -0.5F, 0)));
    // The expected heights imply unit boxes. Low rests with its centre half a unit above the
    // floor, and High, only 0.1 off to the side so it still lands on Low, rests one unit higher at
    // 1.5.
    GameObject& low = NewObject("Low", {"BoxCollider", "Rigidbody"}, Vector3f(0, 2, 0));
    GameObject& high = NewObject("High", {"BoxCollider", "Rigidbody"}, Vector3f(0.1F, 4, 0));
    Step(240);
    EXPECT_NEAR(Get<Transform>(low).GetPosition().y, 0.5F, 0.05F);
    EXPECT_NEAR(Get<Transform>(high).GetPosition().y, 1.5F, 0.05F);
    EXPECT_TRUE(Get<Rigidbody>(low).IsSleeping());
}

TEST_F(PhysicsTest, SleepingBodiesAreNotWrittenBack)
{
    StartPhysics(false);
    AddFloor(*this, NewObject("Floor", {"BoxCollider"}, Vector3f(0, -0.5F, 0)));
    GameObject& box = NewObject("Box", {"BoxCollider", "Rigidbody"}, Vector3f(0, 0.5F, 0));
    Step(240);
    // 240 steps give the resting box time to fall asleep, and the rest of the test only means
    // something for a sleeping body.
    ASSERT_TRUE(Get<Rigidbody>(box).IsSleeping());
    // Moved by hand while asleep: the sleeping body hears the change and goes along.
    Get<Transform>(box).SetPosition(Vector3f(3, 0.5F, 0));
    Step(1);
    // Both the body and the transform stay at x = 3, so the step did not overwrite the hand-made
    // move with the old simulated pose.
    EXPECT_NEAR(Get<Rigidbody>(box).GetPosition().x, 3.0F, 1e-4F);
    EXPECT_NEAR(Get<Transform>(box).GetPosition().x, 3.0F, 1e-4F);
}

TEST_F(PhysicsTest, ParentBodiesAreWrittenBackBeforeTheirChildren)
{
    StartPhysics(false);
    GameObject& parent = NewObject("Parent", {"SphereCollider", "Rigidbody"}, Vector3f(0, 10, 0));
    GameObject& child = NewObject("Child", {"SphereCollider", "Rigidbody"}, Vector3f(5, 10, 0));
    Get<Transform>(child).SetParent(&Get<Transform>(parent));
    // Called after reparenting so the child's depth bucket reflects its new place under Parent,
    // which the write-back order follows.
    Get<Rigidbody>(child).UpdateDepthBucket();
    Get<Rigidbody>(parent).SetUseGravity(false);
    Get<Rigidbody>(parent).SetVelocity(Vector3f(0, 6, 0));
    // Thirty steps are half a second here, as Parent's check shows: 6 units/s for 0.5 s lifts it
    // from 10 to 13. The child falls freely for the same time, 0.5 x 9.81 x 0.25 = 1.23, to about
    // 8.77.
    Step(30);
    // Both simulated independently; the child's world pose is its own body's, not moved by the parent's write.
    EXPECT_NEAR(Get<Transform>(parent).GetPosition().y, 13.0F, 0.05F);
    EXPECT_NEAR(Get<Transform>(child).GetPosition().y, 10.0F - 0.5F * 9.81F * 0.25F, 0.1F);
    EXPECT_NEAR(Get<Rigidbody>(child).GetPosition().y, Get<Transform>(child).GetPosition().y, 1e-4F);
}

TEST_F(PhysicsTest, InterpolationBlendsFromThePreviousToTheSimulatedPose)
{
    StartPhysics(false);
    GameObject& ball = NewObject("Ball", {"SphereCollider", "Rigidbody"}, Vector3f(0, 10, 0));
    Rigidbody& body = Get<Rigidbody>(ball);
    body.SetUseGravity(false);
    body.SetVelocity(Vector3f(6, 0, 0));
    body.SetInterpolation(Rigidbody::kInterpolate);
    m_Time->SetTime(0.0);
    m_Manager->BeforeFixedSteps();
    m_Manager->FixedStep();
    float simulated = body.GetPosition().x;
    // One step at 6 units/s moved the body 0.1, so the fixed delta time here is 1/60 s.
    ASSERT_NEAR(simulated, 0.1F, 1e-3F);
    // The frame clock at the fixed clock: t = 0 gives the previous pose.
    m_Manager->AfterFixedSteps();
    EXPECT_NEAR(Get<Transform>(ball).GetPosition().x, 0.0F, 1e-5F);
    // A whole fixed step later: t = 1 gives the simulated pose.
    m_Time->SetTime(m_Time->GetFixedDeltaTime());
    m_Manager->AfterFixedSteps();
    EXPECT_NEAR(Get<Transform>(ball).GetPosition().x, simulated, 1e-5F);
    // BeforeFixedSteps leaves the transform at the simulated pose, not at a blended one.
    m_Manager->BeforeFixedSteps();
    EXPECT_NEAR(Get<Transform>(ball).GetPosition().x, simulated, 1e-5F);
}

TEST_F(PhysicsTest, ExtrapolationRunsAheadByVelocity)
{
    StartPhysics(false);
    GameObject& ball = NewObject("Ball", {"SphereCollider", "Rigidbody"}, Vector3f(0, 10, 0));
    Rigidbody& body = Get<Rigidbody>(ball);
    body.SetUseGravity(false);
    body.SetVelocity(Vector3f(6, 0, 0));
    body.SetInterpolation(Rigidbody::kExtrapolate);
    m_Time->SetTime(0.0);
    m_Manager->FixedStep();
    Quaternionf rotation = Get<Transform>(ball).GetRotation();
    m_Time->SetTime(0.5 * m_Time->GetFixedDeltaTime());
    m_Manager->AfterFixedSteps();
    // The expected lead is the 6 units/s velocity times the gap between the frame clock and the
    // fixed clock.
    float elapsed = static_cast<float>(m_Time->GetCurTime()) - static_cast<float>(m_Time->GetFixedTime());
    EXPECT_NEAR(Get<Transform>(ball).GetPosition().x, body.GetPosition().x + 6.0F * elapsed, 1e-4F);
    EXPECT_TRUE(CompareApproximately(Get<Transform>(ball).GetRotation(), rotation, 1e-5F))
        << "no angular velocity keeps the rotation";
}

TEST_F(PhysicsTest, KinematicBodyMovedByScriptPushesAndIsWrittenBack)
{
    StartPhysics(false);
    AddFloor(*this, NewObject("Floor", {"BoxCollider"}, Vector3f(0, -0.5F, 0)));
    GameObject& pusher = NewObject("Pusher", {"BoxCollider", "Rigidbody"}, Vector3f(-2, 0.5F, 0));
    Get<Rigidbody>(pusher).SetIsKinematic(true);
    GameObject& ball = NewObject("Ball", {"SphereCollider", "Rigidbody"}, Vector3f(0, 0.5F, 0));
    // The kinematic pusher advances 0.05 per step for 60 steps, from -2 to -2 + 0.05 x 60 = 1, and
    // after write-back its transform must match that exactly. On the way it runs into the ball at
    // the origin and shoves it past x = 1.5.
    for (int i = 1; i <= 60; ++i)
    {
        Get<Rigidbody>(pusher).MovePosition(Vector3f(-2.0F + 0.05F * static_cast<float>(i), 0.5F, 0));
        Step(1);
    }
    EXPECT_NEAR(Get<Transform>(pusher).GetPosition().x, 1.0F, 1e-4F);
    EXPECT_GT(Get<Transform>(ball).GetPosition().x, 1.5F);
}

TEST_F(PhysicsTest, RaysAndSphereOverlapsNameTheCollidersTheyMeet)
{
    StartPhysics(false);
    GameObject& left = NewObject("Left", {"BoxCollider"}, Vector3f(-2, 0, 0));
    GameObject& right = NewObject("Right", {"BoxCollider"}, Vector3f(2, 0, 0));
    right.SetLayer(8);
    // A camera at (0, 0, -10) looking down +Z; a touch right of the centre of a 90-degree view.
    Vector3f camera(0, 0, -10);
    // The direction (2, 0, 10) from (0, 0, -10) crosses z = 0 at x = 2. At Right's front face, z =
    // -0.5, it is at x = 1.9, inside the box, hence the expected hit point.
    Ray touch(camera, Vector3f(2, 0, 10) - Vector3f(0, 0, 0));
    RaycastHit hit;
    ASSERT_TRUE(m_Manager->Raycast(touch, INFINITY, hit, 0xFFFFFFFF));
    EXPECT_EQ(hit.collider, &Get<BoxCollider>(right));
    EXPECT_NEAR(hit.point.z, -0.5F, 0.02F);
    EXPECT_FALSE(m_Manager->Raycast(touch, INFINITY, hit, ~(1u << 8))) << "layer 8 is masked out";
    // A sphere of radius 0.5 at x = -1.2 reaches x = -1.7, inside Left's face at -1.5, and stays
    // far from Right at x = 2.
    const std::vector<Collider*>& found = m_Manager->OverlapSphere(Vector3f(-1.2F, 0, 0), 0.5F, 0xFFFFFFFF);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], &Get<BoxCollider>(left));
}

TEST_F(PhysicsTest, ContactsAndTriggersReachScriptsThroughTheRealKit)
{
    StartPhysics(false);
    GameObject& floor = AddFloor(*this, NewObject("Floor", {"BoxCollider"}, Vector3f(0, -0.5F, 0)));
    GameObject& zone = NewObject("Zone", {"BoxCollider"}, Vector3f(0, 2, 0));
    Get<BoxCollider>(zone).SetIsTrigger(true);
    GameObject& ball = NewObject("Ball", {"SphereCollider", "Rigidbody"}, Vector3f(0, 4, 0));
    Listen(floor);
    Listen(zone);
    Listen(ball);
    // Ninety steps let the ball fall from y = 4 through the trigger zone at y = 2 and come to rest
    // on the floor.
    Step(90);
    std::vector<std::string> heard = PhysicsListener::Heard();
    // Returns heard.size() for a line that was never heard, so each less-than check below is a
    // presence check.
    auto position = [&](const std::string& line)
    { return std::find(heard.begin(), heard.end(), line) - heard.begin(); };
    ASSERT_LT(position("Zone: OnTriggerEnter Ball"), static_cast<long>(heard.size()))
        << ::testing::PrintToString(heard);
    EXPECT_LT(position("Ball: OnTriggerEnter Zone"), static_cast<long>(heard.size()));
    EXPECT_LT(position("Zone: OnTriggerExit Ball"), static_cast<long>(heard.size()));
    // Which actor the real kit reports first is not fixed, so Ball's collision enter is accepted
    // on either side.
    long enter = position("Ball: OnCollisionEnter side 0 Floor");
    if (enter == static_cast<long>(heard.size()))
        enter = position("Ball: OnCollisionEnter side 1 Floor");
    ASSERT_LT(enter, static_cast<long>(heard.size())) << ::testing::PrintToString(heard);
    EXPECT_GT(enter, position("Zone: OnTriggerExit Ball"));
    EXPECT_NE(heard.back().find("OnCollisionStay"), std::string::npos) << heard.back();
}
