// The per-agent steps of a crowd update: neighbours and walls, corners and shortcuts, the path
// check, steering, avoidance, integration, collisions, link traversal and the corridor pass.
#include "Runtime/NavMesh/Core/CrowdAgentSteps.h"

#include <cmath>
#include <limits>

#include "Runtime/NavMesh/Core/Crowd.h"
#include "Runtime/NavMesh/Core/NavGeometry.h"
#include "Runtime/NavMesh/Core/NavQueryMath.h"
#include "Runtime/NavMesh/Core/TiledNavMesh.h"

namespace
{
// Cap on the ids one grid query hands back. Candidates go through this buffer first and are then
// cut down to the eight neighbours an agent keeps.
constexpr int kMaxNeighbourIds = 64;
// In seconds. It matches the 2.0f look-ahead of the grid query box, so change both together, or
// contacts inside the horizon could lie outside the searched area.
constexpr float kNeighbourHorizon = 2.0f;
constexpr int kSteeringCorners = 3;
// Compared like an agent's priority in the collision passes: an agent with a priority below 255
// takes the whole push from an obstacle.
constexpr int kObstaclePriority = 255;

float Distance2D(const float* a, const float* b) { return std::sqrt(NavDistanceSqr2D(a, b)); }
float Length2D(const float* v) { return std::sqrt(v[0] * v[0] + v[2] * v[2]); }
float Length3D(const float* v) { return std::sqrt(NavDot3(v, v)); }

// Weight of a neighbour by priority: equal, neighbour higher, neighbour lower.
float PriorityWeight(int own, int other, float equal, float higher)
{
    // With equal = 0.5 and higher = 1.0, two agents of priority 50 each take half the effort,
    // while an agent of 50 facing one of 80 takes all of it. A lower neighbour weighs nothing.
    return other == own ? equal : (other > own ? higher : 0.0f);
}

// Keeps the neighbours sorted by rising time to contact, so a full list drops the least urgent
// one.
void InsertNeighbour(CrowdAgent& agent, int index, float time)
{
    int at = agent.neighbourCount;
    // Searches from the back. With times 0.2 and 0.9 stored, 0.5 lands at index 1. On a tie the
    // earlier entry stays in front, because the comparison is strict.
    while (at > 0 && agent.neighbours[at - 1].time > time)
        --at;
    // The list is full and no stored neighbour comes later than this one, so the newcomer is
    // dropped.
    if (at >= CrowdAgent::kMaxNeighbours)
        return;
    // Highest index that is written: the first unused entry, or the last entry when the list is
    // full, whose neighbour is then overwritten by the shift.
    const int last = agent.neighbourCount < CrowdAgent::kMaxNeighbours ? agent.neighbourCount : CrowdAgent::kMaxNeighbours - 1;
    for (int i = last; i > at; --i)
        agent.neighbours[i] = agent.neighbours[i - 1];
    agent.neighbours[at] = {index, time};
    if (agent.neighbourCount < CrowdAgent::kMaxNeighbours)
        ++agent.neighbourCount;
}

// Distance to the goal capped at c.
float DistanceToGoal(const CrowdAgent& agent, float c)
{
    // A last corner without the end flag means the goal lies beyond the corners known now. The
    // result is then c itself, which callers read as "not within c".
    float d = c;
    if (agent.cornerCount == 0)
        d = Distance2D(agent.position, agent.corridor.GetTarget());
    else if ((agent.cornerFlags[agent.cornerCount - 1] & kStraightPathEnd) != 0)
        d = Distance2D(agent.position, &agent.cornerPoints[(agent.cornerCount - 1) * 3]);
    return d < c ? d : c;
}

bool IsOnLink(const CrowdAgent& agent)
{
    return agent.state == kCrowdAgentOnOffMeshLink;
}
}

