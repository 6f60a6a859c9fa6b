#include "Runtime/Threads/PhasedWork.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Threads/SpinWait.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// The counters of one phase, on a cache line of their own.
struct alignas(64) PhaseCounters
{
    std::atomic<int> nextSlice{0};
    std::atomic<int> finishedSlices{0};
};

struct PhasedRun
{
    const PhasedWork* work = nullptr;
    // The highest phase whose slices may be claimed; -1 before the first opens.
    alignas(64) std::atomic<int> openPhase{-1};
    PhaseCounters phases[PhasedWork::kMaxPhases];
};

void RunClaimedSlices(PhasedRun& run, int phase)
{
    const PhasedWork& work = *run.work;
    PhaseCounters& counters = run.phases[phase];
    for (;;)
    {
        const int slice = counters.nextSlice.fetch_add(1, std::memory_order_relaxed);
        if (slice >= work.sliceCount)
            return;
        work.runSlice(work.userData, phase, slice);
        counters.finishedSlices.fetch_add(1, std::memory_order_release);
    }
}

// A worker's share: every phase in turn, as it opens. A worker that joins late finds the early
// phases claimed and catches up at once.
int JoinRun(void* userData)
{
    PhasedRun& run = *static_cast<PhasedRun*>(userData);
    for (int phase = 0; phase < run.work->phaseCount; ++phase)
    {
        SpinThenYieldUntil([&run, phase] { return run.openPhase.load(std::memory_order_acquire) >= phase; });
        RunClaimedSlices(run, phase);
    }
    return 0;
}
}

void RunPhasedWork(JobScheduler* scheduler, const PhasedWork& work)
{
    if (!work.IsValid())
    {
        ErrorString("Phased work needs a slice function, 1 to 16 phases and at least one slice");
        return;
    }
    PhasedRun run;
    run.work = &work;
    const int helpers = scheduler != nullptr ? std::min(scheduler->GetWorkerCount(), work.sliceCount - 1) : 0;
    const JobGroupID group = helpers > 0 ? scheduler->BeginGroup(helpers) : -1;
    if (group != -1)
    {
        for (int i = 0; i < helpers; ++i)
            scheduler->SubmitJob(group, &JoinRun, &run, nullptr);
    }
    for (int phase = 0; phase < work.phaseCount; ++phase)
    {
        if (phase > 0 && work.betweenPhases != nullptr)
            work.betweenPhases(work.userData, phase);
        run.openPhase.store(phase, std::memory_order_release);
        RunClaimedSlices(run, phase);
        const PhaseCounters& counters = run.phases[phase];
        SpinThenYieldUntil([&counters, &work] {
            return counters.finishedSlices.load(std::memory_order_acquire) == work.sliceCount;
        });
    }
    if (group != -1)
        scheduler->WaitForGroup(group);
}
