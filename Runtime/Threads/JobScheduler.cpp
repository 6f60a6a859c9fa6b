#include "Runtime/Threads/JobScheduler.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <new>
#include <pthread.h>
#include <sched.h>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Threads/ProcessorCount.h"
#include "Runtime/Threads/SpinWait.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/dynamic_array.h"

struct JobScheduler::JobInfo
{
    JobFunction function;
    void* userData;
    int* result;
};

struct JobScheduler::JobRange
{
    JobRangeFunction function;
    void* userData;
    int begin;
    int end;
};

// The counters the owner and the workers change each sit on a cache line of their own.
struct JobScheduler::JobGroup
{
    // kFreeGroup, kReservingGroup, or for a reserved group kOwnerShare less the finished jobs;
    // the owner's wait trades its share for the submitted count, so that the job finishing last
    // brings it to 0. Submitting leaves it alone.
    alignas(64) std::atomic<int64_t> pending{-1};
    // Workers that may read the job array; a group is only reset while none is attached.
    alignas(64) std::atomic<int> attachedWorkers{0};
    alignas(64) std::atomic<int> nextJob{0};
    alignas(64) std::atomic<int> submittedJobs{0};
    dynamic_array<JobInfo> jobs{kMemDynamicArray};
    // The chunk of a range job, at the job's index.
    dynamic_array<JobRange> ranges{kMemDynamicArray};
    Semaphore done;
};

namespace
{
const char* const kWorkerName = "TamsoWorker";
const int64_t kFreeGroup = -1;
const int64_t kReservingGroup = -2;
const int64_t kOwnerShare = int64_t(1) << 40;
// How long a worker without jobs keeps looking before it sleeps: owners usually submit runs of
// jobs, and a worker that waits a moment saves a sleep and a wake.
const std::chrono::microseconds kWorkerSpin(50);
// How long an owner waits for the workers' last jobs before it sleeps on the group.
const std::chrono::microseconds kOwnerSpin(100);
// Range jobs per thread (workers and the owner), so that a thread that is held up delays little.
const int kRangeJobsPerThread = 4;
// How many of the wakes a submission asked for a woken worker signals in turn: the wakes spread
// as a tree, and no thread makes more than a few of them.
const int kWakesPassedOn = 2;

JobScheduler* s_JobScheduler = nullptr;
// The calling thread's worker index; -1 on threads that are no worker.
thread_local int t_WorkerIndex = -1;

template<class T>
T* NewLabelledArray(int count, MemLabelId label)
{
    T* items = static_cast<T*>(TAMSO_MALLOC_ALIGNED(label, sizeof(T) * std::max(count, 1), alignof(T)));
    for (int i = 0; i < count; ++i)
        new (items + i) T();
    return items;
}

template<class T>
void DeleteLabelledArray(T* items, int count, MemLabelId label)
{
    for (int i = 0; i < count; ++i)
        items[i].~T();
    TAMSO_FREE(label, items);
}
}

int JobScheduler::WorkerCountForProcessors(int processorCount)
{
    return std::clamp(processorCount - 1, 0, static_cast<int>(kMaxWorkerCount));
}

int JobScheduler::GetCurrentWorkerIndex()
{
    return t_WorkerIndex;
}

JobScheduler::JobScheduler(int workerCount, int groupCount)
    : m_Groups(NewLabelledArray<JobGroup>(groupCount, kMemThread))
    , m_GroupCount(groupCount)
    , m_WorkerCount(workerCount)
    , m_Threads(NewLabelledArray<Thread>(workerCount, kMemThread))
{
    for (int i = 0; i < m_WorkerCount; ++i)
    {
        m_Threads[i].SetName(kWorkerName);
        m_Threads[i].Run(&WorkerLoop, this, 0, -1);
    }
}

JobScheduler::~JobScheduler()
{
    if (m_WorkerCount > 0)
    {
        m_Quit.store(true, std::memory_order_seq_cst);
        for (int i = 0; i < m_WorkerCount; ++i)
            m_WakeSemaphore.Signal();
        for (int i = 0; i < m_WorkerCount; ++i)
            m_Threads[i].WaitForExit(true);
    }
    DeleteLabelledArray(m_Threads, m_WorkerCount, kMemThread);
    DeleteLabelledArray(m_Groups, m_GroupCount, kMemThread);
}

bool JobScheduler::IsValidGroup(JobGroupID group) const
{
    if (group >= 0 && group < m_GroupCount)
        return true;
    ErrorString("Invalid job group ID");
    return false;
}

size_t JobScheduler::GetJobCapacity(JobGroupID group) const
{
    return group >= 0 && group < m_GroupCount ? m_Groups[group].jobs.capacity() : 0;
}

