#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Utilities/EngineString.h"

// The crash reports kept for scripts: files in the "CrashReports" folder of the caches folder,
// each addressed by its file name. A name from a script is only ever joined with that folder:
// an empty name, ".", or a name holding '/', ".." or a zero byte names no report, so nothing
// outside the folder is read or deleted. Main thread only.

inline constexpr const char* kCrashReportFolderName = "CrashReports";
inline constexpr const char* kCrashReportInitFailure = "CrashReporter: failed to init crash report\n";

typedef std::vector<EngineString, stl_allocator<EngineString, kMemTempAlloc>> CrashReportNames;

struct CrashReportData
{
    double timestamp = 0.0;  // seconds since 1970, whole seconds; 0 when the report has no time
    EngineString text;       // the plain-text rendering of the report
};

EngineString GetCrashReportFolder();
bool IsCrashReportName(std::string_view name);

// The names of the folder's entries in the order the file system lists them; none without it.
CrashReportNames ListCrashReports();
// The report's bytes decoded by the crash-report facility; none for a name that is no report,
// a file that cannot be read or bytes that do not decode.
std::optional<CrashReportData> ReadCrashReport(std::string_view name);
// Deletes the report's file (never a folder); true when it was deleted.
bool RemoveCrashReport(std::string_view name);

// The crash-report facility's reading of a report file: its plain-text rendering and its time in
// whole seconds; none for bytes that are no report.
std::optional<CrashReportData> DecodeCrashReport(std::span<const char> bytes);
