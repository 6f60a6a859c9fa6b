#pragma once

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/ScriptingBindings.h"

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

// Debug lines are not drawn in the player: a line reaches the installed hook, if any, and is
// dropped otherwise.
typedef void (*ScriptDebugLineHook)(const Vector3f& start, const Vector3f& end, const ColorRGBAf& color, float duration,
                                    bool depthTest);
void DrawScriptDebugLine(const Vector3f& start, const Vector3f& end, const ColorRGBAf& color, float duration, bool depthTest);
// Null removes the hook. Main thread only.
void SetScriptDebugLineHook(ScriptDebugLineHook hook);
inline void IgnoreScriptDebugRequest() {}
