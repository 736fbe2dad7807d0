// Internal calls of physics: colliders, rigid bodies and scene queries. Value types arrive by reference;
// value-type results are returned by value (see InternalCallTable.h).
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <vector>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/CapsuleCollider.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/MeshCollider.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/RaycastHit.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/Export/InternalCallTable.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Math/Vector2f.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/MonoConversions.h"
#include "Runtime/Mono/WrapperConversion.h"

namespace
{
// The managed RaycastHit: the engine's hit with the collider's wrapper in place of the collider.
struct ScriptRaycastHit
{
    // Point, normal, face index, distance and barycentric coordinate are copied one by one from
    // the engine's hit by StoreHit.
    Vector3f point;
    Vector3f normal;
    uint32_t faceIndex;
    float distance;
    Vector2f barycentricCoordinate;
    // Holds the wrapper of the hit collider. Both raycast calls set it to null before casting, so
    // a miss leaves null here.
    MonoObject* collider;
};
// Only the total size and the collider's offset are checked. Reordering any other field, here or
// in RaycastHit, is not caught at compile time.
static_assert(sizeof(ScriptRaycastHit) == sizeof(RaycastHit) &&
                  offsetof(ScriptRaycastHit, collider) == offsetof(RaycastHit, collider),
              "the managed RaycastHit has the engine hit's layout");
// Scripts hand rays over as the engine lays them out: origin, then direction.
static_assert(sizeof(Ray) == 2 * sizeof(Vector3f), "the managed Ray has the engine ray's layout");

// Copies the engine's hit into the script's record, with the hit collider's wrapper.
void StoreHit(const RaycastHit& hit, MonoObject* colliderWrapper, ScriptRaycastHit& out)
{
    // The fields are copied one by one rather than as a block because the collider slot must
    // receive a wrapper, not the engine's collider pointer.
    out.point = hit.point;
    out.normal = hit.normal;
    out.faceIndex = hit.faceIndex;
    out.distance = hit.distance;
    out.barycentricCoordinate = hit.barycentricCoordinate;
    out.collider = colliderWrapper;
}

// ---- BoxCollider ---------------------------------------------------------------------------------------------

void BoxCollider_INTERNAL_get_center(MonoObject* self, Vector3f* center)
{
    *center = WrapperToObject<BoxCollider>(self)->GetCenter();
}

// The box setters read the script's value through the pointer and pass it on unchanged. The
// getters write their result through the script's out pointer.
void BoxCollider_INTERNAL_set_center(MonoObject* self, const Vector3f* center)
{
    WrapperToObject<BoxCollider>(self)->SetCenter(*center);
}

// The size is written into the script's Vector3 in place.
void BoxCollider_INTERNAL_get_size(MonoObject* self, Vector3f* size)
{
    *size = WrapperToObject<BoxCollider>(self)->GetSize();
}

void BoxCollider_INTERNAL_set_size(MonoObject* self, const Vector3f* size)
{
    WrapperToObject<BoxCollider>(self)->SetSize(*size);
}

// ---- CapsuleCollider -----------------------------------------------------------------------------------------

CapsuleCollider& Capsule(MonoObject* self)
{
    // Dereferences the capsule wrapper for each capsule call below.
    return *WrapperToObject<CapsuleCollider>(self);
}

void CapsuleCollider_INTERNAL_get_center(MonoObject* self, Vector3f* center)
{
    *center = Capsule(self).GetCenter();
}

void CapsuleCollider_INTERNAL_set_center(MonoObject* self, const Vector3f* center)
{
    // The center is passed to the capsule as the script gave it.
    Capsule(self).SetCenter(*center);
}

float CapsuleCollider_get_radius(MonoObject* self)
{
    return Capsule(self).GetRadius();
}

void CapsuleCollider_set_radius(MonoObject* self, float radius)
{
    // The radius reaches SetRadius without any range check here, as the height does in SetHeight.
    Capsule(self).SetRadius(radius);
}

float CapsuleCollider_get_height(MonoObject* self)
{
    return Capsule(self).GetHeight();
}

void CapsuleCollider_set_height(MonoObject* self, float height)
{
    Capsule(self).SetHeight(height);
}

int CapsuleCollider_get_direction(MonoObject* self)
{
    // The direction travels as a plain int both ways, and no range is checked here.
    return Capsule(self).GetDirection();
}

void CapsuleCollider_set_direction(MonoObject* self, int direction)
{
    Capsule(self).SetDirection(direction);
}

// ---- Collider ------------------------------------------------------------------------------------------------

MonoObject* Collider_get_attachedRigidbody(MonoObject* self)
{
    // Returns the wrapper of whatever GetRigidbody reports for this collider.
    return GetManagedWrapper(WrapperToObject<Collider>(self)->GetRigidbody());
}

bool Collider_get_isTrigger(MonoObject* self)
{
    return WrapperToObject<Collider>(self)->GetIsTrigger();
}

void Collider_set_isTrigger(MonoObject* self, bool trigger)
{
    WrapperToObject<Collider>(self)->SetIsTrigger(trigger);
}

Vector3f Collider_INTERNAL_CALL_ClosestPointOnBounds(MonoObject* self, const Vector3f* position)
{
    // ClosestPointOnBounds also fills the squared distance, but it is dropped. Only the point is
    // returned, by value.
    Vector3f point;
    float sqrDistance = 0.0F;
    WrapperToObject<Collider>(self)->ClosestPointOnBounds(*position, point, sqrDistance);
    return point;
}

// The ray is cast as the script gave it, without normalising its direction.
bool Collider_INTERNAL_CALL_Internal_Raycast(MonoObject* collider, const Ray* ray, ScriptRaycastHit* hit,
                                             float distance)
{
    // The collider slot is cleared before casting, so a miss returns false with a null collider in
    // the script's record.
    hit->collider = nullptr;
    RaycastHit engineHit;
    // The distance is passed unchanged to the collider's own Raycast.
    if (!WrapperToObject<Collider>(collider)->Raycast(*ray, distance, engineHit))
        return false;
    // The script's own collider wrapper goes into the record, without looking up the engine's hit
    // collider.
    StoreHit(engineHit, collider, *hit);
    return true;
}

// ---- MeshCollider --------------------------------------------------------------------------------------------

MonoObject* MeshCollider_get_sharedMesh(MonoObject* self)
{
    // Get resolves the shared-mesh PPtr to a Mesh pointer, which is then wrapped.
    return GetManagedWrapper(WrapperToObject<MeshCollider>(self)->GetSharedMesh().Get());
}

void MeshCollider_set_sharedMesh(MonoObject* self, MonoObject* mesh)
{
    // A null mesh wrapper becomes a PPtr built from a null pointer.
    WrapperToObject<MeshCollider>(self)->SetSharedMesh(PPtr<Mesh>(WrapperToObjectOrNull<Mesh>(mesh)));
}

bool MeshCollider_get_convex(MonoObject* self)
{
    return WrapperToObject<MeshCollider>(self)->GetConvex();
}

void MeshCollider_set_convex(MonoObject* self, bool convex)
{
    // convex reaches SetConvex unchanged.
    WrapperToObject<MeshCollider>(self)->SetConvex(convex);
}

bool MeshCollider_get_smoothSphereCollisions(MonoObject* self)
{
    return WrapperToObject<MeshCollider>(self)->GetSmoothSphereCollisions();
}

void MeshCollider_set_smoothSphereCollisions(MonoObject* self, bool smooth)
{
    WrapperToObject<MeshCollider>(self)->SetSmoothSphereCollisions(smooth);
}

// ---- Physics -------------------------------------------------------------------------------------------------

// Directions shorter than this hit nothing.
const float kMinimumRayDirection = 0.00001F;

bool Physics_INTERNAL_CALL_Internal_Raycast(const Vector3f* origin, const Vector3f* direction, ScriptRaycastHit* hit,
                                            float distance, int layerMask)
{
    // The collider slot is cleared first, so every early false return leaves a null collider in
    // the script's record.
    hit->collider = nullptr;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    float length = Magnitude(*direction);
    // The negated comparison also refuses NaN, since a NaN length compares false. (0,0,0) has
    // length 0 and (0.000001,0,0) has length 0.000001, both at or below 0.00001, so both return
    // false, as does a missing physics manager.
    if (!(length > kMinimumRayDirection) || !manager)
        return false;
    RaycastHit engineHit;
    // layerMask is reinterpreted as unsigned, so -1 becomes 4294967295 with all 32 bits set.
    if (!manager->Raycast(Ray(*origin, *direction), distance, engineHit, static_cast<uint32_t>(layerMask)))
        return false;
    // Unlike the collider raycast, this one stores the wrapper of the collider the engine hit.
    StoreHit(engineHit, GetManagedWrapper(engineHit.collider), *hit);
    return true;
}

MonoArray* Physics_INTERNAL_CALL_OverlapSphere(const Vector3f* position, float radius, int layerMask)
{
    // The static empty list gives the reference below something to bind to when there is no
    // physics manager. The script then receives an empty array.
    static const std::vector<Collider*> kNone;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    // found is a reference to the list OverlapSphere returns, and its contents are copied into
    // objects before any wrapper is made.
    const std::vector<Collider*>& found =
        manager ? manager->OverlapSphere(*position, radius, static_cast<uint32_t>(layerMask)) : kNone;
    std::vector<Object*> objects(found.begin(), found.end());
    // The pointers are widened to Object* for CreateMonoArrayOfWrappers, which builds a
    // Collider-typed array.
    return CreateMonoArrayOfWrappers(objects.data(), static_cast<int>(objects.size()), ClassID(Collider));
}

// ---- Rigidbody -----------------------------------------------------------------------------------------------

Rigidbody& Body(MonoObject* self)
{
    // Dereferences the rigidbody wrapper for each rigidbody call below.
    return *WrapperToObject<Rigidbody>(self);
}

void Rigidbody_INTERNAL_get_velocity(MonoObject* self, Vector3f* velocity)
{
    *velocity = Body(self).GetVelocity();
}

void Rigidbody_INTERNAL_set_velocity(MonoObject* self, const Vector3f* velocity)
{
    // The velocity is read through the script's pointer and passed on unchanged.
    Body(self).SetVelocity(*velocity);
}

bool Rigidbody_get_isKinematic(MonoObject* self)
{
    return Body(self).GetIsKinematic();
}

void Rigidbody_set_isKinematic(MonoObject* self, bool kinematic)
{
    Body(self).SetIsKinematic(kinematic);
}

void Rigidbody_INTERNAL_CALL_AddForce(MonoObject* self, const Vector3f* force, int mode)
{
    // mode reaches AddForce as the script's int, with no conversion or check here.
    Body(self).AddForce(*force, mode);
}

void Rigidbody_INTERNAL_CALL_AddForceAtPosition(MonoObject* self, const Vector3f* force, const Vector3f* position,
                                                int mode)
{
    Body(self).AddForceAtPosition(*force, *position, mode);
}

void Rigidbody_INTERNAL_CALL_AddExplosionForce(MonoObject* self, float force, const Vector3f* position, float radius,
                                               float upwardsModifier, int mode)
{
    // Force, position, radius, upwards modifier and mode are forwarded in the order the script
    // passed them, with only the position dereferenced.
    Body(self).AddExplosionForce(force, *position, radius, upwardsModifier, mode);
}

void Rigidbody_INTERNAL_CALL_MovePosition(MonoObject* self, const Vector3f* position)
{
    Body(self).MovePosition(*position);
}

void Rigidbody_INTERNAL_CALL_MoveRotation(MonoObject* self, const Quaternionf* rotation)
{
    // The rotation arrives by pointer and is dereferenced as given.
    Body(self).MoveRotation(*rotation);
}

void Rigidbody_INTERNAL_CALL_Sleep(MonoObject* self)
{
    // Takes no arguments and is forwarded directly to the body.
    Body(self).Sleep();
}

// ---- SphereCollider ------------------------------------------------------------------------------------------

void SphereCollider_INTERNAL_get_center(MonoObject* self, Vector3f* center)
{
    *center = WrapperToObject<SphereCollider>(self)->GetCenter();
}

void SphereCollider_INTERNAL_set_center(MonoObject* self, const Vector3f* center)
{
    // The sphere setters and getters follow the box pattern: values pass through the script's
    // pointers or as plain floats.
    WrapperToObject<SphereCollider>(self)->SetCenter(*center);
}

float SphereCollider_get_radius(MonoObject* self)
{
    return WrapperToObject<SphereCollider>(self)->GetRadius();
}

void SphereCollider_set_radius(MonoObject* self, float radius)
{
    // The radius goes to SetRadius without a range check here.
    WrapperToObject<SphereCollider>(self)->SetRadius(radius);
}

// Each table pairs the managed method names of one class with the functions above. An entry named
// here must exist, and its table's count must match.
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
    {"OxbelEngine.Collider::INTERNAL_CALL_ClosestPointOnBounds",
     OXBEL_INTERNAL_CALL(Collider_INTERNAL_CALL_ClosestPointOnBounds)},
    {"OxbelEngine.Collider::INTERNAL_CALL_Internal_Raycast",
     OXBEL_INTERNAL_CALL(Collider_INTERNAL_CALL_Internal_Raycast)},
};
const InternalCallEntry kMeshColliderEntries[] = {
    {"OxbelEngine.MeshCollider::get_sharedMesh", OXBEL_INTERNAL_CALL(MeshCollider_get_sharedMesh)},
    {"OxbelEngine.MeshCollider::set_sharedMesh", OXBEL_INTERNAL_CALL(MeshCollider_set_sharedMesh)},
    {"OxbelEngine.MeshCollider::get_convex", OXBEL_INTERNAL_CALL(MeshCollider_get_convex)},
    {"OxbelEngine.MeshCollider::set_convex", OXBEL_INTERNAL_CALL(MeshCollider_set_convex)},
    {"OxbelEngine.MeshCollider::get_smoothSphereCollisions",
     OXBEL_INTERNAL_CALL(MeshCollider_get_smoothSphereCollisions)},
    {"OxbelEngine.MeshCollider::set_smoothSphereCollisions",
     OXBEL_INTERNAL_CALL(MeshCollider_set_smoothSphereCollisions)},
};
// The two scene queries below are the only physics calls that can run without a physics manager.
const InternalCallEntry kPhysicsEntries[] = {
    {"OxbelEngine.Physics::INTERNAL_CALL_Internal_Raycast",
     OXBEL_INTERNAL_CALL(Physics_INTERNAL_CALL_Internal_Raycast)},
    {"OxbelEngine.Physics::INTERNAL_CALL_OverlapSphere", OXBEL_INTERNAL_CALL(Physics_INTERNAL_CALL_OverlapSphere)},
};
const InternalCallEntry kRigidbodyEntries[] = {
    {"OxbelEngine.Rigidbody::INTERNAL_get_velocity", OXBEL_INTERNAL_CALL(Rigidbody_INTERNAL_get_velocity)},
    {"OxbelEngine.Rigidbody::INTERNAL_set_velocity", OXBEL_INTERNAL_CALL(Rigidbody_INTERNAL_set_velocity)},
    {"OxbelEngine.Rigidbody::get_isKinematic", OXBEL_INTERNAL_CALL(Rigidbody_get_isKinematic)},
    {"OxbelEngine.Rigidbody::set_isKinematic", OXBEL_INTERNAL_CALL(Rigidbody_set_isKinematic)},
    {"OxbelEngine.Rigidbody::INTERNAL_CALL_AddForce", OXBEL_INTERNAL_CALL(Rigidbody_INTERNAL_CALL_AddForce)},
    {"OxbelEngine.Rigidbody::INTERNAL_CALL_AddForceAtPosition",
     OXBEL_INTERNAL_CALL(Rigidbody_INTERNAL_CALL_AddForceAtPosition)},
    {"OxbelEngine.Rigidbody::INTERNAL_CALL_AddExplosionForce",
     OXBEL_INTERNAL_CALL(Rigidbody_INTERNAL_CALL_AddExplosionForce)},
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

// The counts 4, 8, 5, 6, 2, 10 and 4 are written by hand and equal the number of entries in each
// table. Adding an entry to a table means raising its count too.
extern const InternalCallClass kBoxColliderInternalCalls = {"BoxCollider", kBoxColliderEntries, 4};
extern const InternalCallClass kCapsuleColliderInternalCalls = {"CapsuleCollider", kCapsuleColliderEntries, 8};
extern const InternalCallClass kColliderInternalCalls = {"Collider", kColliderEntries, 5};
extern const InternalCallClass kMeshColliderInternalCalls = {"MeshCollider", kMeshColliderEntries, 6};
extern const InternalCallClass kPhysicsInternalCalls = {"Physics", kPhysicsEntries, 2};
extern const InternalCallClass kRigidbodyInternalCalls = {"Rigidbody", kRigidbodyEntries, 10};
extern const InternalCallClass kSphereColliderInternalCalls = {"SphereCollider", kSphereColliderEntries, 4};
