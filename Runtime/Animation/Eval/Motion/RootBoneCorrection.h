#pragma once

#include <cstdint>

#include "Runtime/Animation/Eval/Human/AvatarConstant.h"
#include "Runtime/Animation/Eval/Human/Skeleton.h"
#include "Runtime/Animation/Eval/Math/Xform.h"
#include "Runtime/Animation/Eval/Motion/MotionRecord.h"
#include "Runtime/Animation/Eval/Values/ValueArray.h"

// A generic character's root-motion bone re-expressed below its motion transform: once the
// character's root is placed at the motion transform, the bone ends where the clip puts it,
// so the movement is carried by the root alone. `bindings` holds, per avatar node, the value
// slots of its position, rotation and scale (-1 where not animated).
namespace velmoro
{
// Local transforms of the chain nodes from just below `stop` down to `node`, parents first,
// from their values, or from the avatar's reference pose where a component is not animated.
// Nothing for node -1 or node == stop.
void ChainFromValues(const Skeleton& chain, const SkeletonPose& referencePose, const ValueArray& values,
                     const TransformValueBinding* bindings, const int32_t* indexArray, SkeletonPose& local, int32_t node,
                     int32_t stop);
// The same walk back: each animated component of each node's local transform into its value.
void ChainToValues(const Skeleton& chain, const SkeletonPose& local, const TransformValueBinding* bindings,
                   const int32_t* indexArray, ValueArray& values, int32_t node, int32_t stop);

// Rewrites the root-motion bone's values so that motionX · L1 · … · L(c-1) equals the chain's
// transform before. `local` and `global` are poses of the root-motion chain; local node 0 is
// the identity on entry and again on return. A one-node chain (the bone is the avatar's root)
// changes nothing.
void CorrectRootBone(const AvatarConstant& avatar, const TransformValueBinding* bindings, const math::xform& motionX,
                     ValueArray& values, SkeletonPose& local, SkeletonPose& global);

// The start values with the record's start transform, the stop values with its stop transform,
// then the current values with its motion transform.
void CorrectRootBoneValues(const AvatarConstant& avatar, const TransformValueBinding* bindings, const MotionRecord& motion,
                           ValueArray& values, ValueArray& startValues, ValueArray& stopValues, SkeletonPose& local,
                           SkeletonPose& global);
}
