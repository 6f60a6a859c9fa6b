#pragma once

#include <string_view>

#include "Runtime/Loading/Services/PlayerState.h"

// The engine side of the player's life: runtime start-up once per process, the engine stages
// of start-up, the first level, pausing, quitting and shutdown. The application layer decides
// when each stage runs and exits the process when one fails. Main thread only.

// Once per process: the main thread, the memory manager, the start-up registry; registers
// PlayerStaticCleanup to run at exit.
void PlayerInitRuntime();
// Once, after PlayerInitRuntime: the registry's clean-ups in reverse order, the current
// directory, the memory manager.
void PlayerStaticCleanup();
bool IsPlayerRuntimeInitialized();

// Start-up stage 1, once the scripting runtime runs and the internal calls are registered: what
// the scripting host needs of the layers above it, installed explicitly: coroutine waits on
// operations and downloads, and the managed records of the physics reports.
void PlayerInitScripting();
// Start-up stage 2: "mainData" must exist in the data folder; creates the persistent manager,
// maps the built-in resource files, initializes the engine and preloads the first global
// managers. False, with its message on the console, when a step fails.
bool PlayerInitEngineNoGraphics(std::string_view dataFolder, std::string_view applicationFolder);
// Start-up stage 4: engine graphics, the GPU check, the statistics report and the remaining
// global managers.
bool PlayerInitEngineGraphics();
// Once; prints "Initialize engine version: %s\n" with the engine's version.
bool InitializeEngineGraphics();
bool IsEngineGraphicsInitialized();
// Loads level 0 ("mainData" with "sharedassets0.assets") and waits for it; resets time.
void LoadFirstLevel();

// Asks the scripts ("OnApplicationQuit"); false when one cancelled a quit that is not forced.
bool PlayerPrepareQuit(bool force);
// Shuts the player down; false, with the player running again, when the quit was cancelled.
bool PlayerCleanup(bool unloadAll, bool force);
