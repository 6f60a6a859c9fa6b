/*
 * Times path finding and nearest-polygon lookups on a walled mesh, and a bare breadth-first walk
 * over the same links as a yardstick. Two meshes, one with trees and one without, are built once
 * and shared by the benchmarks together with a fixed list of points, read as start and goal pairs.
 * The path query and the breadth-first walk use the same pairs in the same order, so their node
 * counts can be set side by side.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/NavMesh/Core/NavMeshQuery.h"
#include "Runtime/NavMesh/Core/TiledNavMesh.h"
#include "Runtime/Threads/Thread.h"
#include "WalledTileSet.h"
#include "bench/Support/EngineMemory.h"

// Path queries on a 64 × 64-cell mesh of 8 × 8 tiles crossed by walls with gaps (two nearest
// polygon searches, a sliced search run to its end, finalising and the straight path) beside a
// plain breadth-first search over the same polygon links; and the nearest-polygon search over
// the same tiles with and without their trees. Per query: time, and nodes expanded.
namespace
{
constexpr int kPairs = 64;

bool QueryWalls(int x, int z)
{
    // The gap depends on nothing but the cell, so the mesh and the point picker below get the same
    // answer for it. The products wrap in unsigned arithmetic, which is well defined. For cell (3,
    // 0), h is 221568279, h >> 7 is 1731002 and the remainder by 6 is 2: no gap, and since 3 % 6
    // == 3 the cell is wall.
    const uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(z) * 19349663u;
    const bool gap = (h >> 7) % 6 == 0;
    return !gap && (x % 6 == 3 || z % 6 == 3);
}

struct WalledMesh
{
    explicit WalledMesh(bool trees)
    {
        const std::vector<uint8_t> set = WalledTileSet(QueryWalls, trees);
        mesh.LoadTileSet(set.data(), set.size());
        query = NavMeshQuery::Create(&mesh, 2048);

        // A fixed seed gives both meshes the same points and makes runs repeatable. Draws that
        // land on a wall are thrown away until 128 points stand; points 2i and 2i + 1 form pair i.
        // Each point is the middle of its cell: cell (10, 4) gives (10.5, 0.2, 4.5).
        std::mt19937 random(20261216);
        while (static_cast<int>(points.size()) < kPairs * 2)
        {
            const int x = static_cast<int>(random() % kCellsAcross);
            const int z = static_cast<int>(random() % kCellsAcross);
            if (!QueryWalls(x, z))
                points.push_back({static_cast<float>(x) + 0.5f, 0.2f, static_cast<float>(z) + 0.5f});
        }
    }

    struct Point
    {
        float p[3];
    };

    // Declared before the query that was given its address: members are destroyed in reverse
    // order, so the query goes first.
    TiledNavMesh mesh;
    NavMeshQueryPtr query;
    std::vector<Point> points;
};

// The first call builds both meshes whichever one is asked for, after the engine memory is up.
// Callers fetch their mesh before the timed loop, so neither build is measured.
WalledMesh& Mesh(bool trees)
{
    StartEngineMemory();
    static WalledMesh withTrees(true);
    static WalledMesh withoutTrees(false);
    return trees ? withTrees : withoutTrees;
}

const float kExtents[3] = {2.0f, 2.0f, 2.0f};

void BM_PathQuery(benchmark::State& state)
{
    WalledMesh& m = Mesh(true);
    const QueryFilter filter;
    PolyRef path[256];
    float corners[256 * 3];
    int64_t expanded = 0;
    int pair = 0;
    for (auto _ : state)
    {
        const float* a = m.points[pair * 2].p;
        const float* b = m.points[pair * 2 + 1].p;
        pair = (pair + 1) % kPairs;
        PolyRef startRef = 0, endRef = 0;
        float startPos[3], endPos[3];
        m.query->FindNearestPoly(a, kExtents, &filter, &startRef, startPos);
        m.query->FindNearestPoly(b, kExtents, &filter, &endRef, endPos);
        // Works on the references and positions the two lookups just wrote, so it has to follow
        // them.
        m.query->InitSlicedFindPath(startRef, endRef, startPos, endPos, &filter);
        int iterations = 0;
        // One call with a budget of 1,048,576 iterations, in place of slices spread over frames;
        // the number actually used comes back and is summed for the node counter.
        m.query->UpdateSlicedFindPath(1 << 20, &iterations);
        expanded += iterations;
        int count = 0;
        // The limit of 256 matches the size of path here, and that of corners, at three floats
        // each, in the next call. The count written here tells the straight path how much of path
        // is filled.
        m.query->FinalizeSlicedFindPath(path, &count, 256);
        int cornerCount = 0;
        m.query->FindStraightPath(startPos, endPos, path, count, corners, nullptr, nullptr, &cornerCount, 256);
        benchmark::DoNotOptimize(cornerCount);
    }
    state.counters["nodes"] = benchmark::Counter(static_cast<double>(expanded), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PathQuery);

// The plain search over the same links: one node per polygon, no costs, no portals.
class LinkBreadthFirst
{
public:
    explicit LinkBreadthFirst(const TiledNavMesh& mesh) : m_Mesh(mesh)
    {
        // Flattens the mesh's linked lists into two arrays: the neighbours of index i lie in
        // m_Neighbours from m_Offsets[i] up to m_Offsets[i + 1]. This relies on polygons being
        // visited in ascending index order, since each one records only where its own run ends.
        m_PolysPerTile = 1 << mesh.GetPolyBits();
        const size_t count = static_cast<size_t>(mesh.GetMaxTiles()) * static_cast<size_t>(m_PolysPerTile);
        m_Seen.assign(count, 0);
        m_Queue.resize(count);
        m_Offsets.assign(count + 1, 0);
        for (int slot = 0; slot < mesh.GetMaxTiles(); ++slot)
        {
            const NavMeshTile* tile = mesh.GetTile(slot);
            for (int p = 0; tile->header != nullptr && p < tile->header->polyCount; ++p)
            {
                for (uint32_t k = tile->polys[p].firstLink; k != kNavNullLink; k = tile->links[k].next)
                    m_Neighbours.push_back(Index(tile->links[k].ref));
                m_Offsets[Index(mesh.GetPolyRefBase(tile) | static_cast<PolyRef>(p)) + 1] = m_Neighbours.size();
            }
        }
        // Indices without a polygon still hold 0 and take over the previous end, which makes their
        // range empty. With four indices and polygons 0 and 1 having 3 and 2 links, 0, 3, 5, 0, 0
        // becomes 0, 3, 5, 5, 5.
        for (size_t i = 1; i < m_Offsets.size(); ++i)
            if (m_Offsets[i] < m_Offsets[i - 1])
                m_Offsets[i] = m_Offsets[i - 1];
    }

    // Polygons taken from the queue until the goal, or all reachable ones.
    int Search(PolyRef start, PolyRef goal)
    {
        // A new stamp makes every older mark stale at once, so m_Seen need not be cleared between
        // searches.
        ++m_Stamp;
        const uint32_t from = Index(start), to = Index(goal);
        size_t head = 0, tail = 0;
        m_Queue[tail++] = from;
        m_Seen[from] = m_Stamp;
        while (head < tail)
        {
            const uint32_t current = m_Queue[head++];
            if (current == to)
                break;
            for (size_t k = m_Offsets[current]; k < m_Offsets[current + 1]; ++k)
            {
                const uint32_t next = m_Neighbours[k];
                if (m_Seen[next] != m_Stamp)
                {
                    // Marked when queued, not when taken, so an index enters the queue at most
                    // once per search and the queue, sized for all indices, cannot overrun.
                    m_Seen[next] = m_Stamp;
                    m_Queue[tail++] = next;
                }
            }
        }
        // Counts the goal as well: a search whose start is its goal returns 1.
        return static_cast<int>(head);
    }

private:
    // Packs tile and polygon into one dense array index and drops the salt. With 64 polygons per
    // tile, polygon 5 of tile 3 becomes 197.
    uint32_t Index(PolyRef ref) const
    {
        uint32_t salt, tile, poly;
        m_Mesh.DecodePolyId(ref, salt, tile, poly);
        return tile * static_cast<uint32_t>(m_PolysPerTile) + poly;
    }

    const TiledNavMesh& m_Mesh;
    int m_PolysPerTile = 0;
    uint32_t m_Stamp = 0;
    std::vector<uint32_t> m_Seen;
    std::vector<uint32_t> m_Queue;
    std::vector<size_t> m_Offsets;
    std::vector<uint32_t> m_Neighbours;
};

void BM_LinkBreadthFirst(benchmark::State& state)
{
    WalledMesh& m = Mesh(true);
    const QueryFilter filter;
    std::vector<PolyRef> refs;
    // References are looked up before the timed loop, in the order of the points, so pair i is the
    // one the path query uses and only the search is measured.
    for (const WalledMesh::Point& point : m.points)
    {
        PolyRef ref = 0;
        float nearest[3];
        m.query->FindNearestPoly(point.p, kExtents, &filter, &ref, nearest);
        refs.push_back(ref);
    }
    LinkBreadthFirst search(m.mesh);
    int64_t expanded = 0;
    int pair = 0;
    for (auto _ : state)
    {
        expanded += search.Search(refs[pair * 2], refs[pair * 2 + 1]);
        pair = (pair + 1) % kPairs;
    }
    state.counters["nodes"] = benchmark::Counter(static_cast<double>(expanded), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LinkBreadthFirst);

// The argument picks the mesh with or without trees. Each iteration looks up one point and moves
// on through all 128, so no single location decides the result.
void BM_NearestPoly(benchmark::State& state)
{
    WalledMesh& m = Mesh(state.range(0) != 0);
    const QueryFilter filter;
    int point = 0;
    for (auto _ : state)
    {
        PolyRef ref = 0;
        float nearest[3];
        m.query->FindNearestPoly(m.points[point].p, kExtents, &filter, &ref, nearest);
        benchmark::DoNotOptimize(ref);
        point = (point + 1) % (kPairs * 2);
    }
}
BENCHMARK(BM_NearestPoly)->ArgName("trees")->Arg(1)->Arg(0);
}
