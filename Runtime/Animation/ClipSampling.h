#pragma once

#include "Runtime/Math/AnimationWrapMode.h"

class AnimationClip;
namespace Tamso
{
class GameObject;
}

// Samples a clip onto a game object and the hierarchy below it, without any animation component
// playing it. A game object with an Animator lets it sample a clip made for Animators (at the
// time as given). Any other clip is sampled by its legacy curves: the time is wrapped into the
// clip's range by the wrap mode, and every rotation, position, scale and float curve of two or
// more keys that binds below the game object's transform is evaluated there and stored (rotations
// normalised, the identity for one shorter than 0.00001); each stored transform and each written
// field's owner is woken with awake mode 0. Curves that do not bind are skipped without a word.
void SampleAnimation(Tamso::GameObject& gameObject, AnimationClip& clip, float time, AnimationWrapMode wrapMode);
