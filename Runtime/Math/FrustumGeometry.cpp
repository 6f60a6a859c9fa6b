/*
 * Turns an inverse view-projection matrix into eight corner points and derives slices, clipped
 * point sets and enclosing spheres from such corners. The functions rely on the corner order set
 * by kDeviceCorners, in which i and i + 4 are the near and far ends of one edge.
 * ClipPolygonByPlane is the shared step: the projected bounds run it once per polygon, and the
 * shadow focus points run it for six box planes in a row, feeding each result into the next.
 * Results go to the caller's arguments, and nothing is kept between calls.
 */
#include "Runtime/Math/FrustumGeometry.h"

#include <cmath>
#include <cstring>

#include "Runtime/Math/Intersection.h"

namespace
{
// GetFrustumSliceCorners and the face table in CalculateShadowFocusPoints index into this order,
// so it can't change without them.
const Vector3f kDeviceCorners[8] = {
    Vector3f(-1, -1, -1), Vector3f(1, -1, -1), Vector3f(1, 1, -1), Vector3f(-1, 1, -1),
    Vector3f(-1, -1, 1),  Vector3f(1, -1, 1),  Vector3f(1, 1, 1),  Vector3f(-1, 1, 1),
};

// The most vertices a polygon can have after clipping a polygon of 255 vertices.
const int kMaxClippedVertices = 2 * 255;

// m applied to (p, 1) with the division by w; the origin when |w| is not above 1e-7.
Vector3f ProjectPoint(const Matrix4x4f& m, const Vector3f& p)
{
    const float w = m.Get(3, 0) * p.x + m.Get(3, 1) * p.y + m.Get(3, 2) * p.z + m.Get(3, 3);
    // The negated comparison also catches a NaN w, which w <= 1e-7 would let through to the
    // division.
    if (!(std::fabs(w) > 1e-7f))
        return Vector3f::zero;
    Vector3f result;
    for (int row = 0; row < 3; ++row)
        result[row] = (m.Get(row, 0) * p.x + m.Get(row, 1) * p.y + m.Get(row, 2) * p.z + m.Get(row, 3)) / w;
    return result;
}

// Polygons one after another with their byte counts, in fixed storage.
struct PolygonList
{
    // Add checks both limits, because many small polygons exhaust the counts first and a few large
    // ones the vertices.
    static const int kMaxPolygons = 128;
    static const int kMaxVertices = 256;

    Vector3f vertices[kMaxVertices];
    uint8_t counts[kMaxPolygons];
    int polygonCount = 0;
    int vertexCount = 0;

    void Clear() { polygonCount = vertexCount = 0; }
    // Polygons beyond the storage are dropped.
    void Add(const Vector3f* polygon, int count)
    {
        // A polygon is taken whole or not at all, so counts and vertices stay in step. The 255
        // limit is what a byte count can hold.
        if (count > 255 || polygonCount >= kMaxPolygons || vertexCount + count > kMaxVertices)
            return;
        std::memcpy(vertices + vertexCount, polygon, sizeof(Vector3f) * count);
        counts[polygonCount++] = static_cast<uint8_t>(count);
        vertexCount += count;
    }
};

// The exit point (else the entry point) of the ray p - t d, t >= 0, from the box.
bool RayLeavesBox(const Vector3f& p, const Vector3f& d, const MinMaxAABB& box, Vector3f& out)
{
    // Slab test along p - t d. Solving p - t d = face for t gives (p - face) / d, which is why the
    // differences below are p minus the face. With p = 0, d = 1 and a box from -1 to 1 on one
    // axis, t runs from -1 to 1 and the exit is 0 - 1 * 1 = -1.
    const float kUnbounded = 1e30f;
    float tIn = -kUnbounded, tOut = kUnbounded;
    for (int axis = 2; axis >= 0; --axis)
    {
        // A ray almost parallel to this slab can't be divided by d. It misses if p is outside the
        // slab, and otherwise this axis sets no limit.
        if (std::fabs(d[axis]) <= 1e-10f)
        {
            if (p[axis] < box.m_Min[axis] || p[axis] > box.m_Max[axis])
                return false;
            continue;
        }
        float t1 = (p[axis] - box.m_Min[axis]) / d[axis];
        float t2 = (p[axis] - box.m_Max[axis]) / d[axis];
        // The sign of d decides which face is met first; ordering the pair lets the lines below
        // treat t1 as entry and t2 as exit.
        if (t1 > t2)
        {
            const float swap = t1;
            t1 = t2;
            t2 = swap;
        }
        tIn = t1 > tIn ? t1 : tIn;
        tOut = t2 < tOut ? t2 : tOut;
    }
    if (tIn > tOut)
        return false;
    if (tOut >= 0.0f)
        out = p - d * tOut;
    else if (tIn >= 0.0f)
        out = p - d * tIn;
    else
        return false;
    return true;
}
}

