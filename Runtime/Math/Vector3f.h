/*
 * Three-component float vector used as a plain value type. It offers component access, compound
 * and free arithmetic, dot and cross products, lengths, checked and unchecked normalisation, and
 * component-wise Abs, Min, Max and reciprocal. It also has linear interpolation, a distance-based
 * approximate comparison and a finiteness test. epsilon (1e-5) is the length tolerance shared with
 * Quaternionf and OrthoNormalize. The named constants are defined in Vector3f.cpp.
 */
#pragma once
#include <cmath>

#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Math/MetaFlags.h"

// Three-component float vector (x, y, z): positions, directions, scales and Euler angles (radians).
struct Vector3f
{
    float x, y, z;

    constexpr Vector3f() : x(0.0F), y(0.0F), z(0.0F) {}
    constexpr Vector3f(float inX, float inY, float inZ) : x(inX), y(inY), z(inZ) {}
    // Reads array[0], array[1] and array[2], so the pointer must address at least three floats.
    explicit Vector3f(const float* array) : x(array[0]), y(array[1]), z(array[2]) {}

    void Set(float inX, float inY, float inZ)
    {
        x = inX;
        y = inY;
        z = inZ;
    }
    float* GetPtr() { return &x; }
    const float* GetPtr() const { return &x; }
    // Relies on x, y and z being laid out contiguously; i must be 0, 1 or 2.
    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }

    Vector3f& operator+=(const Vector3f& v)
    {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    Vector3f& operator-=(const Vector3f& v)
    {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }
    Vector3f& operator*=(float s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    Vector3f& operator/=(float s)
    {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    bool operator==(const Vector3f& v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const Vector3f& v) const { return !(*this == v); }
    Vector3f operator-() const { return Vector3f(-x, -y, -z); }

    static const char* GetTypeString() { return "Vector3f"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.AddMetaFlag(kTransferUsingFlowMappingStyle);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
    }

    // Length tolerance of vector and quaternion operations.
    static constexpr float epsilon = 0.00001F;
    // Defined in Vector3f.cpp; infinity holds kInfinity in all three components.
    static const Vector3f zero;
    static const Vector3f one;
    static const Vector3f xAxis;
    static const Vector3f yAxis;
    static const Vector3f zAxis;
    static const Vector3f infinity;
};

inline Vector3f operator+(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.x + b.x, a.y + b.y, a.z + b.z);
}
inline Vector3f operator-(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.x - b.x, a.y - b.y, a.z - b.z);
}
inline Vector3f operator*(const Vector3f& v, float s)
{
    return Vector3f(v.x * s, v.y * s, v.z * s);
}
inline Vector3f operator*(float s, const Vector3f& v)
{
    return Vector3f(v.x * s, v.y * s, v.z * s);
}
inline Vector3f operator/(const Vector3f& v, float s)
{
    return Vector3f(v.x / s, v.y / s, v.z / s);
}

// Component-wise product.
inline Vector3f Scale(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.x * b.x, a.y * b.y, a.z * b.z);
}
inline float Dot(const Vector3f& a, const Vector3f& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vector3f Cross(const Vector3f& a, const Vector3f& b)
{
    // Right-handed: Cross(xAxis, yAxis) = (0*0 - 0*1, 0*0 - 1*0, 1*1 - 0*0) = zAxis, and swapping
    // the arguments negates the result.
    return Vector3f(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
inline float SqrMagnitude(const Vector3f& v)
{
    return Dot(v, v);
}
inline float Magnitude(const Vector3f& v)
{
    return std::sqrt(Dot(v, v));
}

// v divided by its length, without a check: a zero vector gives NaNs. Use NormalizeSafe for outside data.
inline Vector3f Normalize(const Vector3f& v)
{
    return v / Magnitude(v);
}
inline Vector3f NormalizeVector3(const Vector3f& v)
{
    return Normalize(v);
}

// v normalised, or the fallback when its length is 1e-5 or less.
inline Vector3f NormalizeSafe(const Vector3f& v, const Vector3f& fallback = Vector3f::zero)
{
    float length = Magnitude(v);
    // The test is strictly greater-than, so a length of exactly 1e-5 already returns the fallback.
    // With the default fallback, a tiny vector comes back as zero rather than NaN.
    return length > Vector3f::epsilon ? v / length : fallback;
}

inline Vector3f Abs(const Vector3f& v)
{
    return Vector3f(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z));
}
inline Vector3f Min(const Vector3f& a, const Vector3f& b)
{
    // A comparison with NaN is false, so a NaN component of a yields b's component.
    return Vector3f(a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z);
}
inline Vector3f Max(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z);
}
inline Vector3f Lerp(const Vector3f& from, const Vector3f& to, float t)
{
    // t is not clamped: t = 2 from (0, 0, 0) to (1, 0, 0) gives (2, 0, 0), and a negative t
    // extrapolates backwards.
    return from + (to - from) * t;
}

// Per component: 1/s when |s| > 1e-5, else 0.
inline Vector3f SafeReciprocal(const Vector3f& v)
{
    return Vector3f(SafeReciprocal(v.x), SafeReciprocal(v.y), SafeReciprocal(v.z));
}

inline bool CompareApproximately(const Vector3f& a, const Vector3f& b, float tolerance = Vector3f::epsilon)
{
    // Compares the squared distance with the squared tolerance, so no square root is needed. A
    // distance of exactly tolerance counts as different. Unlike the per-component quaternion test,
    // this is a Euclidean distance test.
    return SqrMagnitude(a - b) < tolerance * tolerance;
}

inline bool IsFinite(const Vector3f& v)
{
    return IsFinite(v.x) && IsFinite(v.y) && IsFinite(v.z);
}

// A unit vector perpendicular to the unit vector n.
Vector3f OrthoNormalVector(const Vector3f& n);
// Makes normal unit length ((1, 0, 0) when shorter than 1e-5) and tangent a unit vector perpendicular to it.
void OrthoNormalize(Vector3f* normal, Vector3f* tangent);
