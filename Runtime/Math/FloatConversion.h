#pragma once
#include <cmath>
#include <limits>

// Scalar helpers shared by every math type. All engine arithmetic is 32-bit float.

constexpr float kPI = 3.14159265358979323846F;
constexpr float kTwoPI = 6.2831855F;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The nearest whole number; halves go up.
inline float RoundHalfUp(float value)
{
    return std::floor(value + 0.5F);
}

// Degrees to radians in single precision, in this exact order of operations (1 degree gives 0.017453294).
inline float Deg2Rad(float degrees)
{
    return degrees / 360.0F * 2.0F * kPI;
}

inline float Rad2Deg(float radians)
{
    return radians * 0.5F / kPI * 360.0F;
}

inline float Abs(float value)
{
    return std::fabs(value);
}

inline float Sqr(float value)
{
    return value * value;
}

inline float Clamp(float value, float low, float high)
{
    return value < low ? low : (value > high ? high : value);
}

inline float Clamp01(float value)
{
    return Clamp(value, 0.0F, 1.0F);
}

inline float Lerp(float from, float to, float t)
{
    return from + (to - from) * t;
}

// True when the two values differ by strictly less than the tolerance.
inline bool CompareApproximately(float a, float b, float tolerance = 0.00001F)
{
    return std::fabs(a - b) < tolerance;
}

// 1/x, or 0 when |x| is 1e-5 or less: a vanishing scale inverts to 0 rather than to infinity.
inline float SafeReciprocal(float value)
{
    return std::fabs(value) > 0.00001F ? 1.0F / value : 0.0F;
}

inline bool IsFinite(float value)
{
    return std::isfinite(value);
}

// Non-finite values (NaN, +inf, -inf) become 0; used when repairing loaded data.
inline float ZeroIfNotFinite(float value)
{
    return std::isfinite(value) ? value : 0.0F;
}