// Gathers what avoidance and the collision passes work on. It reads the live positions and
// velocities of other agents, so no job may write those fields while this step runs.
void CrowdFindNeighboursAndWalls(const CrowdJobData& data, const CrowdJobSlice& slice, NavMeshQuery& query)
{
    for (int ai = slice.start; ai < slice.start + slice.count; ++ai)
    {
        const int slot = data.activeAgents[ai];
        CrowdAgent& agent = data.agents[slot];
        if (IsOnLink(agent) || (agent.params.behaviourFlags & kCrowdAvoidObstacles) == 0)
        {
            // Clearing the count also takes the agent out of the pushes in
            // CrowdResolveCollisionPass, which walks the same list. A count left from an earlier
            // update would refer to outdated active indices.
            agent.neighbourCount = 0;
            continue;
        }

        const float* p = agent.position;
        const float* v = agent.velocity;
        const float r = agent.params.radius;
        uint16_t ids[kMaxNeighbourIds];
        const uint8_t direction = static_cast<uint8_t>((v[0] < 0.0f ? ProximityGrid::kQueryNegativeX : 0) |
                                                       (v[2] < 0.0f ? ProximityGrid::kQueryNegativeZ : 0));
        // The box covers the agent's way over the next two seconds, widened by its radius. At x =
        // 10 with a velocity of 3 and a radius of 0.5 it spans 9.5 to 16.5; fmin and fmax keep it
        // ordered for negative velocities.
        const int idCount = data.grid->QueryItems(std::fmin(p[0], p[0] + 2.0f * v[0]) - r, std::fmin(p[2], p[2] + 2.0f * v[2]) - r,
                                                  std::fmax(p[0], p[0] + 2.0f * v[0]) + r, std::fmax(p[2], p[2] + 2.0f * v[2]) + r,
                                                  ids, kMaxNeighbourIds, direction);
        agent.neighbourCount = 0;
        for (int k = 0; k < idCount; ++k)
        {
            const int id = ids[k];
            const float* otherPos = nullptr;
            const float* otherVel = nullptr;
            float otherRadius = 0.0f;
            float otherHeight = 0.0f;
            // Ids number the active agents first and the active obstacles after them. With 10
            // active agents, id 12 is active obstacle 2. The ids index the active lists, not the
            // slots, and hold only as long as those lists stay unchanged.
            if (id < data.activeAgentCount)
            {
                if (id == ai)
                    continue;
                const CrowdAgent& other = data.agents[data.activeAgents[id]];
                // Yielding is one-sided: an agent of priority 50 does not list one of 40, while
                // the one of 40 lists the one of 50 and does the evading.
                if (other.params.priority < agent.params.priority)
                    continue;
                otherPos = other.position;
                otherVel = other.velocity;
                otherRadius = other.params.radius;
                otherHeight = other.params.height;
            }
            else
            {
                const CrowdObstacle& obstacle = data.obstacles[data.activeObstacles[id - data.activeAgentCount]];
                otherPos = obstacle.position;
                otherVel = obstacle.velocity;
                otherRadius = obstacle.radius;
                otherHeight = obstacle.height;
            }
            // The vertical extents do not meet, as on a bridge and the ground below it, so the two
            // cannot touch even if they overlap in plan.
            if (p[1] > otherPos[1] + otherHeight || p[1] + agent.params.height < otherPos[1])
                continue;
            const float dist = Distance2D(p, otherPos);
            const float gap = dist - otherRadius - r;
            float time = 0.0f;
            // Bodies that already touch or overlap keep time 0 and so sort to the front, whatever
            // their velocities.
            if (gap > 0.00001f)
            {
                // This is the closing speed times the distance, which is why the gap is multiplied
                // by dist below. For dist 4, gap 3 and a closing speed of 2 it is 8, and 3 * 4 / 8
                // gives 1.5 seconds.
                const float closing = (otherPos[0] - p[0]) * (v[0] - otherVel[0]) + (otherPos[2] - p[2]) * (v[2] - otherVel[2]);
                time = gap * dist / closing;
                // Negative times belong to pairs moving apart. Without relative motion the
                // division yields infinity. Written as a negated range test, the condition rejects
                // both, and a NaN as well.
                if (!(time >= 0.0f && time <= kNeighbourHorizon))
                    continue;
            }
            InsertNeighbour(agent, id, time);
        }

        const PathCorridor& corridor = agent.corridor;
        // Walls are dropped when the path stays within one polygon or is empty, and when the next
        // corner is the goal or a link start, so that avoidance does not steer by them on that
        // last leg.
        if (corridor.GetPathCount() == 0 || corridor.GetFirstPoly() == corridor.GetLastPoly() ||
            (agent.cornerCount > 0 && (agent.cornerFlags[0] & (kStraightPathEnd | kStraightPathOffMeshConnection)) != 0))
        {
            agent.boundary.Reset();
            continue;
        }
        // The walls are gathered over two seconds of travel and refreshed once the agent has moved
        // a quarter of that range. At 3.5 m/s with a radius of 0.5 the range is 7.5 m and the
        // refresh comes after 1.875 m.
        const float range = 2.0f * Length3D(v) + r;
        if (NavDistanceSqr2D(agent.boundary.GetCentre(), p) >= (0.25f * range) * (0.25f * range))
            agent.boundary.Update(corridor.GetFirstPoly(), p, range, query, data.filters[slot]);
    }
}

