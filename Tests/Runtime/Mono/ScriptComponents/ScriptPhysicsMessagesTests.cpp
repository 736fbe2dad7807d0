// Physics messages reach scripts with the managed Collision of their side.
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/PhysicsReports.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Misc/ComponentUtility.h"
#include "Tests/Runtime/Mono/ScriptComponents/ScriptTestHost.h"

// One ContactRecord is sent to both objects, and receiverSide picks whose view the script gets.
// Ball sees Floor as other with no rigidbody (body False), Floor sees Ball with one (body True).
// The logged velocity and normal change sign between the two sides.
TEST_F(ScriptTest, CollisionMessagesHandEachSideTheOtherSidesView)
{
    GameObject& ball = MakeGameObject("Ball");
    GameObject& floor = MakeGameObject("Floor");
    Rigidbody* body = static_cast<Rigidbody*>(AddComponentByName(ball, "Rigidbody"));
    Collider* ballCollider = static_cast<Collider*>(AddComponentByName(ball, "SphereCollider"));
    Collider* floorCollider = static_cast<Collider*>(AddComponentByName(floor, "BoxCollider"));
    AddScript(ball, "CollisionRecorder");
    AddScript(floor, "CollisionRecorder");
    DrainScriptLog();

    ContactRecord record{};
    record.events = 2;
    record.rigidbody0 = body;
    record.collider0 = ballCollider;
    record.collider1 = floorCollider;
    record.relativeVelocity = Vector3f(0, -3, 0);
    record.points.push_back(
        ContactPointRecord{0, 0, Vector3f(0, 0, 0), Vector3f(0, 1, 0), ballCollider, floorCollider});
    for (uint8_t side : {0, 1})
    {
        // The record is reused and only its side changes between the two sends, so both views come
        // from the same contact data.
        record.receiverSide = side;
        MessageData data = MessageData::FromPointer(&record, kMessageParameterCollision);
        (side == 0 ? ball : floor).SendMessageToComponents(kOnCollisionEnter, data);
    }
    EXPECT_EQ(DrainScriptLog(), "Ball enter Floor body False v 3 n 1 this Ball other Floor points 1|"
                                "Floor enter Ball body True v -3 n -1 this Floor other Ball points 1");

    // A trigger message carries only the other collider, here the ball's, passed as an object
    // parameter.
    MessageData trigger = MessageData::FromObject(ballCollider, ClassID(Collider));
    floor.SendMessageToComponents(kOnTriggerEnter, trigger);
    EXPECT_EQ(DrainScriptLog(), "Floor trigger Ball");
}
