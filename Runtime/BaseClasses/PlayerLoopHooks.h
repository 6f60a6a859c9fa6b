#pragma once

#include <cstdint>

// What the player loop offers the subsystems below it: the table of per-frame hooks they fill
// and the frame counter they read.

typedef void (*PlayerLoopHook)();

// Per-frame functions of the optional subsystems, stored by their class initialize callbacks
// during engine start-up and never cleared; a null slot is skipped. The field order is the slot
// index order (0-14).
struct PlayerLoopHooks
{
    PlayerLoopHook animatorFixedPass2;            // every fixed step, after physics
    PlayerLoopHook animatorUpdatePass2;           // once per frame, after legacy animation
    PlayerLoopHook animatorUpdatePass1;           // once per frame, after the Update-time coroutines
    PlayerLoopHook animatorFixedPass1;            // every fixed step, before physics
    PlayerLoopHook physicsFixedUpdate;            // every fixed step
    PlayerLoopHook physicsInterpolate;            // once, after the fixed-step loop
    PlayerLoopHook physicsSimulatePaused;         // once, while the time scale is (almost) 0
    PlayerLoopHook clothUpdate;                   // once, when rendering on a ready device
    PlayerLoopHook physicsResetInterpolations;    // first fixed step of the frame only
    PlayerLoopHook physics2DInterpolate;          // once, after the fixed-step loop
    PlayerLoopHook physics2DFixedUpdate;          // every fixed step, after 3D physics
    PlayerLoopHook physics2DResetInterpolations;  // first fixed step of the frame only
    PlayerLoopHook navMeshUpdate;                 // once, before Update
    PlayerLoopHook legacyAnimationUpdateAlt;      // unused: kept for the slot order, nothing fills or calls it
    PlayerLoopHook legacyAnimationUpdate;         // every fixed step and once per frame
};
static_assert(sizeof(PlayerLoopHooks) == 15 * sizeof(PlayerLoopHook), "fifteen hook slots");

PlayerLoopHooks& GetPlayerLoopHooks();

// Frames completed since start; fonts read it as the current frame number.
uint32_t GetPlayerFrameCounter();
// The player loop, at the end of every completed frame.
void AdvancePlayerFrameCounter();
