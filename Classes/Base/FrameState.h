#pragma once

class DisplayLink;

// The frame driver's state, which the services read and change as well as the frame driver
// (FrameDriver.h): the engine pause, the application's resigned and started flags and the display
// link that drives frames. Main thread only.

// Engine pause state 2 (true) or 0 (false); the player preferences go to disk either way.
void SetPause(bool paused);

// Set while the application has resigned active: the display link does nothing.
bool IsAppResigned();
void SetAppResigned(bool resigned);
// Set once the first level is loaded.
bool IsEngineStarted();
void SetEngineStarted(bool started);

// The display link that drives frames; set once by the start-up.
void SetMainDisplayLink(DisplayLink* link);
DisplayLink* GetMainDisplayLink();
