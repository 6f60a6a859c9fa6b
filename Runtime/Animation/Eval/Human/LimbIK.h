#pragma once

#include <cstdint>

#include "Runtime/Animation/Eval/Human/Human.h"
#include "Runtime/Animation/Eval/Human/Skeleton.h"
#include "Runtime/Animation/Eval/Math/Xform.h"

// A humanoid limb (upper, middle and end bone: upper leg, lower leg, foot or upper arm,
// forearm, hand) moved towards its goal on a local (L) and a global (G) pose of the human
// skeleton: stretched a little near the end of its reach, bent at the middle joint and aimed,
// and its end bone turned with the twist carried by the middle bone.
namespace velmoro
{
// Per goal (left foot, right foot, left hand, right hand) the human bones {end, upper, middle,
// end}.
inline constexpr int32_t kLimbChains[kGoalCount][4] = {{5, 1, 3, 5}, {6, 2, 4, 6}, {17, 13, 15, 17}, {18, 14, 16, 18}};

// When the target lies beyond 1 − S limb lengths from the upper joint, the middle and end
// translations grow by up to 1 + S (reached at 1 + S lengths): by S·t² + 1 with t the share of
// that band covered. S is the same in every lane; 0 never changes anything.
void LimbStretch(const Skeleton& skeleton, int32_t upper, int32_t middle, int32_t end, const math::float4& target,
                 const math::float4& stretch, SkeletonPose& local, SkeletonPose& global);

// Bends the middle joint (after softening it: its y muscle dropped, 90 % of its z muscle) so
// that the end lies at the goal's distance from the upper joint, then aims the upper bone so
// the end lies on the goal (goal.t only). The middle rotation blends from its value before by
// w, the upper one by 1 − (1 − w)⁴. A straight or collapsed limb is not bent, and the aim is
// skipped when the end lies at the upper joint or points away from the goal exactly. G is not
// brought up to date with the blended locals.
void LimbSolveIK(const Skeleton& skeleton, int32_t upper, int32_t middle, int32_t end, const math::xform& goal, float w,
                 SkeletonPose& local, SkeletonPose& global);

// Gives the end bone of limb `goal` the global rotation `rotation` (its parent's global
// rotation from G), then moves its twist into the middle bone. `work` is scratch.
void LimbSetEndRotation(const Human& human, const math::float4& rotation, int32_t goal, SkeletonPose& local,
                        const SkeletonPose& global, SkeletonPose& work);

// The middle bone takes the whole rotation of middle and end relative to their zero
// rotations, turned back to its own axis direction, so that it keeps its direction and
// carries the twist; the end keeps its orientation relative to the limb's parent. Bones are
// human bone indices; `work` is scratch.
void LimbTransferTwist(const Human& human, SkeletonPose& local, SkeletonPose& work, int32_t middleBone, int32_t endBone);
}
