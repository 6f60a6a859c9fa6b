#pragma once

#include <cstdint>

class Animator;
class Matrix4x4f;
namespace velmoro
{
struct SkeletonPose;
}

// The animation module skinned meshes reach through IAnimation: meshes under an Animator whose
// bone transforms were optimized away skin from its avatar skeleton, their matrices made from
// the pose the Animator evaluated (in parallel jobs), or from the avatar's default pose before
// it has one. One instance is registered while the Animator class is initialized.
void CreateAnimatorSkinningModule();
void DestroyAnimatorSkinningModule();

// Translation, rotation normalized by a refined reciprocal square root, and scale of the node;
// the identity for a node the pose does not have.
void SkeletonNodeMatrix(const velmoro::SkeletonPose& pose, uint32_t node, Matrix4x4f& output);
// The job of one mesh: data is a SkinningJobData; returns 0.
int SkinningMatricesJob(void* data);
// One bone matrix per index: the Animator's global pose, else its avatar's default pose with
// the root at the game object's world transform. False without an avatar constant.
bool CalculateBoneMatricesFromAnimator(Animator& animator, const uint16_t* indices, Matrix4x4f* output, int count);
