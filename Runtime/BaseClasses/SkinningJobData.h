#pragma once

#include <cstdint>

#include "Runtime/Math/Matrix4x4.h"

namespace velmoro
{
struct SkeletonPose;
}

// One optimized mesh's skinning matrices for SkinningMatricesJob: output[b] = root × (bone matrix
// of node boneIndices[b] of the pose) × bindPoses[b]. The job writes only the output.
struct SkinningJobData
{
    const velmoro::SkeletonPose* pose = nullptr; // the animator's global pose
    const uint16_t* boneIndices = nullptr;       // one skeleton node per bone
    Matrix4x4f rootMatrix;                      // in front of every bone matrix
    int32_t boneCount = 0;
    const Matrix4x4f* bindPoses = nullptr;       // one per bone
    Matrix4x4f* output = nullptr;                // one per bone
};
