/*
 * Times the same work done in a plain loop on one thread and through the job scheduler, so that
 * the cost of handing out jobs can be read off the difference. The first three benchmarks run a
 * sine and cosine loop over an array of items: directly, as one submitted job per item, and as
 * ranges. The last two skin the same generated vertices on one thread and in chunks. The scheduled
 * versions create the scheduler before their timed loop and destroy it after, so neither step is
 * timed.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/GfxDevice/SkinningSplit.h"
#include "Runtime/Math/SkinningKernels.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Threads/ProcessorCount.h"
#include "Runtime/Threads/Thread.h"
#include "bench/Support/EngineMemory.h"

namespace
{
// One job's input and result. Each job writes only its own item, so the jobs need no lock between
// them.
struct Work
{
    int iterations;
    float seed;
    float output;
};

int RunWork(void* data)
{
    Work& work = *static_cast<Work*>(data);
    float value = work.seed;
    // Each step depends on the value before it, so the steps of one item cannot be reordered or
    // run side by side.
    for (int i = 0; i < work.iterations; ++i)
        value = std::sin(value) * 0.5f + std::cos(value * 0.25f);
    // Storing the result keeps the loop from being optimised away; the seed stays unchanged, so
    // every pass repeats the same work.
    work.output = value;
    return 0;
}

// 10,000 tiny jobs or 100 heavy ones (about a thousand times the work each).
std::vector<Work> MakeWork(int jobs)
{
    // The totals differ as well: 10,000 jobs of 20 steps make 200,000 steps, 100 jobs of 20,000
    // make 2,000,000. Compare times between benchmarks at the same argument, not between
    // arguments.
    const int iterations = jobs >= 10000 ? 20 : 20000;
    std::vector<Work> work(static_cast<size_t>(jobs));
    for (int i = 0; i < jobs; ++i)
        work[static_cast<size_t>(i)] = Work{iterations, static_cast<float>(i), 0.0f};
    return work;
}

void PlainLoop(benchmark::State& state)
{
    std::vector<Work> work = MakeWork(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        for (Work& item : work)
            RunWork(&item);
        benchmark::DoNotOptimize(work.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void OneJobGroup(benchmark::State& state)
{
    StartEngineMemory();
    CreateJobScheduler();
    JobScheduler& scheduler = *GetJobScheduler();
    const int jobs = static_cast<int>(state.range(0));
    std::vector<Work> work = MakeWork(jobs);
    for (auto _ : state)
    {
        // The group is opened for exactly as many jobs as the loop below submits.
        const JobGroupID group = scheduler.BeginGroup(jobs);
        for (Work& item : work)
            scheduler.SubmitJob(group, &RunWork, &item, nullptr);
        // The jobs hold pointers into the vector, so they must finish before the next pass hands
        // out the same items again.
        scheduler.WaitForGroup(group);
        benchmark::DoNotOptimize(work.data());
    }
    state.SetItemsProcessed(state.iterations() * jobs);
    state.counters["workers"] = scheduler.GetWorkerCount();
    state.counters["processors"] = GetProcessorCount();
    DestroyJobScheduler();
}

// The same items as ranges: the scheduler hands each thread a few chunks.
void RunWorkRange(void* data, int begin, int end)
{
    Work* work = static_cast<Work*>(data);
    for (int i = begin; i < end; ++i)
        RunWork(&work[i]);
}

void ParallelFor(benchmark::State& state)
{
    StartEngineMemory();
    CreateJobScheduler();
    JobScheduler& scheduler = *GetJobScheduler();
    const int jobs = static_cast<int>(state.range(0));
    std::vector<Work> work = MakeWork(jobs);
    for (auto _ : state)
    {
        // A minimum chunk of one item lets even the 100 heavy jobs be split.
        scheduler.ParallelFor(&RunWorkRange, work.data(), jobs, 1);
        benchmark::DoNotOptimize(work.data());
    }
    state.SetItemsProcessed(state.iterations() * jobs);
    DestroyJobScheduler();
}

// CPU skinning (four bones per vertex, positions only) of a vertex count on one thread, and
// split into contiguous chunks of vertices on the workers, no smaller than the engine's skinning
// chunks: 10,000 vertices become five chunks (the caller and four workers).
struct SkinInputs
{
    std::vector<float> positions;
    std::vector<BoneInfluence> influences;
    std::vector<Matrix4x4f> bones;
    std::vector<float> output;

    explicit SkinInputs(int vertexCount)
    {
        // The fixed seed gives both skinning benchmarks the same data for the same vertex count.
        std::mt19937 engine(7);
        std::uniform_real_distribution<float> value(-10.0f, 10.0f);
        positions.resize(size_t(vertexCount) * 3);
        for (float& v : positions)
            v = value(engine);
        bones.resize(64);
        for (Matrix4x4f& bone : bones)
            for (float& v : bone.m_Data)
                v = value(engine);
        // Both bounds are inclusive, so the indices 0 to 63 match the 64 bones.
        std::uniform_int_distribution<int> bone(0, 63);
        influences.resize(size_t(vertexCount));
        for (BoneInfluence& influence : influences)
            for (int i = 0; i < 4; ++i)
            {
                influence.weight[i] = 0.25f;
                influence.boneIndex[i] = bone(engine);
            }
        output.resize(positions.size());
    }

    void Skin(int begin, int end)
    {
        // Positions and output hold three floats per vertex, influences one entry. For vertices
        // 2000 to 4000 the positions start at float 6000 and end before 12000, and the output
        // starts at 6000. Ranges that don't overlap write separate output.
        SkinVerticesPos4(bones.data(), positions.data() + size_t(begin) * 3, positions.data() + size_t(end) * 3,
                         influences.data() + begin, output.data() + size_t(begin) * 3);
    }
};

void SkinOneThread(benchmark::State& state)
{
    SkinInputs inputs(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        inputs.Skin(0, static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(inputs.output.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void SkinWorkers(benchmark::State& state)
{
    StartEngineMemory();
    CreateJobScheduler();
    JobScheduler& scheduler = *GetJobScheduler();
    SkinInputs inputs(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        scheduler.ParallelFor([](void* data, int begin, int end) { static_cast<SkinInputs*>(data)->Skin(begin, end); }, &inputs,
                              static_cast<int>(state.range(0)), kSkinningMinChunkVertices);
        benchmark::DoNotOptimize(inputs.output.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["workers"] = scheduler.GetWorkerCount();
    DestroyJobScheduler();
}
}

// Wall-clock time is used because the calling thread's processor time would miss the work done on
// the workers.
BENCHMARK(PlainLoop)->Arg(10000)->Arg(100)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(OneJobGroup)->Arg(10000)->Arg(100)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(ParallelFor)->Arg(10000)->Arg(100)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(SkinOneThread)->Arg(100000)->Arg(10000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(SkinWorkers)->Arg(100000)->Arg(10000)->Unit(benchmark::kMicrosecond)->UseRealTime();
