/*
 * Checks point-to-box distance and closest point, box-box and box-sphere overlap, and
 * box-versus-frustum culling, mostly against kUnit, which spans -0.5..0.5 on each axis. Touching
 * counts as no overlap for boxes and spheres but as inside for the frustum.
 */
#include <gtest/gtest.h>

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/Geometry/Plane.h"
#include "Runtime/Geometry/Sphere.h"

namespace
{
const AABB kUnit(Vector3f::zero, Vector3f(0.5F, 0.5F, 0.5F));
} // namespace

TEST(Intersection, SqrDistanceAndClosestPoint)
{
    struct Case
    {
        Vector3f p;
        float sqrDistance;
        Vector3f closest;
    };
    // Squared distance adds the squared gap on each axis that lies outside the box. (2.5,0,0) is 2
    // past x, giving 4. (-1.5,1.5,0.2) is 1 past both x and y, giving 2, while its z lies inside
    // and adds nothing.
    const Case kCases[] = {
        {Vector3f(0.1F, 0.2F, -0.3F), 0.0F, Vector3f(0.1F, 0.2F, -0.3F)},
        {Vector3f(0.5F, 0.5F, 0.5F), 0.0F, Vector3f(0.5F, 0.5F, 0.5F)}, // on a corner
        {Vector3f(2.5F, 0, 0), 4.0F, Vector3f(0.5F, 0, 0)},
        {Vector3f(-1.5F, 1.5F, 0.2F), 2.0F, Vector3f(-0.5F, 0.5F, 0.2F)},
    };
    for (const Case& c : kCases)
    {
        EXPECT_FLOAT_EQ(SqrDistancePointAABB(c.p, kUnit), c.sqrDistance);
        Vector3f closest;
        // Starts at -1 so that a call which never writes the output shows up as a mismatch.
        float sqrDistance = -1.0F;
        ClosestPointOnAABB(c.p, kUnit, closest, sqrDistance);
        EXPECT_FLOAT_EQ(sqrDistance, c.sqrDistance);
        EXPECT_TRUE(CompareApproximately(closest, c.closest));
    }
}

TEST(Intersection, BoxesAndSpheresTouchingDoNotIntersect)
{
    struct BoxCase
    {
        Vector3f center;
        bool hit;
    };
    // Two boxes of half size 0.5 whose centers are 1 apart on x share only the face x=0.5, which
    // counts as not intersecting. At 0.999 apart they overlap.
    const BoxCase kBoxes[] = {{Vector3f(1, 0, 0), false},
                              {Vector3f(0.999F, 0, 0), true},
                              {Vector3f(0.5F, 0.5F, 0.5F), true},
                              {Vector3f(0, 1.5F, 0), false},
                              {Vector3f(0.9F, -0.9F, 0.9F), true}};
    for (const BoxCase& c : kBoxes)
        EXPECT_EQ(IntersectAABBAABB(kUnit, AABB(c.center, Vector3f(0.5F, 0.5F, 0.5F))), c.hit) << c.center.x;

    struct SphereCase
    {
        Sphere sphere;
        bool hit;
    };
    // A center at 1.5 on x lies 1 from the face x=0.5, so radius 1 only touches and misses, while
    // radius 1.001 reaches in.
    const SphereCase kSpheres[] = {{Sphere(Vector3f(1.5F, 0, 0), 1.0F), false},
                                   {Sphere(Vector3f(1.5F, 0, 0), 1.001F), true},
                                   {Sphere(Vector3f(0, 0, 0), 0.01F), true},
                                   {Sphere(Vector3f(2, 2, 2), 1.0F), false}};
    for (const SphereCase& c : kSpheres)
        EXPECT_EQ(IntersectAABBSphere(kUnit, c.sphere), c.hit) << c.sphere.radius;
}

TEST(Intersection, FrustumRejectsOnlyBoxesWhollyOutsideOnePlane)
{
    // A cube frustum -10..10 on every axis, normals pointing inwards.
    const Plane kPlanes[6] = {Plane(1, 0, 0, 10),  Plane(-1, 0, 0, 10), Plane(0, 1, 0, 10),
                              Plane(0, -1, 0, 10), Plane(0, 0, 1, 10),  Plane(0, 0, -1, 10)};
    struct Case
    {
        Vector3f center;
        bool inside;
    };
    // A box of half size 0.5 centred at 10.5 reaches back to exactly 10, the wall, and is kept.
    // Centred at 10.6, its nearest face is at 10.1, wholly beyond that one plane.
    const Case kCases[] = {{Vector3f(0, 0, 0), true},      {Vector3f(10.4F, 0, 0), true},
                           {Vector3f(10.5F, 0, 0), true}, // touching from outside counts as inside
                           {Vector3f(10.6F, 0, 0), false}, {Vector3f(0, -11, 0), false},
                           {Vector3f(0, 0, 10.49F), true}};
    for (const Case& c : kCases)
        EXPECT_EQ(IntersectAABBFrustum(AABB(c.center, Vector3f(0.5F, 0.5F, 0.5F)), kPlanes), c.inside) << c.center.x;
}
