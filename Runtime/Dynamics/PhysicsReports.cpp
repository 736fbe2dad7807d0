/*
 * Turns the physics kit's per-step callbacks for triggers, contacts and joint breaks into plain
 * records of instance IDs, then later delivers them as messages to game objects.
 * SetupPhysicsReports hangs three listener objects on the physics scene that append to the vectors
 * of a PhysicsReportRecords; RemovePhysicsReports detaches and deletes them. DeliverPhysicsReports
 * turns the IDs back into objects, skips records whose objects are gone, sends trigger, then
 * collision, then joint-break messages, and clears each vector. Immediate destruction stays off
 * throughout the delivery, except around the destruction of a broken joint.
 */
#include "Runtime/Dynamics/PhysicsReports.h"

#include "Platform/PhysicsKit/PhysicsKit.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/Joint.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Misc/GameObjectUtility.h"

namespace
{
// A null userData gives ID 0, which Resolve turns back into null.
int InstanceIDOf(const void* userData)
{
    return userData ? static_cast<const Object*>(userData)->GetInstanceID() : 0;
}

// The first shape's collider of an actor; the kit gives every actor of a contact pair at least one shape.
int FirstColliderID(const KitActor& actor)
{
    // Only the first shape is named, so an actor with several shapes reports one collider for the
    // whole pair.
    return actor.GetNbShapes() > 0 ? InstanceIDOf(actor.GetShapes()[0]->userData) : 0;
}

// A non-dynamic actor counts as still, so a body moving at (3,0,0) into a static wall gives a
// relative velocity of (3,0,0).
Vector3f VelocityOf(const KitActor& actor)
{
    return actor.IsDynamic() ? actor.GetLinearVelocity() : Vector3f::zero;
}

// Records each trigger event of a step.
class TriggerMessage final : public KitTriggerReport
{
public:
    explicit TriggerMessage(std::vector<TriggerRecord>& records) : m_Records(records) {}
    // The status is kept raw; DeliverTriggers maps enter and leave and treats any other value as
    // stay.
    void OnTrigger(KitShape& triggerShape, KitShape& otherShape, uint32_t status) override
    {
        m_Records.push_back(
            TriggerRecord{status, InstanceIDOf(triggerShape.userData), InstanceIDOf(otherShape.userData)});
    }

private:
    std::vector<TriggerRecord>& m_Records;
};

// Records each contact report of a step with its points, per shape pair and patch.
class ContactMessage final : public KitContactReport
{
public:
    explicit ContactMessage(std::vector<ContactRecord>& records) : m_Records(records) {}
    void OnContactNotify(KitContactPair& pair, uint32_t events) override
    {
        // receiverSide starts at 0 here; the delivery sets it again before each send.
        m_Records.emplace_back();
        ContactRecord& record = m_Records.back();
        record.events = events;
        record.receiverSide = 0;
        // These are resolved later as Rigidbody; an ID of 0 makes the delivery send to the
        // collider's game object instead.
        record.rigidbody0ID = InstanceIDOf(pair.actors[0]->userData);
        record.rigidbody1ID = InstanceIDOf(pair.actors[1]->userData);
        record.collider0ID = FirstColliderID(*pair.actors[0]);
        record.collider1ID = FirstColliderID(*pair.actors[1]);
        record.normalForce = pair.sumNormalForce;
        record.frictionForce = pair.sumFrictionForce;
        record.relativeVelocity = VelocityOf(*pair.actors[0]) - VelocityOf(*pair.actors[1]);
        for (const KitContactShapePair& shapes : pair.stream)
        {
            // A shape deleted during the step yields collider 0, so that point keeps a null
            // collider without dropping the record.
            int collider0 = (shapes.flags & kKitFirstShapeDeleted) || !shapes.shapes[0]
                                ? 0
                                : InstanceIDOf(shapes.shapes[0]->userData);
            int collider1 = (shapes.flags & kKitSecondShapeDeleted) || !shapes.shapes[1]
                                ? 0
                                : InstanceIDOf(shapes.shapes[1]->userData);
            // Every point of every patch becomes one record point, carrying its patch's normal.
            for (const KitContactPatch& patch : shapes.patches)
                for (const Vector3f& point : patch.points)
                    record.points.push_back(ContactPointRecord{collider0, collider1, point, patch.normal});
        }
    }

private:
    std::vector<ContactRecord>& m_Records;
};

// Records broken joints; the kit releases them itself, so the component forgets its kit joint at once.
class BrokenJointMessage final : public KitUserNotify
{
public:
    explicit BrokenJointMessage(std::vector<BrokenJointRecord>& records) : m_Records(records) {}
    bool OnJointBreak(float breakingImpulse, KitJoint& kitJoint) override
    {
        // A joint with no component gives ID 0, which the delivery resolves to nothing and skips.
        Joint* joint = static_cast<Joint*>(kitJoint.userData);
        if (joint)
            joint->ForgetBrokenKitJoint();
        m_Records.push_back(BrokenJointRecord{breakingImpulse, InstanceIDOf(joint)});
        return true;
    }
    void OnWake(KitActor**, uint32_t) override {}
    void OnSleep(KitActor**, uint32_t) override {}

private:
    std::vector<BrokenJointRecord>& m_Records;
};

template <class T> T* Resolve(int instanceID)
{
    // ID 0 short-circuits; a destroyed object or one of another class also yields null.
    return instanceID ? DynamicCastByClassID<T>(InstanceIDToObject(instanceID)) : nullptr;
}

void SendToGameObject(Component& receiver, const MessageIdentifier& message, MessageData data)
{
    receiver.SendMessageToGameObject(message, data);
}

void DeliverTriggers(std::vector<TriggerRecord>& records)
{
    for (const TriggerRecord& record : records)
    {
        Collider* trigger = Resolve<Collider>(record.triggerCollider);
        Collider* other = Resolve<Collider>(record.otherCollider);
        // Losing either side drops the event for both sides.
        if (!trigger || !other)
            continue;
        const MessageIdentifier& message =
            record.status == kKitTriggerStatusEnter
                ? kOnTriggerEnter
                : (record.status == kKitTriggerStatusLeave ? kOnTriggerExit : kOnTriggerStay);
        // The other side hears it on its body's game object when it has a body.
        Component* otherSide = other->GetRigidbody();
        if (!otherSide)
            otherSide = other;
        // The trigger's game object is handed the other collider, and the other side is handed the
        // trigger collider.
        SendToGameObject(*trigger, message, MessageData::FromObject(other, ClassID(Collider)));
        SendToGameObject(*otherSide, message, MessageData::FromObject(trigger, ClassID(Collider)));
    }
    records.clear();
}

// Finds the objects of a record; false when one it names is gone.
bool ResolveContact(ContactRecord& record)
{
    record.rigidbody0 = Resolve<Rigidbody>(record.rigidbody0ID);
    record.rigidbody1 = Resolve<Rigidbody>(record.rigidbody1ID);
    record.collider0 = Resolve<Collider>(record.collider0ID);
    record.collider1 = Resolve<Collider>(record.collider1ID);
    // The record is dropped when a collider is gone, or when a body present at the step is gone; a
    // body ID of 0 is allowed.
    if (!record.collider0 || !record.collider1 || (record.rigidbody0ID && !record.rigidbody0) ||
        (record.rigidbody1ID && !record.rigidbody1))
        return false;
    for (ContactPointRecord& point : record.points)
    {
        // Point colliders may resolve to null without dropping the record.
        point.collider0 = Resolve<Collider>(point.collider0ID);
        point.collider1 = Resolve<Collider>(point.collider1ID);
    }
    return true;
}

void DeliverContacts(std::vector<ContactRecord>& records)
{
    struct Event
    {
        uint32_t flag;
        const MessageIdentifier* message;
    };
    // A record carrying several flags sends in this order: enter, exit, stay.
    const Event kEvents[] = {{kKitNotifyOnStartTouch, &kOnCollisionEnter},
                             {kKitNotifyOnEndTouch, &kOnCollisionExit},
                             {kKitNotifyOnTouch, &kOnCollisionStay}};
    for (ContactRecord& record : records)
    {
        if (!ResolveContact(record))
            continue;
        Component* side0 = record.rigidbody0 ? static_cast<Component*>(record.rigidbody0) : record.collider0;
        Component* side1 = record.rigidbody1 ? static_cast<Component*>(record.rigidbody1) : record.collider1;
        for (const Event& event : kEvents)
        {
            if (!(record.events & event.flag))
                continue;
            // Both sides get the same record by pointer, and receiverSide tells each which side it
            // is, so it must be set before each send.
            record.receiverSide = 0;
            SendToGameObject(*side0, *event.message, MessageData::FromPointer(&record, kMessageParameterCollision));
            record.receiverSide = 1;
            SendToGameObject(*side1, *event.message, MessageData::FromPointer(&record, kMessageParameterCollision));
        }
    }
    records.clear();
}

// A broken joint tells its game object, then goes: destroyed at once, which the delivery otherwise refuses.
void DeliverBrokenJoints(std::vector<BrokenJointRecord>& records)
{
    for (const BrokenJointRecord& record : records)
    {
        // Only an active joint hears the break, but any joint still on a game object is destroyed,
        // active or not.
        if (Joint* joint = Resolve<Joint>(record.joint); joint && joint->IsActive())
        {
            MessageData data = MessageData::FromFloat(record.breakingImpulse, kMessageParameterFloat);
            joint->GetGameObject().SendMessageToComponents(kOnJointBreak, data);
        }
        // Resolved again because the message handlers ran in between.
        if (Joint* joint = Resolve<Joint>(record.joint); joint && joint->GetGameObjectPtr())
        {
            // Immediate destruction is lifted for this one call, then set back to the off state
            // that DeliverPhysicsReports keeps.
            SetDisableImmediateDestruction(false);
            DestroyObjectImmediate(joint, true);
            SetDisableImmediateDestruction(true);
        }
    }
    records.clear();
}

// SetupPhysicsReports creates these listeners and RemovePhysicsReports deletes them; each holds a
// reference into a records vector.
TriggerMessage* gTriggerMessage = nullptr;
ContactMessage* gContactMessage = nullptr;
BrokenJointMessage* gBrokenJointMessage = nullptr;
} // namespace