bool JobScheduler::TryReserveGroup(JobGroup& group, bool skipAttached, int maxJobs)
{
    if (group.pending.load(std::memory_order_relaxed) != kFreeGroup ||
        (skipAttached && group.attachedWorkers.load(std::memory_order_relaxed) != 0))
        return false;
    int64_t expected = kFreeGroup;
    if (!group.pending.compare_exchange_strong(expected, kReservingGroup))
        return false;
    // Workers attached before the group was marked leave as soon as they find it empty; later
    // ones see the mark and do not touch the job array.
    while (group.attachedWorkers.load() != 0)
        sched_yield();
    const size_t count = static_cast<size_t>(std::max(maxJobs, 0));
    const size_t rounded = (count + kJobArrayGranularity - 1) / kJobArrayGranularity * kJobArrayGranularity;
    group.nextJob.store(0, std::memory_order_relaxed);
    group.submittedJobs.store(0, std::memory_order_relaxed);
    group.jobs.reserve(rounded);
    group.jobs.resize_uninitialized(count);
    group.ranges.reserve(rounded);
    group.ranges.resize_uninitialized(count);
    group.pending.store(kOwnerShare, std::memory_order_release);
    return true;
}

JobGroupID JobScheduler::BeginGroup(int maxJobs)
{
    // A group no worker is attached to is taken without waiting; any free group otherwise.
    for (const bool skipAttached : {true, false})
    {
        for (int i = 0; i < m_GroupCount; ++i)
        {
            if (TryReserveGroup(m_Groups[i], skipAttached, maxJobs))
                return i;
        }
    }
    ErrorString("JobScheduler: too many job groups");
    return -1;
}

bool JobScheduler::SubmitJob(JobGroupID groupID, JobFunction function, void* userData, int* result)
{
    if (m_WorkerCount == 0)
    {
        const int value = function(userData);
        if (result != nullptr)
            *result = value;
        return true;
    }
    if (!IsValidGroup(groupID))
        return false;

    return SubmitJobs(groupID, 1, 1, [&](int, int, JobInfo& job) { job = JobInfo{function, userData, result}; });
}

bool JobScheduler::SubmitJobCopies(JobGroupID groupID, JobFunction function, void* userData, int count)
{
    if (m_WorkerCount == 0)
    {
        for (int i = 0; i < count; ++i)
            function(userData);
        return true;
    }
    if (!IsValidGroup(groupID))
        return false;
    if (count <= 0)
        return true;
    return SubmitJobs(groupID, count, count, [&](int, int, JobInfo& job) { job = JobInfo{function, userData, nullptr}; });
}

template<class MakeJob>
bool JobScheduler::SubmitJobs(JobGroupID groupID, int count, int wakeCount, MakeJob makeJob)
{
    JobGroup& group = m_Groups[groupID];
    const int first = group.submittedJobs.load(std::memory_order_relaxed);
    if (static_cast<size_t>(first) + static_cast<size_t>(count) > group.jobs.size())
    {
        ErrorString("JobScheduler: more jobs submitted than the job group was begun with");
        return false;
    }
    for (int i = 0; i < count; ++i)
        makeJob(i, first + i, group.jobs[first + i]);
    // Publishing the jobs and then reading the idle count pairs with a worker announcing its
    // sleep and then looking for jobs: one of the two sees the other.
    group.submittedJobs.store(first + count, std::memory_order_seq_cst);
    if (m_ActiveGroup.load(std::memory_order_relaxed) != groupID)
        m_ActiveGroup.store(groupID, std::memory_order_relaxed);
    // A wake is a system call that costs the submitter more than a short job: it signals one
    // worker, and the woken workers signal the others.
    if (wakeCount > 1)
        AddPassedOnWakes(wakeCount - 1);
    WakeWorkers(std::min(wakeCount, 1));
    return true;
}

void JobScheduler::AddPassedOnWakes(int count)
{
    int wanted = m_PassedOnWakes.load(std::memory_order_relaxed);
    while (!m_PassedOnWakes.compare_exchange_weak(wanted, std::min(wanted + count, m_WorkerCount)))
    {
    }
}

void JobScheduler::PassOnWakes()
{
    if (!HasQueuedJobs() && std::chrono::steady_clock::now().time_since_epoch().count() >= m_LookUntil.load(std::memory_order_relaxed))
    {
        m_PassedOnWakes.store(0, std::memory_order_relaxed);
        return;
    }
    int wanted = m_PassedOnWakes.load(std::memory_order_relaxed);
    int taken = 0;
    while (wanted > 0 && taken < kWakesPassedOn)
    {
        const int take = std::min(wanted, kWakesPassedOn - taken);
        if (m_PassedOnWakes.compare_exchange_weak(wanted, wanted - take))
        {
            taken += take;
            wanted -= take;
        }
    }
    WakeWorkers(taken);
}

