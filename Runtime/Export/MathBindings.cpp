// Internal calls of the math value types computed natively. Value types arrive by reference; results are
// returned by value (see InternalCallTable.h).
#define OXBEL_LOG_FILE "Runtime/Export/Generated/Math"
#include <cmath>

#include "Runtime/Export/InternalCallTable.h"
#include "Runtime/Math/Matrix3x3f.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// A singular matrix gives the all-zero matrix.
Matrix4x4f Matrix4x4_INTERNAL_CALL_Inverse(const Matrix4x4f* m)
{
    Matrix4x4f inverse = *m;
    if (!InvertMatrix4x4Full(m->m_Data, inverse.m_Data))
        for (float& element : inverse.m_Data)
            element = 0.0F;
    return inverse;
}

Matrix4x4f Matrix4x4_INTERNAL_CALL_TRS(const Vector3f* position, const Quaternionf* rotation, const Vector3f* scale)
{
    Matrix4x4f trs;
    trs.SetTRS(*position, *rotation, *scale);
    return trs;
}

// Degrees; the axis need not be unit length, and one shorter than 1e-6 gives the identity.
Quaternionf Quaternion_INTERNAL_CALL_AngleAxis(float degrees, const Vector3f* axis)
{
    float radians = ((degrees / 360.0F) + (degrees / 360.0F)) * 3.14159274F;
    float length = Magnitude(*axis);
    if (!(length > 0.000001F))
        return Quaternionf::identity();
    float half = radians * 0.5F;
    float s = std::sin(half) / length;
    return Quaternionf(axis->x * s, axis->y * s, axis->z * s, std::cos(half));
}

Quaternionf Quaternion_INTERNAL_CALL_FromToRotation(const Vector3f* from, const Vector3f* to)
{
    return FromToRotation(*from, *to);
}

// Without a look rotation (forward too short or along upwards) the z axis is turned onto forward; a zero forward
// is reported and gives the identity.
Quaternionf Quaternion_INTERNAL_CALL_LookRotation(const Vector3f* forward, const Vector3f* upwards)
{
    Quaternionf rotation = Quaternionf::identity();
    if (!LookRotationToQuaternion(*forward, *upwards, &rotation))
    {
        float length = Magnitude(*forward);
        if (length > Vector3f::epsilon)
        {
            Matrix3x3f turn;
            turn.SetFromToRotation(Vector3f(0.0F, 0.0F, 1.0F), *forward / length);
            rotation = MatrixToQuaternion(turn);
        }
        else
            LogString("Look rotation viewing vector is zero");
    }
    return rotation;
}

// The conjugate by sign flips: the inverse of unit quaternions only, never normalised.
Quaternionf Quaternion_INTERNAL_CALL_Inverse(const Quaternionf* rotation)
{
    return Quaternionf(-rotation->x, -rotation->y, -rotation->z, rotation->w);
}

Vector3f Quaternion_INTERNAL_CALL_Internal_ToEulerRad(const Quaternionf* rotation)
{
    return QuaternionToEuler(NormalizeSafe(*rotation));
}

Quaternionf Quaternion_INTERNAL_CALL_Internal_FromEulerRad(const Vector3f* euler)
{
    return EulerToQuaternion(*euler);
}

const InternalCallEntry kMatrix4x4Entries[] = {
    {"OxbelEngine.Matrix4x4::INTERNAL_CALL_Inverse", OXBEL_INTERNAL_CALL(Matrix4x4_INTERNAL_CALL_Inverse)},
    {"OxbelEngine.Matrix4x4::INTERNAL_CALL_TRS", OXBEL_INTERNAL_CALL(Matrix4x4_INTERNAL_CALL_TRS)},
};
const InternalCallEntry kQuaternionEntries[] = {
    {"OxbelEngine.Quaternion::INTERNAL_CALL_AngleAxis", OXBEL_INTERNAL_CALL(Quaternion_INTERNAL_CALL_AngleAxis)},
    {"OxbelEngine.Quaternion::INTERNAL_CALL_FromToRotation",
     OXBEL_INTERNAL_CALL(Quaternion_INTERNAL_CALL_FromToRotation)},
    {"OxbelEngine.Quaternion::INTERNAL_CALL_LookRotation", OXBEL_INTERNAL_CALL(Quaternion_INTERNAL_CALL_LookRotation)},
    {"OxbelEngine.Quaternion::INTERNAL_CALL_Inverse", OXBEL_INTERNAL_CALL(Quaternion_INTERNAL_CALL_Inverse)},
    {"OxbelEngine.Quaternion::INTERNAL_CALL_Internal_ToEulerRad",
     OXBEL_INTERNAL_CALL(Quaternion_INTERNAL_CALL_Internal_ToEulerRad)},
    {"OxbelEngine.Quaternion::INTERNAL_CALL_Internal_FromEulerRad",
     OXBEL_INTERNAL_CALL(Quaternion_INTERNAL_CALL_Internal_FromEulerRad)},
};
} // namespace

extern const InternalCallClass kMatrix4x4InternalCalls = {"Matrix4x4", kMatrix4x4Entries, 2};
extern const InternalCallClass kQuaternionInternalCalls = {"Quaternion", kQuaternionEntries, 6};
