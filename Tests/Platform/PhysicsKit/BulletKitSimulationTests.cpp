// The kit on Bullet: bodies, groups, materials, kinematic targets, contact and trigger reports.
#include <cmath>

#include "Tests/Platform/PhysicsKit/BulletKitFixture.h"

namespace
{
// One contact notification: the two actors, the event flags, and the total number of contact
// points over all patches.
struct ContactEvent
{
    KitActor* actors[2];
    uint32_t events;
    size_t points;
};

class ContactList final : public KitContactReport
{
public:
    // Counts points over every shape pair and patch of the pair. It also keeps a copy of the last
    // pair so the test can read its normals after stepping.
    void OnContactNotify(KitContactPair& pair, uint32_t events) override
    {
        size_t points = 0;
        for (const KitContactShapePair& shapes : pair.stream)
            for (const KitContactPatch& patch : shapes.patches)
                points += patch.points.size();
        contacts.push_back(ContactEvent{{pair.actors[0], pair.actors[1]}, events, points});
        lastPair = pair;
    }
    std::vector<ContactEvent> contacts;
    KitContactPair lastPair;
};

class TriggerList final : public KitTriggerReport
{
public:
    // Keeps each trigger event in arrival order, with the trigger shape, the other shape and the
    // status.
    void OnTrigger(KitShape& trigger, KitShape& other, uint32_t status) override
    {
        events.push_back({&trigger, &other, status});
    }
    struct Event
    {
        KitShape* trigger;
        KitShape* other;
        uint32_t status;
    };
    std::vector<Event> events;
};
} // namespace

TEST_F(BulletKitTest, BoxFallsOntoTheFloorAndComesToRest)
{
    AddFloor();
    KitActor* box = AddBody({Box(Vector3f(0.5F, 0.5F, 0.5F))}, Vector3f(0, 3, 0));
    Step(180);
    // A box with half extent 0.5 rests with its centre 0.5 above the floor.
    EXPECT_NEAR(box->GetGlobalPosition().y, 0.5F, 0.02F);
    EXPECT_NEAR(Magnitude(box->GetLinearVelocity()), 0.0F, 0.05F);
}

TEST_F(BulletKitTest, MoreRestingContactsThanTheScenePreparesForStillHold)
{
    // 400 boxes each touching the floor: more contacts than the scene keeps ready, the rest are made as needed.
    AddFloor();
    std::vector<KitActor*> boxes;
    // A 20 × 20 grid at 1.5 m spacing, from -15 to 13.5, leaves 0.5 m gaps between 1 m boxes. Each
    // box starts 0.1 above its resting height.
    for (int x = 0; x < 20; ++x)
        for (int z = 0; z < 20; ++z)
            boxes.push_back(AddBody({Box(Vector3f(0.5F, 0.5F, 0.5F))},
                                    Vector3f(-15.0F + 1.5F * float(x), 0.6F, -15.0F + 1.5F * float(z))));
    Step(60);
    for (KitActor* box : boxes)
        ASSERT_NEAR(box->GetGlobalPosition().y, 0.5F, 0.02F);
}

TEST_F(BulletKitTest, BodiesSleepAfterRestingAndWakeUpWhenPushed)
{
    AddFloor();
    // The box starts at rest on the floor. After 240 steps it must be asleep.
    KitActor* box = AddBody({Box(Vector3f(0.5F, 0.5F, 0.5F))}, Vector3f(0, 0.5F, 0));
    Step(240);
    EXPECT_TRUE(box->IsSleeping());
    // The impulse with the wake argument set wakes the box at once, before any step.
    box->AddForce(Vector3f(0, 100, 0), kKitImpulse, true);
    EXPECT_FALSE(box->IsSleeping());
    Step(1);
    EXPECT_GT(box->GetGlobalPosition().y, 0.5F);
}

TEST_F(BulletKitTest, GroupsThatDoNotCollideFallThroughEachOther)
{
    KitShapeDesc floorShape = Box(Vector3f(20.0F, 0.5F, 20.0F));
    floorShape.group = 9;
    AddStatic(floorShape, Vector3f(0, -0.5F, 0));
    KitShapeDesc falling = Box(Vector3f(0.5F, 0.5F, 0.5F));
    falling.group = 5;
    KitActor* box = AddBody({falling}, Vector3f(0, 1, 0));
    // The flag is set as (5, 9) and read back as (9, 5), so it holds both ways.
    m_Scene->SetGroupCollisionFlag(5, 9, false);
    EXPECT_FALSE(m_Scene->GetGroupCollisionFlag(9, 5));
    Step(60);
    // The floor top is at y = 0, so a box below -1 has passed through it.
    EXPECT_LT(box->GetGlobalPosition().y, -1.0F);
}

