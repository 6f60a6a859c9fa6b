/*
 * Runs a navigation mesh asset's queries (nearest point, ray, distance to an edge, path, corners,
 * triangles) against tiny floors built in memory. The fixture turns a list of cell areas into tile
 * bytes, hands these to the asset and creates its runtime mesh, and the test then queries it. Hits
 * and paths are passed in by reference and often reused between calls, so the tests also pin down
 * what a failing query overwrites and what it leaves alone. Path costs come from the layers object
 * placed in the manager context, which the fixture clears again at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "LogCapture.h"
#include "NavigationTestFixture.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/NavMesh/Core/NavMeshQuery.h"
#include "Runtime/NavMesh/Core/TiledNavMesh.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/NavMesh/NavMeshLayers.h"

namespace
{
// A query that finds nothing writes infinity into position and distance and zeroes the rest.
// Callers pass a hit that was zeroed or filled by a success before, so these values must come from
// the failing call itself.
void ExpectEmptyHit(const NavMeshHit& hit)
{
    EXPECT_EQ(hit.position, Vector3f(kInfinity, kInfinity, kInfinity));
    EXPECT_EQ(hit.normal, Vector3f(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(hit.distance, kInfinity);
    EXPECT_EQ(hit.mask, 0);
    EXPECT_EQ(hit.hit, 0);
}

class NavMeshAssetQueryTest : public NavigationObjectTest
{
protected:
    // A derived destructor runs before the base fixture's, so the context has let go of the layers
    // object before the base part is torn down. Clearing a slot that was not set does no harm.
    ~NavMeshAssetQueryTest() override { SetManagerPtrInContext(kNavMeshLayersSlot, nullptr); }

    // One tile of 4 × 4 unit cells at height 0.5; areas row by row (z = 0 first), -1 blocked.
    NavMesh& Built(const std::vector<int>& areas)
    {
        NavTileGridDef grid;
        grid.walkableRadius = 0.4f;
        grid.walkableHeight = 1.8f;
        grid.walkableClimb = 0.5f;
        NavTileDef tile;
        tile.floorHeight = 0.5f;
        // The cell (x, z) is entry z * 4 + x, so the list needs 16 entries; entry 6, for example,
        // is the cell (2, 1).
        tile.cellAreas = areas;
        const std::vector<uint8_t> bytes = WriteNavMeshTileSet(grid, {tile});
        NavMesh& mesh = *Make<NavMesh>();
        // The bytes have to be set before Create, which builds the runtime mesh from them.
        mesh.SetMeshData(bytes.data(), bytes.size());
        mesh.Create();
        return mesh;
    }

    NavMesh& OpenFloor() { return Built(std::vector<int>(16, 0)); }

    // Columns x = 0..1 and x = 3 walkable, x = 2 blocked: two regions.
    NavMesh& SplitFloor()
    {
        std::vector<int> areas(16, 0);
        // Blocks the entries 2, 6, 10 and 14, one in each row, so no walkable cell on the left
        // touches one on the right.
        for (int z = 0; z < 4; ++z)
            areas[z * 4 + 2] = -1;
        return Built(areas);
    }

    QueryFilter filter;
};

TEST_F(NavMeshAssetQueryTest, WithoutARuntimeMeshEveryQueryAnswersNothing)
{
    NavMesh& empty = *Make<NavMesh>();
    empty.Create();
    LogCapture log;
    NavMeshHit hit = {};
    EXPECT_FALSE(empty.SamplePosition(hit, Vector3f(1, 0, 1), filter, 5.0f));
    ExpectEmptyHit(hit);
    // Zeroed before each query, so the infinities checked next cannot be left over from the one
    // before.
    hit = {};
    EXPECT_FALSE(empty.Raycast(hit, Vector3f(1, 0, 1), Vector3f(2, 0, 2), filter));
    ExpectEmptyHit(hit);
    hit = {};
    EXPECT_FALSE(empty.DistanceToEdge(hit, Vector3f(1, 0, 1), filter));
    ExpectEmptyHit(hit);
    NavMeshPathData path;
    // Values that an unsuccessful query would not produce by itself, so that any write to the path
    // shows.
    path.status = kPathComplete;
    path.polygonCount = 3;
    EXPECT_EQ(empty.CalculatePolygonPath(path, Vector3f(1, 0, 1), Vector3f(2, 0, 2), filter), 0);
    EXPECT_EQ(path.status, kPathComplete) << "untouched";
    EXPECT_EQ(path.polygonCount, 3);
    Vector3f corners[4];
    EXPECT_EQ(empty.CalculatePathCorners(corners, 4, path), 0);
    EXPECT_TRUE(log.Text().empty()) << log.Text();
}

TEST_F(NavMeshAssetQueryTest, SamplingFindsThePointWithinTheDistance)
{
    NavMesh& mesh = OpenFloor();
    NavMeshHit hit;
    // The point lies exactly on the floor, so it comes back unchanged at distance 0. The mask
    // holds the bit of the area, 1 << 0 = 1.
    ASSERT_TRUE(mesh.SamplePosition(hit, Vector3f(1.5f, 0.5f, 1.5f), filter, 1.0f));
    EXPECT_EQ(hit.position, Vector3f(1.5f, 0.5f, 1.5f));
    EXPECT_EQ(hit.distance, 0.0f);
    EXPECT_EQ(hit.mask, 1) << "area 0";
    EXPECT_EQ(hit.normal, Vector3f(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(hit.hit, 1);

    ASSERT_TRUE(mesh.SamplePosition(hit, Vector3f(1.5f, 1.5f, 1.5f), filter, 1.5f));
    EXPECT_FLOAT_EQ(hit.distance, 1.0f);
    // The floor lies 1 below: a smaller distance finds nothing.
    EXPECT_FALSE(mesh.SamplePosition(hit, Vector3f(1.5f, 1.5f, 1.5f), filter, 0.9f));
    // The hit still held the successful result at distance 1, so the failing call must have
    // replaced it.
    ExpectEmptyHit(hit);
}

TEST_F(NavMeshAssetQueryTest, ARayOverOpenFloorReachesItsTargetAndOneIntoAWallStops)
{
    NavMesh& mesh = OpenFloor();
    NavMeshHit hit;
    const Vector3f source(0.5f, 1.0f, 0.5f);
    // False means that nothing stopped the ray. Source and target lie above the floor, at heights
    // 1 and 2, yet the end is reported on the surface at 0.5. The distance is therefore the length
    // of (3, -0.5, 2), about 3.64.
    EXPECT_FALSE(mesh.Raycast(hit, source, Vector3f(3.5f, 2.0f, 2.5f), filter));
    EXPECT_FLOAT_EQ(hit.position.x, 3.5f);
    EXPECT_FLOAT_EQ(hit.position.y, 0.5f) << "the surface's height";
    EXPECT_FLOAT_EQ(hit.position.z, 2.5f);
    EXPECT_FLOAT_EQ(hit.distance, Magnitude(hit.position - source)) << "from the given source";
    EXPECT_EQ(hit.hit, 0);
    EXPECT_EQ(hit.mask, 0);

    NavMesh& split = SplitFloor();
    // The ray runs along +x from 0.5 and meets the blocked column's edge at x = 2, after 1.5
    // units. The normal points back towards the source.
    EXPECT_TRUE(split.Raycast(hit, Vector3f(0.5f, 0.5f, 1.5f), Vector3f(3.5f, 0.5f, 1.5f), filter));
    EXPECT_NEAR(hit.position.x, 2.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
    EXPECT_NEAR(hit.distance, 1.5f, 1e-4f);
    EXPECT_EQ(hit.hit, 1);

    // The nearest wall of the left region is its blocked column.
    EXPECT_TRUE(split.DistanceToEdge(hit, Vector3f(1.5f, 0.5f, 1.5f), filter));
    // From (1.5, 1.5) the outer edges at x = 0 and z = 0 are 1.5 away and the blocked column 0.5,
    // so the column wins.
    EXPECT_NEAR(hit.position.x, 2.0f, 1e-4f);
    EXPECT_NEAR(hit.distance, 0.5f, 1e-4f);
    EXPECT_EQ(hit.hit, 1);
}

TEST_F(NavMeshAssetQueryTest, PathsAreCompleteOrEndNearTheUnreachableTarget)
{
    NavMesh& split = SplitFloor();
    NavMeshPathData path;
    // Within the left region.
    const int count = split.CalculatePolygonPath(path, Vector3f(0.5f, 0.5f, 0.5f), Vector3f(1.5f, 0.5f, 3.5f), filter);
    EXPECT_GT(count, 0);
    EXPECT_EQ(path.status, kPathComplete);
    EXPECT_EQ(path.polygonCount, count);
    EXPECT_EQ(path.sourcePosition, Vector3f(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(path.targetPosition, Vector3f(1.5f, 0.5f, 3.5f));
    // The path carries the change stamp of the mesh it was computed on.
    EXPECT_EQ(path.versionStamp, static_cast<int32_t>(split.GetTiledNavMesh()->GetChangeStamp()));

    Vector3f corners[NavMeshPathData::kMaxPolygons + 2];
    // Room for one corner per polygon plus two, which is enough for this path with both its ends.
    const int cornerCount = split.CalculatePathCorners(corners, count + 2, path);
    ASSERT_GE(cornerCount, 2);
    EXPECT_EQ(corners[0], path.sourcePosition);
    EXPECT_EQ(corners[cornerCount - 1], path.targetPosition);
    EXPECT_EQ(split.CalculatePathCorners(corners, cornerCount - 1, path), 0) << "a cut-short list counts nothing";

    // Across the blocked column: the path ends on the left region's point nearest the target.
    EXPECT_GT(split.CalculatePolygonPath(path, Vector3f(0.5f, 0.5f, 1.5f), Vector3f(3.5f, 0.5f, 1.5f), filter), 0);
    // A partial path still returns a positive count, so callers have to look at the status. The
    // stored target is moved to the reachable end, (2, 1.5) instead of (3.5, 1.5).
    EXPECT_EQ(path.status, kPathPartial);
    EXPECT_NEAR(path.targetPosition.x, 2.0f, 1e-4f);
    EXPECT_NEAR(path.targetPosition.z, 1.5f, 1e-4f);

    // A target near no polygon leaves the path as it was.
    path.status = kPathComplete;
    EXPECT_EQ(split.CalculatePolygonPath(path, Vector3f(0.5f, 0.5f, 0.5f), Vector3f(30.0f, 0.5f, 0.5f), filter), 0);
    EXPECT_EQ(path.status, kPathComplete);
}

TEST_F(NavMeshAssetQueryTest, PathsTakeTheProjectsCostsAndTheFiltersMask)
{
    // The cell (0, 1) between (0.5, 0.5) and (0.5, 2.5) is of layer 3, the rest of layer 0.
    std::vector<int> areas(16, 0);
    areas[4] = 3;
    NavMesh& mesh = Built(areas);
    NavMeshLayers& layers = *Make<NavMeshLayers>();
    // The path query takes its area costs from the layers in this slot, so they must be in place
    // before the first path is computed.
    SetManagerPtrInContext(kNavMeshLayersSlot, &layers);
    QueryFilter cheap;
    cheap.areaCost[3] = 1000.0f;  // ignored: with the project's cost 1 the way goes straight through
    NavMeshPathData path;
    ASSERT_GT(mesh.CalculatePolygonPath(path, Vector3f(0.5f, 0.5f, 0.5f), Vector3f(0.5f, 0.5f, 2.5f), cheap), 0);
    EXPECT_EQ(path.status, kPathComplete);
    EXPECT_EQ(path.polygonCount, 3) << "straight through the cell of layer 3";
    layers.SetLayerCost(3, 1000.0f);
    ASSERT_GT(mesh.CalculatePolygonPath(path, Vector3f(0.5f, 0.5f, 0.5f), Vector3f(0.5f, 0.5f, 2.5f), cheap), 0);
    // The detour runs through (0, 0), (1, 0), (1, 1), (1, 2) and (0, 2), which is five cells
    // against three on the straight way.
    EXPECT_EQ(path.polygonCount, 5) << "around it once the project's cost is high";

    QueryFilter masked;
    // One bit per area: clearing bit 3 shuts out area 3 and leaves the others allowed.
    masked.includeMask = ~(1u << 3);
    EXPECT_GT(mesh.CalculatePolygonPath(path, Vector3f(0.5f, 0.5f, 0.5f), Vector3f(0.5f, 0.5f, 2.5f), masked), 0);
    EXPECT_EQ(path.status, kPathComplete);
    EXPECT_EQ(path.polygonCount, 5) << "the mask keeps the path out of layer 3";
}

TEST_F(NavMeshAssetQueryTest, TriangulationGivesEachPolygonItsOwnFan)
{
    std::vector<int> areas(16, -1);
    areas[0] = 2;
    NavMesh& single = Built(areas);
    dynamic_array<int32_t> layers(kMemTempAlloc);
    dynamic_array<int32_t> indices(kMemTempAlloc);
    dynamic_array<Vector3f> vertices(kMemTempAlloc);
    // Both arrays start with a stray 9 to tell appending from replacing: the layers keep it, the
    // indices do not.
    layers.push_back(9);
    indices.push_back(9);
    single.Triangulate(layers, indices, vertices);
    ASSERT_EQ(vertices.size(), 4u);
    // A quad is split into a fan around its first vertex, giving two triangles, and each triangle
    // gets one layer entry.
    EXPECT_EQ(std::vector<int32_t>(indices.begin(), indices.end()), (std::vector<int32_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(std::vector<int32_t>(layers.begin(), layers.end()), (std::vector<int32_t>{9, 2, 2})) << "layers are appended";
    for (const Vector3f& vertex : vertices)
        EXPECT_FLOAT_EQ(vertex.y, 0.5f);

    NavMesh& floor = OpenFloor();
    floor.Triangulate(layers, indices, vertices);
    // The arrays still held the single cell's 4 vertices and 6 indices, and the exact counts show
    // that these were dropped. A grid with shared corners would have 5 × 5 = 25 vertices instead
    // of 64.
    EXPECT_EQ(vertices.size(), 16u * 4u) << "no vertex is shared between polygons";
    EXPECT_EQ(indices.size(), 16u * 6u);
}
}
