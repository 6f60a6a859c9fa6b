#pragma once

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Math/Matrix4x4.h"

struct SkinningDescription;

// Writes vertices [first, first + count) of the description's input, as they are to be skinned,
// to destination (the description's stride apart). Runs on worker threads.
typedef void (*SkinningSourceFunc)(const SkinningDescription& description, int first, int count, void* destination);

// One CPU skinning task as the skinned-mesh code describes it. A vertex holds the position at
// offset 0 and, when `normals`, the normal (3 floats) and, when `tangents`, the tangent (4
// floats) at their offsets. With stride 0 the vertices are packed: 12, 24 or 40 bytes, the
// normal at 12 and the tangent at 24. Tangents without normals skin positions only.
struct SkinningDescription
{
    const void* inVertices = nullptr;
    void* outVertices = nullptr;  // receives the skinned vertices
    int vertexCount = 0;
    int bonesPerVertex = 0;       // 1, 2 or 4; 0 copies the vertices
    bool normals = false;
    bool tangents = false;
    int stride = 0;               // bytes from one vertex to the next, in and out; 0 = packed
    int normalOffset = 12;
    int tangentOffset = 24;
    const Matrix4x4f* bones = nullptr;
    int boneCount = 0;
    // One record per vertex: an int32 bone index, BoneInfluence2 or BoneInfluence.
    const void* influences = nullptr;
    // When set, the vertices to skin come from here instead of inVertices (blend shapes).
    SkinningSourceFunc source = nullptr;
    const void* sourceData = nullptr;
    // Owned by the description; released after its job.
    void* workingBlock = nullptr;
    MemLabelId workingBlockLabel = kMemSkinning;
};

// The job body: skins the description (a SkinningDescription*) into its output. Returns 1, or 0
// when the description is unusable (nothing is written then).
int SkinningJobBody(void* description);

// Skins vertices [first, first + count) of the description; 1, or 0 when the range cannot be
// skinned (a bone index outside the bone list, a missing array: nothing is written then). Ranges
// of one description may run at once on several threads.
int SkinVertexRange(const SkinningDescription& description, int first, int count);

// Frees the description's working block; null is ignored.
void ReleaseSkinningDescription(SkinningDescription& description);

// Bytes from one vertex of the description to the next.
int GetSkinnedVertexSize(const SkinningDescription& description);

// Whether the description's stream is exactly one of the packed layouts the vector kernels take.
bool IsPackedSkinningStream(const SkinningDescription& description);
