/*
 * Declares the storage and lookups of a tiled navigation mesh: slots that point at loaded tile
 * data, and references that pack a salt, a slot and a polygon index into one number. A mesh comes
 * from Create, is filled through Init or LoadTileSet, and is then read by slot, by cell or by
 * reference. Baked links live in the tiles' own arrays, while run-time links sit in a table
 * indexed by the same slot number. The bit widths of a reference are members, so a reference has
 * meaning only together with the mesh that made it.
 */
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/NavMesh/Core/NavMeshTypes.h"
#include "Runtime/NavMesh/Core/RuntimeLinks.h"

// One tile slot: the tile's data block and the arrays inside it, or nothing when free.
struct NavMeshTile
{
    uint32_t salt = 0;
    uint32_t linksFreeList = kNavNullLink;
    // Null while the slot holds no tile. NavMesh::Create and HeightMeshQuery::GetHeight test it
    // before they read through it, and other readers of a slot need the same test.
    NavMeshTileHeader* header = nullptr;
    // A polygon's index is its distance from this pointer, as GetHeight computes it, so a polygon
    // pointer may only be paired with the tile whose array it lies in.
    NavMeshPoly* polys = nullptr;
    // Three floats per vertex; a polygon's vertex index is multiplied by 3 to reach its x.
    float* verts = nullptr;
    NavMeshLink* links = nullptr;
    // Indexed by polygon index, but only up to the header's detailMeshCount, which GetHeight
    // checks before use.
    NavMeshPolyDetail* detailMeshes = nullptr;
    float* detailVerts = nullptr;
    // Four values per triangle, the first three being corner indices. An index below the polygon's
    // vertCount names one of its own vertices, a higher one an entry of detailVerts.
    uint16_t* detailTris = nullptr;
    NavMeshBVNode* bvTree = nullptr;
    OffMeshConnection* offMeshCons = nullptr;
    uint8_t* data = nullptr;
    int32_t dataSize = 0;
    int32_t flags = 0;
    NavMeshTile* next = nullptr;
};

// The run-time navigation mesh: a fixed table of tile slots, a hash from tile cell to tiles, and
// the polygon references (salt, slot, polygon) through which navigation names a polygon.
class TiledNavMesh
{
public:
    static constexpr int kMaxTilesPerCell = 32;
    static constexpr int kMaxConnectingPolys = 4;
    static constexpr int kMaxNearestCandidates = 128;

    TiledNavMesh() = default;
    ~TiledNavMesh();
    // The tables are held by raw pointers, so a member-wise copy would leave two meshes pointing
    // at the same tiles.
    TiledNavMesh(const TiledNavMesh&) = delete;
    TiledNavMesh& operator=(const TiledNavMesh&) = delete;

    static OwnedPtr<TiledNavMesh, kMemNavigation> Create();

    NavStatus Init(const NavMeshParams& params, int maxTiles);
    // NavMesh::Create calls this on a newly created mesh and throws the mesh away when the status
    // is a failure.
    NavStatus LoadTileSet(const uint8_t* data, size_t size);
    NavStatus RestoreTileFromSet(const uint8_t* data, size_t size, int slot);

    NavStatus AddTile(uint8_t* data, int dataSize, int flags, PolyRef lastRef, PolyRef* result);
    NavStatus RemoveTile(PolyRef ref, uint8_t** data, int* dataSize);

    // No range check: slot must lie in 0 to GetMaxTiles() - 1, and the table must exist.
    NavMeshTile* GetTile(int slot) { return &m_Tiles[slot]; }
    const NavMeshTile* GetTile(int slot) const { return &m_Tiles[slot]; }
    // Can be 0 even after a successful load, so test it before asking for slot 0.
    int GetMaxTiles() const { return m_MaxTiles; }
    int GetTileCount() const { return m_TileCount; }
    PolyRef GetTileRef(const NavMeshTile* tile) const;
    PolyRef GetPolyRefBase(const NavMeshTile* tile) const { return GetTileRef(tile); }
    NavMeshTile* GetTileAt(int x, int y, int layer) const;
    int GetTilesAt(int x, int y, NavMeshTile** tiles, int capacity) const;
    int GetNeighbourTilesAt(int x, int y, int side, NavMeshTile** tiles, int capacity) const;
    void CalcTileLoc(const float* pos, int& x, int& y) const;
    NavMeshTile* GetTileByRef(PolyRef ref) const;
    NavStatus GetTileAndPolyByRef(PolyRef ref, const NavMeshTile*& tile, const NavMeshPoly*& poly) const;
    // There is no status to return, so a caller cannot learn here that a reference is stale;
    // GetTileAndPolyByRef is the form that can report it.
    void GetTileAndPolyByRefUnsafe(PolyRef ref, const NavMeshTile*& tile, const NavMeshPoly*& poly) const;
    bool IsValidPolyRef(PolyRef ref) const;
    bool GetOffMeshConnectionByRef(PolyRef ref, OffMeshConnection*& connection, NavMeshPoly*& poly) const;

