/*
 * Float RGBA colour with component-wise arithmetic and indexed access over the adjacent r, g, b, a
 * fields, serialized as four named floats under the type name it shares with the byte colour.
 */
#pragma once
#include "Runtime/Math/MetaFlags.h"

// Colour with float channels (r, g, b, a), nominally 0..1 but not clamped.
struct ColorRGBAf
{
    float r, g, b, a;

    ColorRGBAf() : r(0.0F), g(0.0F), b(0.0F), a(0.0F) {}
    // Alpha defaults to 1, so a three-argument colour is opaque, unlike the default constructor's
    // all-zero colour.
    ColorRGBAf(float inR, float inG, float inB, float inA = 1.0F) : r(inR), g(inG), b(inB), a(inA) {}

    void Set(float inR, float inG, float inB, float inA)
    {
        r = inR;
        g = inG;
        b = inB;
        a = inA;
    }
    float* GetPtr() { return &r; }
    const float* GetPtr() const { return &r; }
    // Indices 0..3 reach r, g, b, a through the field order; no bounds check.
    float& operator[](int i) { return (&r)[i]; }
    const float& operator[](int i) const { return (&r)[i]; }
    bool operator==(const ColorRGBAf& c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
    bool operator!=(const ColorRGBAf& c) const { return !(*this == c); }

    ColorRGBAf& operator+=(const ColorRGBAf& c)
    {
        r += c.r;
        g += c.g;
        b += c.b;
        a += c.a;
        return *this;
    }
    ColorRGBAf& operator*=(float s)
    {
        r *= s;
        g *= s;
        b *= s;
        a *= s;
        return *this;
    }

    static const char* GetTypeString() { return "ColorRGBA"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // Sets no version, unlike the packed byte colour, and writes each channel under its own
        // name.
        transfer.AddMetaFlag(kTransferUsingFlowMappingStyle);
        transfer.Transfer(r, "r");
        transfer.Transfer(g, "g");
        transfer.Transfer(b, "b");
        transfer.Transfer(a, "a");
    }
};

// The engine's float colour goes by both names.
using ColorRGBA = ColorRGBAf;

inline ColorRGBAf operator+(const ColorRGBAf& x, const ColorRGBAf& y)
{
    return ColorRGBAf(x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a);
}
inline ColorRGBAf operator-(const ColorRGBAf& x, const ColorRGBAf& y)
{
    return ColorRGBAf(x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a);
}
inline ColorRGBAf operator*(const ColorRGBAf& x, const ColorRGBAf& y)
{
    return ColorRGBAf(x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a);
}
inline ColorRGBAf operator*(const ColorRGBAf& c, float s)
{
    return ColorRGBAf(c.r * s, c.g * s, c.b * s, c.a * s);
}
inline ColorRGBAf operator*(float s, const ColorRGBAf& c)
{
    return c * s;
}
// Unclamped: t outside [0, 1] extrapolates; e.g. r from 0 to 1 with t = 2 gives r = 2.
inline ColorRGBAf Lerp(const ColorRGBAf& from, const ColorRGBAf& to, float t)
{
    return from + (to - from) * t;
}
