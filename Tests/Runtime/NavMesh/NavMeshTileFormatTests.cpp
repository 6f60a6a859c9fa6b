/*
 * Pins the byte layout of a navigation tile set by reading a checked-in file at fixed offsets,
 * then shows that the writer produces the same bytes and that the mesh refuses a block with one
 * thing damaged. The layout tests read the file, while the tree and damage tests build the first
 * tile in memory. LocateNavMeshTileArrays gives typed arrays that point into such a block, so a
 * write through them changes the block itself. A change of format has to move the file, the writer
 * and the offsets here together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "NavMeshTestSets.h"
#include "Runtime/NavMesh/Core/NavMeshTileData.h"

namespace
{
// Binary mode keeps the bytes as stored, without newline translation. A file that cannot be opened
// gives an empty vector.
std::vector<uint8_t> ReadFixture()
{
    std::ifstream file(std::string(TAMSO_NAVMESH_TEST_DATA) + "/two-tiles.navset", std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The value is copied out with memcpy, so an offset needs no alignment for T.
template<class T>
T At(const std::vector<uint8_t>& bytes, size_t offset)
{
    T value;
    EXPECT_LE(offset + sizeof(T), bytes.size());
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

std::string Text(const std::vector<uint8_t>& bytes, size_t offset)
{
    return std::string(reinterpret_cast<const char*>(bytes.data() + offset), 4);
}

// A 40-byte set header comes first, and each record puts a 4-byte reference and a 4-byte size
// before its tile block. The first block thus starts at 40 + 8 = 48 and the second at 48 + 3224 +
// 8 = 3280.
constexpr size_t kTile0 = 48;
constexpr size_t kTile0Size = 3224;
constexpr size_t kTile1 = kTile0 + kTile0Size + 8;

TEST(NavMeshTileFormat, TheSetHeaderAndRecordsLieAtTheirOffsets)
{
    const std::vector<uint8_t> set = ReadFixture();
    // ASSERT ends the test here when the file is absent or short; the reads below rely on the full
    // length.
    ASSERT_EQ(set.size(), 6064u);
    EXPECT_EQ(Text(set, 0), "TESM");
    // Reading the same four bytes as text and as a number fixes the byte order: 'T' (0x54) comes
    // first and is the low byte, so the format is little-endian.
    EXPECT_EQ(At<uint32_t>(set, 0), 0x4d534554u);
    EXPECT_EQ(At<int32_t>(set, 4), 1);
    EXPECT_EQ(At<int32_t>(set, 8), 2);
    EXPECT_EQ(At<float>(set, 12), 0.0f);
    EXPECT_EQ(At<float>(set, 24), 4.0f);
    EXPECT_EQ(At<float>(set, 28), 4.0f);
    EXPECT_EQ(At<int32_t>(set, 32), 2);
    EXPECT_EQ(At<int32_t>(set, 36), 16);
    // Salt 1 above one tile bit and four polygon bits, in slot order.
    EXPECT_EQ(At<uint32_t>(set, 40), 0x20u);
    EXPECT_EQ(At<int32_t>(set, 44), static_cast<int32_t>(kTile0Size));
    EXPECT_EQ(At<uint32_t>(set, kTile1 - 8), 0x30u);
    EXPECT_EQ(At<int32_t>(set, kTile1 - 4), 2784);
    EXPECT_EQ(kTile1 + 2784, set.size());
}

TEST(NavMeshTileFormat, TheTileHeaderHoldsItsCountsAndBounds)
{
    const std::vector<uint8_t> set = ReadFixture();
    ASSERT_EQ(set.size(), 6064u);
    EXPECT_EQ(Text(set, kTile0), "VAND");
    // The 16 polygons are 15 open cells and the connection; the 27 vertices are 5 × 5 grid corners
    // and the connection's two ends. Two triangles per cell make 30, and a binary tree with 15
    // leaves has 2 × 15 − 1 = 29 nodes. Cells come first, so the connections start at polygon 15.
    const int32_t expected[] = {13, 0, 0, 0, 0, /*polys*/ 16, /*verts*/ 27, /*links*/ 108, /*detail meshes*/ 15,
                                /*detail verts*/ 0, /*detail tris*/ 30, /*tree*/ 29, /*connections*/ 1, /*base*/ 15, /*flags*/ 0};
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(At<int32_t>(set, kTile0 + 4 + 4 * i), expected[i]) << "field at " << 4 + 4 * i;
    const float floats[] = {2.0f, 0.5f, 0.25f, 0, 0, 0, 4, 2, 4, 1.0f};
    for (size_t i = 0; i < std::size(floats); ++i)
        EXPECT_EQ(At<float>(set, kTile0 + 64 + 4 * i), floats[i]) << "field at " << 64 + 4 * i;
    EXPECT_EQ(At<int32_t>(set, kTile1 + 8), 1);                 // x of the second tile
    // Sixteen open cells share 24 inner edges, linked from both sides: 48. The 16 outer edges have
    // room for 4 links each: 64.
    EXPECT_EQ(At<int32_t>(set, kTile1 + 32), 48 + 64 + 1);      // its links: internal, border, one landing
    EXPECT_EQ(At<int32_t>(set, kTile1 + 48), 0);                // no tree
    EXPECT_EQ(At<float>(set, kTile1 + 76), 4.0f);
}

