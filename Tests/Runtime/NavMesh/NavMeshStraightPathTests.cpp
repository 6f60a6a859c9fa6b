/*
 * Checks how a corridor of polygons becomes a short list of corner points. Straight passes the
 * corridor to FindStraightPath and gathers positions, flags and references into corners, which
 * ExpectCorner compares, leaving the height out. A corner's reference names the polygon entered
 * from it and is 0 at the end of a finished path. The status can combine success with a partial
 * result and a full buffer, so the tests compare it whole.
 */
#include <gtest/gtest.h>

#include <vector>

#include "NavMeshQueryFixture.h"

namespace
{
struct Corner
{
    float x, y, z;
    uint8_t flags;
    PolyRef ref;
};

struct StraightResult
{
    NavStatus status;
    std::vector<Corner> corners;
};

StraightResult Straight(const QueryMesh& m, const float* start, const float* end, const std::vector<PolyRef>& path,
                        int capacity = 16)
{
    std::vector<float> positions(static_cast<size_t>(capacity) * 3 + 3);
    std::vector<uint8_t> flags(static_cast<size_t>(capacity) + 1);
    std::vector<PolyRef> refs(static_cast<size_t>(capacity) + 1);
    // With -1 the loop below adds no corners if the query writes no count.
    int count = -1;
    StraightResult result;
    result.status = m.query->FindStraightPath(start, end, path.data(), static_cast<int>(path.size()), positions.data(),
                                              flags.data(), refs.data(), &count, capacity);
    for (int i = 0; i < count; ++i)
        result.corners.push_back({positions[i * 3], positions[i * 3 + 1], positions[i * 3 + 2], flags[i], refs[i]});
    return result;
}

void ExpectCorner(const Corner& corner, float x, float z, uint8_t flags, PolyRef ref)
{
    EXPECT_NEAR(corner.x, x, 1e-5f);
    EXPECT_NEAR(corner.z, z, 1e-5f);
    EXPECT_EQ(corner.flags, flags);
    EXPECT_EQ(corner.ref, ref);
}

// Row 0 open, then up column 3: one inner corner at (3, 1).
const std::vector<std::string> kBend = {"....", "###.", "###.", "###."};

TEST(NavStraightPath, OnePolygonGivesStartAndEnd)
{
    QueryMesh m(NavTileGridDef(), {OpenTile(0, 0)});
    const float start[3] = {0.2f, 0.0f, 0.2f}, end[3] = {0.8f, 0.0f, 0.7f};
    StraightResult r = Straight(m, start, end, {m.Cell(0, 0, 0)});
    EXPECT_EQ(r.status, kNavSuccess);
    ASSERT_EQ(r.corners.size(), 2u);
    ExpectCorner(r.corners[0], 0.2f, 0.2f, kStraightPathStart, m.Cell(0, 0, 0));
    ExpectCorner(r.corners[1], 0.8f, 0.7f, kStraightPathEnd, 0);

    r = Straight(m, start, start, {m.Cell(0, 0, 0)});
    EXPECT_EQ(r.status, kNavSuccess);
    ASSERT_EQ(r.corners.size(), 1u) << "equal points give the end alone";
    ExpectCorner(r.corners[0], 0.2f, 0.2f, kStraightPathEnd, 0);
}

TEST(NavStraightPath, AStraightCorridorHasNoCorners)
{
    QueryMesh m(NavTileGridDef(), {OpenTile(0, 0)});
    // The line drifts from z 1.5 to 1.4 and so stays inside the portals, which cover z 1 to 2; no
    // corner is needed.
    const float start[3] = {0.5f, 0.0f, 1.5f}, end[3] = {3.5f, 0.0f, 1.4f};
    const StraightResult r = Straight(m, start, end, {m.Cell(0, 0, 1), m.Cell(0, 1, 1), m.Cell(0, 2, 1), m.Cell(0, 3, 1)});
    EXPECT_EQ(r.status, kNavSuccess);
    ASSERT_EQ(r.corners.size(), 2u);
    ExpectCorner(r.corners[1], 3.5f, 1.4f, kStraightPathEnd, 0);
}

TEST(NavStraightPath, ABendGivesItsInnerCornerAndCapacityCutsTheRest)
{
    QueryMesh m(NavTileGridDef(), {DrawnTile(0, 0, kBend)});
    const std::vector<PolyRef> path = {m.Cell(0, 0, 0), m.Cell(0, 1, 0), m.Cell(0, 2, 0),
                                       m.Cell(0, 3, 0), m.Cell(0, 3, 1), m.Cell(0, 3, 2)};
    // A direct line would reach z = 1 at x 1.25, next to blocked cells, so the path turns at (3,
    // 1). That corner carries path[4], the polygon entered there, and no flag.
    const float start[3] = {0.5f, 0.0f, 0.5f}, end[3] = {3.5f, 0.0f, 2.5f};
    StraightResult r = Straight(m, start, end, path);
    EXPECT_EQ(r.status, kNavSuccess);
    ASSERT_EQ(r.corners.size(), 3u);
    ExpectCorner(r.corners[0], 0.5f, 0.5f, kStraightPathStart, path[0]);
    ExpectCorner(r.corners[1], 3.0f, 1.0f, 0, path[4]);
    ExpectCorner(r.corners[2], 3.5f, 2.5f, kStraightPathEnd, 0);

    r = Straight(m, start, end, path, 2);
    EXPECT_EQ(r.status, kNavSuccess | kNavBufferTooSmall);
    ASSERT_EQ(r.corners.size(), 2u);
    ExpectCorner(r.corners[1], 3.0f, 1.0f, 0, path[4]);

    // The three corners fit, yet the status reports a small buffer, so that bit alone doesn't
    // prove that a corner is missing.
    r = Straight(m, start, end, path, 3);
    EXPECT_EQ(r.status, kNavSuccess | kNavBufferTooSmall) << "the end filled the last place";
    EXPECT_EQ(r.corners.size(), 3u);
}

TEST(NavStraightPath, APortalTouchingTheStartIsSkippedAtTheFirstStep)
{
    QueryMesh m(NavTileGridDef(), {DrawnTile(0, 0, kBend)});
    const std::vector<PolyRef> path = {m.Cell(0, 0, 0), m.Cell(0, 1, 0), m.Cell(0, 2, 0),
                                       m.Cell(0, 3, 0), m.Cell(0, 3, 1), m.Cell(0, 3, 2)};
    // The start is the first portal's end point; taken as a funnel side it would turn the start
    // corner into an ordinary one.
    const float start[3] = {1.0f, 0.0f, 1.0f}, end[3] = {3.5f, 0.0f, 2.5f};
    // The first portal runs along x = 1 from z 0 to 1. The later portal end (2, 1) lies on the
    // straight line to (3, 1) and gives no corner.
    const StraightResult r = Straight(m, start, end, path);
    EXPECT_EQ(r.status, kNavSuccess);
    ASSERT_EQ(r.corners.size(), 3u);
    ExpectCorner(r.corners[0], 1.0f, 1.0f, kStraightPathStart, path[0]);
    ExpectCorner(r.corners[1], 3.0f, 1.0f, 0, path[4]);
}

TEST(NavStraightPath, AConnectionGivesItsEntranceAndExit)
{
    // Column 2 is blocked, so the connection is the way across, and the corridor has to list it
    // between the two ground cells.
    NavTileDef tile = DrawnTile(0, 0, {"..#.", "..#.", "..#.", "..#."});
    tile.offMeshLinks.push_back(OffMeshLink(1.5f, 1.5f, 3.5f, 1.5f));
    QueryMesh m(NavTileGridDef(), {tile});
    const float start[3] = {1.2f, 0.0f, 1.2f}, end[3] = {3.8f, 0.0f, 1.8f};
    const StraightResult r = Straight(m, start, end, {m.Cell(0, 1, 1), m.Connection(0, 0), m.Cell(0, 3, 1)});
    EXPECT_EQ(r.status, kNavSuccess);
    ASSERT_EQ(r.corners.size(), 4u);
    ExpectCorner(r.corners[0], 1.2f, 1.2f, kStraightPathStart, m.Cell(0, 1, 1));
    // The entrance carries the connection's flag and reference, which tells a caller where the
    // crossing begins. The exit is an ordinary corner that names the cell it lands in.
    ExpectCorner(r.corners[1], 1.5f, 1.5f, kStraightPathOffMeshConnection, m.Connection(0, 0));
    ExpectCorner(r.corners[2], 3.5f, 1.5f, 0, m.Cell(0, 3, 1));
    ExpectCorner(r.corners[3], 3.8f, 1.8f, kStraightPathEnd, 0);
}

TEST(NavStraightPath, ABrokenCorridorEndsAtTheLastGoodPolygon)
{
    QueryMesh m(NavTileGridDef(), {OpenTile(0, 0)});
    const float start[3] = {0.5f, 0.0f, 0.5f}, end[3] = {2.5f, 0.0f, 2.5f};
    // Cells (0, 0) and (2, 2) share no edge. The path stops at (1, 1), the point of the first cell
    // nearest to the end, and lacks the end flag, which tells it from a finished path.
    const std::vector<PolyRef> broken = {m.Cell(0, 0, 0), m.Cell(0, 2, 2)};
    StraightResult r = Straight(m, start, end, broken);
    EXPECT_EQ(r.status, kNavSuccess | kNavPartialResult);
    ASSERT_EQ(r.corners.size(), 2u);
    ExpectCorner(r.corners[1], 1.0f, 1.0f, 0, m.Cell(0, 0, 0));

    r = Straight(m, start, end, broken, 2);
    EXPECT_EQ(r.status, kNavSuccess | kNavPartialResult | kNavBufferTooSmall);
    EXPECT_EQ(r.corners.size(), 2u);

    // A zero at the head of the corridor fails outright, as there is no earlier polygon to stop
    // at.
    r = Straight(m, start, end, {0, m.Cell(0, 0, 0)});
    EXPECT_EQ(r.status, kNavFailure | kNavInvalidParam);
    EXPECT_TRUE(r.corners.empty());
}
}
