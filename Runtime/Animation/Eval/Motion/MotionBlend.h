#pragma once

#include <cstdint>

#include "Runtime/Animation/Eval/Human/HumanPoseMask.h"
#include "Runtime/Animation/Eval/Motion/MotionRecord.h"

// Combining motion records: the motions of one layer into the layer's record, and the layers'
// records into the controller's output. Every operation touches only the field groups that
// its selectors pick (SelectMotionGroups).
namespace velmoro
{
// Combines one layer's record into the output. Layer 0 replaces all nine fields, whatever the
// selectors and the weight. A later layer changes nothing unless weight > 0 (0, negative and
// NaN weights do nothing); then it is added (AddLayerMotion) or blended over the output
// (OverrideLayerMotion).
void BlendLayerMotion(const MotionRecord& layer, uint32_t layerIndex, float weight, bool additive, MotionRecord& output,
                      bool generic, bool humanoid, const HumanPoseMask& mask);

// Each selected transform of `destination` becomes its additive combination with the
// source's (math::xformLayerAdd); the gravity weight becomes d + w·s. Weights above 1
// extrapolate.
void AddLayerMotion(MotionRecord& destination, const MotionRecord& source, float weight, bool generic, bool humanoid,
                    const HumanPoseMask& mask);

// At weight ≥ 1 the selected groups are copied as they are (CopyMotionMasked); below, each
// selected transform moves toward the source's (math::xformLayerOverride) and the gravity
// weight becomes d + w·(s − d).
void OverrideLayerMotion(MotionRecord& destination, const MotionRecord& source, float weight, bool generic, bool humanoid,
                         const HumanPoseMask& mask);

// Reduces the `count` motions of a layer to `output`. One motion whose weight is within 1e-6
// of 1 is copied (CopyMotionMasked: the other groups keep their values); otherwise, for a
// count of at least 1, the output is the weighted blend (BlendMotionsWeighted); a count of 0
// or below leaves it alone. Then, whatever the count, `second` (when not null) takes a masked
// copy of the output.
void BlendMotions(const MotionRecord* const* records, const float* weights, int32_t count, MotionRecord& output,
                  MotionRecord* second, bool generic, bool humanoid, const HumanPoseMask& mask);

// The weighted sum of the motions, rebuilt from scratch on every call: every field is first
// cleared (translations 0, rotations all four lanes 0, scales 1, gravity weight 0); the
// selected translations are Σ wᵢ·tᵢ (not divided by the weight sum); the selected rotations
// sum wᵢ·qᵢ, each turned to the running sum's side, plus the identity for the weight missing
// to 1, normalised; scales stay 1; the gravity weight is Σ wᵢ·gᵢ divided by the weight sum
// when that is above 0. The unselected transforms stay cleared.
void BlendMotionsWeighted(MotionRecord& output, const MotionRecord* const* records, const float* weights, int32_t count,
                          bool generic, bool humanoid, const HumanPoseMask& mask);
}
