// The crowd's frame update: the move requests and their path results, the topology
// optimisation of the corridors, the proximity grid, then the agent steps.
#include "Runtime/NavMesh/Core/Crowd.h"

#include <cmath>
#include <cstring>

#include "Runtime/NavMesh/Core/NavContext.h"
#include "Runtime/NavMesh/Core/NavQueryMath.h"
#include "Runtime/NavMesh/Core/TiledNavMesh.h"

namespace
{
// The polygons a move request's adjustment may cross.
constexpr int kMaxAdjustmentVisited = 16;
// One corridor a frame is shortcut: that of the walking agent longest without, once past this
// many seconds.
constexpr float kTopologyOptimizationTime = 0.5f;
}

// Works in two passes around one turn of the path queue: the first applies target adjustments and
// files new searches, the second takes results and drops finished requests. The queue runs between
// them so that a search filed in this update can already be worked on in it.
void Crowd::UpdateMoveRequests()
{
    for (int i = 0; i < m_MoveRequestCount; ++i)
    {
        CrowdMoveRequest& request = m_MoveRequests[i];
        CrowdAgent& agent = m_Agents[request.agent];
        // Such a request is only marked here. The second pass removes it, so the array does not
        // shift under this loop.
        if (agent.active == 0 || agent.movePending == 0)
        {
            request.state = kMoveRequestFailed;
            continue;
        }
        const QueryFilter& filter = m_Filters[request.agent];
        if (request.adjustmentRef != 0)
        {
            if (request.state == kMoveRequestAdjustOnly)
            {
                agent.corridor.MoveEnd(request.adjustmentPosition, *m_Query, filter);
                request.state = kMoveRequestValid;
            }
            else
            {
                float reached[3];
                PolyRef visited[kMaxAdjustmentVisited];
                int visitedCount = 0;
                // No path leads to the target yet, so the pending target itself slides over the
                // surface, starting from the last polygon of the adjustment path, which must
                // therefore hold at least one entry. The polygons crossed are kept for
                // InstallPathResult to merge. If the slide fails the target stays where it was,
                // and the adjustment is dropped either way.
                const PolyRef from = request.adjustmentPath[request.adjustmentPathLength - 1];
                if (!NavStatusFailed(m_Query->MoveAlongSurface(from, request.targetPosition, request.adjustmentPosition,
                                                               &filter, reached, visited, &visitedCount, kMaxAdjustmentVisited)))
                {
                    request.adjustmentPathLength =
                        MergeCorridorEndMoved(request.adjustmentPath, request.adjustmentPathLength,
                                              CrowdMoveRequest::kMaxAdjustmentPath, visited, visitedCount);
                    NavCopy3(request.targetPosition, reached);
                }
                request.adjustmentRef = 0;
                request.adjustmentPosition[0] = request.adjustmentPosition[1] = request.adjustmentPosition[2] = 0.0f;
            }
        }
        if (request.state == kMoveRequestRequesting)
        {
            const PolyRef first = agent.corridor.GetFirstPoly();
            const uint32_t handle = m_PathQueue.Request(first, request.targetRef, agent.corridor.GetPosition(),
                                                        request.targetPosition, filter);
            // A zero handle means that no search was filed: the state stays as it is, the second
            // pass keeps the request, and the next update asks again.
            if (handle != 0)
            {
                request.pathRequest = handle;
                // During the search the corridor is cut to the one polygon the search starts from,
                // so that the result can be joined to it. The agent's own position becomes the
                // target, copied out first because Assign rewrites the corridor it came from.
                float position[3];
                NavCopy3(position, agent.corridor.GetPosition());
                agent.corridor.Assign(position, &first, 1, false);
                request.state = kMoveRequestWaitingForPath;
            }
        }
    }

    m_PathQueue.Update(m_IterationBudget);

    // Closes the gaps in place and keeps the order. If the states end up as waiting, valid,
    // waiting, the third request moves to slot 1 and the count becomes 2.
    int kept = 0;
    for (int i = 0; i < m_MoveRequestCount; ++i)
    {
        CrowdMoveRequest& request = m_MoveRequests[i];
        if (request.state == kMoveRequestWaitingForPath)
            InstallPathResult(request);
        if (request.state == kMoveRequestFailed || request.state == kMoveRequestValid)
        {
            m_Agents[request.agent].movePending = 0;
            continue;
        }
        if (kept != i)
            m_MoveRequests[kept] = request;
        ++kept;
    }
    m_MoveRequestCount = kept;
}

