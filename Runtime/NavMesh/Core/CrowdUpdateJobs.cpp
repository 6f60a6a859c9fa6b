// The crowd update's agent steps cut into slices and run as job groups of the job scheduler,
// with the steps that touch shared state run between the groups on the updating thread.
#include <cstdint>

#include "Runtime/NavMesh/Core/Crowd.h"
#include "Runtime/NavMesh/Core/CrowdAgentSteps.h"
#include "Runtime/Threads/JobScheduler.h"

namespace
{
constexpr int kAgentsPerJob = 50;
// Below this many agents the handing-out and waiting of five job groups costs more than the
// slices save: the updating thread runs the steps alone.
constexpr int kLeastAgentsForJobs = 200;

// One crowd update at a time: the jobs find their data, time step, query and slice here.
struct CrowdJobContext
{
    const CrowdJobData* data = nullptr;
    float dt = 0.0f;
    int collisionPass = 0;
    NavMeshQuery* queries[Crowd::kMaxJobs] = {};
    CrowdJobSlice slices[Crowd::kMaxJobs];
};

CrowdJobContext s_JobContext;

int JobIndex(void* userData)
{
    return static_cast<int>(reinterpret_cast<intptr_t>(userData));
}

int NeighboursAndCornersJob(void* userData)
{
    const int job = JobIndex(userData);
    CrowdFindNeighboursAndWalls(*s_JobContext.data, s_JobContext.slices[job], *s_JobContext.queries[job]);
    CrowdUpdateCornersAndCheckPaths(*s_JobContext.data, s_JobContext.slices[job], *s_JobContext.queries[job]);
    CrowdPrepareLinkTriggers(*s_JobContext.data, s_JobContext.slices[job]);
    return 0;
}

int SteeringJob(void* userData)
{
    CrowdSteer(*s_JobContext.data, s_JobContext.slices[JobIndex(userData)], s_JobContext.dt);
    return 0;
}

// Avoidance reads the neighbours as steering left them, so each slice moves on at once.
int AvoidanceAndIntegrationJob(void* userData)
{
    const CrowdJobSlice& slice = s_JobContext.slices[JobIndex(userData)];
    ObstacleAvoidanceQuery avoidance;
    CrowdAvoidObstacles(*s_JobContext.data, slice, avoidance);
    CrowdIntegrate(*s_JobContext.data, slice, s_JobContext.dt);
    return 0;
}

int CollisionPassJob(void* userData)
{
    CrowdResolveCollisionPass(*s_JobContext.data, s_JobContext.slices[JobIndex(userData)], s_JobContext.collisionPass);
    return 0;
}

// The last pass moves the slice's agents, which nothing of the other slices reads before the
// next update: the slice goes on over the links and along the corridors at once.
int LastCollisionPassAndCorridorJob(void* userData)
{
    const int job = JobIndex(userData);
    const CrowdJobSlice& slice = s_JobContext.slices[job];
    CrowdResolveCollisionPass(*s_JobContext.data, slice, kCrowdCollisionPasses - 1);
    CrowdTraverseOffMeshLinks(*s_JobContext.data, slice, s_JobContext.dt);
    CrowdFollowUpCorridors(*s_JobContext.data, slice, *s_JobContext.queries[job], s_JobContext.dt);
    return 0;
}

// Runs the slices on the workers and the updating thread and waits. The slices are queued in
// one step, so the updating thread wakes at most one sleeping worker and the woken workers wake
// the others; without workers or a free group the updating thread runs them all.
template<JobFunction kSliceJob>
void RunSlices(void*, int begin, int end)
{
    for (int job = begin; job < end; ++job)
        kSliceJob(reinterpret_cast<void*>(static_cast<intptr_t>(job)));
}

template<JobFunction kSliceJob>
void RunGroup(JobScheduler* scheduler, int jobCount)
{
    if (scheduler == nullptr)
    {
        RunSlices<kSliceJob>(nullptr, 0, jobCount);
        return;
    }
    scheduler->ParallelFor(&RunSlices<kSliceJob>, nullptr, jobCount, 1);
}
}

int Crowd::ComputeJobCount(int activeAgents, int workerCount)
{
    if (workerCount <= 0 || activeAgents < kLeastAgentsForJobs)
        return 1;
    int jobs = activeAgents / kAgentsPerJob;
    const int byWorkers = 4 * workerCount + 4;
    jobs = jobs < byWorkers ? jobs : byWorkers;
    return jobs < kMaxJobs ? jobs : kMaxJobs;
}

void Crowd::RunAgentSteps(float dt)
{
    CrowdJobData data;
    data.avoidanceParams = m_AvoidanceParams;
    data.grid = &m_Grid;
    data.filters = m_Filters;
    data.agents = m_Agents;
    data.traversals = m_Animations;
    data.obstacles = m_Obstacles;
    data.activeAgents = m_ActiveAgents;
    data.activeObstacles = m_ActiveObstacles;
    data.activeAgentCount = m_ActiveAgentCount;
    data.activeObstacleCount = m_ActiveObstacleCount;
    data.steeringPositions = m_SteeringPositions;
    data.collisionPositions = m_CollisionPositions;
    data.steeredMotions = m_SteeredMotions;
    data.linkMarks = m_LinkMarks;

    JobScheduler* const scheduler = GetJobScheduler();
    const int workers = scheduler != nullptr ? scheduler->GetWorkerCount() : 0;
    const int jobCount = ComputeJobCount(m_ActiveAgentCount, workers);
    s_JobContext.data = &data;
    s_JobContext.dt = dt;
    int start = 0;
    for (int job = 0; job < jobCount; ++job)
    {
        const int count = (m_ActiveAgentCount - start) / (jobCount - job);
        s_JobContext.slices[job].start = start;
        s_JobContext.slices[job].count = count;
        s_JobContext.queries[job] = m_JobQueries[job].get();
        start += count;
    }

    if (jobCount == 1)
    {
        const CrowdJobSlice& slice = s_JobContext.slices[0];
        CrowdFindNeighboursAndWalls(data, slice, *m_JobQueries[0]);
        CrowdUpdateCornersAndCheckPaths(data, slice, *m_JobQueries[0]);
        CrowdPrepareLinkTriggers(data, slice);
        TriggerOffMeshLinks();
        CrowdSteer(data, slice, dt);
        ObstacleAvoidanceQuery avoidance;
        CrowdAvoidObstacles(data, slice, avoidance);
        CrowdIntegrate(data, slice, dt);
        for (int pass = 0; pass < kCrowdCollisionPasses; ++pass)
            CrowdResolveCollisionPass(data, slice, pass);
        CrowdTraverseOffMeshLinks(data, slice, dt);
        CrowdFollowUpCorridors(data, slice, *m_JobQueries[0], dt);
        ReleaseTraversedLinks();
    }
    else
    {
        RunGroup<NeighboursAndCornersJob>(scheduler, jobCount);
        TriggerOffMeshLinks();
        RunGroup<SteeringJob>(scheduler, jobCount);
        RunGroup<AvoidanceAndIntegrationJob>(scheduler, jobCount);
        for (int pass = 0; pass + 1 < kCrowdCollisionPasses; ++pass)
        {
            s_JobContext.collisionPass = pass;
            RunGroup<CollisionPassJob>(scheduler, jobCount);
        }
        RunGroup<LastCollisionPassAndCorridorJob>(scheduler, jobCount);
        ReleaseTraversedLinks();
    }
    s_JobContext.data = nullptr;
}
