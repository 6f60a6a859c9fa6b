#pragma once

#include <cstdint>

class Object;
class Transform;
namespace velmoro
{
struct AvatarConstant;
struct SkeletonPose;
namespace memory
{
class Allocator;
}
}

// The transforms an Animator places from its avatar skeleton's pose. With a transform
// hierarchy, a humanoid's human nodes (and the ancestors of its hips) write their transforms
// from the evaluated local pose; without one (the bone transforms were optimized away), the
// direct children of the avatar root that remain are placed at a skeleton node's world pose.
// Every array lives in the Animator's allocator.

// Without a hierarchy: a direct child of the root, placed at a skeleton node's world pose.
struct RootBoneTarget
{
    Transform* transform = nullptr;
    int32_t nameIndex = -1; // its name's place in the avatar's skeleton name IDs
    int32_t node = -1;      // the skeleton node it follows
};

struct SkeletonTransformBindings
{
    uint32_t m_NodeCount = 0;              // avatar skeleton nodes (with a hierarchy), else 0
    Transform** m_NodeTransforms = nullptr; // per node the transform a humanoid writes, or null
    uint32_t m_TransformChangedMask = 0;    // 3 when a node has a transform, else 0
    uint32_t m_RootBoneTargetCount = 0;
    RootBoneTarget* m_RootBoneTargets = nullptr;

    // The object is being destroyed: nothing refers to it from now on.
    void OnTargetDestroyed(const Object* object);
};

// With a hierarchy: the transform of each human node and each ancestor of the hips' node, by
// path from the root (the first depth first of two equal paths). A generic avatar binds none.
// Null without memory.
SkeletonTransformBindings* BindSkeletonTransforms(Transform& root, const velmoro::AvatarConstant& avatar,
                                                  velmoro::memory::Allocator& allocator);
// Without a hierarchy: each direct child of the root whose name is a skeleton node's, or whose
// skinned mesh's root bone hash is a node's ID (that node then). Null without memory.
SkeletonTransformBindings* BindFlattenedSkeletonTransforms(Transform& root, const velmoro::AvatarConstant& avatar,
                                                           velmoro::memory::Allocator& allocator);

// Nodes 1 and up with a transform take the local pose's position and normalized rotation; no
// message is sent (worker jobs).
void WriteSkeletonPoseToTransforms(const SkeletonTransformBindings& bindings, const velmoro::SkeletonPose& localPose);
// Each root-bone target takes its node's world position and normalized rotation, with its
// change messages (main thread).
void WriteRootBonePoses(const SkeletonTransformBindings& bindings, const velmoro::SkeletonPose& globalPose);
