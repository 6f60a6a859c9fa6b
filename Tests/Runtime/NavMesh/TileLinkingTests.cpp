/*
 * Checks the links that a mesh makes when tiles are added and frees when they are removed. Adding
 * a tile first links its own polygons, then its border edges with neighbouring tiles, and lands
 * off-mesh connections on the polygons under their ends. A tile keeps its links in one fixed array
 * with a free list, and each polygon has a chain through that array, which the tests read with
 * LinksOf. Cells become polygons row by row, so in a fully open tile of 4 by 4 cells the polygon
 * of cell (x, z) is z * 4 + x, and off-mesh connections follow from 16 on.
 */
#include <gtest/gtest.h>

#include <vector>

#include "NavMeshTestTiles.h"
#include "Runtime/NavMesh/Core/NavMeshTileData.h"

namespace
{
NavOffMeshLinkDef Connection(float sx, float sy, float sz, float ex, float ey, float ez, bool bidirectional)
{
    NavOffMeshLinkDef link;
    link.start[0] = sx, link.start[1] = sy, link.start[2] = sz;
    link.end[0] = ex, link.end[1] = ey, link.end[2] = ez;
    link.bidirectional = bidirectional;
    return link;
}

class TileLinking : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(mesh.Init(GridParams(grid, 8, 256), 8), kNavSuccess); }

    // EXPECT is used because ASSERT cannot return from a function with a result. The reference is
    // to the tile inside the mesh, so it shows links that change when later tiles come or go.
    const NavMeshTile& Add(const std::vector<uint8_t>& bytes)
    {
        PolyRef ref = 0;
        EXPECT_EQ(AddOwnedTile(mesh, bytes, 0, &ref), kNavSuccess);
        return *mesh.GetTileByRef(ref);
    }
    const NavMeshTile& Add(const NavTileDef& tile) { return Add(WriteNavMeshTile(grid, tile, 4)); }

    PolyRef RefOf(const NavMeshTile& tile, int poly) const { return mesh.GetPolyRefBase(&tile) | static_cast<PolyRef>(poly); }

    NavTileGridDef grid;
    TiledNavMesh mesh;
};

TEST_F(TileLinking, InternalLinksAreMadeFromTheLastEdgeDown)
{
    const NavMeshTile& tile = Add(OpenTile(0, 0));
    const std::vector<const NavMeshLink*> links = LinksOf(tile, tile.polys[5]); // cell (1, 1)
    ASSERT_EQ(links.size(), 4u);
    // Each new link goes to the front of the chain, so linking from edge 3 down to edge 0 makes
    // the chain read 0 to 3.
    const int neighbours[4] = {4, 9, 6, 1}; // across edges 0 (-x), 1 (+z), 2 (+x), 3 (-z)
    for (int j = 0; j < 4; ++j)
    {
        EXPECT_EQ(links[j]->edge, j);
        EXPECT_EQ(links[j]->ref, RefOf(tile, neighbours[j]));
        // Side 0xff marks a link within the same tile. Such a link covers its whole edge, so the
        // two limits of the covered part stay 0.
        EXPECT_EQ(links[j]->side, 0xff);
        EXPECT_EQ(links[j]->bmin, 0);
        EXPECT_EQ(links[j]->bmax, 0);
    }
    EXPECT_EQ(LinksOf(tile, tile.polys[0]).size(), 2u) << "border edges without a neighbour tile stay walls";
}

TEST_F(TileLinking, BorderEdgesLinkAcrossWithTheCoveredPart)
{
    const NavMeshTile& left = Add(OpenTile(0, 0));
    // The right tile has cells of half size and its cell (0, 1) blocked: it covers z 0..0.5 of the
    // left tile's cell (3, 0) edge toward +x, which runs from z 1 down to z 0.
    const NavMeshTile& other = Add(WriteNavMeshTile(HalfCellGrid(), HalfCoveredBorderTile()));

    std::vector<const NavMeshLink*> border;
    for (const NavMeshLink* link : LinksOf(left, left.polys[3]))
        if (link->side != 0xff)
            border.push_back(link);
    ASSERT_EQ(border.size(), 1u);
    EXPECT_EQ(border[0]->side, 0);
    EXPECT_EQ(border[0]->edge, 2);
    EXPECT_EQ(border[0]->ref, RefOf(other, 0));
    // The limits are fractions of the edge scaled to 0..255, measured along its direction. From z
    // 1 down to z 0, the part z 0.5..0 is the fraction 0.5..1, and 0.5 * 255 = 127.5 is cut to
    // 127.
    EXPECT_EQ(border[0]->bmin, 127);
    EXPECT_EQ(border[0]->bmax, 255);

    // Fully covered edges: cell (3, 3) of the left tile meets cells (0, 6) and (0, 7).
    std::vector<const NavMeshLink*> full;
    // Polygon 15 spans z 3..4 and the small cells z 3..3.5 and 3.5..4, so one edge carries two
    // links.
    for (const NavMeshLink* link : LinksOf(left, left.polys[15]))
        if (link->side == 0)
            full.push_back(link);
    ASSERT_EQ(full.size(), 2u);
    // The neighbour's own edge is covered whole.
    std::vector<const NavMeshLink*> back;
    for (const NavMeshLink* link : LinksOf(other, other.polys[0]))
        if (link->side == 4)
            back.push_back(link);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0]->ref, RefOf(left, 3));
    EXPECT_EQ(back[0]->bmin, 0);
    EXPECT_EQ(back[0]->bmax, 255);
}

