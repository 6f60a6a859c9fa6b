#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/PlayerLoopHooks.h"

// One engine frame, run by the application layer's frame driver on the main thread: time,
// background loading, input, the fixed-step loop, Update, animation, LateUpdate, audio,
// particles, skinning, plug-in messages, rendering and presentation, end-of-frame clean-up, in a
// fixed order that every subsystem relies on.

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
// Draws the frame into the device's frame and presents it when asked. A device that is not
// ready to render is given a bounded number of recoveries before the frame is skipped.
void PlayerRender(bool presentNow);
// Presents when the device is valid (1), or when it is not (0) and nothing was presented
// through here before.
void PresentFrameIfNeeded(int deviceValid);
void PlayerPresentFrame();
// Tells the screen manager whether the mouse lies inside the screen.
void UpdateMouseInsideWindow();

// The loop's flags: the recursion guard, whether a frame went through PresentFrameIfNeeded,
// and whether a drawn frame waits to be presented.
struct PlayerLoopFlags
{
    bool inPlayerLoop;
    bool presentedOnce;
    bool framePending;
};
PlayerLoopFlags& GetPlayerLoopFlags();
