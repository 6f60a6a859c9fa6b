#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <chrono>
#include <vector>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/NavMesh/Core/Crowd.h"
#include "Runtime/NavMesh/Core/ObstacleAvoidance.h"
#include "Runtime/NavMesh/Core/TiledNavMesh.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Threads/ProcessorCount.h"
#include "Runtime/Threads/Thread.h"
#include "WalledTileSet.h"
#include "bench/Support/EngineMemory.h"

// Crowd::Update of walking agents on a 64 × 64-cell mesh of 8 × 8 tiles crossed by walls with
// gaps, with 0 and 3 workers in one run; the speed-up runs time both worker counts of one agent
// count back to back over the same scene. And the velocity sampling of one agent among six
// neighbours and four walls with a small and a large pattern.
namespace
{
// Path-search iterations an update: enough that the agents given new targets as they arrive get
// their paths within a few updates, so that the crowd keeps walking. At a budget of 100 a crowd
// of 1,000 agents would wait thousands of updates for its first paths.
constexpr int kPathIterationsPerUpdate = 5000;
// The warm-up ends when no agent waits for a path, or after this many updates.
constexpr int kMostWarmUpUpdates = 2000;

bool CrowdWalls(int x, int z)
{
    const uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(z) * 19349663u;
    const bool gap = (h >> 7) % 3 == 0;
    return !gap && (x % 16 == 8 || z % 16 == 8);
}

struct CrowdScene
{
    explicit CrowdScene(int agentCount)
    {
        const std::vector<uint8_t> set = WalledTileSet(CrowdWalls, true);
        mesh.LoadTileSet(set.data(), set.size());
        query = NavMeshQuery::Create(&mesh, 2048);
        crowd.Init(4, kPathIterationsPerUpdate);
        crowd.AttachNavMesh(&mesh, 0.5f);

        while (static_cast<int>(handles.size()) < agentCount)
        {
            const int x = static_cast<int>(Next() % kCellsAcross);
            const int z = static_cast<int>(Next() % kCellsAcross);
            if (CrowdWalls(x, z))
                continue;
            const float p[3] = {static_cast<float>(x) + 0.5f, 0.0f, static_cast<float>(z) + 0.5f};
            int handle = -1;
            if (crowd.AddAgent(handle, p, CrowdAgentParams()))
                handles.push_back(handle);
        }
        for (int& handle : handles)
            Retarget(handle);
        // Warm up: the requests are served and the agents under way.
        for (int i = 0; i < kMostWarmUpUpdates && WaitingForPaths() > 0; ++i)
            Step();
        for (int i = 0; i < 60; ++i)
            Step();
    }

    int WaitingForPaths() const
    {
        int waiting = 0;
        for (int i = 0; i < crowd.GetMoveRequestCount(); ++i)
        {
            const uint8_t request = crowd.GetMoveRequest(i).state;
            waiting += request == kMoveRequestRequesting || request == kMoveRequestWaitingForPath ? 1 : 0;
        }
        return waiting;
    }

    uint32_t Next()
    {
        random = random * 1664525u + 1013904223u;
        return random >> 8;
    }

    void Retarget(int& handle)
    {
        float target[3];
        PolyRef ref = 0;
        const int x = static_cast<int>(Next() % kCellsAcross);
        const int z = static_cast<int>(Next() % kCellsAcross);
        const float p[3] = {static_cast<float>(x) + 0.5f, 0.0f, static_cast<float>(z) + 0.5f};
        const float extents[3] = {2.0f, 2.0f, 2.0f};
        const QueryFilter filter;
        query->FindNearestPoly(p, extents, &filter, &ref, target);
        if (ref != 0)
            crowd.SetMoveTarget(handle, ref, target);
    }

    // One update; agents that have arrived get a new target, so all keep walking.
    void Step()
    {
        crowd.Update(1.0f / 30.0f, nullptr);
        if (++updates % 30 != 0)
            return;
        for (int& handle : handles)
            if (crowd.GetAgent(handle).remainingDistance < 1.0f)
                Retarget(handle);
    }