// Refreshes the corners that steering aims at, shortens the corridor where a straight line serves,
// and then marks the corridor invalid if its next stretch can no longer be walked.
void CrowdUpdateCornersAndCheckPaths(const CrowdJobData& data, const CrowdJobSlice& slice, NavMeshQuery& query)
{
    const TiledNavMesh* mesh = query.GetNavMesh();
    for (int ai = slice.start; ai < slice.start + slice.count; ++ai)
    {
        const int slot = data.activeAgents[ai];
        CrowdAgent& agent = data.agents[slot];
        const QueryFilter& filter = data.filters[slot];
        PathCorridor& corridor = agent.corridor;
        if (agent.state == kCrowdAgentWalking)
        {
            int count = 0;
            const NavStatus status =
                corridor.ComputeCorners(agent.cornerPoints, agent.cornerFlags, agent.cornerPolys, &count, kSteeringCorners, query);
            agent.cornerCount = count;
            if (count == 1)
            {
                // A single corner together with a partial result means the corners could not be
                // followed through the corridor, so the path is given up instead of being
                // shortened.
                if ((status & kNavPartialResult) != 0)
                    corridor.SetValid(false);
                else if (NavDistanceSqr2D(agent.position, &agent.cornerPoints[0]) >= 0.0001f)
                    corridor.ShortcutByRaycast(&agent.cornerPoints[0], query, filter);
            }
            else if (count >= 2 && NavDistanceSqr2D(agent.position, &agent.cornerPoints[3]) >= 0.0001f)
            {
                float t = 0.0f;
                float normal[3];
                uint32_t mask = 0;
                float direct = 0.0f;
                query.Raycast(corridor.GetFirstPoly(), agent.position, &agent.cornerPoints[3], &filter, &t, normal, &mask,
                              &direct, nullptr);
                // The ray to the second corner got all the way, so skipping the first corner is
                // possible. Whether it pays is decided by the comparison below.
                if (t == 1.0f)
                {
                    float first = 0.0f;
                    float second = 0.0f;
                    query.Raycast(corridor.GetFirstPoly(), agent.position, &agent.cornerPoints[0], &filter, &t, normal, &mask,
                                  &first, nullptr);
                    query.Raycast(agent.cornerPolys[0], &agent.cornerPoints[0], &agent.cornerPoints[3], &filter, &t, normal,
                                  &mask, &second, nullptr);
                    // An open line alone is not enough: what the raycast measured for it must be
                    // below the sum of the two legs. With 6 against 3 + 4 the shortcut is taken;
                    // with equal values the corridor stays as it is.
                    if (direct < first + second)
                        corridor.ShortcutByRaycast(&agent.cornerPoints[3], query, filter);
                }
            }
        }

        if (!corridor.IsValid())
            continue;
        // The check runs up to the polygon of the next corner or, without one, up to the second
        // polygon of the path, or the first if it is the only one.
        PolyRef target = 0;
        if (agent.cornerCount > 0 && agent.cornerPolys[0] != 0)
            target = agent.cornerPolys[0];
        else if (corridor.GetPathCount() > 1)
            target = corridor.GetPath()[1];
        else
            target = corridor.GetFirstPoly();
        if (target == 0)
            continue;
        const PolyRef* path = corridor.GetPath();
        // Polygons beyond the target are left for later updates, when the agent has come closer.
        // If the target is not in the path, every polygon is put through the filter.
        for (int i = 0; i < corridor.GetPathCount(); ++i)
        {
            if (path[i] == 0 || !query.PassFilter(path[i], &filter))
            {
                corridor.SetValid(false);
                break;
            }
            if (path[i] == target)
            {
                // The target is tested together with the polygon before it, since a link can lose
                // its connection while both polygons still pass the filter. At i = 0 there is no
                // polygon before it.
                if (i > 0 && !mesh->IsOffMeshLinkConnected(path[i - 1], target))
                    corridor.SetValid(false);
                break;
            }
        }
    }
}

