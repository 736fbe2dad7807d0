// Internal calls of transforms: placement in world and parent space, directions, rotations and the hierarchy.
// Value types arrive by reference; value-type results are returned by value (see InternalCallTable.h).
#include <cstdint>
#include <cstring>

#include "Runtime/Export/InternalCallTable.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Matrix3x3f.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Mono/ManagedWrapper.h"
#include "Runtime/Mono/MonoConversions.h"
#include "Runtime/Mono/MonoExceptions.h"
#include "Runtime/Mono/WrapperConversion.h"

namespace
{
// Every call in this file resolves self through this helper, so a wrapper WrapperToObject rejects
// raises before any transform is read or written.
Transform& SelfTransform(MonoObject* self)
{
    return *WrapperToObject<Transform>(self);
}

// The getters write through the pointer the managed side passes, and the setters below read
// through it.
void Transform_INTERNAL_get_position(MonoObject* self, Vector3f* value)
{
    *value = SelfTransform(self).GetPosition();
}

void Transform_INTERNAL_set_position(MonoObject* self, const Vector3f* value)
{
    SelfTransform(self).SetPosition(*value);
}

void Transform_INTERNAL_get_localPosition(MonoObject* self, Vector3f* value)
{
    *value = SelfTransform(self).GetLocalPosition();
}

void Transform_INTERNAL_set_localPosition(MonoObject* self, const Vector3f* value)
{
    SelfTransform(self).SetLocalPosition(*value);
}

void Transform_INTERNAL_get_localEulerAngles(MonoObject* self, Vector3f* degrees)
{
    *degrees = SelfTransform(self).GetLocalEulerAngles();
}

// These angles are in degrees, unlike RotateAround and RotateLocalByEulerRadians, which take
// radians.
void Transform_INTERNAL_set_localEulerAngles(MonoObject* self, const Vector3f* degrees)
{
    SelfTransform(self).SetLocalEulerAngles(*degrees);
}

void Transform_INTERNAL_get_rotation(MonoObject* self, Quaternionf* value)
{
    *value = SelfTransform(self).GetRotation();
}

void Transform_INTERNAL_set_rotation(MonoObject* self, const Quaternionf* value)
{
    // Only this binding normalises, with NormalizeSafe. The local-rotation binding below hands its
    // value to SetLocalRotation as it came.
    SelfTransform(self).SetRotation(NormalizeSafe(*value));
}

void Transform_INTERNAL_get_localRotation(MonoObject* self, Quaternionf* value)
{
    *value = SelfTransform(self).GetLocalRotation();
}

void Transform_INTERNAL_set_localRotation(MonoObject* self, const Quaternionf* value)
{
    SelfTransform(self).SetLocalRotation(*value);
}

void Transform_INTERNAL_get_localScale(MonoObject* self, Vector3f* value)
{
    *value = SelfTransform(self).GetLocalScale();
}

void Transform_INTERNAL_set_localScale(MonoObject* self, const Vector3f* value)
{
    SelfTransform(self).SetLocalScale(*value);
}

MonoObject* Transform_get_parent(MonoObject* self)
{
    return GetManagedWrapper(SelfTransform(self).GetParent());
}

// Keeps the world placement; null detaches.
void Transform_set_parent(MonoObject* self, MonoObject* parent)
{
    Transform& transform = SelfTransform(self);
    // WrapperToObjectOrNull lets a null parent through, where IsChildOf's WrapperToObject is used
    // instead.
    transform.SetParent(WrapperToObjectOrNull<Transform>(parent));
}

void Transform_INTERNAL_get_worldToLocalMatrix(MonoObject* self, Matrix4x4f* value)
{
    *value = SelfTransform(self).GetWorldToLocalMatrix();
}

void Transform_INTERNAL_get_localToWorldMatrix(MonoObject* self, Matrix4x4f* value)
{
    *value = SelfTransform(self).GetLocalToWorldMatrix();
}

// Turns the z axis towards the point. When no look rotation exists (the point is too close or straight along
// worldUp) the z axis is turned onto the direction by the shortest arc; at the transform's own position nothing
// changes.
void Transform_INTERNAL_CALL_LookAt(MonoObject* self, const Vector3f* worldPosition, const Vector3f* worldUp)
{
    Transform& transform = SelfTransform(self);
    // The world-space direction from the transform to the target point.
    Vector3f forward = *worldPosition - transform.GetPosition();
    Quaternionf rotation = Quaternionf::identity();
    // Worked example: standing at (0, 5, 0) and looking at the origin with up (0, 1, 0), forward
    // (0, -5, 0) lies along up, so the look rotation fails. Its length 5 then passes the test, and
    // z is turned onto (0, -1, 0) by the shortest arc.
    if (!LookRotationToQuaternion(forward, *worldUp, &rotation))
    {
        float length = Magnitude(forward);
        // The negated comparison also stops a NaN length, which leaves the rotation untouched.
        if (!(length > Vector3f::epsilon))
            return;
        Matrix3x3f turn;
        // Dividing by the length gives the unit direction that SetFromToRotation turns z onto.
        turn.SetFromToRotation(Vector3f(0.0F, 0.0F, 1.0F), forward / length);
        rotation = MatrixToQuaternion(turn);
    }
    // Only the world rotation is written; the position stays where it was.
    transform.SetRotation(rotation);
}

Vector3f Transform_INTERNAL_CALL_TransformDirection(MonoObject* self, const Vector3f* direction)
{
    // These results come back by value, not through an out pointer like the getters above.
    return SelfTransform(self).TransformDirection(*direction);
}

Vector3f Transform_INTERNAL_CALL_InverseTransformDirection(MonoObject* self, const Vector3f* direction)
{
    return SelfTransform(self).InverseTransformDirection(*direction);
}

Vector3f Transform_INTERNAL_CALL_TransformPoint(MonoObject* self, const Vector3f* point)
{
    return SelfTransform(self).TransformPoint(*point);
}

Vector3f Transform_INTERNAL_CALL_InverseTransformPoint(MonoObject* self, const Vector3f* point)
{
    return SelfTransform(self).InverseTransformPoint(*point);
}

MonoObject* Transform_get_root(MonoObject* self)
{
    return GetManagedWrapper(SelfTransform(self).GetRoot());
}

int Transform_get_childCount(MonoObject* self)
{
    return SelfTransform(self).GetChildrenCount();
}

// Each former child keeps its world placement.
void Transform_DetachChildren(MonoObject* self)
{
    Transform& transform = SelfTransform(self);
    // Child 0 is taken each time because a successful SetParent removes it from this list. The
    // loop stops on a null child or a refused SetParent, since the count would then never fall.
    while (transform.GetChildrenCount() > 0)
    {
        Transform* child = transform.GetChild(0);
        if (!child || !child->SetParent(nullptr))
            break;
    }
}

MonoObject* Transform_Find(MonoObject* self, MonoString* path)
{
    Transform* transform = &SelfTransform(self);
    // The converted path is a temporary that lives until the lookup returns, so its c_str pointer
    // stays valid for FindTransformByPath.
    return GetManagedWrapper(Transform::FindTransformByPath(transform, MonoStringToStdString(path).c_str()));
}

void Transform_INTERNAL_get_lossyScale(MonoObject* self, Vector3f* value)
{
    *value = SelfTransform(self).GetWorldScaleLossy();
}

bool Transform_IsChildOf(MonoObject* self, MonoObject* parent)
{
    Transform& transform = SelfTransform(self);
    // A transform counts here as a child of itself.
    return transform.IsChildOrSameTransform(WrapperToObject<Transform>(parent));
}

// Radians.
void Transform_INTERNAL_CALL_RotateAround(MonoObject* self, const Vector3f* axis, float angle)
{
    SelfTransform(self).RotateAround(*axis, angle);
}

void Transform_INTERNAL_CALL_RotateAroundLocal(MonoObject* self, const Vector3f* axis, float angle)
{
    SelfTransform(self).RotateAroundLocal(*axis, angle);
}

// The managed Quaternion's product, term for term in the managed operator's order (the engine's own product
// orders the terms differently, which can change the last bit).
Quaternionf ManagedQuaternionProduct(const Quaternionf& lhs, const Quaternionf& rhs)
{
    // Scripts evaluate each component in double precision and round it once, when it is stored.
    const double lx = lhs.x, ly = lhs.y, lz = lhs.z, lw = lhs.w;
    const double rx = rhs.x, ry = rhs.y, rz = rhs.z, rw = rhs.w;
    // Worked example: lhs (1, 0, 0, 0) times rhs (0, 1, 0, 0) gives z = lx * ry = 1 and every
    // other term 0, so the result is (0, 0, 1, 0). Identity on the left returns rhs unchanged.
    return Quaternionf(static_cast<float>(lw * rx + lx * rw + ly * rz - lz * ry),
                       static_cast<float>(lw * ry + ly * rw + lz * rx - lx * rz),
                       static_cast<float>(lw * rz + lz * rw + lx * ry - ly * rx),
                       static_cast<float>(lw * rw - lx * rx - ly * ry - lz * rz));
}

// The turn of the angles last converted on this thread: scripts that turn many objects by one frame's angle
// (speed times delta time) pass the same angles object after object. Matched by their bits, so a signed zero or
// a NaN gets its own conversion; the conversion is a pure function, so the floats are the same either way.
const Quaternionf& EulerToQuaternionRemembered(const Vector3f& radians)
{
    // thread_local gives each thread its own last conversion, so no lock is needed and one
    // thread's angles never replace another's.
    thread_local struct
    {
        // The flag stays false until the first conversion, so the uninitialised bits are never
        // compared.
        bool converted = false;
        uint32_t bits[3];
        Quaternionf turn;
    } last;
    uint32_t bits[3];
    std::memcpy(bits, &radians.x, sizeof(bits));
    if (!last.converted || bits[0] != last.bits[0] || bits[1] != last.bits[1] || bits[2] != last.bits[2])
    {
        last.turn = EulerToQuaternion(radians);
        std::memcpy(last.bits, bits, sizeof(bits));
        last.converted = true;
    }
    // The reference points into this thread's cache and is overwritten by the next call with other
    // angles. The caller below uses it within one expression.
    return last.turn;
}

// Rotate(x, y, z, Space.Self) of scripts: localRotation = localRotation * Quaternion.Euler(x, y, z) as the
// managed code computes it, stored through the normalising setter, in one call instead of three.
void Transform_INTERNAL_CALL_RotateLocalByEulerRadians(MonoObject* self, const Vector3f* radians)
{
    Transform& transform = SelfTransform(self);
    // Reading the current local rotation and multiplying the Euler turn on its right applies the
    // turn in local space. Angles (0, 0.5, 0) passed every frame add half a radian about the local
    // y axis each time.
    transform.SetLocalRotation(
        ManagedQuaternionProduct(transform.GetLocalRotation(), EulerToQuaternionRemembered(*radians)));
}

MonoObject* Transform_GetChild(MonoObject* self, int index)
{
    Transform& transform = SelfTransform(self);
    // With three children, indices 0 to 2 pass, while 3 and -1 raise before any wrapper is made.
    if (index < 0 || index >= transform.GetChildrenCount())
        RaiseOxbelException("Transform child out of bounds");
    return GetManagedWrapper(transform.GetChild(index));
}

int Transform_GetChildCount(MonoObject* self)
{
    // Gives the same count as get_childCount; each managed name is registered to its own function.
    return SelfTransform(self).GetChildrenCount();
}

// Each name must match the managed extern method exactly, and the table order is the order in
// which registration hands the calls to the runtime.
const InternalCallEntry kTransformEntries[] = {
    {"OxbelEngine.Transform::INTERNAL_get_position", OXBEL_INTERNAL_CALL(Transform_INTERNAL_get_position)},
    {"OxbelEngine.Transform::INTERNAL_set_position", OXBEL_INTERNAL_CALL(Transform_INTERNAL_set_position)},
    {"OxbelEngine.Transform::INTERNAL_get_localPosition", OXBEL_INTERNAL_CALL(Transform_INTERNAL_get_localPosition)},
    {"OxbelEngine.Transform::INTERNAL_set_localPosition", OXBEL_INTERNAL_CALL(Transform_INTERNAL_set_localPosition)},
    {"OxbelEngine.Transform::INTERNAL_get_localEulerAngles",
     OXBEL_INTERNAL_CALL(Transform_INTERNAL_get_localEulerAngles)},
    {"OxbelEngine.Transform::INTERNAL_set_localEulerAngles",
     OXBEL_INTERNAL_CALL(Transform_INTERNAL_set_localEulerAngles)},
    {"OxbelEngine.Transform::INTERNAL_get_rotation", OXBEL_INTERNAL_CALL(Transform_INTERNAL_get_rotation)},
    {"OxbelEngine.Transform::INTERNAL_set_rotation", OXBEL_INTERNAL_CALL(Transform_INTERNAL_set_rotation)},
    {"OxbelEngine.Transform::INTERNAL_get_localRotation", OXBEL_INTERNAL_CALL(Transform_INTERNAL_get_localRotation)},
    {"OxbelEngine.Transform::INTERNAL_set_localRotation", OXBEL_INTERNAL_CALL(Transform_INTERNAL_set_localRotation)},
    {"OxbelEngine.Transform::INTERNAL_get_localScale", OXBEL_INTERNAL_CALL(Transform_INTERNAL_get_localScale)},
    {"OxbelEngine.Transform::INTERNAL_set_localScale", OXBEL_INTERNAL_CALL(Transform_INTERNAL_set_localScale)},
    {"OxbelEngine.Transform::get_parent", OXBEL_INTERNAL_CALL(Transform_get_parent)},
    {"OxbelEngine.Transform::set_parent", OXBEL_INTERNAL_CALL(Transform_set_parent)},
    {"OxbelEngine.Transform::INTERNAL_get_worldToLocalMatrix",
     OXBEL_INTERNAL_CALL(Transform_INTERNAL_get_worldToLocalMatrix)},
    {"OxbelEngine.Transform::INTERNAL_get_localToWorldMatrix",
     OXBEL_INTERNAL_CALL(Transform_INTERNAL_get_localToWorldMatrix)},
    {"OxbelEngine.Transform::INTERNAL_CALL_LookAt", OXBEL_INTERNAL_CALL(Transform_INTERNAL_CALL_LookAt)},
    {"OxbelEngine.Transform::INTERNAL_CALL_TransformDirection",
     OXBEL_INTERNAL_CALL(Transform_INTERNAL_CALL_TransformDirection)},
    {"OxbelEngine.Transform::INTERNAL_CALL_InverseTransformDirection",
     OXBEL_INTERNAL_CALL(Transform_INTERNAL_CALL_InverseTransformDirection)},
    {"OxbelEngine.Transform::INTERNAL_CALL_TransformPoint",
     OXBEL_INTERNAL_CALL(Transform_INTERNAL_CALL_TransformPoint)},
    {"OxbelEngine.Transform::INTERNAL_CALL_InverseTransformPoint",
     OXBEL_INTERNAL_CALL(Transform_INTERNAL_CALL_InverseTransformPoint)},
    {"OxbelEngine.Transform::get_root", OXBEL_INTERNAL_CALL(Transform_get_root)},
    {"OxbelEngine.Transform::get_childCount", OXBEL_INTERNAL_CALL(Transform_get_childCount)},
    {"OxbelEngine.Transform::DetachChildren", OXBEL_INTERNAL_CALL(Transform_DetachChildren)},
    {"OxbelEngine.Transform::Find", OXBEL_INTERNAL_CALL(Transform_Find)},
    {"OxbelEngine.Transform::INTERNAL_get_lossyScale", OXBEL_INTERNAL_CALL(Transform_INTERNAL_get_lossyScale)},
    {"OxbelEngine.Transform::IsChildOf", OXBEL_INTERNAL_CALL(Transform_IsChildOf)},
    {"OxbelEngine.Transform::INTERNAL_CALL_RotateAround", OXBEL_INTERNAL_CALL(Transform_INTERNAL_CALL_RotateAround)},
    {"OxbelEngine.Transform::INTERNAL_CALL_RotateAroundLocal",
     OXBEL_INTERNAL_CALL(Transform_INTERNAL_CALL_RotateAroundLocal)},
    {"OxbelEngine.Transform::INTERNAL_CALL_RotateLocalByEulerRadians",
     OXBEL_INTERNAL_CALL(Transform_INTERNAL_CALL_RotateLocalByEulerRadians)},
    {"OxbelEngine.Transform::GetChild", OXBEL_INTERNAL_CALL(Transform_GetChild)},
    {"OxbelEngine.Transform::GetChildCount", OXBEL_INTERNAL_CALL(Transform_GetChildCount)},
};
} // namespace

// 32 is the number of entries in the table above, and registration reads exactly that many.
extern const InternalCallClass kTransformInternalCalls = {"Transform", kTransformEntries, 32};
