#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Utilities/dynamic_array.h"

class Mesh;

// The lightmap tiling and offset that leave second texture coordinates as they are.
inline constexpr Vector4f kNoLightmapTilingOffset(1.0f, 1.0f, 0.0f, 0.0f);

// One source of a mesh combination: a submesh of a mesh placed by a matrix.
struct CombineInstance
{
    CombineInstance() { transform.SetIdentity(); }

    Mesh* mesh = nullptr;  // null instances are skipped
    int subMeshIndex = 0;
    Matrix4x4f transform;
    // (scale u, scale v, offset u, offset v) applied to the second texture coordinates.
    Vector4f lightmapTilingOffset = kNoLightmapTilingOffset;
    // The instance's first vertex in the result, when the caller gives the offsets.
    int vertexOffset = 0;
};

typedef dynamic_array<CombineInstance> CombineInstances;

// Checks the instances and the destination, then combines the vertices, the indices (one
// submesh per instance, or all merged into one), the bounds and the layout. Every refusal is
// logged and leaves the destination as it was: a destination or source that does not allow
// access, a destination that is also an input, or more vertices than 16-bit indices address.
// Null instances and invalid submesh indices are skipped with a warning. Returns whether the
// destination was combined.
bool CombineMeshes(const CombineInstance* instances, size_t count, Mesh& destination, bool mergeSubMeshes,
                   bool useMatrices);

// The vertex pass: the valid instances' vertices appended channel by channel into the
// destination (positions, normals and tangents transformed when asked), with skinning data and
// re-based bone indices, and the mesh's box of the positions. Refused (false, logged, nothing
// changed) past 65535 vertices.
bool CombineMeshVertices(const CombineInstance* instances, size_t count, const char* name, Mesh& destination,
                         bool useMatrices);

// The index pass: 16-bit triangles per instance, reversed for mirroring matrices, offset by the
// running vertex count or by the instances' given offsets. The mesh's box stays as the vertex pass
// set it.
void CombineMeshIndices(const CombineInstance* instances, size_t count, Mesh& destination, bool mergeSubMeshes,
                        bool useGivenVertexOffsets);

// Writes one instance's indices and returns their count; the running offset grows by the mesh's
// vertex count for a valid instance.
size_t CombineInstanceIndices(const CombineInstance& instance, bool useGivenVertexOffset, int& runningVertexOffset,
                              uint16_t* out);