void CalculateFrustumCorners(const Matrix4x4f& inverseViewProjection, Vector3f outCorners[8])
{
    for (int i = 0; i < 8; ++i)
        outCorners[i] = ProjectPoint(inverseViewProjection, kDeviceCorners[i]);
}

void GetFrustumSliceCorners(const Vector3f corners[8], float nearFraction, float farFraction, Vector3f outCorners[8])
{
    for (int i = 0; i < 4; ++i)
    {
        // Both corners are copied before anything is written, so outCorners may be the same array
        // as corners. Fractions 0.25 and 0.5 of an edge from z = 1 to z = 101 give z = 26 and z =
        // 51.
        const Vector3f nearCorner = corners[i], farCorner = corners[i + 4];
        outCorners[i] = nearCorner * (1.0f - nearFraction) + farCorner * nearFraction;
        outCorners[i + 4] = nearCorner * (1.0f - farFraction) + farCorner * farFraction;
    }
}

bool ClipPolygonByPlane(int vertexCount, const Vector3f* vertices, const Plane& plane, int& outCount, Vector3f* outVertices,
                        int& capCount, Vector3f* capPoints)
{
    // outCount restarts for each polygon, while capCount is left alone so that a caller can gather
    // the crossings of many polygons. outVertices must not overlap vertices, which are still being
    // read while output is written.
    outCount = 0;
    if (vertexCount <= 2)
        return false;
    // Each edge emits its crossing, if there is one, and then its end point if that is inside, so
    // at most two points per edge. A triangle with plane distances 1, -1, 1 gives a crossing, a
    // second crossing, vertex 2 and vertex 0: four points in outline order. A vertex exactly on
    // the plane counts as inside.
    for (int j = 0; j < vertexCount; ++j)
    {
        const Vector3f& start = vertices[j];
        const Vector3f& end = vertices[(j + 1) % vertexCount];
        const bool startOutside = plane.GetDistanceToPoint(start) < 0.0f;
        const bool endOutside = plane.GetDistanceToPoint(end) < 0.0f;
        if (startOutside != endOutside)
        {
            Vector3f crossing;
            // This can fail although the ends lie on different sides, when their distances differ
            // by less than 1e-6; the edge then adds no crossing.
            if (IntersectSegmentPlane(start, end, plane, crossing))
            {
                outVertices[outCount++] = crossing;
                capPoints[capCount++] = crossing;
            }
        }
        if (!endOutside)
            outVertices[outCount++] = end;
    }
    return outCount != 0;
}

void CalculateProjectedPolygonBounds(const Vector3f* vertices, const uint8_t* counts, int polygonCount, const Plane& plane,
                                     const Matrix4x4f& m, MinMaxAABB& box)
{
    // box is only grown here, so the caller must give it a starting value. The clip runs before
    // the projection, so points behind the plane never reach the division by w.
    Vector3f clipped[kMaxClippedVertices];
    Vector3f caps[kMaxClippedVertices];
    for (int polygon = 0; polygon < polygonCount; ++polygon)
    {
        int clippedCount = 0, capCount = 0;
        if (ClipPolygonByPlane(counts[polygon], vertices, plane, clippedCount, clipped, capCount, caps))
            for (int i = 0; i < clippedCount; ++i)
                box.Encapsulate(ProjectPoint(m, clipped[i]));
        // The advance happens even for a polygon that was clipped away, since the next one starts
        // after its source vertices. The z range of the box is left unclamped.
        vertices += counts[polygon];
    }
    box.m_Min.x = box.m_Min.x < -1.0f ? -1.0f : box.m_Min.x;
    box.m_Min.y = box.m_Min.y < -1.0f ? -1.0f : box.m_Min.y;
    box.m_Max.x = box.m_Max.x > 1.0f ? 1.0f : box.m_Max.x;
    box.m_Max.y = box.m_Max.y > 1.0f ? 1.0f : box.m_Max.y;
}

