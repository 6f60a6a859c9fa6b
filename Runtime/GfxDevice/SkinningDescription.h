#pragma once

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Math/Matrix4x4.h"

// One CPU skinning task as the skinned-mesh code describes it. Vertices are packed: position
// (3 floats), then the normal (3 floats) when `normals`, then the tangent (4 floats) when
// `tangents` (which needs normals); 12, 24 or 40 bytes.
struct SkinningDescription
{
    const void* inVertices = nullptr;
    void* outVertices = nullptr;  // receives the skinned vertices
    int vertexCount = 0;
    int bonesPerVertex = 0;       // 1, 2 or 4; 0 copies the vertices
    bool normals = false;
    bool tangents = false;
    const Matrix4x4f* bones = nullptr;
    int boneCount = 0;
    // One record per vertex: an int32 bone index, BoneInfluence2 or BoneInfluence.
    const void* influences = nullptr;
    // Owned by the description; released after its job.
    void* workingBlock = nullptr;
    MemLabelId workingBlockLabel = kMemSkinning;
};

// The job body: skins the description (a SkinningDescription*) into its output. Returns 1, or 0
// when the description is unusable (nothing is written then).
int SkinningJobBody(void* description);

// Frees the description's working block; null is ignored.
void ReleaseSkinningDescription(SkinningDescription& description);

// Bytes of one packed vertex of the description.
int GetSkinnedVertexSize(const SkinningDescription& description);
