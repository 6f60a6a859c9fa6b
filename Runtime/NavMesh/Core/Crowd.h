#pragma once

#include <cstdint>

#include "Runtime/NavMesh/Core/LocalBoundary.h"
#include "Runtime/NavMesh/Core/NavMeshQuery.h"
#include "Runtime/NavMesh/Core/NavMeshTypes.h"
#include "Runtime/NavMesh/Core/ObstacleAvoidance.h"
#include "Runtime/NavMesh/Core/PathCorridor.h"
#include "Runtime/NavMesh/Core/PathQueue.h"
#include "Runtime/NavMesh/Core/ProximityGrid.h"

class NavContext;
class NavHeightQuery;
class TiledNavMesh;

enum CrowdAgentState : uint8_t
{
    kCrowdAgentIdle = 0,
    kCrowdAgentWalking = 1,
    kCrowdAgentOnOffMeshLink = 2,
    kCrowdAgentWaitingAtOffMeshLink = 3
};

enum CrowdBehaviourFlags : uint8_t
{
    kCrowdAvoidObstacles = 1,      // track neighbours and walls and avoid them
    kCrowdTraverseOffMeshLinks = 2, // cross off-mesh links without the owner's help
    kCrowdAutoBraking = 4           // brake near the goal
};

enum CrowdMoveRequestState : uint8_t
{
    kMoveRequestFailed = 0,
    kMoveRequestValid = 1,
    kMoveRequestRequesting = 2,
    kMoveRequestWaitingForPath = 3,
    kMoveRequestAdjustOnly = 4
};

// Positions, lengths and distances in the crowd are in metres, velocities in metres per second and
// times in seconds.
struct CrowdAgentParams
{
    float radius = 0.5f;        // metres
    float height = 2.0f;        // metres
    float acceleration = 8.0f;  // metres per second squared
    float speed = 3.5f;         // metres per second
    int32_t priority = 50;       // higher is more important
    uint8_t behaviourFlags = kCrowdAvoidObstacles | kCrowdTraverseOffMeshLinks | kCrowdAutoBraking;
    uint8_t obstacleAvoidanceType = 4; // parameter set; values above 4 sample with set 4
    uint32_t walkableMask = 0xffffffffu;
};

struct CrowdNeighbour
{
    int32_t index; // below the active agent count an active agent, else count + active obstacle
    float time;    // seconds until the gap closes at the current velocities
};

// The update's jobs read other agents' settings, position and velocities while each writes the
// rest of its own agents: those fields lie on cache lines of their own, apart from what is written
// beside them.
struct CrowdAgent
{
    static constexpr int kMaxNeighbours = 8;
    static constexpr int kMaxCorners = 4;
    static constexpr size_t kCacheLine = 64;

    alignas(kCacheLine) CrowdAgentParams params;
    alignas(kCacheLine) float position[3] = {0.0f, 0.0f, 0.0f};
    float velocity[3] = {0.0f, 0.0f, 0.0f};
    float desiredVelocity[3] = {0.0f, 0.0f, 0.0f};
    alignas(kCacheLine) PathCorridor corridor;
    LocalBoundary boundary;
    CrowdNeighbour neighbours[kMaxNeighbours] = {};
    int32_t neighbourCount = 0; // the next free slot while the slot is free
    PolyRef cornerPolys[kMaxCorners] = {};
    float cornerPoints[kMaxCorners * 3] = {};
    uint8_t cornerFlags[kMaxCorners] = {};
    int32_t cornerCount = 0;
    float displacement[3] = {0.0f, 0.0f, 0.0f};
    float newVelocity[3] = {0.0f, 0.0f, 0.0f};
    float previousPosition[3] = {0.0f, 0.0f, 0.0f}; // the measured velocity after the corridor pass
    float remainingDistance = -1.0f;  // metres
    float topologyTimer = 0.0f;       // seconds since the corridor was last optimised
    float desiredSpeed = 0.0f;        // metres per second
    uint8_t state = kCrowdAgentIdle;
    uint8_t active = 0;
    uint8_t stopped = 0;
    uint8_t arriving = 0;
    uint8_t movePending = 0;
};

struct CrowdLinkTraversal
{
    float initialPosition[3] = {0.0f, 0.0f, 0.0f};
    float startPoint[3] = {0.0f, 0.0f, 0.0f};
    float endPoint[3] = {0.0f, 0.0f, 0.0f};
    PolyRef linkRef = 0;
    float progress = 0.0f;  // metres travelled along the link
    float length = 0.0f;    // metres
};

