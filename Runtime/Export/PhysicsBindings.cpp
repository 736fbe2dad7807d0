// Internal calls of physics: colliders, rigid bodies and scene queries.
// A binding whose engine side is not built yet raises OxbelException naming the call, so a script learns at
// once which call is missing; replace its stub with the implementation and keep the table entry in place.
#include "Runtime/Export/InternalCallTable.h"
#include "Runtime/Export/UnavailableInternalCall.h"

namespace
{
OXBEL_UNAVAILABLE_INTERNAL_CALL(BoxCollider_INTERNAL_get_center, "OxbelEngine.BoxCollider::INTERNAL_get_center")
OXBEL_UNAVAILABLE_INTERNAL_CALL(BoxCollider_INTERNAL_set_center, "OxbelEngine.BoxCollider::INTERNAL_set_center")
OXBEL_UNAVAILABLE_INTERNAL_CALL(BoxCollider_INTERNAL_get_size, "OxbelEngine.BoxCollider::INTERNAL_get_size")
OXBEL_UNAVAILABLE_INTERNAL_CALL(BoxCollider_INTERNAL_set_size, "OxbelEngine.BoxCollider::INTERNAL_set_size")

OXBEL_UNAVAILABLE_INTERNAL_CALL(CapsuleCollider_INTERNAL_get_center, "OxbelEngine.CapsuleCollider::INTERNAL_get_center")
OXBEL_UNAVAILABLE_INTERNAL_CALL(CapsuleCollider_INTERNAL_set_center, "OxbelEngine.CapsuleCollider::INTERNAL_set_center")
OXBEL_UNAVAILABLE_INTERNAL_CALL(CapsuleCollider_get_radius, "OxbelEngine.CapsuleCollider::get_radius")
OXBEL_UNAVAILABLE_INTERNAL_CALL(CapsuleCollider_set_radius, "OxbelEngine.CapsuleCollider::set_radius")
OXBEL_UNAVAILABLE_INTERNAL_CALL(CapsuleCollider_get_height, "OxbelEngine.CapsuleCollider::get_height")
OXBEL_UNAVAILABLE_INTERNAL_CALL(CapsuleCollider_set_height, "OxbelEngine.CapsuleCollider::set_height")
OXBEL_UNAVAILABLE_INTERNAL_CALL(CapsuleCollider_get_direction, "OxbelEngine.CapsuleCollider::get_direction")
OXBEL_UNAVAILABLE_INTERNAL_CALL(CapsuleCollider_set_direction, "OxbelEngine.CapsuleCollider::set_direction")

OXBEL_UNAVAILABLE_INTERNAL_CALL(Collider_get_attachedRigidbody, "OxbelEngine.Collider::get_attachedRigidbody")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Collider_get_isTrigger, "OxbelEngine.Collider::get_isTrigger")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Collider_set_isTrigger, "OxbelEngine.Collider::set_isTrigger")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Collider_INTERNAL_CALL_ClosestPointOnBounds, "OxbelEngine.Collider::INTERNAL_CALL_ClosestPointOnBounds")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Collider_INTERNAL_CALL_Internal_Raycast, "OxbelEngine.Collider::INTERNAL_CALL_Internal_Raycast")

OXBEL_UNAVAILABLE_INTERNAL_CALL(MeshCollider_get_sharedMesh, "OxbelEngine.MeshCollider::get_sharedMesh")
OXBEL_UNAVAILABLE_INTERNAL_CALL(MeshCollider_set_sharedMesh, "OxbelEngine.MeshCollider::set_sharedMesh")
OXBEL_UNAVAILABLE_INTERNAL_CALL(MeshCollider_get_convex, "OxbelEngine.MeshCollider::get_convex")
OXBEL_UNAVAILABLE_INTERNAL_CALL(MeshCollider_set_convex, "OxbelEngine.MeshCollider::set_convex")
OXBEL_UNAVAILABLE_INTERNAL_CALL(MeshCollider_get_smoothSphereCollisions, "OxbelEngine.MeshCollider::get_smoothSphereCollisions")
OXBEL_UNAVAILABLE_INTERNAL_CALL(MeshCollider_set_smoothSphereCollisions, "OxbelEngine.MeshCollider::set_smoothSphereCollisions")

OXBEL_UNAVAILABLE_INTERNAL_CALL(Physics_INTERNAL_CALL_Internal_Raycast, "OxbelEngine.Physics::INTERNAL_CALL_Internal_Raycast")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Physics_INTERNAL_CALL_OverlapSphere, "OxbelEngine.Physics::INTERNAL_CALL_OverlapSphere")

