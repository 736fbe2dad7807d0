// Trigger and collision reports, from the kit's callbacks to the messages game objects receive.
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Tests/Runtime/Dynamics/PhysicsFixture.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// A contact pair as the kit reports it: the actors of two colliders, one shape pair, one point.
KitContactPair PairOf(Collider& first, Collider& second)
{
    // Slot 0 holds the first collider's actor and shape and slot 1 the second's, which is the
    // order the expected "side 0" and "side 1" messages follow. The one stream entry carries a
    // single patch with an upward normal and one point at y = 0.5.
    KitContactPair pair;
    pair.actors[0] = &first.GetShape()->GetActor();
    pair.actors[1] = &second.GetShape()->GetActor();
    pair.stream.emplace_back();
    pair.stream[0].shapes[0] = first.GetShape();
    pair.stream[0].shapes[1] = second.GetShape();
    pair.stream[0].patches.push_back(KitContactPatch{Vector3f(0, 1, 0), {Vector3f(0, 0.5F, 0)}});
    return pair;
}

std::vector<std::string> Heard()
{
    return PhysicsListener::Heard();
}
} // namespace

TEST_F(PhysicsTest, StartAndEndInOneStepReachBothSidesInOrder)
{
    StartPhysics(true);
    GameObject& ball = NewObject("Ball", {"Rigidbody", "SphereCollider"});
    GameObject& floor = NewObject("Floor", {"BoxCollider"});
    Listen(ball);
    Listen(floor);
    // The action is queued on the recording scene, and the callback is made from the scene's
    // fetch. Messages are therefore expected only after Step(1), not when the action is queued.
    SceneOf(*m_Kit).fetchActions.push_back(
        [&](RecordingScene& scene)
        {
            KitContactPair pair = PairOf(Get<SphereCollider>(ball), Get<BoxCollider>(floor));
            scene.contactReport->OnContactNotify(pair, kKitNotifyOnStartTouch | kKitNotifyOnEndTouch);
        });
    Step(1);
    // One notification carrying both start and end flags gives four messages. Both Enter messages
    // come first, side 0 before side 1, then both Exit messages in the same order.
    const std::vector<std::string> expected = {
        "Ball: OnCollisionEnter side 0 Floor", "Floor: OnCollisionEnter side 1 Ball",
        "Ball: OnCollisionExit side 0 Floor", "Floor: OnCollisionExit side 1 Ball"};
    EXPECT_EQ(Heard(), expected);
}

TEST_F(PhysicsTest, ContactRecordsCarryVelocitiesForcesAndPoints)
{
    StartPhysics(true);
    GameObject& ball = NewObject("Ball", {"Rigidbody", "SphereCollider"});
    GameObject& floor = NewObject("Floor", {"BoxCollider"});
    // The floor has no body, so the relative velocity the record is expected to hold is just the
    // ball's (0, -3, 0).
    Get<Rigidbody>(ball).SetVelocity(Vector3f(0, -3, 0));
    Listen(floor);
    ContactRecord seen;
    SceneOf(*m_Kit).fetchActions.push_back(
        [&](RecordingScene& scene)
        {
            KitContactPair pair = PairOf(Get<SphereCollider>(ball), Get<BoxCollider>(floor));
            pair.sumNormalForce = Vector3f(0, 20, 0);
            // Marks the stream's second shape as released by the kit, so the contact point must
            // not name the floor's collider.
            pair.stream[0].flags = kKitSecondShapeDeleted;
            scene.contactReport->OnContactNotify(pair, kKitNotifyOnTouch);
            // The record is copied inside the callback because by the end of the step the
            // manager's contact list is empty, as the last check shows.
            seen = m_Manager->GetReportRecords().contacts.back();
        });
    Step(1);
    EXPECT_EQ(seen.events, kKitNotifyOnTouch);
    EXPECT_EQ(seen.rigidbody0ID, Get<Rigidbody>(ball).GetInstanceID());
    EXPECT_EQ(seen.rigidbody1ID, 0) << "a static actor has no body";
    EXPECT_EQ(seen.relativeVelocity, Vector3f(0, -3, 0));
    EXPECT_EQ(seen.normalForce, Vector3f(0, 20, 0));
    ASSERT_EQ(seen.points.size(), 1u);
    EXPECT_EQ(seen.points[0].collider0ID, Get<SphereCollider>(ball).GetInstanceID());
    EXPECT_EQ(seen.points[0].collider1ID, 0) << "a shape the kit marks as released has no collider";
    // Only the floor listens. A plain touch event arrives as Stay, on side 1, since the floor is
    // the pair's second actor.
    EXPECT_EQ(Heard(), std::vector<std::string>{"Floor: OnCollisionStay side 1 Ball"});
    EXPECT_TRUE(m_Manager->GetReportRecords().contacts.empty());
}

