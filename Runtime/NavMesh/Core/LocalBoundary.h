#pragma once

#include <cstdint>

#include "Runtime/NavMesh/Core/NavMeshTypes.h"

class NavMeshQuery;
struct QueryFilter;

// The wall segments nearest to an agent, cached around the place they were collected from.
class LocalBoundary
{
public:
    static constexpr int kMaxSegments = 8;

    struct Segment
    {
        float start[3];
        float end[3];
        float distance; // squared 2D distance from the centre
    };

    LocalBoundary() { Reset(); }

    void Reset();
    void Update(PolyRef ref, const float* position, float range, NavMeshQuery& query, const QueryFilter& filter);
    // Keeps the 8 nearest; segment is start then end, six floats.
    void AddSegment(float distance, const float* segment);

    const float* GetCentre() const { return m_Centre; }
    int GetSegmentCount() const { return m_SegmentCount; }
    const Segment& GetSegment(int i) const { return m_Segments[i]; }

private:
    float m_Centre[3];
    Segment m_Segments[kMaxSegments];
    int m_SegmentCount = 0;
};
