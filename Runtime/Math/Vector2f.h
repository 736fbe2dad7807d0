/*
 * Two-component float vector with compound and free arithmetic operators, a component-wise Scale,
 * a dot product and lengths, and serialisation of x and y. Indexing relies on x and y lying next
 * to each other in memory. The four named constants are defined in Vector3f.cpp.
 */
#pragma once
#include <cmath>

// Two-component float vector (x, y); a plain value type, used for screen and texture coordinates.
struct Vector2f
{
    float x, y;

    constexpr Vector2f() : x(0.0F), y(0.0F) {}
    constexpr Vector2f(float inX, float inY) : x(inX), y(inY) {}

    // Treats x and y as a two-float array, so i must be 0 (x) or 1 (y).
    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }

    Vector2f& operator+=(const Vector2f& v)
    {
        x += v.x;
        y += v.y;
        return *this;
    }
    Vector2f& operator-=(const Vector2f& v)
    {
        x -= v.x;
        y -= v.y;
        return *this;
    }
    Vector2f& operator*=(float s)
    {
        x *= s;
        y *= s;
        return *this;
    }
    // Plain float division per component; s = 0 yields infinities or NaNs by IEEE rules.
    Vector2f& operator/=(float s)
    {
        x /= s;
        y /= s;
        return *this;
    }
    // Exact float comparison with no tolerance, so (0.1 + 0.2, 0) and (0.3, 0) can differ.
    bool operator==(const Vector2f& v) const { return x == v.x && y == v.y; }
    bool operator!=(const Vector2f& v) const { return !(*this == v); }
    Vector2f operator-() const { return Vector2f(-x, -y); }

    static const char* GetTypeString() { return "Vector2f"; }
    // Unlike the 3- and 4-component vectors, this node carries no extra meta flag.
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
    }

    static const Vector2f zero;
    static const Vector2f xAxis;
    static const Vector2f yAxis;
    static const Vector2f infinity;
};

inline Vector2f operator+(const Vector2f& a, const Vector2f& b)
{
    return Vector2f(a.x + b.x, a.y + b.y);
}
inline Vector2f operator-(const Vector2f& a, const Vector2f& b)
{
    return Vector2f(a.x - b.x, a.y - b.y);
}
inline Vector2f operator*(const Vector2f& v, float s)
{
    return Vector2f(v.x * s, v.y * s);
}
// The scalar may stand on either side; both forms give the same result.
inline Vector2f operator*(float s, const Vector2f& v)
{
    return Vector2f(v.x * s, v.y * s);
}
inline Vector2f operator/(const Vector2f& v, float s)
{
    return Vector2f(v.x / s, v.y / s);
}
inline Vector2f Scale(const Vector2f& a, const Vector2f& b)
{
    return Vector2f(a.x * b.x, a.y * b.y);
}
inline float Dot(const Vector2f& a, const Vector2f& b)
{
    return a.x * b.x + a.y * b.y;
}
// Squared length, so lengths can be compared without a square root.
inline float SqrMagnitude(const Vector2f& v)
{
    return Dot(v, v);
}
inline float Magnitude(const Vector2f& v)
{
    return std::sqrt(Dot(v, v));
}
