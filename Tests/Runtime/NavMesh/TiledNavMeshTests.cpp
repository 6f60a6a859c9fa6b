#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "NavMeshTestTiles.h"
#include "Runtime/NavMesh/Core/TiledNavMesh.h"

namespace
{
struct BitsCase
{
    int maxTiles, maxPolys;
    uint32_t tileBits, polyBits, saltBits;
    NavStatus status;
};

TEST(TiledNavMeshInit, ReferenceWidthsFollowTheParameters)
{
    const BitsCase cases[] = {
        {128, 4096, 7, 12, 13, kNavSuccess},
        {1, 1, 0, 0, 31, kNavSuccess},
        {100, 3000, 7, 12, 13, kNavSuccess},
        {1 << 12, 1 << 12, 12, 12, 8, kNavFailure | kNavInvalidParam},
        {1 << 20, 1 << 20, 20, 20, 31, kNavSuccess}, // a negative difference also gives 31
    };
    for (const BitsCase& test : cases)
    {
        TiledNavMesh mesh;
        NavMeshParams params = {};
        params.tileWidth = params.tileHeight = 4;
        params.maxTiles = test.maxTiles;
        params.maxPolys = test.maxPolys;
        EXPECT_EQ(mesh.Init(params, 4), test.status) << test.maxTiles << " " << test.maxPolys;
        EXPECT_EQ(mesh.GetTileBits(), test.tileBits);
        EXPECT_EQ(mesh.GetPolyBits(), test.polyBits);
        if (test.status == kNavSuccess)
        {
            EXPECT_EQ(mesh.GetSaltBits(), test.saltBits);
        }
        EXPECT_EQ(mesh.GetMaxTiles(), 4) << "the tables stay allocated";
        EXPECT_EQ(mesh.GetTile(3)->salt, 1u);
    }
}

TEST(TiledNavMeshInit, HashSizeAndFreeListFollowTheSlotCount)
{
    const int slotsAndSizes[][2] = {{1, 1}, {3, 1}, {8, 2}, {9, 2}, {16, 4}, {17, 4}, {128, 32}};
    for (const auto& entry : slotsAndSizes)
    {
        TiledNavMesh mesh;
        NavTileGridDef grid;
        ASSERT_EQ(mesh.Init(GridParams(grid, 128, 64), entry[0]), kNavSuccess);
        EXPECT_EQ(mesh.GetTileLutSize(), entry[1]) << entry[0];
    }
    TiledNavMesh mesh;
    NavTileGridDef grid;
    ASSERT_EQ(mesh.Init(GridParams(grid, 4, 64), 4), kNavSuccess);
    for (int i = 0; i < 4; ++i)
    {
        PolyRef ref = 0;
        ASSERT_EQ(AddOwnedTile(mesh, WriteNavMeshTile(grid, OpenTile(i * 10, 0)), 0, &ref), kNavSuccess);
        EXPECT_EQ(ref, mesh.EncodePolyId(1, i, 0)) << "slots are taken in index order with salt 1";
    }
    EXPECT_EQ(AddOwnedTile(mesh, WriteNavMeshTile(grid, OpenTile(50, 0))), kNavFailure | kNavOutOfMemory);
}

class TiledNavMeshTiles : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(mesh.Init(GridParams(grid, 16, 64), 8), kNavSuccess); }

    PolyRef Add(const NavTileDef& tile, PolyRef lastRef = 0)
    {
        PolyRef ref = 0;
        EXPECT_EQ(AddOwnedTile(mesh, WriteNavMeshTile(grid, tile), lastRef, &ref), kNavSuccess);
        return ref;
    }

    NavTileGridDef grid;
    TiledNavMesh mesh;
};

TEST_F(TiledNavMeshTiles, ASecondTileAtTheSameCellAndLayerTakesNoSlot)
{
    Add(OpenTile(0, 0));
    EXPECT_EQ(AddOwnedTile(mesh, WriteNavMeshTile(grid, OpenTile(0, 0))), kNavFailure);
    EXPECT_EQ(mesh.GetTileCount(), 1);
    const PolyRef other = Add(OpenTile(0, 0, 1, 3.0f));
    EXPECT_EQ(other, mesh.EncodePolyId(1, 1, 0)) << "the refused add consumed no slot";
}

