/*
 * Keeps a navigation mesh as a fixed table of tile slots, found by grid cell through a hash table
 * or by packed references of salt, slot and polygon index. Init sizes the tables and the bit split
 * of references, so it has to come before any decoding. AddTile validates a data block, takes a
 * slot from the free list, hashes it by cell and links it with its neighbours; RemoveTile undoes
 * this and changes the salt so that old references stop matching. LoadTileSet fills the mesh from
 * a serialized set, and RestoreTileFromSet puts one slot back from such a set.
 */
#include "Runtime/NavMesh/Core/TiledNavMesh.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Math/PowerOfTwo.h"
#include "Runtime/NavMesh/Core/NavMeshTileData.h"
#include "Runtime/Utilities/Log.h"

namespace
{
constexpr size_t kNavAlignment = 16;

// Returns null when memory runs out instead of ending the program, so each caller checks the
// result and turns it into kNavOutOfMemory. Blocks from here are released under the same label,
// kMemNavigation.
void* NavAlloc(size_t size)
{
    return MallocWithLabel(size, kNavAlignment, kMemNavigation, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
}

// Counts how often the value can be halved, which is the position of its highest set bit: 1024
// gives 10. Both 0 and 1 give 0, so a field for a single tile or polygon takes no bits.
uint32_t Log2(uint32_t v)
{
    uint32_t r = 0;
    while (v >>= 1)
        ++r;
    return r;
}

uint32_t BitMask(uint32_t bits)
{
    // Shifting a 32-bit value by 32 or more is undefined in C++, so the full width is a case of
    // its own. For 10 bits the mask is 1023.
    return bits >= 32 ? 0xffffffffu : (1u << bits) - 1u;
}

// Reference fields may start at bit 32 when the lower fields fill the word. That shift is
// undefined in C++, so it yields 0 here, and ShiftRight does the same.
uint32_t ShiftLeft(uint32_t v, uint32_t bits)
{
    return bits >= 32 ? 0u : v << bits;
}

uint32_t ShiftRight(uint32_t v, uint32_t bits)
{
    return bits >= 32 ? 0u : v >> bits;
}

// The sum is done in unsigned arithmetic, so negative coordinates and large products wrap instead
// of overflowing. The mask has to be a power of two minus one; with mask 31, cell (1, 0) lands in
// bucket 3 and cell (0, 1) in bucket 1. Different cells can share a bucket, so lookups still
// compare coordinates.
int ComputeTileHash(int x, int y, int mask)
{
    const uint32_t h1 = 0x8da6b343u;
    const uint32_t h2 = 0xd8163841u;
    const uint32_t n = h1 * static_cast<uint32_t>(x) + h2 * static_cast<uint32_t>(y);
    return static_cast<int>(n & static_cast<uint32_t>(mask));
}

// Positions far outside any grid (or not numbers) map to the extreme cell, which holds no tile.
int FloorToTileIndex(float v)
{
    const float f = std::floor(v);
    // Written as a negated comparison so that NaN, for which every ordered comparison is false,
    // also takes this branch. Converting NaN or an out-of-range float to int is undefined, so both
    // ends are handled before the cast.
    if (!(f > -2147483648.0f))
        return INT32_MIN;
    if (f >= 2147483648.0f)
        return INT32_MAX;
    return static_cast<int>(f);
}

// Logs the reason and returns the status in one step, so a caller can write it as its return
// statement.
NavStatus DamagedSet(const char* what)
{
    ErrorString(std::string("Navigation mesh data is damaged: ") + what);
    return kNavFailure | kNavInvalidParam;
}

// Copies the header out with memcpy, so the input needs no particular alignment. Size and tile
// count problems are logged, while a wrong magic or version is only reported through the status.
NavStatus ReadSetHeader(const uint8_t* data, size_t size, NavMeshSetHeader& header)
{
    if (data == nullptr || size < sizeof(NavMeshSetHeader))
        return DamagedSet("the data is shorter than its header");
    std::memcpy(&header, data, sizeof(header));
    if (header.magic != kNavMeshSetMagic)
        return kNavFailure | kNavWrongMagic;
    if (header.version != kNavMeshSetVersion)
        return kNavFailure | kNavWrongVersion;
    // Each tile needs at least its record header, which bounds the count before it is used to size
    // tables. Dividing the remaining size avoids the overflow that multiplying the count could
    // bring, and the subtraction cannot wrap because the size was checked above.
    if (header.tileCount < 0 || static_cast<uint64_t>(header.tileCount) > (size - sizeof(header)) / sizeof(NavMeshSetTileHeader))
        return DamagedSet("the tile count does not fit the data");
    return kNavSuccess;
}

// Steps through the tile records of a set; false with a logged error when a record is damaged.
// The tile records after a set's header, of which the walk hands out the stored ones: those
// with a reference and data.
class SetRecordWalker
{
public:
    // The data must already have passed ReadSetHeader, since the walk starts right behind the
    // header and subtracts that offset from the size. The mesh must have its bit widths set,
    // because they are used to split the references. The buffer and the mesh are only pointed to
    // and must outlive the walker.
    SetRecordWalker(const TiledNavMesh& mesh, const uint8_t* data, size_t size, int recordCount)
        : m_Mesh(mesh), m_Data(data), m_Size(size), m_Offset(sizeof(NavMeshSetHeader)), m_Left(recordCount)
    {
    }

    // The next stored record and the slot and salt of its reference; false in found after the
    // last record, a failure for a damaged one.
    NavStatus NextStored(NavMeshSetTileHeader& record, const uint8_t*& tileData, uint32_t& slot, uint32_t& salt,
                         bool& found)
    {
        found = false;
        while (m_Left > 0)
        {
            // Counted down before the record is looked at, so skipped empty records also use up
            // the count from the set header.
            --m_Left;
            const NavStatus step = Next(record, tileData);
            if (NavStatusFailed(step))
                return step;
            if (record.tileRef == 0 || record.dataSize == 0)
                continue;
            uint32_t polyIndex;
            m_Mesh.DecodePolyId(record.tileRef, salt, slot, polyIndex);
            found = true;
            return kNavSuccess;
        }
        return kNavSuccess;
    }

private:
    NavStatus Next(NavMeshSetTileHeader& record, const uint8_t*& tileData)
    {
        // The offset never passes the size, so this subtraction cannot wrap. Comparing against
        // what is left, rather than adding to the offset, keeps a huge record size from
        // overflowing the check.
        if (m_Size - m_Offset < sizeof(NavMeshSetTileHeader))
            return DamagedSet("a tile record runs past the end");
        std::memcpy(&record, m_Data + m_Offset, sizeof(record));
        m_Offset += sizeof(record);
        if (record.dataSize < 0)
            return DamagedSet("a tile record has a negative size");
        if (m_Size - m_Offset < static_cast<size_t>(record.dataSize))
            return DamagedSet("a tile record runs past the end");
        // Points into the caller's buffer, with no copy made and no alignment promised.
        tileData = m_Data + m_Offset;
        m_Offset += static_cast<size_t>(record.dataSize);
        return kNavSuccess;
    }

    const TiledNavMesh& m_Mesh;
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Offset;
    int m_Left;
};
}

TiledNavMesh::~TiledNavMesh()
{
    ReleaseTables();
}

OwnedPtr<TiledNavMesh, kMemNavigation> TiledNavMesh::Create()
{
    return OwnedPtr<TiledNavMesh, kMemNavigation>(TAMSO_NEW_ALIGNED(TiledNavMesh, kMemNavigation, kNavAlignment)());
}

// Frees everything the mesh owns and resets the counts, so Init can build new tables afterwards.
// Both loops run up to m_MaxTiles and read every entry, so the entries must have been constructed
// by then.
void TiledNavMesh::ReleaseTables()
{
    for (int i = 0; m_RuntimeLinks != nullptr && i < m_MaxTiles; ++i)
    {
        FreeWithLabel(m_RuntimeLinks[i].polyFirstLink, kMemNavigation);
        FreeRuntimePool(m_RuntimeLinks[i].links);
        FreeRuntimePool(m_RuntimeLinks[i].connections);
    }
    FreeWithLabel(m_RuntimeLinks, kMemNavigation);
    m_RuntimeLinks = nullptr;
    for (int i = 0; m_Tiles != nullptr && i < m_MaxTiles; ++i)
    {
        // Data added without kNavTileFreeData belongs to the caller and is left alone.
        if ((m_Tiles[i].flags & kNavTileFreeData) != 0 && m_Tiles[i].data != nullptr)
            FreeWithLabel(m_Tiles[i].data, kMemNavigation);
    }
    FreeWithLabel(m_PosLookup, kMemNavigation);
    FreeWithLabel(m_Tiles, kMemNavigation);
    m_PosLookup = nullptr;
    m_Tiles = nullptr;
    m_NextFree = nullptr;
    m_MaxTiles = 0;
    m_TileCount = 0;
}

NavStatus TiledNavMesh::Init(const NavMeshParams& params, int maxTiles)
{
    if (maxTiles < 0)
        return kNavFailure | kNavInvalidParam;
    // Any tiles from an earlier Init are dropped here, together with the data the mesh owns.
    ReleaseTables();
    std::memcpy(m_Orig, params.orig, sizeof(m_Orig));
    m_TileWidth = params.tileWidth;
    m_TileHeight = params.tileHeight;
    m_MaxTiles = maxTiles;
    // One bucket for about four tiles, rounded to a power of two so that the mask can replace a
    // modulo. For 100 tiles, 25 becomes 32 buckets and the mask is 31.
    m_TileLutSize = NextPowerOfTwo(maxTiles / 4);
    if (m_TileLutSize == 0)
        m_TileLutSize = 1;
    m_TileLutMask = m_TileLutSize - 1;

    // At least one slot is allocated, so a mesh for zero tiles still has its tables. Its free list
    // stays empty, and adding a tile then fails for lack of a slot.
    const size_t slots = static_cast<size_t>(maxTiles > 0 ? maxTiles : 1);
    m_RuntimeLinks = static_cast<TileRuntimeLinks*>(NavAlloc(sizeof(TileRuntimeLinks) * slots));
    m_Tiles = static_cast<NavMeshTile*>(NavAlloc(sizeof(NavMeshTile) * slots));
    m_PosLookup = static_cast<NavMeshTile**>(NavAlloc(sizeof(NavMeshTile*) * static_cast<size_t>(m_TileLutSize)));
    if (m_RuntimeLinks == nullptr || m_Tiles == nullptr || m_PosLookup == nullptr)
    {
        // None of the entries has been constructed yet, so their pointers hold garbage. Clearing
        // m_RuntimeLinks and setting m_MaxTiles to 0 keeps the loops in ReleaseTables from reading
        // them.
        FreeWithLabel(m_RuntimeLinks, kMemNavigation);
        m_RuntimeLinks = nullptr;
        m_MaxTiles = 0;
        ReleaseTables();
        return kNavFailure | kNavOutOfMemory;
    }
    for (int i = 0; i < maxTiles; ++i)
    {
        new (&m_Tiles[i]) NavMeshTile();
        new (&m_RuntimeLinks[i]) TileRuntimeLinks();
    }
    for (int i = 0; i < m_TileLutSize; ++i)
        m_PosLookup[i] = nullptr;
    m_NextFree = nullptr;
    // Built from the back, so slot 0 ends up at the head and is handed out first. Salts start at 1
    // because a reference of 0 means none, and slot 0 with polygon 0 would otherwise encode to
    // exactly that.
    for (int i = maxTiles - 1; i >= 0; --i)
    {
        m_Tiles[i].salt = 1;
        m_Tiles[i].next = m_NextFree;
        m_NextFree = &m_Tiles[i];
    }

    // The widths come from the limits in params, not from the maxTiles argument that sizes the
    // table. With limits of 100 tiles and 1000 polygons, rounding gives 128 and 1024, so 7 and 10
    // bits, which leaves 15 for the salt.
    m_TileBits = Log2(static_cast<uint32_t>(NextPowerOfTwo(params.maxTiles)));
    m_PolyBits = Log2(static_cast<uint32_t>(NextPowerOfTwo(params.maxPolys)));
    const uint32_t rest = 32u - m_TileBits - m_PolyBits;
    // The salt takes what the other two fields leave, capped at 31 bits. Fewer than 10 is refused,
    // as a short salt would soon repeat and let old references match again.
    m_SaltBits = rest < 31u ? rest : 31u;
    if (m_SaltBits < 10)
        return kNavFailure | kNavInvalidParam;
    return kNavSuccess;
}

// Packs salt, slot and polygon from high bits to low. With 7 tile bits and 10 polygon bits, salt
// 1, slot 3 and polygon 5 give 131072 + 3072 + 5 = 134149. The parts are not masked, so each must
// already fit its field.
PolyRef TiledNavMesh::EncodePolyId(uint32_t salt, uint32_t tileIndex, uint32_t polyIndex) const
{
    return ShiftLeft(salt, m_PolyBits + m_TileBits) | ShiftLeft(tileIndex, m_PolyBits) | polyIndex;
}

// Splits a reference by the current bit widths and checks nothing. The slot may lie beyond the
// table and the salt may be outdated, so callers compare both before using the tile.
void TiledNavMesh::DecodePolyId(PolyRef ref, uint32_t& salt, uint32_t& tileIndex, uint32_t& polyIndex) const
{
    salt = ShiftRight(ref, m_PolyBits + m_TileBits) & BitMask(m_SaltBits);
    tileIndex = ShiftRight(ref, m_PolyBits) & BitMask(m_TileBits);
    polyIndex = ref & BitMask(m_PolyBits);
}

// The reference of a tile is that of its polygon 0. It also works for an empty slot, which
// RestoreTileFromSet uses to name the slot it wants to fill.
PolyRef TiledNavMesh::GetTileRef(const NavMeshTile* tile) const
{
    if (tile == nullptr)
        return 0;
    return EncodePolyId(tile->salt, static_cast<uint32_t>(tile - m_Tiles), 0);
}

// With no reference the head of the free list is taken and keeps its current salt. With one, that
// very slot must be free, and it takes over the salt from the reference, so references stored with
// that salt resolve again. An occupied slot is not on the list and is reported as out of memory,
// like a full mesh.
NavStatus TiledNavMesh::TakeSlot(PolyRef lastRef, NavMeshTile*& slot)
{
    slot = nullptr;
    if (lastRef == 0)
    {
        if (m_NextFree == nullptr)
            return kNavFailure | kNavOutOfMemory;
        slot = m_NextFree;
        m_NextFree = slot->next;
        slot->next = nullptr;
        return kNavSuccess;
    }
    uint32_t salt, tileIndex, polyIndex;
    DecodePolyId(lastRef, salt, tileIndex, polyIndex);
    if (tileIndex >= static_cast<uint32_t>(m_MaxTiles))
        return kNavFailure | kNavOutOfMemory;
    NavMeshTile* const target = &m_Tiles[tileIndex];
    NavMeshTile* previous = nullptr;
    NavMeshTile* at = m_NextFree;
    while (at != nullptr && at != target)
    {
        previous = at;
        at = at->next;
    }
    if (at == nullptr)
        return kNavFailure | kNavOutOfMemory;
    if (previous == nullptr)
        m_NextFree = target->next;
    else
        previous->next = target->next;
    target->next = nullptr;
    target->salt = salt;
    slot = target;
    return kNavSuccess;
}

// The tile keeps pointers into data and writes its link list there, so the block must be writable
// and stay alive as long as the tile. On failure the block remains the caller's; with
// kNavTileFreeData the mesh frees it after success. A second tile with the same cell and layer is
// refused.
NavStatus TiledNavMesh::AddTile(uint8_t* data, int dataSize, int flags, PolyRef lastRef, PolyRef* result)
{
    if (m_Tiles == nullptr)
        return kNavFailure | kNavInvalidParam;
    const NavStatus valid = ValidateNavMeshTileData(data, dataSize);
    if (NavStatusFailed(valid))
        return valid;
    const NavMeshTileHeader& header = *reinterpret_cast<const NavMeshTileHeader*>(data);
    if (GetTileAt(header.x, header.y, header.layer) != nullptr)
        return kNavFailure;

    const size_t polyCount = static_cast<size_t>(header.polyCount);
    // Allocated before a slot is taken, so running out of memory here leaves the mesh unchanged.
    // Past TakeSlot no step returns a failure.
    int32_t* const polyFirstLink = static_cast<int32_t*>(NavAlloc(sizeof(int32_t) * (polyCount > 0 ? polyCount : 1)));
    if (polyFirstLink == nullptr)
        return kNavFailure | kNavOutOfMemory;
    NavMeshTile* tile = nullptr;
    const NavStatus taken = TakeSlot(lastRef, tile);
    if (NavStatusFailed(taken))
    {
        FreeWithLabel(polyFirstLink, kMemNavigation);
        return taken;
    }

    const int h = ComputeTileHash(header.x, header.y, m_TileLutMask);
    // While a tile is in use, next chains its hash bucket; while its slot is free, the same field
    // chains the free list. A tile must therefore never be on both.
    tile->next = m_PosLookup[h];
    m_PosLookup[h] = tile;

    const NavMeshTileArrays arrays = LocateNavMeshTileArrays(data);
    tile->header = arrays.header;
    tile->verts = arrays.verts;
    tile->polys = arrays.polys;
    tile->links = arrays.links;
    tile->detailMeshes = arrays.detailMeshes;
    tile->detailVerts = arrays.detailVerts;
    tile->detailTris = arrays.detailTris;
    tile->bvTree = arrays.bvTree;
    tile->offMeshCons = arrays.offMeshCons;

    // Threads all links into a free list by index. Three links give 0, 1, 2 and then kNavNullLink;
    // with no links the list starts out empty.
    tile->linksFreeList = header.maxLinkCount > 0 ? 0 : kNavNullLink;
    for (int i = 0; i < header.maxLinkCount; ++i)
        tile->links[i].next = i + 1 < header.maxLinkCount ? static_cast<uint32_t>(i + 1) : kNavNullLink;

    tile->data = data;
    tile->dataSize = dataSize;
    tile->flags = flags;

    LinkTile(tile);

    if (result != nullptr)
        *result = GetTileRef(tile);
    PrepareRuntimeLinks(static_cast<int>(tile - m_Tiles), polyFirstLink, header.polyCount);
    ++m_TileCount;
    return kNavSuccess;
}

// The tile must already be hashed and have its array pointers set. Each pair of tiles is connected
// in both directions, since either one may be the later arrival.
void TiledNavMesh::LinkTile(NavMeshTile* tile)
{
    ConnectIntLinks(tile);
    BaseOffMeshLinks(tile);

    NavMeshTile* neighbours[kMaxTilesPerCell];
    const NavMeshTileHeader& header = *tile->header;
    int count = GetTilesAt(header.x, header.y, neighbours, kMaxTilesPerCell);
    for (int j = 0; j < count; ++j)
    {
        // The lookup also returns the tile itself, as it is already in the hash table. Other tiles
        // in the cell are further layers, for which side is -1.
        if (neighbours[j] == tile)
            continue;
        ConnectExtLinks(tile, neighbours[j], -1);
        ConnectExtLinks(neighbours[j], tile, -1);
        ConnectExtOffMeshLinks(tile, neighbours[j], -1);
        ConnectExtOffMeshLinks(neighbours[j], tile, -1);
    }
    for (int side = 0; side < 8; ++side)
    {
        count = GetNeighbourTilesAt(header.x, header.y, side, neighbours, kMaxTilesPerCell);
        for (int j = 0; j < count; ++j)
        {
            ConnectExtLinks(tile, neighbours[j], side);
            // Seen from the neighbour, this tile lies on the opposite side, four steps around the
            // eight: side 0 becomes 4 and side 6 becomes 2.
            ConnectExtLinks(neighbours[j], tile, (side + 4) & 7);
            ConnectExtOffMeshLinks(tile, neighbours[j], side);
            ConnectExtOffMeshLinks(neighbours[j], tile, (side + 4) & 7);
        }
    }
}

// Looks up the slot by reference and refuses an outdated salt or an empty slot. Data the mesh does
// not own is handed back through the out parameters, while owned data is freed and reported as
// null with size 0.
NavStatus TiledNavMesh::RemoveTile(PolyRef ref, uint8_t** data, int* dataSize)
{
    if (ref == 0 || m_Tiles == nullptr)
        return kNavFailure | kNavInvalidParam;
    uint32_t salt, tileIndex, polyIndex;
    DecodePolyId(ref, salt, tileIndex, polyIndex);
    if (tileIndex >= static_cast<uint32_t>(m_MaxTiles))
        return kNavFailure | kNavInvalidParam;
    NavMeshTile* const tile = &m_Tiles[tileIndex];
    if (tile->salt != salt || tile->header == nullptr)
        return kNavFailure | kNavInvalidParam;

    DropRuntimeLinks(tile);
    // This header lies inside the tile's data block. The bucket and neighbour lookups below read
    // it, so they have to finish before the block is freed.
    const NavMeshTileHeader& header = *tile->header;
    const int h = ComputeTileHash(header.x, header.y, m_TileLutMask);
    NavMeshTile* previous = nullptr;
    for (NavMeshTile* at = m_PosLookup[h]; at != nullptr; previous = at, at = at->next)
    {
        if (at != tile)
            continue;
        if (previous == nullptr)
            m_PosLookup[h] = at->next;
        else
            previous->next = at->next;
        break;
    }

    NavMeshTile* neighbours[kMaxTilesPerCell];
    int count = GetTilesAt(header.x, header.y, neighbours, kMaxTilesPerCell);
    // Neighbours drop their links to this tile, which would otherwise lead into a slot that is
    // empty or later holds another tile.
    for (int j = 0; j < count; ++j)
        if (neighbours[j] != tile)
            UnconnectExtLinks(neighbours[j], tile);
    for (int side = 0; side < 8; ++side)
    {
        count = GetNeighbourTilesAt(header.x, header.y, side, neighbours, kMaxTilesPerCell);
        for (int j = 0; j < count; ++j)
            UnconnectExtLinks(neighbours[j], tile);
    }

    if ((tile->flags & kNavTileFreeData) != 0)
    {
        FreeWithLabel(tile->data, kMemNavigation);
        tile->data = nullptr;
        tile->dataSize = 0;
        if (data != nullptr)
            *data = nullptr;
        if (dataSize != nullptr)
            *dataSize = 0;
    }
    else
    {
        if (data != nullptr)
            *data = tile->data;
        if (dataSize != nullptr)
            *dataSize = tile->dataSize;
    }

    tile->header = nullptr;
    tile->flags = 0;
    tile->linksFreeList = kNavNullLink;
    tile->polys = nullptr;
    tile->verts = nullptr;
    tile->links = nullptr;
    tile->detailMeshes = nullptr;
    tile->detailVerts = nullptr;
    tile->detailTris = nullptr;
    tile->bvTree = nullptr;
    tile->offMeshCons = nullptr;

    // A new salt makes references to the removed tile fail. It wraps within its bits and skips 0:
    // with 15 bits, 32767 is followed by 1.
    tile->salt = (tile->salt + 1) & BitMask(m_SaltBits);
    if (tile->salt == 0)
        tile->salt = 1;
    tile->next = m_NextFree;
    m_NextFree = tile;
    --m_TileCount;
    return kNavSuccess;
}

NavStatus TiledNavMesh::LoadTileSet(const uint8_t* data, size_t size)
{
    NavMeshSetHeader header;
    const NavStatus status = ReadSetHeader(data, size, header);
    if (NavStatusFailed(status))
        return status;
    if (header.tileCount == 0)
    {
        m_TileCount = 0;
        return kNavSuccess;
    }
    // Runs before the walk because decoding the records needs the bit widths from the set's
    // params. The slot table gets as many entries as the set has records.
    const NavStatus init = Init(header.params, header.tileCount);
    if (NavStatusFailed(init))
        return init;

    SetRecordWalker walker(*this, data, size, header.tileCount);
    for (;;)
    {
        NavMeshSetTileHeader record;
        const uint8_t* tileData = nullptr;
        uint32_t tileIndex, salt;
        bool found = false;
        const NavStatus step = walker.NextStored(record, tileData, tileIndex, salt, found);
        if (NavStatusFailed(step))
            return step;
        if (!found)
            break;
        // A salt of 0 in slot 0 would make the tile's own reference 0, which stands for no tile.
        if (salt == 0)
            return DamagedSet("a tile record has a reference without salt");
        // The input is const, but a tile writes links into its block, so each tile gets its own
        // aligned copy that the mesh then owns. If AddTile fails, the copy is still ours to free.
        // A failure part way through leaves the tiles added before it in place.
        uint8_t* const copy = static_cast<uint8_t*>(NavAlloc(static_cast<size_t>(record.dataSize)));
        if (copy == nullptr)
            return kNavFailure | kNavOutOfMemory;
        std::memcpy(copy, tileData, static_cast<size_t>(record.dataSize));
        // Passing the stored reference puts the tile back into its original slot with its original
        // salt, so polygon references saved alongside the set stay usable.
        const NavStatus added = AddTile(copy, record.dataSize, kNavTileFreeData, record.tileRef, nullptr);
        if (NavStatusFailed(added))
        {
            FreeWithLabel(copy, kMemNavigation);
            return added;
        }
    }
    return kNavSuccess;
}

// Finds the first stored record whose reference names the slot. References are split with this
// mesh's bit widths, so the set has to use the same ones. The record returned points into data,
// and the outputs are untouched on failure.
NavStatus TiledNavMesh::FindSetRecord(const uint8_t* data, size_t size, int slot, const uint8_t*& record, int& recordSize) const
{
    NavMeshSetHeader header;
    const NavStatus status = ReadSetHeader(data, size, header);
    if (NavStatusFailed(status))
        return status;
    if (slot < 0 || slot >= m_MaxTiles)
        return kNavFailure;
    SetRecordWalker walker(*this, data, size, header.tileCount);
    for (;;)
    {
        NavMeshSetTileHeader tileHeader;
        const uint8_t* tileData = nullptr;
        uint32_t tileIndex, salt;
        bool found = false;
        const NavStatus step = walker.NextStored(tileHeader, tileData, tileIndex, salt, found);
        if (NavStatusFailed(step))
            return step;
        if (!found)
            break;
        if (tileIndex == static_cast<uint32_t>(slot))
        {
            record = tileData;
            recordSize = tileHeader.dataSize;
            return kNavSuccess;
        }
    }
    return kNavFailure;
}

NavStatus TiledNavMesh::RestoreTileFromSet(const uint8_t* data, size_t size, int slot)
{
    const uint8_t* record = nullptr;
    int recordSize = 0;
    const NavStatus found = FindSetRecord(data, size, slot, record, recordSize);
    if (NavStatusFailed(found))
        return found;

    uint8_t* const copy = static_cast<uint8_t*>(NavAlloc(static_cast<size_t>(recordSize)));
    if (copy == nullptr)
        return kNavFailure | kNavOutOfMemory;
    std::memcpy(copy, record, static_cast<size_t>(recordSize));
    // Everything that can be checked is checked on the copy while the live tile is still in place,
    // so a damaged record or a cell held by another slot does not cost the mesh its current tile.
    NavStatus status = ValidateNavMeshTileData(copy, recordSize);
    NavMeshTile* const live = &m_Tiles[slot];
    if (!NavStatusFailed(status))
    {
        const NavMeshTileHeader& header = *reinterpret_cast<const NavMeshTileHeader*>(copy);
        const NavMeshTile* const occupant = GetTileAt(header.x, header.y, header.layer);
        if (occupant != nullptr && occupant != live)
            status = kNavFailure;
    }
    if (NavStatusFailed(status))
    {
        FreeWithLabel(copy, kMemNavigation);
        return status;
    }

    if (live->header != nullptr)
        RemoveTile(GetTileRef(live), nullptr, nullptr);
    // The reference is taken after the removal, so it carries the new salt: a tile that had salt 4
    // comes back with 5, and references from before stay invalid. It also pins the tile to this
    // slot, where a reference of 0 would take whichever is first in the free list.
    status = AddTile(copy, recordSize, kNavTileFreeData, GetTileRef(live), nullptr);
    if (NavStatusFailed(status))
        FreeWithLabel(copy, kMemNavigation);
    return status;
}

NavMeshTile* TiledNavMesh::GetTileAt(int x, int y, int layer) const
{
    if (m_PosLookup == nullptr)
        return nullptr;
    // A bucket can hold tiles of several cells and layers, so all three coordinates are compared.
    for (NavMeshTile* tile = m_PosLookup[ComputeTileHash(x, y, m_TileLutMask)]; tile != nullptr; tile = tile->next)
    {
        if (tile->header != nullptr && tile->header->x == x && tile->header->y == y && tile->header->layer == layer)
            return tile;
    }
    return nullptr;
}

int TiledNavMesh::GetTilesAt(int x, int y, NavMeshTile** tiles, int capacity) const
{
    if (m_PosLookup == nullptr)
        return 0;
    int count = 0;
    for (NavMeshTile* tile = m_PosLookup[ComputeTileHash(x, y, m_TileLutMask)]; tile != nullptr; tile = tile->next)
    {
        // Tiles beyond capacity are left out and not counted, so the result never exceeds the
        // array size.
        if (tile->header != nullptr && tile->header->x == x && tile->header->y == y && count < capacity)
            tiles[count++] = tile;
    }
    return count;
}

int TiledNavMesh::GetNeighbourTilesAt(int x, int y, int side, NavMeshTile** tiles, int capacity) const
{
    // Sides run around the cell starting at +x, with odd numbers for the diagonals: side 3 of cell
    // (5, 5) is (4, 6). LinkTile relies on opposite sides being four apart.
    static const int kDx[8] = {1, 1, 0, -1, -1, -1, 0, 1};
    static const int kDy[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    if (side < 0 || side > 7)
        return 0;
    // Added as unsigned so that a coordinate at the edge of the int range wraps instead of
    // overflowing, which would be undefined for signed values.
    return GetTilesAt(static_cast<int>(static_cast<uint32_t>(x) + static_cast<uint32_t>(kDx[side])),
                      static_cast<int>(static_cast<uint32_t>(y) + static_cast<uint32_t>(kDy[side])), tiles, capacity);
}

// Uses the x and z components; the height in pos[1] plays no part. With origin 0 and width 10, 25
// falls in cell 2 and -5 in cell -1, where plain truncation would give 0.
void TiledNavMesh::CalcTileLoc(const float* pos, int& x, int& y) const
{
    x = FloorToTileIndex((pos[0] - m_Orig[0]) / m_TileWidth);
    y = FloorToTileIndex((pos[2] - m_Orig[2]) / m_TileHeight);
}

// Ignores the polygon part and compares only the salt. A reference made from an empty slot
// therefore returns that slot, whose header is null.
NavMeshTile* TiledNavMesh::GetTileByRef(PolyRef ref) const
{
    if (ref == 0 || m_Tiles == nullptr)
        return nullptr;
    uint32_t salt, tileIndex, polyIndex;
    DecodePolyId(ref, salt, tileIndex, polyIndex);
    if (tileIndex >= static_cast<uint32_t>(m_MaxTiles) || m_Tiles[tileIndex].salt != salt)
        return nullptr;
    return &m_Tiles[tileIndex];
}

// Checks salt, slot, header and polygon index before touching the polygon array. Both outputs are
// set only on success, and a reference of 0 gives a plain failure without kNavInvalidParam.
NavStatus TiledNavMesh::GetTileAndPolyByRef(PolyRef ref, const NavMeshTile*& tile, const NavMeshPoly*& poly) const
{
    if (ref == 0)
        return kNavFailure;
    uint32_t salt, tileIndex, polyIndex;
    DecodePolyId(ref, salt, tileIndex, polyIndex);
    if (m_Tiles == nullptr || tileIndex >= static_cast<uint32_t>(m_MaxTiles))
        return kNavFailure | kNavInvalidParam;
    const NavMeshTile& slot = m_Tiles[tileIndex];
    if (slot.salt != salt || slot.header == nullptr || polyIndex >= static_cast<uint32_t>(slot.header->polyCount))
        return kNavFailure | kNavInvalidParam;
    tile = &slot;
    poly = &slot.polys[polyIndex];
    return kNavSuccess;
}

// Skips every check, so the reference must be known to be valid for this mesh at this moment, for
// instance through IsValidPolyRef. Otherwise the slot or polygon index may read outside its array.
void TiledNavMesh::GetTileAndPolyByRefUnsafe(PolyRef ref, const NavMeshTile*& tile, const NavMeshPoly*& poly) const
{
    uint32_t salt, tileIndex, polyIndex;
    DecodePolyId(ref, salt, tileIndex, polyIndex);
    tile = &m_Tiles[tileIndex];
    poly = &m_Tiles[tileIndex].polys[polyIndex];
}

bool TiledNavMesh::IsValidPolyRef(PolyRef ref) const
{
    const NavMeshTile* tile = nullptr;
    const NavMeshPoly* poly = nullptr;
    return !NavStatusFailed(GetTileAndPolyByRef(ref, tile, poly));
}

bool TiledNavMesh::GetOffMeshConnectionByRef(PolyRef ref, OffMeshConnection*& connection, NavMeshPoly*& poly) const
{
    const NavMeshTile* tile = nullptr;
    const NavMeshPoly* found = nullptr;
    if (NavStatusFailed(GetTileAndPolyByRef(ref, tile, found)) || found->GetType() != kPolyTypeOffMeshConnection)
        return false;
    // Off-mesh polygons are numbered from offMeshBase in the same order as the connections: with
    // base 40, polygon 42 belongs to connection 2. The range check rejects a polygon without a
    // matching entry.
    const int index = static_cast<int>(found - tile->polys) - tile->header->offMeshBase;
    if (index < 0 || index >= tile->header->offMeshConCount)
        return false;
    connection = &tile->offMeshCons[index];
    poly = const_cast<NavMeshPoly*>(found);
    return true;
}
