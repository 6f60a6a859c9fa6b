// Labelled allocation and the TLSF heap against the system's malloc and free in the same run.
// Each benchmark allocates a batch of 16..256 byte blocks, writes into each and frees the batch
// in reverse order; at the end each allocator's time is printed as a ratio to malloc's (of the
// medians when the benchmarks are repeated).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Allocator/tlsf.h"
#include "Runtime/Threads/Thread.h"

namespace
{
constexpr int kBatch = 64;

// The sizes are drawn once from a fixed seed, so each benchmark allocates the same sequence and
// the times can be compared. The remainder of 241 is 0 to 240, which gives 16 to 256 bytes.
const std::vector<size_t>& BlockSizes()
{
    static const std::vector<size_t> sizes = [] {
        std::mt19937 random(7);
        std::vector<size_t> values(kBatch);
        for (size_t& size : values)
            size = 16 + random() % 241;
        return values;
    }();
    return sizes;
}

// Times whole batches: allocating, touching and freeing all fall inside the measured loop. The
// allocator's functions come in as template parameters, so the compiler can inline them and no
// call through a function pointer is added to the measurement.
template<class Allocate, class Free>
void RunBatches(benchmark::State& state, Allocate allocate, Free free)
{
    const std::vector<size_t>& sizes = BlockSizes();
    void* blocks[kBatch];
    for (auto _ : state)
    {
        for (int i = 0; i < kBatch; ++i)
            blocks[i] = allocate(sizes[i]);
        // Writing the last byte touches the far end of each block, which must therefore be at
        // least as large as asked for.
        for (int i = 0; i < kBatch; ++i)
            static_cast<char*>(blocks[i])[sizes[i] - 1] = static_cast<char>(i);
        // Makes the pointers count as used, so the compiler cannot drop the allocations as having
        // no effect.
        benchmark::DoNotOptimize(blocks);
        for (int i = kBatch - 1; i >= 0; --i)
            free(blocks[i]);
    }
    // One item is one block allocated and freed, so 1000 iterations count as 64000 items.
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void SystemMalloc(benchmark::State& state)
{
    RunBatches(state, [](size_t size) { return std::malloc(size); }, [](void* ptr) { std::free(ptr); });
}

// Both lambdas capture the same label, because a block has to be freed under the label it was
// allocated with.
void LabelledAllocation(benchmark::State& state, MemLabelId label)
{
    RunBatches(state, [label](size_t size) { return MallocWithLabel(size, 16, label, kAllocateOptionNone, __FILE__, __LINE__); },
               [label](void* ptr) { FreeWithLabel(ptr, label); });
}

void DefaultLabel(benchmark::State& state)
{
    LabelledAllocation(state, kMemDefault);
}

// A label with an allocator of its own.
void NamedLabel(benchmark::State& state)
{
    LabelledAllocation(state, kMemBaseObject);
}

void NewDelete(benchmark::State& state)
{
    RunBatches(state, [](size_t size) { return ::operator new(size); }, [](void* ptr) { ::operator delete(ptr); });
}

void TempLabel(benchmark::State& state)
{
    LabelledAllocation(state, kMemTempAlloc);
}

void NewDeleteLabel(benchmark::State& state)
{
    LabelledAllocation(state, kMemNewDelete);
}

void TLSFHeap(benchmark::State& state)
{
    // A batch holds at most 64 blocks of 256 bytes, 16 KiB in all, so the 1 MiB pool has ample
    // room. The pool and the heap in it are set up outside the measured loop.
    const size_t poolSize = 1024 * 1024;
    const std::unique_ptr<uint32_t[]> memory(new uint32_t[poolSize / 4]);
    tlsf_t tlsf = tlsf_create(memory.get(), poolSize);
    RunBatches(state, [tlsf](size_t size) { return tlsf_malloc(tlsf, size); }, [tlsf](void* ptr) { tlsf_free(tlsf, ptr); });
}

BENCHMARK(SystemMalloc);
BENCHMARK(DefaultLabel);
BENCHMARK(NamedLabel);
BENCHMARK(NewDelete);
BENCHMARK(TempLabel);
BENCHMARK(NewDeleteLabel);
BENCHMARK(TLSFHeap);

// Keeps each benchmark's processor time to print the ratios after the table (processor time,
// because wall time on a shared machine also counts other processes).
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // May be called many times, once for each group of results, so the times are gathered by
    // function name and the ratios wait until all benchmarks have run.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
        {
            const std::string& name = run.run_name.function_name;
            // Repetitions arrive as separate iteration runs and are collected. A median that the
            // library computed itself is stored directly, which also covers output limited to
            // aggregates.
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                m_Times[name].push_back(run.GetAdjustedCPUTime());
            else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                m_Medians[name] = run.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatios()
    {
        for (auto& [name, times] : m_Times)
        {
            // The library's own median takes precedence over one worked out here.
            if (m_Medians.count(name) != 0)
                continue;
            std::sort(times.begin(), times.end());
            const size_t middle = times.size() / 2;
            // Times of 3, 1 and 2 give 2; times of 1, 2, 4 and 9 give (2 + 4) / 2 = 3. An entry
            // exists only once a time was added, so the list is not empty and an even count has a
            // lower middle element.
            m_Medians[name] = times.size() % 2 != 0 ? times[middle] : (times[middle - 1] + times[middle]) / 2;
        }
        const auto malloc = m_Medians.find("SystemMalloc");
        // A filter may have left SystemMalloc out; without its time there is nothing to divide by
        // and no ratios are printed.
        if (malloc == m_Medians.end() || malloc->second <= 0.0)
            return;
        std::printf("\nProcessor time relative to malloc/free (lower is faster):\n");
        // The map is ordered by name, so the lines come out alphabetically, not in running order.
        // A median of 30 against 40 for malloc prints as 0.75x.
        for (const auto& [name, time] : m_Medians)
            if (name != malloc->first)
                std::printf("  %-16s %.2fx\n", name.c_str(), time / malloc->second);
    }

private:
    std::map<std::string, std::vector<double>> m_Times;
    std::map<std::string, double> m_Medians;
};
}

int main(int argc, char** argv)
{
    Thread::RecordCurrentThreadAsMain();
    // Memory comes up before the first labelled allocation and goes down only after the library
    // has shut down.
    InitializeMemory();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    CleanupMemory();
    return 0;
}