TEST(NavMeshTileFormat, TheArraysFollowTheHeaderWithoutGaps)
{
    const std::vector<uint8_t> set = ReadFixture();
    ASSERT_EQ(set.size(), 6064u);
    // The header takes 104 bytes. Every later offset adds count times element size of the array
    // before it: 12 bytes for a vertex, 36 for a polygon, 12 for a link or detail mesh, 8 for a
    // triangle, 16 for a tree node.
    const size_t verts = kTile0 + 104;
    EXPECT_EQ(At<float>(set, verts + 12 + 8), 1.0f); // vertex 1 is (0, 0, 1)
    const size_t polys = verts + 27 * 12;
    // Cell (0, 0): walls toward -x and -z lie on the tile border; cells (1, 0) and (0, 1) are neighbours.
    EXPECT_EQ(At<uint32_t>(set, polys), 0xffffffffu);
    // Six vertex slots, then six neighbour slots, with 0 in the unused ones. A neighbour is stored
    // as its index plus one: 5 means polygon 4 and 2 means polygon 1. The high bit marks a border
    // edge, whose side is in the low bits: 4 for -x, 6 for -z.
    const uint16_t polyWords[] = {0, 1, 2, 3, 0, 0, 0x8004, 5, 2, 0x8006, 0, 0};
    for (size_t i = 0; i < std::size(polyWords); ++i)
        EXPECT_EQ(At<uint16_t>(set, polys + 4 + 2 * i), polyWords[i]) << i;
    EXPECT_EQ(At<uint32_t>(set, polys + 28), 1u);
    EXPECT_EQ(set[polys + 32], 4);
    EXPECT_EQ(set[polys + 33], 0);
    const size_t connectionPoly = polys + 15 * 36;
    EXPECT_EQ(At<uint16_t>(set, connectionPoly + 4), 25);
    EXPECT_EQ(At<uint16_t>(set, connectionPoly + 6), 26);
    EXPECT_EQ(At<uint16_t>(set, connectionPoly + 14), 2); // link type in the sixth vertex slot
    EXPECT_EQ(At<uint32_t>(set, connectionPoly + 28), 2u);
    EXPECT_EQ(set[connectionPoly + 32], 2);
    // The low six bits are the area and the top two the type: 0x41 is type 1 with area 1.
    EXPECT_EQ(set[connectionPoly + 33], 0x41);
    const size_t details = polys + 16 * 36 + 108 * 12;
    EXPECT_EQ(At<uint32_t>(set, details + 12 + 4), 2u); // second polygon's first triangle
    EXPECT_EQ(At<uint16_t>(set, details + 12 + 10), 2);
    const size_t tris = details + 15 * 12;
    const uint16_t fan[] = {0, 1, 2, 0, 0, 2, 3, 0};
    for (size_t i = 0; i < std::size(fan); ++i)
        EXPECT_EQ(At<uint16_t>(set, tris + 2 * i), fan[i]);
    const size_t tree = tris + 30 * 8;
    EXPECT_EQ(At<uint16_t>(set, tree + 6), 4); // root box maximum x
    EXPECT_EQ(At<uint16_t>(set, tree + 10), 4);
    // A negative value marks an inner node and tells how many nodes to step to get past its
    // subtree; from the root, 29 leaves the tree.
    EXPECT_EQ(At<int32_t>(set, tree + 12), -29);
    const size_t connection = tree + 29 * 16;
    EXPECT_EQ(connection + 40, kTile0 + kTile0Size);
    EXPECT_EQ(At<float>(set, connection + 12), 4.5f);
    EXPECT_EQ(At<float>(set, connection + 24), 0.5f);
    EXPECT_EQ(At<float>(set, connection + 28), -1.0f);
    EXPECT_EQ(At<uint16_t>(set, connection + 32), 15);
    EXPECT_EQ(set[connection + 34], 1);
    EXPECT_EQ(set[connection + 35], 0);
}

TEST(NavMeshTileFormat, TheWriterReproducesTheCheckedInSet)
{
    EXPECT_EQ(WriteNavMeshTileSet(TwoTileGrid(), TwoTileSetTiles()), ReadFixture());
}

