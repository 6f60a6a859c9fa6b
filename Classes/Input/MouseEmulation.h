#pragma once

struct InputEvent;

// The mouse that the touches emulate: buttons 0-2 held by the first three held touches, the
// position at the mean of the visible touches, and GUI mouse events for buttons 0 and 1 in the
// GUI manager's queue, while it exists. Main thread only.
void EmulateMouseFromTouches();
void QueueEmulatedMouseEvents();
// A new event at the emulated mouse, GUI coordinates (y down), click count from the touches.
void FillEmulatedMouseEvent(InputEvent& event);
void QueueEmulatedMouseButtonEvent(int button, bool down);
// Back to no touches held and both buttons reported up.
void ResetMouseEmulation();