int JobScheduler::GetJobCountForRange(int count, int minChunkSize) const
{
    if (count <= 0)
        return 0;
    const int chunk = std::max(minChunkSize, 1);
    const int chunks = count / chunk + (count % chunk != 0 ? 1 : 0);
    return std::min(chunks, (m_WorkerCount + 1) * kRangeJobsPerThread);
}

int JobScheduler::RunRangeJob(void* data)
{
    const JobRange& range = *static_cast<const JobRange*>(data);
    range.function(range.userData, range.begin, range.end);
    return 0;
}

bool JobScheduler::SubmitRangeJobs(JobGroupID groupID, JobRangeFunction function, void* userData, int count, int jobs,
                                   int wakeCount)
{
    JobGroup& group = m_Groups[groupID];
    // Chunks differ by at most one item.
    const int base = count / jobs;
    const int extra = count % jobs;
    return SubmitJobs(groupID, jobs, wakeCount, [&](int chunk, int index, JobInfo& job) {
        const int begin = chunk * base + std::min(chunk, extra);
        const int end = begin + base + (chunk < extra ? 1 : 0);
        group.ranges[index] = JobRange{function, userData, begin, end};
        job = JobInfo{&RunRangeJob, &group.ranges[index], nullptr};
    });
}

bool JobScheduler::SubmitJobRange(JobGroupID groupID, JobRangeFunction function, void* userData, int count, int minChunkSize)
{
    const int jobs = GetJobCountForRange(count, minChunkSize);
    if (m_WorkerCount == 0)
    {
        if (jobs != 0)
            function(userData, 0, count);
        return true;
    }
    if (!IsValidGroup(groupID))
        return false;
    if (jobs == 0)
        return true;
    return SubmitRangeJobs(groupID, function, userData, count, jobs, jobs);
}

void JobScheduler::ParallelFor(JobRangeFunction function, void* userData, int count, int minChunkSize)
{
    const int jobs = GetJobCountForRange(count, minChunkSize);
    if (jobs == 0)
        return;
    const JobGroupID group = m_WorkerCount != 0 && jobs > 1 ? BeginGroup(jobs) : -1;
    if (group == -1)
    {
        function(userData, 0, count);
        return;
    }
    // The caller takes the first chunk itself as it waits.
    SubmitRangeJobs(group, function, userData, count, jobs, jobs - 1);
    WaitForGroup(group);
}

void JobScheduler::WakeWorkers(int count)
{
    // Most submissions find every worker busy or spinning: nothing to signal.
    int idle = m_IdleWorkers.load(std::memory_order_seq_cst);
    while (count > 0 && idle > 0)
    {
        if (m_IdleWorkers.compare_exchange_weak(idle, idle - 1))
        {
            m_WakeSemaphore.Signal();
            --count;
            --idle;
        }
    }
}

bool JobScheduler::TakeJob(JobGroup& group, JobInfo& job)
{
    int next = group.nextJob.load();
    while (next < group.submittedJobs.load())
    {
        if (group.nextJob.compare_exchange_weak(next, next + 1))
        {
            job = group.jobs[next];
            return true;
        }
    }
    return false;
}

void JobScheduler::ExecuteJob(JobGroup& group, const JobInfo& job)
{
    const int value = job.function(job.userData);
    if (job.result != nullptr)
        *job.result = value;
    if (group.pending.fetch_sub(1, std::memory_order_acq_rel) - 1 == 0)
        group.done.Signal();
}

bool JobScheduler::HasQueuedJobs() const
{
    for (int i = 0; i < m_GroupCount; ++i)
    {
        const JobGroup& group = m_Groups[i];
        if (group.nextJob.load() < group.submittedJobs.load())
            return true;
    }
    return false;
}

bool JobScheduler::AttachAndTakeJob(int& currentGroup, JobInfo& job)
{
    const int start = m_ActiveGroup.load(std::memory_order_relaxed);
    for (int i = 0; i < m_GroupCount; ++i)
    {
        const int index = (start + i) % m_GroupCount;
        JobGroup& group = m_Groups[index];
        if (group.nextJob.load(std::memory_order_relaxed) >= group.submittedJobs.load(std::memory_order_relaxed))
            continue;
        // Attaching first and then checking the group's state pairs with an owner marking the
        // group and then waiting for attached workers.
        group.attachedWorkers.fetch_add(1);
        if (group.pending.load() >= 0 && TakeJob(group, job))
        {
            currentGroup = index;
            return true;
        }
        group.attachedWorkers.fetch_sub(1);
    }
    return false;
}

void JobScheduler::KeepWorkersLooking(std::chrono::microseconds duration)
{
    const int64_t until = (std::chrono::steady_clock::now() + duration).time_since_epoch().count();
    if (m_LookUntil.load(std::memory_order_relaxed) < until)
        m_LookUntil.store(until, std::memory_order_relaxed);
}

