#pragma once

#include <vector>

#include "Runtime/BaseClasses/ScriptingTypes.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/NavMesh/NavMeshRecords.h"

class NavMesh;

// Hand-written bodies of the internal calls of Bindings/Navigation/NavMeshPath.bindings.

// Path objects: the managed NavMeshPath's first field holds its NavMeshPathData, zero once the
// finalizer released it. No call dereferences a zero handle.
void ConstructNavMeshPath(ScriptingObjectPtr path);
void DestroyNavMeshPath(ScriptingObjectPtr path);
// The straight corners through the path's polygons over the scene's mesh; none without one.
std::vector<Vector3f> CalculateNavMeshPathCorners(ScriptingObjectPtr path);
void ClearNavMeshPathCorners(ScriptingObjectPtr path);
// Invalid for a released path.
NavMeshPathStatus GetNavMeshPathStatus(ScriptingObjectPtr path);
// The path data of a path argument; a null or released path raises NullReferenceException "(null)".
NavMeshPathData& NavMeshPathArgument(ScriptingObjectPtr path);

// The wrapper of the off-mesh link component of that instance ID (class 191 or derived), else null.
ScriptingObjectPtr OffMeshLinkOfInstanceID(int instanceID);

// The scene's navigation mesh; null without one.
const NavMesh* SceneNavMesh();