void SetupPhysicsReports(PhysicsReportRecords& records)
{
    // Removing first keeps repeated setup from leaking or leaving old listeners; with no scene,
    // the listeners stay null.
    RemovePhysicsReports();
    KitScene* scene = GetPhysicsScene();
    if (!scene)
        return;
    // The listeners refer to the caller's vectors, so the records must outlive them until
    // RemovePhysicsReports.
    gTriggerMessage = new TriggerMessage(records.triggers);
    gContactMessage = new ContactMessage(records.contacts);
    gBrokenJointMessage = new BrokenJointMessage(records.brokenJoints);
    scene->SetUserTriggerReport(gTriggerMessage);
    scene->SetUserContactReport(gContactMessage);
    scene->SetUserNotify(gBrokenJointMessage);
}

void RemovePhysicsReports()
{
    // With no scene, nothing is detached, but the listeners are still deleted.
    if (KitScene* scene = GetPhysicsScene())
    {
        scene->SetUserTriggerReport(nullptr);
        scene->SetUserContactReport(nullptr);
        scene->SetUserNotify(nullptr);
    }
    // Deleting null does nothing, so this works when setup never ran or found no scene.
    delete gTriggerMessage;
    delete gContactMessage;
    delete gBrokenJointMessage;
    gTriggerMessage = nullptr;
    gContactMessage = nullptr;
    gBrokenJointMessage = nullptr;
}

void DeliverPhysicsReports(PhysicsReportRecords& records)
{
    // Handlers cannot destroy objects at once while the records are walked; immediate destruction
    // is turned back on only after all three kinds are delivered.
    SetDisableImmediateDestruction(true);
    DeliverTriggers(records.triggers);
    DeliverContacts(records.contacts);
    DeliverBrokenJoints(records.brokenJoints);
    SetDisableImmediateDestruction(false);
}
