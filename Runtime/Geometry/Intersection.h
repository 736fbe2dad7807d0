#pragma once

class AABB;
struct Plane;
struct Sphere;
struct Vector3f;

// Culling and proximity tests between boxes, spheres and frustums.

// Sum over the axes of the squared distance by which p lies outside the box; 0 inside or on it.
float SqrDistancePointAABB(const Vector3f& p, const AABB& box);
// The point of the box closest to p and its squared distance (p itself and 0 inside the box).
void ClosestPointOnAABB(const Vector3f& p, const AABB& box, Vector3f& outPoint, float& outSqrDistance);
// Strict: a sphere whose surface only touches the box does not intersect it.
bool IntersectAABBSphere(const AABB& box, const Sphere& sphere);
// planes: the 6 frustum planes, inside where dot(n, p) + d >= 0. False only when the box is wholly outside one.
bool IntersectAABBFrustum(const AABB& box, const Plane* planes);
// Strict on every axis: boxes touching on a face do not intersect.
bool IntersectAABBAABB(const AABB& a, const AABB& b);