    // Off-mesh connections made at run time, and the state of baked ones.
    PolyRef AddOffMeshLink(const float* start, const float* end, uint32_t userId, int bidirectional, uint8_t area);
    void RemoveOffMeshLink(PolyRef ref);
    void ResetOffMeshLinks();
    NavStatus SetOffMeshLinkActivated(PolyRef ref, int activated);
    NavStatus SetOffMeshLinkCostOverride(PolyRef ref, float cost);
    NavStatus SetOffMeshLinkUserId(PolyRef ref, uint32_t userId);
    NavStatus GetOffMeshLinkUserId(PolyRef ref, uint32_t& userId) const;
    bool GetOffMeshLinkInfo(PolyRef ref, uint32_t& userId, uint16_t& linkType, int& activated) const;
    NavStatus GetOffMeshConnectionPolyEndPoints(PolyRef previous, PolyRef ref, float* start, float* end) const;
    bool IsOffMeshLinkConnected(PolyRef polyRef, PolyRef ref) const;
    const RuntimeOffMeshConnection* GetRuntimeConnection(PolyRef ref) const;
    const NavMeshLink* GetFirstRuntimeLink(PolyRef ref) const;
    const NavMeshLink* GetNextRuntimeLink(PolyRef ref, const NavMeshLink* link) const;
    const TileRuntimeLinks& GetRuntimeLinks(int slot) const { return m_RuntimeLinks[slot]; }
    uint32_t GetChangeStamp() const { return m_ChangeStamp; }

    uint32_t GetSaltBits() const { return m_SaltBits; }
    uint32_t GetTileBits() const { return m_TileBits; }
    uint32_t GetPolyBits() const { return m_PolyBits; }
    int GetTileLutSize() const { return m_TileLutSize; }

    PolyRef EncodePolyId(uint32_t salt, uint32_t tileIndex, uint32_t polyIndex) const;
    void DecodePolyId(PolyRef ref, uint32_t& salt, uint32_t& tileIndex, uint32_t& polyIndex) const;
    // The polygon index occupies the low m_PolyBits bits. With 12 bits the mask is 0xfff, so
    // 0x5003 gives polygon 3. Shifting a 32-bit value by 32 is undefined in C++, hence the
    // separate case for full width.
    uint32_t PolyIndexOf(PolyRef ref) const { return m_PolyBits >= 32 ? ref : ref & ((1u << m_PolyBits) - 1u); }

    // Per-tile searches that linking and the queries share.
    int QueryPolygonsInTile(const NavMeshTile* tile, const float* qmin, const float* qmax, PolyRef* polys, int capacity) const;
    PolyRef FindNearestPolyInTile(const NavMeshTile* tile, const float* center, const float* extents, float* nearestPt) const;
    void ClosestPointOnPolyInTile(const NavMeshTile* tile, int polyIndex, const float* pos, float* closest) const;
    int FindConnectingPolys(const float* va, const float* vb, const NavMeshTile* tile, int side, PolyRef* refs,
                            float* ranges, int capacity) const;

private:
    void ReleaseTables();
    NavStatus TakeSlot(PolyRef lastRef, NavMeshTile*& slot);
    NavStatus FindSetRecord(const uint8_t* data, size_t size, int slot, const uint8_t*& record, int& recordSize) const;
    void LinkTile(NavMeshTile* tile);
    void PrepareRuntimeLinks(int slot, int32_t* polyFirstLink, int polyCount);
    void DropRuntimeLinks(NavMeshTile* tile);
    RuntimeOffMeshConnection* FindRuntimeConnection(PolyRef ref, int* slot) const;
    void PushRuntimeLink(TileRuntimeLinks& record, int32_t& head, int32_t index, PolyRef ref, uint8_t edge, uint8_t side);
    void RemoveRuntimeLinksTo(PolyRef target, PolyRef connectionRef);

    // Linking (links live in each tile's own link array).
    uint32_t AllocLink(NavMeshTile* tile) const;
    // These link functions can be const because they change the tile passed in, not a member of
    // the mesh.
    void FreeLink(NavMeshTile* tile, uint32_t link) const;
    void PushLink(NavMeshTile* tile, NavMeshPoly& poly, PolyRef ref, uint8_t edge, uint8_t side, uint8_t bmin, uint8_t bmax) const;
    void ConnectIntLinks(NavMeshTile* tile);
    void BaseOffMeshLinks(NavMeshTile* tile);
    void ConnectExtLinks(NavMeshTile* tile, NavMeshTile* target, int side);
    void ConnectExtOffMeshLinks(NavMeshTile* tile, NavMeshTile* target, int side);
    void UnconnectExtLinks(NavMeshTile* tile, NavMeshTile* target);

    float m_Orig[3] = {0.0f, 0.0f, 0.0f};
    float m_TileWidth = 0.0f;
    float m_TileHeight = 0.0f;
    int m_MaxTiles = 0;
    int m_TileLutSize = 0;
    int m_TileLutMask = 0;
    int m_TileCount = 0;
    NavMeshTile** m_PosLookup = nullptr;
    NavMeshTile* m_NextFree = nullptr;
    NavMeshTile* m_Tiles = nullptr;
    uint32_t m_SaltBits = 0;
    uint32_t m_TileBits = 0;
    uint32_t m_PolyBits = 0;
    // Runs parallel to m_Tiles: GetRuntimeLinks takes the same slot number as GetTile and checks
    // it no more than GetTile does.
    TileRuntimeLinks* m_RuntimeLinks = nullptr;
    // Starts at 1, so a reader that keeps 0 for "nothing seen yet" finds a difference on its first
    // comparison.
    uint32_t m_ChangeStamp = 1;
};
