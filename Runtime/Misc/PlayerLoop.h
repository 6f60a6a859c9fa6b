#pragma once

#include <cstdint>

// One engine frame, run by the application layer's frame driver on the main thread: time,
// background loading, input, the fixed-step loop, Update, animation, LateUpdate, audio,
// particles, skinning, plug-in messages, rendering and presentation, end-of-frame clean-up, in a
// fixed order that every subsystem relies on.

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
    PlayerLoopHook legacyAnimationUpdateAlt;      // not called by the player loop
    PlayerLoopHook legacyAnimationUpdate;         // every fixed step and once per frame
};
static_assert(sizeof(PlayerLoopHooks) == 15 * sizeof(PlayerLoopHook), "fifteen hook slots");

PlayerLoopHooks& GetPlayerLoopHooks();

// A caller's work run twice inside a frame: before skinning and after the update manager.
class PlayerLoopHookEvent
{
public:
    virtual ~PlayerLoopHookEvent() = default;
    virtual void Execute() = 0;
};

// Runs one frame. False only when the frame was skipped because the graphics device is lost;
// a recursive call logs "PlayerLoop called recursively!" and returns true at once.
bool PlayerLoop(bool batchMode, bool performRendering, PlayerLoopHookEvent* hookEvent);
// Draws the frame: off-screen cameras, cameras, the GUI repaint; presents when asked. A device
// that is not ready to render is given a bounded number of recoveries before the frame is
// skipped.
void PlayerRender(bool presentNow);
// Presents when the device is valid (1), or when it is not (0) and nothing was presented
// through here before.
void PresentFrameIfNeeded(int deviceValid);
void PlayerPresentFrame();
// Tells the screen manager whether the mouse lies inside the screen.
void UpdateMouseInsideWindow();

// Frames completed since start; fonts read it as the current frame number.
uint32_t GetPlayerFrameCounter();

// The loop's flags: the recursion guard, whether a frame went through PresentFrameIfNeeded,
// and whether a drawn frame waits to be presented.
struct PlayerLoopFlags
{
    bool inPlayerLoop;
    bool presentedOnce;
    bool framePending;
};
PlayerLoopFlags& GetPlayerLoopFlags();
