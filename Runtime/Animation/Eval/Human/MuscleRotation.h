#pragma once

#include <bit>
#include <cstdint>

#include "Runtime/Animation/Eval/Human/Human.h"
#include "Runtime/Animation/Eval/Human/Skeleton.h"
#include "Runtime/Animation/Eval/Math/Float4.h"

// Muscle values of one bone and the bone's local rotation, both ways, through the bone's
// rotation frame (Axes); and the small rotation operations the human pose conversion and the
// IK share. A muscle vector holds the values about the frame's x, y and z axes in its x, y and
// z lanes (w ignored on input, 0 on output); -1 reaches the axis' m_Min and +1 its m_Max.
namespace velmoro
{
// The half angle is clamped inside (-π/2, π/2) before its tangent; the bounds differ by design.
inline constexpr float kMuscleHalfAngleMin = std::bit_cast<float>(0xBFC90FD3u); // -1.5707954
inline constexpr float kMuscleHalfAngleMax = std::bit_cast<float>(0x3FC90FE3u); // 1.5707973
// tan(h) ≈ (h + c1·h³) / (1 + c2·h² + c3·h⁴).
inline constexpr float kTanC1 = std::bit_cast<float>(0xBDC42983u); // -0.0957823
inline constexpr float kTanC2 = std::bit_cast<float>(0xBEDBB51Eu); // -0.42911619
inline constexpr float kTanC3 = std::bit_cast<float>(0x3C1F166Du); // 0.0097099366
// What a zero w becomes before a division by it.
inline constexpr float kMuscleWFloor = std::bit_cast<float>(0x358637BDu); // 1.0e-6
// Where the Euler inverse of type 3 frames treats the y angle as ±90°.
inline constexpr float kEulerSingularity = std::bit_cast<float>(0x3EFFFFDEu); // 0.49999899

// x · rsqrt(x), 0 for x = 0.
float zsqrt(float x);
// The rational approximation of tan on (-π/2, π/2); tanApprox(π/4) is 1 exactly.
float tanApprox(float h);

// v's x, y, z rotated by q in the form 2·w·(u × v) + 2·w²·v + 2·(u·v)·u − v (u the vector part
// of q), w kept: the rotation of v for a unit q, and exactly this formula for any other q.
math::float4 QuatRotate(const math::float4& q, const math::float4& v);
// (u × v, u·v + |u|·|v|): the shortest arc from direction u to v, not normalised; the zero
// quaternion for a zero or opposite pair.
math::float4 QuatFromTo(const math::float4& u, const math::float4& v);
// The rotation whose matrix has the columns x, y and z (an orthonormal frame).
math::float4 QuatFromAxes(const math::float4& x, const math::float4& y, const math::float4& z);

// The rotation of `node` in `pose` from muscle vector m: without Axes normalize(m.x, m.y,
// m.z, 1); with them normalize(m_PreQ ⊗ M ⊗ conj(m_PostQ)), M from the limited half-angle
// tangents by the frame's type (type 3: Euler angles z-y-x taken as radians). Only the q of
// the node's transform is written.
void MusclesToRotation(const Skeleton& skeleton, SkeletonPose& pose, const math::float4& m, int32_t node);
// The muscle vector of the q of `node` in `pose`, the inverse of MusclesToRotation up to the
// tangent approximation (type 3: exact only for limits of ±1).
math::float4 RotationToMuscles(const Skeleton& skeleton, const SkeletonPose& pose, int32_t node);

// normalize(q ⊗ m_PostQ) of the node's frame in the human's skeleton (the node has Axes).
math::float4 ApplyPostQ(const Human& human, int32_t node, const math::float4& q);
// normalize(q ⊗ conj(m_PostQ)): the inverse of ApplyPostQ.
math::float4 RemovePostQ(const Human& human, int32_t node, const math::float4& q);

// The rotations alone of SkeletonPoseComputeGlobalChain: global[i].q = global[parent].q ⊗
// local[i].q down from the stop node; the stop node's parent rotation must be global.
void SkeletonPoseComputeGlobalQChain(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global, int32_t node,
                                     int32_t stop);
// The rotations alone of SkeletonPoseComputeLocalChain, from the node up to the stop node.
void SkeletonPoseComputeLocalQChain(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local, int32_t node,
                                    int32_t stop);

// Turns r so that its frame's x axis (the bone direction) points as reference's does, keeping
// r's twist about it. Nothing for a node without Axes, or when the two axes are opposite or
// zero (no shortest arc).
void AlignBoneAxis(const Skeleton& skeleton, const math::float4& reference, math::float4& r, int32_t node);
}
