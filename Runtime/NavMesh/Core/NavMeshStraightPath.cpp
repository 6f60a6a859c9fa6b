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

// One side of the funnel: its corner, the path index and polygon it came from.
struct FunnelSide
{
    float point[3];
    int index = 0;
    PolyRef ref = 0;
    uint8_t type = kPolyTypeGround;
    // A side still at the apex cannot become the next apex: moving there would restart the
    // walk where it stands. Only portals whose corners are not numbers leave a side there.
    bool atApex = true;
};

enum FunnelStep
{
    kFunnelKept,     // the side narrowed or stayed
    kFunnelNewApex,  // the other side's corner became the apex; the walk goes on from its index
    kFunnelFull      // the new apex ended the output
};

struct Funnel
{
    float apex[3];
    int apexIndex = 0;
    FunnelSide left, right;

    Funnel(const float* start, PolyRef startRef)
    {
        NavCopy3(apex, start);
        for (FunnelSide* side : {&left, &right})
        {
            NavCopy3(side->point, start);
            side->ref = startRef;
        }
    }

    // Moves `side` to the portal's corner on its side when that narrows the funnel; when the corner
    // crosses `other`, other's corner becomes the apex, is written, and both sides restart there.
    // sign is 1 for the right side, -1 for the left one.
    FunnelStep Narrow(FunnelSide& side, const FunnelSide& other, float sign, const float* corner, PolyRef nextRef,
                      uint8_t toType, int index, CornerWriter& out)
    {
        if (sign * TriArea2D(apex, side.point, corner) > 0.0f)
            return kFunnelKept;
        if (SamePoint(apex, side.point) || other.atApex || sign * TriArea2D(apex, other.point, corner) > 0.0f)
        {
            NavCopy3(side.point, corner);
            side.atApex = false;
            side.ref = nextRef;
            side.type = toType;
            side.index = index;
            return kFunnelKept;
        }
        NavCopy3(apex, other.point);
        apexIndex = other.index;
        if (!out.Append(apex, CornerFlags(other.ref, other.type), other.ref))
            return kFunnelFull;
        for (FunnelSide* restarted : {&left, &right})
        {
            NavCopy3(restarted->point, apex);
            restarted->index = apexIndex;
            restarted->atApex = true;
        }
        return kFunnelNewApex;
    }
};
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
        Funnel funnel(startPos, path[0]);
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
                    if (DistancePtSegSqr2D(funnel.apex, portalLeft, portalRight, t) < 0.001f * 0.001f)
                        continue;
                }
            }
            else
            {
                NavCopy3(portalLeft, endPos);
                NavCopy3(portalRight, endPos);
            }
            const PolyRef nextRef = i + 1 < pathSize ? path[i + 1] : 0;

            for (const bool rightSide : {true, false})
            {
                FunnelSide& side = rightSide ? funnel.right : funnel.left;
                const FunnelSide& other = rightSide ? funnel.left : funnel.right;
                const FunnelStep step = funnel.Narrow(side, other, rightSide ? 1.0f : -1.0f,
                                                      rightSide ? portalRight : portalLeft, nextRef, toType, i, out);
                if (step == kFunnelFull)
                {
                    *straightPathCount = out.Count();
                    return out.Status();
                }
                if (step == kFunnelNewApex)
                {
                    i = funnel.apexIndex;
                    break;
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
