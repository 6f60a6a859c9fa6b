#pragma once

#include <cstdint>
#include <span>

#include "Runtime/Mesh/MeshCombiner.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"

// The managed CombineInstance as the runtime lays it out: the mesh by instance ID (0 for none),
// the submesh and the placing matrix, back to back. It holds no reference, so its 72 bytes are
// the same on the 32-bit device and here.
struct ScriptingCombineInstance
{
    int32_t meshInstanceID;
    int32_t subMeshIndex;
    Matrix4x4f transform;
};
static_assert(sizeof(ScriptingCombineInstance) == 72, "the managed CombineInstance's layout");

// One engine combine record per managed one, in order: the mesh of the instance ID (null when
// the ID names none), the submesh and the matrix; the lightmap tiling and the vertex offset keep
// their defaults.
CombineInstances CombineInstancesFromScripting(std::span<const ScriptingCombineInstance> instances);

// The records static batching describes its meshes with (the managed
// MeshSubsetCombineUtility.MeshInstance and .SubMeshInstance), laid out as the runtime lays them
// out. They hold no reference, so their sizes are the same on the 32-bit device and here.
struct ScriptingBatchMeshInstance
{
    int32_t meshInstanceID;
    Matrix4x4f transform;
    Vector4f lightmapTilingOffset;
};
static_assert(sizeof(ScriptingBatchMeshInstance) == 84, "the managed MeshInstance's layout");

struct ScriptingBatchSubMeshInstance
{
    int32_t meshInstanceID;
    int32_t vertexOffset;
    int32_t gameObjectInstanceID;
    int32_t subMeshIndex;
    Matrix4x4f transform;
};
static_assert(sizeof(ScriptingBatchSubMeshInstance) == 80, "the managed SubMeshInstance's layout");

// The vertex pass's records: each mesh at submesh 0 with its matrix and lightmap tiling.
CombineInstances CombineInstancesFromBatchMeshes(std::span<const ScriptingBatchMeshInstance> meshes);
// The index pass's records: each submesh with its matrix and its mesh's first vertex.
CombineInstances CombineInstancesFromBatchSubMeshes(std::span<const ScriptingBatchSubMeshInstance> subMeshes);