namespace
{
// The unit direction on the ground from a walking agent to its first corner, or to its
// corridor's target without corners; zero otherwise.
void SteeringDirection(const CrowdAgent& agent, float direction[3])
{
    direction[0] = direction[1] = direction[2] = 0.0f;
    if (agent.state != kCrowdAgentWalking)
        return;
    const float* towards = nullptr;
    if (agent.cornerCount > 0)
        towards = &agent.cornerPoints[0];
    else if (agent.corridor.GetPathCount() >= 1)
        towards = agent.corridor.GetTarget();
    if (towards == nullptr)
        return;
    direction[0] = towards[0] - agent.position[0];
    direction[2] = towards[2] - agent.position[2];
    const float length = Length2D(direction);
    // An agent standing exactly on its corner keeps a zero direction, and the division by zero is
    // avoided.
    if (length > 0.0f)
    {
        direction[0] /= length;
        direction[2] /= length;
    }
}

// An agent that would reach its goal within two radii slows down so as to stop there; one that
// reaches it this step stops at the corridor's target.
void BrakeBeforeGoal(CrowdAgent& agent, float dt)
{
    // DistanceToGoal caps its result at reach, so d < reach below means that the goal really is
    // that near.
    const float reach = 2.0f * agent.params.radius;
    const float d = DistanceToGoal(agent, reach);
    const float speed = Length3D(agent.velocity);
    const float step = speed * dt;
    // The second half covers agents whose step is longer than two radii. With a reach of 1.0, a
    // step of 1.5 and the goal at 1.2, d is capped to 1.0 and the first half fails, so the
    // distance is taken again with the step as cap.
    if ((d < step + 0.0001f && d < reach) || (reach < step && DistanceToGoal(agent, step) < step))
    {
        agent.desiredSpeed = 0.0f;
        // The collapse has to come before the copy: the agent takes its position from the
        // corridor, so both agree on where it stands.
        agent.corridor.CollapseToTarget();
        NavCopy3(agent.position, agent.corridor.GetPosition());
        agent.velocity[0] = agent.velocity[1] = agent.velocity[2] = 0.0f;
        agent.boundary.Reset();
        agent.arriving = 1;
    }
    else if (d < reach && agent.params.speed * d < reach * speed)
    {
        // One step of the constant deceleration speed² / 2d that stops at the goal. At speed 2, d
        // 0.5 and dt 0.02 it gives 1.92. The branch above has taken every d within one step, so d
        // is not zero here and the result stays above half the speed.
        agent.desiredSpeed = speed - speed * speed * dt / (2.0f * d);
        agent.boundary.Reset();
        agent.arriving = 1;
    }
}

// Pushes the desired velocity away from neighbours closer than 2.5 radii, weighted by priority
// and nearness, and keeps it within the desired speed.
void SeparateFromNeighbours(const CrowdJobData& data, CrowdAgent& agent)
{
    float* desired = agent.desiredVelocity;
    const float separation = 2.5f * agent.params.radius;
    float push[2] = {0.0f, 0.0f};
    float count = 0.0f;
    for (int n = 0; n < agent.neighbourCount; ++n)
    {
        const int index = agent.neighbours[n].index;
        // Obstacles do not push here; they are left to velocity sampling and the collision passes.
        if (index >= data.activeAgentCount)
            continue;
        const CrowdAgent& other = data.agents[data.activeAgents[index]];
        // Positions come from the snapshot taken before steering, because BrakeBeforeGoal may move
        // an agent to its goal while another job steers its neighbour.
        const float* otherPos = &data.steeringPositions[index * 3];
        const float dx = agent.position[0] - otherPos[0];
        const float dz = agent.position[2] - otherPos[2];
        const float distSqr = dx * dx + dz * dz;
        // Agents at practically the same spot give no direction to part in, and the division by
        // dist below would blow up.
        if (distSqr < 0.00001f || distSqr > separation * separation)
            continue;
        const float dist = std::sqrt(distSqr);
        const float w = PriorityWeight(agent.params.priority, other.params.priority, 1.0f, 2.0f);
        const float ratio = dist / separation;
        // Dividing by dist makes the offset a unit direction, so the push depends on nearness
        // alone: 0.7 at contact of the centres, zero at the separation distance. At half that
        // distance and equal priority it is 0.7 * 0.75 = 0.525.
        const float scale = w * 0.7f * (1.0f - ratio * ratio) / dist;
        push[0] += dx * scale;
        push[1] += dz * scale;
        count += 1.0f;
    }
    if (count <= 0.0001f)
        return;
    // The average is added, not the sum, so a dense group does not push harder than a single close
    // neighbour.
    desired[0] += push[0] / count;
    desired[2] += push[1] / count;
    const float lengthSqr = NavDot3(desired, desired);
    const float speedSqr = agent.desiredSpeed * agent.desiredSpeed;
    if (lengthSqr > speedSqr)
    {
        const float scale = speedSqr / lengthSqr;
        desired[0] *= scale;
        desired[1] *= scale;
        desired[2] *= scale;
    }
}

// The desired speed and velocity: towards the first corner, braking before the goal, apart from
// the neighbours.
void SteerAgent(const CrowdJobData& data, CrowdAgent& agent, float dt)
{
    agent.arriving = 0;
    if (agent.state == kCrowdAgentIdle || IsOnLink(agent))
    {
        agent.desiredSpeed = 0.0f;
        agent.desiredVelocity[0] = agent.desiredVelocity[1] = agent.desiredVelocity[2] = 0.0f;
        return;
    }
    float direction[3];
    // Taken before braking, which may put the agent on its goal and leave no direction to compute.
    SteeringDirection(agent, direction);
    const bool standing = agent.stopped != 0 || agent.state == kCrowdAgentWaitingAtOffMeshLink;
    agent.desiredSpeed = standing ? 0.0f : agent.params.speed;
    if ((agent.params.behaviourFlags & kCrowdAutoBraking) != 0)
        BrakeBeforeGoal(agent, dt);
    agent.desiredVelocity[0] = direction[0] * agent.desiredSpeed;
    agent.desiredVelocity[1] = 0.0f;
    agent.desiredVelocity[2] = direction[2] * agent.desiredSpeed;
    SeparateFromNeighbours(data, agent);
}
}

