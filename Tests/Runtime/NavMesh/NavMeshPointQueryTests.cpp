/*
 * Checks the single-point queries of a navigation mesh: nearest polygon, closest point on a
 * polygon or its boundary, surface height and polygon flags. The tests build a small mesh with
 * QueryMesh, name the expected polygon by tile slot and cell, and compare it with the query's
 * answer. Nearest wraps the box search, and FixedHeight acts as a height hook whose value can't be
 * mistaken for a floor. Once installed with SetHeightQuery, a hook serves the later calls on that
 * query.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "NavMeshQueryFixture.h"
#include "Runtime/NavMesh/Core/NavGeometry.h"
#include "Runtime/NavMesh/Core/NavHeightQuery.h"

namespace
{
// Ignores tile, polygon and position. It writes its height even when it answers with a failure, so
// a caller that used the value without looking at the status would show 7.5 in a test.
class FixedHeight : public NavHeightQuery
{
public:
    explicit FixedHeight(NavStatus answer, float height = 7.5f) : m_Answer(answer), m_Height(height) {}

    NavStatus GetHeight(const NavMeshTile*, const NavMeshPoly*, const float*, float* height) const override
    {
        ++calls;
        *height = m_Height;
        return m_Answer;
    }

    mutable int calls = 0;

private:
    NavStatus m_Answer;
    float m_Height;
};

PolyRef Nearest(const QueryMesh& m, float x, float y, float z, float ex, float ey, float ez, float* point = nullptr)
{
    const float centre[3] = {x, y, z}, extents[3] = {ex, ey, ez};
    const QueryFilter filter;
    // Not 0, so that a result of 0 shows the query itself wrote "nothing found".
    PolyRef ref = 7;
    float scratch[3];
    m.query->FindNearestPoly(centre, extents, &filter, &ref, point != nullptr ? point : scratch);
    return ref;
}

TEST(NavNearestPoly, ACentreOverAPolygonGivesTheSurfaceBelow)
{
    // With the floor at 1 and a half height of 1, the boxes 0.8 to 2.8 and -0.5 to 1.5 hold it,
    // while 8 to 10 misses it.
    QueryMesh m(NavTileGridDef(), {OpenTile(0, 0, 0, 1.0f)});
    float point[3];
    EXPECT_EQ(Nearest(m, 2.5f, 1.8f, 1.5f, 0.5f, 1.0f, 0.5f, point), m.Cell(0, 2, 1));
    EXPECT_VEC3_NEAR(point, 2.5f, 1.0f, 1.5f, 1e-6f);
    EXPECT_EQ(Nearest(m, 2.5f, 0.5f, 1.5f, 0.5f, 1.0f, 0.5f, point), m.Cell(0, 2, 1)) << "from below";
    EXPECT_VEC3_NEAR(point, 2.5f, 1.0f, 1.5f, 1e-6f);
    EXPECT_EQ(Nearest(m, 2.5f, 9.0f, 1.5f, 0.5f, 1.0f, 0.5f), 0u) << "nothing inside the box";
}

TEST(NavNearestPoly, OfStackedFloorsTheNearerWinsAndTiesGoToTheFirstTested)
{
    QueryMesh m(NavTileGridDef(), {OpenTile(0, 0, 0, 0.0f), OpenTile(0, 0, 1, 3.0f)});
    float point[3];
    // From height 2 the floors at 0 and 3 are 2 and 1 away, so the upper one wins; from height 1
    // the distances swap.
    EXPECT_EQ(Nearest(m, 1.5f, 2.0f, 1.5f, 0.5f, 4.0f, 0.5f, point), m.Cell(1, 1, 1));
    EXPECT_FLOAT_EQ(point[1], 3.0f);
    EXPECT_EQ(Nearest(m, 1.5f, 1.0f, 1.5f, 0.5f, 4.0f, 0.5f, point), m.Cell(0, 1, 1));
    EXPECT_FLOAT_EQ(point[1], 0.0f);

    NavMeshTile* tiles[2];
    ASSERT_EQ(m.mesh.GetTilesAt(0, 0, tiles, 2), 2);
    // At height 1.5 both floors are 1.5 away. The winner depends on the order in which GetTilesAt
    // lists the layers, so the test reads that order instead of assuming it.
    const int first = tiles[0] == m.mesh.GetTile(0) ? 0 : 1;
    EXPECT_EQ(Nearest(m, 1.5f, 1.5f, 1.5f, 0.5f, 4.0f, 0.5f), m.Cell(first, 1, 1));
}

TEST(NavNearestPoly, TheCentresCellIsSearchedFirst)
{
    QueryMesh m(NavTileGridDef(), {OpenTile(0, 0), OpenTile(1, 0)});
    // On the shared border both cells are at distance 0: the tile holding the centre wins.
    EXPECT_EQ(Nearest(m, 4.0f, 0.0f, 1.5f, 0.5f, 1.0f, 0.5f), m.Cell(1, 0, 1));
    EXPECT_EQ(Nearest(m, 3.99f, 0.0f, 1.5f, 0.5f, 1.0f, 0.5f), m.Cell(0, 3, 1));
    EXPECT_EQ(Nearest(m, 2.5f, 0.0f, 1.5f, 4.0f, 1.0f, 4.0f), m.Cell(0, 2, 1)) << "a box over both tiles";
    EXPECT_EQ(Nearest(m, 9.0f, 0.0f, 1.5f, 2.0f, 1.0f, 0.5f), m.Cell(1, 3, 1)) << "from outside every tile";
    EXPECT_EQ(Nearest(m, 200.0f, 0.0f, 1.5f, 200.0f, 1.0f, 0.5f), m.Cell(1, 3, 1)) << "a box over far more cells than tiles";
    // 3e38 is just below the largest float, so the box bounds stay finite but lie far beyond the
    // range of an int.
    EXPECT_EQ(Nearest(m, 5.5f, 0.0f, 1.5f, 3e38f, 1.0f, 3e38f), m.Cell(1, 1, 1)) << "a box over every cell there is";
}

TEST(NavNearestPoly, TreesLimitTheTestedPolygonsToQuantisedOverlaps)
{
    NavTileDef withTree = DrawnTile(0, 0, {"....", "..#.", "....", "...."});
    NavTileDef withoutTree = withTree;
    withoutTree.buildTree = false;
    QueryMesh tree(NavTileGridDef(), {withTree});
    QueryMesh flat(NavTileGridDef(), {withoutTree});

    EXPECT_EQ(Nearest(tree, 1.5f, 10.0f, 1.5f, 0.1f, 0.1f, 0.1f), 0u);
    EXPECT_EQ(Nearest(flat, 1.5f, 10.0f, 1.5f, 0.1f, 0.1f, 0.1f), flat.Cell(0, 1, 1)) << "every polygon whatever the box";

    // Over the blocked cell the box (2.1 .. 2.9) touches no polygon, but its quantised form
    // (2 .. 3) touches the cells on either side.
    float point[3];
    // The four sides of the blocked cell are equally far from the centre, 0.5, which gives 0.25
    // squared. Which neighbour wins is left open, so the test checks the distance and not the
    // polygon.
    const PolyRef found = Nearest(tree, 2.5f, 0.0f, 1.5f, 0.4f, 0.5f, 0.4f, point);
    EXPECT_NE(found, 0u);
    const float centre[3] = {2.5f, 0.0f, 1.5f};
    EXPECT_NEAR(NavDistanceSqr2D(point, centre), 0.25f, 1e-6f) << "a side of the blocked cell";
}

TEST(NavPointQueries, ClosestPointsAndBoundaries)
{
    NavTileDef tile = OpenTile(0, 0);
    tile.offMeshLinks.push_back(OffMeshLink(0.5f, 0.5f, 3.5f, 0.5f));
    QueryMesh m(NavTileGridDef(), {tile});
    float closest[3];
    const float outside[3] = {-1.0f, 2.0f, 0.25f};
    ASSERT_EQ(m.query->ClosestPointOnPoly(m.Cell(0, 0, 0), outside, closest), kNavSuccess);
    EXPECT_VEC3_NEAR(closest, 0.0f, 0.0f, 0.25f, 1e-6f);
    const float inside[3] = {0.5f, 2.0f, 0.25f};
    ASSERT_EQ(m.query->ClosestPointOnPoly(m.Cell(0, 0, 0), inside, closest), kNavSuccess);
    EXPECT_VEC3_NEAR(closest, 0.5f, 0.0f, 0.25f, 1e-6f) << "the height comes from the surface";
    ASSERT_EQ(m.query->ClosestPointOnPolyBoundary(m.Cell(0, 0, 0), inside, closest), kNavSuccess);
    EXPECT_VEC3_NEAR(closest, 0.5f, 2.0f, 0.25f, 1e-6f) << "the boundary form keeps an inside point as it is";
    ASSERT_EQ(m.query->ClosestPointOnPolyBoundary(m.Cell(0, 0, 0), outside, closest), kNavSuccess);
    EXPECT_VEC3_NEAR(closest, 0.0f, 0.0f, 0.25f, 1e-6f);

    // The ends lie at x 0.5 and 3.5, so 2.5 and 0.5 away. The point is on the line between them,
    // yet an end is returned and not the point itself.
    const float nearEnd[3] = {3.0f, 0.0f, 0.5f};
    ASSERT_EQ(m.query->ClosestPointOnPoly(m.Connection(0, 0), nearEnd, closest), kNavSuccess);
    EXPECT_VEC3_NEAR(closest, 3.5f, 0.0f, 0.5f, 1e-6f) << "a connection's nearer end";
    EXPECT_EQ(m.query->ClosestPointOnPoly(m.mesh.EncodePolyId(3, 0, 0), inside, closest), kNavFailure | kNavInvalidParam);
    EXPECT_EQ(m.query->ClosestPointOnPolyBoundary(0, inside, closest), kNavFailure | kNavInvalidParam);
}

TEST(NavPointQueries, HeightsComeFromDetailTrianglesOrTheHook)
{
    QueryMesh m(NavTileGridDef(), {OpenTile(0, 0, 0, 1.0f)});
    float h = -1.0f;
    const float over[3] = {0.5f, 4.0f, 0.5f};
    EXPECT_EQ(m.query->GetPolyHeight(m.Cell(0, 0, 0), over, &h), kNavSuccess);
    EXPECT_FLOAT_EQ(h, 1.0f);
    // Lies outside cell (0, 0), which covers 0 to 1 in x and z, so the mesh refuses it. With the
    // hook installed the same point succeeds, because the hook's answer is taken without a test
    // against the polygon.
    const float away[3] = {2.5f, 1.0f, 2.5f};
    EXPECT_EQ(m.query->GetPolyHeight(m.Cell(0, 0, 0), away, &h), kNavFailure | kNavInvalidParam);
    EXPECT_EQ(m.query->GetPolyHeight(0, over, &h), kNavFailure | kNavInvalidParam);

    FixedHeight hook(kNavSuccess);
    m.query->SetHeightQuery(&hook);
    EXPECT_EQ(m.query->GetPolyHeight(m.Cell(0, 0, 0), away, &h), kNavSuccess);
    EXPECT_FLOAT_EQ(h, 7.5f);
    float point[3];
    EXPECT_EQ(Nearest(m, 0.5f, 1.0f, 0.5f, 0.5f, 1.0f, 0.5f, point), m.Cell(0, 0, 0));
    EXPECT_FLOAT_EQ(point[1], 7.5f);
    // One call came from GetPolyHeight, so a count above 1 shows that the nearest search asked the
    // hook too.
    EXPECT_GT(hook.calls, 1);
}

// One row of settings and expected answers. heightStatus is what GetPolyHeight returns and
// closestHeight the y from ClosestPointOnPoly, which succeeds even in rows where the height query
// fails. hookAnswer has no effect when hook is false.
struct HookCase
{
    bool heightMesh;
    bool hook;
    NavStatus hookAnswer;
    NavStatus heightStatus;
    float closestHeight;
};

TEST(NavPointQueries, HeightMeshTilesAnswerOnlyThroughTheHook)
{
    // The point lies inside the polygon at height 5 over a floor at 1.
    const HookCase cases[] = {
        {true, false, 0, kNavFailure, 1.0f},         // the polygon fan
        {true, true, kNavFailure, kNavFailure, 1.0f}, // the hook fails: the polygon fan
        {true, true, kNavSuccess, kNavSuccess, 7.5f},
        {false, true, kNavFailure, kNavFailure, 5.0f}, // the hook fails: the point's own height stays
        {false, false, 0, kNavSuccess, 1.0f},
    };
    for (const HookCase& test : cases)
    {
        NavTileGridDef grid;
        grid.heightMesh = test.heightMesh;
        QueryMesh m(grid, {OpenTile(0, 0, 0, 1.0f)});
        FixedHeight hook(test.hookAnswer);
        if (test.hook)
            m.query->SetHeightQuery(&hook);
        const float pos[3] = {0.5f, 5.0f, 0.5f};
        float h = -1.0f;
        EXPECT_EQ(m.query->GetPolyHeight(m.Cell(0, 0, 0), pos, &h), test.heightStatus) << test.heightMesh << test.hook;
        float closest[3];
        ASSERT_EQ(m.query->ClosestPointOnPoly(m.Cell(0, 0, 0), pos, closest), kNavSuccess);
        EXPECT_FLOAT_EQ(closest[1], test.closestHeight) << test.heightMesh << test.hook;
    }
}

TEST(NavPointQueries, FlagsOfPolygonsAndConnections)
{
    NavTileDef tile = DrawnTile(0, 0, {"3...", "....", "....", "...."});
    tile.offMeshLinks.push_back(OffMeshLink(0.5f, 0.5f, 3.5f, 0.5f, 2));
    QueryMesh m(NavTileGridDef(), {tile});
    // The flags are 1 shifted by the area: area 3 gives 8, area 0 gives 1 and the connection's
    // area 2 gives 4.
    EXPECT_EQ(m.query->GetPolyFlags(m.Cell(0, 0, 0)), 8u);
    EXPECT_EQ(m.query->GetPolyFlags(m.Cell(0, 1, 0)), 1u);
    EXPECT_EQ(m.query->GetPolyFlags(m.Connection(0, 0)), 4u);
    ASSERT_EQ(m.mesh.SetOffMeshLinkActivated(m.Connection(0, 0), 0), kNavSuccess);
    EXPECT_EQ(m.query->GetPolyFlags(m.Connection(0, 0)), 0u);
    // An unknown reference gives 16 set bits, which can't be confused with the 0 of a switched-off
    // connection.
    EXPECT_EQ(m.query->GetPolyFlags(m.mesh.EncodePolyId(2, 0, 0)), 0xffffu);
    EXPECT_EQ(m.query->GetPolyFlags(0), 0xffffu);
}
}
