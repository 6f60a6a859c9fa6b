#pragma once

#include <cstdint>

// Geometry on 3-component float vectors (x, y, z; y up) shared by the navigation mesh and its
// queries. "2D" works on the x-z ground plane. Polygons are consecutive x, y, z triples; edge j
// runs from vertex j to vertex j + 1, wrapping to 0.

void ClosestPtPointTriangle(float* closest, const float* p, const float* a, const float* b, const float* c);

// True with the height in h when p lies over the triangle in 2D (with a small slack).
bool ClosestHeightPointTriangle(const float* p, const float* a, const float* b, const float* c, float& h);

// Squared 2D distance of pt to the segment p-q; t receives the segment parameter in [0, 1].
float DistancePtSegSqr2D(const float* pt, const float* p, const float* q, float& t);

// Inside flag of the point (2D); per edge j the squared distance and the segment parameter.
bool DistancePtPolyEdgesSqr(const float* pt, const float* verts, int nverts, float* edgeDistances, float* edgeParams);

// True when the point is on the inner side of every edge or on an edge.
bool PointInConvexPoly2D(const float* pt, const float* verts, int nverts);

struct SegmentPolyHit
{
    float tmin = 0.0f;
    float tmax = 1.0f;
    int entryEdge = -1;
    int exitEdge = -1; // -1: the segment ends inside the polygon
};

// Clips the segment p0-p1 against a convex polygon; the hit holds what was reached in any case.
bool IntersectSegmentPoly2D(const float* p0, const float* p1, const float* verts, int nverts, SegmentPolyHit& hit);

// True when two convex polygons overlap in 2D; touching polygons do not.
bool OverlapPolyPoly2D(const float* polyA, int countA, const float* polyB, int countB);

// Direction 0..7 of the neighbour cell of a tile that holds the point, 0xff when inside.
uint8_t ClassifyOffMeshPoint(const float* pt, const float* bmin, const float* bmax);

inline float NavDistanceSqr3D(const float* a, const float* b)
{
    const float dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
    return dx * dx + dy * dy + dz * dz;
}

inline float NavDistanceSqr2D(const float* a, const float* b)
{
    const float dx = b[0] - a[0], dz = b[2] - a[2];
    return dx * dx + dz * dz;
}
