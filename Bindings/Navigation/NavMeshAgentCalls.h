#pragma once

#include <string_view>

#include "Runtime/Math/Vector3.h"
#include "Runtime/BaseClasses/ScriptingTypes.h"
#include "Runtime/NavMesh/NavMeshRecords.h"

class NavMeshAgent;
typedef struct _MonoArray MonoArray;

// Hand-written bodies of the internal calls of Bindings/Navigation/NavMeshAgent.bindings: the
// static queries of the managed NavMesh class and the agent calls that take path objects.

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
