#pragma once

#include <cstdint>

#include "Runtime/Allocator/OwnedBlock.h"

// A uniform spatial hash of item ids over the ground plane, cleared and refilled every crowd
// update. Each item is entered in every cell its box touches; a full pool drops the rest.
class ProximityGrid
{
public:
    static constexpr int kMaxItems = 65535;
    static constexpr uint16_t kEmpty = 0xffff;

    // Direction bits of a query: the order in which rows and columns are visited.
    enum QueryDirection : uint8_t
    {
        kQueryNegativeX = 1,
        kQueryNegativeZ = 2
    };

    ProximityGrid() = default;
    ~ProximityGrid();
    ProximityGrid(const ProximityGrid&) = delete;
    ProximityGrid& operator=(const ProximityGrid&) = delete;

    // Room for poolSize items (at most 65535); false when memory is exhausted.
    bool Init(int poolSize);
    void Swap(ProximityGrid& other);
    void Clear(float cellSizeX, float cellSizeZ);
    void AddItem(uint16_t id, float minX, float minZ, float maxX, float maxZ);
    int QueryItems(float minX, float minZ, float maxX, float maxZ, uint16_t* ids, int maxIds, uint8_t direction) const;

    int GetPoolSize() const { return m_PoolSize; }
    int GetPoolHead() const { return m_PoolHead; }
    int GetBucketCount() const { return m_BucketCount; }
    const int32_t* GetBounds() const { return m_Bounds; }

    // The cell coordinate of a world coordinate: floor(v × inverse cell size), saturated to int32.
    static int32_t CellCoordinate(float v, float inverseCellSize);
    uint32_t HashCell(int32_t x, int32_t z) const;

private:
    struct Item
    {
        uint16_t id;
        uint16_t next;
        int16_t x;
        int16_t z;
    };

    void Release();
    void ResetBounds();

    float m_InvCellSizeX = 1.0f;
    float m_InvCellSizeZ = 1.0f;
    OwnedBlock<Item> m_Pool;
    int m_PoolHead = 0;
    int m_PoolSize = 0;
    OwnedBlock<uint16_t> m_Buckets;
    int m_BucketCount = 0;
    int32_t m_Bounds[4] = {0, 0, 0, 0};
};
