#pragma once
#include "Runtime/Math/Vector3f.h"

class Matrix3x3f;
class Matrix4x4f;
struct Quaternionf;

// Axis-aligned box as centre and half sizes (extent); local and world bounds of renderers and meshes.
class AABB
{
public:
    Vector3f m_Center;
    Vector3f m_Extent;

    AABB() {}
    AABB(const Vector3f& center, const Vector3f& extent) : m_Center(center), m_Extent(extent) {}

    Vector3f& GetCenter() { return m_Center; }
    const Vector3f& GetCenter() const { return m_Center; }
    Vector3f& GetExtent() { return m_Extent; }
    const Vector3f& GetExtent() const { return m_Extent; }
    Vector3f GetMin() const { return m_Center - m_Extent; }
    Vector3f GetMax() const { return m_Center + m_Extent; }
    void SetCenterAndExtent(const Vector3f& center, const Vector3f& extent)
    {
        m_Center = center;
        m_Extent = extent;
    }

    // Grows the box to contain the point.
    void Encapsulate(const Vector3f& point);

    static const char* GetTypeString() { return "AABB"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Center, "m_Center");
        transfer.Transfer(m_Extent, "m_Extent");
    }
};

// Component i = |M(i,0) e.x| + |M(i,1) e.y| + |M(i,2) e.z|: the extent of a box after M.
Vector3f RotateExtents(const Matrix3x3f& m, const Vector3f& extent);
// Box after the affine 4x4 (centre as a point, extent through the upper-left 3x3).
void TransformAABB(const AABB& box, const Matrix4x4f& m, AABB& out);
void TransformAABBMatrix3x3(const AABB& box, const Matrix3x3f& m, AABB& out);
void TransformAABBWithRotation(const AABB& box, const Quaternionf& rotation, const Vector3f& position, AABB& out);
void InverseTransformAABBWithRotation(const AABB& box, const Quaternionf& rotation, const Vector3f& position,
                                      AABB& out);
