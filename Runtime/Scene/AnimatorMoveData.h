#pragma once

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

// The root motion an animator hands the components of its game object each frame with
// "OnAnimatorMoveBuiltin"; a receiver that moves the object sets hasBeenHandled.
struct AnimatorMoveData
{
    Vector3f positionDelta; // world space
    Quaternionf rotation;   // the new world rotation
    float gravityWeight;
    bool hasBeenHandled;
};
