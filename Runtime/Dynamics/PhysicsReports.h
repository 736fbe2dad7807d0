#pragma once
#include <cstdint>
#include <vector>

#include "Runtime/Math/Vector3f.h"

class Collider;
class Rigidbody;

// What the kit said during a step, kept until the fixed step delivers it as messages. Objects are kept by
// instance ID: records of a zero-length step wait for the next real one, and whatever was destroyed meanwhile
// (a level may have been unloaded) is dropped at delivery instead of being reached through a stale pointer.

struct TriggerRecord
{
    uint32_t status; // 1 enter, 2 leave, anything else stay
    int triggerCollider;
    int otherCollider;
};

// One contact point; the colliders are the shapes that touch (0 when the kit marks a shape as released).
struct ContactPointRecord
{
    int collider0ID;
    int collider1ID;
    Vector3f point;
    Vector3f normal;               // from the second side towards the first
    Collider* collider0 = nullptr; // resolved for delivery
    Collider* collider1 = nullptr;
};

// The parameter of the collision messages (kind 100004): the receiving side and what it sees of the pair.
struct ContactRecord
{
    uint32_t events;      // 2 touch starts, 4 touch ends, 8 touch goes on
    uint8_t receiverSide; // 0 while the first side receives the message, 1 while the second does
    int rigidbody0ID;     // 0 for a static actor
    int rigidbody1ID;
    int collider0ID; // the first shape of each actor
    int collider1ID;
    Vector3f normalForce;
    Vector3f frictionForce;
    Vector3f relativeVelocity; // the first side's velocity minus the second's
    std::vector<ContactPointRecord> points;
    // Resolved for delivery.
    Rigidbody* rigidbody0 = nullptr;
    Rigidbody* rigidbody1 = nullptr;
    Collider* collider0 = nullptr;
    Collider* collider1 = nullptr;
};

struct BrokenJointRecord
{
    float breakingImpulse;
    int joint; // instance ID of the Joint component
};

struct PhysicsReportRecords
{
    std::vector<TriggerRecord> triggers;
    std::vector<ContactRecord> contacts;
    std::vector<BrokenJointRecord> brokenJoints;
};

// Installs the report objects on the physics scene, writing into records (replacing ones installed before).
void SetupPhysicsReports(PhysicsReportRecords& records);
// Takes the report objects off the physics scene and deletes them.
void RemovePhysicsReports();
// Sends the records as "OnTrigger*", "OnCollision*" and "OnJointBreak" messages in the order they came, with
// immediate destruction refused meanwhile, then empties them.
void DeliverPhysicsReports(PhysicsReportRecords& records);
