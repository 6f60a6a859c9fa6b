/*
 * Answers the closest-point, distance, containment and overlap questions of navigation queries on
 * bare float arrays. Points are x, y, z triples and polygons are packed runs of them; apart from
 * the closest point on a triangle, the tests work in the xz plane, and y matters only as the
 * height to interpolate. Nothing is stored between calls: results come back as return values or
 * through the output arguments. The polygon loops walk the edges with j trailing i, so edge j runs
 * from vertex j to the next one and the closing edge comes first.
 */
#include "Runtime/NavMesh/Core/NavGeometry.h"

#include <cmath>

namespace
{
inline void Sub(float* out, const float* a, const float* b)
{
    out[0] = a[0] - b[0];
    out[1] = a[1] - b[1];
    out[2] = a[2] - b[2];
}

inline float Dot(const float* a, const float* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline float Dot2D(const float* a, const float* b) { return a[0] * b[0] + a[2] * b[2]; }

inline void Mad(float* out, const float* a, const float* d, float s)
{
    out[0] = a[0] + d[0] * s;
    out[1] = a[1] + d[1] * s;
    out[2] = a[2] + d[2] * s;
}

inline void Copy(float* out, const float* a)
{
    out[0] = a[0];
    out[1] = a[1];
    out[2] = a[2];
}

void ProjectPoly(const float* axis, const float* poly, int count, float& rmin, float& rmax)
{
    rmin = rmax = Dot2D(axis, &poly[0]);
    for (int i = 1; i < count; ++i)
    {
        const float d = Dot2D(axis, &poly[i * 3]);
        rmin = std::fmin(rmin, d);
        rmax = std::fmax(rmax, d);
    }
}

// Looks for an axis, perpendicular to one of the given edges, on which the two projections do not
// overlap. One such axis proves convex polygons apart.
bool SeparatedByEdgesOf(const float* edges, int edgeCount, const float* polyA, int countA, const float* polyB, int countB)
{
    const float eps = 1e-4f;
    for (int i = 0, j = edgeCount - 1; i < edgeCount; j = i++)
    {
        const float* va = &edges[j * 3];
        const float* vb = &edges[i * 3];
        const float n[3] = {vb[2] - va[2], 0.0f, -(vb[0] - va[0])};
        float amin, amax, bmin, bmax;
        ProjectPoly(n, polyA, countA, amin, amax);
        ProjectPoly(n, polyB, countB, bmin, bmax);
        // The tolerance makes polygons that merely touch count as separated: with amax and bmin
        // both 1, 1 > 0.9999 holds. The axis is not normalised, so the tolerance in distance
        // shrinks as the edge grows longer.
        if (amin + eps > bmax || bmin > amax - eps)
            return true;
    }
    return false;
}
}

// Finds which part of the triangle the point projects to, trying corners and edges before the
// inside. Each early return relies on the tests before it having failed, so their order must stay.
void ClosestPtPointTriangle(float* closest, const float* p, const float* a, const float* b, const float* c)
{
    float ab[3], ac[3], ap[3];
    Sub(ab, b, a);
    Sub(ac, c, a);
    Sub(ap, p, a);
    const float d1 = Dot(ab, ap);
    const float d2 = Dot(ac, ap);
    if (d1 <= 0.0f && d2 <= 0.0f)
        return Copy(closest, a);

    float bp[3];
    Sub(bp, p, b);
    const float d3 = Dot(ab, bp);
    const float d4 = Dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3)
        return Copy(closest, b);