// Joins a finished path to the corridor as it stands by now and leaves the request valid or
// failed. While the search is still running nothing changes, and the next update looks again.
void Crowd::InstallPathResult(CrowdMoveRequest& request)
{
    CrowdAgent& agent = m_Agents[request.agent];
    const NavStatus status = m_PathQueue.GetRequestStatus(request.pathRequest);
    if (NavStatusFailed(status))
    {
        request.pathRequest = 0;
        request.state = kMoveRequestFailed;
        agent.corridor.SetValid(false);
        return;
    }
    if (!NavStatusSucceeded(status))
        return;

    PolyRef* result = m_PathBuffer;
    int count = 0;
    uint32_t stamp = 0;
    const bool fetched =
        !NavStatusFailed(m_PathQueue.GetPathResult(request.pathRequest, result, &count, &stamp, kMaxPathSize));
    agent.corridor.SetVersionStamp(fetched ? stamp : 0);
    request.pathRequest = 0;
    if (!fetched || count == 0)
    {
        request.state = kMoveRequestFailed;
        return;
    }
    // Polygons the target crossed while the search ran are merged into the path's end. A path of
    // one entry crossed no border and adds nothing.
    if (request.adjustmentPathLength >= 2)
        count = MergeCorridorEndMoved(result, count, kMaxPathSize, request.adjustmentPath, request.adjustmentPathLength);
    // The two can be joined only if the path begins in the polygon where the corridor ends.
    if (result[0] != agent.corridor.GetLastPoly())
    {
        request.state = kMoveRequestFailed;
        return;
    }
    const int k = agent.corridor.GetPathCount();
    // Puts the corridor's first k − 1 polygons in front, its last being result[0] already:
    // corridor A B and path B C D give A B C D, count 3 + 1 = 4. If the total would pass
    // kMaxPathSize, the far end of the path is cut so that exactly kMaxPathSize remain. The two
    // ranges can overlap, hence memmove.
    if (k > 1)
    {
        if (count + k - 1 > kMaxPathSize)
            count = kMaxPathSize + 1 - k;
        std::memmove(result + k - 1, result, sizeof(PolyRef) * static_cast<size_t>(count));
        std::memcpy(result, agent.corridor.GetPath(), sizeof(PolyRef) * static_cast<size_t>(k - 1));
        count += k - 1;
    }
    // A path that ends short of the target polygon, for instance after the cut above, gets its
    // target pulled to the nearest point of its last polygon, so that target and corridor end
    // agree.
    if (result[count - 1] != request.targetRef)
    {
        float closest[3];
        if (m_Query->ClosestPointOnPoly(result[count - 1], request.targetPosition, closest) != kNavSuccess)
        {
            request.state = kMoveRequestFailed;
            return;
        }
        NavCopy3(request.targetPosition, closest);
    }
    agent.corridor.Assign(request.targetPosition, result, count, (status & kNavPartialResult) != 0);
    request.state = kMoveRequestValid;
}

void Crowd::UpdateTopologyOptimization(float dt)
{
    int best = -1;
    // Starting at the threshold makes one comparison do both jobs. With timers of 0.6, 0.9 and 0.7
    // the second agent is chosen; the others keep their time and come up in later updates.
    float bestTime = kTopologyOptimizationTime;
    for (int i = 0; i < m_ActiveAgentCount; ++i)
    {
        CrowdAgent& agent = m_Agents[m_ActiveAgents[i]];
        if (agent.state != kCrowdAgentWalking || agent.corridor.GetPathCount() < 3)
            continue;
        agent.topologyTimer += dt;
        if (agent.topologyTimer > bestTime)
        {
            bestTime = agent.topologyTimer;
            best = m_ActiveAgents[i];
        }
    }
    if (best < 0)
        return;
    m_Agents[best].corridor.ShortcutBySearch(*m_Query, m_Filters[best]);
    m_Agents[best].topologyTimer = 0.0f;
}