OXBEL_UNAVAILABLE_INTERNAL_CALL(Rigidbody_INTERNAL_get_velocity, "OxbelEngine.Rigidbody::INTERNAL_get_velocity")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Rigidbody_INTERNAL_set_velocity, "OxbelEngine.Rigidbody::INTERNAL_set_velocity")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Rigidbody_get_isKinematic, "OxbelEngine.Rigidbody::get_isKinematic")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Rigidbody_set_isKinematic, "OxbelEngine.Rigidbody::set_isKinematic")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Rigidbody_INTERNAL_CALL_AddForce, "OxbelEngine.Rigidbody::INTERNAL_CALL_AddForce")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Rigidbody_INTERNAL_CALL_AddForceAtPosition, "OxbelEngine.Rigidbody::INTERNAL_CALL_AddForceAtPosition")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Rigidbody_INTERNAL_CALL_AddExplosionForce, "OxbelEngine.Rigidbody::INTERNAL_CALL_AddExplosionForce")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Rigidbody_INTERNAL_CALL_MovePosition, "OxbelEngine.Rigidbody::INTERNAL_CALL_MovePosition")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Rigidbody_INTERNAL_CALL_MoveRotation, "OxbelEngine.Rigidbody::INTERNAL_CALL_MoveRotation")
OXBEL_UNAVAILABLE_INTERNAL_CALL(Rigidbody_INTERNAL_CALL_Sleep, "OxbelEngine.Rigidbody::INTERNAL_CALL_Sleep")

OXBEL_UNAVAILABLE_INTERNAL_CALL(SphereCollider_INTERNAL_get_center, "OxbelEngine.SphereCollider::INTERNAL_get_center")
OXBEL_UNAVAILABLE_INTERNAL_CALL(SphereCollider_INTERNAL_set_center, "OxbelEngine.SphereCollider::INTERNAL_set_center")
OXBEL_UNAVAILABLE_INTERNAL_CALL(SphereCollider_get_radius, "OxbelEngine.SphereCollider::get_radius")
OXBEL_UNAVAILABLE_INTERNAL_CALL(SphereCollider_set_radius, "OxbelEngine.SphereCollider::set_radius")

