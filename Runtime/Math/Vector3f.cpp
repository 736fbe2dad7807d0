/*
 * Defines the named constants of Vector3f and Vector2f, and the two routines that build
 * perpendicular unit vectors. OrthoNormalize first normalises the normal and then removes the
 * normal's component from the tangent. When the remaining tangent is too short, it falls back to
 * OrthoNormalVector.
 */
#include "Runtime/Math/Vector3f.h"

#include "Runtime/Math/Vector2f.h"

const Vector3f Vector3f::zero(0.0F, 0.0F, 0.0F);
const Vector3f Vector3f::one(1.0F, 1.0F, 1.0F);
const Vector3f Vector3f::xAxis(1.0F, 0.0F, 0.0F);
const Vector3f Vector3f::yAxis(0.0F, 1.0F, 0.0F);
const Vector3f Vector3f::zAxis(0.0F, 0.0F, 1.0F);
const Vector3f Vector3f::infinity(kInfinity, kInfinity, kInfinity);

const Vector2f Vector2f::zero(0.0F, 0.0F);
const Vector2f Vector2f::xAxis(1.0F, 0.0F);
const Vector2f Vector2f::yAxis(0.0F, 1.0F);
const Vector2f Vector2f::infinity(kInfinity, kInfinity);

Vector3f OrthoNormalVector(const Vector3f& n)
{
    // Build from the two largest components so the divisor never vanishes for a unit vector.
    if (std::fabs(n.z) > 0.70710677F)
    {
        // For n = (0, 0, 1), |z| > 0.7071 gives scale 1 / sqrt(0 + 1) = 1, so the result is (0,
        // -1, 0).
        float scale = 1.0F / std::sqrt(n.y * n.y + n.z * n.z);
        return Vector3f(0.0F, -n.z * scale, n.y * scale);
    }
    float scale = 1.0F / std::sqrt(n.x * n.x + n.y * n.y);
    return Vector3f(-n.y * scale, n.x * scale, 0.0F);
}

void OrthoNormalize(Vector3f* normal, Vector3f* tangent)
{
    float normalLength = Magnitude(*normal);
    // A normal of length 1e-5 or less is replaced by the x axis, so the projection below always
    // divides nothing and uses a unit vector.
    if (normalLength > Vector3f::epsilon)
        *normal /= normalLength;
    else
        *normal = Vector3f(1.0F, 0.0F, 0.0F);

    *tangent -= *normal * Dot(*normal, *tangent);
    // The subtraction above leaves only the part of the tangent perpendicular to the unit normal.
    // For example, normal (0, 0, 2) and tangent (0, 0, 5) become (0, 0, 1) and (0, 0, 0); the
    // length is then 0, so the tangent becomes OrthoNormalVector's (0, -1, 0).
    float tangentLength = Magnitude(*tangent);
    if (tangentLength < Vector3f::epsilon)
        *tangent = OrthoNormalVector(*normal);
    else
        *tangent /= tangentLength;
}
