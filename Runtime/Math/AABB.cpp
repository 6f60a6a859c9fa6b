/*
 * Implements two forms of an axis-aligned box, center with half-size and min with max. Growing is
 * done in the min/max form, where a point only moves the bounds outward, and the result is
 * converted back. The two GetCorners orders differ and are not interchangeable.
 */
#include "Runtime/Math/AABB.h"

constinit const AABB AABB::zero(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));

void AABB::GetCorners(Vector3f out[8]) const
{
    // For example i = 5 has bits 0 and 2 set: +x, -y, +z.
    for (int i = 0; i < 8; ++i)
        out[i] = Vector3f(m_Center.x + ((i & 1) ? m_Extent.x : -m_Extent.x),
                          m_Center.y + ((i & 2) ? m_Extent.y : -m_Extent.y),
                          m_Center.z + ((i & 4) ? m_Extent.z : -m_Extent.z));
}

bool AABB::Contains(const Vector3f& point) const
{
    for (int axis = 0; axis < 3; ++axis)
    {
        if (point[axis] < m_Center[axis] - m_Extent[axis] || point[axis] > m_Center[axis] + m_Extent[axis])
            return false;
    }
    return true;
}

void AABB::Encapsulate(const Vector3f& point)
{
    MinMaxAABB box(*this);
    box.Encapsulate(point);
    FromMinMaxAABB(box);
}

MinMaxAABB::MinMaxAABB(const MinMaxAABB& a, const MinMaxAABB& b)
{
    // Starting empty lets two invalid inputs give an empty box.
    Init();
    if (a.IsValid())
        *this = a;
    if (b.IsValid())
    {
        Encapsulate(b.m_Min);
        Encapsulate(b.m_Max);
    }
}

void MinMaxAABB::Init()
{
    m_Min = Vector3f::infinityVec;
    m_Max = -Vector3f::infinityVec;
}

bool MinMaxAABB::IsValid() const
{
    // Either corner still at its starting infinity makes the box count as empty.
    return m_Min != Vector3f::infinityVec && m_Max != -Vector3f::infinityVec;
}

void MinMaxAABB::GetCorners(Vector3f out[8]) const
{
    for (int ring = 0; ring < 2; ++ring)
    {
        const float z = ring == 0 ? m_Min.z : m_Max.z;
        out[ring * 4 + 0] = Vector3f(m_Min.x, m_Min.y, z);
        out[ring * 4 + 1] = Vector3f(m_Max.x, m_Min.y, z);
        out[ring * 4 + 2] = Vector3f(m_Max.x, m_Max.y, z);
        out[ring * 4 + 3] = Vector3f(m_Min.x, m_Max.y, z);
    }
}
