// Carving polygon geometry: grid rounding, validity, clipping, ring triangulation, merging and
// neighbour links.
#include "Runtime/NavMesh/Core/CarvingPolygonMesh.h"

#include <cmath>

#include "Runtime/Allocator/MemoryLabels.h"

namespace
{
// Marks an edge that has no second polygon yet, so 0xffff cannot serve as a polygon number.
constexpr uint16_t kUnset = 0xffff;

// An edge shared by up to two polygons. The vertex numbers are stored in ascending order, because
// neighbours run along their common edge in opposite directions. The edge fields hold the edge's
// position within each polygon.
struct CarvingEdge
{
    uint16_t low;
    uint16_t high;
    uint16_t firstPolygon;
    uint16_t secondPolygon;
    uint16_t firstEdge;
    uint16_t secondEdge;
};

int Wrap(int index, int count)
{
    // The remainder of a negative number is negative in C++, hence the second step: -1 with count
    // 5 gives -1, then 4. The count must be positive.
    return ((index % count) + count) % count;
}

// The index of the point with the largest positive cross product beyond the edge a -> b, the first
// one on ties; -1 when none lies beyond.
int FarthestBeyond(const Vector3f& a, const Vector3f& b, const LoosePolygon& polygon)
{
    int best = -1;
    float bestCross = 0.0f;
    for (int k = 0; k < polygon.count; ++k)
    {
        const float cross = CarvingCross(b - a, polygon.points[k] - a);
        // Starting at 0 with a strict comparison leaves out points on the line itself and keeps
        // the first of equal ones.
        if (cross > bestCross)
        {
            bestCross = cross;
            best = k;
        }
    }
    return best;
}

// The triangle when it is valid before and after its rounded points are rounded.
bool AppendTriangle(const Vector3f& a, const Vector3f& b, const Vector3f& c, bool roundA, bool roundB, bool roundC,
                    LoosePolygonList& triangles)
{
    LoosePolygon triangle;
    triangle.Add(a);
    triangle.Add(b);
    triangle.Add(c);
    if (!IsValidCarvingPolygon(triangle.points, 3))
        return false;
    // Outer points come from the mesh and already lie on the grid; only the clipped inner points
    // still need rounding. Rounding can flatten or flip a thin triangle, hence the second check.
    const bool rounded[3] = {roundA, roundB, roundC};
    for (int i = 0; i < 3; ++i)
        if (rounded[i])
            triangle.points[i] = RoundToCarvingGrid(triangle.points[i]);
    if (!IsValidCarvingPolygon(triangle.points, 3))
        return false;
    triangles.push_back(triangle);
    return true;
}

// Keeps the part of the polygon on the plane's non-positive side, walking the edges and adding a
// point wherever one crosses. A point exactly on the plane is kept and causes no crossing, so a
// polygon that merely touches the plane can shrink to one or two points.
LoosePolygon ClipByPlane(const LoosePolygon& polygon, const CarvingPlane& plane)
{
    LoosePolygon result;
    if (polygon.count == 0)
        return result;
    // Starting from the last point makes the closing edge the first one tested.
    const Vector3f* prev = &polygon.points[polygon.count - 1];
    float dPrev = Dot(plane.normal, *prev) + plane.offset;
    for (int i = 0; i < polygon.count; ++i)
    {
        const Vector3f& cur = polygon.points[i];
        const float dCur = Dot(plane.normal, cur) + plane.offset;
        if (dCur < 0.0f && 0.0f < dPrev)
        {
            // With distances 3 and -1, t is 1/4 and the point is a quarter of prev plus three
            // quarters of cur, where the distance is 0. Both branches weight the outside point by
            // t, so an edge gives the same point in either direction and neighbouring polygons
            // agree.
            const float t = -dCur / (dPrev - dCur);
            result.Add(*prev * t + cur * (1.0f - t));
        }
        else if (dCur > 0.0f && 0.0f > dPrev)
        {
            const float t = -dPrev / (dCur - dPrev);
            result.Add(cur * t + *prev * (1.0f - t));
        }
        if (dCur <= 0.0f)
            result.Add(cur);
        prev = &cur;
        dPrev = dCur;
    }
    return result;
}
}

