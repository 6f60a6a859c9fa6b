#pragma once

#include <cstdint>

#include "Runtime/Animation/Eval/Clip/ClipMuscleConstant.h"
#include "Runtime/Animation/Eval/Human/Human.h"
#include "Runtime/Animation/Eval/Math/Xform.h"

// The two steps of a humanoid clip's evaluation that depend on its loop: the loop blend,
// which spreads the mismatch between the clip's last and first pose over the cycle, and the
// target transform of target matching, moved by the whole cycles to the target time.
namespace velmoro
{
// The pose root at the clip's start expressed relative to the pose root at its stop, in motion
// space: (E⁻¹ · stopRoot)⁻¹ · (S⁻¹ · m_StartX), S and E the start and stop motion transforms.
math::xform LoopRootDelta(const ClipMuscleConstant& clip, const math::xform& startMotion, const math::xform& stopMotion,
                          const math::xform& stopRoot);

// What the loop blend corrects: the pose root and goals of the current time, the previous
// root and feet of the previous time, all relative to their motion transforms.
struct LoopBlendFrames
{
    math::xform poseRoot;                // in: PR; out: corrected
    math::xform rootGoals[kGoalCount];   // in: the goals in the root's frame
    math::xform previousPoseRoot;        // PPR
    math::xform previousLeftFoot;        // in: in the previous root's frame; out: in the previous motion frame
    math::xform previousRightFoot;
};

// At weight `currentWeight` (the current normalized time) the pose root turns by that part of
// `rootDelta`, each goal is placed by the corrected root with the part of its delta's rotation
// and scale (not its translation), the body and finger muscles add that part of their deltas;
// the previous feet take the part `previousWeight` of the root delta and of their own deltas
// with translation. The goals are written into `pose`, the muscles added to it.
void ApplyLoopBlend(const ClipMuscleConstant& clip, const math::xform& rootDelta, float currentWeight, float previousWeight,
                    LoopBlendFrames& frames, HumanPose& pose);

// The inputs of the target transform.
struct TargetFrames
{
    int32_t kind = 0;          // 0 the motion transform, 1 the body root, 2 to 5 a goal
    int32_t goal = 0;          // the sampled goal of kinds 2 to 5, already its mirror partner when mirrored
    float targetWeight = 1.0f; // the target's normalized time
    uint64_t cycles = 0;       // whole cycles from the current to the target time
    math::xform currentMotion; // Mc
    math::xform startMotion;   // S
    math::xform stopMotion;    // E
    math::xform targetMotion;  // Mt
    math::xform targetRoot;    // Rt
    math::xform targetGoal;    // Gt, in the target root's frame
    math::xform rootDelta;     // LoopRootDelta
};

// Whole cycles between the current and the target time (each plus the cycle offset, truncated
// toward zero); none when the target is not ahead, and none for a target time that is not a
// finite number. `targetAtStop` (a target time of exactly 1) counts the target as cycle 0.
uint64_t TargetCycles(float time, float targetTime, float cycleOffset, bool targetAtStop);

// m_TargetX before any mirror: the target relative to the current motion transform. With loop
// blend the target is corrected as the pose is, at the target weight, and a target lying whole
// cycles ahead moves by that many cycles of root motion (S⁻¹ · E)ⁿ in its own motion frame.
math::xform ComputeTargetX(const ClipMuscleConstant& clip, const TargetFrames& target);
}