TEST_F(TileLinking, EdgesTooFarApartInHeightStayUnlinked)
{
    struct
    {
        float floor;
        // A difference of exactly 0.5 still links and 0.51 does not. The case at -0.6 shows that a
        // lower neighbour is held to a limit as well.
        size_t links;
    } cases[] = {{0.0f, 1}, {0.5f, 1}, {0.51f, 0}, {-0.6f, 0}};
    for (const auto& test : cases)
    {
        // A new mesh for each case, because the neighbour has to take the same place with another
        // floor height.
        TiledNavMesh local;
        ASSERT_EQ(local.Init(GridParams(grid, 8, 256), 8), kNavSuccess);
        PolyRef leftRef = 0;
        ASSERT_EQ(AddOwnedTile(local, WriteNavMeshTile(grid, OpenTile(0, 0)), 0, &leftRef), kNavSuccess);
        ASSERT_EQ(AddOwnedTile(local, WriteNavMeshTile(grid, OpenTile(1, 0, 0, test.floor))), kNavSuccess);
        const NavMeshTile& left = *local.GetTileByRef(leftRef);
        size_t border = 0;
        for (const NavMeshLink* link : LinksOf(left, left.polys[3]))
            border += link->side == 0 ? 1 : 0;
        EXPECT_EQ(border, test.links) << test.floor;
    }
}

// A tile block with room for only the given number of links.
std::vector<uint8_t> WithLinkRoom(std::vector<uint8_t> bytes, int links)
{
    // The positions of the arrays follow from the counts in the header, so the count and the bytes
    // have to change together. The old count is read before it is overwritten. The pointers found
    // here must not be used after the erase, which moves the data behind the links. The new count
    // may not exceed the old one.
    NavMeshTileArrays tile = LocateNavMeshTileArrays(bytes.data());
    const size_t start = reinterpret_cast<uint8_t*>(tile.links) - bytes.data();
    const int old = tile.header->maxLinkCount;
    tile.header->maxLinkCount = links;
    bytes.erase(bytes.begin() + start + links * sizeof(NavMeshLink), bytes.begin() + start + old * sizeof(NavMeshLink));
    return bytes;
}

TEST_F(TileLinking, AnExhaustedLinkArrayLeavesTheRemainingEdgesAsWalls)
{
    const NavMeshTile& tile = Add(WithLinkRoom(WriteNavMeshTile(grid, OpenTile(0, 0)), 5));
    // The corner cell needs 2 links and the next cell on the border 3, which uses up all five.
    // Adding the tile still succeeds, and the other 14 polygons have no links at all.
    EXPECT_EQ(LinksOf(tile, tile.polys[0]).size(), 2u);
    EXPECT_EQ(LinksOf(tile, tile.polys[1]).size(), 3u);
    for (int i = 2; i < 16; ++i)
        EXPECT_TRUE(LinksOf(tile, tile.polys[i]).empty()) << i;
    EXPECT_EQ(tile.linksFreeList, kNavNullLink);
}

