#pragma once
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Vector3f.h"

// Axis-aligned box as minimum and maximum corners; starts empty (min +inf, max -inf) and grows point by point.
class MinMaxAABB
{
public:
    Vector3f m_Min;
    Vector3f m_Max;

    MinMaxAABB() { Init(); }
    MinMaxAABB(const Vector3f& min, const Vector3f& max) : m_Min(min), m_Max(max) {}
    explicit MinMaxAABB(const AABB& box) : m_Min(box.GetMin()), m_Max(box.GetMax()) {}

    void Init()
    {
        m_Min = Vector3f::infinity;
        m_Max = -Vector3f::infinity;
    }
    bool IsValid() const { return m_Min.x <= m_Max.x && m_Min.y <= m_Max.y && m_Min.z <= m_Max.z; }
    void Encapsulate(const Vector3f& point)
    {
        m_Min = Min(m_Min, point);
        m_Max = Max(m_Max, point);
    }
    void Encapsulate(const MinMaxAABB& other)
    {
        m_Min = Min(m_Min, other.m_Min);
        m_Max = Max(m_Max, other.m_Max);
    }
    AABB ToAABB() const { return AABB((m_Min + m_Max) * 0.5F, (m_Max - m_Min) * 0.5F); }
};