void CrowdSteer(const CrowdJobData& data, const CrowdJobSlice& slice, float dt)
{
    for (int ai = slice.start; ai < slice.start + slice.count; ++ai)
    {
        CrowdAgent& agent = data.agents[data.activeAgents[ai]];
        SteerAgent(data, agent, dt);
        // Published for CrowdAvoidObstacles, which reads neighbours from here, so steering must
        // have finished for all slices before any avoidance reads these entries.
        CrowdSteeredMotion& motion = data.steeredMotions[ai];
        NavCopy3(motion.position, agent.position);
        NavCopy3(motion.velocity, agent.velocity);
        NavCopy3(motion.desiredVelocity, agent.desiredVelocity);
    }
}

void CrowdAvoidObstacles(const CrowdJobData& data, const CrowdJobSlice& slice, ObstacleAvoidanceQuery& avoidance)
{
    for (int ai = slice.start; ai < slice.start + slice.count; ++ai)
    {
        CrowdAgent& agent = data.agents[data.activeAgents[ai]];
        if (IsOnLink(agent))
            continue;
        if ((agent.params.behaviourFlags & kCrowdAvoidObstacles) == 0)
        {
            // Integration steers towards newVelocity, so it must be filled even when no sampling
            // takes place.
            NavCopy3(agent.newVelocity, agent.desiredVelocity);
            continue;
        }
        avoidance.Reset();
        for (int n = 0; n < agent.neighbourCount; ++n)
        {
            const int index = agent.neighbours[n].index;
            if (index < data.activeAgentCount)
            {
                const CrowdAgent& other = data.agents[data.activeAgents[index]];
                // The motion comes from the snapshot, but the radius and priority from the live
                // agent, as the update does not write the settings in these steps.
                const CrowdSteeredMotion& motion = data.steeredMotions[index];
                const float weight = PriorityWeight(agent.params.priority, other.params.priority, 0.5f, 1.0f);
                avoidance.AddCircle(motion.position, other.params.radius, weight, motion.velocity, motion.desiredVelocity);
            }
            else
            {
                const CrowdObstacle& obstacle = data.obstacles[data.activeObstacles[index - data.activeAgentCount]];
                // An obstacle's own velocity also serves as its desired one, and its full weight
                // leaves all the evading to the agent.
                avoidance.AddCircle(obstacle.position, obstacle.radius, 1.0f, obstacle.velocity, obstacle.velocity);
            }
        }
        const float* p = agent.position;
        for (int s = 0; s < agent.boundary.GetSegmentCount(); ++s)
        {
            const LocalBoundary::Segment& wall = agent.boundary.GetSegment(s);
            const float* a = wall.start;
            const float* b = wall.end;
            // Walls count from one side only. Seen from an agent at the origin, a wall from (0, 1)
            // to (1, 0) in x and z gives +1 and is kept; the same wall with its ends swapped gives
            // -1 and is skipped.
            if ((b[0] - p[0]) * (a[2] - p[2]) - (a[0] - p[0]) * (b[2] - p[2]) >= 0.0f)
                avoidance.AddSegment(a, b);
        }
        const int type = agent.params.obstacleAvoidanceType < Crowd::kAvoidanceParamSets ? agent.params.obstacleAvoidanceType
                                                                                         : Crowd::kAvoidanceParamSets - 1;
        avoidance.SampleVelocity(p, agent.params.radius, agent.desiredSpeed, agent.velocity, agent.desiredVelocity,
                                 agent.newVelocity, data.avoidanceParams[type]);
    }
}

