// The crowd's spatial hash.
#include "Runtime/NavMesh/Core/ProximityGrid.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "Runtime/Allocator/MemoryMacros.h"

static_assert(sizeof(int16_t) * 2 + sizeof(uint16_t) * 2 == 8, "8 bytes per pool item");

ProximityGrid::~ProximityGrid()
{
    Release();
}

void ProximityGrid::Release()
{
    m_Pool.reset();
    m_Buckets.reset();
    m_PoolSize = 0;
    m_PoolHead = 0;
    m_BucketCount = 0;
}

// Inverted on purpose: a query on an empty grid is clamped to x0 > x1 and visits no cell.
void ProximityGrid::ResetBounds()
{
    m_Bounds[0] = 65535;
    m_Bounds[1] = 65535;
    m_Bounds[2] = -65535;
    m_Bounds[3] = -65535;
}

bool ProximityGrid::Init(int poolSize)
{
    Release();
    if (poolSize > kMaxItems)
        poolSize = kMaxItems;
    if (poolSize < 1)
        poolSize = 1;
    // HashCell masks with the count minus 1, which needs a power of two; a pool of 100 gets 128
    // buckets.
    int buckets = 1;
    while (buckets < poolSize)
        buckets <<= 1;
    m_Buckets = TAMSO_MALLOC_OWNED_NULL(uint16_t, kMemNavigation, static_cast<size_t>(buckets), 16);
    m_Pool = TAMSO_MALLOC_OWNED_NULL(Item, kMemNavigation, static_cast<size_t>(poolSize), 16);
    if (m_Buckets == nullptr || m_Pool == nullptr)
    {
        Release();
        return false;
    }
    m_BucketCount = buckets;
    m_PoolSize = poolSize;
    m_PoolHead = 0;
    for (int i = 0; i < m_BucketCount; ++i)
        m_Buckets[i] = kEmpty;
    ResetBounds();
    m_InvCellSizeX = 1.0f;
    m_InvCellSizeZ = 1.0f;
    return true;
}

void ProximityGrid::Swap(ProximityGrid& other)
{
    std::swap(m_InvCellSizeX, other.m_InvCellSizeX);
    std::swap(m_InvCellSizeZ, other.m_InvCellSizeZ);
    std::swap(m_Pool, other.m_Pool);
    std::swap(m_PoolHead, other.m_PoolHead);
    std::swap(m_PoolSize, other.m_PoolSize);
    std::swap(m_Buckets, other.m_Buckets);
    std::swap(m_BucketCount, other.m_BucketCount);
    std::swap(m_Bounds, other.m_Bounds);
}

// Old pool items are not erased: with the chains empty and the head at 0 they are unreachable and
// get overwritten. Cell sizes must not be 0, as their inverses are stored.
void ProximityGrid::Clear(float cellSizeX, float cellSizeZ)
{
    for (int i = 0; i < m_BucketCount; ++i)
        m_Buckets[i] = kEmpty;
    m_PoolHead = 0;
    ResetBounds();
    m_InvCellSizeX = 1.0f / cellSizeX;
    m_InvCellSizeZ = 1.0f / cellSizeZ;
}

// Rounds down so that cells next to 0 stay distinct: with cell size 0.5, -0.2 gives cell -1 and
// 0.2 gives 0. Casting NaN or a value outside int32_t is undefined, so NaN becomes 0 and the rest
// is held at the limits.
int32_t ProximityGrid::CellCoordinate(float v, float inverseCellSize)
{
    const float cell = std::floor(v * inverseCellSize);
    if (!(cell == cell))
        return 0;
    if (cell <= -2147483648.0f)
        return INT32_MIN;
    if (cell >= 2147483648.0f)
        return INT32_MAX;
    return static_cast<int32_t>(cell);
}

// Different cells can share a bucket, which is why items carry their cell. With 128 buckets, cell
// (1, 1) gives 93 ^ 31 = 66.
uint32_t ProximityGrid::HashCell(int32_t x, int32_t z) const
{
    const uint32_t h = (static_cast<uint32_t>(x) * 73856093u) ^ (static_cast<uint32_t>(z) * 19349663u);
    return h & static_cast<uint32_t>(m_BucketCount - 1);
}

