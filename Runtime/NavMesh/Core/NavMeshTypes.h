/*
 * Defines the vocabulary shared by navigation code: status words made of an outcome bit plus
 * detail bits, and fixed-size records that are read straight out of a data block by casting. A
 * tile is one NavMeshTileHeader followed by arrays whose lengths its counts give, and the records
 * refer to each other by index, not by pointer. Changing a field therefore changes the data
 * format.
 */
#pragma once

#include <cstdint>

// Status words, references and the byte records of navigation tiles and tile sets. Every record
// here is the exact little-endian layout of the data: sizes are pinned below.

typedef uint32_t NavStatus;

// Outcome bits sit at the top and details are or'ed in below, so a success can carry a warning:
// kNavSuccess | kNavBufferTooSmall is 0x40000010, a usable but truncated result.
enum NavStatusBits : uint32_t
{
    kNavFailure = 0x80000000u,
    kNavSuccess = 0x40000000u,
    kNavInProgress = 0x20000000u,
    kNavStatusDetailMask = 0x00ffffffu,
    kNavWrongMagic = 0x1u,
    kNavWrongVersion = 0x2u,
    kNavOutOfMemory = 0x4u,
    kNavInvalidParam = 0x8u,
    kNavBufferTooSmall = 0x10u,
    kNavOutOfNodes = 0x20u,
    kNavPartialResult = 0x40u
};

// Not the opposite of NavStatusSucceeded: a status holding only kNavInProgress makes both return
// false.
inline bool NavStatusFailed(NavStatus status) { return (status & kNavFailure) != 0; }
inline bool NavStatusSucceeded(NavStatus status) { return (status & kNavSuccess) != 0; }

typedef uint32_t PolyRef;

inline constexpr uint32_t kNavMeshMagic = 0x444e4156u;    // "VAND"
inline constexpr int32_t kNavMeshVersion = 13;
inline constexpr uint32_t kNavMeshSetMagic = 0x4d534554u; // "TESM"
inline constexpr int32_t kNavMeshSetVersion = 1;

// Sizes the arrays inside NavMeshPoly, so changing it changes that record's size and trips its
// assertion below.
inline constexpr int kNavMeshMaxPolyVerts = 6;
inline constexpr uint32_t kNavNullLink = 0xffffffffu;
// Top bit of a neis entry. It leaves 15 bits for internal neighbours.
inline constexpr uint16_t kNavExternalLink = 0x8000;
inline constexpr uint8_t kNavSameTileSide = 0xff;
inline constexpr uint8_t kNavOffMeshEdge = 0xff;
inline constexpr uint32_t kNavTileFreeData = 1;      // tile flag: the mesh owns the block
inline constexpr uint32_t kNavTileHeightMesh = 1;    // header flag: detail arrays are a height mesh
inline constexpr uint8_t kOffMeshConBidirectional = 1;

enum NavMeshPolyType : uint8_t
{
    kPolyTypeGround = 0,
    kPolyTypeOffMeshConnection = 1
};

struct NavMeshParams
{
    float orig[3];
    float tileWidth;
    float tileHeight;
    int32_t maxTiles;
    int32_t maxPolys;
};

struct NavMeshSetHeader
{
    uint32_t magic;
    int32_t version;
    int32_t tileCount;
    NavMeshParams params;
};

struct NavMeshSetTileHeader
{
    PolyRef tileRef;
    int32_t dataSize;
};

struct NavMeshTileHeader
{
    uint32_t magic;
    int32_t version;
    int32_t x;
    int32_t y;
    int32_t layer;
    uint32_t userId;
    int32_t polyCount;
    int32_t vertCount;
    int32_t maxLinkCount;
    int32_t detailMeshCount;
    int32_t detailVertCount;
    int32_t detailTriCount;
    int32_t bvNodeCount;
    int32_t offMeshConCount;
    int32_t offMeshBase;
    uint32_t flags;
    float walkableHeight;
    float walkableRadius;
    float walkableClimb;
    float bmin[3];
    float bmax[3];
    float bvQuantFactor;
};

// Only the first vertCount entries of verts and neis are in use. Entry j of neis belongs to the
// edge that starts at corner j.
struct NavMeshPoly
{
    uint32_t firstLink;
    uint16_t verts[kNavMeshMaxPolyVerts];
    uint16_t neis[kNavMeshMaxPolyVerts];
    uint32_t flags;
    uint8_t vertCount;
    // Area in the low six bits, type in the top two: area 5 with type 1 is stored as 0x45.
    uint8_t areaAndType;
    uint16_t reserved;

    uint8_t GetArea() const { return areaAndType & 0x3f; }
    NavMeshPolyType GetType() const { return static_cast<NavMeshPolyType>(areaAndType >> 6); }
    // Keeps the type bits. An area above 63 loses its high bits, so 70 is stored as 6.
    void SetArea(uint8_t area) { areaAndType = static_cast<uint8_t>((areaAndType & 0xc0) | (area & 0x3f)); }
    void SetType(NavMeshPolyType type) { areaAndType = static_cast<uint8_t>((areaAndType & 0x3f) | (type << 6)); }
};

struct NavMeshLink
{
    PolyRef ref;
    uint32_t next;
    uint8_t edge;
    uint8_t side;
    uint8_t bmin;
    uint8_t bmax;
};

struct NavMeshPolyDetail
{
    // Bases index the tile-wide detail arrays. Triangle bases count whole triangles of four values
    // each.
    uint32_t vertBase;
    uint32_t triBase;
    uint16_t vertCount;
    uint16_t triCount;
};

struct NavMeshBVNode
{
    uint16_t bmin[3];
    uint16_t bmax[3];
    // Zero or more is the polygon index of a leaf; a negative value is the distance to skip
    // forward when the node's subtree is passed over.
    int32_t i;
};

struct OffMeshConnection
{
    float pos[6];
    float rad;
    float costOverride;
    uint16_t poly;
    uint8_t flags;
    uint8_t side;
    uint32_t userId;
};

// These stop the build if padding or a changed field would shift the records away from the stored
// data.
static_assert(sizeof(NavMeshParams) == 28);
static_assert(sizeof(NavMeshSetHeader) == 40);
static_assert(sizeof(NavMeshSetTileHeader) == 8);
static_assert(sizeof(NavMeshTileHeader) == 104);
static_assert(sizeof(NavMeshPoly) == 36);
static_assert(sizeof(NavMeshLink) == 12);
static_assert(sizeof(NavMeshPolyDetail) == 12);
static_assert(sizeof(NavMeshBVNode) == 16);
static_assert(sizeof(OffMeshConnection) == 40);

// Area mask of an area: areas of 32 and above have no bit and pass no filter.
inline uint32_t NavAreaFlags(uint32_t area) { return area < 32 ? (1u << area) : 0u; }