void CrowdIntegrate(const CrowdJobData& data, const CrowdJobSlice& slice, float dt)
{
    for (int ai = slice.start; ai < slice.start + slice.count; ++ai)
    {
        CrowdAgent& agent = data.agents[data.activeAgents[ai]];
        // Stored for agents on links too, since CrowdFollowUpCorridors measures the velocity of
        // every active agent from it.
        NavCopy3(agent.previousPosition, agent.position);
        if (IsOnLink(agent))
            continue;
        // The agent moves with the velocity it had on entry; the change made below shows in its
        // position at the next integration. An agent stopped at its goal has zero velocity here
        // and stays there.
        NavMad3(agent.position, agent.position, agent.velocity, dt);
        const float maxDelta = agent.params.acceleration * dt;
        if (agent.arriving != 0)
        {
            // An arriving agent ignores the sampled velocity. It gains speed within its
            // acceleration, but takes a lower speed at once, since a limited slowdown could carry
            // it past the goal.
            if (Length3D(agent.desiredVelocity) > Length3D(agent.velocity))
            {
                float dv[3];
                for (int k = 0; k < 3; ++k)
                    dv[k] = agent.desiredVelocity[k] - agent.velocity[k];
                const float length = Length3D(dv);
                if (length > maxDelta)
                    NavMad3(agent.velocity, agent.velocity, dv, maxDelta / length);
                else
                    NavCopy3(agent.velocity, agent.desiredVelocity);
                NavCopy3(agent.desiredVelocity, agent.velocity);
                NavCopy3(agent.newVelocity, agent.velocity);
            }
            else
            {
                NavCopy3(agent.velocity, agent.desiredVelocity);
                NavCopy3(agent.newVelocity, agent.desiredVelocity);
            }
            continue;
        }
        float dv[3];
        for (int k = 0; k < 3; ++k)
            dv[k] = agent.newVelocity[k] - agent.velocity[k];
        const float lengthSqr = NavDot3(dv, dv);
        // Limits the length of the change, not each axis. With an acceleration of 8 and a dt of
        // 0.02, the velocity changes by at most 0.16 m/s.
        if (lengthSqr > maxDelta * maxDelta)
            NavMad3(agent.velocity, agent.velocity, dv, maxDelta / std::sqrt(lengthSqr));
        else
            NavCopy3(agent.velocity, agent.newVelocity);
    }
    for (int ai = slice.start; ai < slice.start + slice.count; ++ai)
    {
        const CrowdAgent& agent = data.agents[data.activeAgents[ai]];
        // Fills the half of the buffer that pass 0 reads. Neighbours may belong to other slices,
        // so every slice must be integrated before that pass begins.
        data.collisionPositions[ai * 2] = agent.position[0];
        data.collisionPositions[ai * 2 + 1] = agent.position[2];
    }
}

void CrowdFollowUpCorridors(const CrowdJobData& data, const CrowdJobSlice& slice, NavMeshQuery& query, float dt)
{
    for (int ai = slice.start; ai < slice.start + slice.count; ++ai)
    {
        CrowdAgent& agent = data.agents[data.activeAgents[ai]];
        // The field changes its meaning here, from the old position to the measured velocity. It
        // is computed before MoveStart, so the corridor's correction does not count as motion, and
        // a dt of zero gives zero.
        for (int k = 0; k < 3; ++k)
            agent.previousPosition[k] = dt > 0.0f ? (agent.position[k] - agent.previousPosition[k]) / dt : 0.0f;
    }
    for (int ai = slice.start; ai < slice.start + slice.count; ++ai)
    {
        const int slot = data.activeAgents[ai];
        CrowdAgent& agent = data.agents[slot];
        if (IsOnLink(agent))
        {
            agent.remainingDistance = std::numeric_limits<float>::infinity();
            continue;
        }
        agent.corridor.MoveStart(agent.position, query, data.filters[slot]);
        // The corridor decides where the agent ends up: a move it could not follow in full is
        // taken back to the position it reached.
        NavCopy3(agent.position, agent.corridor.GetPosition());
        int count = 0;
        agent.corridor.ComputeCorners(agent.cornerPoints, agent.cornerFlags, agent.cornerPolys, &count, CrowdAgent::kMaxCorners,
                                      query);
        agent.cornerCount = count;
        agent.remainingDistance = CrowdRemainingDistance(agent, agent.cornerPoints, agent.cornerFlags, count);
    }
}

void CrowdPrepareLinkTriggers(const CrowdJobData& data, const CrowdJobSlice& slice)
{
    for (int ai = slice.start; ai < slice.start + slice.count; ++ai)
    {
        CrowdAgent& agent = data.agents[data.activeAgents[ai]];
        // Kept for SeparateFromNeighbours, which needs positions that steering has not changed
        // yet.
        NavCopy3(&data.steeringPositions[ai * 3], agent.position);
        data.linkMarks[ai] = 0;
        if (IsOnLink(agent))
            continue;
        const int last = agent.cornerCount - 1;
        // With a radius of 0.5 the link is taken from closer than 1.125 m to its start, so the
        // agent need not hit the point exactly.
        const float reach = 2.25f * agent.params.radius;
        if (agent.cornerCount > 0 && (agent.cornerFlags[last] & kStraightPathOffMeshConnection) != 0 &&
            NavDistanceSqr2D(agent.position, &agent.cornerPoints[last * 3]) < reach * reach)
            data.linkMarks[ai] = 1;
        else if (agent.state == kCrowdAgentWaitingAtOffMeshLink)
            agent.state = kCrowdAgentWalking;
    }
}

