#pragma once

#include <functional>
#include <vector>

#include "Runtime/Utilities/EngineString.h"

class AnimationClip;
class AnimatorController;
struct AnimationClipBindingConstant;
struct BundleAnimatorController;
namespace velmoro
{
struct ClipMuscleConstant;
}

// Writes the value of every curve at a time into the row, curve after curve.
typedef std::function<void(float time, float* row)> DenseRowSampler;

// Gives the clip a muscle clip of `curves` dense curves only (the values the bindings hold, in their
// order), sampled row by row at the clip's sample rate over its range (frame 0 at the start, the last frame at or past the stop),
// with each curve's start and stop value from the first and last frame, looping when the clip's
// wrap mode is loop; `finish` completes the constant (its curve slots, start transforms) before
// the clip adopts it. False, the clip without muscle clip, when memory cannot be had.
bool AdoptDenseMuscleClip(AnimationClip& clip, const AnimationClipBindingConstant& bindings, uint32_t curves, const DenseRowSampler& sampleRow,
                          const std::function<void(velmoro::ClipMuscleConstant&)>& finish = {});

// Gives a generic clip (animation type 2) the muscle clip the animator plays: its transform
// and float curves sampled at the clip's sample rate into dense curves over the clip's range,
// one generic binding per curve (path and property by their name hashes), looping when the
// clip's wrap mode is loop. Other clips and clips without curves are left as they are; false
// when memory for the muscle clip cannot be had or a float curve names a class beyond the
// bindings' 16 bits.
bool BakeGenericMuscleClip(AnimationClip& clip);

// Builds the controller's block as described: per layer one state machine whose states each
// play one clip of `clips` (by name) at speed 1, looping, without transitions; the parameters
// with their defaults. Names become IDs by their CRC-32 (a state's path is "Layer.State") and
// go into the controller's name table. False with a fault for an unknown clip or default state.
bool BuildAnimatorController(const BundleAnimatorController& description, const std::vector<AnimationClip*>& clips,
                             AnimatorController& controller, EngineString& fault);
