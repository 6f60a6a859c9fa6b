#pragma once

#include <string_view>

#include "Runtime/Utilities/EngineString.h"

// Hand-written bodies of the internal calls of Bindings/Core/Application.bindings that are more
// than a forward: the quit request, levels and their streaming, platform facts, the web-page
// bridge, the version numbers and the requested termination. Main thread.

// The platforms a player runs as, by the numbers scripts read.
enum RuntimePlatform : int
{
    kRuntimePlatformIPhonePlayer = 8
};

// The platform scripts read: the phone player.
inline constexpr RuntimePlatform GetRuntimePlatform()
{
    return kRuntimePlatformIPhonePlayer;
}

// Sets or clears the input manager's quit flag; the frame driver quits after the frame in which
// it is set.
void SetQuitRequested(bool quit);

// 1 for a level the build holds, 0 for an index outside them; by name always 1.
float GetStreamProgressForLevel(int index);
float GetStreamProgressForLevelByName(std::string_view name);
bool CanStreamedLevelBeLoaded(int index);
// A level of the build of that name, else a streamed level of that name.
bool CanStreamedLevelBeLoadedByName(std::string_view name);

// The hosting web page's strings of the player settings, "" without them.
EngineString GetSrcValue();
EngineString GetAbsoluteURL();
// The web-page bridge only logs here: "External Call: %s" as a plain message.
void LogExternalCall(std::string_view script);
// The desktop's URL opener is not reached yet: the URL is only logged. A text starting with '-'
// is refused with an error, as an opener would take it for an option.
void OpenURL(std::string_view url);

// The engine's version text, as the serialized-file reader compares it.
const char* GetTamsoVersion();
// The numeric version the build settings were written with, 0 without them.
int GetBuildTamsoVersion();
int GetNumericTamsoVersion(const char* version);

// Ends the process abnormally, for testing crash reports: 0 prints its line and stops by a trap,
// 1 logs a fatal error, 2 aborts; other modes do nothing. The trap is the signal SIGTRAP.
void CommitSuicide(int mode);

// Whether the preload manager has a level operation running or queued.
bool IsLoadingLevel();
