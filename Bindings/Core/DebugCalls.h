#pragma once

#include "Runtime/Mono/Marshalling/ScriptingBindings.h"

// Hand-written bodies of the internal calls of Bindings/Core/Debug.bindings: script logging and the
// debugging services this player lacks.

// The source file named with every script log line, and the line.
inline constexpr const char* kScriptLogFileName = "artifacts/iPhonePlayer-armv7Generated/TamsoEngineDebug.cpp";
inline constexpr int kScriptLogLine = 53;
inline constexpr const char* kConsoleFileUnsupportedMessage = "Opening Console File is not supported on this platform.";

// The log mode of a script log level: 0 a message, 1 a warning, any other an error.
int ScriptLogModeForLevel(int level);
// One line through the engine's log entry; a null message logs an empty line.
void LogScriptMessage(int level, const ScriptingStringArg& message, int contextInstanceID);
// The build settings' development flag; false before the build settings load.
bool IsScriptDebugBuild();

// Debug lines, break requests and the developer console: nothing in the player.
inline void IgnoreScriptDebugRequest() {}
