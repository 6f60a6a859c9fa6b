// Collecting and ranking the walls around an agent.
#include "Runtime/NavMesh/Core/LocalBoundary.h"

#include <cfloat>

#include "Runtime/NavMesh/Core/NavGeometry.h"
#include "Runtime/NavMesh/Core/NavMeshQuery.h"
#include "Runtime/NavMesh/Core/NavQueryMath.h"

namespace
{
// Limits of the stack buffers in Update. A segment takes six floats, so 18 segments need 108.
constexpr int kMaxLocalPolys = 16;
constexpr int kMaxPolySegments = 18;
}

void LocalBoundary::Reset()
{
    // No real position is near this centre, so a distance measured from it comes out huge. The old
    // segments stay in memory, hidden by the zero count.
    m_Centre[0] = m_Centre[1] = m_Centre[2] = FLT_MAX;
    m_SegmentCount = 0;
}

// Keeps the list sorted by rising distance. Adding 5 to 1, 4, 9 stops at index 2 and shifts the 9
// up to index 3.
void LocalBoundary::AddSegment(float distance, const float* segment)
{
    int at = 0;
    if (m_SegmentCount == 0)
        at = 0;
    else if (distance >= m_Segments[m_SegmentCount - 1].distance)
    {
        if (m_SegmentCount >= kMaxSegments)
            return;
        at = m_SegmentCount;
    }
    else
    {
        while (at < m_SegmentCount && distance > m_Segments[at].distance)
            ++at;
        // In a full list the shift starts at the last slot, so the farthest segment is overwritten
        // and the count stays at kMaxSegments.
        const int last = m_SegmentCount < kMaxSegments ? m_SegmentCount : kMaxSegments - 1;
        for (int i = last; i > at; --i)
            m_Segments[i] = m_Segments[i - 1];
    }
    Segment& target = m_Segments[at];
    target.distance = distance;
    NavCopy3(target.start, &segment[0]);
    NavCopy3(target.end, &segment[3]);
    if (m_SegmentCount < kMaxSegments)
        ++m_SegmentCount;
}

void LocalBoundary::Update(PolyRef ref, const float* position, float range, NavMeshQuery& query,
                           const QueryFilter& filter)
{
    if (ref == 0)
    {
        Reset();
        return;
    }
    NavCopy3(m_Centre, position);
    PolyRef polys[kMaxLocalPolys];
    PolyRef parents[kMaxLocalPolys];
    int polyCount = 0;
    query.FindLocalNeighbourhood(ref, position, range, &filter, polys, parents, &polyCount, kMaxLocalPolys);
    m_SegmentCount = 0;

    const float rangeSqr = range * range;
    for (int i = 0; i < polyCount; ++i)
    {
        float segments[kMaxPolySegments * 6];
        PolyRef neighbours[kMaxPolySegments];
        int segmentCount = 0;
        query.GetPolyWallSegments(polys[i], &filter, segments, neighbours, &segmentCount, kMaxPolySegments);
        for (int k = 0; k < segmentCount; ++k)
        {
            // An edge is open only if a polygon lies beyond it and shares a flag with the filter's
            // include mask. A neighbour the agent may not enter therefore counts as a wall, just
            // like an edge with no neighbour.
            if (neighbours[k] != 0 && (query.GetPolyFlags(neighbours[k]) & filter.includeMask) != 0)
                continue;
            const float* segment = &segments[k * 6];
            float t = 0.0f;
            const float distance = DistancePtSegSqr2D(position, &segment[0], &segment[3], t);
            // Both sides are squared, and a wall exactly at the range is kept.
            if (distance <= rangeSqr)
                AddSegment(distance, segment);
        }
    }
}