bool CarvingHull::Add(const Vector3f& normal, float offset)
{
    // A plane beyond the capacity is dropped and reported only through the return value.
    if (count >= kMaxPlanes)
        return false;
    planes[count].normal = normal;
    planes[count].offset = offset;
    ++count;
    return true;
}

bool LoosePolygon::Add(const Vector3f& point)
{
    if (count >= kMaxPoints)
        return false;
    points[count++] = point;
    return true;
}

Vector3f RoundToCarvingGrid(const Vector3f& point)
{
    // 1.237 becomes floor(123.7 + 0.5) = 124 and so 1.24. Points that land on the same grid step
    // get identical floats, which is what allows vertices to be compared exactly.
    return Vector3f(std::floor(point.x * 100.0f + 0.5f) * 0.01f, std::floor(point.y * 100.0f + 0.5f) * 0.01f,
                    std::floor(point.z * 100.0f + 0.5f) * 0.01f);
}

float CarvingCross(const Vector3f& u, const Vector3f& v)
{
    // The y component of the 3D cross product, so height plays no part: twice the signed area of
    // the triangle seen from above. u = (0, 0, 1) and v = (1, 0, 0) give 1, the winding that
    // counts as positive.
    return u.z * v.x - u.x * v.z;
}

bool IsValidCarvingPolygon(const Vector3f* points, int count)
{
    if (count < 3)
        return false;
    float area = 0.0f;
    for (int k = 1; k + 1 < count; ++k)
        area += CarvingCross(points[k] - points[0], points[k + 1] - points[0]);
    float longest = 0.0f;
    for (int k = 1; k < count; ++k)
    {
        const float spoke = SqrMagnitude(points[k] - points[0]);
        if (spoke > longest)
            longest = spoke;
    }
    // The sum is twice the signed area, so reversed winding fails. The second test rejects slivers
    // relative to their size: with a longest distance of 1 from the first point, the sum must
    // exceed 0.0001.
    return area > 0.0f && area * area > longest * 1e-8f;
}

CarvingPolygonMesh::CarvingPolygonMesh()
    : m_Polygons(kMemNavigation), m_Vertices(kMemNavigation), m_Sources(kMemNavigation)
{
}

void CarvingPolygonMesh::Reserve(int vertexCount, int polygonCount)
{
    m_Vertices.reserve(static_cast<size_t>(vertexCount));
    m_Polygons.reserve(static_cast<size_t>(polygonCount));
    m_Sources.reserve(static_cast<size_t>(polygonCount));
}

void CarvingPolygonMesh::AddVertex(const Vector3f& point)
{
    // No search for duplicates: a vertex's number is the order in which it was added.
    m_Vertices.push_back(RoundToCarvingGrid(point));
}

void CarvingPolygonMesh::AddPolygon(const uint16_t* vertices, int count, int source)
{
    // Polygons with too many corners are left out without notice.
    if (count < 0 || count > CarvingPolygon::kMaxVertices)
        return;
    CarvingPolygon polygon;
    for (int i = 0; i < count; ++i)
        polygon.vertices[i] = vertices[i];
    polygon.vertexCount = count;
    m_Polygons.push_back(polygon);
    // m_Sources runs parallel to m_Polygons, so each insertion or removal has to touch both.
    m_Sources.push_back(source);
}

int CarvingPolygonMesh::FindOrAddVertex(const Vector3f& point)
{
    const Vector3f q = RoundToCarvingGrid(point);
    // Exact comparison works because stored points have gone through the same rounding. The search
    // covers all vertices, so its cost grows with the mesh.
    for (size_t i = 0; i < m_Vertices.size(); ++i)
        if (m_Vertices[i].x == q.x && m_Vertices[i].y == q.y && m_Vertices[i].z == q.z)
            return static_cast<int>(i);
    m_Vertices.push_back(q);
    return static_cast<int>(m_Vertices.size() - 1);
}

