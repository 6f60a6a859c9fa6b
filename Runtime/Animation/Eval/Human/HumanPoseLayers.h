#pragma once

#include "Runtime/Animation/Eval/Human/Human.h"
#include "Runtime/Animation/Eval/Human/HumanPoseMask.h"

// Merging the human pose of each controller layer into the output pose, which takes every
// layer, and the root-layers pose, which takes layer 0 and the later layers whose mask holds the
// root. Only the root, the goal transforms and the body and finger muscles are read and
// written; look-at, goal weights, grab transforms and the hands' other fields are never touched.
namespace velmoro
{
// The full mask (bits 0 to 58, nothing above) copies the pose; any other mask copies what it
// holds and resets the rest: muscles to 0, goal transforms and the root to the identity.
void CopyHumanPoseMasked(HumanPose& destination, const HumanPose& source, const HumanPoseMask& mask);

// Each masked element moves toward the source by weight: muscles linearly, transforms by the
// override operator; at weight 1 or more a copy. Nothing unless weight > 0.
void OverrideLayerHumanPose(HumanPose& destination, const HumanPose& source, float weight, const HumanPoseMask& mask);

// Each masked element adds the source weighted: muscles d + weight × s (unclamped), transforms
// by the additive operator. Nothing unless weight > 0.
void AddLayerHumanPose(HumanPose& destination, const HumanPose& source, float weight, const HumanPoseMask& mask);

// Layer 0 copies into both poses with its mask as it is, whatever the weight. A later layer
// changes nothing unless weight > 0 (so not for 0, negative or NaN); its finger bits count only
// for hands the human has; it adds (additive) or overrides into the output pose, and into the
// root-layers pose when its mask holds the root.
void BlendLayerHumanPose(const Human& human, const HumanPose& layerPose, const HumanPoseMask& mask, uint32_t layerIndex,
                         float weight, bool additive, HumanPose& outputPose, HumanPose& rootLayersPose);
}