    // vc is the unscaled weight of corner c; at zero or below, the point lies on or beyond edge
    // ab. For a (0,0,0), b (4,0,0), c (0,0,4) and p (1,5,−2), d1 is 4, d3 is −12 and vc is −128,
    // so the step along ab is 4 / 16 and the result (1,0,0).
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f)
        return Mad(closest, a, ab, d1 / (d1 - d3));

    float cp[3];
    Sub(cp, p, c);
    const float d5 = Dot(ab, cp);
    const float d6 = Dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6)
        return Copy(closest, c);

    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f)
        return Mad(closest, a, ac, d2 / (d2 - d6));

    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f)
    {
        float bc[3];
        Sub(bc, c, b);
        return Mad(closest, b, bc, (d4 - d3) / ((d4 - d3) + (d5 - d6)));
    }

    // The projection falls inside. Dividing by the sum turns the weights into shares of b and c,
    // and a takes the rest.
    const float s = 1.0f / (va + vb + vc);
    float onAb[3];
    Mad(onAb, a, ab, vb * s);
    Mad(closest, onAb, ac, vc * s);
}

bool ClosestHeightPointTriangle(const float* p, const float* a, const float* b, const float* c, float& h)
{
    float e0[3], e1[3], e2[3];
    Sub(e0, c, a);
    Sub(e1, b, a);
    Sub(e2, p, a);
    const float dot00 = Dot2D(e0, e0);
    const float dot01 = Dot2D(e0, e1);
    const float dot02 = Dot2D(e0, e2);
    const float dot11 = Dot2D(e1, e1);
    const float dot12 = Dot2D(e1, e2);
    const float inv = 1.0f / (dot00 * dot11 - dot01 * dot01);
    // u and v are the shares of the way along ac and ab in plan. With heights a 1, b 5 and c 3, u
    // = 0.5 and v = 0.25 give h = 1 + 1 + 1 = 3.
    const float u = (dot11 * dot02 - dot01 * dot12) * inv;
    const float v = (dot00 * dot12 - dot01 * dot02) * inv;
    const float eps = 1e-4f;
    // The slack accepts points a hair outside, so that rounding does not lose a point on an edge
    // shared by two triangles. On false h is left untouched.
    if (u >= -eps && v >= -eps && (u + v) <= 1.0f + eps)
    {
        h = a[1] + e0[1] * u + e1[1] * v;
        return true;
    }
    return false;
}

float DistancePtSegSqr2D(const float* pt, const float* p, const float* q, float& t)
{
    const float dx = q[0] - p[0];
    const float dz = q[2] - p[2];
    float wx = pt[0] - p[0];
    float wz = pt[2] - p[2];
    const float lenSqr = dx * dx + dz * dz;
    // A segment of zero length gets t = 0 and is measured as the point p, which avoids dividing by
    // zero.
    t = lenSqr > 0.0f ? (dx * wx + dz * wz) / lenSqr : 0.0f;
    if (t < 0.0f)
        t = 0.0f;
    else if (t > 1.0f)
        t = 1.0f;
    // Measured from the clamped point: for a segment from (0,0) to (4,0) and a point at (6,1), t
    // falls from 1.5 to 1 and the result is 4 + 1 = 5.
    wx = p[0] + t * dx - pt[0];
    wz = p[2] + t * dz - pt[2];
    return wx * wx + wz * wz;
}

// Both output arrays need nverts entries and are indexed by the vertex an edge starts from.
bool DistancePtPolyEdgesSqr(const float* pt, const float* verts, int nverts, float* edgeDistances, float* edgeParams)
{
    bool inside = false;
    for (int i = 0, j = nverts - 1; i < nverts; j = i++)
    {
        const float* vi = &verts[i * 3];
        const float* vj = &verts[j * 3];
        // Counts edge crossings of a ray towards +x, so either winding works. The strict
        // comparison on both ends counts a shared vertex once and skips edges of constant z, which
        // would divide by zero.
        if (((vi[2] > pt[2]) != (vj[2] > pt[2])) &&
            (pt[0] < (vj[0] - vi[0]) * (pt[2] - vi[2]) / (vj[2] - vi[2]) + vi[0]))
            inside = !inside;
        edgeDistances[j] = DistancePtSegSqr2D(pt, vj, vi, edgeParams[j]);
    }
    return inside;
}