void JobScheduler::WakeWorkersAhead(int count, std::chrono::microseconds duration)
{
    const int wakes = std::min(count, m_WorkerCount);
    if (wakes <= 0)
        return;
    KeepWorkersLooking(duration);
    // Workers that are awake already need no wake, and a submission needs no system call then.
    if (m_IdleWorkers.load(std::memory_order_seq_cst) == 0)
        return;
    if (wakes > 1)
        AddPassedOnWakes(wakes - 1);
    WakeWorkers(1);
}

bool JobScheduler::SpinForNewJob() const
{
    // At least kWorkerSpin, and on while an owner asked the workers to keep looking.
    const auto start = std::chrono::steady_clock::now();
    return YieldUntil(
        [this] {
            const JobGroup& group = m_Groups[m_ActiveGroup.load(std::memory_order_relaxed)];
            return group.nextJob.load(std::memory_order_relaxed) < group.submittedJobs.load(std::memory_order_relaxed) ||
                   m_Quit.load(std::memory_order_relaxed);
        },
        [this, start] {
            const auto now = std::chrono::steady_clock::now();
            return now - start >= kWorkerSpin && now.time_since_epoch().count() >= m_LookUntil.load(std::memory_order_relaxed);
        });
}

bool JobScheduler::SleepUntilWoken()
{
    m_IdleWorkers.fetch_add(1, std::memory_order_seq_cst);
    if (HasQueuedJobs() || m_Quit.load())
    {
        // Take the announcement back unless a submitter already counted on it and signals.
        int idle = m_IdleWorkers.load();
        while (idle > 0 && !m_IdleWorkers.compare_exchange_weak(idle, idle - 1))
        {
        }
        if (idle > 0)
            return false;
    }
    m_WakeSemaphore.WaitForSignal();
    return true;
}

void* JobScheduler::WorkerLoop(void* data)
{
    pthread_setname_np(pthread_self(), kWorkerName);
    JobScheduler& scheduler = *static_cast<JobScheduler*>(data);
    t_WorkerIndex = scheduler.m_StartedWorkers.fetch_add(1, std::memory_order_relaxed);
    // The group this worker is attached to; it keeps taking from it while it has jobs.
    int currentGroup = -1;
    JobInfo job;
    while (!scheduler.m_Quit.load(std::memory_order_acquire))
    {
        if (currentGroup != -1)
        {
            JobGroup& group = scheduler.m_Groups[currentGroup];
            if (TakeJob(group, job))
            {
                ExecuteJob(group, job);
                continue;
            }
            group.attachedWorkers.fetch_sub(1);
            currentGroup = -1;
        }
        if (scheduler.AttachAndTakeJob(currentGroup, job))
        {
            ExecuteJob(scheduler.m_Groups[currentGroup], job);
            continue;
        }
        if (!scheduler.SpinForNewJob() && scheduler.SleepUntilWoken())
            scheduler.PassOnWakes();
    }
    if (currentGroup != -1)
        scheduler.m_Groups[currentGroup].attachedWorkers.fetch_sub(1);
    return nullptr;
}

void JobScheduler::WaitForGroup(JobGroupID groupID)
{
    if (!IsValidGroup(groupID))
        return;
    JobGroup& group = m_Groups[groupID];
    if (group.pending.load(std::memory_order_relaxed) < 0)
    {
        ErrorString("JobScheduler: waiting for a job group that was not begun");
        return;
    }
    const int64_t share = kOwnerShare - group.submittedJobs.load(std::memory_order_relaxed);
    if (group.pending.fetch_sub(share, std::memory_order_acq_rel) - share != 0)
    {
        m_ActiveGroup.store(groupID, std::memory_order_relaxed);
        JobInfo job;
        while (TakeJob(group, job))
            ExecuteJob(group, job);
        // The last jobs are usually about to finish on the workers: a short wait saves a sleep.
        // The done signal is taken either way.
        SpinUntil(kOwnerSpin, [&group] { return group.pending.load(std::memory_order_acquire) == 0; });
        group.done.WaitForSignal();
    }
    group.pending.store(kFreeGroup, std::memory_order_release);
}

void CreateJobScheduler()
{
    CreateJobScheduler(GetProcessorCount());
}

void CreateJobScheduler(int processorCount)
{
    DestroyJobScheduler();
    s_JobScheduler = TAMSO_NEW(JobScheduler, kMemThread)(JobScheduler::WorkerCountForProcessors(processorCount),
                                                         JobScheduler::kDefaultGroupCount);
}

void DestroyJobScheduler()
{
    TAMSO_DELETE(s_JobScheduler, kMemThread);
    s_JobScheduler = nullptr;
}

JobScheduler* GetJobScheduler()
{
    return s_JobScheduler;
}
