#include "Runtime/Math/Quaternionf.h"

#include <cmath>

#include "Runtime/Math/Matrix3x3f.h"
#include "Runtime/Math/Matrix4x4f.h"

Quaternionf AxisAngleToQuaternion(const Vector3f& axis, float angle)
{
    float half = angle * 0.5F;
    float s = std::sin(half);
    return Quaternionf(axis.x * s, axis.y * s, axis.z * s, std::cos(half));
}

namespace
{
// The half-angle cosine and sine; an angle of exactly 0 (the common case of turning about one axis) needs no
// trigonometry.
void HalfAngle(float angle, float& cosine, float& sine)
{
    if (angle == 0.0F)
    {
        cosine = 1.0F;
        sine = 0.0F;
        return;
    }
    cosine = std::cos(angle * 0.5F);
    sine = std::sin(angle * 0.5F);
}
} // namespace

Quaternionf EulerToQuaternion(const Vector3f& euler)
{
    // A turn about Y alone (the most common script turn): the general formula below with the half-angle cosine
    // and sine of X and Z at 1 and 0 written in, which the compiler folds. Multiplying by 1 is exact and every
    // product with 0 is kept, so the floats (signed zeros included) are the general formula's to the bit.
    if (euler.x == 0.0F && euler.z == 0.0F)
    {
        float cy, sy;
        HalfAngle(euler.y, cy, sy);
        float x = cy * 0.0F, z = -(sy * 0.0F);
        return Quaternionf(x + sy * 0.0F, sy - x * 0.0F, cy * 0.0F + z, cy - z * 0.0F);
    }
    float cx, sx, cy, sy, cz, sz;
    HalfAngle(euler.x, cx, sx);
    HalfAngle(euler.y, cy, sy);
    HalfAngle(euler.z, cz, sz);
    // (qy * qx) * qz with the zero terms of the three axis rotations left out.
    float x = cy * sx, y = sy * cx, z = -(sy * sx), w = cy * cx;
    return Quaternionf(x * cz + y * sz, y * cz - x * sz, w * sz + z * cz, w * cz - z * sz);
}

Vector3f QuaternionToEuler(const Quaternionf& q)
{
    Matrix3x3f m;
    QuaternionToMatrix(q, m);
    Vector3f euler;
    MatrixToEuler(m, euler);
    return euler;
}

namespace
{
// Fills the upper-left 3x3 of a column-major matrix whose columns are stride floats apart.
void WriteRotation(const Quaternionf& q, float* data, int stride)
{
    float x2 = q.x * 2.0F, y2 = q.y * 2.0F, z2 = q.z * 2.0F;
    float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    float* c0 = data;
    float* c1 = data + stride;
    float* c2 = data + 2 * stride;
    c0[0] = 1.0F - (yy + zz);
    c0[1] = xy + wz;
    c0[2] = xz - wy;
    c1[0] = xy - wz;
    c1[1] = 1.0F - (xx + zz);
    c1[2] = yz + wx;
    c2[0] = xz + wy;
    c2[1] = yz - wx;
    c2[2] = 1.0F - (xx + yy);
}
} // namespace

void QuaternionToMatrix(const Quaternionf& q, Matrix3x3f& out)
{
    WriteRotation(q, out.m_Data, 3);
}

void QuaternionToMatrix4x4(const Quaternionf& q, Matrix4x4f& out)
{
    WriteRotation(q, out.m_Data, 4);
    out[3] = out[7] = out[11] = 0.0F;
    out[12] = out[13] = out[14] = 0.0F;
    out[15] = 1.0F;
}

Quaternionf MatrixToQuaternion(const Matrix3x3f& m)
{
    Quaternionf q;
    float trace = m.Get(0, 0) + m.Get(1, 1) + m.Get(2, 2);
    if (trace > 0.0F)
    {
        float root = std::sqrt(trace + 1.0F);
        q.w = 0.5F * root;
        float s = 0.5F / root;
        q.x = (m.Get(2, 1) - m.Get(1, 2)) * s;
        q.y = (m.Get(0, 2) - m.Get(2, 0)) * s;
        q.z = (m.Get(1, 0) - m.Get(0, 1)) * s;
    }
    else
    {
        static const int kNext[3] = {1, 2, 0};
        int i = m.Get(0, 0) < m.Get(1, 1) ? 1 : 0;
        if (m.Get(2, 2) > m.Get(i, i))
            i = 2;
        int j = kNext[i];
        int k = kNext[j];
        float root = std::sqrt(m.Get(i, i) - m.Get(j, j) - m.Get(k, k) + 1.0F);
        q[i] = 0.5F * root;
        float s = 0.5F / root;
        q.w = (m.Get(k, j) - m.Get(j, k)) * s;
        q[j] = (m.Get(j, i) + m.Get(i, j)) * s;
        q[k] = (m.Get(k, i) + m.Get(i, k)) * s;
    }
    return QuaternionNormalize(q);
}

Quaternionf QuaternionLerp(const Quaternionf& a, const Quaternionf& b, float t)
{
    Quaternionf target = Dot(a, b) < 0.0F ? -b : b;
    Quaternionf result(a.x + (target.x - a.x) * t, a.y + (target.y - a.y) * t, a.z + (target.z - a.z) * t,
                       a.w + (target.w - a.w) * t);
    return QuaternionNormalize(result);
}

Quaternionf QuaternionSlerp(const Quaternionf& a, const Quaternionf& b, float t)
{
    float d = Dot(a, b);
    Quaternionf target = b;
    if (d < 0.0F)
    {
        target = -b;
        d = -d;
    }
    // Close rotations: the sine below would lose all precision, and a lerp is indistinguishable.
    if (d >= 0.95F)
        return QuaternionLerp(a, target, t);

    float angle = std::acos(d);
    float sinAngle = std::sin(angle);
    return (a * std::sin(angle * (1.0F - t)) + target * std::sin(angle * t)) / sinAngle;
}

Quaternionf FromToRotationNormalized(const Vector3f& from, const Vector3f& to)
{
    Matrix3x3f m;
    m.SetFromToRotation(from, to);
    return MatrixToQuaternion(m);
}

Quaternionf FromToRotation(const Vector3f& from, const Vector3f& to)
{
    float fromLength = Magnitude(from);
    float toLength = Magnitude(to);
    if (fromLength < Vector3f::epsilon || toLength < Vector3f::epsilon)
        return Quaternionf::identity();
    return FromToRotationNormalized(from / fromLength, to / toLength);
}

bool LookRotationToQuaternion(const Vector3f& view, const Vector3f& up, Quaternionf* out)
{
    Matrix3x3f m;
    if (!LookRotationToMatrix(view, up, &m))
        return false;
    *out = MatrixToQuaternion(m);
    return true;
}