TEST_F(TiledNavMeshTiles, AddingAtASavedReferenceNeedsAFreeSlotInRange)
{
    const PolyRef live = Add(OpenTile(0, 0));
    EXPECT_EQ(AddOwnedTile(mesh, WriteNavMeshTile(grid, OpenTile(1, 0)), live), kNavFailure | kNavOutOfMemory);
    EXPECT_EQ(AddOwnedTile(mesh, WriteNavMeshTile(grid, OpenTile(1, 0)), mesh.EncodePolyId(5, 8, 0)),
              kNavFailure | kNavOutOfMemory);
    const PolyRef saved = mesh.EncodePolyId(77, 5, 0);
    EXPECT_EQ(Add(OpenTile(1, 0), saved), saved) << "the slot takes the saved salt";
}

TEST_F(TiledNavMeshTiles, ReaddedSlotsAdvanceTheirSaltAndOldReferencesStopResolving)
{
    const PolyRef first = Add(OpenTile(0, 0));
    ASSERT_TRUE(mesh.IsValidPolyRef(first | 3));
    ASSERT_EQ(mesh.RemoveTile(first, nullptr, nullptr), kNavSuccess);
    EXPECT_EQ(mesh.RemoveTile(first, nullptr, nullptr), kNavFailure | kNavInvalidParam);
    const PolyRef second = Add(OpenTile(0, 0));
    EXPECT_EQ(second, mesh.EncodePolyId(2, 0, 0));
    EXPECT_FALSE(mesh.IsValidPolyRef(first | 3));
    EXPECT_EQ(mesh.GetTileByRef(first), nullptr);
    EXPECT_TRUE(mesh.IsValidPolyRef(second | 3));
}

TEST_F(TiledNavMeshTiles, TheSaltWrapsToOneNeverZero)
{
    const uint32_t largest = (1u << mesh.GetSaltBits()) - 1u;
    const PolyRef ref = Add(OpenTile(0, 0), mesh.EncodePolyId(largest, 2, 0));
    ASSERT_EQ(mesh.RemoveTile(ref, nullptr, nullptr), kNavSuccess);
    EXPECT_EQ(mesh.GetTile(2)->salt, 1u);
}

TEST_F(TiledNavMeshTiles, RemovingAnUnownedTileHandsTheBlockBack)
{
    std::vector<uint8_t> bytes = WriteNavMeshTile(grid, OpenTile(0, 0));
    PolyRef ref = 0;
    ASSERT_EQ(mesh.AddTile(bytes.data(), static_cast<int>(bytes.size()), 0, 0, &ref), kNavSuccess);
    uint8_t* data = nullptr;
    int size = 0;
    ASSERT_EQ(mesh.RemoveTile(ref, &data, &size), kNavSuccess);
    EXPECT_EQ(data, bytes.data());
    EXPECT_EQ(size, static_cast<int>(bytes.size()));
    EXPECT_EQ(mesh.GetTile(0)->header, nullptr);
    EXPECT_EQ(mesh.GetTileCount(), 0);
}

TEST_F(TiledNavMeshTiles, CellLookupsListTheNewestFirst)
{
    const PolyRef ground = Add(OpenTile(2, 3));
    const PolyRef upper = Add(OpenTile(2, 3, 1, 3.0f));
    Add(OpenTile(3, 3));
    NavMeshTile* tiles[4];
    ASSERT_EQ(mesh.GetTilesAt(2, 3, tiles, 4), 2);
    EXPECT_EQ(mesh.GetTileRef(tiles[0]), upper);
    EXPECT_EQ(mesh.GetTileRef(tiles[1]), ground);
    EXPECT_EQ(mesh.GetTilesAt(2, 3, tiles, 1), 1);
    EXPECT_EQ(mesh.GetTileRef(mesh.GetTileAt(2, 3, 1)), upper);
    EXPECT_EQ(mesh.GetTileAt(2, 3, 2), nullptr);
    ASSERT_EQ(mesh.GetNeighbourTilesAt(3, 3, 4, tiles, 4), 2);
    EXPECT_EQ(mesh.GetNeighbourTilesAt(3, 3, 0, tiles, 4), 0);
    int x = 0, y = 0;
    const float pos[3] = {-0.5f, 0, 13.9f};
    mesh.CalcTileLoc(pos, x, y);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, 3);
    const float outside[3] = {std::nanf(""), 0, 1e30f};
    mesh.CalcTileLoc(outside, x, y);
    EXPECT_EQ(x, INT32_MIN);
    EXPECT_EQ(y, INT32_MAX);
}