void CalculateShadowFocusPoints(const Vector3f corners[8], const Vector3f& direction, const MinMaxAABB& sceneBox,
                                dynamic_array<Vector3f>& out)
{
    // The faces as corner indices, each listed around its outline so that neighbouring entries
    // share an edge; the clipper treats them as a closed loop.
    static const int kFaces[6][4] = {{0, 1, 2, 3}, {7, 6, 5, 4}, {0, 3, 7, 4}, {1, 5, 6, 2}, {4, 5, 1, 0}, {6, 7, 3, 2}};
    // The normals point into the box: the first plane gives y - m_Min.y, which is at least 0 for
    // points above the bottom face.
    const Plane boxPlanes[6] = {
        Plane(0, 1, 0, -sceneBox.m_Min.y), Plane(0, -1, 0, sceneBox.m_Max.y), Plane(1, 0, 0, -sceneBox.m_Min.x),
        Plane(-1, 0, 0, sceneBox.m_Max.x), Plane(0, 0, 1, -sceneBox.m_Min.z), Plane(0, 0, -1, sceneBox.m_Max.z),
    };

    // Two lists swap roles for each plane, one read while the other is filled, because clipping
    // can't be done in place.
    PolygonList lists[2];
    int current = 0;
    for (const int* face : kFaces)
    {
        const Vector3f quad[4] = {corners[face[0]], corners[face[1]], corners[face[2]], corners[face[3]]};
        lists[current].Add(quad, 4);
    }

    Vector3f clipped[kMaxClippedVertices];
    for (int planeIndex = 0; planeIndex < 6; ++planeIndex)
    {
        const PolygonList& source = lists[current];
        PolygonList& clippedList = lists[1 - current];
        clippedList.Clear();
        // The extra room covers the polygon being clipped: capCount is at most kMaxVertices when a
        // clip starts, and one clip adds no more than one crossing per edge.
        Vector3f caps[PolygonList::kMaxVertices + kMaxClippedVertices];
        int capCount = 0;
        const Vector3f* polygon = source.vertices;
        for (int i = 0; i < source.polygonCount; ++i)
        {
            int clippedCount = 0;
            if (ClipPolygonByPlane(source.counts[i], polygon, boxPlanes[planeIndex], clippedCount, clipped, capCount, caps))
                clippedList.Add(clipped, clippedCount);
            if (capCount > PolygonList::kMaxVertices)
                capCount = PolygonList::kMaxVertices;
            polygon += source.counts[i];
        }
        // The crossings form a face that closes the cut, so later planes have something to clip
        // there. Without it, a scene box strictly inside the frustum would leave nothing, as each
        // frustum face lies outside the box. The last plane needs no cap: its crossings are
        // already vertices of the clipped polygons.
        if (planeIndex < 5 && capCount > 0)
            clippedList.Add(caps, capCount < 255 ? capCount : 255);
        current = 1 - current;
    }

    const PolygonList& remaining = lists[current];
    if (remaining.polygonCount == 0)
        return;
    // Each vertex yields itself and at most one exit point. Vertices shared by several faces are
    // appended repeatedly, and points already in out are kept.
    out.reserve(out.size() + 2 * size_t(remaining.vertexCount));
    for (int i = 0; i < remaining.vertexCount; ++i)
    {
        const Vector3f& p = remaining.vertices[i];
        out.push_back(p);
        Vector3f exit;
        if (RayLeavesBox(p, direction, sceneBox, exit))
            out.push_back(exit);
    }
}

