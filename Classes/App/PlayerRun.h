#pragma once

#include "Runtime/Utilities/EngineString.h"

// How tamso-player runs: the bundle folder, headless on the virtual clock (by default) or in a
// window on the real one, a recorded input sequence, the frames to run, and the screenshots
// and summary it leaves in an output folder. In a window that the frames are copied into on the
// GPU, the screenshots are read from the window's back buffer, at the window's size.
struct PlayerRunOptions
{
    EngineString bundleFolder;   // empty: the executable's folder
    int frames = -1;             // display-link frames (at least 1) before the player terminates; -1: no limit
    EngineString inputFile;      // a recorded input sequence, headless
    int screenshotEvery = 0;     // a screenshot every that many frames; 0: none but the last
    EngineString outputFolder;   // the screenshots and the summary; empty: nothing written
    EngineString audioOutput;    // headless: the mix as a 16-bit PCM WAV file; empty: no audio device
    bool window = false;
    // In a window, for measurement: each frame follows the last at once, on the virtual clock of
    // a headless run, instead of waiting for the screen's refresh.
    bool unpaced = false;
};

// "[bundle folder] [--frames N] [--input FILE] [--screenshot-every N] [--output DIR] [--audio-output FILE] [--window
// [--unpaced]]";
// false, with the reason on the console, for anything else.
bool ParsePlayerRunOptions(int argc, const char* const* argv, PlayerRunOptions& options);
extern const char* const kPlayerUsage;

// Launches the application with the player's controller and runs it until it terminates;
// returns the exit status.
int RunPlayerApplication(const PlayerRunOptions& options);
