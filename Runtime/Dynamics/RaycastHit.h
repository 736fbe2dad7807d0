#pragma once
#include <cstdint>

#include "Runtime/Math/Vector2f.h"
#include "Runtime/Math/Vector3f.h"

class Collider;

// Where a ray met a collider. Scripts receive the same layout, with the collider as its script object.
struct RaycastHit
{
    Vector3f point;
    Vector3f normal;
    uint32_t faceIndex = 0;
    float distance = 0.0F;
    Vector2f barycentricCoordinate; // u, v on a mesh triangle; 0 on primitive shapes
    Collider* collider = nullptr;
};
