#pragma once

#include <cstdint>

#include "Runtime/Animation/Eval/Human/Human.h"
#include "Runtime/Animation/Eval/Human/Skeleton.h"
#include "Runtime/Animation/Eval/Math/Xform.h"

// The body root of a global pose of the human skeleton: the centre of mass of the mapped
// bones' segments and the body orientation from the hips and shoulders, relative to the
// human's reference orientation. It ties a human pose, which places the body by it, to the
// skeleton.
namespace velmoro
{
// The centre of bone b's segment from the global positions of the human bones' nodes: mostly
// the mid of the bone and its child, with the hips, spine, chest and left forearm as the
// header table of the human lists them (the left forearm's is the mid of the left upper arm
// and the left hand). The bone and the nodes it reads must be mapped.
math::float4 HumanSegmentCenter(const Human& human, const SkeletonPose& globalPose, int32_t bone);

// The frame with x from the left to the right side (legs and arms together), y from the hips'
// to the shoulders' mid and z = x × y, relative to the human's m_RootX rotation.
math::float4 HumanComputeBodyOrientation(const Human& human, const SkeletonPose& globalPose);

// t the mass-weighted mean of the mapped bones' segment centres, q the body orientation, unit
// scale.
math::xform HumanComputeRootX(const Human& human, const SkeletonPose& globalPose);
}
