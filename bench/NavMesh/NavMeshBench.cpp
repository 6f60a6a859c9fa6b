/*
 * Builds one navigation tile set in memory and times two passes over its bytes: loading them into
 * a fresh mesh, and a memcpy into a buffer allocated beforehand. Both benchmarks start the engine
 * memory first and then share the set, which is written on the first request and kept, so its
 * making stays outside the timed loops.
 */
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/NavMesh/Core/TiledNavMesh.h"
#include "Runtime/Threads/Thread.h"
#include "Tools/NavMeshTiles/NavMeshTileWriter.h"
#include "bench/Support/EngineMemory.h"

// Loading a 256-tile navigation set (tiles copied, checked and linked to their neighbours)
// beside a plain copy of the same bytes; both rates in bytes per second.
namespace
{
const std::vector<uint8_t>& LargeSet()
{
    static const std::vector<uint8_t> set = []
    {
        NavTileGridDef grid;
        grid.tileCells = 8;
        std::vector<NavTileDef> tiles;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
            {
                NavTileDef tile;
                tile.x = x;
                tile.y = y;
                tile.cellAreas.assign(64, 0);
                // One cell per tile is blocked, at an index that shifts with the tile: tile (3, 2)
                // blocks cell 5 and tile (15, 15) cell 30, so tiles side by side never have the
                // same layout.
                tile.cellAreas[(x + y) % 64] = kNavBlockedCell;
                tiles.push_back(tile);
            }
        return WriteNavMeshTileSet(grid, tiles);
    }();
    return set;
}

void BM_LoadTileSet(benchmark::State& state)
{
    StartEngineMemory();
    const std::vector<uint8_t>& set = LargeSet();
    for (auto _ : state)
    {
        // Constructed and destroyed inside the loop, so every load starts from an empty mesh and
        // the teardown is part of the measured time.
        TiledNavMesh mesh;
        const NavStatus status = mesh.LoadTileSet(set.data(), set.size());
        benchmark::DoNotOptimize(status);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(set.size()));
}
BENCHMARK(BM_LoadTileSet);

void BM_CopyTileSetBytes(benchmark::State& state)
{
    StartEngineMemory();
    const std::vector<uint8_t>& set = LargeSet();
    std::vector<uint8_t> copy(set.size());
    for (auto _ : state)
    {
        std::memcpy(copy.data(), set.data(), set.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(set.size()));
}
BENCHMARK(BM_CopyTileSetBytes);
}
