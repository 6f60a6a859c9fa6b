#pragma once

#include "Runtime/Utilities/EngineString.h"

class AnimationClip;
class Avatar;

// Gives a humanoid clip (animation type 3) the muscle clip the animator plays on the humanoid
// avatar it was made for. The clip's float curves on the Animator (class 95) name muscle-clip
// curves ("Left Arm Down-Up", "RootT.y", "LeftHand.Index.1 Stretched", ...); they are sampled
// at the clip's sample rate over its range into dense curves, each in the slot of its name.
// The body root ("RootT", "RootQ") and the four limb goals that the clip does not give itself are
// baked from the avatar's human: per frame, the reference pose turned by the frame's muscles
// gives the skeleton's body root (its centre of mass and orientation) and each limb's end bone,
// which the goals follow as the IK pass reads them. Start transforms and the pose change over
// the clip come from the first and the last frame; the clip loops when its wrap mode does.
// False with the fault for a curve that names no muscle-clip curve, an avatar without a human,
// or memory that cannot be had.
bool BakeHumanoidMuscleClip(AnimationClip& clip, const Avatar& avatar, EngineString& fault);
