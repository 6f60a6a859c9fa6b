#include "Bindings/Core/DebugCalls.h"

#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Utilities/Log.h"

namespace
{
ScriptDebugLineHook s_DebugLineHook = nullptr;
}

int ScriptLogModeForLevel(int level)
{
    switch (level)
    {
    case 0:
        return kScriptLogMode;
    case 1:
        return kScriptWarningMode;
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

void DrawScriptDebugLine(const Vector3f& start, const Vector3f& end, const ColorRGBAf& color, float duration, bool depthTest)
{
    if (s_DebugLineHook != nullptr)
        s_DebugLineHook(start, end, color, duration, depthTest);
}

void SetScriptDebugLineHook(ScriptDebugLineHook hook)
{
    s_DebugLineHook = hook;
}
