/*
 * Checks rays walked across the mesh surface and the search for the nearest wall. Ray calls
 * Raycast, which reports cost, height and the flags of a refusing polygon, while RaycastCorridor
 * is called directly for the hit point and the polygons crossed. The two forms mark an
 * unobstructed ray differently: t is 1 in the first and FLT_MAX in the second. RayResult and
 * WallHit give their outputs starting values that the expected answers don't use, so a written
 * output can be told from an untouched one.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>
#include <vector>

#include "NavMeshQueryFixture.h"
#include "Runtime/NavMesh/Core/NavQueryMath.h"

namespace
{
struct RayResult
{
    NavStatus status;
    float t = -1.0f;
    float normal[3] = {9, 9, 9};
    uint32_t mask = 77;
    float cost = -1.0f;
    float height = -100.0f;
};

RayResult Ray(const QueryMesh& m, PolyRef start, const float* from, const float* to, const QueryFilter& filter)
{
    RayResult r;
    r.status = m.query->Raycast(start, from, to, &filter, &r.t, r.normal, &r.mask, &r.cost, &r.height);
    return r;
}

// Two cells of 5 × 5: area 0 then area 1 along x, on a floor at height 2.
std::unique_ptr<QueryMesh> TwoAreas()
{
    NavTileGridDef grid;
    grid.cellSize = 5.0f;
    grid.tileCells = 2;
    return std::make_unique<QueryMesh>(grid, std::vector<NavTileDef>{DrawnTile(0, 0, {".1", "##"}, 0, 2.0f)});
}

TEST(NavRaycast, ARayEndingInItsStartPolygonReachesTheEnd)
{
    QueryMesh m(NavTileGridDef(), {OpenTile(0, 0)});
    const float from[3] = {0.2f, 0.0f, 0.2f}, to[3] = {0.8f, 0.0f, 0.6f};
    const RayResult r = Ray(m, m.Cell(0, 0, 0), from, to, QueryFilter());
    EXPECT_EQ(r.status, kNavSuccess);
    EXPECT_EQ(r.t, 1.0f);
    EXPECT_VEC3_NEAR(r.normal, 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(r.mask, 0u);
    // The ray moves 0.6 in x and 0.4 in z, and with area cost 1 the cost is its plain length,
    // about 0.72.
    EXPECT_FLOAT_EQ(r.cost, std::sqrt(0.36f + 0.16f));

    float t = -1.0f, hit[3], normal[3] = {9, 9, 9};
    PolyRef path[4];
    int count = 0;
    const QueryFilter filter;
    EXPECT_EQ(m.query->RaycastCorridor(m.Cell(0, 0, 0), from, to, &filter, &t, hit, normal, path, &count, 4), kNavSuccess);
    EXPECT_EQ(t, FLT_MAX);
    EXPECT_VEC3_NEAR(normal, 0.0f, 0.0f, 0.0f, 0.0f);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(path[0], m.Cell(0, 0, 0));
}

TEST(NavRaycast, CostsAddUpPerAreaAlongTheRay)
{
    const std::unique_ptr<QueryMesh> m = TwoAreas();
    QueryFilter filter;
    filter.areaCost[1] = 3.0f;
    const float from[3] = {0.0f, 2.0f, 2.5f}, to[3] = {10.0f, 2.0f, 2.5f};
    const RayResult r = Ray(*m, m->Cell(0, 0, 0), from, to, filter);
    EXPECT_EQ(r.t, 1.0f);
    // 5 units at cost 1 plus 5 units at cost 3 give 20.
    EXPECT_FLOAT_EQ(r.cost, 20.0f);
    EXPECT_FLOAT_EQ(r.height, 2.0f);
}

TEST(NavRaycast, ARejectedPolygonStopsTheRayAtTheSharedEdge)
{
    const std::unique_ptr<QueryMesh> m = TwoAreas();
    QueryFilter filter;
    // Clears bit 1, the flag of area 1, so the second cell is refused while area 0 with flag 1
    // still passes.
    filter.includeMask = ~2u;
    const float from[3] = {0.0f, 2.0f, 2.5f}, to[3] = {10.0f, 2.0f, 2.5f};
    RayResult r = Ray(*m, m->Cell(0, 0, 0), from, to, filter);
    EXPECT_EQ(r.status, kNavSuccess);
    // The shared edge x = 5 is halfway along the 10 units. The mask holds the flags of the refused
    // polygon, and the cost is FLT_MAX because the end wasn't reached.
    EXPECT_FLOAT_EQ(r.t, 0.5f);
    EXPECT_EQ(r.mask, 2u);
    EXPECT_EQ(r.cost, FLT_MAX);
    EXPECT_VEC3_NEAR(r.normal, -1.0f, 0.0f, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(r.height, 2.0f);

    // Starting in the rejected polygon: nothing is crossed.
    const float inside[3] = {7.5f, 2.0f, 2.5f};
    // A refused start is a result and not an error: the status is success, t is 0, and the zero
    // normal goes with no edge being hit.
    r = Ray(*m, m->Cell(0, 1, 0), inside, from, filter);
    EXPECT_EQ(r.status, kNavSuccess);
    EXPECT_EQ(r.t, 0.0f);
    EXPECT_VEC3_NEAR(r.normal, 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(r.mask, 2u);
    EXPECT_EQ(r.cost, FLT_MAX);
}

TEST(NavRaycast, WallsGiveTheirNormal)
{
    QueryMesh m(NavTileGridDef(), {OpenTile(0, 0)});
    const QueryFilter filter;
    struct Case
    {
        float to[3];
        float t;
        float normal[3];
        float hitX, hitZ;
    } cases[] = {
        {{0.5f, 0.0f, 6.0f}, 3.5f / 5.5f, {0.0f, 0.0f, -1.0f}, 0.5f, 4.0f},
        {{-1.5f, 0.0f, 0.5f}, 0.5f / 2.0f, {1.0f, 0.0f, 0.0f}, 0.0f, 0.5f},
        {{6.5f, 0.0f, 0.5f}, 3.5f / 6.0f, {-1.0f, 0.0f, 0.0f}, 4.0f, 0.5f},
    };
    // The room spans 0 to 4 in x and z. Aiming at z = 6 covers 5.5 units and meets the wall after
    // 3.5, so t is 3.5 / 5.5; the other rows work the same way along x.
    const float from[3] = {0.5f, 0.0f, 0.5f};
    for (const Case& test : cases)
    {
        const RayResult r = Ray(m, m.Cell(0, 0, 0), from, test.to, filter);
        EXPECT_NEAR(r.t, test.t, 1e-6f);
        EXPECT_VEC3_NEAR(r.normal, test.normal[0], test.normal[1], test.normal[2], 1e-6f);
        // An outer wall has no polygon behind it to refuse, so the mask is 0, unlike a stop caused
        // by the filter.
        EXPECT_EQ(r.mask, 0u);

        float t = -1.0f, hit[3], normal[3];
        PolyRef path[8];
        int count = 0;
        EXPECT_EQ(m.query->RaycastCorridor(m.Cell(0, 0, 0), from, test.to, &filter, &t, hit, normal, path, &count, 8), kNavSuccess);
        EXPECT_NEAR(t, test.t, 1e-6f);
        EXPECT_VEC3_NEAR(hit, test.hitX, 0.0f, test.hitZ, 1e-5f);
        EXPECT_VEC3_NEAR(normal, test.normal[0], test.normal[1], test.normal[2], 1e-6f);
        EXPECT_EQ(path[0], m.Cell(0, 0, 0));

        // The rays to a wall at 4 cross four cells and overflow two places; the ray to x = 0 stays
        // in its first cell and fits.
        PolyRef shortPath[2];
        EXPECT_EQ(m.query->RaycastCorridor(m.Cell(0, 0, 0), from, test.to, &filter, &t, hit, normal, shortPath, &count, 2) &
                      kNavBufferTooSmall,
                  test.hitZ == 4.0f || test.hitX == 4.0f ? kNavBufferTooSmall : 0u);
    }
}

TEST(NavRaycast, TheCorridorFormCrossesABorderOnlyWhereTheLinkCovers)
{
    TiledNavMesh mesh;
    ASSERT_EQ(mesh.Init(GridParams(NavTileGridDef(), 4, 64), 4), kNavSuccess);
    PolyRef coarse = 0, fineBase = 0;
    ASSERT_EQ(AddOwnedTile(mesh, WriteNavMeshTile(NavTileGridDef(), OpenTile(0, 0)), 0, &coarse), kNavSuccess);
    ASSERT_EQ(AddOwnedTile(mesh, WriteNavMeshTile(HalfCellGrid(), HalfCoveredBorderTile()), 0, &fineBase), kNavSuccess);
    // Asks for no search nodes; the ray queries below succeed without them.
    const NavMeshQueryPtr query = NavMeshQuery::Create(&mesh, 0);
    const QueryFilter filter;

    float t = -1.0f, hit[3], normal[3];
    PolyRef path[8];
    int count = 0;
    // The reference coarse | 3u is cell (3, 0), which covers x 3 to 4. Its border is reached after
    // 0.5 of the ray's 1.4 units, and at this z it acts as a wall.
    const float from[3] = {3.5f, 0.0f, 0.75f}, to[3] = {4.9f, 0.0f, 0.75f};
    EXPECT_EQ(query->RaycastCorridor(coarse | 3u, from, to, &filter, &t, hit, normal, path, &count, 8), kNavSuccess);
    EXPECT_NEAR(t, 0.5f / 1.4f, 1e-6f) << "the half of the edge at z 0.75 has no neighbour";
    EXPECT_EQ(count, 1);
    EXPECT_VEC3_NEAR(normal, -1.0f, 0.0f, 0.0f, 1e-6f);

    // At z 0.25 the link lets the ray through. It crosses fine polygon 0 and ends in polygon 1 at
    // x 4.9, so the path holds three entries with the start.
    const float lowFrom[3] = {3.5f, 0.0f, 0.25f}, lowTo[3] = {4.9f, 0.0f, 0.25f};
    EXPECT_EQ(query->RaycastCorridor(coarse | 3u, lowFrom, lowTo, &filter, &t, hit, normal, path, &count, 8), kNavSuccess);
    EXPECT_EQ(t, FLT_MAX);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(path[1], fineBase | 0u);
    EXPECT_EQ(path[2], fineBase | 1u);
}

TEST(NavRaycast, ALinkBackToItselfCannotTurnARayInCircles)
{
    QueryMesh m(NavTileGridDef(), {OpenTile(0, 0)});
    NavMeshTile* tile = m.mesh.GetTile(0);
    const PolyRef self = m.Cell(0, 0, 0);
    // Changes the targets but leaves the chain of links whole, so leaving polygon 0 through a link
    // leads back to polygon 0.
    for (uint32_t k = tile->polys[0].firstLink; k != kNavNullLink; k = tile->links[k].next)
        tile->links[k].ref = self;
    const float from[3] = {0.5f, 0.0f, 0.5f}, to[3] = {3.5f, 0.0f, 0.5f};
    const RayResult r = Ray(m, self, from, to, QueryFilter());
    // The call has to return, with the ray stopped short of its end. The corridor form below also
    // returns, reporting its four places as too few.
    EXPECT_EQ(r.status, kNavSuccess);
    EXPECT_LT(r.t, 1.0f);

    float t = 0.0f, hit[3], normal[3];
    PolyRef path[4];
    int count = 0;
    const QueryFilter filter;
    EXPECT_EQ(m.query->RaycastCorridor(self, from, to, &filter, &t, hit, normal, path, &count, 4), kNavSuccess | kNavBufferTooSmall);
}

TEST(NavRaycast, BadStartsFail)
{
    QueryMesh m(NavTileGridDef(), {OpenTile(0, 0)});
    const float from[3] = {0.5f, 0.0f, 0.5f};
    const RayResult r = Ray(m, 0, from, from, QueryFilter());
    EXPECT_EQ(r.status, kNavFailure | kNavInvalidParam);
    // Starts at 5 to show that a failed call still sets t to 0.
    float t = 5.0f, hit[3], normal[3];
    const QueryFilter filter;
    EXPECT_EQ(m.query->RaycastCorridor(m.mesh.EncodePolyId(4, 0, 0), from, from, &filter, &t, hit, normal, nullptr, nullptr, 0),
              kNavFailure | kNavInvalidParam);
    EXPECT_EQ(t, 0.0f);
}

struct WallHit
{
    NavStatus status;
    uint32_t mask = 99;
    float normal[3] = {9, 9, 9};
    float pos[3] = {9, 9, 9};
};

WallHit DistanceToWall(QueryMesh& m, PolyRef start, const float* centre, const QueryFilter& filter)
{
    WallHit hit;
    hit.status = m.query->FindDistanceToWall(start, centre, &filter, &hit.mask, hit.normal, hit.pos);
    return hit;
}

TEST(NavDistanceToWall, FromTheMiddleOfARoomTheWallIsHalfTheWidthAway)
{
    QueryMesh m(NavTileGridDef(), {OpenTile(0, 0)});
    // The four walls are equally far from this point, so the test leaves open which one is found.
    // It checks instead that going 2 units along the normal from the hit leads back to the centre.
    const float centre[3] = {2.0f, 0.0f, 2.0f};
    const WallHit hit = DistanceToWall(m, m.Cell(0, 1, 1), centre, QueryFilter());
    EXPECT_EQ(hit.status, kNavSuccess);
    EXPECT_EQ(hit.mask, 0u);
    EXPECT_NEAR(NavDistance3D(hit.pos, centre), 2.0f, 1e-6f);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(hit.pos[k] + hit.normal[k] * 2.0f, centre[k], 1e-6f) << "the normal faces the room";
}

TEST(NavDistanceToWall, ARejectedPolygonIsAWall)
{
    QueryMesh m(NavTileGridDef(), {DrawnTile(0, 0, {"....", "...1", "....", "...."})});
    QueryFilter filter;
    filter.includeMask = ~2u;
    // The refused cell's side at x = 3 is 0.5 away, while the outer walls are at least 1.5 away.
    const float centre[3] = {2.5f, 0.0f, 1.5f};
    WallHit hit = DistanceToWall(m, m.Cell(0, 2, 1), centre, filter);
    EXPECT_EQ(hit.status, kNavSuccess);
    EXPECT_EQ(hit.mask, 2u);
    EXPECT_VEC3_NEAR(hit.pos, 3.0f, 0.0f, 1.5f, 1e-6f);
    EXPECT_VEC3_NEAR(hit.normal, -1.0f, 0.0f, 0.0f, 1e-6f);

    const float inside[3] = {3.5f, 0.0f, 1.5f};
    hit = DistanceToWall(m, m.Cell(0, 3, 1), inside, filter);
    EXPECT_EQ(hit.status, kNavSuccess);
    EXPECT_EQ(hit.mask, 2u);
    EXPECT_VEC3_NEAR(hit.pos, 3.5f, 0.0f, 1.5f, 0.0f) << "a rejected start answers the centre";
    EXPECT_VEC3_NEAR(hit.normal, 0.0f, 0.0f, 0.0f, 0.0f);
}

TEST(NavDistanceToWall, AnExhaustedPoolFailsAndWritesNothing)
{
    QueryMesh m(NavTileGridDef(), {OpenTile(0, 0)}, 4);
    const float centre[3] = {1.5f, 0.0f, 1.5f};
    const WallHit hit = DistanceToWall(m, m.Cell(0, 1, 1), centre, QueryFilter());
    EXPECT_EQ(hit.status, kNavFailure | kNavOutOfNodes);
    // The starting values 99 and 9 survive, so a caller must check the status before reading the
    // outputs.
    EXPECT_EQ(hit.mask, 99u);
    EXPECT_VEC3_NEAR(hit.pos, 9.0f, 9.0f, 9.0f, 0.0f);
    EXPECT_VEC3_NEAR(hit.normal, 9.0f, 9.0f, 9.0f, 0.0f);
    // A zero start gives kNavFailure alone, without the kNavInvalidParam that the ray queries add.
    EXPECT_EQ(DistanceToWall(m, 0, centre, QueryFilter()).status, kNavFailure);
}
}
