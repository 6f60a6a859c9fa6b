/*
 * Holds the player's pause state and target frame rate, and passes changes on to the audio, time,
 * screen and application layers. SetPlayerPause is the full transition, with its side effects and
 * script message; MarkPlayerPauseState only overwrites the state. Turning on running in the
 * background also resumes the player.
 */
#include "Runtime/Loading/Services/PlayerState.h"

#include "Runtime/BaseClasses/ModuleInterfaces.h"
#include "Runtime/GfxDevice/ScreenManager.h"
#include "Runtime/Loading/Services/ApplicationLayerServices.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
constinit PlayerPauseState s_PauseState = kPlayerRunning;
constinit int s_TargetFrameRate = -1;
}

void SetPlayerPause(PlayerPauseState state)
{
    // A player paused in the background stays so when a plain pause is asked for; only
    // kPlayerRunning leaves that state. Without build settings nothing changes, not even the
    // stored state.
    if (state == s_PauseState || (s_PauseState == kPlayerPausedInBackground && state == kPlayerPaused) ||
        GetBuildSettingsPtr() == nullptr)
        return;
    if (IAudio* audio = Seams::Get<IAudio>())
        audio->SetPause(state != kPlayerRunning);
    if (TimeManager* time = GetTimeManagerPtr())
        time->SetResumed();
    ScreenManager* const screen = Seams::Get<ScreenManager>();
    if (state == kPlayerPausedInBackground && screen != nullptr)
    {
        screen->SetCursorInsideWindow(false);
        screen->SetIsFocused(false);
    }
    // Stored before the message goes out, so a script handler that asks for the pause state sees
    // the new one.
    s_PauseState = state;
    // A plain pause sends no message. Going to the background sends true, and a return to running
    // sends false.
    if (state != kPlayerPaused)
    {
        MessageData inBackground = MessageData::FromBool(state == kPlayerPausedInBackground);
        SendMessageToAllActiveGameObjects(kOnApplicationPause, inBackground);
    }
}

PlayerPauseState GetPlayerPause()
{
    return s_PauseState;
}

void MarkPlayerPauseState(PlayerPauseState state)
{
    s_PauseState = state;
}

bool GetRunInBackground()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr && settings->runInBackground;
}

// Setting the value it already has does nothing, so a repeated true does not resume a paused
// player. Turning it off does not pause by itself.
void SetRunInBackground(bool value)
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    if (settings == nullptr || settings->runInBackground == value)
        return;
    settings->runInBackground = value;
    if (value)
        SetPlayerPause(kPlayerRunning);
}

int GetTargetFrameRate()
{
    return s_TargetFrameRate;
}

// The rate is kept as given, even when the built-in services ignore it, so GetTargetFrameRate
// returns the last value set, or -1 before the first.
void SetTargetFrameRate(int rate)
{
    s_TargetFrameRate = rate;
    GetApplicationLayerServices().ApplyTargetFrameRate(rate);
}
