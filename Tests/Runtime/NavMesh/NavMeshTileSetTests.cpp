/*
 * Loads whole tile sets into a mesh and restores single tiles from them, checking references,
 * salts and status codes. Each test starts from the two-tile set built in memory, and most
 * failures are made by overwriting one 32-bit word at a known offset. The restore tests need a
 * mesh loaded from the same set first, because a restore finds its record through the slot number
 * in the saved reference.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "LogCapture.h"
#include "NavMeshTestSets.h"

namespace
{
std::vector<uint8_t> TwoTileSet()
{
    return WriteNavMeshTileSet(TwoTileGrid(), TwoTileSetTiles());
}

// Overwrites in place, so the set keeps its length and the record offsets stay valid. The offset
// must leave four bytes before the end.
void Put32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof(value));
}

// Offsets of the records, not of the tile blocks: the reference is at +0, the size at +4 and the
// block at +8. The second record starts at 40 + 8 + 3224 = 3272.
constexpr size_t kFirstRecord = 40;
constexpr size_t kSecondRecord = 40 + 8 + 3224;

TEST(NavMeshTileSet, LoadingPlacesEveryTileAtItsSavedReference)
{
    TiledNavMesh mesh;
    const std::vector<uint8_t> set = TwoTileSet();
    ASSERT_EQ(mesh.LoadTileSet(set.data(), set.size()), kNavSuccess);
    EXPECT_EQ(mesh.GetTileCount(), 2);
    EXPECT_EQ(mesh.GetTileRef(mesh.GetTileAt(0, 0, 0)), 0x20u);
    EXPECT_EQ(mesh.GetTileRef(mesh.GetTileAt(1, 0, 0)), 0x30u);
    EXPECT_NE(mesh.GetTileAt(0, 0, 0)->data, set.data() + kFirstRecord + 8) << "the mesh works on its own copy";
    EXPECT_EQ(reinterpret_cast<uintptr_t>(mesh.GetTileAt(0, 0, 0)->data) % 16, 0u);
}

TEST(NavMeshTileSet, EmptyAndSkippedRecordsAreSteppedOver)
{
    std::vector<uint8_t> set = TwoTileSet();
    Put32(set, kFirstRecord, 0); // tileRef 0: the record is stepped over, its bytes too
    TiledNavMesh mesh;
    ASSERT_EQ(mesh.LoadTileSet(set.data(), set.size()), kNavSuccess);
    EXPECT_EQ(mesh.GetTileCount(), 1);
    EXPECT_NE(mesh.GetTileAt(1, 0, 0), nullptr);

    std::vector<uint8_t> none = TwoTileSet();
    // Offset 8 is the tile count. With 0 the records still follow the header, and these unread
    // bytes must not make the load fail.
    Put32(none, 8, 0);
    TiledNavMesh empty;
    EXPECT_EQ(empty.LoadTileSet(none.data(), none.size()), kNavSuccess);
    EXPECT_EQ(empty.GetTileCount(), 0);
}

struct SetCase
{
    const char* name;
    size_t offset;
    uint32_t value;
    // Only the length passed to the loader changes; the buffer stays whole.
    size_t size; // 0: the whole set
    NavStatus status;
};

// Every case patches one word, so the two that only shorten the set write the correct magic back.
// Size 2785 is one byte more than the last record has, and a count of 3 looks for a record at
// 6064, the very end. Reference 0x10 is slot 1 with salt 0, and 39 bytes are one short of the
// header.
TEST(NavMeshTileSet, DamagedOrForeignSetsAreRefused)
{
    const SetCase cases[] = {
        {"magic", 0, 0x4d534555u, 0, kNavFailure | kNavWrongMagic},
        {"version", 4, 2, 0, kNavFailure | kNavWrongVersion},
        {"tile magic", kFirstRecord + 8, 0x12345678u, 0, kNavFailure | kNavWrongMagic},
        {"tile version", kFirstRecord + 12, 14, 0, kNavFailure | kNavWrongVersion},
        {"negative size", kSecondRecord + 4, 0xffffffffu, 0, kNavFailure | kNavInvalidParam},
        {"record past the end", kSecondRecord + 4, 2785, 0, kNavFailure | kNavInvalidParam},
        {"tile count past the end", 8, 3, 0, kNavFailure | kNavInvalidParam},
        {"huge tile count", 8, 0x7fffffffu, 0, kNavFailure | kNavInvalidParam},
        {"negative tile count", 8, 0xfffffff0u, 0, kNavFailure | kNavInvalidParam},
        {"salt 0", kSecondRecord, 0x10, 0, kNavFailure | kNavInvalidParam},
        {"truncated", 0, 0x4d534554u, 6000, kNavFailure | kNavInvalidParam},
        {"no header", 0, 0x4d534554u, 39, kNavFailure | kNavInvalidParam},
    };
    for (const SetCase& test : cases)
    {
        std::vector<uint8_t> set = TwoTileSet();
        Put32(set, test.offset, test.value);
        TiledNavMesh mesh;
        LogCapture log;
        EXPECT_EQ(mesh.LoadTileSet(set.data(), test.size ? test.size : set.size()), test.status) << test.name;
        // The message is required only for damage; a wrong magic or version is told by its status
        // alone.
        if (test.status == (kNavFailure | kNavInvalidParam))
        {
            EXPECT_TRUE(log.Contains("damaged")) << test.name;
        }
    }
}

// GoogleTest builds a new fixture for each test, so salts start at 1 every time. A failed
// assertion in SetUp keeps the test body from running.
class NavMeshTileRestore : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(mesh.LoadTileSet(set.data(), set.size()), kNavSuccess); }

    std::vector<uint8_t> set = TwoTileSet();
    TiledNavMesh mesh;
};

// Replacing the tile raises the salt of slot 1 from 1 to 2, so references taken before the restore
// no longer match.
TEST_F(NavMeshTileRestore, ARestoredTileReturnsToItsOwnSlotWithTheNextSalt)
{
    NavMeshTile* tile = mesh.GetTile(1);
    // This changes the mesh's own copy only; the set still holds flags 1, which the restore brings
    // back.
    tile->polys[0].flags = 0; // as carving or a state change would leave it
    ASSERT_EQ(mesh.RestoreTileFromSet(set.data(), set.size(), 1), kNavSuccess);
    EXPECT_EQ(mesh.GetTileRef(mesh.GetTileAt(1, 0, 0)), mesh.EncodePolyId(2, 1, 0));
    EXPECT_EQ(mesh.GetTile(1)->polys[0].flags, 1u);
    EXPECT_EQ(mesh.GetTileCount(), 2);
    // The first tile's connection lands again in the restored tile.
    const NavMeshTile* first = mesh.GetTile(0);
    // Polygon 15 is the connection, and edge 1 is its far end. The count must be exactly 1: 0
    // means the restore did not join the tiles again, 2 that an old link was left behind.
    int landing = 0;
    for (uint32_t k = first->polys[15].firstLink; k != kNavNullLink; k = first->links[k].next)
        landing += first->links[k].edge == 1 ? 1 : 0;
    EXPECT_EQ(landing, 1);
}

// The salt is 2 here as well: removal and restore together advance it once, not twice.
TEST_F(NavMeshTileRestore, AnEmptySlotIsFilledFromItsRecord)
{
    ASSERT_EQ(mesh.RemoveTile(mesh.GetTileRef(mesh.GetTile(0)), nullptr, nullptr), kNavSuccess);
    ASSERT_EQ(mesh.RestoreTileFromSet(set.data(), set.size(), 0), kNavSuccess);
    EXPECT_EQ(mesh.GetTileRef(mesh.GetTileAt(0, 0, 0)), mesh.EncodePolyId(2, 0, 0));
}

// The set has slots 0 and 1, so -1 and 2 are out of range. A zeroed reference leaves slot 1
// without a record, and 3000 bytes end inside the first record, which runs to 3272.
TEST_F(NavMeshTileRestore, RefusalsLeaveTheLiveTile)
{
    std::vector<uint8_t> withoutSecond = set;
    Put32(withoutSecond, kSecondRecord, 0);
    std::vector<uint8_t> damagedTile = set;
    Put32(damagedTile, kSecondRecord + 8 + 28, 1000); // vertCount past the block
    std::vector<uint8_t> wrongMagic = set;
    Put32(wrongMagic, 0, 0);
    struct
    {
        const std::vector<uint8_t>* bytes;
        size_t size;
        int slot;
        NavStatus status;
    } cases[] = {
        {&set, set.size(), -1, kNavFailure},
        {&set, set.size(), 2, kNavFailure},
        {&withoutSecond, set.size(), 1, kNavFailure},
        {&damagedTile, set.size(), 1, kNavFailure | kNavInvalidParam},
        {&wrongMagic, set.size(), 1, kNavFailure | kNavWrongMagic},
        {&set, 3000, 1, kNavFailure | kNavInvalidParam},
    };
    // Read once before the loop: a case that replaced the tile would change its salt, and so this
    // reference.
    const PolyRef live = mesh.GetTileRef(mesh.GetTile(1));
    for (const auto& test : cases)
    {
        LogCapture log;
        EXPECT_EQ(mesh.RestoreTileFromSet(test.bytes->data(), test.size, test.slot), test.status) << test.slot;
        EXPECT_EQ(mesh.GetTileRef(mesh.GetTileAt(1, 0, 0)), live);
    }
}

TEST(NavMeshTileSetRestore, RecordsAreFoundByTheirSavedReference)
{
    // A set written with its records in reverse slot order restores each slot from its own record.
    const std::vector<uint8_t> set = TwoTileSet();
    // The header is copied unchanged, as count and grid stay the same. Choosing a record by
    // position would put the tile with x 1 into slot 0.
    std::vector<uint8_t> reversed(set.begin(), set.begin() + kFirstRecord);
    reversed.insert(reversed.end(), set.begin() + kSecondRecord, set.end());
    reversed.insert(reversed.end(), set.begin() + kFirstRecord, set.begin() + kSecondRecord);
    TiledNavMesh mesh;
    ASSERT_EQ(mesh.LoadTileSet(reversed.data(), reversed.size()), kNavSuccess);
    ASSERT_EQ(mesh.RestoreTileFromSet(reversed.data(), reversed.size(), 0), kNavSuccess);
    EXPECT_EQ(mesh.GetTile(0)->header->x, 0);
    EXPECT_EQ(mesh.GetTile(1)->header->x, 1);
}
}
