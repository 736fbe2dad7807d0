/*
 * Grows boxes to contain points and carries centre-and-extent boxes through 3x3 matrices, affine
 * 4x4 matrices and rotation-plus-position transforms. Each transform moves the centre as a point
 * or vector and rebuilds the extent with RotateExtents, so the result is the axis-aligned box
 * enclosing the turned box.
 */
#include "Runtime/Geometry/AABB.h"

#include <cmath>

#include "Runtime/Math/Matrix3x3f.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Quaternionf.h"

void AABB::Encapsulate(const Vector3f& point)
{
    // Works through the corners, then converts back: a box with centre 0 and extent 1 taking point
    // (3,0,0) gets min x -1 and max x 3, so centre x 1 and extent x 2.
    Vector3f min = Min(GetMin(), point);
    Vector3f max = Max(GetMax(), point);
    m_Center = (min + max) * 0.5F;
    m_Extent = (max - min) * 0.5F;
}

Vector3f RotateExtents(const Matrix3x3f& m, const Vector3f& extent)
{
    Vector3f result;
    // Absolute values add each input axis's largest reach along output axis i; a 45-degree turn
    // about z of extent (1,1,0) gives an x extent of 0.707 + 0.707 = 1.414.
    for (int i = 0; i < 3; ++i)
        result[i] =
            std::fabs(m.Get(i, 0) * extent.x) + std::fabs(m.Get(i, 1) * extent.y) + std::fabs(m.Get(i, 2) * extent.z);
    return result;
}

void TransformAABB(const AABB& box, const Matrix4x4f& m, AABB& out)
{
    Matrix3x3f upper;
    upper.FromMatrix4x4(m);
    out.m_Extent = RotateExtents(upper, box.m_Extent);
    out.m_Center = m.MultiplyPoint3(box.m_Center);
}

void TransformAABBMatrix3x3(const AABB& box, const Matrix3x3f& m, AABB& out)
{
    out.m_Extent = RotateExtents(m, box.m_Extent);
    out.m_Center = m.MultiplyVector3(box.m_Center);
}

void TransformAABBWithRotation(const AABB& box, const Quaternionf& rotation, const Vector3f& position, AABB& out)
{
    Matrix3x3f m;
    QuaternionToMatrix(rotation, m);
    out.m_Extent = RotateExtents(m, box.m_Extent);
    out.m_Center = m.MultiplyVector3(box.m_Center) + position;
}

void InverseTransformAABBWithRotation(const AABB& box, const Quaternionf& rotation, const Vector3f& position, AABB& out)
{
    Matrix3x3f m;
    // The conjugate inverts a unit rotation, and the position is subtracted before rotating,
    // undoing TransformAABBWithRotation in reverse order.
    QuaternionToMatrix(QuaternionConjugate(rotation), m);
    out.m_Extent = RotateExtents(m, box.m_Extent);
    out.m_Center = m.MultiplyVector3(box.m_Center - position);
}