// An inner node n with i = -k spans nodes n to n + k - 1. The leaves, sorted because tree order is
// not cell order, must name polygons 0 to 14 once each; the connection polygon 15 has no leaf.
TEST(NavMeshTileFormat, TheTreeIsDepthFirstWithEscapeIndices)
{
    const std::vector<uint8_t> bytes = WriteNavMeshTile(TwoTileGrid(), TwoTileSetTiles()[0]);
    std::vector<uint8_t> copy = bytes;
    const NavMeshTileArrays tile = LocateNavMeshTileArrays(copy.data());
    const int count = tile.header->bvNodeCount;
    std::vector<int> leaves;
    for (int n = 0; n < count; ++n)
    {
        const NavMeshBVNode& node = tile.bvTree[n];
        if (node.i >= 0)
        {
            leaves.push_back(node.i);
            continue;
        }
        // Every node inside an internal node's span lies within its box.
        for (int m = n + 1; m < n - node.i; ++m)
            for (int k = 0; k < 3; ++k)
            {
                EXPECT_GE(tile.bvTree[m].bmin[k], node.bmin[k]);
                EXPECT_LE(tile.bvTree[m].bmax[k], node.bmax[k]);
            }
    }
    std::sort(leaves.begin(), leaves.end());
    std::vector<int> all(15);
    for (int i = 0; i < 15; ++i)
        all[i] = i;
    EXPECT_EQ(leaves, all);
}

// Damage applied to a valid two-tile-style block; each must be refused before the mesh changes.
struct Damage
{
    const char* name;
    void (*apply)(NavMeshTileArrays& tile, int& size);
};

// Many values sit just past a limit: vertex 27 of 0 .. 26, neighbour 17 meaning polygon 16 of 0 ..
// 15, and triBase 29 with two triangles reaching 31 of 30. INT32_MIN has its own entry because its
// negation does not fit in 32 bits.
const Damage kDamage[] = {
    {"shorter than a header", [](NavMeshTileArrays&, int& size) { size = 100; }},
    {"counts past the size", [](NavMeshTileArrays&, int& size) { size -= 1; }},
    {"negative count", [](NavMeshTileArrays& t, int&) { t.header->maxLinkCount = -1; }},
    {"one vertex", [](NavMeshTileArrays& t, int&) { t.polys[3].vertCount = 1; }},
    {"seven vertices", [](NavMeshTileArrays& t, int&) { t.polys[3].vertCount = 7; }},
    {"vertex index", [](NavMeshTileArrays& t, int&) { t.polys[2].verts[1] = 27; }},
    {"neighbour index", [](NavMeshTileArrays& t, int&) { t.polys[0].neis[1] = 17; }},
    {"few detail meshes", [](NavMeshTileArrays& t, int&) { t.header->detailMeshCount = 14; }},
    {"detail range", [](NavMeshTileArrays& t, int&) { t.detailMeshes[14].triBase = 29; }},
    {"detail vertices", [](NavMeshTileArrays& t, int&) { t.detailMeshes[2].vertCount = 1; }},
    {"triangle index", [](NavMeshTileArrays& t, int&) { t.detailTris[5] = 4; }},
    {"tree leaf", [](NavMeshTileArrays& t, int&) { t.bvTree[28].i = 16; }},
    {"tree escape", [](NavMeshTileArrays& t, int&) { t.bvTree[0].i = -30; }},
    {"tree escape minimum", [](NavMeshTileArrays& t, int&) { t.bvTree[0].i = INT32_MIN; }},
    {"connection range", [](NavMeshTileArrays& t, int&) { t.header->offMeshBase = 16; }},
    {"connection polygon", [](NavMeshTileArrays& t, int&) { t.offMeshCons[0].poly = 3; }},
    {"connection past the polygons", [](NavMeshTileArrays& t, int&) { t.offMeshCons[0].poly = 99; }},
};

TEST(NavMeshTileFormat, DamagedBlocksAreRefusedWithALoggedErrorAndNoChange)
{
    const std::vector<uint8_t> good = WriteNavMeshTile(TwoTileGrid(), TwoTileSetTiles()[0]);
    ASSERT_EQ(ValidateNavMeshTileData(good.data(), static_cast<int>(good.size())), kNavSuccess);
    for (const Damage& damage : kDamage)
    {
        TiledNavMesh mesh;
        ASSERT_EQ(mesh.Init(GridParams(TwoTileGrid(), 4, 16), 4), kNavSuccess);
        std::vector<uint8_t> bytes = good;
        // The arrays are located while the header is still intact, since their places depend on
        // its counts.
        NavMeshTileArrays tile = LocateNavMeshTileArrays(bytes.data());
        int size = static_cast<int>(bytes.size());
        damage.apply(tile, size);
        // Taken after the damage, so the later comparison shows only what AddTile wrote.
        const std::vector<uint8_t> damaged = bytes;
        LogCapture log;
        // Flags 0 leave the memory with the vector; with kNavTileFreeData the mesh would own it.
        EXPECT_EQ(mesh.AddTile(bytes.data(), size, 0, 0, nullptr), kNavFailure | kNavInvalidParam) << damage.name;
        EXPECT_TRUE(log.Contains("Navigation tile data is damaged")) << damage.name;
        EXPECT_EQ(bytes, damaged) << damage.name << ": the block was written to";
        EXPECT_EQ(mesh.GetTileCount(), 0);
        EXPECT_EQ(mesh.GetTile(0)->header, nullptr);
    }
}
}
