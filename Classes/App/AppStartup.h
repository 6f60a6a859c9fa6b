#pragma once

#include <cstdarg>

// The road from the process entry to a running engine: the early set-up of the application
// layer, the runtime and command line, the scripting modules and internal calls, and the engine
// start from the bundle with its four fatal failures. Main thread only.

// The system version flags (DeviceInfo.h), the interface idiom of the device model (a tablet for an "iPad" model), the
// console hook when standard output is not a seekable file, the game-controller framework.
void AppLayerInit();
// Hands an engine console line to the system log too; returns 1 so that it also reaches
// standard output.
int SystemLogHook(int level, const char* format, va_list args);
// The runtime once per process, then the command line; returns 1.
int InitRuntimeAndCommandLine(int argc, char** argv);
// The gyroscope stays off; the scripting modules, the script classes and the internal-call
// registration that the runtime's start runs.
void RegisterMonoModules();
// The scripting modules in registration order; the runtime loads each from Data/Managed.
const char* const* GetScriptingModuleNames(int* count);

// The engine start from the bundle: the application's subsystems, level-load services and
// texture classes, scripting runtime, engine, screen orientation settings, graphics device, GL
// surface, built-in textures, engine graphics, sensors and touches. A failure prints "   %s\n"
// with its message and gives false, with the later steps not attempted: the caller ends the
// application with status 1 through its normal shutdown.
bool PlayerInitApplication(const char* bundlePath);
// Level 0 from "mainData" with "sharedassets0.assets", then the device's frame statistics.
void PlayerLoadFirstLevel();
