#pragma once
#include "Runtime/Math/Vector3f.h"

// Plane dot(normal, p) + distance = 0, stored as four floats; the inside is where the value is >= 0.
struct Plane
{
    Vector3f normal;
    float distance;

    Plane() : distance(0.0F) {}
    Plane(const Vector3f& inNormal, float inDistance) : normal(inNormal), distance(inDistance) {}
    Plane(float a, float b, float c, float d) : normal(a, b, c), distance(d) {}

    float GetDistanceToPoint(const Vector3f& p) const { return Dot(normal, p) + distance; }
};
