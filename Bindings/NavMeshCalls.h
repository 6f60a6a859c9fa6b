#pragma once

#include <string_view>
#include <vector>

#include "Runtime/Math/Vector3.h"
#include "Runtime/BaseClasses/ScriptingTypes.h"
#include "Runtime/NavMesh/NavMeshRecords.h"

class NavMeshAgent;
typedef struct _MonoArray MonoArray;

// The native halves of the navigation script API that are more than a forward.

// Path objects: the managed NavMeshPath's first field holds its NavMeshPathData, zero once the
// finalizer released it. No call dereferences a zero handle.
void ConstructNavMeshPath(ScriptingObjectPtr path);
void DestroyNavMeshPath(ScriptingObjectPtr path);
// The straight corners through the path's polygons over the scene's mesh; none without one.
std::vector<Vector3f> CalculateNavMeshPathCorners(ScriptingObjectPtr path);
void ClearNavMeshPathCorners(ScriptingObjectPtr path);
// 2 for a released path.
int GetNavMeshPathStatus(ScriptingObjectPtr path);
// The path data of a path argument; a null or released path raises NullReferenceException "(null)".
NavMeshPathData& NavMeshPathArgument(ScriptingObjectPtr path);

// The wrapper of the off-mesh link component of that instance ID (class 191 or derived), else null.
ScriptingObjectPtr OffMeshLinkOfInstanceID(int instanceID);

// The static queries on the scene's navigation mesh: with costs 1 and the mask as include mask;
// without a mesh false with the empty hit, the path unchanged.
bool NavMeshRaycast(const Vector3f& source, const Vector3f& target, NavMeshHit& hit, int passableMask);
bool NavMeshCalculatePath(const Vector3f& source, const Vector3f& target, int passableMask, ScriptingObjectPtr path);
bool NavMeshFindClosestEdge(const Vector3f& source, NavMeshHit& hit, int passableMask);
bool NavMeshSamplePosition(const Vector3f& source, NavMeshHit& hit, float maxDistance, int allowedMask);
void SetNavMeshLayerCost(int layer, float cost);
float GetNavMeshLayerCost(int layer);
int NavMeshLayerFromName(std::string_view name);
// Three new arrays, empty without a mesh.
void NavMeshTriangulateInternal(MonoArray*& vertices, MonoArray*& indices, MonoArray*& layers);
// Without a mesh the arguments stay as they were; the layers are dropped.
void NavMeshTriangulate(MonoArray*& vertices, MonoArray*& indices);

// The agent's calls that take a path object.
bool NavMeshAgentSetPath(NavMeshAgent& agent, ScriptingObjectPtr path);
void NavMeshAgentCopyPathTo(NavMeshAgent& agent, ScriptingObjectPtr path);
bool NavMeshAgentCalculatePath(NavMeshAgent& agent, const Vector3f& target, ScriptingObjectPtr path);
// Both positions zeroed, then the agent's record.
void NavMeshAgentCurrentOffMeshLinkData(NavMeshAgent& agent, OffMeshLinkData& data);
void NavMeshAgentNextOffMeshLinkData(NavMeshAgent& agent, OffMeshLinkData& data);
