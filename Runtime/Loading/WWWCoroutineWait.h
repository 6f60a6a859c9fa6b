#pragma once

#include "Runtime/Scene/DelayedCallManager.h"

class Object;
class WWW;

// Lets a coroutine that yields the download wait for it: a per-frame check (delayed-call mode 10,
// after the script updates from the next frame on) continues it once the download is done.
void ScheduleDownloadCoroutineResume(WWW& download, DelayedFunction* continuation, Object* behaviour, void* coroutine,
                                     CleanupUserData* cleanup);
// Installs the above in the coroutine machinery: a step of the player's start-up once the
// scripting runtime runs.
void InstallCoroutineDownloadWaits();
