// The crowd's pools, agents, obstacles, move requests and the occupancy of off-mesh links.
#include "Runtime/NavMesh/Core/Crowd.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/NavMesh/Core/CrowdAgentSteps.h"
#include "Runtime/NavMesh/Core/NavContext.h"
#include "Runtime/NavMesh/Core/NavGeometry.h"
#include "Runtime/NavMesh/Core/NavQueryMath.h"
#include "Runtime/NavMesh/Core/TiledNavMesh.h"

namespace
{
// Upper bound on the polygons RelocateAgent collects while casting towards the first corner; it
// sizes a stack array there.
constexpr int kMaxRelocatePolys = 32;

// Returns raw storage: no constructor runs, so class types must be built with placement new as
// RegrowArray does, and plain arrays hold garbage until written. A count of 0 still asks for one
// element, so null means that the allocation failed and not that the array is empty.
template<class T>
T* AllocNavArray(int count)
{
    return static_cast<T*>(MallocWithLabel(sizeof(T) * static_cast<size_t>(count > 0 ? count : 1), alignof(T), kMemNavigation,
                                           kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
}

// A new array of n entries holding the old entries moved, the rest constructed; null on failure.
template<class T>
T* RegrowArray(T* old, int oldCount, int newCount)
{
    // The old array is untouched until this allocation has succeeded, so a caller that gets null
    // still owns a valid old array. After success the old block is gone and the caller must store
    // the new pointer at once.
    T* const grown = AllocNavArray<T>(newCount);
    if (grown == nullptr)
        return nullptr;
    for (int i = 0; i < oldCount; ++i)
    {
        new (&grown[i]) T(std::move(old[i]));
        old[i].~T();
    }
    for (int i = oldCount; i < newCount; ++i)
        new (&grown[i]) T();
    TAMSO_FREE(kMemNavigation, old);
    return grown;
}

// The count must be the number of constructed entries, because a destructor runs on each. The
// pointer is taken by reference and nulled, which makes a second call harmless.
template<class T>
void DestroyArray(T*& array, int count)
{
    if (array == nullptr)
        return;
    for (int i = 0; i < count; ++i)
        array[i].~T();
    TAMSO_FREE(kMemNavigation, array);
    array = nullptr;
}
}

// The remaining distance along an agent's corners, shared by the update and its readers.
float CrowdRemainingDistance(const CrowdAgent& agent, const float* cornerPoints, const uint8_t* cornerFlags, int cornerCount)
{
    if (cornerCount > 0)
    {
        // Without the end flag on the last corner the path goes on past the known corners, so the
        // sum would be too short; infinity says the distance is unknown.
        if ((cornerFlags[cornerCount - 1] & kStraightPathEnd) == 0)
            return std::numeric_limits<float>::infinity();
        // Sums the legs from the agent through each corner. With the agent at (0,0,0) and corners
        // (3,0,0) and (3,0,4), the last one flagged as the end, the result is 3 + 4 = 7.
        float distance = NavDistance3D(agent.position, &cornerPoints[0]);
        for (int i = 1; i < cornerCount; ++i)
            distance += NavDistance3D(&cornerPoints[(i - 1) * 3], &cornerPoints[i * 3]);
        return distance;
    }
    // With no corners but a corridor of a single polygon, agent and target share one convex
    // polygon, so the straight line is the path.
    if (agent.corridor.GetPathCount() == 1)
        return NavDistance3D(agent.position, agent.corridor.GetTarget());
    return std::numeric_limits<float>::infinity();
}

Crowd::Crowd() = default;

Crowd::~Crowd()
{
    Purge();
}

// Returns the crowd to its empty state. Init calls it before allocating and the destructor calls
// it last, so it has to cope with a crowd that was never filled or only partly filled.
void Crowd::Purge()
{
    // The arrays with destructors go first, while m_AgentCapacity still tells how many entries to
    // destroy; the capacities are zeroed at the end.
    DestroyArray(m_Agents, m_AgentCapacity);
    DestroyArray(m_Animations, m_AgentCapacity);
    DestroyArray(m_Filters, m_AgentCapacity);
    DestroyArray(m_MoveRequests, m_AgentCapacity);
    TAMSO_FREE(kMemNavigation, m_ActiveAgents);
    TAMSO_FREE(kMemNavigation, m_SteeringPositions);
    TAMSO_FREE(kMemNavigation, m_CollisionPositions);
    TAMSO_FREE(kMemNavigation, m_SteeredMotions);
    TAMSO_FREE(kMemNavigation, m_LinkMarks);
    TAMSO_FREE(kMemNavigation, m_ActiveObstacles);
    TAMSO_FREE(kMemNavigation, m_ObstacleInUse);
    DestroyArray(m_Obstacles, m_ObstacleCapacity);
    TAMSO_FREE(kMemNavigation, m_PathBuffer);
    TAMSO_FREE(kMemNavigation, m_Occupancy.links);
    m_ActiveAgents = m_ActiveObstacles = nullptr;
    m_SteeringPositions = m_CollisionPositions = nullptr;
    m_SteeredMotions = nullptr;
    m_LinkMarks = nullptr;
    m_ObstacleInUse = nullptr;
    m_PathBuffer = nullptr;
    // Drops the pointer to the links freed above together with the count and capacity, so
    // RebuildOccupancy allocates anew.
    m_Occupancy = OffMeshLinkOccupancy();
    ProximityGrid empty;
    m_Grid.Swap(empty);
    m_Query.reset();
    for (NavMeshQueryPtr& query : m_JobQueries)
        query.reset();
    m_AgentCapacity = m_FreeSlotHead = 0;
    m_ActiveAgentCount = m_ActiveObstacleCount = 0;
    m_ObstacleCapacity = m_ObstaclesInUse = 0;
    m_MoveRequestCount = 0;
}

// Agents and obstacles start with the same capacity and both pools grow on demand later. After a
// false return some arrays may exist already; the next Init or the destructor releases them
// through Purge.
bool Crowd::Init(int agentCapacity, int iterationBudget)
{
    Purge();
    m_IterationBudget = iterationBudget;
    for (ObstacleAvoidanceParams& params : m_AvoidanceParams)
        params = ObstacleAvoidanceParams();
    if (!GrowAgents(agentCapacity) || !GrowObstacles(agentCapacity))
        return false;
    m_PathBuffer = AllocNavArray<PolyRef>(kMaxPathSize);
    return m_PathBuffer != nullptr;
}

// Sized from both pools, so each growth of either one calls it: 100 agents and 100 obstacles give
// 4 * 200 = 800. The new grid is built aside and swapped in, so a failed Init leaves the old grid
// in use.
void Crowd::RecreateGrid()
{
    ProximityGrid grid;
    if (grid.Init(4 * (m_AgentCapacity + m_ObstacleCapacity)))
        m_Grid.Swap(grid);
}

// Enlarges all per-agent arrays to one shared capacity and threads the new slots into the free
// list. Pointers and references to agents, filters, requests or traversals are invalid afterwards.
// Call it with the free list used up, since the list's head is overwritten.
bool Crowd::GrowAgents(int capacity)
{
    if (capacity <= m_AgentCapacity)
        return true;
    const int old = m_AgentCapacity;
    CrowdAgent* agents = RegrowArray(m_Agents, old, capacity);
    if (agents == nullptr)
        return false;
    // Stored right away because RegrowArray has already freed the old block; a failure further
    // down must not leave the member pointing at it.
    m_Agents = agents;
    CrowdMoveRequest* requests = RegrowArray(m_MoveRequests, old, capacity);
    // Each allocation is tried only when the one before it succeeded, so a non-null marks at the
    // end proves that the whole chain did.
    CrowdLinkTraversal* animations = requests != nullptr ? RegrowArray(m_Animations, old, capacity) : nullptr;
    QueryFilter* filters = animations != nullptr ? RegrowArray(m_Filters, old, capacity) : nullptr;
    // From here on the arrays are plain storage, replaced without copying the old contents; they
    // have to be refilled before they are read.
    int32_t* active = filters != nullptr ? AllocNavArray<int32_t>(capacity) : nullptr;
    float* positions = active != nullptr ? AllocNavArray<float>(capacity * 3) : nullptr;
    float* collisionPositions = positions != nullptr ? AllocNavArray<float>(capacity * 4) : nullptr;
    CrowdSteeredMotion* motions = collisionPositions != nullptr ? AllocNavArray<CrowdSteeredMotion>(capacity) : nullptr;
    uint8_t* marks = motions != nullptr ? AllocNavArray<uint8_t>(capacity) : nullptr;
    // These regrown arrays must be stored before the failure branch below, for the same reason as
    // m_Agents.
    if (requests != nullptr)
        m_MoveRequests = requests;
    if (animations != nullptr)
        m_Animations = animations;
    if (filters != nullptr)
        m_Filters = filters;
    if (marks == nullptr)
    {
        // The arrays regrown so far keep their new size; the capacity stays the one all share.
        TAMSO_FREE(kMemNavigation, motions);
        TAMSO_FREE(kMemNavigation, collisionPositions);
        TAMSO_FREE(kMemNavigation, positions);
        TAMSO_FREE(kMemNavigation, active);
        return false;
    }
    TAMSO_FREE(kMemNavigation, m_ActiveAgents);
    TAMSO_FREE(kMemNavigation, m_SteeringPositions);
    TAMSO_FREE(kMemNavigation, m_CollisionPositions);
    TAMSO_FREE(kMemNavigation, m_SteeredMotions);
    TAMSO_FREE(kMemNavigation, m_LinkMarks);
    m_ActiveAgents = active;
    m_SteeringPositions = positions;
    m_CollisionPositions = collisionPositions;
    m_SteeredMotions = motions;
    m_LinkMarks = marks;
    for (int i = old; i < capacity; ++i)
    {
        // While a slot is free, its neighbourCount holds the index of the next free slot. Growing
        // from 2 to 4 links slot 2 to 3 and slot 3 to 4; an index equal to the capacity ends the
        // list, which is how AddAgent sees that it must grow.
        m_Agents[i].neighbourCount = i + 1;
        m_Agents[i].active = 0;
    }
    m_AgentCapacity = capacity;
    m_FreeSlotHead = old;
    RecreateGrid();
    return true;
}

// Unlike GrowAgents, a failure here changes nothing: the two plain arrays come first because they
// can simply be freed again, and RegrowArray, which consumes the old obstacles, runs last.
bool Crowd::GrowObstacles(int capacity)
{
    if (capacity <= m_ObstacleCapacity)
        return true;
    const int old = m_ObstacleCapacity;
    uint8_t* inUse = AllocNavArray<uint8_t>(capacity);
    int32_t* active = AllocNavArray<int32_t>(capacity);
    CrowdObstacle* obstacles = inUse != nullptr && active != nullptr ? RegrowArray(m_Obstacles, old, capacity) : nullptr;
    if (obstacles == nullptr)
    {
        TAMSO_FREE(kMemNavigation, inUse);
        TAMSO_FREE(kMemNavigation, active);
        return false;
    }
    if (old > 0)
        std::memcpy(inUse, m_ObstacleInUse, static_cast<size_t>(old));
    // The new slots must read as free, since AddObstacle looks for a clear low bit. The flags of
    // the old slots were copied just before, so handles stay valid across growth.
    std::memset(inUse + old, 0, static_cast<size_t>(capacity - old));
    TAMSO_FREE(kMemNavigation, m_ObstacleInUse);
    TAMSO_FREE(kMemNavigation, m_ActiveObstacles);
    m_ObstacleInUse = inUse;
    m_ActiveObstacles = active;
    m_Obstacles = obstacles;
    m_ObstacleCapacity = capacity;
    RecreateGrid();
    return true;
}

// Creates the queries that the other methods use, so it has to succeed before agents can be added:
// without m_Query, AddAgent finds no polygon and returns false. A failure midway keeps what was
// created so far.
bool Crowd::AttachNavMesh(const TiledNavMesh* mesh, float maxAgentRadius)
{
    if (!m_PathQueue.Init(kMaxPathSize, kPathQueueNodes, mesh))
        return false;
    m_Query = NavMeshQuery::Create(mesh, kCrowdQueryNodes);
    if (m_Query == nullptr)
        return false;
    for (NavMeshQueryPtr& query : m_JobQueries)
    {
        query = NavMeshQuery::Create(mesh, 0);
        if (query == nullptr)
            return false;
    }
    // The search extents used by AddAgent and RelocateAgent. A largest radius of 0.5 gives 1.0
    // across x and z and 0.75 in y.
    m_QueryExtents[0] = 2.0f * maxAgentRadius;
    m_QueryExtents[1] = 1.5f * maxAgentRadius;
    m_QueryExtents[2] = 2.0f * maxAgentRadius;
    return true;
}

// Reaches only queries that exist at the time of the call, so call it after AttachNavMesh, and
// again after each later attach, which replaces the queries.
void Crowd::SetHeightQuery(const NavHeightQuery* heightQuery)
{
    if (m_Query != nullptr)
        m_Query->SetHeightQuery(heightQuery);
    for (const NavMeshQueryPtr& query : m_JobQueries)
        if (query != nullptr)
            query->SetHeightQuery(heightQuery);
    if (m_PathQueue.GetQuery() != nullptr)
        m_PathQueue.GetQuery()->SetHeightQuery(heightQuery);
}

// An index out of range is ignored here, while the getter clamps it, so reading never fails: index
// -3 reads set 0.
void Crowd::SetObstacleAvoidanceParams(int index, const ObstacleAvoidanceParams& params)
{
    if (index >= 0 && index < kAvoidanceParamSets)
        m_AvoidanceParams[index] = params;
}

const ObstacleAvoidanceParams& Crowd::GetObstacleAvoidanceParams(int index) const
{
    return m_AvoidanceParams[index < 0 ? 0 : (index < kAvoidanceParamSets ? index : kAvoidanceParamSets - 1)];
}

// Takes the first slot off the free list, doubling the pool when none is left, and places the
// agent on the nearest polygon that its filter accepts. On failure the handle is -1 and the slot
// goes back.
bool Crowd::AddAgent(int& handle, const float* position, const CrowdAgentParams& params)
{
    handle = -1;
    if (m_FreeSlotHead == m_AgentCapacity && !GrowAgents(m_AgentCapacity == 0 ? 1 : m_AgentCapacity * 2))
        return false;
    const int slot = m_FreeSlotHead;
    // Taken only after the possible growth above, which would have moved the agents.
    CrowdAgent& agent = m_Agents[slot];
    // The slot's link has to be read before neighbourCount is reset to a real count of 0 further
    // down.
    const int next = agent.neighbourCount;
    m_FreeSlotHead = next;

    QueryFilter filter;
    filter.includeMask = params.walkableMask;
    PolyRef nearest = 0;
    float point[3];
    NavCopy3(point, position);
    if (m_Query != nullptr && m_Query->GetNavMesh() != nullptr)
        m_Query->FindNearestPoly(position, m_QueryExtents, &filter, &nearest, point);
    // A nonzero nearest implies that m_Query exists, so the dereference on the right is reached
    // only with a query.
    if (nearest == 0 || !agent.corridor.Init(m_Query->GetNavMesh(), kMaxPathSize))
    {
        agent.neighbourCount = next;
        m_FreeSlotHead = slot;
        return false;
    }

    handle = slot;
    // A fresh filter, so area costs set on the slot's earlier agent do not carry over. It already
    // holds the mask from params, so SetAgentParams below sees no change and marks nothing stale.
    m_Filters[slot] = filter;
    agent.corridor.Reset(nearest, point);
    agent.boundary.Reset();
    SetAgentParams(handle, params);
    agent.neighbourCount = 0;
    agent.cornerCount = 0;
    for (int k = 0; k < 3; ++k)
    {
        agent.displacement[k] = agent.desiredVelocity[k] = agent.velocity[k] = 0.0f;
        agent.newVelocity[k] = agent.previousPosition[k] = 0.0f;
    }
    NavCopy3(agent.position, point);
    // A negative value means not computed; GetRemainingDistance then works the distance out from
    // the corridor.
    agent.remainingDistance = -1.0f;
    agent.topologyTimer = 0.0f;
    agent.desiredSpeed = 0.0f;
    agent.state = kCrowdAgentIdle;
    agent.active = 1;
    agent.stopped = agent.arriving = agent.movePending = 0;
    m_Animations[slot] = CrowdLinkTraversal();
    return true;
}

// The handle is set to -1 on success, so calling again with the same variable does nothing.
void Crowd::RemoveAgent(int& handle)
{
    if (handle < 0 || handle >= m_AgentCapacity)
        return;
    // Must precede the reset, so that a link the agent was crossing is released and not left
    // occupied by an empty slot.
    CompleteOffMeshLink(handle);
    CrowdAgent& agent = m_Agents[handle];
    agent.corridor = PathCorridor();
    agent.active = 0;
    agent.movePending = 0;
    // Pushes the slot on the front of the free list, so the slot freed last is the next one
    // reused.
    agent.neighbourCount = m_FreeSlotHead;
    m_FreeSlotHead = handle;
    handle = -1;
}

// Called when an agent's mask or a cost changes. The corridor is marked stale if it has corners,
// more than one polygon or a partial path; an agent resting in one polygon has no route to
// reconsider. A path still being searched was asked for under the old filter, so it is marked too.
void Crowd::HandleFilterChange(int slot)
{
    CrowdAgent& agent = m_Agents[slot];
    if (agent.cornerCount > 0 || agent.corridor.GetPathCount() > 1 || agent.corridor.IsPartial())
        agent.corridor.MarkStale(true);
    if (agent.movePending != 0)
        if (CrowdMoveRequest* request = FindMoveRequest(slot); request != nullptr && request->pathRequest != 0)
            m_PathQueue.MarkStale(request->pathRequest);
}

void Crowd::SetAgentParams(int& handle, const CrowdAgentParams& params)
{
    m_Agents[handle].params = params;
    if (m_Filters[handle].includeMask != params.walkableMask)
    {
        m_Filters[handle].includeMask = params.walkableMask;
        HandleFilterChange(handle);
    }
}

CrowdMoveRequest* Crowd::FindMoveRequest(int slot)
{
    for (int i = 0; i < m_MoveRequestCount; ++i)
        if (m_MoveRequests[i].agent == slot)
            return &m_MoveRequests[i];
    return nullptr;
}

// Callers try FindMoveRequest first, which keeps at most one request per agent. The entry is reset
// because the array's slots are reused and may hold an earlier request.
CrowdMoveRequest* Crowd::AppendMoveRequest(int slot)
{
    if (m_MoveRequestCount >= m_AgentCapacity)
        return nullptr;
    CrowdMoveRequest& request = m_MoveRequests[m_MoveRequestCount++];
    request = CrowdMoveRequest();
    request.agent = slot;
    return &request;
}

// Starts over for a new target: an existing request of the agent is overwritten, and its path
// request number is cleared so that the earlier search is no longer tied to it.
bool Crowd::SetMoveTarget(int& handle, PolyRef ref, const float* position)
{
    CrowdMoveRequest* request = FindMoveRequest(handle);
    if (request == nullptr)
        request = AppendMoveRequest(handle);
    if (request == nullptr)
        return false;
    request->targetRef = ref;
    NavCopy3(request->targetPosition, position);
    request->pathRequest = 0;
    request->state = kMoveRequestRequesting;
    request->adjustmentPath[0] = ref;
    request->adjustmentPathLength = 1;
    CrowdAgent& agent = m_Agents[handle];
    // An agent on an off-mesh link keeps that state, because CompleteOffMeshLink has to end the
    // crossing; the request waits in movePending.
    if (agent.state != kCrowdAgentOnOffMeshLink)
        agent.state = kCrowdAgentWalking;
    agent.movePending = 1;
    return true;
}

// Records a moved target without restarting the search. A request already present keeps its state
// and path request; a new one is marked as adjustment only, having no search of its own.
bool Crowd::ShiftMoveTarget(int& handle, PolyRef ref, const float* position)
{
    CrowdMoveRequest* request = FindMoveRequest(handle);
    if (request == nullptr)
    {
        request = AppendMoveRequest(handle);
        if (request == nullptr)
            return false;
        request->state = kMoveRequestAdjustOnly;
    }
    request->adjustmentRef = ref;
    NavCopy3(request->adjustmentPosition, position);
    CrowdAgent& agent = m_Agents[handle];
    if (agent.state != kCrowdAgentOnOffMeshLink)
        agent.state = kCrowdAgentWalking;
    agent.movePending = 1;
    return true;
}

// Shrinks the corridor to one polygon and one point. The local copy allows callers to pass a
// position stored inside the agent or its corridor.
void Crowd::ResetAgentCorridor(CrowdAgent& agent, PolyRef ref, const float* position)
{
    float point[3];
    NavCopy3(point, position);
    agent.corridor.Reset(ref, point);
}

void Crowd::ClearMoveTarget(int& handle)
{
    // Comes first because it may move the agent to the link's end and set it walking; the reset
    // below needs that position, and the idle state must be written after it.
    CompleteOffMeshLink(handle);
    CrowdAgent& agent = m_Agents[handle];
    agent.cornerCount = 0;
    agent.movePending = 0;
    ResetAgentCorridor(agent, agent.corridor.GetFirstPoly(), agent.position);
    agent.state = kCrowdAgentIdle;
    agent.remainingDistance = -1.0f;
    agent.desiredVelocity[0] = agent.desiredVelocity[1] = agent.desiredVelocity[2] = 0.0f;
}

// Gives up the path but keeps the agent in place: the corridor holds just the given polygon and is
// flagged invalid, and the agent goes idle.
void Crowd::InvalidateAgentPath(int slot, PolyRef ref, const float* position)
{
    CrowdAgent& agent = m_Agents[slot];
    ResetAgentCorridor(agent, ref, position);
    agent.corridor.SetValid(false);
    agent.state = kCrowdAgentIdle;
    agent.remainingDistance = -1.0f;
}

// Installs a path computed elsewhere. It is cut to start at the agent's polygon, checked against
// the agent's filter, and turned into corners; an empty or forbidden path invalidates the corridor
// instead.
void Crowd::SetAgentPath(int& handle, const float* startPosition, const float* targetPosition, const PolyRef* path,
                         int count, bool partial)
{
    CompleteOffMeshLink(handle);
    CrowdAgent& agent = m_Agents[handle];
    agent.cornerCount = 0;
    float position[3];
    NavCopy3(position, agent.position);
    const PolyRef first = agent.corridor.GetFirstPoly();
    if (count <= 0)
    {
        InvalidateAgentPath(handle, first, position);
        return;
    }
    int start = 0;
    if (first != 0)
    {
        // Looks for the first occurrence of the agent's polygon; start stays at count when there
        // is none. For a path of polygons 5, 8, 9 and an agent in 8, start is 1 and the corridor
        // becomes 8, 9.
        start = count;
        for (int i = 0; i < count && start == count; ++i)
            if (path[i] == first)
                start = i;
    }
    const TiledNavMesh* mesh = m_Query != nullptr ? m_Query->GetNavMesh() : nullptr;
    for (int i = start; i < count; ++i)
    {
        const NavMeshTile* tile = nullptr;
        const NavMeshPoly* poly = nullptr;
        // Stays 0 for a reference that is neither a polygon nor a runtime connection, which fails
        // the mask test below and rejects the path.
        uint32_t flags = 0;
        if (mesh != nullptr && !NavStatusFailed(mesh->GetTileAndPolyByRef(path[i], tile, poly)))
            flags = poly->flags;
        else if (mesh != nullptr)
            if (const RuntimeOffMeshConnection* connection = mesh->GetRuntimeConnection(path[i]))
                flags = NavAreaFlags(connection->area);
        if ((flags & m_Filters[handle].includeMask) == 0)
        {
            InvalidateAgentPath(handle, first, position);
            return;
        }
    }
    if (start < count)
        agent.corridor.Assign(targetPosition, path + start, count - start, partial);
    else
    {
        // The path does not contain the agent's polygon, so the corridor is laid from
        // startPosition and its start is then moved to where the agent stands. It is accepted only
        // if that walk ends in the agent's own polygon.
        agent.corridor.Assign(targetPosition, path, count, partial);
        agent.corridor.SetPosition(startPosition);
        agent.corridor.MoveStart(position, *m_Query, m_Filters[handle]);
        if (agent.corridor.GetFirstPoly() != first)
        {
            InvalidateAgentPath(handle, first, position);
            return;
        }
    }
    int corners = 0;
    agent.corridor.ComputeCorners(agent.cornerPoints, agent.cornerFlags, agent.cornerPolys, &corners,
                                  CrowdAgent::kMaxCorners, *m_Query);
    agent.cornerCount = corners;
    agent.state = kCrowdAgentWalking;
    agent.remainingDistance = -1.0f;
}

// The corridor decides where the agent ends up: the position is taken back from it and may differ
// from the one asked for.
void Crowd::MoveAgent(int& handle, const float* position)
{
    CrowdAgent& agent = m_Agents[handle];
    agent.corridor.MoveStart(position, *m_Query, m_Filters[handle]);
    NavCopy3(agent.position, agent.corridor.GetPosition());
    agent.remainingDistance = -1.0f;
}

void Crowd::SetAgentPosition(int& handle, const float* position)
{
    CrowdAgent& agent = m_Agents[handle];
    NavCopy3(agent.position, position);
    agent.remainingDistance = -1.0f;
    // An agent that is walking or on a link takes the position as given and keeps its corridor. An
    // idle one is moved through its corridor, which is then reduced to the polygon reached.
    if (agent.state != kCrowdAgentIdle)
        return;
    agent.corridor.MoveStart(position, *m_Query, m_Filters[handle]);
    float reached[3];
    NavCopy3(reached, agent.corridor.GetPosition());
    ResetAgentCorridor(agent, agent.corridor.GetFirstPoly(), reached);
    NavCopy3(agent.position, agent.corridor.GetPosition());
    agent.cornerCount = 0;
}

// Puts the agent back on the mesh at the polygon nearest to its corridor's position. If there is
// none, the move is cancelled and the corridor is invalid; otherwise the corridor is marked stale
// and partial, and a shortened path towards the old first corner is kept.
bool Crowd::RelocateAgent(int& handle)
{
    CrowdAgent& agent = m_Agents[handle];
    const QueryFilter& filter = m_Filters[handle];
    PolyRef nearest = 0;
    float point[3];
    float from[3];
    NavCopy3(from, agent.corridor.GetPosition());
    NavCopy3(point, from);
    if (m_Query != nullptr)
        m_Query->FindNearestPoly(from, m_QueryExtents, &filter, &nearest, point);
    if (nearest == 0)
    {
        ClearMoveTarget(handle);
        agent.corridor.SetValid(false);
        agent.cornerCount = 0;
        return false;
    }
    NavCopy3(agent.position, point);
    agent.corridor.Reset(nearest, point);
    agent.corridor.MarkStale(true);
    agent.corridor.SetPartial(true);
    if (agent.cornerCount > 0)
    {
        PolyRef polys[kMaxRelocatePolys];
        int polyCount = 0;
        float t = 0.0f;
        float hitPos[3];
        float normal[3];
        float corner[3];
        NavCopy3(corner, &agent.cornerPoints[0]);
        m_Query->RaycastCorridor(nearest, point, corner, &filter, &t, hitPos, normal, polys, &polyCount, kMaxRelocatePolys);
        if (polyCount > 0)
        {
            float hit[3];
            // A t below 1 stops short of the corner, and larger values are clamped to the corner
            // itself. From x = 0 towards x = 4, t = 0.25 gives x = 1.
            NavLerp3(hit, point, corner, t < 1.0f ? t : 1.0f);
            agent.corridor.Assign(hit, polys, polyCount, true);
            // Set again because Assign has just replaced the corridor's path.
            agent.corridor.MarkStale(true);
            NavCopy3(&agent.cornerPoints[0], hit);
            agent.cornerPolys[0] = polys[polyCount - 1];
        }
        else
        {
            // The ray crossed no polygon, so the corner collapses onto the agent's own point.
            NavCopy3(&agent.cornerPoints[0], point);
            agent.cornerPolys[0] = nearest;
        }
        // The single remaining corner is flagged as the end, so CrowdRemainingDistance gives a
        // finite value for it.
        agent.cornerFlags[0] = kStraightPathEnd;
        agent.cornerCount = 1;
    }
    return true;
}

void Crowd::SetAgentVelocity(int& handle, const float* velocity)
{
    NavCopy3(m_Agents[handle].velocity, velocity);
}

// Ends a crossing at once by putting the agent at the link's end point. A linkRef of 0 means no
// crossing, so other methods can call this unconditionally.
void Crowd::CompleteOffMeshLink(int slot)
{
    CrowdLinkTraversal& animation = m_Animations[slot];
    if (animation.linkRef == 0)
        return;
    ReleaseLink(animation.linkRef);
    animation.linkRef = 0;
    CrowdAgent& agent = m_Agents[slot];
    agent.state = kCrowdAgentWalking;
    NavCopy3(agent.position, animation.endPoint);
}

void Crowd::SetAgentAreaCost(int slot, int area, float cost)
{
    // An unchanged cost returns early, so setting the same value repeatedly does not mark paths
    // stale.
    if (area < 0 || area >= QueryFilter::kAreaCount || m_Filters[slot].areaCost[area] == cost)
        return;
    m_Filters[slot].areaCost[area] = cost;
    HandleFilterChange(slot);
}

void Crowd::SetAreaCostForAllAgents(int area, float cost)
{
    for (int slot = 0; slot < m_AgentCapacity; ++slot)
        SetAgentAreaCost(slot, area, cost);
}

void Crowd::SetAgentAreaCosts(int& handle, const float* costs, int count)
{
    // Surplus costs are ignored, and with fewer costs than areas the remaining areas keep theirs.
    const int n = count < QueryFilter::kAreaCount ? count : QueryFilter::kAreaCount;
    for (int i = 0; i < n; ++i)
        m_Filters[handle].areaCost[i] = costs[i];
}

bool Crowd::IsOffMeshLinkOccupied(PolyRef ref) const
{
    for (int i = 0; i < m_Occupancy.count; ++i)
        if (m_Occupancy.links[i] == ref)
            return true;
    return false;
}

// Refuses duplicates, so ReleaseLink needs to remove only one entry. A full list drops the link
// silently; the list is enlarged only by RebuildOccupancy.
void Crowd::OccupyLink(PolyRef ref)
{
    if (IsOffMeshLinkOccupied(ref) || m_Occupancy.count >= m_Occupancy.capacity)
        return;
    m_Occupancy.links[m_Occupancy.count++] = ref;
}

void Crowd::ReleaseLink(PolyRef ref)
{
    for (int i = 0; i < m_Occupancy.count; ++i)
        if (m_Occupancy.links[i] == ref)
        {
            // Fills the gap with the last entry, so the order of the links is not kept.
            m_Occupancy.links[i] = m_Occupancy.links[--m_Occupancy.count];
            return;
        }
}

// Derives the list from the active agents' traversals, so the old entries need no copying when it
// grows. One place per active agent is enough, as each crosses at most one link. If the allocation
// fails, the smaller list stays in use.
void Crowd::RebuildOccupancy()
{
    if (m_Occupancy.capacity < m_ActiveAgentCount)
    {
        PolyRef* links = AllocNavArray<PolyRef>(m_ActiveAgentCount);
        if (links != nullptr)
        {
            TAMSO_FREE(kMemNavigation, m_Occupancy.links);
            m_Occupancy.links = links;
            m_Occupancy.capacity = m_ActiveAgentCount;
        }
    }
    m_Occupancy.count = 0;
    for (int i = 0; i < m_ActiveAgentCount; ++i)
        if (m_Animations[m_ActiveAgents[i]].linkRef != 0)
            OccupyLink(m_Animations[m_ActiveAgents[i]].linkRef);
}

// Returns the stored distance when there is one. Otherwise it computes corners into local arrays
// and leaves the agent unchanged; during a link crossing the answer is infinity.
float Crowd::GetRemainingDistance(int& handle)
{
    const CrowdAgent& agent = m_Agents[handle];
    if (agent.remainingDistance >= 0.0f)
        return agent.remainingDistance;
    if (agent.state == kCrowdAgentOnOffMeshLink)
        return std::numeric_limits<float>::infinity();
    float points[CrowdAgent::kMaxCorners * 3];
    uint8_t flags[CrowdAgent::kMaxCorners];
    PolyRef polys[CrowdAgent::kMaxCorners];
    int count = 0;
    if (m_Query != nullptr)
        agent.corridor.ComputeCorners(points, flags, polys, &count, CrowdAgent::kMaxCorners, *m_Query);
    return CrowdRemainingDistance(agent, points, flags, count);
}

void Crowd::GetSteerTarget(float* point, const CrowdAgent& agent) const
{
    NavCopy3(point, agent.cornerCount > 0 ? &agent.cornerPoints[0] : agent.corridor.GetTarget());
}

bool Crowd::AddObstacle(int& handle)
{
    handle = -1;
    int slot = -1;
    // The count tells whether a free slot exists, so the scan for the lowest one runs only when it
    // will find one. A full pool doubles, 0 becoming 1, and its first new slot is the old
    // capacity.
    if (m_ObstaclesInUse < m_ObstacleCapacity)
    {
        for (int i = 0; i < m_ObstacleCapacity && slot < 0; ++i)
            if ((m_ObstacleInUse[i] & 1) == 0)
                slot = i;
    }
    else
    {
        const int old = m_ObstacleCapacity;
        if (!GrowObstacles(old == 0 ? 1 : old * 2))
            return false;
        slot = old;
    }
    if (slot < 0)
        return false;
    m_ObstacleInUse[slot] = 1;
    m_Obstacles[slot] = CrowdObstacle();
    ++m_ObstaclesInUse;
    handle = slot;
    return true;
}

void Crowd::RemoveObstacle(int& handle)
{
    if (handle < 0 || handle >= m_ObstacleCapacity)
        return;
    // The count drops only if the slot was in use, so removing a free slot cannot make it too
    // small.
    if ((m_ObstacleInUse[handle] & 1) != 0)
        --m_ObstaclesInUse;
    m_ObstacleInUse[handle] = 0;
    handle = -1;
}

void Crowd::SetObstaclePosition(int& handle, const float* position)
{
    NavCopy3(m_Obstacles[handle].position, position);
}

void Crowd::SetObstacleVelocity(int& handle, const float* velocity)
{
    NavCopy3(m_Obstacles[handle].velocity, velocity);
}

void Crowd::SetObstacleSize(int& handle, const CrowdObstacleSize& size)
{
    m_Obstacles[handle].radius = size.radius;
    m_Obstacles[handle].height = size.height;
}