struct CrowdMoveRequest
{
    static constexpr int kMaxAdjustmentPath = 32;

    uint8_t state = kMoveRequestFailed;
    int32_t agent = 0;
    PolyRef targetRef = 0;
    float targetPosition[3] = {0.0f, 0.0f, 0.0f};
    uint32_t pathRequest = 0;
    PolyRef adjustmentRef = 0;
    float adjustmentPosition[3] = {0.0f, 0.0f, 0.0f};
    PolyRef adjustmentPath[kMaxAdjustmentPath] = {};
    int32_t adjustmentPathLength = 0;
};

struct CrowdObstacle
{
    float position[3] = {0.0f, 0.0f, 0.0f};
    float velocity[3] = {0.0f, 0.0f, 0.0f};
    float radius = 0.0f;  // metres
    float height = 0.0f;  // metres
};

struct CrowdObstacleSize
{
    float radius = 0.0f;
    float height = 0.0f;
};

// The off-mesh connections some agent is traversing; order has no meaning.
struct OffMeshLinkOccupancy
{
    PolyRef* links = nullptr;
    int32_t capacity = 0;
    int32_t count = 0;
};

// An agent's position and velocities as steering left them, for the neighbours' avoidance while
// the agent itself moves on.
struct CrowdSteeredMotion
{
    float position[3];
    float velocity[3];
    float desiredVelocity[3];
};

// What every update job reads.
struct CrowdJobData
{
    const ObstacleAvoidanceParams* avoidanceParams;
    const ProximityGrid* grid;
    const QueryFilter* filters;
    CrowdAgent* agents;
    CrowdLinkTraversal* traversals;
    const CrowdObstacle* obstacles;
    const int32_t* activeAgents;
    const int32_t* activeObstacles;
    int32_t activeAgentCount;
    int32_t activeObstacleCount;
    float* steeringPositions; // three floats per active agent, taken before steering
    CrowdSteeredMotion* steeredMotions; // per active agent, taken after steering
    // Per active agent, 1 from the corners step to the link triggers when the agent has come to an
    // off-mesh link's start, and from the traversal to the freeing of links when it has reached a
    // link's end.
    uint8_t* linkMarks;
    float* collisionPositions; // x and z per active agent, twice: the collision passes' buffers
};

// Moves navigation agents over one tiled mesh: agent and obstacle pools that grow by doubling,
// move requests served through a path queue, and a per-frame update cut into jobs.
class Crowd
{
public:
    static constexpr int kAvoidanceParamSets = 5;
    static constexpr int kMaxPathSize = 256;
    static constexpr int kPathQueueNodes = 4096;
    static constexpr int kCrowdQueryNodes = 512;
    static constexpr int kMaxJobs = 16;

    Crowd();
    ~Crowd();
    Crowd(const Crowd&) = delete;
    Crowd& operator=(const Crowd&) = delete;

    bool Init(int agentCapacity, int iterationBudget);
    bool AttachNavMesh(const TiledNavMesh* mesh, float maxAgentRadius);
    void SetHeightQuery(const NavHeightQuery* heightQuery);
    void SetObstacleAvoidanceParams(int index, const ObstacleAvoidanceParams& params);
    const ObstacleAvoidanceParams& GetObstacleAvoidanceParams(int index) const;

    bool AddAgent(int& handle, const float* position, const CrowdAgentParams& params);
    void RemoveAgent(int& handle);
    void SetAgentParams(int& handle, const CrowdAgentParams& params);
    bool SetMoveTarget(int& handle, PolyRef ref, const float* position);
    bool ShiftMoveTarget(int& handle, PolyRef ref, const float* position);
    void ClearMoveTarget(int& handle);
    void SetAgentPath(int& handle, const float* startPosition, const float* targetPosition, const PolyRef* path, int count,
                      bool partial);
    void MoveAgent(int& handle, const float* position);
    void SetAgentPosition(int& handle, const float* position);
    bool RelocateAgent(int& handle);
    void StopAgent(int& handle) { m_Agents[handle].stopped = 1; }
    void ResumeAgent(int& handle) { m_Agents[handle].stopped = 0; }
    void SetAgentVelocity(int& handle, const float* velocity);
    void CompleteOffMeshLink(int slot);
    void SetAgentAreaCost(int slot, int area, float cost);
    void SetAreaCostForAllAgents(int area, float cost);
    void SetAgentAreaCosts(int& handle, const float* costs, int count);
    bool IsOffMeshLinkOccupied(PolyRef ref) const;
    float GetRemainingDistance(int& handle);
    void GetSteerTarget(float* point, const CrowdAgent& agent) const;