TEST_F(TileLinking, ConnectionsInATileSnapTheirEndsAndLinkBackWhenTwoWay)
{
    for (const bool twoWay : {false, true})
    {
        TiledNavMesh local;
        ASSERT_EQ(local.Init(GridParams(grid, 8, 256), 8), kNavSuccess);
        NavTileDef def = OpenTile(0, 0);
        // Both ends float above the floor, at heights 0.1 and 0.2, so the heights of 0 read below
        // prove that they were snapped.
        def.offMeshLinks.push_back(Connection(0.5f, 0.1f, 0.5f, 2.5f, 0.2f, 2.5f, twoWay));
        PolyRef ref = 0;
        ASSERT_EQ(AddOwnedTile(local, WriteNavMeshTile(grid, def), 0, &ref), kNavSuccess);
        const NavMeshTile& tile = *local.GetTileByRef(ref);
        const NavMeshPoly& connection = tile.polys[16];
        const std::vector<const NavMeshLink*> links = LinksOf(tile, connection);
        ASSERT_EQ(links.size(), 2u);
        EXPECT_EQ(links[0]->edge, 1);
        // The end at (2.5, 2.5) lies in cell (2, 2), which is polygon 2 * 4 + 2 = 10.
        EXPECT_EQ(links[0]->ref, ref | 10);
        EXPECT_EQ(links[1]->edge, 0);
        EXPECT_EQ(links[1]->ref, ref | 0);
        EXPECT_EQ(tile.verts[connection.verts[1] * 3 + 1], 0.0f) << "the snapped end replaces the vertex";
        EXPECT_EQ(tile.verts[connection.verts[0] * 3 + 1], 0.0f);
        const auto backLinks = [&](int poly)
        {
            int count = 0;
            // A link from a ground polygon onto a connection has edge 0xff, because it is not
            // reached over one of the polygon's edges.
            for (const NavMeshLink* link : LinksOf(tile, tile.polys[poly]))
                count += (link->edge == 0xff && link->ref == (ref | 16)) ? 1 : 0;
            return count;
        };
        // The start polygon links to the connection in both cases, or it could not be entered.
        // Only a two-way connection can also be entered from its end.
        EXPECT_EQ(backLinks(0), 1);
        EXPECT_EQ(backLinks(10), twoWay ? 1 : 0) << twoWay;
    }
}

TEST_F(TileLinking, AConnectionAcrossABorderLandsInTheNeighbourAndLeavesWithIt)
{
    NavTileDef def = OpenTile(0, 0);
    def.offMeshLinks.push_back(Connection(3.5f, 0, 1.5f, 4.5f, 0, 1.5f, true));
    const NavMeshTile& start = Add(def);
    // The landing tile comes second, so the connection gets its end link only when this tile is
    // added.
    const NavMeshTile& end = Add(OpenTile(1, 0));
    const NavMeshPoly& connection = start.polys[16];
    std::vector<const NavMeshLink*> links = LinksOf(start, connection);
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0]->edge, 1);
    EXPECT_EQ(links[0]->side, 0);
    EXPECT_EQ(links[0]->ref, RefOf(end, 4));
    int back = 0;
    for (const NavMeshLink* link : LinksOf(end, end.polys[4]))
        if (link->edge == 0xff)
        {
            EXPECT_EQ(link->side, 4);
            EXPECT_EQ(link->ref, RefOf(start, 16));
            ++back;
        }
    EXPECT_EQ(back, 1);

    ASSERT_EQ(mesh.RemoveTile(mesh.GetTileRef(&end), nullptr, nullptr), kNavSuccess);
    // The chain has to be collected again, as the pointers gathered before may stand for links
    // that were freed. Only the link to the start is left.
    links = LinksOf(start, connection);
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0]->edge, 0);
}

TEST_F(TileLinking, AnEndFartherThanItsRadiusGetsNoLink)
{
    NavTileDef def = OpenTile(0, 0);
    def.offMeshLinks.push_back(Connection(3.5f, 0, 1.5f, 4.5f, 0, 1.5f, true));
    const NavMeshTile& start = Add(def);
    // Only cell (1, 2) of the landing tile is open: it touches the search box at one corner,
    // 0.71 from the end point.
    NavTileDef far = OpenTile(1, 0);
    far.cellAreas.assign(16, kNavBlockedCell);
    // Index 9 is cell (1, 2), which covers x 5..6 and z 2..3 in the world. The end at (4.5, 1.5)
    // is 0.5 away from its corner on both axes, a distance of 0.71, so the box finds it but the
    // radius of 0.5 rules it out.
    far.cellAreas[2 * 4 + 1] = 0;
    far.buildTree = false;
    Add(far);
    // The one link left is the link to the start.
    EXPECT_EQ(LinksOf(start, start.polys[16]).size(), 1u);
}

