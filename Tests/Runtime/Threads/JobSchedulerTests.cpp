/*
 * Exercises the job scheduler through its global instance: worker threads, group bookkeeping,
 * refusal of wrong use, execution of jobs and splitting of ranges. A test creates the scheduler
 * through a scoped fixture, begins a group with a declared number of jobs, submits up to that many
 * and waits for the group, which also frees it for reuse. Jobs report through structures owned by
 * whoever submits them, and these must outlive the wait. Polling loops give up after ten seconds,
 * so that a lost wake shows up as a failed check and not as a hang.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <dirent.h>
#include <fstream>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Threads/TimeSinceStartup.h"

namespace
{
// Creates the process's scheduler for a given processor count and destroys it afterwards.
class SchedulerFixture
{
public:
    // There is one scheduler per process, so two fixtures must not be alive at the same time. The
    // operators ask for the global instance at each use and hold no pointer of their own.
    explicit SchedulerFixture(int processorCount) { CreateJobScheduler(processorCount); }
    ~SchedulerFixture() { DestroyJobScheduler(); }
    JobScheduler& operator*() const { return *GetJobScheduler(); }
    JobScheduler* operator->() const { return GetJobScheduler(); }
};

// Linux lists each thread of the process as a directory under /proc/self/task, with the thread's
// name in its comm file. The kernel keeps at most 15 characters of a name, so a longer one would
// never match; TamsoWorker has 11.
int CountThreadsNamed(const std::string& name)
{
    int count = 0;
    DIR* tasks = opendir("/proc/self/task");
    while (const dirent* entry = readdir(tasks))
    {
        std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
        std::string threadName;
        // A thread can end between the listing and the opening of its file. The read then fails
        // and the thread is not counted.
        if (std::getline(comm, threadName) && threadName == name)
            ++count;
    }
    closedir(tasks);
    return count;
}

// Workers name themselves as they start; waits (bounded) until the expected count is reached.
int WaitForThreadsNamed(const std::string& name, int expected)
{
    // The last count is returned even when the time runs out, so the caller's comparison reports
    // how many threads were there.
    const double giveUp = GetTimeSinceStartup() + 10.0;
    int count = CountThreadsNamed(name);
    while (count < expected && GetTimeSinceStartup() < giveUp)
    {
        Thread::Sleep(0.001);
        count = CountThreadsNamed(name);
    }
    return count;
}

// The submitter sets value before submitting, and the job sets thread after raising runs. Seeing
// runs change is therefore not enough to read thread; the group has to be waited for first.
struct CountedJob
{
    std::atomic<int> runs{0};
    pthread_t thread{};
    int value = 0;
};

int RunCountedJob(void* data)
{
    CountedJob& job = *static_cast<CountedJob*>(data);
    job.runs.fetch_add(1);
    job.thread = pthread_self();
    // Doubling the value gives each job its own result, which shows whether it landed in the right
    // slot.
    return job.value * 2;
}

TEST(JobSchedulerWorkers, AreOneFewerThanTheProcessorsAndAtMost128)
{
    // One processor is left for the owner, with limits at both ends: 4 gives 3, 0 stays at 0
    // instead of going negative, and 129 is the first count to reach the cap of 128.
    const struct
    {
        int processors;
        int workers;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {4, 3}, {8, 7}, {129, 128}, {400, 128}};
    for (const auto& c : cases)
        EXPECT_EQ(JobScheduler::WorkerCountForProcessors(c.processors), c.workers) << c.processors;
}

TEST(JobSchedulerWorkers, FourProcessorsRunThreeNamedWorkers)
{
    // Workers left over from an earlier test would spoil the counts below.
    ASSERT_EQ(CountThreadsNamed("TamsoWorker"), 0);
    {
        SchedulerFixture scheduler(4);
        EXPECT_EQ(scheduler->GetWorkerCount(), 3);
        EXPECT_EQ(WaitForThreadsNamed("TamsoWorker", 3), 3);
    }
    // There is no waiting here, unlike after the start: the workers must be gone by the time the
    // scheduler's destruction returns.
    EXPECT_EQ(CountThreadsNamed("TamsoWorker"), 0);
}

TEST(JobSchedulerWorkers, GlobalSchedulerLivesFromCreateToDestroy)
{
    EXPECT_EQ(GetJobScheduler(), nullptr);
    CreateJobScheduler();
    ASSERT_NE(GetJobScheduler(), nullptr);
    // The number of groups is fixed from creation and doesn't depend on how many have been begun.
    EXPECT_EQ(GetJobScheduler()->GetGroupCount(), 16);
    DestroyJobScheduler();
    EXPECT_EQ(GetJobScheduler(), nullptr);
}

TEST(JobSchedulerSingleProcessor, RunsEachJobInsideSubmitJob)
{
    SchedulerFixture scheduler(1);
    ASSERT_EQ(scheduler->GetWorkerCount(), 0);
    EXPECT_EQ(CountThreadsNamed("TamsoWorker"), 0);

    const JobGroupID group = scheduler->BeginGroup(2);
    ASSERT_NE(group, -1);
    CountedJob job;
    job.value = 21;
    int result = 0;
    // With no workers SubmitJob runs the job on the calling thread before it returns, so the run
    // count, the thread and the result can be checked ahead of WaitForGroup.
    EXPECT_TRUE(scheduler->SubmitJob(group, &RunCountedJob, &job, &result));
    EXPECT_EQ(job.runs.load(), 1);
    EXPECT_TRUE(pthread_equal(job.thread, pthread_self()));
    EXPECT_EQ(result, 42);
    // A null result pointer is allowed and drops the return value. The same job data may be
    // submitted again, which brings runs to 2.
    EXPECT_TRUE(scheduler->SubmitJob(group, &RunCountedJob, &job, nullptr));
    scheduler->WaitForGroup(group);
    EXPECT_EQ(job.runs.load(), 2);
}

TEST(JobSchedulerGroups, JobArraysGrowInStepsOf256AndAreReused)
{
    // Without workers no worker stays attached, so the first free group is always taken.
    SchedulerFixture scheduler(1);
    // 300 jobs need two steps of 256, so the capacity becomes 512.
    const JobGroupID group = scheduler->BeginGroup(300);
    ASSERT_EQ(group, 0);
    EXPECT_EQ(scheduler->GetJobCapacity(group), 512u);
    scheduler->WaitForGroup(group);
    // The freed group comes back with its larger array: asking for 10 jobs doesn't shrink it.
    ASSERT_EQ(scheduler->BeginGroup(10), group);
    EXPECT_EQ(scheduler->GetJobCapacity(group), 512u);
    // The first group is still in use, so this is another one with an array of its own, and a
    // single job already takes a whole step of 256.
    const JobGroupID second = scheduler->BeginGroup(1);
    EXPECT_EQ(scheduler->GetJobCapacity(second), 256u);
    scheduler->WaitForGroup(second);
    scheduler->WaitForGroup(group);
}

TEST(JobSchedulerGroups, SeventeenthGroupIsRefusedUntilOneIsFreed)
{
    SchedulerFixture scheduler(4);
    std::vector<JobGroupID> groups;
    // A group holds its place from BeginGroup until WaitForGroup, even if no job is ever submitted
    // to it.
    for (int i = 0; i < 16; ++i)
        groups.push_back(scheduler->BeginGroup(1));
    for (int i = 0; i < 16; ++i)
        EXPECT_NE(groups[i], -1);
    {
        LogCapture capture;
        EXPECT_EQ(scheduler->BeginGroup(1), -1);
        EXPECT_TRUE(capture.Contains("JobScheduler: too many job groups"));
    }
    // Waiting for an empty group returns and frees it. Group 5 is then the only free one, so the
    // next BeginGroup has to return the same ID.
    scheduler->WaitForGroup(groups[5]);
    const JobGroupID reused = scheduler->BeginGroup(1);
    EXPECT_EQ(reused, groups[5]);
    groups[5] = reused;
    for (const JobGroupID group : groups)
        scheduler->WaitForGroup(group);
}

TEST(JobSchedulerGroups, BadGroupIDsAreRefused)
{
    SchedulerFixture scheduler(4);
    CountedJob job;
    LogCapture capture;
    // Valid IDs run from 0 to 15, so -1 and 16 are the nearest values outside on either side. Each
    // refused call logs one message, which makes two after the submissions and four after the
    // waits.
    EXPECT_FALSE(scheduler->SubmitJob(-1, &RunCountedJob, &job, nullptr));
    EXPECT_FALSE(scheduler->SubmitJob(16, &RunCountedJob, &job, nullptr));
    EXPECT_EQ(capture.Count("Invalid job group ID"), 2);
    scheduler->WaitForGroup(16);
    scheduler->WaitForGroup(-1);
    EXPECT_EQ(capture.Count("Invalid job group ID"), 4);
    EXPECT_EQ(job.runs.load(), 0);
}

TEST(JobSchedulerGroups, WaitingForAGroupNotBegunIsRefused)
{
    SchedulerFixture scheduler(4);
    LogCapture capture;
    // Group 3 was never begun. The second wait for the group below is refused for the same reason,
    // since the first wait already freed it; together they give the two messages counted.
    scheduler->WaitForGroup(3);
    const JobGroupID group = scheduler->BeginGroup(1);
    CountedJob job;
    ASSERT_TRUE(scheduler->SubmitJob(group, &RunCountedJob, &job, nullptr));
    scheduler->WaitForGroup(group);
    scheduler->WaitForGroup(group);
    EXPECT_EQ(capture.Count("JobScheduler: waiting for a job group that was not begun"), 2);
    EXPECT_EQ(job.runs.load(), 1);
    // The group is free again, once.
    EXPECT_EQ(scheduler->BeginGroup(1), group);
    scheduler->WaitForGroup(group);
}

TEST(JobSchedulerGroups, JobsBeyondTheDeclaredCountAreRefused)
{
    SchedulerFixture scheduler(4);
    const JobGroupID group = scheduler->BeginGroup(2);
    CountedJob jobs[3];
    LogCapture capture;
    EXPECT_TRUE(scheduler->SubmitJob(group, &RunCountedJob, &jobs[0], nullptr));
    EXPECT_TRUE(scheduler->SubmitJob(group, &RunCountedJob, &jobs[1], nullptr));
    // Both declared places are taken, so this job is turned down and must never run, while the two
    // accepted ones are unaffected.
    EXPECT_FALSE(scheduler->SubmitJob(group, &RunCountedJob, &jobs[2], nullptr));
    EXPECT_TRUE(capture.Contains("JobScheduler: more jobs submitted than the job group was begun with"));
    scheduler->WaitForGroup(group);
    EXPECT_EQ(jobs[0].runs.load(), 1);
    EXPECT_EQ(jobs[1].runs.load(), 1);
    EXPECT_EQ(jobs[2].runs.load(), 0);
}

TEST(JobSchedulerRun, TenThousandJobsEachRunOnceWithTheirResults)
{
    SchedulerFixture scheduler(5);
    const int count = 10000;
    // The vectors get their full size up front, because the scheduler holds pointers into them
    // until the wait returns. The results start at -1, which no job returns, so a result that was
    // never written stands out.
    std::vector<CountedJob> jobs(count);
    std::vector<int> results(count, -1);
    const JobGroupID group = scheduler->BeginGroup(count);
    for (int i = 0; i < count; ++i)
    {
        jobs[i].value = i;
        ASSERT_TRUE(scheduler->SubmitJob(group, &RunCountedJob, &jobs[i], &results[i]));
    }
    scheduler->WaitForGroup(group);
    for (int i = 0; i < count; ++i)
    {
        ASSERT_EQ(jobs[i].runs.load(), 1) << i;
        ASSERT_EQ(results[i], 2 * i) << i;
    }
}

// Set up by the test thread before the owner thread starts. The failures are read after that
// thread has exited.
struct OwnerRounds
{
    int rounds;
    std::atomic<int> failures{0};
};

// Each round reserves a group, fills it and waits; several owners do this at once.
void* RunOwnerRounds(void* data)
{
    OwnerRounds& owner = *static_cast<OwnerRounds*>(data);
    JobScheduler& scheduler = *GetJobScheduler();
    const int jobsPerRound = 64;
    std::vector<CountedJob> jobs(jobsPerRound);
    std::vector<int> results(jobsPerRound);
    for (int round = 0; round < owner.rounds; ++round)
    {
        // Each owner holds one group at a time, so the four owners need four of the sixteen
        // groups, and a refusal counts as a failure.
        const JobGroupID group = scheduler.BeginGroup(jobsPerRound);
        if (group == -1)
        {
            owner.failures.fetch_add(1);
            continue;
        }
        for (int i = 0; i < jobsPerRound; ++i)
        {
            jobs[i].value = round + i;
            scheduler.SubmitJob(group, &RunCountedJob, &jobs[i], &results[i]);
        }
        scheduler.WaitForGroup(group);
        for (int i = 0; i < jobsPerRound; ++i)
        {
            // The jobs are kept across rounds, so runs adds up: it is 1 after round 0 and 4 after
            // round 3, where job 5 returns 2 * (3 + 5) = 16. A round skipped above leaves runs one
            // behind and makes the later rounds count as failures too.
            if (results[i] != 2 * (round + i) || jobs[i].runs.load() != round + 1)
                owner.failures.fetch_add(1);
        }
    }
    return nullptr;
}

TEST(JobSchedulerRun, SeveralOwnersShareTheWorkers)
{
    SchedulerFixture scheduler(4);
    const int ownerCount = 4;
    OwnerRounds owners[ownerCount];
    Thread threads[ownerCount];
    for (int i = 0; i < ownerCount; ++i)
    {
        // Four owners with 200 rounds of 64 jobs make 51,200 jobs, shared by three workers and the
        // waiting owners themselves.
        owners[i].rounds = 200;
        threads[i].Run(&RunOwnerRounds, &owners[i]);
    }
    for (int i = 0; i < ownerCount; ++i)
    {
        // The thread uses its entry of owners until it exits, so the wait comes before the check
        // and before the arrays go out of scope.
        threads[i].WaitForExit();
        EXPECT_EQ(owners[i].failures.load(), 0) << i;
    }
}

// The number of others and the owner's thread are filled in before the first submission, as the
// jobs read them without a lock. The blocker's thread is read only after the group has been waited
// for.
struct BlockingGroup
{
    int others = 0;
    std::atomic<int> othersDone{0};
    pthread_t blockerThread{};
    std::atomic<int> othersOnOwner{0};
    pthread_t owner{};
};

// Holds its thread until every other job of the group has run (bounded, in case the owner took it).
int RunBlocker(void* data)
{
    BlockingGroup& group = *static_cast<BlockingGroup*>(data);
    group.blockerThread = pthread_self();
    const double giveUp = GetTimeSinceStartup() + 10.0;
    while (group.othersDone.load() < group.others && GetTimeSinceStartup() < giveUp)
        Thread::Sleep(0.0005);
    return 0;
}

int RunOther(void* data)
{
    BlockingGroup& group = *static_cast<BlockingGroup*>(data);
    if (pthread_equal(pthread_self(), group.owner))
        group.othersOnOwner.fetch_add(1);
    group.othersDone.fetch_add(1);
    return 0;
}

// Waits (bounded) until the job has run, without helping.
bool WaitUntilRun(const CountedJob& job)
{
    const double giveUp = GetTimeSinceStartup() + 10.0;
    while (job.runs.load() == 0 && GetTimeSinceStartup() < giveUp)
        Thread::Sleep(0.0005);
    // Exactly one run is wanted: both a job that never ran and one that ran twice give false.
    return job.runs.load() == 1;
}

TEST(JobSchedulerRun, SleepingWorkersWakeForEachNewJob)
{
    SchedulerFixture scheduler(3);
    for (int round = 0; round < 20; ++round)
    {
        // Long enough for every worker to stop spinning and sleep.
        Thread::Sleep(0.002);
        const JobGroupID group = scheduler->BeginGroup(1);
        CountedJob job;
        ASSERT_TRUE(scheduler->SubmitJob(group, &RunCountedJob, &job, nullptr));
        // WaitForGroup would let this thread run the job itself and hide a worker that failed to
        // wake, so the test first waits without helping.
        ASSERT_TRUE(WaitUntilRun(job)) << round;
        // The wait must come before thread is read, because the job stores it after raising runs.
        // It also keeps the local job alive until the worker is done with it.
        scheduler->WaitForGroup(group);
        EXPECT_FALSE(pthread_equal(job.thread, pthread_self()));
    }
}

// Jobs that each wait (bounded) until all of them run at once, on workers.
struct Rendezvous
{
    std::atomic<int> started{0};
    std::atomic<int> met{0};
    int expected = 0;
};

// A job that has started keeps its thread until the others have started too, so one thread can't
// run two of them in turn. The number expected must not exceed the threads able to take them.
int MeetTheOthers(void* data)
{
    Rendezvous& rendezvous = *static_cast<Rendezvous*>(data);
    rendezvous.started.fetch_add(1);
    const double giveUp = GetTimeSinceStartup() + 10.0;
    while (rendezvous.started.load() < rendezvous.expected && GetTimeSinceStartup() < giveUp)
        Thread::Sleep(0.0002);
    // After a timeout met stays as it is, and the test sees fewer than it expects. The count of
    // started jobs only grows, so once the number is reached each waiting job sees it.
    if (rendezvous.started.load() >= rendezvous.expected)
        rendezvous.met.fetch_add(1);
    return 0;
}

TEST(JobSchedulerRun, ARunOfSubmissionsWakesAsManySleepingWorkersAsItHasJobs)
{
    // Three workers, woken one by the other.
    SchedulerFixture scheduler(4);
    for (int round = 0; round < 5; ++round)
    {
        // Gives the workers time to fall asleep, so that the submissions have to wake them.
        Thread::Sleep(0.002);
        Rendezvous rendezvous;
        // Equal to the number of workers, so all three must be awake at the same time for met to
        // reach 3.
        rendezvous.expected = 3;
        const JobGroupID group = scheduler->BeginGroup(3);
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(scheduler->SubmitJob(group, &MeetTheOthers, &rendezvous, nullptr));
        // Without helping: only woken workers can run them, all three at once.
        const double giveUp = GetTimeSinceStartup() + 10.0;
        while (rendezvous.met.load() < 3 && GetTimeSinceStartup() < giveUp)
            Thread::Sleep(0.0005);
        EXPECT_EQ(rendezvous.met.load(), 3) << round;
        // The jobs have their own time limit, so this wait returns even when the workers didn't
        // all wake. It must come before the rendezvous goes out of scope.
        scheduler->WaitForGroup(group);
    }
}

// Workers woken ahead of jobs that then come late, or not at all, go back to sleep and are woken
// again by the jobs: none is lost to the wakes that were spent ahead.
TEST(JobSchedulerRun, WorkersWokenAheadOfJobsThatComeLateStillWakeForThem)
{
    SchedulerFixture scheduler(4);
    // Fewer wakes than the three workers, as many, and more than there are workers to wake.
    for (const int wakes : {1, 3, 8})
    {
        for (int round = 0; round < 3; ++round)
        {
            Thread::Sleep(0.002);
            // The 100 microseconds given here are a twentieth of the 2 milliseconds slept
            // afterwards.
            scheduler->WakeWorkersAhead(wakes, std::chrono::microseconds(100));
            // Long enough for the woken workers to stop looking and sleep again.
            Thread::Sleep(0.002);
            Rendezvous rendezvous;
            rendezvous.expected = 3;
            const JobGroupID group = scheduler->BeginGroup(3);
            // One call submits the same function and data three times, which uses up all three
            // declared places of the group.
            ASSERT_TRUE(scheduler->SubmitJobCopies(group, &MeetTheOthers, &rendezvous, 3));
            const double giveUp = GetTimeSinceStartup() + 10.0;
            while (rendezvous.met.load() < 3 && GetTimeSinceStartup() < giveUp)
                Thread::Sleep(0.0005);
            EXPECT_EQ(rendezvous.met.load(), 3) << wakes << " " << round;
            scheduler->WaitForGroup(group);
        }
    }
}

int RunSlowJob(void* data)
{
    Thread::Sleep(0.002);
    return RunCountedJob(data);
}

TEST(JobSchedulerRun, WaitReturnsOnlyWhenSlowJobsHaveFinished)
{
    // The owner's short spin runs out long before these jobs finish, so it sleeps on the group.
    SchedulerFixture scheduler(4);
    // Twelve jobs of at least 2 ms on four threads, the three workers and the owner, take at least
    // 6 ms. A wait that returned too early would find jobs that have not run, or results still at
    // -1.
    const int count = 12;
    std::vector<CountedJob> jobs(count);
    std::vector<int> results(count, -1);
    const JobGroupID group = scheduler->BeginGroup(count);
    for (int i = 0; i < count; ++i)
    {
        jobs[i].value = i;
        ASSERT_TRUE(scheduler->SubmitJob(group, &RunSlowJob, &jobs[i], &results[i]));
    }
    scheduler->WaitForGroup(group);
    for (int i = 0; i < count; ++i)
    {
        EXPECT_EQ(jobs[i].runs.load(), 1) << i;
        EXPECT_EQ(results[i], 2 * i) << i;
    }
}

TEST(JobSchedulerRun, WaitingOwnerRunsTheRemainingJobs)
{
    // Two processors give a single worker, which the blocker can hold completely.
    SchedulerFixture scheduler(2);
    BlockingGroup state;
    state.others = 20;
    state.owner = pthread_self();
    const JobGroupID group = scheduler->BeginGroup(1 + state.others);
    // Submitted first, so that the worker can take it before the other jobs are there.
    scheduler->SubmitJob(group, &RunBlocker, &state, nullptr);
    for (int i = 0; i < state.others; ++i)
        scheduler->SubmitJob(group, &RunOther, &state, nullptr);
    scheduler->WaitForGroup(group);
    EXPECT_EQ(state.othersDone.load(), state.others);
    // With the only worker held by the blocker, the owner ran every other job.
    if (!pthread_equal(state.blockerThread, state.owner))
    {
        // A blocker on the worker lets go only after all twenty others have run, and this thread
        // is the only one left to run them. If the owner took the blocker itself, the worker ran
        // the others and there is nothing to compare.
        EXPECT_EQ(state.othersOnOwner.load(), state.others);
    }
}
}

// Each item of a range counts its runs; the chunks seen are recorded.
struct RangeItems
{
    explicit RangeItems(int count) : runs(static_cast<size_t>(count)) {}
    // Sized once in the constructor and never resized, because atomics can't be copied or moved.
    std::vector<std::atomic<int>> runs;
    std::atomic<int> chunks{0};
    // Starts above any chunk length used here, so the first chunk always replaces it.
    std::atomic<int> shortestChunk{1 << 30};
};

void RunRangeItems(void* data, int begin, int end)
{
    RangeItems& items = *static_cast<RangeItems*>(data);
    for (int i = begin; i < end; ++i)
        items.runs[static_cast<size_t>(i)].fetch_add(1);
    items.chunks.fetch_add(1);
    int shortest = items.shortestChunk.load();
    // Keeps the minimum without a lock. A failed exchange loads the current value into shortest,
    // and the comparison is made again: with a chunk of 500 against a stored 1000 the loop tries
    // to store 500, but if another thread has put 400 there meanwhile, it ends and leaves the 400.
    while (end - begin < shortest && !items.shortestChunk.compare_exchange_weak(shortest, end - begin))
    {
    }
}

void ExpectEachItemRanOnce(const RangeItems& items)
{
    // A count of 0 means that the chunks left a gap and 2 that they overlapped. The ASSERT leaves
    // this helper only, and the calling test goes on.
    for (size_t i = 0; i < items.runs.size(); ++i)
        ASSERT_EQ(items.runs[i].load(), 1) << i;
}

TEST(JobSchedulerRange, ChunksCoverTheRangeOnceAndKeepTheMinimumSize)
{
    // Five processors make five threads with the owner, so at most 20 jobs. 10000 items by 1000
    // need only 10, 999 fit in one, and 1001 round up to two. One processor still allows four
    // jobs, and 7 items can't fill the 12 that three threads would allow.
    struct Case
    {
        int processors;
        int count;
        int minChunkSize;
        int expectedJobs;
    };
    // Four jobs per thread at most (workers and the owner); chunks of at least the minimum.
    const Case cases[] = {{5, 10000, 1, 20}, {5, 10000, 1000, 10}, {5, 999, 1000, 1}, {5, 1001, 1000, 2}, {1, 5000, 10, 4}, {3, 7, 1, 7}};
    for (const Case& test : cases)
    {
        SchedulerFixture scheduler(test.processors);
        EXPECT_EQ(scheduler->GetJobCountForRange(test.count, test.minChunkSize), test.expectedJobs) << test.count;
        RangeItems items(test.count);
        scheduler->ParallelFor(&RunRangeItems, &items, test.count, test.minChunkSize);
        ExpectEachItemRanOnce(items);
        // Without workers the range runs as a single chunk, even though the job count reported for
        // the {1, 5000, 10} case is 4.
        if (scheduler->GetWorkerCount() != 0)
        {
            EXPECT_EQ(items.chunks.load(), test.expectedJobs) << test.count;
            if (test.expectedJobs > 1)
            {
                // The items are spread evenly over the jobs, so the shortest chunk is at least the
                // rounded-down share: 1001 items in two jobs give 1001 / 2 = 500.
                EXPECT_GE(items.shortestChunk.load(), test.count / test.expectedJobs) << test.count;
            }
        }
    }
}

TEST(JobSchedulerRange, EveryItemRunsOnceForAnyCountAndChunkSize)
{
    // Counts around the thread count (eight with seven workers) and odd sizes, with and without
    // workers.
    const int counts[] = {0, 1, 2, 7, 8, 9, 31, 33, 1000, 10007};
    const int chunkSizes[] = {1, 3, 64};
    for (const int processors : {1, 8})
    {
        SchedulerFixture scheduler(processors);
        for (const int count : counts)
        {
            for (const int chunkSize : chunkSizes)
            {
                RangeItems items(count);
                scheduler->ParallelFor(&RunRangeItems, &items, count, chunkSize);
                // Names the combination in each failure below, including those raised inside the
                // helper, which knows only the item index.
                SCOPED_TRACE(testing::Message() << processors << " processors, " << count << " items by " << chunkSize);
                ExpectEachItemRanOnce(items);
                // With workers there is one chunk per job. Without them the whole range is one
                // chunk, or none when it is empty.
                EXPECT_EQ(items.chunks.load(), scheduler->GetWorkerCount() != 0 ? scheduler->GetJobCountForRange(count, chunkSize)
                                                                                 : (count != 0 ? 1 : 0));
            }
        }
    }
}

// Each outer item runs a range of its own inner items from inside its job.
struct NestedRanges
{
    explicit NestedRanges(int outer, int inner) : innerCount(inner)
    {
        for (int i = 0; i < outer; ++i)
            inners.emplace_back(inner);
    }
    int innerCount;
    // A deque builds its elements in place and doesn't move them as it grows. A vector would have
    // to move them, which the atomic members rule out.
    std::deque<RangeItems> inners;
};

void RunNestedRange(void* data, int begin, int end)
{
    NestedRanges& nested = *static_cast<NestedRanges*>(data);
    // ParallelFor is called from inside a job here and waits for its inner range on that thread,
    // so a waiting thread has to be able to run jobs; otherwise all of them could end up waiting
    // with nobody left to work.
    for (int i = begin; i < end; ++i)
        GetJobScheduler()->ParallelFor(&RunRangeItems, &nested.inners[size_t(i)], nested.innerCount, 7);
}

TEST(JobSchedulerRange, RangesRunInsideRangeJobs)
{
    SchedulerFixture scheduler(8);
    for (int round = 0; round < 20; ++round)
    {
        // Eight threads allow 32 jobs, so the 40 outer items are split into 32 chunks, and so are
        // the 500 items of each inner range, as 500 / 7 gives more than 32. Each round runs 40 *
        // 500 = 20,000 items.
        NestedRanges nested(40, 500);
        scheduler->ParallelFor(&RunNestedRange, &nested, 40, 1);
        for (const RangeItems& items : nested.inners)
            ExpectEachItemRanOnce(items);
    }
}

TEST(JobSchedulerRange, RangesShareAGroupWithSingleJobs)
{
    SchedulerFixture scheduler(4);
    RangeItems items(5000);
    CountedJob job;
    // Four threads allow 16 jobs, fewer than the 50 chunks of 100. A range takes as many of the
    // group's declared places as it has jobs, so the group is begun with 16 + 1.
    const int rangeJobs = scheduler->GetJobCountForRange(5000, 100);
    const JobGroupID group = scheduler->BeginGroup(rangeJobs + 1);
    ASSERT_TRUE(scheduler->SubmitJob(group, &RunCountedJob, &job, nullptr));
    ASSERT_TRUE(scheduler->SubmitJobRange(group, &RunRangeItems, &items, 5000, 100));
    scheduler->WaitForGroup(group);
    ExpectEachItemRanOnce(items);
    EXPECT_EQ(items.chunks.load(), rangeJobs);
    EXPECT_EQ(job.runs.load(), 1);
}

TEST(JobSchedulerRange, ARangeBeyondTheDeclaredCountIsRefusedWhole)
{
    SchedulerFixture scheduler(4);
    RangeItems items(100);
    const JobGroupID group = scheduler->BeginGroup(2);
    LogCapture capture;
    // 100 items by 1 make 16 jobs on four threads, against two declared. The range is not cut down
    // to the two that would fit: no chunk is queued at all.
    EXPECT_FALSE(scheduler->SubmitJobRange(group, &RunRangeItems, &items, 100, 1));
    EXPECT_TRUE(capture.Contains("JobScheduler: more jobs submitted than the job group was begun with"));
    // A refused submission leaves the group begun, so it still has to be waited for to become
    // free.
    scheduler->WaitForGroup(group);
    EXPECT_EQ(items.chunks.load(), 0);
}

TEST(JobSchedulerRange, EmptyRangesRunNothing)
{
    SchedulerFixture scheduler(4);
    RangeItems items(0);
    scheduler->ParallelFor(&RunRangeItems, &items, 0, 16);
    // The function is not called even once with an empty range, so a range function needn't expect
    // begin to equal end here.
    EXPECT_EQ(items.chunks.load(), 0);
}
