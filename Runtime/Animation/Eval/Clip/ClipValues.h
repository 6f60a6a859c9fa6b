#pragma once

#include <cstdint>

#include "Runtime/Animation/Eval/Clip/ClipMuscleConstant.h"
#include "Runtime/Animation/Eval/Clip/LayerClipSet.h"
#include "Runtime/Animation/Eval/Values/ValueArray.h"
#include "Runtime/Animation/Eval/Values/ValueMask.h"

// A sampled clip's curves as animated values, and the two corrections that use the clip's
// values at its first and last frame. Each operation runs over its destination's counts,
// positions, rotations, scales, floats then integers; booleans are never touched.
namespace velmoro
{
// Every value of `values` from the clip curve its entry map names in `samples`, or from
// `defaults` where the map has -1; `animated` records which come from the clip. Positions take
// w 0, scales w 1, rotations are the samples as they are (not normalised). An integer's curve
// selects an entry of the clip's object table, `objectStride` bytes apart: truncated, negative
// values give entry 0, and an entry at or beyond the table's length gives 0.
void BindClipValues(const ValueArray& defaults, const float* samples, const LayerClipEntry& entry, uint32_t objectStride,
                    ValueArray& values, ValueMask& animated);

// The animated values at the clip's first frame into `start` and at its last into `stop`,
// for the values set in `animated`; integers and the other values keep what they held.
void ClipStartStopValues(const ClipMuscleConstant& clip, const LayerClipEntry& entry, const ValueMask& animated,
                         ValueArray& start, ValueArray& stop);

// An additive layer's values made relative to `reference`: positions and floats minus it,
// rotations normalize(conj(R) ⊗ V), scales times its clamped reciprocal. Only masked values.
void SubtractReferenceValues(const ValueArray& reference, ValueArray& values, const ValueMask& animated);

// Spreads the difference between the clip's last and first frame over the cycle, `u` its
// normalized time: positions and floats move by (start - stop) × u, rotations turn by the
// u-part of conj(stop) ⊗ start, scales by (start / stop)^u with its sign. Only masked values.
void BlendLoopPose(const ValueArray& start, const ValueArray& stop, ValueArray& values, float u, const ValueMask& animated);
}
