/*
 * Runs a small computation through RunPhasedWork whose result depends on each phase waiting for
 * the one before, then compares it with a plain serial calculation. SumsWork builds the
 * description, SumNeighbours is the slice function and RecordStep the step between phases; both
 * reach one NeighbourSums through the user data pointer. The slices only count what they notice,
 * and ExpectPhasesInOrder judges it on the test's thread once the run has returned. The tests
 * cover several processor counts, a scheduler with its groups taken, and descriptions that must be
 * refused.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "LogCapture.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Threads/PhasedWork.h"

namespace
{
// Each phase p turns values[p % 2] into values[(p + 1) % 2], every slice reading its own and its
// right neighbour's value of the phase before: a slice that ran early or late reads a stale
// neighbour and the sums come out wrong. The counters record whether a slice ever began before
// the phase before had finished, and which threads took part.
struct NeighbourSums
{
    // The finished counters start at zero and are indexed by phase, so a run may have at most
    // kMaxPhases phases.
    explicit NeighbourSums(int slices) : values{std::vector<long>(slices), std::vector<long>(slices)}, finished(PhasedWork::kMaxPhases)
    {
        for (int s = 0; s < slices; ++s)
            values[0][s] = s + 1;
    }

    // Two buffers that swap roles: phase 0 reads values[0] and writes values[1], phase 1 does the
    // reverse.
    std::vector<long> values[2];
    std::vector<std::atomic<int>> finished;
    std::atomic<int> earlyStarts{0};
    // The step records are plain vectors without a lock, which relies on steps running one at a
    // time and never beside a reader.
    std::vector<int> stepsSeen;
    std::vector<int> finishedBeforeStep;
    std::vector<std::thread::id> stepThreads;
};

void SumNeighbours(void* userData, int phase, int slice)
{
    NeighbourSums& sums = *static_cast<NeighbourSums*>(userData);
    const int count = static_cast<int>(sums.values[0].size());
    if (phase > 0 && sums.finished[phase - 1].load() != count)
        sums.earlyStarts.fetch_add(1);
    const std::vector<long>& in = sums.values[phase % 2];
    std::vector<long>& out = sums.values[(phase + 1) % 2];
    // With 4 slices, 1 2 3 4 becomes 3 5 7 5, the last slice wrapping round to the first. A single
    // slice is its own neighbour and doubles.
    out[slice] = in[slice] + in[(slice + 1) % count];
    // Counted only after the result is written, so a full count means the phase's whole output is
    // there.
    sums.finished[phase].fetch_add(1);
}

// The phase passed in is the one about to begin. It is at least 1, as phase - 1 is used as an
// index.
void RecordStep(void* userData, int phase)
{
    NeighbourSums& sums = *static_cast<NeighbourSums*>(userData);
    sums.stepsSeen.push_back(phase);
    sums.finishedBeforeStep.push_back(sums.finished[phase - 1].load());
    sums.stepThreads.push_back(std::this_thread::get_id());
}

std::vector<long> SerialSums(int slices, int phases)
{
    std::vector<long> values(slices);
    for (int s = 0; s < slices; ++s)
        values[s] = s + 1;
    for (int p = 0; p < phases; ++p)
    {
        std::vector<long> next(slices);
        for (int s = 0; s < slices; ++s)
            next[s] = values[s] + values[(s + 1) % slices];
        values = next;
    }
    return values;
}

// The description keeps a pointer to sums, which must therefore outlive the run.
PhasedWork SumsWork(NeighbourSums& sums, int phases)
{
    PhasedWork work;
    work.runSlice = &SumNeighbours;
    work.betweenPhases = &RecordStep;
    work.userData = &sums;
    work.phaseCount = phases;
    work.sliceCount = static_cast<int>(sums.values[0].size());
    return work;
}

void ExpectPhasesInOrder(const NeighbourSums& sums, int phases)
{
    const int slices = static_cast<int>(sums.values[0].size());
    // The last phase is phases - 1, so its output is in values[phases % 2]: after 7 phases, phase
    // 6 has written values[1].
    EXPECT_EQ(sums.values[phases % 2], SerialSums(slices, phases));
    EXPECT_EQ(sums.earlyStarts.load(), 0);
    // One phase has no step and seven have six. This stops the helper on a mismatch because the
    // loop below indexes the records by phase.
    ASSERT_EQ(static_cast<int>(sums.stepsSeen.size()), phases - 1);
    for (int p = 1; p < phases; ++p)
    {
        EXPECT_EQ(sums.stepsSeen[p - 1], p);
        EXPECT_EQ(sums.finishedBeforeStep[p - 1], slices) << "the step before phase " << p;
        EXPECT_EQ(sums.stepThreads[p - 1], std::this_thread::get_id());
    }
}
}

TEST(PhasedWork, EverySliceOfAPhaseFinishesBeforeTheNextBegins)
{
    const struct
    {
        int processors;  // 0: no scheduler
        int slices;
        int phases;
    } cases[] = {{0, 16, 7}, {1, 16, 7}, {2, 1, 5}, {2, 3, 16}, {4, 16, 16}, {8, 16, 7}, {8, 5, 1}, {16, 16, 16}};
    for (const auto& c : cases)
    {
        if (c.processors > 0)
            CreateJobScheduler(c.processors);
        for (int round = 0; round < 20; ++round)
        {
            // The counters and step records only grow, so every round needs fresh state.
            NeighbourSums sums(c.slices);
            RunPhasedWork(GetJobScheduler(), SumsWork(sums, c.phases));
            ExpectPhasesInOrder(sums, c.phases);
        }
        if (c.processors > 0)
            DestroyJobScheduler();
    }
}

TEST(PhasedWork, WithoutAFreeGroupTheCallingThreadRunsEverySlice)
{
    CreateJobScheduler(4);
    JobScheduler& scheduler = *GetJobScheduler();
    std::vector<JobGroupID> groups;
    // Beginning as many groups as the scheduler has leaves none for the phased work.
    for (int i = 0; i < scheduler.GetGroupCount(); ++i)
        groups.push_back(scheduler.BeginGroup(1));
    {
        LogCapture capture;
        NeighbourSums sums(12);
        RunPhasedWork(&scheduler, SumsWork(sums, 6));
        ExpectPhasesInOrder(sums, 6);
    }
    for (const JobGroupID group : groups)
        scheduler.WaitForGroup(group);
    DestroyJobScheduler();
}

TEST(PhasedWork, InvalidDescriptionsAreRefusedAndRunNothing)
{
    NeighbourSums sums(4);
    const PhasedWork valid = SumsWork(sums, 3);
    // Each variant spoils a single field of a valid description, so a refusal can have only that
    // cause.
    PhasedWork noFunction = valid;
    noFunction.runSlice = nullptr;
    PhasedWork noPhases = valid;
    noPhases.phaseCount = 0;
    PhasedWork tooManyPhases = valid;
    tooManyPhases.phaseCount = PhasedWork::kMaxPhases + 1;
    PhasedWork noSlices = valid;
    noSlices.sliceCount = 0;
    EXPECT_TRUE(valid.IsValid());
    for (const PhasedWork& work : {noFunction, noPhases, tooManyPhases, noSlices})
    {
        EXPECT_FALSE(work.IsValid());
        LogCapture capture;
        RunPhasedWork(nullptr, work);
        EXPECT_TRUE(capture.Contains("Phased work needs a slice function, 1 to 16 phases and at least one slice"));
    }
    // The four copies share the same user data, so one look after the loop covers all the refused
    // runs.
    EXPECT_EQ(sums.finished[0].load(), 0);
    EXPECT_TRUE(sums.stepsSeen.empty());
}