TEST_F(BulletKitTest, GravityCanBeSwitchedOffPerBody)
{
    KitActor* box = AddBody({Sphere(0.5F)}, Vector3f(0, 10, 0));
    box->RaiseBodyFlag(kKitBodyDisableGravity);
    Step(30);
    // Exact equality: with gravity off, the body does not drift at all.
    EXPECT_FLOAT_EQ(box->GetGlobalPosition().y, 10.0F);
    box->ClearBodyFlag(kKitBodyDisableGravity);
    Step(30);
    EXPECT_LT(box->GetGlobalPosition().y, 9.0F);
}

TEST_F(BulletKitTest, FrozenAxesDoNotMove)
{
    KitActor* box = AddBody({Sphere(0.5F)}, Vector3f(0, 10, 0));
    box->RaiseBodyFlag(kKitBodyFrozenPosY);
    box->SetLinearVelocity(Vector3f(1, 0, 0));
    Step(30);
    EXPECT_FLOAT_EQ(box->GetGlobalPosition().y, 10.0F);
    // Y stays exact while x moves. At 1 m/s, reaching 0.5 after 30 steps means half a second of
    // simulated time.
    EXPECT_NEAR(box->GetGlobalPosition().x, 0.5F, 0.01F);
}

TEST_F(BulletKitTest, MassFromShapesPutsTheCentreBetweenTheSolidShapes)
{
    // A large trigger box far along +x must add neither mass nor inertia, so the centre stays at x
    // = 0 between the two solid cubes.
    KitShapeDesc trigger = Box(Vector3f(5, 5, 5), Vector3f(10, 0, 0));
    trigger.shapeFlags = kKitTriggerEnable;
    KitActor* body = AddBody({Box(Vector3f(0.5F, 0.5F, 0.5F), Vector3f(-1, 0, 0)),
                              Box(Vector3f(0.5F, 0.5F, 0.5F), Vector3f(1, 0, 0)), trigger},
                             Vector3f(0, 5, 0), 4.0F);
    EXPECT_FLOAT_EQ(body->GetMass(), 4.0F);
    EXPECT_NEAR(body->GetCMassLocalPosition().x, 0.0F, 1e-5F);
    Vector3f inertia = body->GetMassSpaceInertiaTensor();
    // Two unit cubes of 2 kg each, 1 m off the centre: 2 × (2/6 + 2 × 1) about Y and Z, 2 × 2/6 about X.
    EXPECT_NEAR(inertia.x, 4.0F / 6.0F, 1e-3F);
    EXPECT_NEAR(inertia.y, 4.0F / 6.0F + 4.0F, 1e-3F);
    // Setting the centre of mass does not move the actor's position.
    EXPECT_NEAR(body->GetGlobalPosition().y, 5.0F, 1e-5F) << "the actor frame stays where it was";

    // A sphere at the origin and a unit cube at z = 2: the cube pulls the centre of mass past z =
    // 1.
    KitActor* lopsided =
        AddBody({Sphere(0.5F), Box(Vector3f(0.5F, 0.5F, 0.5F), Vector3f(0, 0, 2))}, Vector3f(10, 5, 0), 1.0F);
    EXPECT_GT(lopsided->GetCMassLocalPosition().z, 1.0F);
    EXPECT_NEAR(lopsided->GetGlobalPosition().x, 10.0F, 1e-5F);
    // The actor sits at z = 0 and is unrotated, so the global centre's z equals the local one.
    EXPECT_NEAR(lopsided->GetCMassGlobalPosition().z, lopsided->GetCMassLocalPosition().z, 1e-5F);
}

TEST_F(BulletKitTest, BodyStateSurvivesASaveAndACreationFromTheDescription)
{
    KitActor* body = AddBody({Sphere(0.5F)}, Vector3f(0, 5, 0), 2.0F);
    body->SetLinearVelocity(Vector3f(1, 2, 3));
    body->RaiseBodyFlag(kKitBodyFrozenRotX | kKitBodyDisableGravity);
    KitBodyDesc saved;
    // The saved description carries velocity, mass and body flags into the new actor.
    ASSERT_TRUE(body->SaveBodyToDesc(saved));
    KitActorDesc desc;
    desc.body = &saved;
    KitActor* copy = m_Scene->CreateActor(desc);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetLinearVelocity(), Vector3f(1, 2, 3));
    EXPECT_FLOAT_EQ(copy->GetMass(), 2.0F);
    EXPECT_TRUE(copy->ReadBodyFlag(kKitBodyFrozenRotX));
    // A static actor has no body, so saving one fails.
    EXPECT_FALSE(AddStatic(Sphere(1.0F), Vector3f::zero)->SaveBodyToDesc(saved));
}