void CarvingPolygonMesh::AddCarvedPolygon(const LoosePolygon& points, int source)
{
    if (points.count > CarvingPolygon::kMaxVertices || !IsValidCarvingPolygon(points.points, points.count))
        return;
    CarvingPolygon polygon;
    polygon.vertexCount = points.count;
    polygon.carved = 1;
    for (int i = 0; i < points.count; ++i)
        polygon.vertices[i] = static_cast<uint16_t>(FindOrAddVertex(points.points[i]));
    // The check is repeated on the stored positions, as rounding may have flattened the polygon.
    // Vertices added for a polygon dropped here remain in the list unused.
    if (!HasValidPositions(polygon))
        return;
    m_Polygons.push_back(polygon);
    m_Sources.push_back(source);
}

void CarvingPolygonMesh::RemovePolygon(int index)
{
    // Later polygons move down by one, so indices held by a caller go stale.
    m_Polygons.erase(m_Polygons.begin() + index);
    m_Sources.erase(m_Sources.begin() + index);
}

LoosePolygon CarvingPolygonMesh::GetPolygonPoints(int index) const
{
    LoosePolygon points;
    const CarvingPolygon& polygon = m_Polygons[index];
    for (int i = 0; i < polygon.vertexCount; ++i)
        points.Add(m_Vertices[polygon.vertices[i]]);
    return points;
}

bool CarvingPolygonMesh::HasValidPositions(const CarvingPolygon& polygon) const
{
    Vector3f points[CarvingPolygon::kMaxVertices];
    for (int i = 0; i < polygon.vertexCount; ++i)
        points[i] = m_Vertices[polygon.vertices[i]];
    return IsValidCarvingPolygon(points, polygon.vertexCount);
}

LoosePolygon CarvingPolygonMesh::ClipByHull(const LoosePolygon& polygon, const CarvingHull& hull)
{
    LoosePolygon result = polygon;
    // Each plane cuts what the previous ones left; once nothing remains, the other planes are
    // skipped.
    for (int i = 0; i < hull.count && result.count > 0; ++i)
        result = ClipByPlane(result, hull.planes[i]);
    return result;
}

// Fills the area between outer and the inner polygon cut from it. Each inner edge first gets a
// triangle to the outer point farthest beyond it, then the outer edges are joined to inner
// corners. A square hole centred in a square gives 4 + 4 = 8 triangles. If inner equals outer, no
// point lies beyond an edge and the list stays empty.
void CarvingPolygonMesh::TriangulateRing(const LoosePolygon& outer, const LoosePolygon& inner, LoosePolygonList& triangles)
{
    const int n = outer.count;
    const int m = inner.count;
    const LoosePolygon& P = outer;
    const LoosePolygon& H = inner;
    if (m == 1)
    {
        // The hull touches the polygon at a single point, so each outer edge is joined to that
        // point.
        for (int i = 0; i < n; ++i)
            AppendTriangle(P.points[i], P.points[(i + 1) % n], H.points[0], false, false, true, triangles);
        return;
    }
    if (m < 2 || n < 1)
        return;
    // For an inner corner, first and last hold the outer points chosen for its two adjacent inner
    // edges, or -1. The outer edges between them belong to that corner. used[p] marks outer edge p
    // to p + 1 as taken, so it is not covered twice.
    int first[LoosePolygon::kMaxPoints];
    int last[LoosePolygon::kMaxPoints];
    bool used[LoosePolygon::kMaxPoints];
    for (int i = 0; i < m; ++i)
        first[i] = last[i] = -1;
    for (int i = 0; i < n; ++i)
        used[i] = false;
    for (int i = 0; i < m; ++i)
    {
        const int j = i == 0 ? m - 1 : i - 1;
        // The inner edge is passed in reverse, which makes its outer side the positive one.
        const int k = FarthestBeyond(H.points[i], H.points[j], P);
        if (k == -1)
            continue;
        first[i] = k;
        last[j] = k;
        AppendTriangle(H.points[i], H.points[j], P.points[k], true, true, false, triangles);
    }
    for (int e = 0; e < m; ++e)
    {
        if (first[e] != -1)
        {
            int p = first[e];
            // Stops at the first edge that gives no valid triangle with this corner. The step
            // limit ends the walk after one round when last[e] is -1 and can never be reached.
            for (int step = 0; step < n && p != last[e]; ++step)
            {
                const int q = p + 1 == n ? 0 : p + 1;
                if (!used[p])
                {
                    if (!AppendTriangle(P.points[p], P.points[q], H.points[e], false, false, true, triangles))
                        break;
                    used[p] = true;
                }
                p = q;
            }
        }
        if (last[e] != -1)
        {
            int p = last[e];
            // Walks the same stretch from its other end and picks up edges that the forward walk
            // left when it stopped early.
            for (int step = 0; step < n && p != first[e]; ++step)
            {
                const int q = p == 0 ? n - 1 : p - 1;
                if (!used[q])
                {
                    if (!AppendTriangle(P.points[q], P.points[p], H.points[e], false, false, true, triangles))
                        break;
                    used[q] = true;
                }
                p = q;
            }
        }
    }
}

