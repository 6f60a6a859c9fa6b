#pragma once

class DisplayLink;
class IFramePresenter;

// The small functions with which the application layer, and the engine through the engine
// interface, run a frame, pause, quit, present and pace the display link. Main thread only.

// The advertising clients' due work, then one engine frame unless the engine is paused. When the scripts asked to quit, the player is
// cleaned up afterwards and the process exits with status 0.
void PlayerStep();
// The per-frame input poll unless the engine is paused.
void PlayerUpdateInput();
// Engine pause state 2 (true) or 0 (false); the player preferences go to disk either way.
void SetPause(bool paused);
// The quit at termination: the player cleaned up, then the runtime.
void PlayerTerminate();

// The application layer's part of the engine's present: the main display, unless its present
// is suppressed or the application has resigned active; a frame the device drew nothing into
// leaves the screen as it is.
void PresentMainDisplay();
// Given to the graphics device when it is made: its presents show the main display.
IFramePresenter& GetMainDisplayPresenter();

// The display link that drives frames; set once by the start-up.
void SetMainDisplayLink(DisplayLink* link);
DisplayLink* GetMainDisplayLink();
// A target frame rate set while running: interval (int)(60 / rate), rates below 1 and
// intervals below 1 giving 1.
int DisplayLinkIntervalForTargetRate(int rate);
void SetDisplayLinkFrameRate(int rate);
// The application's target frame rate for the start: below 1 gives 30, above 60 gives 60.
int GetStartupTargetFrameRate();
// (int)(60 / rate) for the start-up rate.
int StartupDisplayLinkInterval(int rate);

// Set while the application has resigned active: the display link does nothing.
bool IsAppResigned();
void SetAppResigned(bool resigned);
// Set once the first level is loaded.
bool IsEngineStarted();
void SetEngineStarted(bool started);

// Told just before a quit asked for by the scripts cleans the player up: the player program's
// run report.
class IPlayerQuitObserver
{
public:
    // The status the process then exits with.
    virtual int WillQuit() = 0;

protected:
    ~IPlayerQuitObserver() = default;
};

// Null removes it: the process exits with status 0.
void SetPlayerQuitObserver(IPlayerQuitObserver* observer);
