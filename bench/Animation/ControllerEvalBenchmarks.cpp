/*
 * Compares evaluating a crowd on the calling thread with evaluating an equal crowd through the job
 * scheduler. Each benchmark builds two crowds from one binding, advances them with separate frame
 * counters and alternates serial and job rounds. Medians of the round times become the counters,
 * with the ratio of jobs to serial beside them. The humanoid variant also splits its serial time
 * by pipeline stage.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "AnimatorRig.h"
#include "Runtime/Animation/Eval/Controller/ControllerEval.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Threads/ProcessorCount.h"
#include "TestAllocators.h"
#include "bench/Support/EngineMemory.h"

// 256 generic characters of 30 animated bones, each evaluated (state machines, two layers
// with a three-clip 1D blend tree, root motion) as one job a frame on the job scheduler,
// against the same frames of the same characters on one thread, timed in turn in one run; and
// 128 humanoids through the whole pipeline (two layers with a 2D blend tree, retargeting, the
// IK pass with a look-at and two foot goals, the avatar pose), the one-thread run timed stage
// by stage.
namespace
{
using namespace velmoro;

constexpr uint32_t kCharacters = 256;
constexpr uint32_t kBones = 30;
constexpr uint32_t kFramesPerRound = 30;
constexpr int kRounds = 5;

// Takes a copy, so sorting leaves the caller's list in round order. Needs at least one value; five
// rounds give index 2, the middle one, while an even count gives the upper of the two middle
// values.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Crowd
{
    explicit Crowd(const test::RigBinding& binding)
    {
        for (uint32_t i = 0; i < kCharacters; ++i)
            characters.push_back(std::make_unique<test::GenericCharacter>(binding, i));
        // Sized once and not resized afterwards, because the scheduler is handed pointers to these
        // entries.
        jobs.resize(kCharacters);
    }

    std::vector<std::unique_ptr<test::GenericCharacter>> characters;
    std::vector<std::pair<test::GenericCharacter*, uint32_t>> jobs;
};

// Job entry point: data is the crowd's character and frame pair, which has to stay unchanged until
// the job has run.
int EvaluateCharacter(void* data)
{
    auto* job = static_cast<std::pair<test::GenericCharacter*, uint32_t>*>(data);
    job->first->Frame(job->second);
    return 0;
}

// Seconds per frame of the whole crowd.
double RunSerial(Crowd& crowd, uint32_t& frame)
{
    const auto start = std::chrono::steady_clock::now();
    // The caller's counter goes on from round to round, so the first round plays frames 0 to 29
    // and the second 30 to 59 instead of repeating the same poses.
    for (uint32_t f = 0; f < kFramesPerRound; ++f, ++frame)
        for (const auto& character : crowd.characters)
            character->Frame(frame);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kFramesPerRound;
}

// The measured time includes filling and submitting the jobs and waiting for them, so the
// scheduler's own cost counts against the threaded side.
double RunJobs(Crowd& crowd, JobScheduler& scheduler, uint32_t& frame)
{
    const auto start = std::chrono::steady_clock::now();
    for (uint32_t f = 0; f < kFramesPerRound; ++f, ++frame)
    {
        const JobGroupID group = scheduler.BeginGroup(int(kCharacters));
        for (uint32_t i = 0; i < kCharacters; ++i)
        {
            // Filled before submission, since a worker may start the job at once.
            crowd.jobs[i] = {crowd.characters[i].get(), frame};
            scheduler.SubmitJob(group, EvaluateCharacter, &crowd.jobs[i], nullptr);
        }
        // The wait closes the frame before the next one begins: the loop then overwrites the job
        // entries, and a character must not be evaluated for two frames at the same time.
        scheduler.WaitForGroup(group);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kFramesPerRound;
}

void BM_ControllerEvaluationJobs(benchmark::State& state)
{
    StartEngineMemory();
    const int workers = int(state.range(0));
    test::CountingAllocator allocator;
    test::GenericWorld world(allocator, kBones, true);
    Crowd serialCrowd(*world.binding);
    Crowd jobCrowd(*world.binding);
    // Declared after the crowds, so it is destroyed before the characters its jobs point to.
    JobScheduler scheduler(workers, JobScheduler::kDefaultGroupCount);
    std::vector<double> serial, threaded;
    uint32_t serialFrame = 0, jobFrame = 0;
    for (auto _ : state)
    {
        for (int round = 0; round < kRounds; ++round)
        {
            // Alternating the two within a round lets a slow drift in machine speed fall on both
            // sides alike.
            serial.push_back(RunSerial(serialCrowd, serialFrame));
            threaded.push_back(RunJobs(jobCrowd, scheduler, jobFrame));
        }
    }
    const double serialMedian = Median(serial);
    const double threadedMedian = Median(threaded);
    state.counters["ms_one_thread"] = serialMedian * 1000.0;
    state.counters["ms_jobs"] = threadedMedian * 1000.0;
    // Taken from the one-thread median: 2.56 ms a frame over 256 characters is 10 us each.
    state.counters["us_per_character"] = serialMedian * 1e6 / kCharacters;
    // Below 1 the jobs win: 2 ms against 8 ms gives 0.25. A zero serial median reports 0 instead
    // of dividing by it.
    state.counters["ratio"] = serialMedian > 0.0 ? threadedMedian / serialMedian : 0.0;
    state.counters["workers"] = scheduler.GetWorkerCount();
    state.counters["cores"] = GetProcessorCount();
}

constexpr uint32_t kHumanoids = 128;
constexpr int kStageCount = int(test::HumanoidStage::Count);
// Indexed by the HumanoidStage value, so the order has to follow the enum. A stage added there
// without a name here would leave a null pointer to be used as a counter key.
const char* const kStageNames[kStageCount] = {"us_state_machines", "us_controller", "us_retarget", "us_ik_pass",
                                              "us_avatar_pose"};

struct HumanoidCrowd
{
    explicit HumanoidCrowd(const test::RigBinding& binding)
    {
        for (uint32_t i = 0; i < kHumanoids; ++i)
            characters.push_back(std::make_unique<test::HumanoidCharacter>(binding, i));
        jobs.resize(kHumanoids);
    }

    std::vector<std::unique_ptr<test::HumanoidCharacter>> characters;
    std::vector<std::pair<test::HumanoidCharacter*, uint32_t>> jobs;
};

int EvaluateHumanoid(void* data)
{
    auto* job = static_cast<std::pair<test::HumanoidCharacter*, uint32_t>*>(data);
    job->first->Frame(job->second);
    return 0;
}

// Seconds per frame of the crowd on one thread, stage after stage over all humanoids; the
// seconds of each stage are added to `stages`.
double RunHumanoidsSerial(HumanoidCrowd& crowd, uint32_t& frame, double* stages)
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    for (uint32_t f = 0; f < kFramesPerRound; ++f, ++frame)
    {
        // Counted in the frame's total but in none of the stage sums, as is the root motion pass
        // below, so the stages add up to less than the whole.
        for (const auto& character : crowd.characters)
            character->Prepare(frame);
        // Finishing a stage for the whole crowd before the next one needs two clock reads per
        // stage and frame, not two per humanoid, which keeps timer overhead out of the figures.
        for (int stage = 0; stage < kStageCount; ++stage)
        {
            const auto stageStart = Clock::now();
            for (const auto& character : crowd.characters)
                character->RunStage(test::HumanoidStage(stage), frame);
            stages[stage] += std::chrono::duration<double>(Clock::now() - stageStart).count();
        }
        for (const auto& character : crowd.characters)
        {
            test::RigAnimator& animator = character->animator;
            // Reads the result the stages have left, so it has to come after the last of them.
            AccumulateRootMotion(*animator.binding.binding.avatar, *animator.result, *animator.instance);
            animator.instance->pivotUninitialised = false;
        }
    }
    return std::chrono::duration<double>(Clock::now() - start).count() / kFramesPerRound;
}

// One job takes a humanoid through its whole frame, so no stage times come from this side.
double RunHumanoidJobs(HumanoidCrowd& crowd, JobScheduler& scheduler, uint32_t& frame)
{
    const auto start = std::chrono::steady_clock::now();
    for (uint32_t f = 0; f < kFramesPerRound; ++f, ++frame)
    {
        const JobGroupID group = scheduler.BeginGroup(int(kHumanoids));
        for (uint32_t i = 0; i < kHumanoids; ++i)
        {
            crowd.jobs[i] = {crowd.characters[i].get(), frame};
            scheduler.SubmitJob(group, EvaluateHumanoid, &crowd.jobs[i], nullptr);
        }
        scheduler.WaitForGroup(group);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kFramesPerRound;
}

void BM_HumanoidPipelineJobs(benchmark::State& state)
{
    StartEngineMemory();
    const int workers = int(state.range(0));
    test::CountingAllocator allocator;
    test::HumanoidWorld world(allocator);
    HumanoidCrowd serialCrowd(*world.binding);
    HumanoidCrowd jobCrowd(*world.binding);
    JobScheduler scheduler(workers, JobScheduler::kDefaultGroupCount);
    std::vector<double> serial, threaded;
    // Has to start at zero, because the serial runs add to it round after round.
    double stages[kStageCount] = {};
    uint32_t serialFrame = 0, jobFrame = 0;
    for (auto _ : state)
    {
        for (int round = 0; round < kRounds; ++round)
        {
            serial.push_back(RunHumanoidsSerial(serialCrowd, serialFrame, stages));
            threaded.push_back(RunHumanoidJobs(jobCrowd, scheduler, jobFrame));
        }
    }
    const double serialMedian = Median(serial);
    const double threadedMedian = Median(threaded);
    state.counters["ms_one_thread"] = serialMedian * 1000.0;
    state.counters["ms_jobs"] = threadedMedian * 1000.0;
    state.counters["ratio"] = serialMedian > 0.0 ? threadedMedian / serialMedian : 0.0;
    // After five rounds of 30 frames serialFrame is 150, which makes 19200 humanoid frames; a
    // stage total of 0.192 s then reads as 10 us. These are means over all rounds, whereas
    // ms_one_thread is a median.
    const double characterFrames = double(serialFrame) * kHumanoids;
    for (int stage = 0; stage < kStageCount; ++stage)
        state.counters[kStageNames[stage]] = stages[stage] * 1e6 / characterFrames;
    state.counters["workers"] = scheduler.GetWorkerCount();
    state.counters["cores"] = GetProcessorCount();
}

// The argument is the worker count. The single iteration already holds all the rounds, serial and
// threaded together, so the comparison is read from the counters and not from the benchmark's own
// time.
BENCHMARK(BM_ControllerEvaluationJobs)->Arg(4)->Arg(6)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HumanoidPipelineJobs)->Arg(4)->Arg(6)->Iterations(1)->Unit(benchmark::kMillisecond);
}