TEST_F(TiledNavMeshTiles, ReferenceLookupsReportWhatIsWrong)
{
    NavTileDef tile = OpenTile(0, 0);
    NavOffMeshLinkDef link;
    const float start[3] = {0.5f, 0, 0.5f}, end[3] = {2.5f, 0, 2.5f};
    std::memcpy(link.start, start, sizeof(start));
    std::memcpy(link.end, end, sizeof(end));
    tile.offMeshLinks.push_back(link);
    const PolyRef base = Add(tile);
    const NavMeshTile* found = nullptr;
    const NavMeshPoly* poly = nullptr;
    EXPECT_EQ(mesh.GetTileAndPolyByRef(0, found, poly), kNavFailure);
    const PolyRef bad[] = {
        mesh.EncodePolyId(1, 7, 0),  // empty slot
        mesh.EncodePolyId(2, 0, 0),  // wrong salt
        base | 17,                   // past the polygon count: a run-time connection's index
    };
    for (const PolyRef ref : bad)
    {
        EXPECT_EQ(mesh.GetTileAndPolyByRef(ref, found, poly), kNavFailure | kNavInvalidParam) << std::hex << ref;
        EXPECT_FALSE(mesh.IsValidPolyRef(ref));
    }
    ASSERT_EQ(mesh.GetTileAndPolyByRef(base | 16, found, poly), kNavSuccess);
    EXPECT_EQ(poly, &found->polys[16]);
    OffMeshConnection* connection = nullptr;
    NavMeshPoly* connectionPoly = nullptr;
    ASSERT_TRUE(mesh.GetOffMeshConnectionByRef(base | 16, connection, connectionPoly));
    EXPECT_EQ(connection, &found->offMeshCons[0]);
    EXPECT_FALSE(mesh.GetOffMeshConnectionByRef(base | 15, connection, connectionPoly));
}

// Every byte a mesh reads or writes in a slot, to show that refused adds change nothing.
std::vector<uint8_t> SlotState(const TiledNavMesh& mesh)
{
    std::vector<uint8_t> state;
    for (int i = 0; i < mesh.GetMaxTiles(); ++i)
    {
        const NavMeshTile* tile = mesh.GetTile(i);
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(tile);
        state.insert(state.end(), bytes, bytes + sizeof(NavMeshTile));
        if (tile->data != nullptr)
            state.insert(state.end(), tile->data, tile->data + tile->dataSize);
    }
    return state;
}

TEST_F(TiledNavMeshTiles, AFailedAddLeavesTheMeshAsItWas)
{
    Add(OpenTile(0, 0));
    Add(OpenTile(1, 0));
    const std::vector<uint8_t> before = SlotState(mesh);
    std::vector<uint8_t> wrongMagic = WriteNavMeshTile(grid, OpenTile(0, 1));
    wrongMagic[0] ^= 1;
    std::vector<uint8_t> wrongVersion = WriteNavMeshTile(grid, OpenTile(0, 1));
    wrongVersion[4] = 12;
    EXPECT_EQ(AddOwnedTile(mesh, wrongMagic), kNavFailure | kNavWrongMagic);
    EXPECT_EQ(AddOwnedTile(mesh, wrongVersion), kNavFailure | kNavWrongVersion);
    EXPECT_EQ(AddOwnedTile(mesh, WriteNavMeshTile(grid, OpenTile(1, 0))), kNavFailure);
    EXPECT_EQ(AddOwnedTile(mesh, WriteNavMeshTile(grid, OpenTile(0, 1)), mesh.EncodePolyId(1, 0, 0)),
              kNavFailure | kNavOutOfMemory);
    EXPECT_EQ(SlotState(mesh), before);
    EXPECT_EQ(mesh.GetTileCount(), 2);
}
}
