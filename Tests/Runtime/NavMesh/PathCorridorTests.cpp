/*
 * Checks the corridor, a list of polygons leading from a position to a target, and the set of
 * nearest walls kept around a position. The three merge functions are first driven directly with
 * small made-up polygon numbers. The corridor tests then run on small meshes: Init comes first,
 * Reset puts the corridor on one polygon, and Assign gives it a longer path and a target before
 * corners, searches or connections are tried. Moves go through a mesh query, and their effect is
 * read back from the path and its ends. The wall set is filled by hand, then from a mesh.
 */
#include <gtest/gtest.h>

#include <vector>

#include "NavMeshQueryFixture.h"
#include "Runtime/NavMesh/Core/LocalBoundary.h"
#include "Runtime/NavMesh/Core/PathCorridor.h"

namespace
{
// The merges work in place, so the vector is stretched to the capacity before the call and cut to
// the returned length after it. The path comes in by value, which leaves the case it was copied
// from unchanged.
std::vector<PolyRef> Merge(int (*merge)(PolyRef*, int, int, const PolyRef*, int), std::vector<PolyRef> path, int capacity,
                           const std::vector<PolyRef>& visited)
{
    // Read before the resize, which pads the path with zeros that would otherwise count as
    // polygons.
    const int count = static_cast<int>(path.size());
    path.resize(static_cast<size_t>(capacity));
    const int merged = merge(path.data(), count, capacity, visited.data(), static_cast<int>(visited.size()));
    path.resize(static_cast<size_t>(merged));
    return path;
}

TEST(PathCorridorMerge, TheThreeMergesJoinAtTheFurthestCommonPolygon)
{
    // The visited polygons are in order of travel. A start merge puts them in front reversed, an
    // end merge appends them, and a shortcut copies them forwards.
    struct Case
    {
        const char* name;
        int (*merge)(PolyRef*, int, int, const PolyRef*, int);
        std::vector<PolyRef> path;
        int capacity;
        std::vector<PolyRef> visited;
        std::vector<PolyRef> expected;
    };
    // In "front capped" the common polygon is 1, so 9 and 8 go in front, 1 and 2 fill the four
    // places, and 3 and 4 fall off. In "shortcut at index 0" the common polygon 2 is the first one
    // visited, so there is no travelled stretch to put in and the path stays. In "shortcut capped"
    // the four visited polygons replace 1, 2, 3 and fill the capacity, which drops 4.
    const Case cases[] = {
        // Start moved from 1 over 2 into 3: the path now starts at 3.
        {"front", MergeCorridorStartMoved, {1, 2, 3, 4, 5}, 8, {1, 2, 3}, {3, 4, 5}},
        // Start moved backwards off the path: 9 is prepended before 1.
        {"front off the path", MergeCorridorStartMoved, {1, 2, 3}, 8, {1, 9}, {9, 1, 2, 3}},
        {"front no common", MergeCorridorStartMoved, {1, 2, 3}, 8, {7, 8}, {1, 2, 3}},
        {"front capped", MergeCorridorStartMoved, {1, 2, 3, 4}, 4, {1, 8, 9}, {9, 8, 1, 2}},
        // End moved from 5 over 6 to 7.
        {"back", MergeCorridorEndMoved, {1, 2, 3, 4, 5}, 8, {5, 6, 7}, {1, 2, 3, 4, 5, 6, 7}},
        // End moved back over 4: the path is cut to 1..4.
        {"back shorter", MergeCorridorEndMoved, {1, 2, 3, 4, 5}, 8, {5, 4}, {1, 2, 3, 4}},
        {"back capped", MergeCorridorEndMoved, {1, 2, 3}, 4, {3, 6, 7, 8}, {1, 2, 3, 6}},
        {"back no common", MergeCorridorEndMoved, {1, 2, 3}, 8, {7, 8}, {1, 2, 3}},
        // A shortcut 1 → 9 → 4 replaces 1, 2, 3.
        {"shortcut", MergeCorridorStartShortcut, {1, 2, 3, 4, 5}, 8, {1, 9, 4}, {1, 9, 4, 5}},
        {"shortcut at index 0", MergeCorridorStartShortcut, {1, 2, 3}, 8, {2, 9}, {1, 2, 3}},
        {"shortcut capped", MergeCorridorStartShortcut, {1, 2, 3, 4}, 4, {1, 7, 8, 3}, {1, 7, 8, 3}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Merge(c.merge, c.path, c.capacity, c.visited), c.expected) << c.name;
}

class CorridorOnFloor : public ::testing::Test
{
protected:
    CorridorOnFloor() : m(NavTileGridDef(), {DrawnTile(0, 0, {"....", "....", "....", "...."})})
    {
        // An ASSERT macro returns from its function, which a constructor does not allow, so a
        // failed Init is only recorded here.
        EXPECT_TRUE(corridor.Init(&m.mesh, 256));
    }

    // Declared before the corridor that is given its mesh, so it is destroyed after it.
    QueryMesh m;
    PathCorridor corridor;
    QueryFilter filter;
};

TEST_F(CorridorOnFloor, InitAndResetAreValidWithTheMeshStamp)
{
    EXPECT_EQ(corridor.GetPathCount(), 0);
    EXPECT_TRUE(corridor.IsValid());
    EXPECT_FALSE(corridor.IsStale());
    const float p[3] = {0.5f, 0.0f, 0.5f};
    corridor.Reset(m.Cell(0, 0, 0), p);
    EXPECT_EQ(corridor.GetPathCount(), 1);
    EXPECT_VEC3_NEAR(corridor.GetTarget(), 0.5f, 0.0f, 0.5f, 0.0f);
    // The mark can be set and taken back by hand. The stamp comparison below makes the corridor
    // stale without it.
    corridor.MarkStale(true);
    EXPECT_TRUE(corridor.IsStale());
    corridor.MarkStale(false);
    EXPECT_FALSE(corridor.IsStale());
    corridor.SetVersionStamp(m.mesh.GetChangeStamp() + 1);
    EXPECT_TRUE(corridor.IsStale()) << "a stamp other than the mesh's";
}

TEST_F(CorridorOnFloor, CornersOnTheFirstPolygonAreTheTargetWithTheEndFlag)
{
    const float p[3] = {0.2f, 0.0f, 0.2f};
    const float target[3] = {0.8f, 0.0f, 0.7f};
    const PolyRef path[] = {m.Cell(0, 0, 0)};
    corridor.Reset(path[0], p);
    corridor.Assign(target, path, 1, false);
    // Room for four corners of three floats, matching the maximum of 4 passed below.
    float points[12];
    uint8_t flags[4];
    PolyRef polys[4];
    int count = 0;
    EXPECT_EQ(corridor.ComputeCorners(points, flags, polys, &count, 4, *m.query), kNavSuccess);
    ASSERT_EQ(count, 1);
    EXPECT_VEC3_NEAR(&points[0], 0.8f, 0.0f, 0.7f, 1e-6f);
    EXPECT_EQ(flags[0] & kStraightPathEnd, kStraightPathEnd);

    // A target within 0.01 of the position is dropped.
    const float close[3] = {0.205f, 0.0f, 0.205f};
    corridor.Assign(close, path, 1, false);
    EXPECT_EQ(corridor.ComputeCorners(points, flags, polys, &count, 4, *m.query), kNavSuccess);
    EXPECT_EQ(count, 0);
}

TEST_F(CorridorOnFloor, AMoveOfZeroInThePlaneChangesNothing)
{
    const float p[3] = {0.5f, 0.0f, 0.5f};
    corridor.Reset(m.Cell(0, 0, 0), p);
    // Only the height differs from the position. The move counts as done, yet the height of 3 is
    // not taken over.
    const float up[3] = {0.5f, 3.0f, 0.5f};
    EXPECT_TRUE(corridor.MoveStart(up, *m.query, filter));
    EXPECT_EQ(corridor.GetPosition()[1], 0.0f) << "not even the height";

    // The walk visits cells 0, 1 and 2 of the row while the path holds just cell 0. Merging at
    // cell 0 puts 2 and 1 in front, which gives the path 2, 1, 0.
    const float ahead[3] = {2.5f, 0.0f, 0.5f};
    EXPECT_TRUE(corridor.MoveStart(ahead, *m.query, filter));
    EXPECT_VEC3_NEAR(corridor.GetPosition(), 2.5f, 0.0f, 0.5f, 1e-5f);
    EXPECT_EQ(corridor.GetFirstPoly(), m.Cell(0, 2, 0));
    EXPECT_EQ(corridor.GetPathCount(), 3) << "the polygons moved over stay behind as the way back to the target";
}

TEST_F(CorridorOnFloor, AFailedSurfaceMoveClearsTheValidFlag)
{
    const float p[3] = {0.5f, 0.0f, 0.5f};
    // The tile has 16 polygons, so 100 past the first one names none of them. Reset takes the
    // reference without complaint, and the error shows only when the start is moved.
    const PolyRef bogus = m.Cell(0, 0, 0) + 100;
    corridor.Reset(bogus, p);
    const float ahead[3] = {1.5f, 0.0f, 0.5f};
    EXPECT_FALSE(corridor.MoveStart(ahead, *m.query, filter));
    EXPECT_FALSE(corridor.IsValid());
    // A failed move leaves the position exactly where Reset put it, hence the tolerance of 0.
    EXPECT_VEC3_NEAR(corridor.GetPosition(), 0.5f, 0.0f, 0.5f, 0.0f);
}

TEST_F(CorridorOnFloor, MovingTheEndExtendsThePath)
{
    const float p[3] = {0.5f, 0.0f, 0.5f};
    corridor.Reset(m.Cell(0, 0, 0), p);
    // Two cells further along z. The end merge appends the two cells walked into, so the path
    // grows from 1 to 3 and the target moves to the new end.
    const float end[3] = {0.5f, 0.0f, 2.5f};
    EXPECT_TRUE(corridor.MoveEnd(end, *m.query, filter));
    EXPECT_EQ(corridor.GetPathCount(), 3);
    EXPECT_EQ(corridor.GetLastPoly(), m.Cell(0, 0, 2));
    EXPECT_VEC3_NEAR(corridor.GetTarget(), 0.5f, 0.0f, 2.5f, 1e-5f);
}

TEST(PathCorridorTopology, ASearchCutShortStillShortensTheStartOfALongCorridor)
{
    // A row of 16 cells; the corridor climbs to the second row at cells 1 and 2 and walks the
    // first row to cell 12. The search from cell 0 to cell 12 cannot end within its iterations.
    QueryMesh m(NavTileGridDef(), {OpenTile(0, 0), OpenTile(1, 0), OpenTile(2, 0), OpenTile(3, 0)});
    // Turns a column of the whole row into a tile and a cell in it, as tiles are four cells wide:
    // column 13 is cell 1 of tile 3.
    const auto cell = [&m](int x, int z) { return m.Cell(x / 4, x % 4, z); };
    // These 5 polygons and the 10 pushed below make 15, while the straight row from cell 0 to cell
    // 12 has 13.
    std::vector<PolyRef> path = {cell(0, 0), cell(0, 1), cell(1, 1), cell(2, 1), cell(2, 0)};
    for (int x = 3; x <= 12; ++x)
        path.push_back(cell(x, 0));
    PathCorridor corridor;
    ASSERT_TRUE(corridor.Init(&m.mesh, 256));
    const float p[3] = {0.5f, 0.0f, 0.5f};
    const float target[3] = {12.5f, 0.0f, 0.5f};
    corridor.Reset(path[0], p);
    corridor.Assign(target, path.data(), static_cast<int>(path.size()), false);
    const QueryFilter filter;

    EXPECT_TRUE(corridor.ShortcutBySearch(*m.query, filter));
    // Only a shorter path is required, not an exact length, because the search stops before the
    // target and the rest of the old path is kept behind the joined part.
    ASSERT_LT(corridor.GetPathCount(), static_cast<int>(path.size()));
    const std::vector<PolyRef> got(corridor.GetPath(), corridor.GetPath() + corridor.GetPathCount());
    EXPECT_EQ(got[1], cell(1, 0)) << "the detour over the second row is cut";
    EXPECT_EQ(got.back(), cell(12, 0));
    for (int i = 0; i < corridor.GetPathCount(); ++i)
        EXPECT_NE(got[static_cast<size_t>(i)], cell(1, 1)) << i;
}

TEST(PathCorridorLinks, EnteringRefusesAnAbsentOrLastConnection)
{
    // The blocked column at x 2 separates the two sides, so the connection from x 1.5 to x 3.5 is
    // the only way across.
    NavTileDef tile = DrawnTile(0, 0, {"..#.", "..#.", "..#.", "..#."});
    tile.offMeshLinks.push_back(OffMeshLink(1.5f, 1.5f, 3.5f, 1.5f));
    QueryMesh m(NavTileGridDef(), {tile});
    PathCorridor corridor;
    ASSERT_TRUE(corridor.Init(&m.mesh, 256));
    const PolyRef link = m.Connection(0, 0);
    const float p[3] = {1.5f, 0.0f, 1.5f};
    const float target[3] = {3.5f, 0.0f, 1.5f};
    float start[3], end[3];

    corridor.Reset(m.Cell(0, 1, 1), p);
    // With the connection last there is no polygon behind it for the corridor to stand on, so
    // entering is refused and both polygons stay in the path.
    const PolyRef last[] = {m.Cell(0, 1, 1), link};
    corridor.Assign(target, last, 2, false);
    EXPECT_FALSE(corridor.EnterOffMeshConnection(link, start, end, *m.query)) << "the last polygon";
    EXPECT_EQ(corridor.GetPathCount(), 2);
    EXPECT_FALSE(corridor.EnterOffMeshConnection(m.Cell(0, 3, 3), start, end, *m.query)) << "absent";

    // With a polygon behind the connection, entering drops everything up to and including the
    // connection. Three polygons become one, and the position jumps to the far end point.
    const PolyRef through[] = {m.Cell(0, 1, 1), link, m.Cell(0, 3, 1)};
    corridor.Assign(target, through, 3, false);
    ASSERT_TRUE(corridor.EnterOffMeshConnection(link, start, end, *m.query));
    EXPECT_EQ(corridor.GetPathCount(), 1);
    EXPECT_EQ(corridor.GetFirstPoly(), m.Cell(0, 3, 1));
    EXPECT_VEC3_NEAR(corridor.GetPosition(), end[0], end[1], end[2], 0.0f);
    EXPECT_NEAR(end[0], 3.5f, 1e-5f);
}

TEST(PathCorridorLinks, CornersEndAtTheFirstConnection)
{
    NavTileDef tile = DrawnTile(0, 0, {"..#.", "..#.", "..#.", "..#."});
    tile.offMeshLinks.push_back(OffMeshLink(1.5f, 1.5f, 3.5f, 1.5f));
    QueryMesh m(NavTileGridDef(), {tile});
    PathCorridor corridor;
    ASSERT_TRUE(corridor.Init(&m.mesh, 256));
    const float p[3] = {0.5f, 0.0f, 0.5f};
    const float target[3] = {3.5f, 0.0f, 3.5f};
    // The target lies three polygons behind the connection, but the corners must stop at the
    // connection, because the way past it is not walked on the surface.
    const PolyRef path[] = {m.Cell(0, 0, 0), m.Cell(0, 1, 0), m.Cell(0, 1, 1), m.Connection(0, 0), m.Cell(0, 3, 1),
                            m.Cell(0, 3, 2), m.Cell(0, 3, 3)};
    corridor.Reset(path[0], p);
    corridor.Assign(target, path, 7, false);
    float points[12];
    uint8_t flags[4];
    PolyRef polys[4];
    int count = 0;
    EXPECT_EQ(corridor.ComputeCorners(points, flags, polys, &count, 4, *m.query), kNavSuccess);
    // Stops the test on an empty result, which would make the index count - 1 below negative.
    ASSERT_GE(count, 1);
    EXPECT_NE(flags[count - 1] & kStraightPathOffMeshConnection, 0);
    EXPECT_EQ(polys[count - 1], m.Connection(0, 0));
}

TEST(LocalBoundaryTest, KeepsTheEightNearestWalls)
{
    LocalBoundary boundary;
    EXPECT_EQ(boundary.GetSegmentCount(), 0);
    // The same segment serves for all the calls, since the distance is passed in and decides the
    // order by itself.
    const float segment[6] = {0, 0, 0, 1, 0, 0};
    for (int i = 0; i < 8; ++i)
        boundary.AddSegment(static_cast<float>(i + 1), segment);
    boundary.AddSegment(9.0f, segment);
    EXPECT_EQ(boundary.GetSegmentCount(), 8);
    EXPECT_EQ(boundary.GetSegment(7).distance, 8.0f) << "a farther ninth is dropped";
    // The list 1 to 8 becomes 0.5, 1, 2 and so on up to 7, with 8 pushed out.
    boundary.AddSegment(0.5f, segment);
    EXPECT_EQ(boundary.GetSegmentCount(), 8);
    EXPECT_EQ(boundary.GetSegment(0).distance, 0.5f);
    EXPECT_EQ(boundary.GetSegment(7).distance, 7.0f) << "a nearer ninth pushes the farthest out";
    // An equal distance is kept as a second entry, not merged. The list becomes 0.5, 1, 2, 3, 3,
    // 4, 5, 6, and 7 falls out.
    boundary.AddSegment(3.0f, segment);
    EXPECT_EQ(boundary.GetSegment(3).distance, 3.0f);
    EXPECT_EQ(boundary.GetSegment(4).distance, 3.0f);
    EXPECT_EQ(boundary.GetSegment(7).distance, 6.0f);
}

TEST(LocalBoundaryTest, CollectsWallsAndSkipsPassages)
{
    // A room of four cells with walls all round; a blocked column beside it.
    QueryMesh m(NavTileGridDef(), {DrawnTile(0, 0, {"..#.", "..#.", "####", "####"})});
    LocalBoundary boundary;
    const QueryFilter filter;
    // The point where the four cells of the room meet. The nearest point of each outer edge is
    // exactly 1 away, whereas an inner edge would touch the position and show up with distance 0.
    const float p[3] = {1.0f, 0.0f, 1.0f};
    boundary.Update(m.Cell(0, 0, 0), p, 5.0f, *m.query, filter);
    EXPECT_VEC3_NEAR(boundary.GetCentre(), 1.0f, 0.0f, 1.0f, 0.0f);
    ASSERT_EQ(boundary.GetSegmentCount(), 8) << "the 8 unit edges round the 2 × 2 room, no inner edge";
    for (int i = 0; i < boundary.GetSegmentCount(); ++i)
    {
        EXPECT_FLOAT_EQ(boundary.GetSegment(i).distance, 1.0f);
    }
    // Polygon 0 stands for no polygon, and updating with it empties the set instead of keeping the
    // old walls.
    boundary.Update(0, p, 5.0f, *m.query, filter);
    EXPECT_EQ(boundary.GetSegmentCount(), 0);
}
}