const InternalCallEntry kBoxColliderEntries[] = {
    {"OxbelEngine.BoxCollider::INTERNAL_get_center", OXBEL_INTERNAL_CALL(BoxCollider_INTERNAL_get_center)},
    {"OxbelEngine.BoxCollider::INTERNAL_set_center", OXBEL_INTERNAL_CALL(BoxCollider_INTERNAL_set_center)},
    {"OxbelEngine.BoxCollider::INTERNAL_get_size", OXBEL_INTERNAL_CALL(BoxCollider_INTERNAL_get_size)},
    {"OxbelEngine.BoxCollider::INTERNAL_set_size", OXBEL_INTERNAL_CALL(BoxCollider_INTERNAL_set_size)},
};
const InternalCallEntry kCapsuleColliderEntries[] = {
    {"OxbelEngine.CapsuleCollider::INTERNAL_get_center", OXBEL_INTERNAL_CALL(CapsuleCollider_INTERNAL_get_center)},
    {"OxbelEngine.CapsuleCollider::INTERNAL_set_center", OXBEL_INTERNAL_CALL(CapsuleCollider_INTERNAL_set_center)},
    {"OxbelEngine.CapsuleCollider::get_radius", OXBEL_INTERNAL_CALL(CapsuleCollider_get_radius)},
    {"OxbelEngine.CapsuleCollider::set_radius", OXBEL_INTERNAL_CALL(CapsuleCollider_set_radius)},
    {"OxbelEngine.CapsuleCollider::get_height", OXBEL_INTERNAL_CALL(CapsuleCollider_get_height)},
    {"OxbelEngine.CapsuleCollider::set_height", OXBEL_INTERNAL_CALL(CapsuleCollider_set_height)},
    {"OxbelEngine.CapsuleCollider::get_direction", OXBEL_INTERNAL_CALL(CapsuleCollider_get_direction)},
    {"OxbelEngine.CapsuleCollider::set_direction", OXBEL_INTERNAL_CALL(CapsuleCollider_set_direction)},
};
const InternalCallEntry kColliderEntries[] = {
    {"OxbelEngine.Collider::get_attachedRigidbody", OXBEL_INTERNAL_CALL(Collider_get_attachedRigidbody)},
    {"OxbelEngine.Collider::get_isTrigger", OXBEL_INTERNAL_CALL(Collider_get_isTrigger)},
    {"OxbelEngine.Collider::set_isTrigger", OXBEL_INTERNAL_CALL(Collider_set_isTrigger)},
    {"OxbelEngine.Collider::INTERNAL_CALL_ClosestPointOnBounds", OXBEL_INTERNAL_CALL(Collider_INTERNAL_CALL_ClosestPointOnBounds)},
    {"OxbelEngine.Collider::INTERNAL_CALL_Internal_Raycast", OXBEL_INTERNAL_CALL(Collider_INTERNAL_CALL_Internal_Raycast)},
};
const InternalCallEntry kMeshColliderEntries[] = {
    {"OxbelEngine.MeshCollider::get_sharedMesh", OXBEL_INTERNAL_CALL(MeshCollider_get_sharedMesh)},
    {"OxbelEngine.MeshCollider::set_sharedMesh", OXBEL_INTERNAL_CALL(MeshCollider_set_sharedMesh)},
    {"OxbelEngine.MeshCollider::get_convex", OXBEL_INTERNAL_CALL(MeshCollider_get_convex)},
    {"OxbelEngine.MeshCollider::set_convex", OXBEL_INTERNAL_CALL(MeshCollider_set_convex)},
    {"OxbelEngine.MeshCollider::get_smoothSphereCollisions", OXBEL_INTERNAL_CALL(MeshCollider_get_smoothSphereCollisions)},
    {"OxbelEngine.MeshCollider::set_smoothSphereCollisions", OXBEL_INTERNAL_CALL(MeshCollider_set_smoothSphereCollisions)},
};
const InternalCallEntry kPhysicsEntries[] = {
    {"OxbelEngine.Physics::INTERNAL_CALL_Internal_Raycast", OXBEL_INTERNAL_CALL(Physics_INTERNAL_CALL_Internal_Raycast)},
    {"OxbelEngine.Physics::INTERNAL_CALL_OverlapSphere", OXBEL_INTERNAL_CALL(Physics_INTERNAL_CALL_OverlapSphere)},
};
const InternalCallEntry kRigidbodyEntries[] = {
    {"OxbelEngine.Rigidbody::INTERNAL_get_velocity", OXBEL_INTERNAL_CALL(Rigidbody_INTERNAL_get_velocity)},
    {"OxbelEngine.Rigidbody::INTERNAL_set_velocity", OXBEL_INTERNAL_CALL(Rigidbody_INTERNAL_set_velocity)},
    {"OxbelEngine.Rigidbody::get_isKinematic", OXBEL_INTERNAL_CALL(Rigidbody_get_isKinematic)},
    {"OxbelEngine.Rigidbody::set_isKinematic", OXBEL_INTERNAL_CALL(Rigidbody_set_isKinematic)},
    {"OxbelEngine.Rigidbody::INTERNAL_CALL_AddForce", OXBEL_INTERNAL_CALL(Rigidbody_INTERNAL_CALL_AddForce)},
    {"OxbelEngine.Rigidbody::INTERNAL_CALL_AddForceAtPosition", OXBEL_INTERNAL_CALL(Rigidbody_INTERNAL_CALL_AddForceAtPosition)},
    {"OxbelEngine.Rigidbody::INTERNAL_CALL_AddExplosionForce", OXBEL_INTERNAL_CALL(Rigidbody_INTERNAL_CALL_AddExplosionForce)},
    {"OxbelEngine.Rigidbody::INTERNAL_CALL_MovePosition", OXBEL_INTERNAL_CALL(Rigidbody_INTERNAL_CALL_MovePosition)},
    {"OxbelEngine.Rigidbody::INTERNAL_CALL_MoveRotation", OXBEL_INTERNAL_CALL(Rigidbody_INTERNAL_CALL_MoveRotation)},
    {"OxbelEngine.Rigidbody::INTERNAL_CALL_Sleep", OXBEL_INTERNAL_CALL(Rigidbody_INTERNAL_CALL_Sleep)},
};
const InternalCallEntry kSphereColliderEntries[] = {
    {"OxbelEngine.SphereCollider::INTERNAL_get_center", OXBEL_INTERNAL_CALL(SphereCollider_INTERNAL_get_center)},
    {"OxbelEngine.SphereCollider::INTERNAL_set_center", OXBEL_INTERNAL_CALL(SphereCollider_INTERNAL_set_center)},
    {"OxbelEngine.SphereCollider::get_radius", OXBEL_INTERNAL_CALL(SphereCollider_get_radius)},
    {"OxbelEngine.SphereCollider::set_radius", OXBEL_INTERNAL_CALL(SphereCollider_set_radius)},
};
} // namespace

extern const InternalCallClass kBoxColliderInternalCalls = {"BoxCollider", kBoxColliderEntries, 4};
extern const InternalCallClass kCapsuleColliderInternalCalls = {"CapsuleCollider", kCapsuleColliderEntries, 8};
extern const InternalCallClass kColliderInternalCalls = {"Collider", kColliderEntries, 5};
extern const InternalCallClass kMeshColliderInternalCalls = {"MeshCollider", kMeshColliderEntries, 6};
extern const InternalCallClass kPhysicsInternalCalls = {"Physics", kPhysicsEntries, 2};
extern const InternalCallClass kRigidbodyInternalCalls = {"Rigidbody", kRigidbodyEntries, 10};
extern const InternalCallClass kSphereColliderInternalCalls = {"SphereCollider", kSphereColliderEntries, 4};
