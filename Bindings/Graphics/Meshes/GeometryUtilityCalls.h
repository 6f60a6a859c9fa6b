#pragma once

#include "Bindings/Graphics/Meshes/CombineInstanceConversion.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Plane.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"

class Mesh;
class Transform;
namespace Tamso
{
class GameObject;
}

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

// The managed StaticBatchSourceState.
enum class StaticBatchSourceState : int32_t
{
    kMissing,
    kSkipped,
    kBatchable
};

// The managed StaticBatchSource: what static batching reads of one game object, laid out as the
// runtime lays it out. It holds no reference, so its size is the same on the 32-bit device and here.
struct ScriptingStaticBatchSource
{
    int32_t vertexCount;
    int32_t subMeshCount;
    int32_t materialCount;
    int32_t materialInstanceID;
    int32_t lightmapIndex;
    StaticBatchSourceState state;
    bool matrixUnchangedByIdentity;
};
static_assert(sizeof(ScriptingStaticBatchSource) == 28, "the managed StaticBatchSource's layout");

// Fills sources[first] to sources[first + count - 1] from the game objects at the same indices,
// and the mesh record at the index of each batchable one (its mesh, world matrix and lightmap
// tiling); a range outside any of the arrays raises ArgumentException and fills nothing. Returns
// whether none of them is missing and they come in batching order (first material's instance ID,
// then lightmap index, ascending).
bool GatherStaticBatchSources(const ScriptingObjectArrayArg<Tamso::GameObject>& gameObjects, int first, int count,
                              const ScriptingArrayArg<ScriptingStaticBatchSource>& sources,
                              const ScriptingArrayArg<ScriptingBatchMeshInstance>& meshes);
// Points each record's game object's filter and renderer at the combined mesh, in record order;
// arrays of different lengths raise ArgumentException and change nothing.
void SetUpStaticBatchRenderers(const ScriptingArrayArg<ScriptingBatchSubMeshInstance>& subMeshes,
                               const ScriptingObjectArrayArg<Tamso::GameObject>& gameObjects,
                               const ScriptingObjectArg<Mesh>& combinedMesh,
                               const ScriptingObjectArg<Transform>& staticBatchRootTransform);
