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

struct JobScheduler::JobGroup
{
    // -1 free; 1 reserved (the owner's reference); +1 per submitted job not yet finished.
    std::atomic<int> pending{-1};
    // Workers taking jobs from this group; changed under the table lock.
    int attachedWorkers = 0;
    std::atomic<int> nextJob{0};
    std::atomic<int> submittedJobs{0};
    dynamic_array<JobInfo> jobs{kMemDynamicArray};
    Semaphore done;
};

namespace
{
const char* const kWorkerName = "TamsoWorker";
const int kSpinsBeforeSleeping = 2000;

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

    JobGroup& group = m_Groups[groupID];
    const int index = group.submittedJobs.load(std::memory_order_relaxed);
    if (static_cast<size_t>(index) >= group.jobs.size())
    {
        ErrorString("JobScheduler: more jobs submitted than the job group was begun with");
        return false;
    }
    group.pending.fetch_add(1);
    group.jobs[index] = JobInfo{function, userData, result};
    const int submitted = group.submittedJobs.fetch_add(1) + 1;
    WakeWorkers(submitted - group.nextJob.load());
    return true;
}

void JobScheduler::WakeWorkers(int count)
{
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