bool PointInConvexPoly2D(const float* pt, const float* verts, int nverts)
{
    for (int i = 0, j = nverts - 1; i < nverts; j = i++)
    {
        const float* p = &verts[i * 3];
        const float* q = &verts[j * 3];
        // Expects a convex polygon wound like (0,0), (0,1), (1,1), (1,0) in x and z; the opposite
        // winding rejects inner points. A point on an edge counts as inside.
        if ((pt[0] - q[0]) * (p[2] - q[2]) < (pt[2] - q[2]) * (p[0] - q[0]))
            return false;
    }
    return true;
}

// Clips the segment against each edge in turn, narrowing the range tmin to tmax, and misses once
// that range is empty. It needs the same winding as PointInConvexPoly2D.
bool IntersectSegmentPoly2D(const float* p0, const float* p1, const float* verts, int nverts, SegmentPolyHit& hit)
{
    const float eps = 1e-8f;
    hit = SegmentPolyHit();
    float dir[3];
    Sub(dir, p1, p0);
    for (int i = 0, j = nverts - 1; i < nverts; j = i++)
    {
        float edge[3], diff[3];
        Sub(edge, &verts[i * 3], &verts[j * 3]);
        Sub(diff, p0, &verts[j * 3]);
        const float num = edge[2] * diff[0] - edge[0] * diff[2];
        const float den = dir[2] * edge[0] - dir[0] * edge[2];
        // The segment runs parallel to this edge, so it is either wholly on the outer side, a
        // miss, or not limited by the edge.
        if (std::fabs(den) < eps)
        {
            if (num < 0.0f)
                return false;
            continue;
        }
        const float t = num / den;
        // A negative den means the segment is heading inwards across the edge. From (−1,0.5) to
        // (3,0.5) over the unit square, the edge at x = 0 gives −1 / −4 = 0.25 as entry and the
        // edge at x = 1 gives 2 / 4 = 0.5 as exit.
        if (den < 0.0f)
        {
            if (t > hit.tmin)
            {
                hit.tmin = t;
                hit.entryEdge = j;
                if (hit.tmin > hit.tmax)
                    return false;
            }
        }
        else if (t < hit.tmax)
        {
            hit.tmax = t;
            hit.exitEdge = j;
            if (hit.tmax < hit.tmin)
                return false;
        }
    }
    return true;
}

bool OverlapPolyPoly2D(const float* polyA, int countA, const float* polyB, int countB)
{
    // The edges of both polygons have to be tried, since the separating axis may belong to either
    // one.
    return !SeparatedByEdgesOf(polyA, countA, polyA, countA, polyB, countB) &&
           !SeparatedByEdgesOf(polyB, countB, polyA, countA, polyB, countB);
}

// Numbers the eight sides of the box in steps of 45 degrees, from +x as 0 towards +z as 2. A point
// inside gives 0xff.
uint8_t ClassifyOffMeshPoint(const float* pt, const float* bmin, const float* bmax)
{
    enum
    {
        kXPlus = 1,
        kZPlus = 2,
        kXMinus = 4,
        kZMinus = 8
    };
    int outcode = 0;
    // The maximum is outside and the minimum inside, so a point on the border of two adjoining
    // boxes belongs to one of them. For a box from 0 to 10, x = 10 and z = 12 set both plus bits
    // and give side 1.
    outcode |= pt[0] >= bmax[0] ? kXPlus : 0;
    outcode |= pt[2] >= bmax[2] ? kZPlus : 0;
    outcode |= pt[0] < bmin[0] ? kXMinus : 0;
    outcode |= pt[2] < bmin[2] ? kZMinus : 0;
    switch (outcode)
    {
        case kXPlus: return 0;
        case kXPlus | kZPlus: return 1;
        case kZPlus: return 2;
        case kXMinus | kZPlus: return 3;
        case kXMinus: return 4;
        case kXMinus | kZMinus: return 5;
        case kZMinus: return 6;
        case kXPlus | kZMinus: return 7;
        default: return 0xff;
    }
}
