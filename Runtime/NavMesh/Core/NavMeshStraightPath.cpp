// Corners of a corridor: a funnel pulled taut over the portals between its polygons.
#include "Runtime/NavMesh/Core/NavGeometry.h"
#include "Runtime/NavMesh/Core/NavMeshQuery.h"
#include "Runtime/NavMesh/Core/NavQueryMath.h"

namespace
{
constexpr float kEqualPointsSqr = 1.0f / (16384.0f * 16384.0f);

float TriArea2D(const float* a, const float* b, const float* c)
{
    return (c[0] - a[0]) * (b[2] - a[2]) - (b[0] - a[0]) * (c[2] - a[2]);
}

bool SamePoint(const float* a, const float* b)
{
    return NavDistanceSqr3D(a, b) < kEqualPointsSqr;
}

class CornerWriter
{
public:
    CornerWriter(float* positions, uint8_t* flags, PolyRef* refs, int capacity)
        : m_Positions(positions), m_Flags(flags), m_Refs(refs), m_Capacity(capacity)
    {
    }

    // False when the corner ended the path or filled the output.
    bool Append(const float* pos, uint8_t flags, PolyRef ref)
    {
        if (m_Count > 0 && SamePoint(&m_Positions[(m_Count - 1) * 3], pos))
        {
            Mark(m_Count - 1, flags, ref);
            return true;
        }
        Write(pos, flags, ref);
        return flags != kStraightPathEnd && m_Count < m_Capacity;
    }

    void Write(const float* pos, uint8_t flags, PolyRef ref)
    {
        NavCopy3(&m_Positions[m_Count * 3], pos);
        Mark(m_Count, flags, ref);
        ++m_Count;
    }

    void DropLast() { --m_Count; }
    const float* Last() const { return &m_Positions[(m_Count - 1) * 3]; }
    int Count() const { return m_Count; }
    bool Full() const { return m_Count >= m_Capacity; }
    NavStatus Status() const { return kNavSuccess | (Full() ? kNavBufferTooSmall : 0u); }

private:
    void Mark(int index, uint8_t flags, PolyRef ref)
    {
        if (m_Flags != nullptr)
            m_Flags[index] = flags;
        if (m_Refs != nullptr)
            m_Refs[index] = ref;
    }

    float* m_Positions;
    uint8_t* m_Flags;
    PolyRef* m_Refs;
    int m_Capacity;
    int m_Count = 0;
};

uint8_t CornerFlags(PolyRef ref, uint8_t type)
{
    if (ref == 0)
        return kStraightPathEnd;
    return type == kPolyTypeOffMeshConnection ? kStraightPathOffMeshConnection : 0;
}
}

NavStatus NavMeshQuery::FindStraightPath(const float* startPos, const float* endPos, const PolyRef* path, int pathSize,
                                         float* straightPath, uint8_t* straightPathFlags, PolyRef* straightPathRefs,
                                         int* straightPathCount, int capacity) const
{
    *straightPathCount = 0;
    if (pathSize <= 0 || path[0] == 0 || capacity <= 0)
        return kNavFailure | kNavInvalidParam;

    CornerWriter out(straightPath, straightPathFlags, straightPathRefs, capacity);
    out.Write(startPos, kStraightPathStart, path[0]);
    if (out.Full())
    {
        *straightPathCount = out.Count();
        return out.Status();
    }

    if (pathSize >= 2)
    {
        float apex[3], left[3], right[3];
        NavCopy3(apex, startPos);
        NavCopy3(left, startPos);
        NavCopy3(right, startPos);
        int apexIndex = 0, leftIndex = 0, rightIndex = 0;
        uint8_t leftType = kPolyTypeGround, rightType = kPolyTypeGround;
        PolyRef leftRef = path[0], rightRef = path[0];
        // A side still at the apex cannot become the next apex: moving there would restart the
        // walk where it stands. Only portals whose corners are not numbers leave a side there.
        bool leftAtApex = true, rightAtApex = true;

        for (int i = 0; i < pathSize; ++i)
        {
            float portalLeft[3], portalRight[3];
            uint8_t toType = kPolyTypeGround;
            if (i + 1 < pathSize)
            {
                uint8_t fromType = kPolyTypeGround;
                if (NavStatusFailed(GetPortalPoints(path[i], path[i + 1], portalLeft, portalRight, &fromType, &toType)))
                {
                    float closest[3];
                    if (NavStatusFailed(ClosestPointOnPolyBoundary(path[i], endPos, closest)))
                        return kNavFailure | kNavInvalidParam;
                    out.Write(closest, 0, path[i]);
                    *straightPathCount = out.Count();
                    return out.Status() | kNavPartialResult;
                }
                if (i == 0)
                {
                    float t = 0.0f;
                    if (DistancePtSegSqr2D(apex, portalLeft, portalRight, t) < 0.001f * 0.001f)
                        continue;
                }
            }
            else
            {
                NavCopy3(portalLeft, endPos);
                NavCopy3(portalRight, endPos);
            }
            const PolyRef nextRef = i + 1 < pathSize ? path[i + 1] : 0;

            if (TriArea2D(apex, right, portalRight) <= 0.0f)
            {
                if (SamePoint(apex, right) || leftAtApex || TriArea2D(apex, left, portalRight) > 0.0f)
                {
                    NavCopy3(right, portalRight);
                    rightAtApex = false;
                    rightRef = nextRef;
                    rightType = toType;
                    rightIndex = i;
                }
                else
                {
                    NavCopy3(apex, left);
                    apexIndex = leftIndex;
                    if (!out.Append(apex, CornerFlags(leftRef, leftType), leftRef))
                    {
                        *straightPathCount = out.Count();
                        return out.Status();
                    }
                    NavCopy3(left, apex);
                    NavCopy3(right, apex);
                    leftIndex = rightIndex = apexIndex;
                    leftAtApex = rightAtApex = true;
                    i = apexIndex;
                    continue;
                }
            }

            if (TriArea2D(apex, left, portalLeft) >= 0.0f)
            {
                if (SamePoint(apex, left) || rightAtApex || TriArea2D(apex, right, portalLeft) < 0.0f)
                {
                    NavCopy3(left, portalLeft);
                    leftAtApex = false;
                    leftRef = nextRef;
                    leftType = toType;
                    leftIndex = i;
                }
                else
                {
                    NavCopy3(apex, right);
                    apexIndex = rightIndex;
                    if (!out.Append(apex, CornerFlags(rightRef, rightType), rightRef))
                    {
                        *straightPathCount = out.Count();
                        return out.Status();
                    }
                    NavCopy3(left, apex);
                    NavCopy3(right, apex);
                    leftIndex = rightIndex = apexIndex;
                    leftAtApex = rightAtApex = true;
                    i = apexIndex;
                    continue;
                }
            }
        }
    }

    if (SamePoint(out.Last(), endPos))
        out.DropLast();
    if (!out.Full())
        out.Write(endPos, kStraightPathEnd, 0);
    *straightPathCount = out.Count();
    return out.Status();
}