TEST_F(BulletKitTest, KinematicTargetsSweepAndPushBodies)
{
    AddFloor();
    KitActor* pusher = AddBody({Box(Vector3f(0.5F, 0.5F, 0.5F))}, Vector3f(-2, 0.5F, 0));
    pusher->RaiseBodyFlag(kKitBodyKinematic);
    KitActor* ball = AddBody({Sphere(0.5F)}, Vector3f(0, 0.5F, 0));
    for (int i = 1; i <= 60; ++i)
    {
        // The target moves 0.05 per step, from -2 to -2 + 60 × 0.05 = 1 after the last step.
        pusher->MoveGlobalPosition(Vector3f(-2.0F + 0.05F * static_cast<float>(i), 0.5F, 0));
        Step(1);
    }
    EXPECT_NEAR(pusher->GetGlobalPosition().x, 1.0F, 1e-4F) << "a kinematic body reaches its target";
    // The pusher finishes at x = 1 with its front face at 1.5, so the ball, which started at 0,
    // must have been shoved past it.
    EXPECT_GT(ball->GetGlobalPosition().x, 1.5F) << "and pushes what lies in its way";

    ball->MoveGlobalPosition(Vector3f(0, 0, 0));
    // The ball is not kinematic, so setting a target on it raises exactly one error.
    EXPECT_EQ(m_Errors.errors.size(), 1u) << "a body that is not kinematic has no targets";
}

TEST_F(BulletKitTest, ForcesOnKinematicBodiesDoNothing)
{
    KitActor* body = AddBody({Sphere(0.5F)}, Vector3f(0, 5, 0));
    body->RaiseBodyFlag(kKitBodyKinematic);
    // An impulse on a kinematic body leaves its position exactly unchanged.
    body->AddForce(Vector3f(0, 1000, 0), kKitImpulse, true);
    Step(10);
    EXPECT_FLOAT_EQ(body->GetGlobalPosition().y, 5.0F);
}

TEST_F(BulletKitTest, ForceModesChangeTheVelocityAsDocumented)
{
    struct Case
    {
        int mode;
        float expectedSpeed; // after one 0.1 s step of a 2 kg body hit with 4 along X
    };
    // Worked for 2 kg, 4 along X and a 0.1 s step: a force gives 4/2 × 0.1 = 0.2, an impulse 4/2 =
    // 2, a velocity change 4, and an acceleration 4 × 0.1 = 0.4.
    const Case kCases[] = {
        {kKitForce, 0.2F}, {kKitImpulse, 2.0F}, {kKitVelocityChange, 4.0F}, {kKitAcceleration, 0.4F}};
    for (const Case& c : kCases)
    {
        KitActor* body = AddBody({Sphere(0.5F)}, Vector3f(0, 50, 0), 2.0F);
        body->RaiseBodyFlag(kKitBodyDisableGravity);
        body->AddForce(Vector3f(4, 0, 0), c.mode, true);
        Step(1, 0.1F);
        EXPECT_NEAR(body->GetLinearVelocity().x, c.expectedSpeed, 1e-3F) << "mode " << c.mode;
        m_Scene->ReleaseActor(*body);
    }
}

TEST_F(BulletKitTest, DampingSlowsAndNeverReverses)
{
    KitActor* body = AddBody({Sphere(0.5F)}, Vector3f(0, 50, 0));
    body->RaiseBodyFlag(kKitBodyDisableGravity);
    // Damping of 100 over a 0.1 s step: an update of v·(1 − c·dt) would give 10 × (1 − 10) = −90.
    // The test requires the speed to stay between 0 and 1 instead.
    body->SetLinearDamping(100.0F);
    body->SetLinearVelocity(Vector3f(10, 0, 0));
    Step(1, 0.1F);
    EXPECT_GT(body->GetLinearVelocity().x, 0.0F);
    EXPECT_LT(body->GetLinearVelocity().x, 1.0F);
}