// Stores one item per cell the box touches, so 2 by 3 cells take 6 of the pool; once that is full
// the remaining cells are skipped without notice.
void ProximityGrid::AddItem(uint16_t id, float minX, float minZ, float maxX, float maxZ)
{
    if (m_Pool == nullptr)
        return;
    const int32_t x0 = CellCoordinate(minX, m_InvCellSizeX);
    const int32_t z0 = CellCoordinate(minZ, m_InvCellSizeZ);
    const int32_t x1 = CellCoordinate(maxX, m_InvCellSizeX);
    const int32_t z1 = CellCoordinate(maxZ, m_InvCellSizeZ);
    m_Bounds[0] = x0 < m_Bounds[0] ? x0 : m_Bounds[0];
    m_Bounds[1] = z0 < m_Bounds[1] ? z0 : m_Bounds[1];
    m_Bounds[2] = x1 > m_Bounds[2] ? x1 : m_Bounds[2];
    m_Bounds[3] = z1 > m_Bounds[3] ? z1 : m_Bounds[3];

    // The counters have 64 bits because z1 and x1 can be INT32_MAX, where a 32-bit one would
    // overflow.
    for (int64_t z = z0; z <= z1; ++z)
        for (int64_t x = x0; x <= x1; ++x)
        {
            if (m_PoolHead >= m_PoolSize)
                return;
            const uint32_t bucket = HashCell(static_cast<int32_t>(x), static_cast<int32_t>(z));
            const uint16_t index = static_cast<uint16_t>(m_PoolHead++);
            Item& item = m_Pool[index];
            item.id = id;
            item.next = m_Buckets[bucket];
            item.x = static_cast<int16_t>(x);
            item.z = static_cast<int16_t>(z);
            m_Buckets[bucket] = index;
        }
}

// Gathers ids by cell, not by exact box, so callers get near misses as well. The range is first
// clamped to the bounds of the added cells, which keeps a huge box from walking empty ones outside
// them.
int ProximityGrid::QueryItems(float minX, float minZ, float maxX, float maxZ, uint16_t* ids, int maxIds,
                              uint8_t direction) const
{
    if (m_Pool == nullptr || maxIds <= 0)
        return 0;
    int32_t x0 = CellCoordinate(minX, m_InvCellSizeX);
    int32_t z0 = CellCoordinate(minZ, m_InvCellSizeZ);
    int32_t x1 = CellCoordinate(maxX, m_InvCellSizeX);
    int32_t z1 = CellCoordinate(maxZ, m_InvCellSizeZ);
    x0 = x0 < m_Bounds[0] ? m_Bounds[0] : x0;
    z0 = z0 < m_Bounds[1] ? m_Bounds[1] : z0;
    x1 = x1 > m_Bounds[2] ? m_Bounds[2] : x1;
    z1 = z1 > m_Bounds[3] ? m_Bounds[3] : z1;

    int count = 0;
    // One AddItem call puts an id in a cell once, so a single cell needs no check for duplicates.
    if (x0 == x1 && z0 == z1)
    {
        const int16_t cx = static_cast<int16_t>(x0);
        const int16_t cz = static_cast<int16_t>(z0);
        for (uint16_t i = m_Buckets[HashCell(x0, z0)]; i != kEmpty && count < maxIds; i = m_Pool[i].next)
            if (m_Pool[i].x == cx && m_Pool[i].z == cz)
                ids[count++] = m_Pool[i].id;
        return count;
    }

    const bool negativeX = (direction & kQueryNegativeX) != 0;
    const bool negativeZ = (direction & kQueryNegativeZ) != 0;
    for (int64_t rz = z0; rz <= z1; ++rz)
    {
        // Mirrors the order: for z 2 to 5 the negative direction visits 5, 4, 3, 2. This decides
        // which ids are kept when maxIds runs out.
        const int32_t z = static_cast<int32_t>(negativeZ ? z1 - (rz - z0) : rz);
        for (int64_t rx = x0; rx <= x1; ++rx)
        {
            const int32_t x = static_cast<int32_t>(negativeX ? x1 - (rx - x0) : rx);
            // Narrowed just as AddItem stores it, so that the comparison holds for large cells
            // too.
            const int16_t cx = static_cast<int16_t>(x);
            const int16_t cz = static_cast<int16_t>(z);
            const int earlier = count;
            for (uint16_t i = m_Buckets[HashCell(x, z)]; i != kEmpty; i = m_Pool[i].next)
            {
                const Item& item = m_Pool[i];
                if (item.x != cx || item.z != cz)
                    continue;
                bool seen = false;
                // An item over several cells is met again in each of them; only ids from earlier
                // cells need checking.
                for (int k = 0; k < earlier && !seen; ++k)
                    seen = ids[k] == item.id;
                if (seen)
                    continue;
                ids[count++] = item.id;
                if (count >= maxIds)
                    return count;
            }
        }
    }
    return count;
}
