/*
 * Tests cutting boxes out of navigation mesh tiles, from the planes of one box to the replaced
 * tile in the mesh. Most tests write a set of open tiles, four by four unit cells each, load it,
 * carve tile 0 and read that slot again. The set's bytes go into each carve as well, because the
 * baked tile is restored from them when a carved one can't be used. Box positions are chosen
 * against the cell borders, so the expected counts follow from which cells a grown box touches.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "LogCapture.h"
#include "NavMeshTestTiles.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/NavMesh/Core/CarvedTile.h"
#include "Runtime/NavMesh/Core/NavMeshTileData.h"
#include "Runtime/NavMesh/Core/TiledNavMesh.h"

namespace
{
// The matrix is stored by columns, so the position sits in elements 12 to 14.
Matrix4x4f Translation(const Vector3f& position)
{
    Matrix4x4f matrix;
    matrix.SetIdentity();
    matrix.m_Data[12] = position.x;
    matrix.m_Data[13] = position.y;
    matrix.m_Data[14] = position.z;
    return matrix;
}

// About y by the angle, then moved to the position.
Matrix4x4f YRotation(float radians, const Vector3f& position)
{
    // The four rotation elements set below don't overlap the position, so it can be filled in
    // first.
    Matrix4x4f matrix = Translation(position);
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    matrix.m_Data[0] = c;
    matrix.m_Data[2] = -s;
    matrix.m_Data[8] = s;
    matrix.m_Data[10] = c;
    return matrix;
}

// The bounds must come from the same matrix and half extents, since the hull of a turned box takes
// extra planes from them.
CarveShape Box(const Matrix4x4f& matrix, const Vector3f& halfExtents)
{
    CarveShape shape;
    shape.matrix = matrix;
    shape.halfExtents = halfExtents;
    CalculateCarveBounds(matrix, halfExtents, shape.boundsMin, shape.boundsMax);
    return shape;
}

TEST(CarvedTile, BoxBoundsAndHullsFollowTheBoxAxes)
{
    const CarveShape straight = Box(Translation(Vector3f(2, 0, 2)), Vector3f(0.5f, 1, 0.25f));
    EXPECT_EQ(straight.boundsMin, Vector3f(1.5f, -1, 1.75f));
    EXPECT_EQ(straight.boundsMax, Vector3f(2.5f, 1, 2.25f));
    CarvingHull hull;
    ASSERT_TRUE(BuildCarvingHull(straight, Vector3f(2, 0, 2), 0.5f, 2.0f, hull));
    // Two planes for each of the three box axes; a box along the world axes needs no more.
    ASSERT_EQ(hull.count, 6);
    // The -x plane through the box's side grown by the radius: x = -0.5 - 0.5 relative to the centre.
    EXPECT_EQ(hull.planes[0].normal, Vector3f(-1, 0, 0));
    EXPECT_FLOAT_EQ(hull.planes[0].offset, -1.0f);
    // Grown downwards by the agent height, not upwards.
    EXPECT_EQ(hull.planes[2].normal, Vector3f(0, -1, 0));
    // An offset is minus the plane's distance from the centre along its normal. The bottom at -1
    // goes down by the height 2 to -3, so it lies 3 away; the top stays 1 away.
    EXPECT_FLOAT_EQ(hull.planes[2].offset, -3.0f);
    EXPECT_FLOAT_EQ(hull.planes[3].offset, -1.0f);

    // Turned 45° about y the box gets the world bounds' x and z planes too; its up axis covers y.
    const CarveShape turned = Box(YRotation(0.7853982f, Vector3f(2, 0, 2)), Vector3f(0.5f, 1, 0.5f));
    ASSERT_TRUE(BuildCarvingHull(turned, Vector3f(2, 0, 2), 0.5f, 2.0f, hull));
    // The six box planes and four from the world bounds, -x, +x, -z and +z, at indices 6 to 9.
    ASSERT_EQ(hull.count, 10);
    EXPECT_EQ(hull.planes[6].normal, Vector3f(-1, 0, 0));
    // The turned box reaches 0.5 * (cos 45° + sin 45°) = 0.707 along x, and the radius 0.5 makes
    // it 1.207.
    EXPECT_NEAR(hull.planes[6].offset, -(std::sqrt(0.5f) + 0.5f), 1e-5f);
    EXPECT_EQ(hull.planes[9].normal, Vector3f(0, 0, 1));

    // Just inside 10° a box axis still covers the world axis.
    ASSERT_TRUE(BuildCarvingHull(Box(YRotation(0.17f, Vector3f(2, 0, 2)), Vector3f(0.5f, 1, 0.5f)), Vector3f(2, 0, 2), 0.5f,
                                 2.0f, hull));
    // 0.17 radians is about 9.7°, so no world planes are added.
    EXPECT_EQ(hull.count, 6);

    // No length on one axis: no hull.
    Matrix4x4f flat = Translation(Vector3f(2, 0, 2));
    // Element 5 is the y scale. At zero the box's y axis has no direction to make a plane normal
    // from.
    flat.m_Data[5] = 0.0f;
    EXPECT_FALSE(BuildCarvingHull(Box(flat, Vector3f(0.5f, 1, 0.5f)), Vector3f(2, 0, 2), 0.5f, 2.0f, hull));
    // The hull still held six planes from the call before; a failed build must not leave them.
    EXPECT_EQ(hull.count, 0);
}

// The set is kept beside the mesh for the whole test, since both carving and restoring read it.
class CarvedTileTest : public testing::Test
{
protected:
    // Two open tiles side by side; the first holds two connections.
    void SetUp() override
    {
        NavTileGridDef grid;
        grid.walkableRadius = 0.25f;
        grid.walkableHeight = 2.0f;
        NavTileDef first = OpenTile(0, 0);
        // Both ends of each connection lie in the first tile, so its data alone must carry them
        // through a carve.
        for (float z : {0.5f, 3.5f})
        {
            NavOffMeshLinkDef link;
            const float start[3] = {0.5f, 0.0f, z};
            const float end[3] = {3.5f, 0.0f, z};
            std::memcpy(link.start, start, sizeof(start));
            std::memcpy(link.end, end, sizeof(end));
            link.linkType = 2;
            first.offMeshLinks.push_back(link);
        }
        m_Set = WriteNavMeshTileSet(grid, {first, OpenTile(1, 0)});
        ASSERT_EQ(m_Mesh.LoadTileSet(m_Set.data(), m_Set.size()), kNavSuccess);
    }

    // Carves slot 0 only; an empty list passes a count of 0.
    CarveTileResult Carve(const std::vector<CarveShape>& shapes)
    {
        return CarveTile(m_Mesh, 0, shapes.data(), static_cast<int>(shapes.size()), m_Set.data(), m_Set.size());
    }

    std::vector<uint8_t> m_Set;
    TiledNavMesh m_Mesh;
};

// A carve replaces the whole tile, so everything the box did not touch has to be carried over:
// border edges, uncut cells with their detail triangles, and the connections.
TEST_F(CarvedTileTest, ARebuiltTileKeepsItsBordersItsFarPolygonsAndItsConnections)
{
    const NavMeshTile& before = *m_Mesh.GetTile(0);
    const PolyRef oldRef = m_Mesh.GetTileRef(&before);
    const int oldVerts = before.header->vertCount;
    // Two connections with two ends each fill the last four vertices. They are copied now because
    // the carve replaces the old tile's data.
    std::vector<float> connectionEnds(before.verts + 3 * (oldVerts - 4), before.verts + 3 * oldVerts);

    // A small box in the middle of cell (2, 2).
    ASSERT_EQ(Carve({Box(Translation(Vector3f(2.5f, 0.0f, 2.5f)), Vector3f(0.1f, 1.0f, 0.1f))}), CarveTileResult::kRebuilt);
    const NavMeshTile& tile = *m_Mesh.GetTile(0);
    ASSERT_NE(tile.header, nullptr);
    const NavMeshTileHeader& header = *tile.header;
    EXPECT_NE(m_Mesh.GetTileRef(&tile), oldRef) << "references into the old tile no longer resolve";
    // A rebuilt tile carries no bounding volume tree.
    EXPECT_EQ(header.bvNodeCount, 0);
    EXPECT_EQ(header.offMeshConCount, 2);
    EXPECT_EQ(tile.dataSize, NavMeshTileDataSize(header)) << "one allocation of the exact size";
    EXPECT_EQ(ValidateNavMeshTileData(tile.data, tile.dataSize), kNavSuccess);

    // The connections follow the mesh polygons, their end points at the end of the vertices.
    const int M = header.offMeshBase;
    EXPECT_EQ(header.polyCount, M + 2);
    EXPECT_EQ(std::vector<float>(tile.verts + 3 * (header.vertCount - 4), tile.verts + 3 * header.vertCount), connectionEnds);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(tile.offMeshCons[i].poly, M + i);
        EXPECT_EQ(tile.polys[M + i].GetType(), kPolyTypeOffMeshConnection);
        // Each connection owns two vertices in a row, so the second starts two before the end of
        // the array.
        EXPECT_EQ(tile.polys[M + i].verts[0], header.vertCount - 4 + 2 * i);
    }

    int carved = 0;
    int kept = 0;
    int borderEdges[4] = {0, 0, 0, 0};
    for (int p = 0; p < M; ++p)
    {
        const NavMeshPoly& poly = tile.polys[p];
        const NavMeshPolyDetail& detail = tile.detailMeshes[p];
        EXPECT_EQ(poly.flags, 1u);
        EXPECT_EQ(poly.GetType(), kPolyTypeGround);
        // The low bits of an external edge hold its direction as 0, 2, 4 or 6; halved, they index
        // the four counters.
        for (int e = 0; e < poly.vertCount; ++e)
            if ((poly.neis[e] & kNavExternalLink) != 0)
                ++borderEdges[(poly.neis[e] & 0x7) / 2];
        // A cut piece is convex and stays within its cell, so the mean of its vertices tells which
        // cell it came from.
        float cx = 0.0f;
        float cz = 0.0f;
        for (int v = 0; v < poly.vertCount; ++v)
        {
            cx += tile.verts[3 * poly.verts[v]] / static_cast<float>(poly.vertCount);
            cz += tile.verts[3 * poly.verts[v] + 2] / static_cast<float>(poly.vertCount);
        }
        // The cells away from the box keep their detail triangles as baked.
        if (!(cx > 2.0f && cx < 3.0f && cz > 2.0f && cz < 3.0f))
        {
            ++kept;
            EXPECT_EQ(poly.vertCount, 4);
            EXPECT_EQ(detail.triCount, 2);
            continue;
        }
        ++carved;
        // A cut piece gets no detail vertices of its own, just a fan from its first vertex: n
        // vertices give n - 2 triangles.
        ASSERT_EQ(detail.vertCount, 0);
        ASSERT_EQ(detail.triCount, poly.vertCount - 2);
        for (int k = 0; k < detail.triCount; ++k)
        {
            const uint16_t* triangle = tile.detailTris + 4 * (detail.triBase + k);
            EXPECT_EQ(triangle[0], 0);
            EXPECT_EQ(triangle[1], k + 1);
            EXPECT_EQ(triangle[2], k + 2);
            // Each triangle edge has two flag bits, set to 1 where it lies on the polygon's
            // border. The middle edge of a fan triangle always does (4), the first edge only in
            // the first triangle (1), the last edge only in the last (16). A four-sided piece thus
            // has the flags 5 and 20.
            EXPECT_EQ(triangle[3], 4 | (k == 0 ? 1 : 0) | (k == detail.triCount - 1 ? 16 : 0));
        }
    }
    // The grown box reaches 0.1 + 0.25 = 0.35 from its centre, from 2.15 to 2.85, and so cuts one
    // cell of the 16. The ring left around the hole can't be a single convex polygon, hence at
    // least two pieces.
    EXPECT_EQ(kept, 15);
    EXPECT_GE(carved, 2);
    // 0x8000 (+x), 0x8002 (+z), 0x8004 (-x), 0x8006 (-z): four cell edges on each border.
    for (int side = 0; side < 4; ++side)
        EXPECT_EQ(borderEdges[side], 4) << side;
    EXPECT_EQ(m_Mesh.GetTile(1)->header->polyCount, 16) << "the other tile stays";
}

TEST_F(CarvedTileTest, NothingCutLeavesTheTileAndABoxCoveringACellRemovesIt)
{
    const PolyRef ref = m_Mesh.GetTileRef(m_Mesh.GetTile(0));
    // The tile covers 0 to 4 on x and z, so a box at 20 misses it.
    EXPECT_EQ(Carve({Box(Translation(Vector3f(20, 0, 20)), Vector3f(0.5f, 1, 0.5f))}), CarveTileResult::kUnchanged);
    EXPECT_EQ(Carve({}), CarveTileResult::kUnchanged);
    // An unchanged reference shows that the tile was not taken out and put back, which would have
    // given it a new one.
    EXPECT_EQ(m_Mesh.GetTileRef(m_Mesh.GetTile(0)), ref);

    // The box grown by the radius 0.25 covers cell (0, 0) whole and cuts into its neighbours.
    ASSERT_EQ(Carve({Box(Translation(Vector3f(0.5f, 0, 0.5f)), Vector3f(0.3f, 1, 0.3f))}), CarveTileResult::kRebuilt);
    // The grown box reaches 0.55 from (0.5, 0.5), from -0.05 to 1.05 on both axes. No piece of the
    // first cell is left, and the neighbours lose a strip 0.05 wide.
    const NavMeshTile& tile = *m_Mesh.GetTile(0);
    // Stops at offMeshBase, so the connections, which are kept although their ground is cut, stay
    // out of the check.
    for (int p = 0; p < tile.header->offMeshBase; ++p)
        for (int v = 0; v < tile.polys[p].vertCount; ++v)
        {
            const float* vertex = tile.verts + 3 * tile.polys[p].verts[v];
            EXPECT_FALSE(vertex[0] < 0.5f && vertex[2] < 0.5f) << p;
        }

    // Restoring brings the baked tile back.
    ASSERT_EQ(m_Mesh.RestoreTileFromSet(m_Set.data(), m_Set.size(), 0), kNavSuccess);
    // The 16 cells and the two connections.
    EXPECT_EQ(m_Mesh.GetTile(0)->header->polyCount, 16 + 2);
}
}

namespace
{
// With a height mesh, a cut piece keeps the detail triangles of the cell it came from instead of a
// new fan. Corner numbers count the polygon's vertices first, so they move when that count
// changes.
TEST(CarvedHeightMeshTile, EveryPolygonTakesItsSourcesTrianglesShiftedByTheVertexCountChange)
{
    NavTileGridDef grid;
    grid.walkableRadius = 0.25f;
    grid.heightMesh = true;
    const std::vector<uint8_t> set = WriteNavMeshTileSet(grid, {OpenTile(0, 0)});
    TiledNavMesh navMesh;
    ASSERT_EQ(navMesh.LoadTileSet(set.data(), set.size()), kNavSuccess);
    const NavMeshTile& tile = *navMesh.GetTile(0);
    // The carving works relative to this point. The vertices, the hull and the final tile data
    // must all use the same one, or the cut lands in the wrong place.
    const Vector3f centre(2.0f, 0.0f, 2.0f);

    // The tile's polygons carved by a box in cell (2, 2), as the tile carving does.
    CarvingPolygonMesh mesh;
    for (int v = 0; v < tile.header->vertCount; ++v)
        mesh.AddVertex(Vector3f(tile.verts + 3 * v) - centre);
    // The last argument records the source polygon, through which each piece finds its triangles
    // later.
    for (int p = 0; p < tile.header->polyCount; ++p)
        mesh.AddPolygon(tile.polys[p].verts, tile.polys[p].vertCount, p);
    CarvingHull hull;
    ASSERT_TRUE(BuildCarvingHull(Box(Translation(Vector3f(2.5f, 0.0f, 2.5f)), Vector3f(0.1f, 1.0f, 0.1f)), centre, 0.25f, 2.0f, hull));
    ASSERT_TRUE(mesh.CarveAll(&hull, 1));
    mesh.RemoveDegenerate();
    // Neighbours are worked out last, from the polygons that remain after the cut and the
    // clean-up.
    mesh.BuildNeighbours();
    int size = 0;
    uint8_t* data = BuildCarvedTileData(tile, mesh, centre, size);
    ASSERT_NE(data, nullptr);
    const NavMeshTileArrays out = LocateNavMeshTileArrays(data);
    EXPECT_EQ(size, NavMeshTileDataSize(*out.header));
    ASSERT_EQ(out.header->polyCount, mesh.GetPolygonCount());
    // Two triangles for each piece, whatever its vertex count, because they are the source cell's.
    EXPECT_EQ(out.header->detailTriCount, 2 * mesh.GetPolygonCount());
    // Every source is a cell whose height mesh is the fan (0, 1, 2), (0, 2, 3); the flags are 0.
    const uint16_t fan[8] = {0, 1, 2, 0, 0, 2, 3, 0};
    for (int p = 0; p < out.header->polyCount; ++p)
    {
        const NavMeshPolyDetail& detail = out.detailMeshes[p];
        // The source cell has four vertices. A piece with five has a shift of 1, and its triangles
        // read (1, 2, 3) and (1, 3, 4).
        const int shift = out.polys[p].vertCount - 4;
        ASSERT_EQ(detail.triCount, 2) << p;
        // Every fourth entry holds the flags and is not shifted.
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(out.detailTris[4 * detail.triBase + k], k % 4 == 3 ? 0 : static_cast<uint16_t>(fan[k] + shift)) << p;
    }
    // The data was not added to a mesh, so the test still owns it and frees it under its memory
    // label.
    FreeWithLabel(data, kMemNavigation);
}
}

namespace
{
TEST(CarvedTileReferences, MorePolygonsThanTheReferencesNameKeepTheBakedTile)
{
    // Sixteen cells and references for exactly sixteen polygons: the ring needs more.
    NavTileGridDef grid;
    grid.walkableRadius = 0.25f;
    const std::vector<uint8_t> set = WriteNavMeshTileSet(grid, {OpenTile(0, 0)});
    TiledNavMesh mesh;
    ASSERT_EQ(mesh.LoadTileSet(set.data(), set.size()), kNavSuccess);
    // Four bits name 2^4 = 16 polygons, which the uncut cells already use up.
    ASSERT_EQ(mesh.GetPolyBits(), 4u);
    const PolyRef ref = mesh.GetTileRef(mesh.GetTile(0));
    const CarveShape box = Box(Translation(Vector3f(2.5f, 0.0f, 2.5f)), Vector3f(0.1f, 1.0f, 0.1f));
    // The cut would leave 15 whole cells and at least two pieces, 17 or more.
    EXPECT_EQ(CarveTile(mesh, 0, &box, 1, set.data(), set.size()), CarveTileResult::kKeptBaked);
    // The old reference still holds, so the refusal comes before the baked tile is touched.
    EXPECT_EQ(mesh.GetTileRef(mesh.GetTile(0)), ref);
    EXPECT_EQ(mesh.GetTile(0)->header->polyCount, 16);
}
}

namespace
{
// Every corner of every detail triangle names one of its polygon's vertices or detail vertices.
void ExpectDetailTrianglesInsideTheirPolygons(const NavMeshTile& tile)
{
    for (int p = 0; p < tile.header->detailMeshCount; ++p)
    {
        const NavMeshPolyDetail& detail = tile.detailMeshes[p];
        // Corners below the vertex count name the polygon's own vertices, those from there on its
        // detail vertices.
        const int limit = tile.polys[p].vertCount + static_cast<int>(detail.vertCount);
        for (uint32_t t = 0; t < detail.triCount; ++t)
            for (int c = 0; c < 3; ++c)
                EXPECT_LT(tile.detailTris[4 * (detail.triBase + t) + c], limit) << "polygon " << p;
    }
}

// A piece with three vertices has a shift of -1, which would turn corner 0 of the cell's fan into
// -1. The tile must still be built and pass validation, with the corners held in range and the
// problem logged.
TEST(CarvedHeightMeshTile, APolygonLeftWithFewerVerticesHoldsItsTrianglesInsideItWithALoggedError)
{
    NavTileGridDef grid;
    grid.walkableRadius = 0.25f;
    grid.heightMesh = true;
    const std::vector<uint8_t> set = WriteNavMeshTileSet(grid, {OpenTile(0, 0)});
    TiledNavMesh navMesh;
    ASSERT_EQ(navMesh.LoadTileSet(set.data(), set.size()), kNavSuccess);

    // A large box turned 45 degrees whose grown face runs along x + z = 3: the cells the line
    // crosses keep only a triangle of their square, whose shifted fan would name vertex -1.
    const float diagonal = 1.0f / std::sqrt(2.0f);
    // Solves for the centre along the diagonal. The line x + z = 3 is 3 * 0.707 = 2.121 from the
    // origin; adding the growth across a slanted face, 0.25 * 1.414 = 0.354, and the half extent 3
    // gives 5.475, which divided by 1.414 puts the centre at about 3.87 on both axes.
    const float centre = (3.0f * diagonal + 0.25f * std::sqrt(2.0f) + 3.0f) / (2.0f * diagonal);
    const CarveShape box = Box(YRotation(0.78539816f, Vector3f(centre, 0.0f, centre)), Vector3f(3.0f, 1.0f, 3.0f));
    LogCapture log;
    ASSERT_EQ(CarveTile(navMesh, 0, &box, 1, set.data(), set.size()), CarveTileResult::kRebuilt);
    const NavMeshTile& tile = *navMesh.GetTile(0);
    ASSERT_NE(tile.header, nullptr);
    EXPECT_EQ(ValidateNavMeshTileData(tile.data, tile.dataSize), kNavSuccess);
    ExpectDetailTrianglesInsideTheirPolygons(tile);
    int triangles = 0;
    for (int p = 0; p < tile.header->polyCount; ++p)
        triangles += tile.polys[p].vertCount == 3 ? 1 : 0;
    // Without such a piece the checks above would pass without having met the case.
    ASSERT_GT(triangles, 0) << "the cut must leave a polygon with fewer vertices than its cell";
    EXPECT_TRUE(log.Contains("height-mesh triangle corners outside their polygon")) << log.Text();
}
}

namespace
{
// When the mesh turns the new data down, the old tile has already left its slot, so the baked one
// has to be put back from the set.
TEST_F(CarvedTileTest, DataTheMeshRefusesIsFreedAndTheBakedTileComesBack)
{
    TiledNavMesh& navMesh = m_Mesh;
    const std::vector<uint8_t>& set = m_Set;
    ASSERT_EQ(Carve({Box(Translation(Vector3f(2.5f, 0.0f, 2.5f)), Vector3f(0.1f, 1.0f, 0.1f))}), CarveTileResult::kRebuilt);
    // The carved count must differ from the baked one, or the count of 18 below would not prove a
    // restore.
    ASSERT_NE(navMesh.GetTile(0)->header->polyCount, 16 + 2);
    const PolyRef carvedRef = navMesh.GetTileRef(navMesh.GetTile(0));

    // A copy of the carved tile with a polygon naming a vertex past the array: the add fails.
    const NavMeshTile& carved = *navMesh.GetTile(0);
    // ReplaceCarvedTile takes the buffer over even when it fails, so the test does not free it. It
    // is allocated under the navigation label because tile data is freed under that label.
    uint8_t* damaged = static_cast<uint8_t*>(MallocWithLabel(static_cast<size_t>(carved.dataSize), 16, kMemNavigation,
                                                             kAllocateOptionNone, __FILE__, __LINE__));
    std::memcpy(damaged, carved.data, static_cast<size_t>(carved.dataSize));
    // 0xfff0 is 65520, far past the tile's few vertices.
    LocateNavMeshTileArrays(damaged).polys[0].verts[0] = 0xfff0;
    LogCapture log;
    EXPECT_EQ(ReplaceCarvedTile(navMesh, 0, damaged, carved.dataSize, set.data(), set.size()), CarveTileResult::kKeptBaked);
    EXPECT_TRUE(log.Contains("a polygon names a vertex past the vertex array")) << log.Text();

    const NavMeshTile& restored = *navMesh.GetTile(0);
    ASSERT_NE(restored.header, nullptr) << "the slot is not left empty";
    EXPECT_EQ(restored.header->polyCount, 16 + 2);
    EXPECT_EQ(restored.header->x, 0);
    // The restored tile is a new one in the same slot, so references to the carved tile must not
    // lead to it.
    EXPECT_NE(navMesh.GetTileRef(&restored), carvedRef);
    EXPECT_EQ(navMesh.GetTileCount(), 2);
    // Found by its grid position as well, so the tile is back in the lookup and not just in its
    // slot.
    EXPECT_EQ(navMesh.GetTileAt(0, 0, 0), &restored);
}
}