void CalculateFrustumBoundingSphere(const Vector3f corners[8], Vector3f& outCenter, float& outRadius)
{
    const Vector3f& a = corners[0];
    const Vector3f& b = corners[3];
    const Vector3f& c = corners[5];
    const Vector3f& d = corners[7];

    // Tries the sphere centred between far corners 5 and 7. With far half sides of 10, near half
    // sides of 1 and a depth of 5, the squared radius is 200 and the near corners are at 1 + 1 +
    // 25 = 27, so it fits. In a frustum symmetric about its axis, the untested corners are at the
    // same distances as the tested ones. Squares are compared so that a root is taken only for the
    // result.
    const Vector3f farCenter = (c + d) * 0.5f;
    const float farSqrRadius = SqrMagnitude(c - farCenter);
    if (SqrMagnitude(a - farCenter) <= farSqrRadius && SqrMagnitude(b - farCenter) <= farSqrRadius)
    {
        outCenter = farCenter;
        outRadius = std::sqrt(farSqrRadius);
        return;
    }
    const Vector3f nearCenter = (a + b) * 0.5f;
    const float nearSqrRadius = SqrMagnitude(a - nearCenter);
    if (SqrMagnitude(c - nearCenter) <= nearSqrRadius && SqrMagnitude(d - nearCenter) <= nearSqrRadius)
    {
        outCenter = nearCenter;
        outRadius = std::sqrt(nearSqrRadius);
        return;
    }
    // Four corners suffice for a symmetric frustum, because the sphere through them also passes
    // through the other four.
    const Vector3f points[4] = {a, b, c, d};
    CalculateCircumsphere(points, outCenter, outRadius);
}

void CalculateCircumsphere(const Vector3f points[4], Vector3f& outCenter, float& outRadius)
{
    // A point p on the sphere satisfies 2 center . p + k = |p|^2 with k = radius^2 - |center|^2.
    // Four points give four linear equations, solved below by Cramer's rule; s holds the
    // right-hand sides.
    float s[4];
    for (int i = 0; i < 4; ++i)
        s[i] = SqrMagnitude(points[i]);
    // The determinant of the rows (column0, column1, column2, column3) over the four points.
    const auto determinant = [&](auto column) {
        Matrix4x4f m;
        for (int row = 0; row < 4; ++row)
            for (int c = 0; c < 4; ++c)
                m.Get(row, c) = column(row, c);
        return m.GetDeterminant();
    };
    const auto coordinate = [&](int row, int axis) { return axis == 3 ? 1.0f : points[row][axis]; };
    const double a = determinant([&](int row, int c) { return coordinate(row, c); });
    const double dx = determinant([&](int row, int c) { return c == 0 ? s[row] : coordinate(row, c); });
    const double dy = determinant([&](int row, int c) { return c == 1 ? s[row] : coordinate(row, c); });
    const double dz = determinant([&](int row, int c) { return c == 2 ? s[row] : coordinate(row, c); });
    // Here s stands in front of x, y and z instead of replacing the last column, which flips the
    // sign, so k is -c / a. For the origin and the three unit axis points, a = dx = dy = dz = 1
    // and c = 0: center (0.5, 0.5, 0.5), radius sqrt(0.75).
    const double c = determinant([&](int row, int column) { return column == 0 ? s[row] : points[row][column - 1]; });

    const double centerX = dx * 0.5 / a, centerY = dy * 0.5 / a, centerZ = dz * 0.5 / a;
    outCenter = Vector3f(float(centerX), float(centerY), float(centerZ));
    outRadius = float(std::sqrt(centerX * centerX + centerY * centerY + centerZ * centerZ - c / a));
}

void CalculateSpotLightCorners(float range, float factor, const Matrix4x4f& lightToWorld, Vector3f outCorners[5])
{
    const Vector3f x = lightToWorld.GetAxisX(), y = lightToWorld.GetAxisY(), z = lightToWorld.GetAxisZ();
    const Vector3f position = lightToWorld.GetPosition();
    // Half the side of the far square: a 90 degree spot has factor 1 and a half side equal to its
    // range. factor must not be 0.
    const float half = range / factor;
    const Vector3f farCenter = position + z * range;
    outCorners[0] = position;
    outCorners[1] = farCenter - x * half - y * half;
    outCorners[2] = farCenter + x * half - y * half;
    outCorners[3] = farCenter + x * half + y * half;
    outCorners[4] = farCenter - x * half + y * half;
}
