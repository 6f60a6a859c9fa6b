#pragma once

#include "Runtime/Particles/System/CollisionModule.h"

// What the frame driver keeps of a system between frames: the delta time handed to its job and
// its share of the frame's raycasts.
struct ParticleJobState
{
    float jobDeltaTime = 1.0f;     // seconds
    // The collision module's quality of the last frame.
    CollisionModule::Quality lastCollisionQuality = CollisionModule::Quality::kHigh;
    int raycastCountdownReload = 0;
    int raycastCountdown = 0;
    int raycastBudget = 0;
};
