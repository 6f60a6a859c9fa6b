#pragma once

#include "Bindings/CombineInstanceConversion.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Plane.h"
#include "Runtime/Mono/ScriptingBindings.h"

class Mesh;

// The bodies of the geometry-utility and static-batching internal calls.

// The managed Plane (normal, then distance) crosses as the native one.
static_assert(sizeof(Plane) == 16, "the managed Plane's layout");

// The six normalized planes (left, right, bottom, top, near, far) of the matrix into elements
// 0 to 5; an array of fewer than six raises ArgumentException and is left as it was.
void ExtractPlanesForScripts(const ScriptingArrayArg<Plane>& planes, const Matrix4x4f& matrix);
// Whether the box lies inside or across every plane tested: all six of six, else the first 32.
bool TestPlanesAABBForScripts(const ScriptingArrayArg<Plane>& planes, const AABB& bounds);

// A new mesh, named, holding the records' vertices placed by their matrices.
Mesh* CombineBatchVertices(const ScriptingArrayArg<ScriptingBatchMeshInstance>& meshes, const char* name);
// One submesh per record, in order, then the mesh closed to scripts with its indices kept.
void CombineBatchIndices(const ScriptingArrayArg<ScriptingBatchSubMeshInstance>& subMeshes,
                         const ScriptingObjectArg<Mesh>& combinedMesh);
