#pragma once

// The small functions with which the application layer, and the engine through the engine
// interface, run a frame, quit and pace the display link; the state they keep is the frame state
// of the base (FrameState.h). Main thread only.

// The advertising clients' due work, then one engine frame unless the engine is paused. When the
// scripts asked to quit, the shared application controller is told (TamsoAppController::WillQuit),
// the player is cleaned up afterwards and the process exits with the status the controller gave,
// 0 without one.
void PlayerStep();
// The per-frame input poll unless the engine is paused.
void PlayerUpdateInput();
// The quit at termination: the player cleaned up, then the runtime.
void PlayerTerminate();

// A target frame rate set while running: interval (int)(60 / rate), rates below 1 and
// intervals below 1 giving 1.
int DisplayLinkIntervalForTargetRate(int rate);
void SetDisplayLinkFrameRate(int rate);
// The application's target frame rate for the start: below 1 gives 30, above 60 gives 60.
int GetStartupTargetFrameRate();
// (int)(60 / rate) for the start-up rate.
int StartupDisplayLinkInterval(int rate);
