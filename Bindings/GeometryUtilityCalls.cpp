/*
 * Serves plane extraction, box tests and static batching for scripts. Batching takes two calls in
 * order: the first creates a mesh with the combined vertices, the second adds the indices to that
 * mesh and closes it to scripts.
 */
#include "Bindings/GeometryUtilityCalls.h"

#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshCombiner.h"
#include "Runtime/Math/Intersection.h"
#include "Runtime/Math/ProjectionPlanes.h"
#include "Runtime/Mono/ScriptingExceptions.h"

namespace
{
constexpr size_t kFrustumPlaneCount = 6;
}

void ExtractPlanesForScripts(const ScriptingArrayArg<Plane>& planes, const Matrix4x4f& matrix)
{
    // The extraction receives only a pointer, so the length has to be checked here to keep its six
    // writes inside the array.
    if (planes.size() < kFrustumPlaneCount)
        RaiseArgumentException("Planes array must have 6 elements");
    ExtractProjectionPlanes(matrix, planes.data());
}

bool TestPlanesAABBForScripts(const ScriptingArrayArg<Plane>& planes, const AABB& bounds)
{
    return TestPlanesAABB(planes.data(), static_cast<int>(planes.size()), bounds);
}

Mesh* CombineBatchVertices(const ScriptingArrayArg<ScriptingBatchMeshInstance>& meshes, const char* name)
{
    const CombineInstances combined = CombineInstancesFromBatchMeshes(meshes.span());
    Mesh& mesh = *static_cast<Mesh*>(Object::Produce(ClassID(Mesh), 0, kMemBaseObject, kCreateObjectDefault));
    // Reset and awake complete the newly produced object before vertices are written into it.
    mesh.Reset();
    mesh.AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    CombineMeshVertices(combined.data(), combined.size(), name, mesh, true);
    mesh.SetName(name);
    return &mesh;
}

void CombineBatchIndices(const ScriptingArrayArg<ScriptingBatchSubMeshInstance>& subMeshes,
                         const ScriptingObjectArg<Mesh>& combinedMesh)
{
    Mesh* const mesh = combinedMesh;
    if (mesh == nullptr)
        RaiseArgumentException("The combined mesh is null");
    const CombineInstances combined = CombineInstancesFromBatchSubMeshes(subMeshes.span());
    CombineMeshIndices(combined.data(), combined.size(), *mesh, false, true);
    mesh->SetIsReadable(false);
    mesh->SetKeepIndices(true);
    // Runs last so that the mesh wakes with its indices and both flags already set.
    mesh->AwakeAfterLoad(kDefaultAwakeFromLoad);
}
