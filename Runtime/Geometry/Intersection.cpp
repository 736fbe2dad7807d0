/*
 * Distance and overlap tests for centre-and-extent boxes, done in coordinates relative to the box
 * centre so each axis is compared with plus or minus its extent on its own.
 */
#include "Runtime/Geometry/Intersection.h"

#include <cmath>

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/Plane.h"
#include "Runtime/Geometry/Sphere.h"

float SqrDistancePointAABB(const Vector3f& p, const AABB& box)
{
    Vector3f offset = p - box.m_Center;
    float sqrDistance = 0.0F;
    for (int i = 0; i < 3; ++i)
    {
        float outside = 0.0F;
        // Only the part beyond the face counts: with extent 1 and offset 3 the outside distance is
        // 2, adding 4; an offset inside the range adds 0.
        if (offset[i] < -box.m_Extent[i])
            outside = offset[i] + box.m_Extent[i];
        else if (offset[i] > box.m_Extent[i])
            outside = offset[i] - box.m_Extent[i];
        sqrDistance += outside * outside;
    }
    return sqrDistance;
}

void ClosestPointOnAABB(const Vector3f& p, const AABB& box, Vector3f& outPoint, float& outSqrDistance)
{
    Vector3f offset = p - box.m_Center;
    Vector3f clamped = offset;
    float sqrDistance = 0.0F;
    for (int i = 0; i < 3; ++i)
    {
        if (offset[i] < -box.m_Extent[i])
            clamped[i] = -box.m_Extent[i];
        else if (offset[i] > box.m_Extent[i])
            clamped[i] = box.m_Extent[i];
        float delta = offset[i] - clamped[i];
        sqrDistance += delta * delta;
    }
    outSqrDistance = sqrDistance;
    // An inside point is returned exactly as given instead of being rebuilt from the centre.
    outPoint = sqrDistance == 0.0F ? p : clamped + box.m_Center;
}

bool IntersectAABBSphere(const AABB& box, const Sphere& sphere)
{
    // Squared values avoid a square root; equality counts as no hit.
    return SqrDistancePointAABB(sphere.center, box) < sphere.radius * sphere.radius;
}

bool IntersectAABBFrustum(const AABB& box, const Plane* planes)
{
    for (int i = 0; i < 6; ++i)
    {
        const Vector3f& n = planes[i].normal;
        // The box's largest projection onto the normal; the box is outside a plane only if even
        // its most positive corner gives a negative value.
        float reach =
            std::fabs(n.x) * box.m_Extent.x + std::fabs(n.y) * box.m_Extent.y + std::fabs(n.z) * box.m_Extent.z;
        if (Dot(n, box.m_Center) + planes[i].distance + reach < 0.0F)
            return false;
    }
    return true;
}

bool IntersectAABBAABB(const AABB& a, const AABB& b)
{
    Vector3f distance = Abs(b.m_Center - a.m_Center);
    Vector3f reach = a.m_Extent + b.m_Extent;
    // Separated on any world axis means no overlap; equal distance and reach also fail.
    return distance.x < reach.x && distance.y < reach.y && distance.z < reach.z;
}
