/*
 * Answers script queries about levels, versions and player settings, and carries out requests to
 * quit, open a URL or end the process. Calls that go through a manager, settings or application
 * object test its pointer first; without the object they skip that step or use a fallback such as
 * false, 0 or an empty string. The level queries by index share one range check against the
 * build's level count.
 */
#include "Bindings/Core/ApplicationCalls.h"

#include <csignal>
#include <cstdlib>

#include "Platform/Application/Application.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Loading/LevelLoading.h"
#include "Runtime/Loading/LevelState.h"
#include "Runtime/Loading/PreloadManager.h"
#include "Runtime/Serialize/Files/SerializedFileFormat.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/VersionNumber.h"

namespace
{
bool IsLevelIndexInBuild(int index)
{
    // With three levels in the build, 0 to 2 pass, while -1 and 3 do not.
    return index >= 0 && index < GetLevelCount();
}

EngineString Text(std::string_view text)
{
    return EngineString(text.data(), text.size());
}
}

void SetQuitRequested(bool quit)
{
    if (InputManager* input = GetInputManagerPtr())
        input->m_ShouldQuit = quit;
}

float GetStreamProgressForLevel(int index)
{
    return IsLevelIndexInBuild(index) ? 1.0f : 0.0f;
}

float GetStreamProgressForLevelByName(std::string_view)
{
    return 1.0f;
}

bool CanStreamedLevelBeLoaded(int index)
{
    return IsLevelIndexInBuild(index);
}

bool CanStreamedLevelBeLoadedByName(std::string_view name)
{
    const BuildSettings* buildSettings = GetBuildSettingsPtr();
    // -1 is the result for a name that is not found, so level 0 counts as a match. Missing build
    // settings and an unknown name both go on to the streamed levels.
    if (buildSettings != nullptr && buildSettings->GetLevelIndexByName(name) != -1)
        return true;
    return IsStreamedLevelLoaded(name);
}

EngineString GetSrcValue()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr ? settings->m_SrcValue : EngineString();
}

EngineString GetAbsoluteURL()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr ? settings->m_AbsoluteURL : EngineString();
}

void LogExternalCall(std::string_view script)
{
    const EngineString line = "External Call: " + Text(script);
    LogStringToConsole(line.c_str(), 0, __FILE__, __LINE__, kLog);
}

void OpenURL(std::string_view url)
{
    // The empty test has to come first, because front() on an empty view is undefined. An empty
    // URL is not refused: it is logged and passed on like the others.
    if (!url.empty() && url.front() == '-')
    {
        ErrorString(("The URL '" + Text(url) + "' is not opened: it starts with '-'").c_str());
        return;
    }
    LogString(("Open URL: " + Text(url)).c_str());
    // The application is optional; without one the log line above is the only effect.
    if (Application* const application = Application::GetShared())
        application->OpenURL(std::string(url));
}

const char* GetTamsoVersion()
{
    return kTamsoReleaseVersion;
}

int GetBuildTamsoVersion()
{
    const BuildSettings* buildSettings = GetBuildSettingsPtr();
    return buildSettings != nullptr ? static_cast<int>(buildSettings->GetNumericVersion()) : 0;
}

int GetNumericTamsoVersion(const char* version)
{
    return static_cast<int>(ParseVersionString(version));
}

void CommitSuicide(int mode)
{
    switch (mode)
    {
    case 0:
        // The line is printed before the signal, since nothing after the trap is sure to run.
        PrintConsole("Committing suicide -- Intentionally Dereferencing NULL pointer\n");
        std::raise(SIGTRAP);
        // A handler that returns from the trap does not keep the process alive.
        std::abort();
    case 1:
        // This mode leaves the ending of the process to the logger: should the log call return, so
        // does this function.
        LogStringToConsole("Intentionally caused fatal error", 0, __FILE__, __LINE__, kMemoryFailure);
        break;
    case 2:
        std::abort();
    default:
        break;
    }
}

bool IsLoadingLevel()
{
    PreloadManager* manager = GetPreloadManagerPtr();
    // Without a preload manager the answer is false, the same as for an idle one.
    return manager != nullptr && manager->IsLoadingOrQueued();
}
