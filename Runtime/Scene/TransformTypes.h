#pragma once

#include "Runtime/GfxDevice/TransformType.h"

// The int parameter of "OnTransformChanged".
enum TransformChangeFlags
{
    TransformChangePosition = 1,
    TransformChangeRotation = 2,
    TransformChangeScale = 8,
    TransformChangeAnimatePhysics = 16,  // written by an animation that moves physics bodies
    TransformChangeParent = 0x20,
    TransformChangeAll = 0x2b
};

enum SetParentOption
{
    SetParentKeepWorldPose = 1,  // keep the world position, rotation and scale
    SetParentSilent = 8          // send no change notification
};
