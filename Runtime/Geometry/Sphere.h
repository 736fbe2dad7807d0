#pragma once
#include "Runtime/Math/Vector3f.h"

// Sphere as centre (three floats) then radius.
struct Sphere
{
    Vector3f center;
    float radius;

    Sphere() : radius(0.0F) {}
    Sphere(const Vector3f& inCenter, float inRadius) : center(inCenter), radius(inRadius) {}
};
