#pragma once

#include "Runtime/Math/BoneInfluence.h"
#include "Runtime/Math/Matrix4x4.h"

// CPU skinning of vertices in any interleaved layout: the position at offset 0, the normal and
// the tangent at their own offsets, every vertex `stride` bytes apart in input and output. Only
// the skinned fields are written; the rest of each output vertex is left as it was. The
// arithmetic is the packed kernels' (SkinningKernels.h), so both give the same bits on the
// packed layouts.
struct StridedSkinStream
{
    const void* input = nullptr;
    void* output = nullptr;
    int vertexCount = 0;
    int stride = 12;
    int normalOffset = 12;
    int tangentOffset = 24;
    bool normals = false;
    // Skinned only together with normals: tangents alone leave the stream position-only.
    bool tangents = false;
};

// bonesPerVertex 1 (int32 indices), 2 (BoneInfluence2) or 4 (BoneInfluence); any other count
// writes nothing. Every bone index must be valid.
void SkinVerticesGeneric(const Matrix4x4f* bones, const void* influences, int bonesPerVertex,
                         const StridedSkinStream& stream);
