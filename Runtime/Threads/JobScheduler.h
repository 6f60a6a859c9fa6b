#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>

#include "Runtime/Threads/JobFunction.h"
#include "Runtime/Threads/Semaphore.h"

class Thread;

// Index into the scheduler's group table; -1 = none.
typedef int JobGroupID;
// Works on the items [begin, end) of a range.
typedef void (*JobRangeFunction)(void* userData, int begin, int end);

// Runs short independent jobs on worker threads. The owner of a group reserves it, submits at
// most the declared number of jobs to it, and waits for it; while waiting it runs the group's
// remaining jobs itself. Without workers every job runs inside SubmitJob. A job may begin, fill
// and wait for groups of its own (a nested ParallelFor), but must not wait for other groups.
//
// Idle workers keep looking for a short while (or as long as an owner asked), yielding the
// processor between looks, before they sleep, and a submission signals only workers that sleep, at most one per queued job: a run of
// submissions makes a system call only for the first few jobs, if at all. A submission of several
// jobs at once signals one sleeping worker itself and leaves the other wakes to the workers it
// wakes.
class JobScheduler
{
public:
    enum
    {
        kMaxWorkerCount = 128,
        kDefaultGroupCount = 16,
        kJobArrayGranularity = 256
    };

    JobScheduler(int workerCount, int groupCount);
    ~JobScheduler();
    JobScheduler(const JobScheduler&) = delete;
    JobScheduler& operator=(const JobScheduler&) = delete;

    // Reserves a group for up to maxJobs jobs; -1 when every group is in use.
    JobGroupID BeginGroup(int maxJobs);
    // Queues a job; its result is stored through result (when not null) before the group's
    // wait returns. False for a bad group or a group that already holds its declared jobs.
    bool SubmitJob(JobGroupID group, JobFunction function, void* userData, int* result);
    // Queues `count` jobs of the same function and data in one step, without results; as the
    // jobs of a range, they wake the sleeping workers through one another.
    bool SubmitJobCopies(JobGroupID group, JobFunction function, void* userData, int count);
    // Returns when every job of the group has finished, and frees the group. A group that was not
    // begun is refused with an error.
    void WaitForGroup(JobGroupID group);

    // Work split into chunks: the items [0, count) become GetJobCountForRange(count, minChunkSize)
    // jobs of contiguous items, at least minChunkSize each (but for a shorter remainder), queued
    // in one step; the group must have room for them. Without workers the chunks run at once.
    int GetJobCountForRange(int count, int minChunkSize) const;
    bool SubmitJobRange(JobGroupID group, JobRangeFunction function, void* userData, int count, int minChunkSize);
    // Runs the range on the workers and the calling thread and returns when it is done; a range
    // of a single chunk, or one for which no group is free, runs on the calling thread. A range of
    // a few chunks wakes only as many workers as there are chunks beyond the caller's first.
    void ParallelFor(JobRangeFunction function, void* userData, int count, int minChunkSize);

    int GetWorkerCount() const { return m_WorkerCount; }
    int GetGroupCount() const { return m_GroupCount; }
    // The allocated size of a group's job array (it grows in steps and is reused).
    size_t GetJobCapacity(JobGroupID group) const;

    // Idle workers keep looking for jobs, instead of going to sleep, until `duration` from now
    // at least: for an owner that knows more jobs follow shortly, after a pause shorter than a
    // sleep and a wake would take.
    void KeepWorkersLooking(std::chrono::microseconds duration);
    // Jobs for up to `count` workers follow within `duration`, after work of the caller's own:
    // wakes that many of the sleeping workers now (the woken ones wake the others), and idle
    // workers keep looking until then, so that the jobs find them awake instead of paying for
    // the wake then. Without jobs they go back to sleep afterwards.
    void WakeWorkersAhead(int count, std::chrono::microseconds duration);

    // One worker fewer than the processors, at most kMaxWorkerCount.
    static int WorkerCountForProcessors(int processorCount);
    // The index of the worker the calling thread is, 0 to its scheduler's worker count - 1, kept
    // for the worker's life; -1 on any thread that is no scheduler's worker. Work split by thread
    // gives a worker the same share each time, so that the share's data stays in its cache.
    static int GetCurrentWorkerIndex();

private:
    struct JobInfo;
    struct JobRange;
    struct JobGroup;

    static void* WorkerLoop(void* scheduler);
    bool IsValidGroup(JobGroupID group) const;
    bool TryReserveGroup(JobGroup& group, bool skipAttached, int maxJobs);
    static bool TakeJob(JobGroup& group, JobInfo& job);
    static void ExecuteJob(JobGroup& group, const JobInfo& job);
    // Attaches the worker to a group with a queued job and takes it; false when none has one.
    bool AttachAndTakeJob(int& currentGroup, JobInfo& job);
    bool HasQueuedJobs() const;
    // Queues count jobs, the i-th made by makeJob(i, its index in the group, its JobInfo), and
    // signals up to wakeCount sleeping workers.
    template<class MakeJob>
    bool SubmitJobs(JobGroupID group, int count, int wakeCount, MakeJob makeJob);
    bool SubmitRangeJobs(JobGroupID group, JobRangeFunction function, void* userData, int count, int jobs, int wakeCount);
    static int RunRangeJob(void* range);
    void WakeWorkers(int count);
    // Wakes a submission leaves to the woken workers; a woken worker signals a few of them while
    // jobs are queued or the workers are to keep looking, and drops them otherwise.
    void AddPassedOnWakes(int count);
    void PassOnWakes();
    // Spins for a moment in case more jobs come; false when none did.
    bool SpinForNewJob() const;
    // False when the worker found queued jobs and did not sleep.
    bool SleepUntilWoken();

    JobGroup* m_Groups;
    const int m_GroupCount;
    const int m_WorkerCount;
    Thread* m_Threads;
    std::atomic<bool> m_Quit{false};
    Semaphore m_WakeSemaphore;
    // Workers that announced they sleep, less the signals already sent to them.
    alignas(64) std::atomic<int> m_IdleWorkers{0};
    // Wakes asked for by submissions that the woken workers still owe, at most the worker count.
    alignas(64) std::atomic<int> m_PassedOnWakes{0};
    // The group most recently filled or waited for: idle workers look there first.
    alignas(64) std::atomic<int> m_ActiveGroup{0};
    // Workers that have started: each takes the next index.
    std::atomic<int> m_StartedWorkers{0};
    // Until when, on the steady clock, idle workers keep looking (KeepWorkersLooking).
    alignas(64) std::atomic<int64_t> m_LookUntil{0};
};

// The process's scheduler, with WorkerCountForProcessors(processorCount) workers and 16 groups;
// without an argument the system's processor count is used. Replaces an existing scheduler.
void CreateJobScheduler();
void CreateJobScheduler(int processorCount);
void DestroyJobScheduler();
JobScheduler* GetJobScheduler();