bool CarvingPolygonMesh::MergePair(const LoosePolygon& A, const LoosePolygon& B, LoosePolygon& merged)
{
    const int a = A.count;
    const int b = B.count;
    // The shared edge's two points are counted in both polygons, so two triangles give 3 + 3 - 2 =
    // 4 corners.
    if (a < 3 || b < 3 || a + b - 2 > CarvingPolygon::kMaxVertices)
        return false;
    auto same = [](const Vector3f& u, const Vector3f& v) { return u.x == v.x && u.y == v.y && u.z == v.z; };
    int si = -1;
    int sj = -1;
    for (int i = 0; i < a && si == -1; ++i)
        for (int j = 0; j < b; ++j)
            if (same(A.points[i], B.points[Wrap(j + 1, b)]) && same(A.points[Wrap(i + 1, a)], B.points[j]))
            {
                si = i;
                sj = j;
                break;
            }
    if (si == -1)
        return false;
    const Vector3f& aPrev = A.points[Wrap(si - 1, a)];
    const Vector3f& aNext = A.points[Wrap(si + 1, a)];
    // Tests the two corners where the outlines join. Zero is refused too, so a merge never leaves
    // a corner on a straight line.
    if (CarvingCross(A.points[si] - aPrev, B.points[Wrap(sj + 2, b)] - aPrev) <= 0.0f ||
        CarvingCross(A.points[Wrap(si + 2, a)] - aNext, B.points[Wrap(sj - 1, b)] - aNext) <= 0.0f)
        return false;
    LoosePolygon result;
    // Takes A from the end of the shared edge round to the point before its start, then B from
    // that start on: a - 1 plus b - 1 points, none repeated.
    for (int k = 1; k < a; ++k)
        result.Add(A.points[Wrap(si + k, a)]);
    for (int k = 1; k < b; ++k)
        result.Add(B.points[Wrap(sj + k, b)]);
    const int count = result.count;
    for (int l = 0; l < count; ++l)
    {
        const Vector3f& before = result.points[Wrap(l - 1, count)];
        if (CarvingCross(result.points[l] - before, result.points[Wrap(l + 1, count)] - before) <= 0.0f)
            return false;
    }
    // Written only on success, so the caller's polygon is untouched by a failed merge.
    merged = result;
    return true;
}

void CarvingPolygonMesh::MergePolygons(LoosePolygonList& polygons)
{
    for (size_t i = 0; i < polygons.size(); ++i)
    {
        LoosePolygon current = polygons[i];
        // Running backwards, an erase moves only entries that were already tried. The pass is
        // greedy: a polygon refused once is not tried again after current has grown.
        for (size_t j = polygons.size() - 1; j > i; --j)
        {
            LoosePolygon merged;
            if (MergePair(current, polygons[j], merged))
            {
                current = merged;
                polygons.erase(polygons.begin() + static_cast<long>(j));
            }
        }
        polygons[i] = current;
    }
}

