#pragma once

#include <cstdint>
#include <span>

#include "Runtime/Filters/Mesh/MeshCombiner.h"
#include "Runtime/Math/Matrix4x4.h"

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
