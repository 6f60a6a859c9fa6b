#pragma once

#include <vector>

#include "Runtime/Utilities/EngineString.h"

class AnimationClip;
class AnimatorController;
struct BundleAnimatorController;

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
