#pragma once
#include "Runtime/Math/Vector3f.h"

// A half-line: an origin and a unit direction. Rays from cameras and scripts into the physics scene.
class Ray
{
public:
    Ray() : m_Direction(0.0F, 0.0F, 1.0F) {}
    // The direction is normalised; one shorter than 1e-5 becomes (0, 0, 0), which hits nothing.
    Ray(const Vector3f& origin, const Vector3f& direction) : m_Origin(origin), m_Direction(NormalizeSafe(direction)) {}

    const Vector3f& GetOrigin() const { return m_Origin; }
    const Vector3f& GetDirection() const { return m_Direction; }
    Vector3f GetPoint(float distance) const { return m_Origin + m_Direction * distance; }

private:
    Vector3f m_Origin;
    Vector3f m_Direction;
};
