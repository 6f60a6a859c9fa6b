/*
 * Checks the geometry steps of navmesh carving on small hand-made polygons: grid rounding,
 * validity, clipping, carving, merging and neighbour links. Helpers build loose polygons and box
 * hulls, and MeshOf turns a list of polygons into a mesh whose source numbers are the list
 * positions, so a test can tell which input a surviving piece came from. All input lies at height
 * 0 and follows one winding, for which CarvingCross is positive at a convex corner. Neighbour
 * links are read after BuildNeighbours, which runs once carving and removal have settled the
 * polygon list.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "Runtime/NavMesh/Core/CarvingPolygonMesh.h"

namespace
{
LoosePolygon Points(std::initializer_list<Vector3f> points)
{
    LoosePolygon polygon;
    for (const Vector3f& p : points)
        polygon.Add(p);
    return polygon;
}

Vector3f XZ(float x, float z)
{
    return Vector3f(x, 0.0f, z);
}

// The square (x0, z0) .. (x1, z1) in the mesh's winding: (x0, z0), (x0, z1), (x1, z1), (x1, z0).
LoosePolygon Square(float x0, float z0, float x1, float z1)
{
    return Points({XZ(x0, z0), XZ(x0, z1), XZ(x1, z1), XZ(x1, z0)});
}

// The box x0..x1, z0..z1 (all heights) as a hull.
CarvingHull BoxHull(float x0, float z0, float x1, float z1)
{
    // A point is inside when dot(normal, point) + distance <= 0 for each plane. With x0 = -1 the
    // first plane reads -x - 1 <= 0, so x >= -1; with x1 = 1.5 the second reads x - 1.5 <= 0. No
    // plane has a y part, which leaves the height unbounded.
    CarvingHull hull;
    hull.Add(Vector3f(-1.0f, 0.0f, 0.0f), x0);
    hull.Add(Vector3f(1.0f, 0.0f, 0.0f), -x1);
    hull.Add(Vector3f(0.0f, 0.0f, -1.0f), z0);
    hull.Add(Vector3f(0.0f, 0.0f, 1.0f), -z1);
    return hull;
}

CarvingPolygonMesh MeshOf(const std::vector<LoosePolygon>& polygons)
{
    CarvingPolygonMesh mesh;
    for (size_t p = 0; p < polygons.size(); ++p)
    {
        // Input polygons may have at most six points, the size of this array. Vertices go in first
        // because AddPolygon takes their indices, not positions.
        uint16_t vertices[6];
        for (int i = 0; i < polygons[p].count; ++i)
            vertices[i] = static_cast<uint16_t>(mesh.FindOrAddVertex(polygons[p].points[i]));
        // The list position becomes the source, which GetSource reports later even when the
        // polygon has moved to another index.
        mesh.AddPolygon(vertices, polygons[p].count, static_cast<int>(p));
    }
    return mesh;
}

// Tests the turn at each corner, wrapping at both ends. In the unit square the corner (0, 1) is
// reached by (0, 1) from (0, 0), with (1, 1) leading to the next point, and the cross is positive.
// Three points on one line give 0 and fail too, so the test is for strict convexity.
bool IsConvex(const LoosePolygon& polygon)
{
    for (int l = 0; l < polygon.count; ++l)
    {
        const Vector3f& before = polygon.points[(l + polygon.count - 1) % polygon.count];
        if (CarvingCross(polygon.points[l] - before, polygon.points[(l + 1) % polygon.count] - before) <= 0.0f)
            return false;
    }
    return true;
}

TEST(CarvingGeometry, PointsRoundToTheHundredthGrid)
{
    struct Case
    {
        float value;
        float rounded;
    };
    // 0.125 is exact in binary, so 12.5 and -12.5 hundredths are true ties. Both go upwards, to 13
    // and -12, as floor(v × 100 + 0.5) does; rounding halves away from zero would give -0.13
    // instead.
    for (const Case& c : {Case{0.125f, 0.13f}, Case{-0.125f, -0.12f}, Case{1.234f, 1.23f}, Case{-2.0f, -2.0f}})
    {
        const Vector3f g = RoundToCarvingGrid(Vector3f(c.value, c.value, c.value));
        EXPECT_NEAR(g.x, c.rounded, 1e-6f) << c.value;
        EXPECT_EQ(g.x, g.y);
        EXPECT_EQ(g.y, g.z);
    }
}

TEST(CarvingGeometry, CollinearTinyAndBackwardPolygonsAreInvalid)
{
    struct Case
    {
        LoosePolygon polygon;
        bool valid;
    };
    // The fourth triangle has the right winding and an area above zero, but is 1e-5 wide over a
    // length of 100. A check of the area's sign alone would accept it.
    const Case cases[] = {
        {Points({XZ(0, 0), XZ(0, 1), XZ(1, 0)}), true},
        {Points({XZ(0, 0), XZ(1, 0), XZ(0, 1)}), false},          // the other winding
        {Points({XZ(0, 0), XZ(0, 1), XZ(0, 2)}), false},          // on one line
        {Points({XZ(0, 0), XZ(0, 100), XZ(1e-5f, 0)}), false},    // A² <= L × 1e-8
        {Points({XZ(0, 0), XZ(0, 1)}), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidCarvingPolygon(c.polygon.points, c.polygon.count), c.valid);
}

TEST(CarvingGeometry, ClippingASquareThroughTwoCornersKeepsThemOnceAndGivesATriangle)
{
    // Keeps x + z <= 1 of the unit square: the corners (0, 1) and (1, 0) lie on the plane.
    CarvingHull hull;
    hull.Add(Vector3f(1.0f, 0.0f, 1.0f), -1.0f);
    // x + z - 1 is -1, 0, 1 and 0 at the four corners. The edges to (1, 1) meet the plane exactly
    // at (0, 1) and (1, 0), so adding a crossing point besides the kept corner would give
    // duplicates and a count above 3.
    const LoosePolygon clipped = CarvingPolygonMesh::ClipByHull(Square(0, 0, 1, 1), hull);
    ASSERT_EQ(clipped.count, 3);
    EXPECT_EQ(clipped.points[0], XZ(0, 0));
    EXPECT_EQ(clipped.points[1], XZ(0, 1));
    EXPECT_EQ(clipped.points[2], XZ(1, 0));

    // A plane leaving nothing ends the clip empty.
    hull.Add(Vector3f(-1.0f, 0.0f, 0.0f), 5.0f);
    // The hull still holds its first plane; the second asks for x >= 5, which no point of the unit
    // square meets.
    EXPECT_EQ(CarvingPolygonMesh::ClipByHull(Square(0, 0, 1, 1), hull).count, 0);
}

TEST(CarvingGeometry, HullsCoveringAPolygonRemoveItAndHullsMissingItLeaveIt)
{
    CarvingPolygonMesh covered = MeshOf({Square(0, 0, 1, 1), Square(2, 0, 3, 1)});
    // The box contains the first square entirely and ends at x = 1.5, before the second begins at
    // x = 2.
    const CarvingHull cover = BoxHull(-1, -1, 1.5f, 2);
    EXPECT_TRUE(covered.CarveAll(&cover, 1));
    ASSERT_EQ(covered.GetPolygonCount(), 1);
    // The second square has moved down to index 0 but keeps source 1, and the removal of the other
    // did not mark it as carved.
    EXPECT_EQ(covered.GetSource(0), 1);
    EXPECT_EQ(covered.GetPolygon(0).carved, 0);

    CarvingPolygonMesh missed = MeshOf({Square(0, 0, 1, 1)});
    const CarvingHull away = BoxHull(5, 5, 6, 6);
    EXPECT_FALSE(missed.CarveAll(&away, 1));
    EXPECT_EQ(missed.GetPolygonCount(), 1);
}

TEST(CarvingGeometry, MergingNeedsASharedEdgeAConvexResultAndAtMostSixPoints)
{
    struct Case
    {
        const char* name;
        LoosePolygon a;
        LoosePolygon b;
        int mergedCount;  // 0: no merge
    };
    // Joining along an edge drops two points: 3 + 3 - 2 = 4, 4 + 4 - 2 = 6, while two pentagons
    // would need 8. The concave pair would fit with 4 points, but its outline turns the wrong way
    // at (1, 1) on the way to (3, 1.1).
    const Case cases[] = {
        {"two triangles of a square", Points({XZ(0, 0), XZ(0, 1), XZ(1, 1)}), Points({XZ(0, 0), XZ(1, 1), XZ(1, 0)}), 4},
        {"a concave pair", Points({XZ(0, 0), XZ(0, 1), XZ(1, 1)}), Points({XZ(0, 0), XZ(1, 1), XZ(3, 1.1f)}), 0},
        {"two quadrilaterals into a hexagon", Points({XZ(0, 0), XZ(-1, 1), XZ(0, 2), XZ(1, 2)}),
         Points({XZ(0, 0), XZ(1, 2), XZ(2, 1), XZ(1, 0)}), 6},
        {"two pentagons", Points({XZ(0, 0), XZ(-1, 1), XZ(-1, 2), XZ(0, 3), XZ(1, 3)}),
         Points({XZ(0, 0), XZ(1, 3), XZ(2, 3), XZ(3, 2), XZ(2, 0)}), 0},
        {"no shared edge", Square(0, 0, 1, 1), Square(2, 0, 3, 1), 0},
    };
    for (const Case& c : cases)
    {
        LoosePolygon merged;
        const bool ok = CarvingPolygonMesh::MergePair(c.a, c.b, merged);
        EXPECT_EQ(ok, c.mergedCount != 0) << c.name;
        if (ok)
        {
            EXPECT_EQ(merged.count, c.mergedCount) << c.name;
            EXPECT_TRUE(IsConvex(merged)) << c.name;
        }
    }
}

TEST(CarvingGeometry, ASmallBoxInASquareLeavesARingOfConvexPolygonsAroundTheHole)
{
    CarvingPolygonMesh mesh = MeshOf({Square(-2, -2, 2, 2)});
    const CarvingHull box = BoxHull(-0.5f, -0.5f, 0.5f, 0.5f);
    ASSERT_TRUE(mesh.CarveAll(&box, 1));
    mesh.RemoveDegenerate();
    // One convex polygon cannot surround a hole, so at least two must remain.
    ASSERT_GE(mesh.GetPolygonCount(), 2);
    float area = 0.0f;
    for (int p = 0; p < mesh.GetPolygonCount(); ++p)
    {
        const LoosePolygon points = mesh.GetPolygonPoints(p);
        EXPECT_LE(points.count, 6);
        EXPECT_TRUE(IsConvex(points)) << p;
        EXPECT_EQ(mesh.GetSource(p), 0);
        EXPECT_EQ(mesh.GetPolygon(p).carved, 1);
        // Sums a triangle fan from point 0. The cross is twice a triangle's area and positive in
        // the mesh's winding.
        for (int k = 1; k + 1 < points.count; ++k)
            area += CarvingCross(points.points[k] - points.points[0], points.points[k + 1] - points.points[0]) * 0.5f;
        // Nothing of the ring lies inside the hole.
        float cx = 0.0f;
        float cz = 0.0f;
        // The mean of the corners lies inside a convex polygon, so a piece filling the hole would
        // show up here.
        for (int k = 0; k < points.count; ++k)
        {
            cx += points.points[k].x / static_cast<float>(points.count);
            cz += points.points[k].z / static_cast<float>(points.count);
        }
        EXPECT_FALSE(cx > -0.5f && cx < 0.5f && cz > -0.5f && cz < 0.5f) << p;
    }
    // The 4 × 4 square less the 1 × 1 hole. A gap would lower the sum and an overlap would raise
    // it.
    EXPECT_NEAR(area, 16.0f - 1.0f, 1e-3f);

    // The ring's polygons are linked where they meet.
    mesh.BuildNeighbours();
    // Each link is counted from both of its polygons. Joining n polygons into one connected group
    // takes at least n - 1 shared edges, hence 2 × (n - 1).
    int links = 0;
    for (int p = 0; p < mesh.GetPolygonCount(); ++p)
        for (int e = 0; e < mesh.GetPolygon(p).vertexCount; ++e)
            links += mesh.GetPolygon(p).neighbours[e] != 0 ? 1 : 0;
    EXPECT_GE(links, 2 * (mesh.GetPolygonCount() - 1));
}

TEST(CarvingGeometry, AnEdgeOfThreePolygonsLinksOnlyTheFirstTwoFound)
{
    // Three triangles on the edge (0, 0) - (0, 1): two on its right, one on its left.
    CarvingPolygonMesh mesh = MeshOf({Points({XZ(0, 0), XZ(0, 1), XZ(1, 0.5f)}), Points({XZ(0, 1), XZ(0, 0), XZ(-1, 0.5f)}),
                                      Points({XZ(0, 0), XZ(0, 1), XZ(2, 0.5f)})});
    mesh.BuildNeighbours();
    // Neighbours are stored as polygon index + 1, with 0 for none: 2 means polygon 1. Edge 0 runs
    // from vertex 0 to vertex 1, the shared edge in all three triangles.
    EXPECT_EQ(mesh.GetPolygon(0).neighbours[0], 2);
    EXPECT_EQ(mesh.GetPolygon(1).neighbours[0], 1);
    for (int e = 0; e < 3; ++e)
        EXPECT_EQ(mesh.GetPolygon(2).neighbours[e], 0) << e;
}

TEST(CarvingGeometry, DegeneratePolygonsAreDroppedInOrder)
{
    // The middle polygon has its three points on the line x = 5 and so no area.
    CarvingPolygonMesh mesh = MeshOf({Square(0, 0, 1, 1), Points({XZ(5, 5), XZ(5, 6), XZ(5, 7)}), Square(2, 0, 3, 1)});
    mesh.RemoveDegenerate();
    ASSERT_EQ(mesh.GetPolygonCount(), 2);
    EXPECT_EQ(mesh.GetSource(0), 0);
    // The last square closes the gap, moving from index 2 to 1, and still names source 2.
    EXPECT_EQ(mesh.GetSource(1), 2);
}
}
