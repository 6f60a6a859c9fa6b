// The crowd update's agent steps cut into slices and run in phases on the job scheduler's
// workers, with the step that touches shared state run between two phases on the updating thread.
#include <cstdint>

#include "Runtime/NavMesh/Core/Crowd.h"
#include "Runtime/NavMesh/Core/CrowdAgentSteps.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Threads/PhasedWork.h"

namespace
{
constexpr int kAgentsPerJob = 50;
// Below this many agents the workers joining and the waits between the phases cost more than the
// slices save: the updating thread runs the steps alone.
constexpr int kLeastAgentsForJobs = 200;

// The phases of the agent steps, in order. The neighbours and corners of every slice are found
// before the updating thread triggers the off-mesh links; steering reads the neighbours'
// positions, avoidance their steered motions, each collision pass the positions the pass before
// left. The last pass moves the slice's agents, which nothing of the other slices reads before
// the next update, so the slice goes on over the links and along the corridors at once.
enum CrowdPhase
{
    kNeighboursAndCornersPhase,
    kSteeringPhase,
    kAvoidanceAndIntegrationPhase,
    kFirstCollisionPhase,
    kLastCollisionAndCorridorPhase = kFirstCollisionPhase + kCrowdCollisionPasses - 1,
    kCrowdPhaseCount
};

// One crowd update at a time: the slices find their data, time step, query and agents here.
struct CrowdStepsRun
{
    Crowd* crowd = nullptr;
    const CrowdJobData* data = nullptr;
    float dt = 0.0f;
    NavMeshQuery* queries[Crowd::kMaxJobs] = {};
    CrowdJobSlice slices[Crowd::kMaxJobs];
};

void RunCrowdSlice(void* userData, int phase, int sliceIndex)
{
    const CrowdStepsRun& run = *static_cast<const CrowdStepsRun*>(userData);
    const CrowdJobData& data = *run.data;
    const CrowdJobSlice& slice = run.slices[sliceIndex];
    NavMeshQuery& query = *run.queries[sliceIndex];
    switch (phase)
    {
        case kNeighboursAndCornersPhase:
            CrowdFindNeighboursAndWalls(data, slice, query);
            CrowdUpdateCornersAndCheckPaths(data, slice, query);
            CrowdPrepareLinkTriggers(data, slice);
            break;
        case kSteeringPhase:
            CrowdSteer(data, slice, run.dt);
            break;
        case kAvoidanceAndIntegrationPhase:
        {
            ObstacleAvoidanceQuery avoidance;
            CrowdAvoidObstacles(data, slice, avoidance);
            CrowdIntegrate(data, slice, run.dt);
            break;
        }
        case kLastCollisionAndCorridorPhase:
            CrowdResolveCollisionPass(data, slice, kCrowdCollisionPasses - 1);
            CrowdTraverseOffMeshLinks(data, slice, run.dt);
            CrowdFollowUpCorridors(data, slice, query, run.dt);
            break;
        default:
            CrowdResolveCollisionPass(data, slice, phase - kFirstCollisionPhase);
            break;
    }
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
    CrowdStepsRun run;
    run.crowd = this;
    run.data = &data;
    run.dt = dt;
    int start = 0;
    for (int job = 0; job < jobCount; ++job)
    {
        const int count = (m_ActiveAgentCount - start) / (jobCount - job);
        run.slices[job].start = start;
        run.slices[job].count = count;
        run.queries[job] = m_JobQueries[job].get();
        start += count;
    }

    PhasedWork work;
    work.runSlice = &RunCrowdSlice;
    work.betweenPhases = [](void* userData, int phase) {
        if (phase == kSteeringPhase)
            static_cast<CrowdStepsRun*>(userData)->crowd->TriggerOffMeshLinks();
    };
    work.userData = &run;
    work.phaseCount = kCrowdPhaseCount;
    work.sliceCount = jobCount;
    RunPhasedWork(scheduler, work);
    ReleaseTraversedLinks();
}