// Works through the marked agents one after another because the occupancy list is shared. When two
// reach the same link in one update, the first in active order gets it.
void Crowd::TriggerOffMeshLinks()
{
    for (int ai = 0; ai < m_ActiveAgentCount; ++ai)
    {
        if (m_LinkMarks[ai] == 0)
            continue;
        const int slot = m_ActiveAgents[ai];
        CrowdAgent& agent = m_Agents[slot];
        // Set before the checks, so an agent that finds the link taken is already waiting and
        // tries again in the next update.
        agent.state = kCrowdAgentWaitingAtOffMeshLink;
        const PolyRef link = agent.cornerPolys[agent.cornerCount - 1];
        if (IsOffMeshLinkOccupied(link))
            continue;
        CrowdLinkTraversal& animation = m_Animations[slot];
        if (!agent.corridor.EnterOffMeshConnection(link, animation.startPoint, animation.endPoint, *m_Query))
        {
            agent.corridor.SetValid(false);
            continue;
        }
        // Done inside the loop, so the next marked agent already finds the link occupied.
        OccupyLink(link);
        NavCopy3(animation.initialPosition, agent.position);
        animation.linkRef = link;
        animation.progress = 0.0f;
        // Length on the ground only; the height difference between the ends does not lengthen the
        // crossing.
        animation.length = Distance2D(animation.startPoint, animation.endPoint);
        agent.state = kCrowdAgentOnOffMeshLink;
        // The corners and neighbours belong to the ground just left, and later steps of this
        // update must not act on them.
        agent.cornerCount = 0;
        agent.neighbourCount = 0;
    }
}

void CrowdResolveCollisionPass(const CrowdJobData& data, const CrowdJobSlice& slice, int pass)
{
    const int count = data.activeAgentCount;
    // The halves of the buffer swap roles with each pass. With 3 active agents, pass 0 reads
    // floats 0 to 5 and writes 6 to 11, and pass 1 goes the other way. Every job therefore sees
    // the same input, whatever the order, but a pass must finish before the next one starts.
    const float* const from = &data.collisionPositions[(pass & 1) * 2 * count];
    float* const to = &data.collisionPositions[((pass + 1) & 1) * 2 * count];
    const bool last = pass == kCrowdCollisionPasses - 1;
    for (int ai = slice.start; ai < slice.start + slice.count; ++ai)
    {
        CrowdAgent& agent = data.agents[data.activeAgents[ai]];
        const float x = from[ai * 2];
        const float z = from[ai * 2 + 1];
        if (IsOnLink(agent))
        {
            // Agents on links are not pushed, but their position must be carried over, since
            // neighbours read it from this half in the next pass.
            to[ai * 2] = x;
            to[ai * 2 + 1] = z;
            continue;
        }
        agent.displacement[0] = agent.displacement[1] = agent.displacement[2] = 0.0f;
        float pushes = 0.0f;
        for (int n = 0; n < agent.neighbourCount; ++n)
        {
            const int index = agent.neighbours[n].index;
            float otherX = 0.0f;
            float otherZ = 0.0f;
            float otherRadius = 0.0f;
            int otherPriority = kObstaclePriority;
            // Agents on top of each other part by slot; an obstacle counts as the active count.
            int otherSlot = count;
            if (index < count)
            {
                const CrowdAgent& other = data.agents[data.activeAgents[index]];
                otherX = from[index * 2];
                otherZ = from[index * 2 + 1];
                otherRadius = other.params.radius;
                otherPriority = other.params.priority;
                otherSlot = data.activeAgents[index];
            }
            else
            {
                const CrowdObstacle& obstacle = data.obstacles[data.activeObstacles[index - count]];
                otherX = obstacle.position[0];
                otherZ = obstacle.position[2];
                otherRadius = obstacle.radius;
            }
            float diff[2] = {x - otherX, z - otherZ};
            const float r = agent.params.radius + otherRadius;
            const float distSqr = diff[0] * diff[0] + diff[1] * diff[1];
            if (distSqr > r * r)
                continue;
            const float dist = std::sqrt(distSqr);
            float factor = 0.0f;
            if (dist < 0.0001f)
            {
                const float* dvel = agent.desiredVelocity;
                // Without a direction between the centres, the push goes sideways to the agent's
                // own desired velocity. The slot order sends two agents with the same heading to
                // opposite sides, where equal signs would keep them together.
                if (data.activeAgents[ai] > otherSlot)
                    diff[0] = -dvel[2], diff[1] = dvel[0];
                else
                    diff[0] = dvel[2], diff[1] = -dvel[0];
                factor = 0.01f;
            }
            else
                factor = PriorityWeight(agent.params.priority, otherPriority, 0.5f, 1.0f) * (r - dist) * 0.7f / dist;
            agent.displacement[0] += diff[0] * factor;
            agent.displacement[2] += diff[1] * factor;
            pushes += 1.0f;
        }
        if (pushes > 0.0001f)
        {
            // Averaged over the overlapping neighbours, so pushes from one side do not add up to a
            // leap.
            agent.displacement[0] /= pushes;
            agent.displacement[2] /= pushes;
        }
        to[ai * 2] = x + agent.displacement[0];
        to[ai * 2 + 1] = z + agent.displacement[2];
        // Until the last pass the results live in the buffer alone; then x and z go back to the
        // agent, and its height stays untouched.
        if (last)
        {
            agent.position[0] = to[ai * 2];
            agent.position[2] = to[ai * 2 + 1];
        }
    }
}

