#pragma once

#include <cstdint>

#include "Runtime/Math/Vector3.h"

class MinMaxAABB;

// Axis-aligned box as center and half-size per axis; spans center - extent .. center + extent.
class AABB
{
public:
    Vector3f m_Center;
    Vector3f m_Extent;

    AABB() = default;
    constexpr AABB(const Vector3f& center, const Vector3f& extent) : m_Center(center), m_Extent(extent) {}
    explicit AABB(const MinMaxAABB& box) { FromMinMaxAABB(box); }

    // Zero center, zero extents.
    static const AABB zero;

    const Vector3f& GetCenter() const { return m_Center; }
    const Vector3f& GetExtent() const { return m_Extent; }
    Vector3f GetMin() const { return m_Center - m_Extent; }
    Vector3f GetMax() const { return m_Center + m_Extent; }
    void SetCenterAndExtent(const Vector3f& center, const Vector3f& extent) { m_Center = center; m_Extent = extent; }

    void FromMinMaxAABB(const MinMaxAABB& box);

    // Corner i takes +extent on x for bit 0 of i, on y for bit 1, on z for bit 2.
    void GetCorners(Vector3f out[8]) const;
    // Inclusive on every axis.
    bool Contains(const Vector3f& point) const;
    // Grows the box to contain the point.
    void Encapsulate(const Vector3f& point);

    bool operator==(const AABB& b) const { return m_Center == b.m_Center && m_Extent == b.m_Extent; }
    bool operator!=(const AABB& b) const { return !(*this == b); }

    static const char* GetTypeString() { return "AABB"; }
    // Its stream bytes are its memory: binary transfers copy it whole.
    static constexpr bool kTransferredAsBytes = true;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Center, "m_Center", kVectorMetaFlags);
        transfer.Transfer(m_Extent, "m_Extent", kVectorMetaFlags);
    }

private:
    static constexpr uint32_t kVectorMetaFlags = 0x200000;
};

// The same box as its corners. The empty box has min = +infinity and max = -infinity.
class MinMaxAABB
{
public:
    Vector3f m_Min;
    Vector3f m_Max;

    MinMaxAABB() { Init(); }
    MinMaxAABB(const Vector3f& min, const Vector3f& max) : m_Min(min), m_Max(max) {}
    explicit MinMaxAABB(const AABB& box) : m_Min(box.GetMin()), m_Max(box.GetMax()) {}
    // Starts empty, copies a when it is valid, then grows to contain b when it is valid.
    MinMaxAABB(const MinMaxAABB& a, const MinMaxAABB& b);

    // Makes the box empty.
    void Init();
    // False for the empty box.
    bool IsValid() const;

    const Vector3f& GetMin() const { return m_Min; }
    const Vector3f& GetMax() const { return m_Max; }
    Vector3f GetCenter() const { return (m_Max + m_Min) * 0.5f; }
    Vector3f GetExtent() const { return (m_Max - m_Min) * 0.5f; }

    void Encapsulate(const Vector3f& point)
    {
        m_Min = Min(m_Min, point);
        m_Max = Max(m_Max, point);
    }

    // Face rings: the four corners at min.z (min, +x, +x+y, +y), then the same four at max.z.
    void GetCorners(Vector3f out[8]) const;
};

inline void AABB::FromMinMaxAABB(const MinMaxAABB& box)
{
    m_Center = (box.m_Max + box.m_Min) * 0.5f;
    m_Extent = (box.m_Max - box.m_Min) * 0.5f;
}