bool CarvingPolygonMesh::CarveAll(const CarvingHull* hulls, int hullCount)
{
    bool cut = false;
    LoosePolygonList ring(kMemNavigation);
    for (int h = 0; h < hullCount; ++h)
    {
        // New pieces are appended behind the first count polygons, so this hull does not cut its
        // own pieces again, while the next hull reads a fresh count and sees them.
        int count = GetPolygonCount();
        int j = 0;
        while (j < count)
        {
            const LoosePolygon outer = GetPolygonPoints(j);
            const LoosePolygon inner = ClipByHull(outer, hulls[h]);
            if (inner.count == 0)
            {
                ++j;
                continue;
            }
            ring.clear();
            TriangulateRing(outer, inner, ring);
            MergePolygons(ring);
            // Read before the removal, which shifts the entries. Pieces inherit the original tile
            // polygon's number even after several cuts.
            const int source = m_Sources[j];
            // The next polygon moves into position j, so j stays and count shrinks. A fully
            // covered polygon has an empty ring and simply disappears.
            RemovePolygon(j);
            --count;
            for (size_t p = 0; p < ring.size(); ++p)
                AddCarvedPolygon(ring[p], source);
            cut = true;
        }
    }
    return cut;
}

void CarvingPolygonMesh::RemoveDegenerate()
{
    // Goes backwards so that a removal does not shift polygons still to be checked.
    for (int i = GetPolygonCount() - 1; i >= 0; --i)
        if (m_Polygons[i].vertexCount < 3 || !HasValidPositions(m_Polygons[i]))
            RemovePolygon(i);
}

void CarvingPolygonMesh::BuildNeighbours()
{
    dynamic_array<CarvingEdge> edges(kMemNavigation);
    for (int p = 0; p < GetPolygonCount(); ++p)
    {
        const CarvingPolygon& polygon = m_Polygons[p];
        const int n = polygon.vertexCount;
        if (n < 3 || !HasValidPositions(polygon))
            continue;
        for (int step = 0; step < n; ++step)
        {
            const int e = step == 0 ? n - 1 : step - 1;
            const uint16_t v0 = polygon.vertices[e];
            const uint16_t v1 = polygon.vertices[(e + 1) % n];
            const uint16_t low = v0 < v1 ? v0 : v1;
            const uint16_t high = v0 < v1 ? v1 : v0;
            CarvingEdge* found = nullptr;
            for (size_t k = 0; k < edges.size() && found == nullptr; ++k)
                if (edges[k].low == low && edges[k].high == high)
                    found = &edges[k];
            if (found != nullptr)
            {
                // If a third polygon uses the same edge, it gets no link there.
                if (found->secondPolygon == kUnset)
                {
                    found->secondPolygon = static_cast<uint16_t>(p);
                    found->secondEdge = static_cast<uint16_t>(e);
                }
                continue;
            }
            edges.push_back(CarvingEdge{low, high, static_cast<uint16_t>(p), kUnset, static_cast<uint16_t>(e), kUnset});
        }
    }
    for (size_t k = 0; k < edges.size(); ++k)
    {
        const CarvingEdge& edge = edges[k];
        // An edge with one polygon gets no link here; WriteCarvedPoly later decides between tile
        // border and wall.
        if (edge.secondPolygon == kUnset)
            continue;
        // Stored as index plus one, because 0 means no neighbour: when polygons 0 and 3 share an
        // edge, polygon 0 gets 4 and polygon 3 gets 1.
        m_Polygons[edge.firstPolygon].neighbours[edge.firstEdge] = static_cast<uint16_t>(edge.secondPolygon + 1);
        m_Polygons[edge.secondPolygon].neighbours[edge.secondEdge] = static_cast<uint16_t>(edge.firstPolygon + 1);
    }
}
