/*
 * Four-component float vector with component access, exact comparison, addition, subtraction,
 * scalar scaling and a dot product. It serialises x, y, z and w in flow-mapping style. Unlike
 * Quaternionf, the default constructor sets every component to zero, w included. It has no named
 * constants and no length or normalisation helpers.
 */
#pragma once
#include "Runtime/Math/MetaFlags.h"

struct Vector3f;

// Four-component float vector (x, y, z, w): homogeneous points, planes and shader parameters.
struct Vector4f
{
    float x, y, z, w;

    Vector4f() : x(0.0F), y(0.0F), z(0.0F), w(0.0F) {}
    Vector4f(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}
    // Reads array[0] to array[3], so the pointer must address at least four floats.
    explicit Vector4f(const float* array) : x(array[0]), y(array[1]), z(array[2]), w(array[3]) {}

    void Set(float inX, float inY, float inZ, float inW)
    {
        x = inX;
        y = inY;
        z = inZ;
        w = inW;
    }
    float* GetPtr() { return &x; }
    const float* GetPtr() const { return &x; }
    // Relies on x, y, z and w being contiguous; i must be 0 to 3.
    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }
    bool operator==(const Vector4f& v) const { return x == v.x && y == v.y && z == v.z && w == v.w; }
    bool operator!=(const Vector4f& v) const { return !(*this == v); }

    static const char* GetTypeString() { return "Vector4f"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.AddMetaFlag(kTransferUsingFlowMappingStyle);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(w, "w");
    }
};

inline Vector4f operator+(const Vector4f& a, const Vector4f& b)
{
    return Vector4f(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w);
}
inline Vector4f operator-(const Vector4f& a, const Vector4f& b)
{
    return Vector4f(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w);
}
inline Vector4f operator*(const Vector4f& v, float s)
{
    return Vector4f(v.x * s, v.y * s, v.z * s, v.w * s);
}
// Includes w, so for a plane (a, b, c, d) and a point (px, py, pz, 1) it yields a*px + b*py + c*pz
// + d.
inline float Dot(const Vector4f& a, const Vector4f& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
