#pragma once

#include "Runtime/Animation/Eval/Clip/ClipEvalInput.h"
#include "Runtime/Animation/Eval/Clip/ClipMuscleConstant.h"
#include "Runtime/Animation/Eval/Clip/LayerClipSet.h"
#include "Runtime/Animation/Eval/Math/Xform.h"
#include "Runtime/Animation/Eval/Motion/MotionRecord.h"

// The root motion a clip carries in its motion curves, kept on the ground plane: a generic
// character's step from the previous to the current clip time across loop boundaries, and a
// humanoid's root and feet at the previous time.
namespace velmoro
{
// The transform of seven curve slots from `firstSlot` on: translation x, y, z, then rotation
// x, y, z, w (normalised). Absent slots give 0, an absent w 1; scale 1.
math::xform SampleSlotX(const ClipMuscleConstant& clip, ClipPlayback& playback, float clipTime, uint32_t firstSlot);
// The motion transform ("MotionT.x" … "MotionQ.w") at a clip time.
math::xform SampleMotionX(const ClipMuscleConstant& clip, ClipPlayback& playback, float clipTime);

// m_DX, m_MotionX, m_MotionStartX and m_MotionStopX of the clip's record. Without "MotionT.x"
// the delta and motion are the identity and start and stop keep their values. A rotation with
// no turn about y at all (y = w = 0) takes the identity as its yaw.
void EvaluateClipMotion(const ClipMuscleConstant& clip, const ClipEvalInput& input, MotionRecord& motion,
                        ClipPlayback& playback);

// m_PrevRootX, m_PrevLeftFootX and m_PrevRightFootX: the body root and foot goals at the
// previous time.
void EvaluatePreviousFeet(const ClipMuscleConstant& clip, const ClipEvalInput& input, MotionRecord& motion,
                          ClipPlayback& playback);
}