void Crowd::BuildProximityGrid()
{
    // Agents take the grid's places first and obstacles get what is left, possibly none. Whatever
    // is over the limit is not entered.
    const int n = m_ActiveAgentCount < ProximityGrid::kMaxItems ? m_ActiveAgentCount : ProximityGrid::kMaxItems;
    const int m = m_ActiveObstacleCount < ProximityGrid::kMaxItems - n ? m_ActiveObstacleCount : ProximityGrid::kMaxItems - n;
    float cellX = 0.0f;
    float cellZ = 0.0f;
    for (int i = 0; i < n; ++i)
    {
        const CrowdAgent& agent = m_Agents[m_ActiveAgents[i]];
        // Equals the width of the box that add builds below, so the cell is as wide as the widest
        // item on each axis. A radius of 0.5 and an x velocity of 3 give 1 + 6 = 7.
        cellX = std::fmax(cellX, 2.0f * agent.params.radius + 2.0f * std::fabs(agent.velocity[0]));
        cellZ = std::fmax(cellZ, 2.0f * agent.params.radius + 2.0f * std::fabs(agent.velocity[2]));
    }
    for (int i = 0; i < m; ++i)
    {
        const CrowdObstacle& obstacle = m_Obstacles[m_ActiveObstacles[i]];
        cellX = std::fmax(cellX, 2.0f * obstacle.radius + 2.0f * std::fabs(obstacle.velocity[0]));
        cellZ = std::fmax(cellZ, 2.0f * obstacle.radius + 2.0f * std::fabs(obstacle.velocity[2]));
    }
    m_Grid.Clear(cellX, cellZ);
    // The box covers the item from where it is to where its velocity takes it in two seconds,
    // grown by the radius. fmin and fmax order the ends for either sign of the velocity.
    const auto add = [this](int id, const float* p, const float* v, float r)
    {
        const float x0 = std::fmin(p[0], p[0] + 2.0f * v[0]) - r;
        const float x1 = std::fmax(p[0], p[0] + 2.0f * v[0]) + r;
        const float z0 = std::fmin(p[2], p[2] + 2.0f * v[2]) - r;
        const float z1 = std::fmax(p[2], p[2] + 2.0f * v[2]) + r;
        m_Grid.AddItem(static_cast<uint16_t>(id), x0, z0, x1, z1);
    };
    for (int i = 0; i < n; ++i)
    {
        const CrowdAgent& agent = m_Agents[m_ActiveAgents[i]];
        add(i, agent.position, agent.velocity, agent.params.radius);
    }
    for (int i = 0; i < m; ++i)
    {
        const CrowdObstacle& obstacle = m_Obstacles[m_ActiveObstacles[i]];
        // Ids are positions in the active lists, not agent or obstacle indices, with the obstacles
        // following the agents: beside 10 active agents the second obstacle is 11.
        add(m_ActiveAgentCount + i, obstacle.position, obstacle.velocity, obstacle.radius);
    }
}

// The order matters: the active lists come first because the later steps index through them, and
// the grid must be filled before the agent steps are handed it. Without a query the grid is still
// built, but no request is served and no agent moves.
void Crowd::Update(float dt, NavContext* context)
{
    m_ActiveAgentCount = 0;
    for (int i = 0; i < m_AgentCapacity; ++i)
        if (m_Agents[i].active != 0)
            m_ActiveAgents[m_ActiveAgentCount++] = i;
    // With no active agent the pending move requests are not looked at either; they wait in the
    // array.
    if (m_ActiveAgentCount == 0)
        return;
    m_ActiveObstacleCount = 0;
    for (int i = 0; i < m_ObstacleCapacity; ++i)
        if ((m_ObstacleInUse[i] & 1) != 0)
            m_ActiveObstacles[m_ActiveObstacleCount++] = i;
    RebuildOccupancy();

    const bool timers = context != nullptr && context->timersEnabled != 0;
    if (timers)
        context->BeginTimer(kNavTimerPathRequests);
    if (m_Query != nullptr)
    {
        UpdateMoveRequests();
        UpdateTopologyOptimization(dt);
    }
    if (timers)
        context->EndTimer(kNavTimerPathRequests);

    if (timers)
        context->BeginTimer(kNavTimerProximityGrid);
    BuildProximityGrid();
    if (timers)
        context->EndTimer(kNavTimerProximityGrid);

    if (m_Query != nullptr)
        RunAgentSteps(dt);
}
