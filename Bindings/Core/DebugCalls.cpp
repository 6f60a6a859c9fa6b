/*
 * Routes script log messages into the engine's log and tells scripts whether this is a debug
 * build.
 */
#include "Bindings/Core/DebugCalls.h"

#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Utilities/Log.h"

int ScriptLogModeForLevel(int level)
{
    switch (level)
    {
    case 0:
        return kScriptLogMode;
    case 1:
        return kScriptWarningMode;
    // Negative levels land here too, so an unknown level is logged as an error rather than
    // dropped.
    default:
        return kScriptErrorMode;
    }
}

void LogScriptMessage(int level, const ScriptingStringArg& message, int contextInstanceID)
{
    LogStringToConsole(message.c_str(), 0, kScriptLogFileName, kScriptLogLine, ScriptLogModeForLevel(level), contextInstanceID);
}

bool IsScriptDebugBuild()
{
    const BuildSettings* const settings = GetBuildSettingsPtr();
    return settings != nullptr && settings->isDebugBuild;
}

