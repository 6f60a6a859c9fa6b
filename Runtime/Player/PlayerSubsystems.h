#pragma once

// The steps of the player's start-up, loop, level loads and shut-down that belong to a subsystem,
// each run at its place in InitializeEngineGraphics, the player loop, the level switch and
// CleanupEngine.
namespace PlayerSubsystems
{
// The shader system: the default shader object exists before the first frame.
void InitializeShaders();
// The error shader and the shader layer's globals go.
void CleanupShaders();

// The immediate-mode GUI: its manager and state from engine initialisation to clean-up (the
// clean-up after every object is unloaded, as script components give their GUI states back);
// the queued input events once per frame, before the managed mouse events, which are told
// whether the GUI used the mouse; one repaint after the cameras.
void InitializeGUI();
void CleanupGUI();
void ProcessGUIInputEvents();
void RepaintGUI();
bool GetGUIMouseUsed();
// The managed records the GUI's native calls read in place are checked against the runtime's
// layout once the global managers have loaded the engine assembly; a mismatch is logged and
// turns the texture drawing off.
void CheckGUIScriptingRecords();

// GUI: the cached text layouts. Expiry once per frame, after rendering; the flush when every
// object is unloaded, after each level load and at engine shutdown.
void ExpireUnusedGUILayouts();
void FlushGUILayouts();
}
