#pragma once

#include <cstdint>

struct CrowdAgent;
struct CrowdJobData;
class NavMeshQuery;
class ObstacleAvoidanceQuery;

// One slice of the active agent list: positions start .. start + count − 1 of it.
struct CrowdJobSlice
{
    int32_t start = 0;
    int32_t count = 0;
};

// The steps of a crowd update that run per slice. Each writes only the agents of its slice and
// reads the others as they stood when the step began.
void CrowdFindNeighboursAndWalls(const CrowdJobData& data, const CrowdJobSlice& slice, NavMeshQuery& query);
void CrowdUpdateCornersAndCheckPaths(const CrowdJobData& data, const CrowdJobSlice& slice, NavMeshQuery& query);
// Takes each agent's position into the steering positions and marks in the link marks the
// agents that have come to the start of an off-mesh link, for the updating thread to let them on
// in turn; an agent waiting at a link it is no longer near walks again.
void CrowdPrepareLinkTriggers(const CrowdJobData& data, const CrowdJobSlice& slice);
// Also takes each agent's position and velocities into the steered motions.
void CrowdSteer(const CrowdJobData& data, const CrowdJobSlice& slice, float dt);
// Reads the other agents from the steered motions, so that it may run beside their integration.
void CrowdAvoidObstacles(const CrowdJobData& data, const CrowdJobSlice& slice, ObstacleAvoidanceQuery& avoidance);
// Also takes each agent's x and z into the first collision buffer.
void CrowdIntegrate(const CrowdJobData& data, const CrowdJobSlice& slice, float dt);
// One of the passes that push overlapping agents apart, each after the one before has finished:
// a pass reads the positions from one collision buffer and writes the pushed ones to the other;
// the last also moves the agents.
constexpr int kCrowdCollisionPasses = 4;
void CrowdResolveCollisionPass(const CrowdJobData& data, const CrowdJobSlice& slice, int pass);
// Moves the agents along the off-mesh links they traverse. One that reaches a link's end walks on
// from there and is marked in the link marks; the updating thread frees the link.
void CrowdTraverseOffMeshLinks(const CrowdJobData& data, const CrowdJobSlice& slice, float dt);
void CrowdFollowUpCorridors(const CrowdJobData& data, const CrowdJobSlice& slice, NavMeshQuery& query, float dt);

// The distance left along the corners (+infinity unless they reach the path's end), or to the
// target when the agent has no corner and a one-polygon path.
float CrowdRemainingDistance(const CrowdAgent& agent, const float* cornerPoints, const uint8_t* cornerFlags, int cornerCount);
