#include "Runtime/Threads/JobScheduler.h"

#include <algorithm>
#include <new>
#include <pthread.h>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Threads/ProcessorCount.h"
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
    // -1 free; 1 reserved (the owner's reference); +1 per submitted job not yet finished.
    alignas(64) std::atomic<int> pending{-1};
    // Workers taking jobs from this group; changed under the table lock.
    int attachedWorkers = 0;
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
const int kSpinsBeforeSleeping = 2000;
// How long an owner waits for the workers' last jobs before it sleeps on the group.
const int kSpinsBeforeWaiting = 4000;
// Range jobs per thread (workers and the owner), so that a thread that is held up delays little.
const int kRangeJobsPerThread = 4;

inline void PauseSpin()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

JobScheduler* s_JobScheduler = nullptr;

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

void JobScheduler::ReserveGroup(JobGroup& group, int maxJobs)
{
    const size_t count = static_cast<size_t>(std::max(maxJobs, 0));
    const size_t rounded = (count + kJobArrayGranularity - 1) / kJobArrayGranularity * kJobArrayGranularity;
    group.nextJob.store(0);
    group.submittedJobs.store(0);
    group.jobs.reserve(rounded);
    group.jobs.resize_uninitialized(count);
    group.ranges.reserve(rounded);
    group.ranges.resize_uninitialized(count);
    group.pending.store(1);
}

JobGroupID JobScheduler::BeginGroup(int maxJobs)
{
    SemaphoreLock::AutoLock lock(m_TableLock);
    for (int i = 0; i < m_GroupCount; ++i)
    {
        JobGroup& group = m_Groups[i];
        if (group.pending.load() == -1 && group.attachedWorkers == 0)
        {
            ReserveGroup(group, maxJobs);
            return i;
        }
    }
    for (int i = 0; i < m_GroupCount; ++i)
    {
        JobGroup& group = m_Groups[i];
        if (group.pending.load() != -1)
            continue;
        // Workers still attached leave as soon as they get the lock.
        while (group.attachedWorkers != 0)
        {
            m_TableLock.Unlock();
            m_TableLock.Lock();
        }
        ReserveGroup(group, maxJobs);
        return i;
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

    return SubmitJobs(groupID, 1, [&](int, int, JobInfo& job) { job = JobInfo{function, userData, result}; });
}

template<class MakeJob>
bool JobScheduler::SubmitJobs(JobGroupID groupID, int count, MakeJob makeJob)
{
    JobGroup& group = m_Groups[groupID];
    const int first = group.submittedJobs.load(std::memory_order_relaxed);
    if (static_cast<size_t>(first) + static_cast<size_t>(count) > group.jobs.size())
    {
        ErrorString("JobScheduler: more jobs submitted than the job group was begun with");
        return false;
    }
    group.pending.fetch_add(count);
    for (int i = 0; i < count; ++i)
        makeJob(i, first + i, group.jobs[first + i]);
    const int submitted = group.submittedJobs.fetch_add(count) + count;
    WakeWorkers(submitted - group.nextJob.load());
    return true;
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
    JobGroup& group = m_Groups[groupID];
    // Chunks differ by at most one item.
    const int base = count / jobs;
    const int extra = count % jobs;
    return SubmitJobs(groupID, jobs, [&](int chunk, int index, JobInfo& job) {
        const int begin = chunk * base + std::min(chunk, extra);
        const int end = begin + base + (chunk < extra ? 1 : 0);
        group.ranges[index] = JobRange{function, userData, begin, end};
        job = JobInfo{&RunRangeJob, &group.ranges[index], nullptr};
    });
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
    SubmitJobRange(group, function, userData, count, minChunkSize);
    WaitForGroup(group);
}

void JobScheduler::WakeWorkers(int count)
{
    // Most submissions find every worker busy or spinning: nothing to signal.
    if (m_IdleWorkers.load(std::memory_order_relaxed) <= 0)
        return;
    for (int i = 0; i < count; ++i)
    {
        if (m_IdleWorkers.fetch_sub(1) - 1 < 0)
        {
            m_IdleWorkers.fetch_add(1);
            return;
        }
        m_WakeSemaphore.Signal();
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
    {
        std::atomic_thread_fence(std::memory_order_seq_cst);
        *job.result = value;
    }
    if (group.pending.fetch_sub(1) - 1 == 0)
        group.done.Signal();
}

bool JobScheduler::GetNextJob(int& currentGroup, JobInfo& job)
{
    // An attached worker keeps taking from the group everyone works on without the lock.
    if (currentGroup != -1 && currentGroup == m_ActiveGroup.load(std::memory_order_relaxed) &&
        TakeJob(m_Groups[currentGroup], job))
        return true;

    SemaphoreLock::AutoLock lock(m_TableLock);
    if (currentGroup != -1)
        --m_Groups[currentGroup].attachedWorkers;
    const int start = m_ActiveGroup.load(std::memory_order_relaxed);
    for (int i = 0; i < m_GroupCount; ++i)
    {
        const int index = (start + i) % m_GroupCount;
        if (TakeJob(m_Groups[index], job))
        {
            ++m_Groups[index].attachedWorkers;
            m_ActiveGroup.store(index, std::memory_order_relaxed);
            currentGroup = index;
            return true;
        }
    }
    currentGroup = -1;
    return false;
}

bool JobScheduler::SpinForNewJob() const
{
    // Owners usually submit a run of jobs: a worker that waits a moment saves a sleep and a wake.
    const JobGroup& group = m_Groups[m_ActiveGroup.load(std::memory_order_relaxed)];
    for (int i = 0; i < kSpinsBeforeSleeping; ++i)
    {
        if (group.nextJob.load(std::memory_order_relaxed) < group.submittedJobs.load(std::memory_order_relaxed) ||
            m_Quit.load(std::memory_order_relaxed))
            return true;
        PauseSpin();
    }
    return false;
}

void* JobScheduler::WorkerLoop(void* data)
{
    pthread_setname_np(pthread_self(), kWorkerName);
    JobScheduler& scheduler = *static_cast<JobScheduler*>(data);
    int currentGroup = -1;
    JobInfo job;
    while (!scheduler.m_Quit.load(std::memory_order_acquire))
    {
        if (scheduler.GetNextJob(currentGroup, job))
        {
            ExecuteJob(scheduler.m_Groups[currentGroup], job);
            continue;
        }
        if (scheduler.SpinForNewJob())
            continue;
        scheduler.m_IdleWorkers.fetch_add(1);
        scheduler.m_WakeSemaphore.WaitForSignal();
    }
    return nullptr;
}

void JobScheduler::WaitForGroup(JobGroupID groupID)
{
    if (!IsValidGroup(groupID))
        return;
    JobGroup& group = m_Groups[groupID];
    if (group.pending.fetch_sub(1) - 1 != 0)
    {
        m_ActiveGroup.store(groupID, std::memory_order_relaxed);
        JobInfo job;
        while (TakeJob(group, job))
            ExecuteJob(group, job);
        // The last jobs are usually about to finish on the workers: a short wait saves a sleep.
        // The done signal is taken either way.
        for (int i = 0; i < kSpinsBeforeWaiting && group.pending.load(std::memory_order_acquire) != 0; ++i)
            PauseSpin();
        group.done.WaitForSignal();
    }
    group.pending.fetch_sub(1);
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
