#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Threads/ProcessorCount.h"
#include "Runtime/Threads/Thread.h"

namespace
{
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
    for (int i = 0; i < work.iterations; ++i)
        value = std::sin(value) * 0.5f + std::cos(value * 0.25f);
    work.output = value;
    return 0;
}

// 10,000 tiny jobs or 100 heavy ones (about a thousand times the work each).
std::vector<Work> MakeWork(int jobs)
{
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
    static const bool engineStarted = (Thread::RecordCurrentThreadAsMain(), InitializeMemory(), true);
    benchmark::DoNotOptimize(engineStarted);
    CreateJobScheduler();
    JobScheduler& scheduler = *GetJobScheduler();
    const int jobs = static_cast<int>(state.range(0));
    std::vector<Work> work = MakeWork(jobs);
    for (auto _ : state)
    {
        const JobGroupID group = scheduler.BeginGroup(jobs);
        for (Work& item : work)
            scheduler.SubmitJob(group, &RunWork, &item, nullptr);
        scheduler.WaitForGroup(group);
        benchmark::DoNotOptimize(work.data());
    }
    state.SetItemsProcessed(state.iterations() * jobs);
    state.counters["workers"] = scheduler.GetWorkerCount();
    state.counters["processors"] = GetProcessorCount();
    DestroyJobScheduler();
}
}

BENCHMARK(PlainLoop)->Arg(10000)->Arg(100)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(OneJobGroup)->Arg(10000)->Arg(100)->Unit(benchmark::kMicrosecond)->UseRealTime();