    bool AddObstacle(int& handle);
    void RemoveObstacle(int& handle);
    void SetObstaclePosition(int& handle, const float* position);
    void SetObstacleVelocity(int& handle, const float* velocity);
    void SetObstacleSize(int& handle, const CrowdObstacleSize& size);

    void Update(float dt, NavContext* context);

    CrowdAgent& GetAgent(int slot) { return m_Agents[slot]; }
    const CrowdAgent& GetAgent(int slot) const { return m_Agents[slot]; }
    CrowdLinkTraversal& GetAgentAnimation(int slot) { return m_Animations[slot]; }
    const QueryFilter& GetAgentFilter(int slot) const { return m_Filters[slot]; }
    const CrowdObstacle& GetObstacle(int slot) const { return m_Obstacles[slot]; }
    int GetAgentCapacity() const { return m_AgentCapacity; }
    int GetObstacleCapacity() const { return m_ObstacleCapacity; }
    int GetFreeSlotHead() const { return m_FreeSlotHead; }
    int GetActiveAgentCount() const { return m_ActiveAgentCount; }
    const int32_t* GetActiveAgents() const { return m_ActiveAgents; }
    int GetMoveRequestCount() const { return m_MoveRequestCount; }
    const CrowdMoveRequest& GetMoveRequest(int i) const { return m_MoveRequests[i]; }
    const float* GetQueryExtents() const { return m_QueryExtents; }
    const ProximityGrid& GetProximityGrid() const { return m_Grid; }
    PathQueue& GetPathQueue() { return m_PathQueue; }
    NavMeshQuery* GetQuery() { return m_Query.get(); }
    NavMeshQuery* GetJobQuery(int job) { return m_JobQueries[job].get(); }
    const OffMeshLinkOccupancy& GetOffMeshLinkOccupancy() const { return m_Occupancy; }

    // Jobs for n active agents with w workers: 1, or min(n / 50, 4w + 4, 16).
    static int ComputeJobCount(int activeAgents, int workerCount);

private:
    void Purge();
    bool GrowAgents(int capacity);
    bool GrowObstacles(int capacity);
    void RecreateGrid();
    void HandleFilterChange(int slot);
    CrowdMoveRequest* FindMoveRequest(int slot);
    CrowdMoveRequest* AppendMoveRequest(int slot);
    void ResetAgentCorridor(CrowdAgent& agent, PolyRef ref, const float* position);
    void InvalidateAgentPath(int slot, PolyRef ref, const float* position);
    void OccupyLink(PolyRef ref);
    void ReleaseLink(PolyRef ref);
    void RebuildOccupancy();
    void UpdateMoveRequests();
    void InstallPathResult(CrowdMoveRequest& request);
    void UpdateTopologyOptimization(float dt);
    void BuildProximityGrid();
    void RunAgentSteps(float dt);

    // Steps of the update that run on the updating thread.
    void TriggerOffMeshLinks();
    // Frees the links whose end the traversal marked.
    void ReleaseTraversedLinks();

    int32_t m_AgentCapacity = 0;
    int32_t m_FreeSlotHead = 0;
    int32_t m_IterationBudget = 0;
    CrowdAgent* m_Agents = nullptr;
    CrowdLinkTraversal* m_Animations = nullptr;
    QueryFilter* m_Filters = nullptr;
    PathQueue m_PathQueue;
    ObstacleAvoidanceParams m_AvoidanceParams[kAvoidanceParamSets];
    ProximityGrid m_Grid;
    PolyRef* m_PathBuffer = nullptr;
    OffMeshLinkOccupancy m_Occupancy;
    int32_t* m_ActiveAgents = nullptr;
    int32_t* m_ActiveObstacles = nullptr;
    int32_t m_ActiveAgentCount = 0;
    int32_t m_ActiveObstacleCount = 0;
    int32_t m_ObstacleCapacity = 0;
    int32_t m_ObstaclesInUse = 0;
    uint8_t* m_ObstacleInUse = nullptr;
    CrowdObstacle* m_Obstacles = nullptr;
    float m_QueryExtents[3] = {0.0f, 0.0f, 0.0f};
    CrowdMoveRequest* m_MoveRequests = nullptr;
    int32_t m_MoveRequestCount = 0;
    NavMeshQueryPtr m_Query;
    NavMeshQueryPtr m_JobQueries[kMaxJobs];
    float* m_SteeringPositions = nullptr;
    float* m_CollisionPositions = nullptr;
    CrowdSteeredMotion* m_SteeredMotions = nullptr;
    uint8_t* m_LinkMarks = nullptr;
};
