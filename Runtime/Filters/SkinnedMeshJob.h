#pragma once

#include "Runtime/GfxDevice/SkinningDescription.h"

class BlendShapeData;
class Mesh;

// One skinned mesh renderer's job for a frame, built on the main thread from its mesh: the
// mesh's first vertex stream as input (positions, normals and tangents of the split layout),
// the skinning matrices and blend-shape weights in the job's own working block, and the blend
// shapes applied before the bones as the job's vertex source.

// Blend-shape weights below this do not count.
inline constexpr float kBlendShapeEpsilon = 1e-4f;

// The number of leading weights up to and including the last one above the epsilon.
int CountActiveBlendShapes(const float* weights, int count);

// Allocates the job's working block (memory label Skinning, 64-byte aligned): boneCount
// matrices, then blendShapeCount weights, then the blend-shape record. Nothing when both
// counts are 0.
void AllocateSkinJob(SkinningDescription& job, int boneCount, int blendShapeCount);
Matrix4x4f* GetSkinJobMatrices(const SkinningDescription& job);
float* GetSkinJobWeights(const SkinningDescription& job);

// Points the job at the mesh's first stream: stride, normal and tangent offsets, which of them
// are skinned (tangents only with normals). Logs "Skinned mesh stream should contain only
// positions, normals and tangents. channelMask was %lx" when that stream holds more; such a
// stream is skinned by the generic loops. False when the mesh has no vertex data.
bool DescribeSkinnedStream(const Mesh& mesh, SkinningDescription& job);

// Makes the job apply the first blendShapeCount weights (already in the working block) of the
// shapes before the bones. The shapes must stay unchanged until the job has run.
void SetSkinJobBlendShapes(SkinningDescription& job, const BlendShapeData& shapes, int blendShapeCount);

// The job's vertex source for blend shapes: copies vertices [first, first + count) of the input
// and adds each active channel's frames, as weighted by the channel's weight.
void ApplyBlendShapes(const SkinningDescription& job, int first, int count, void* destination);