TEST_F(PhysicsTest, TriggersReachTheTriggerAndTheBodyOfTheOtherCollider)
{
    StartPhysics(true);
    GameObject& zone = NewObject("Zone", {"BoxCollider"});
    Get<BoxCollider>(zone).SetIsTrigger(true);
    GameObject& body = NewObject("Body", {"Rigidbody"});
    GameObject& part = NewObject("Part", {"SphereCollider"});
    // Part's collider has no body of its own, but its parent Body does. Trigger messages are
    // therefore expected on Zone and Body, and none on Part itself.
    Get<Transform>(part).SetParent(&Get<Transform>(body));
    Listen(zone);
    Listen(body);
    Listen(part);
    SceneOf(*m_Kit).fetchActions.push_back(
        [&](RecordingScene& scene)
        {
            KitShape& trigger = *Get<BoxCollider>(zone).GetShape();
            KitShape& other = *Get<SphereCollider>(part).GetShape();
            scene.triggerReport->OnTrigger(trigger, other, kKitTriggerStatusEnter);
            // A status other than the enter and leave constants is expected to be delivered as
            // Stay.
            scene.triggerReport->OnTrigger(trigger, other, 0x10);
            scene.triggerReport->OnTrigger(trigger, other, kKitTriggerStatusLeave);
        });
    Step(1);
    const std::vector<std::string> expected = {"Zone: OnTriggerEnter Part", "Body: OnTriggerEnter Zone",
                                               "Zone: OnTriggerStay Part",  "Body: OnTriggerStay Zone",
                                               "Zone: OnTriggerExit Part",  "Body: OnTriggerExit Zone"};
    EXPECT_EQ(Heard(), expected);
}

TEST_F(PhysicsTest, ImmediateDestructionIsRefusedWhileReportsAreDelivered)
{
    StartPhysics(true);
    LogCapture log;
    GameObject& zone = NewObject("Zone", {"BoxCollider"});
    GameObject& ball = NewObject("Ball", {"SphereCollider", "Rigidbody"});
    PhysicsListener& listener = Listen(zone);
    // Runs while the trigger message is being delivered, which is when immediate destruction must
    // be refused.
    listener.onMessage = [&](PhysicsListener&) { DestroyObjectImmediate(&ball); };
    SceneOf(*m_Kit).fetchActions.push_back(
        [&](RecordingScene& scene)
        {
            scene.triggerReport->OnTrigger(*Get<BoxCollider>(zone).GetShape(), *Get<SphereCollider>(ball).GetShape(),
                                           kKitTriggerStatusEnter);
        });
    Step(1);
    EXPECT_TRUE(log.Contains("Destroying object immediately is not permitted during physics trigger and contact "
                             "callbacks. You must use Destroy instead."));
    // The ball and its components are still there: the immediate destroy only logged the error.
    EXPECT_NE(FindComponentOfClass<Rigidbody>(ball), nullptr);
    DestroyObjectImmediate(&ball);
    EXPECT_TRUE(log.Count() == 1u) << "after the delivery destruction works again";
}

TEST_F(PhysicsTest, ReportsOfAPausedStepArriveWithTheNextStepAndDropWhatWasDestroyed)
{
    StartPhysics(true);
    GameObject& zone = NewObject("Zone", {"BoxCollider"});
    GameObject& ball = NewObject("Ball", {"SphereCollider"});
    GameObject& gone = NewObject("Gone", {"SphereCollider"});
    Listen(zone);
    SceneOf(*m_Kit).fetchActions.push_back(
        [&](RecordingScene& scene)
        {
            KitShape& trigger = *Get<BoxCollider>(zone).GetShape();
            scene.triggerReport->OnTrigger(trigger, *Get<SphereCollider>(gone).GetShape(), kKitTriggerStatusEnter);
            scene.triggerReport->OnTrigger(trigger, *Get<SphereCollider>(ball).GetShape(), kKitTriggerStatusEnter);
            KitContactPair pair = PairOf(Get<SphereCollider>(gone), Get<BoxCollider>(zone));
            scene.contactReport->OnContactNotify(pair, kKitNotifyOnStartTouch);
        });
    // Cleared first so Calls() lists only what the zero-time-scale update does: a zero-length
    // simulate, a flush and a blocking fetch.
    m_Kit->Clear();
    m_Manager->ZeroTimeScaleUpdate();
    EXPECT_EQ(Calls(), "scene4.Simulate(0)\nscene4.FlushStream()\nscene4.FetchResults(true)\n");
    // The reports made during that fetch are held back instead of being delivered while time is
    // paused.
    EXPECT_TRUE(Heard().empty());
    // Gone is destroyed before the next step, so the held trigger enter and the contact that name
    // it must be dropped, leaving only Ball's enter.
    DestroyObjectImmediate(&gone);
    Step(1);
    EXPECT_EQ(Heard(), std::vector<std::string>{"Zone: OnTriggerEnter Ball"});
}