void CrowdTraverseOffMeshLinks(const CrowdJobData& data, const CrowdJobSlice& slice, float dt)
{
    for (int ai = slice.start; ai < slice.start + slice.count; ++ai)
    {
        // Clears what the trigger step left here; a mark kept from it would make
        // ReleaseTraversedLinks free a link that has just been entered.
        data.linkMarks[ai] = 0;
        const int slot = data.activeAgents[ai];
        CrowdLinkTraversal& animation = data.traversals[slot];
        // A link reference of zero means that the agent is not crossing anything.
        if (animation.linkRef == 0)
            continue;
        CrowdAgent& agent = data.agents[slot];
        if (agent.stopped != 0 || (agent.params.behaviourFlags & kCrowdTraverseOffMeshLinks) == 0)
            continue;
        // A crossing advances at twice the agent's speed: at 3.5 m/s and a dt of 0.02, progress
        // grows by 0.14 m.
        animation.progress += 2.0f * agent.params.speed * dt;
        if (animation.progress > animation.length)
        {
            // Done as Crowd::CompleteOffMeshLink does, but for the freeing of the link.
            agent.state = kCrowdAgentWalking;
            NavCopy3(agent.position, animation.endPoint);
            // The job leaves linkRef and the shared occupancy alone and hands both to
            // ReleaseTraversedLinks through this mark.
            data.linkMarks[ai] = 1;
        }
        // The first part of the progress leads from where the agent stood to the link's start, the
        // rest along the link. With a radius of 0.5 and a length of 4 the approach is 0.6, and a
        // progress of 2.3 is halfway: 1.7 / 3.4.
        const float approach = std::fmin(2.25f * agent.params.radius, 0.15f * animation.length);
        float direction[3];
        if (animation.progress < approach)
        {
            for (int k = 0; k < 3; ++k)
                direction[k] = animation.startPoint[k] - animation.initialPosition[k];
            NavMad3(agent.position, animation.initialPosition, direction, animation.progress / approach);
        }
        else
        {
            for (int k = 0; k < 3; ++k)
                direction[k] = animation.endPoint[k] - animation.startPoint[k];
            const float span = animation.length - approach;
            // A link without ground length has no span to divide by, so the agent is placed at the
            // end point directly.
            NavMad3(agent.position, animation.startPoint, direction, span > 0.0f ? (animation.progress - approach) / span : 1.0f);
        }
        // Cleared only after the position has used it: the agent rises and falls along the link
        // while its velocity stays level.
        direction[1] = 0.0f;
        const float length = Length2D(direction);
        if (length > 0.0f)
        {
            direction[0] /= length;
            direction[2] /= length;
        }
        agent.velocity[0] = direction[0] * agent.params.speed;
        agent.velocity[1] = 0.0f;
        agent.velocity[2] = direction[2] * agent.params.speed;
    }
}

// Runs once the traversal is done for all slices, and on one thread, as it changes the shared
// occupancy list.
void Crowd::ReleaseTraversedLinks()
{
    for (int ai = 0; ai < m_ActiveAgentCount; ++ai)
    {
        if (m_LinkMarks[ai] == 0)
            continue;
        CrowdLinkTraversal& animation = m_Animations[m_ActiveAgents[ai]];
        ReleaseLink(animation.linkRef);
        // Cleared after the release, which still needs the reference. From here on
        // CrowdTraverseOffMeshLinks passes over the agent.
        animation.linkRef = 0;
    }
}
