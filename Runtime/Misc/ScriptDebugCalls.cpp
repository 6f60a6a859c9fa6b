/*
 * Backs the script-side logging calls by mapping a numeric level to a log mode and forwarding the
 * text to the console.
 */
#include "Runtime/Misc/ScriptDebugCalls.h"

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
    // Every level other than 0 and 1, negative ones included, logs as an error.
    default:
        return kScriptErrorMode;
    }
}

void LogScriptMessage(int level, const ScriptingStringArg& message, int contextInstanceID)
{
    LogStringToConsole(message.c_str(), 0, kScriptLogFileName, kScriptLogLine, ScriptLogModeForLevel(level), contextInstanceID);
}

void WriteScriptConsoleText(const ScriptingStringArg& text)
{
    if (!text.IsNull())
        PrintConsole("%s", text.c_str());
}

bool IsScriptDebugBuild()
{
    const BuildSettings* const settings = GetBuildSettingsPtr();
    // Without build settings the answer is false.
    return settings != nullptr && settings->isDebugBuild;
}
