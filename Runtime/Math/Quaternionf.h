#pragma once
#include <cmath>

#include "Runtime/Math/MetaFlags.h"
#include "Runtime/Math/Vector3f.h"

class Matrix3x3f;
class Matrix4x4f;

// Rotation as a unit quaternion (x, y, z, w), w the scalar part; products are Hamilton products,
// so a x b rotates by b first.
struct Quaternionf
{
    float x, y, z, w;

    Quaternionf() : x(0.0F), y(0.0F), z(0.0F), w(1.0F) {}
    Quaternionf(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}

    void Set(float inX, float inY, float inZ, float inW)
    {
        x = inX;
        y = inY;
        z = inZ;
        w = inW;
    }
    float* GetPtr() { return &x; }
    const float* GetPtr() const { return &x; }
    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }
    bool operator==(const Quaternionf& q) const { return x == q.x && y == q.y && z == q.z && w == q.w; }
    bool operator!=(const Quaternionf& q) const { return !(*this == q); }
    Quaternionf operator-() const { return Quaternionf(-x, -y, -z, -w); }

    static Quaternionf identity() { return Quaternionf(0.0F, 0.0F, 0.0F, 1.0F); }

    static const char* GetTypeString() { return "Quaternionf"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.AddMetaFlag(kTransferUsingFlowMappingStyle);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(w, "w");
    }
};

inline Quaternionf operator+(const Quaternionf& a, const Quaternionf& b)
{
    return Quaternionf(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w);
}
inline Quaternionf operator*(const Quaternionf& q, float s)
{
    return Quaternionf(q.x * s, q.y * s, q.z * s, q.w * s);
}
inline Quaternionf operator/(const Quaternionf& q, float s)
{
    return Quaternionf(q.x / s, q.y / s, q.z / s, q.w / s);
}

// out := a x b (Hamilton product).
inline void QuaternionMultiply(Quaternionf& out, const Quaternionf& a, const Quaternionf& b)
{
    out = Quaternionf(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                      a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
}
inline Quaternionf operator*(const Quaternionf& a, const Quaternionf& b)
{
    Quaternionf out;
    QuaternionMultiply(out, a, b);
    return out;
}

inline float Dot(const Quaternionf& a, const Quaternionf& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
inline float Magnitude(const Quaternionf& q)
{
    return std::sqrt(Dot(q, q));
}
// The inverse of a unit quaternion.
inline Quaternionf QuaternionConjugate(const Quaternionf& q)
{
    return Quaternionf(-q.x, -q.y, -q.z, q.w);
}
// q divided by its length, without a check.
inline Quaternionf QuaternionNormalize(const Quaternionf& q)
{
    return q / Magnitude(q);
}
// q divided by its length; the identity when the length is below 1e-5.
inline Quaternionf NormalizeSafe(const Quaternionf& q)
{
    float length = Magnitude(q);
    return length < Vector3f::epsilon ? Quaternionf::identity() : q / length;
}

inline bool CompareApproximately(const Quaternionf& a, const Quaternionf& b, float tolerance = Vector3f::epsilon)
{
    return std::fabs(a.x - b.x) < tolerance && std::fabs(a.y - b.y) < tolerance && std::fabs(a.z - b.z) < tolerance &&
           std::fabs(a.w - b.w) < tolerance;
}

// v rotated by the unit quaternion q: the rotation matrix of q applied to v.
inline Vector3f RotateVectorByQuaternion(const Quaternionf& q, const Vector3f& v)
{
    float x2 = q.x * 2.0F, y2 = q.y * 2.0F, z2 = q.z * 2.0F;
    float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    return Vector3f((1.0F - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
                    (xy + wz) * v.x + (1.0F - (xx + zz)) * v.y + (yz - wx) * v.z,
                    (xz - wy) * v.x + (yz + wx) * v.y + (1.0F - (xx + yy)) * v.z);
}
inline Vector3f operator*(const Quaternionf& q, const Vector3f& v)
{
    return RotateVectorByQuaternion(q, v);
}

// The axis must be unit length; the angle is in radians.
Quaternionf AxisAngleToQuaternion(const Vector3f& axis, float angle);
// Euler angles in radians standing for Ry x Rx x Rz (z applied first, then x, then y).
Quaternionf EulerToQuaternion(const Vector3f& euler);
// Radians, each in [0, 2 pi) as MakePositive leaves them.
Vector3f QuaternionToEuler(const Quaternionf& q);
void QuaternionToMatrix(const Quaternionf& q, Matrix3x3f& out);
void QuaternionToMatrix4x4(const Quaternionf& q, Matrix4x4f& out);
// The rotation of a 3x3 rotation matrix, normalised.
Quaternionf MatrixToQuaternion(const Matrix3x3f& m);
// Component-wise interpolation along the shorter way, normalised.
Quaternionf QuaternionLerp(const Quaternionf& a, const Quaternionf& b, float t);
Quaternionf QuaternionSlerp(const Quaternionf& a, const Quaternionf& b, float t);
// The rotation taking from onto to; the identity when either is shorter than 1e-5.
Quaternionf FromToRotation(const Vector3f& from, const Vector3f& to);
Quaternionf FromToRotationNormalized(const Vector3f& from, const Vector3f& to);
// False (out untouched) when view is shorter than 1e-5 or parallel to up.
bool LookRotationToQuaternion(const Vector3f& view, const Vector3f& up, Quaternionf* out);
