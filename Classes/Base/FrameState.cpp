/*
 * Holds the shared flags and the display link in unlocked variables. The setters only store;
 * SetPause alone acts on the engine.
 */
#include "Classes/Base/FrameState.h"

#include "Runtime/Loading/Services/PlayerState.h"
#include "Runtime/Settings/PlayerPrefs.h"

namespace
{
bool s_AppResigned = false;
bool s_EngineStarted = false;
DisplayLink* s_MainDisplayLink = nullptr;
}

void SetPause(bool paused)
{
    SetPlayerPause(paused ? kPlayerPausedInBackground : kPlayerRunning);
    // iOS can end a suspended application without further notice, so the preferences are written
    // at the pause itself.
    PlayerPrefs::Sync();
}

bool IsAppResigned()
{
    return s_AppResigned;
}

void SetAppResigned(bool resigned)
{
    s_AppResigned = resigned;
}

bool IsEngineStarted()
{
    return s_EngineStarted;
}

void SetEngineStarted(bool started)
{
    s_EngineStarted = started;
}

void SetMainDisplayLink(DisplayLink* link)
{
    s_MainDisplayLink = link;
}

DisplayLink* GetMainDisplayLink()
{
    return s_MainDisplayLink;
}