TEST_F(BulletKitTest, AngularVelocityIsLimitedByTheParameter)
{
    KitActor* body = AddBody({Sphere(0.5F)}, Vector3f(0, 50, 0));
    body->RaiseBodyFlag(kKitBodyDisableGravity);
    body->SetAngularVelocity(Vector3f(0, 100, 0));
    Step(1);
    // A spin of 100 is cut to the limiting parameter's value of 7 after a single step.
    EXPECT_NEAR(Magnitude(body->GetAngularVelocity()), 7.0F, 1e-3F);
}

TEST_F(BulletKitTest, BounceFollowsTheCombinedRestitutionAboveTheThreshold)
{
    KitMaterialDesc bouncy;
    bouncy.restitution = 1.0F;
    // Combining with max means restitution 1 against the floor's default material gives 1.
    bouncy.restitutionCombineMode = kKitCombineMax;
    uint16_t bouncyIndex = m_Scene->CreateMaterial(bouncy)->GetMaterialIndex();
    AddFloor();
    KitShapeDesc ball = Sphere(0.5F);
    ball.materialIndex = bouncyIndex;
    KitActor* bouncing = AddBody({ball}, Vector3f(-3, 2.5F, 0));
    KitActor* dull = AddBody({Sphere(0.5F)}, Vector3f(3, 2.5F, 0));
    float highest = 0.0F;
    for (int i = 0; i < 60; ++i)
    {
        Step(1);
        // The first 30 steps are skipped so the starting height does not count; only a rebound can
        // exceed 1.5.
        if (i > 30)
            highest = std::max(highest, bouncing->GetGlobalPosition().y);
    }
    EXPECT_GT(highest, 1.5F) << "restitution 1 against 0 with the max mode bounces";
    // The dull ball on the default material ends close to its resting height of 0.5.
    EXPECT_LT(dull->GetGlobalPosition().y, 0.6F);
}

TEST_F(BulletKitTest, ContactReportsStartTouchAndEndForListenedPairs)
{
    ContactList report;
    m_Scene->SetUserContactReport(&report);
    // Only the pair of groups 1 and 0 is listened to. The next test shows that unlistened pairs
    // produce no reports.
    m_Scene->SetActorGroupPairFlags(1, 0, kKitNotifyOnStartTouch | kKitNotifyOnEndTouch | kKitNotifyOnTouch);
    KitActor* floor = AddFloor();
    KitActor* box = AddBody({Box(Vector3f(0.5F, 0.5F, 0.5F))}, Vector3f(0, 0.6F, 0));
    box->SetGroup(1);
    Step(30);
    ASSERT_FALSE(report.contacts.empty());
    // The first report carries the start-touch flag alone. Later reports carry only the touch
    // flag.
    EXPECT_EQ(report.contacts[0].events, kKitNotifyOnStartTouch);
    EXPECT_GT(report.contacts[0].points, 0u);
    EXPECT_EQ(report.contacts.back().events, kKitNotifyOnTouch);
    KitActor* first = report.lastPair.actors[0];
    EXPECT_TRUE((first == box && report.lastPair.actors[1] == floor) ||
                (first == floor && report.lastPair.actors[1] == box));
    // The patch normal points from the second actor to the first.
    const Vector3f& normal = report.lastPair.stream.at(0).patches.at(0).normal;
    // When the box is the first actor, the normal points up from the floor to the box; otherwise
    // it points down.
    EXPECT_NEAR(normal.y, first == box ? 1.0F : -1.0F, 1e-3F);

    report.contacts.clear();
    // Moving the box far away ends the touch in one step, giving one end-touch report with no
    // points.
    box->SetGlobalPosition(Vector3f(0, 10, 0));
    Step(1);
    ASSERT_EQ(report.contacts.size(), 1u);
    EXPECT_EQ(report.contacts[0].events, kKitNotifyOnEndTouch);
    EXPECT_EQ(report.contacts[0].points, 0u);
}

TEST_F(BulletKitTest, PairsNobodyListensToAreNotReported)
{
    ContactList report;
    m_Scene->SetUserContactReport(&report);
    AddFloor();
    AddBody({Box(Vector3f(0.5F, 0.5F, 0.5F))}, Vector3f(0, 0.6F, 0));
    Step(30);
    EXPECT_TRUE(report.contacts.empty());
}

