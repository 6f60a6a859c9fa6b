#pragma once

// The state of the player's run that scripts and the application layer read and set: the pause
// state, running in the background and the target frame rate. Main thread only.

enum PlayerPauseState
{
    kPlayerRunning = 0,
    kPlayerPaused = 1,
    kPlayerPausedInBackground = 2
};

// Pauses or resumes audio and time, and sends "OnApplicationPause" (true for a background pause)
// unless the new state is a plain pause. A background pause is not weakened to a plain one, and
// nothing changes before the build settings exist.
void SetPlayerPause(PlayerPauseState state);
PlayerPauseState GetPlayerPause();
// Records the state without pausing or resuming anything: the quit path's state while the scripts
// are asked.
void MarkPlayerPauseState(PlayerPauseState state);

bool GetRunInBackground();
// Turning it on resumes a paused player.
void SetRunInBackground(bool value);

// In frames per second; -1 (or 0): the display's own rate.
int GetTargetFrameRate();
void SetTargetFrameRate(int rate);
