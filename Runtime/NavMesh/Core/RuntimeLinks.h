#pragma once

#include <cstdint>

#include "Runtime/NavMesh/Core/NavMeshTypes.h"

// Off-mesh connections made while the game runs: they live beside the tile data, one record per
// tile slot, in pools that grow by doubling.

struct RuntimeOffMeshConnection
{
    float start[3];
    float end[3];
    float rad;
    float costOverride; // -1: none
    uint16_t poly;
    uint8_t bidirectional;
    uint8_t side; // direction of the end tile, 0xff: the same tile
    uint32_t userId;
    int32_t firstLink;
    float snappedStart[3];
    float snappedEnd[3];
    uint16_t linkType;
    uint32_t areaFlags;
    uint8_t area;
    int32_t next;
};

// A pool of items chained through their `next` field; -1 ends a chain.
template<class T>
struct RuntimePool
{
    int32_t freeHead = -1;
    int32_t capacity = 0;
    T* items = nullptr;
};

struct TileRuntimeLinks
{
    int32_t polyCount = 0;
    int32_t* polyFirstLink = nullptr;
    RuntimePool<NavMeshLink> links;
    RuntimePool<RuntimeOffMeshConnection> connections;
    int32_t connectionList = -1;
};

// The change stamp after one more change: it never becomes 0.
inline uint32_t NextNavChangeStamp(uint32_t stamp)
{
    const uint32_t next = stamp + 1u;
    return next == 0 ? 1u : next;
}

int32_t RuntimeNextOf(const NavMeshLink& link);
int32_t RuntimeNextOf(const RuntimeOffMeshConnection& connection);
void SetRuntimeNext(NavMeshLink& link, int32_t next);
void SetRuntimeNext(RuntimeOffMeshConnection& connection, int32_t next);

// Pool operations; taking fails (-1) only when the pool cannot grow.
template<class T> bool ReserveRuntimeItems(RuntimePool<T>& pool, int count);
template<class T> int32_t TakeRuntimeItem(RuntimePool<T>& pool);
template<class T> void ReleaseRuntimeItem(RuntimePool<T>& pool, int32_t index);
template<class T> void ResetRuntimePool(RuntimePool<T>& pool);
template<class T> void FreeRuntimePool(RuntimePool<T>& pool);