TEST_F(BulletKitTest, AZeroLengthStepDetectsContactsWithoutMoving)
{
    ContactList report;
    m_Scene->SetUserContactReport(&report);
    m_Scene->SetActorGroupPairFlags(1, 0, kKitNotifyOnStartTouch);
    AddFloor();
    // The box overlaps the floor by 0.01. A zero-length step must not move it, yet it reports
    // exactly one start touch.
    KitActor* box = AddBody({Box(Vector3f(0.5F, 0.5F, 0.5F))}, Vector3f(0, 0.49F, 0));
    box->SetGroup(1);
    Step(1, 0.0F);
    EXPECT_FLOAT_EQ(box->GetGlobalPosition().y, 0.49F);
    ASSERT_EQ(report.contacts.size(), 1u);
    EXPECT_EQ(report.contacts[0].events, kKitNotifyOnStartTouch);
}

TEST_F(BulletKitTest, TriggersReportEnterStayAndLeaveWithoutPushing)
{
    TriggerList report;
    m_Scene->SetUserTriggerReport(&report);
    KitShapeDesc volume = Box(Vector3f(1, 1, 1));
    volume.shapeFlags = kKitTriggerEnable;
    KitShape* trigger = AddStatic(volume, Vector3f(0, 0, 0))->GetShapes()[0];
    KitActor* ball = AddBody({Sphere(0.25F)}, Vector3f(0, 2, 0));
    ball->RaiseBodyFlag(kKitBodyDisableGravity);
    // At 6 m/s for 60 steps the ball goes from y = 2 to about -4, passing through the trigger,
    // which spans -1 to 1.
    ball->SetLinearVelocity(Vector3f(0, -6, 0));
    Step(60);
    EXPECT_LT(ball->GetGlobalPosition().y, -3.0F) << "a trigger does not stop what passes";
    ASSERT_GE(report.events.size(), 3u);
    EXPECT_EQ(report.events.front().status, kKitTriggerStatusEnter);
    EXPECT_EQ(report.events.front().trigger, trigger);
    EXPECT_EQ(report.events.front().other, ball->GetShapes()[0]);
    // Enter comes first and leave comes last, with at least one stay in between.
    EXPECT_EQ(report.events[1].status, kKitTriggerStatusStay);
    EXPECT_EQ(report.events.back().status, kKitTriggerStatusLeave);
}

TEST_F(BulletKitTest, TriggerShapesOnABodyAddNoMassAndFollowIt)
{
    TriggerList report;
    m_Scene->SetUserTriggerReport(&report);
    KitShapeDesc sensor = Sphere(1.0F);
    sensor.shapeFlags = kKitTriggerEnable;
    KitActor* body = AddBody({Sphere(0.25F), sensor}, Vector3f(0, 5, 0), 1.0F);
    // 0.4 × mass × r² for the solid sphere, with r = 0.25 and mass 1. The radius 1 sensor adds
    // nothing.
    EXPECT_NEAR(body->GetMassSpaceInertiaTensor().x, 0.4F * 0.0625F, 1e-5F);
    // The box top is at 2.5. The sensor of radius 1 around the falling body reaches it.
    AddStatic(Box(Vector3f(1, 0.5F, 1)), Vector3f(0, 2, 0));
    Step(60);
    ASSERT_FALSE(report.events.empty());
    EXPECT_EQ(report.events.front().trigger, body->GetShapes()[1]);
}

TEST_F(BulletKitTest, ReleasingAShapeDropsItsQueuedReports)
{
    TriggerList report;
    m_Scene->SetUserTriggerReport(&report);
    KitShapeDesc volume = Box(Vector3f(1, 1, 1));
    volume.shapeFlags = kKitTriggerEnable;
    AddStatic(volume, Vector3f::zero);
    // Both spheres start at the origin inside the trigger, so the step queues a report for each.
    KitActor* ball = AddBody({Sphere(0.25F), Sphere(0.25F)}, Vector3f(0, 0, 0));
    // Simulate starts the step and FetchResults(true) finishes it. Reports arrive at the fetch, so
    // shapes released in between lose their queued reports.
    m_Scene->Simulate(1.0F / 60.0F);
    ball->ReleaseShape(*ball->GetShapes()[0]);
    m_Scene->FetchResults(true);
    ASSERT_EQ(report.events.size(), 1u);
    // After the first shape is released, the remaining sphere is index 0.
    EXPECT_EQ(report.events[0].other, ball->GetShapes()[0]);
    m_Scene->Simulate(1.0F / 60.0F);
    m_Scene->ReleaseActor(*ball);
    m_Scene->FetchResults(true);
    // Releasing the whole actor before the fetch drops all of its queued reports, so the count
    // stays at 1.
    EXPECT_EQ(report.events.size(), 1u);
}