TEST_F(TileLinking, RemovingATileFreesOnlyTheBorderLinksIntoIt)
{
    const NavMeshTile& left = Add(OpenTile(0, 0));
    const PolyRef rightRef = mesh.GetTileRef(&Add(OpenTile(1, 0)));
    const auto count = [&](bool border)
    {
        int n = 0;
        // Counts either the links to other tiles or those inside the tile, depending on the
        // argument.
        for (int i = 0; i < left.header->polyCount; ++i)
            for (const NavMeshLink* link : LinksOf(left, left.polys[i]))
                n += (link->side != 0xff) == border ? 1 : 0;
        return n;
    };
    ASSERT_EQ(count(true), 4);
    // A grid of 4 by 4 cells has 12 shared edges along each axis, 24 in all, and each is linked
    // from both sides.
    ASSERT_EQ(count(false), 48);
    ASSERT_EQ(mesh.RemoveTile(rightRef, nullptr, nullptr), kNavSuccess);
    EXPECT_EQ(count(true), 0);
    EXPECT_EQ(count(false), 48);
    int free = 0;
    // The freed links must be back in the free list. Together with the 48 still in use they make
    // up the whole array, so none was lost.
    for (uint32_t k = left.linksFreeList; k != kNavNullLink; k = left.links[k].next)
        ++free;
    EXPECT_EQ(free, left.header->maxLinkCount - 48);
}

TEST_F(TileLinking, TheSameCellPassLandsOnlyConnectionsEndingInTheCell)
{
    NavTileDef ground = OpenTile(0, 0);
    ground.offMeshLinks.push_back(Connection(2.5f, 0, 2.5f, 2.5f, 3, 2.5f, true));   // up to the floor above
    // The end lies one tile over in both -x and +z.
    ground.offMeshLinks.push_back(Connection(0.5f, 0, 3.5f, -0.5f, 3, 4.5f, true));  // toward direction 3
    const NavMeshTile& lower = Add(ground);
    // The same cell of the tile grid, one layer higher and with its floor at 3.
    const NavMeshTile& upper = Add(OpenTile(0, 0, 1, 3.0f));
    std::vector<const NavMeshLink*> up = LinksOf(lower, lower.polys[16]);
    ASSERT_EQ(up.size(), 2u);
    EXPECT_EQ(up[0]->edge, 1);
    EXPECT_EQ(up[0]->ref, RefOf(upper, 10));
    // Both tiles share a cell, so the side is 0xff although the link leads into another tile.
    EXPECT_EQ(up[0]->side, 0xff);
    int back = 0;
    for (const NavMeshLink* link : LinksOf(upper, upper.polys[10]))
        back += (link->edge == 0xff && link->side == 0xff && link->ref == RefOf(lower, 16)) ? 1 : 0;
    EXPECT_EQ(back, 1);
    // The link that remains is the one to its start.
    EXPECT_EQ(LinksOf(lower, lower.polys[17]).size(), 1u) << "the direction-3 connection waits for its own cell";
}

TEST_F(TileLinking, NearestPolygonSearchesUseTheTreeOrEveryPolygon)
{
    for (const bool tree : {true, false})
    {
        TiledNavMesh local;
        ASSERT_EQ(local.Init(GridParams(grid, 8, 256), 8), kNavSuccess);
        NavTileDef def = OpenTile(0, 0);
        def.buildTree = tree;
        PolyRef ref = 0;
        ASSERT_EQ(AddOwnedTile(local, WriteNavMeshTile(grid, def), 0, &ref), kNavSuccess);
        const NavMeshTile& tile = *local.GetTileByRef(ref);
        // The point lies over cell (2, 1), polygon 6. The nearest point keeps x and drops to the
        // floor.
        const float center[3] = {2.7f, 0.2f, 1.4f}, extents[3] = {0.5f, 0.5f, 0.5f};
        float nearest[3];
        EXPECT_EQ(local.FindNearestPolyInTile(&tile, center, extents, nearest), ref | 6);
        EXPECT_FLOAT_EQ(nearest[0], 2.7f);
        EXPECT_FLOAT_EQ(nearest[1], 0.0f);
        // The search box reaches from height 4.5 to 5.5, so the floor at 0 is outside it and the
        // answer is 0.
        const float away[3] = {2.5f, 5.0f, 2.5f};
        EXPECT_EQ(local.FindNearestPolyInTile(&tile, away, extents, nearest), 0u);
        PolyRef polys[16];
        // The box spans columns 0 and 1, and its upper limit of z 1.0 just touches the second row.
        // Touching counts, so the exact test finds 2 * 2 = 4 polygons.
        const float qmin[3] = {0.5f, -1, 0.5f}, qmax[3] = {1.5f, 1, 1.0f};
        // The tree answers with quantised, widened boxes; without it the bounds are exact.
        EXPECT_EQ(local.QueryPolygonsInTile(&tile, qmin, qmax, polys, 16), tree ? 16 : 4) << tree;
    }
}
}