    TiledNavMesh mesh;
    NavMeshQueryPtr query;
    Crowd crowd;
    std::vector<int> handles;
    uint32_t random = 20261216u;
    int64_t updates = 0;
};

void BM_CrowdUpdate(benchmark::State& state)
{
    StartEngineMemory();
    const int agents = static_cast<int>(state.range(0));
    const int workers = static_cast<int>(state.range(1));
    CreateJobScheduler(workers + 1);
    {
        CrowdScene scene(agents);
        for (auto _ : state)
            scene.Step();
        state.counters["workers"] = GetJobScheduler()->GetWorkerCount();
        state.counters["cores"] = GetProcessorCount();
        state.counters["jobs"] = Crowd::ComputeJobCount(scene.crowd.GetActiveAgentCount(), GetJobScheduler()->GetWorkerCount());
        state.counters["waiting_for_paths"] = scene.WaitingForPaths();
    }
    DestroyJobScheduler();
}

// The speed-up needs the 0-worker time: the runs of one agent count are timed here in turn, in
// rounds of both worker counts over the same scene, and the medians of the rounds compared, so
// that a burst of load on a shared machine falls on a round rather than on one side.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_CrowdSpeedUp(benchmark::State& state)
{
    StartEngineMemory();
    const int agents = static_cast<int>(state.range(0));
    constexpr int kUpdates = 60;
    constexpr int kRounds = 5;
    std::vector<double> serial;
    std::vector<double> threaded;
    for (auto _ : state)
    {
        for (int round = 0; round < kRounds; ++round)
        {
            for (int pass = 0; pass < 2; ++pass)
            {
                CreateJobScheduler(pass == 0 ? 1 : 4);
                {
                    CrowdScene scene(agents);
                    const auto start = std::chrono::steady_clock::now();
                    for (int i = 0; i < kUpdates; ++i)
                        scene.Step();
                    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                    (pass == 0 ? serial : threaded).push_back(elapsed / kUpdates);
                }
                DestroyJobScheduler();
            }
        }
    }
    const double serialMedian = Median(serial);
    const double threadedMedian = Median(threaded);
    state.counters["ms_0_workers"] = serialMedian * 1000.0;
    state.counters["ms_3_workers"] = threadedMedian * 1000.0;
    state.counters["speed_up"] = threadedMedian > 0.0 ? serialMedian / threadedMedian : 0.0;
    state.counters["cores"] = GetProcessorCount();
}

void BM_SampleVelocity(benchmark::State& state)
{
    ObstacleAvoidanceParams params;
    params.ringDivisions = static_cast<uint8_t>(state.range(0));
    params.ringCount = static_cast<uint8_t>(state.range(1));
    params.refineDepth = static_cast<uint8_t>(state.range(2));
    const float position[3] = {0.0f, 0.0f, 0.0f};
    const float velocity[3] = {1.0f, 0.0f, 0.5f};
    const float desired[3] = {1.5f, 0.0f, 0.0f};
    ObstacleAvoidanceQuery query;
    int scored = 0;
    for (auto _ : state)
    {
        query.Reset();
        for (int i = 0; i < 6; ++i)
        {
            const float p[3] = {1.0f + 0.4f * static_cast<float>(i), 0.0f, -1.0f + 0.5f * static_cast<float>(i)};
            const float v[3] = {-0.5f, 0.0f, 0.1f * static_cast<float>(i)};
            query.AddCircle(p, 0.5f, 0.5f, v, v);
        }
        for (int i = 0; i < 4; ++i)
        {
            const float a[3] = {-3.0f, 0.0f, 1.0f + static_cast<float>(i)};
            const float b[3] = {3.0f, 0.0f, 1.5f + static_cast<float>(i)};
            query.AddSegment(a, b);
        }
        float result[3];
        scored = query.SampleVelocity(position, 0.5f, 3.5f, velocity, desired, result, params);
        benchmark::DoNotOptimize(result);
    }
    state.counters["candidates"] = scored;
}
}

BENCHMARK(BM_CrowdUpdate)->ArgsProduct({{100, 400, 1000}, {0, 3}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrowdSpeedUp)->Arg(100)->Arg(400)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SampleVelocity)->Args({5, 2, 1})->Args({7, 3, 3});
