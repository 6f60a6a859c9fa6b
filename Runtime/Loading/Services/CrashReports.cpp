/*
 * Lists, reads and deletes crash report files in one folder under the caches folder. Reading and
 * deleting check the name before it is joined to the folder path, so any new function that takes a
 * name must do the same. File bytes go through DecodeCrashReport, which parses them and renders
 * the text.
 */
#include "Runtime/Loading/Services/CrashReports.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "Platform/CrashReports/CrashReportFormat.h"
#include "Runtime/Files/File.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Files/SystemFolders.h"
#include "Runtime/Utilities/Log.h"

EngineString GetCrashReportFolder()
{
    return AppendPathName(GetCachesFolder(), kCrashReportFolderName);
}

// The ".." test matches anywhere, so "a..b" is refused as well as "..", while ".hidden" passes. A
// zero byte must be refused because the path ends up as a C string: "a\0b" would otherwise address
// the file "a".
bool IsCrashReportName(std::string_view name)
{
    return !name.empty() && name != "." && name.find('/') == std::string_view::npos &&
           name.find("..") == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

CrashReportNames ListCrashReports()
{
    CrashReportNames names;
    std::error_code error;
    // With an error code the iterator reports failure instead of throwing. A missing folder sets
    // it at once and the list stays empty; a failure midway ends the loop and keeps the names read
    // so far.
    std::filesystem::directory_iterator entry(std::filesystem::path(GetCrashReportFolder().c_str()), error);
    for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error))
        names.emplace_back(entry->path().filename().c_str());
    return names;
}

std::optional<CrashReportData> ReadCrashReport(std::string_view name)
{
    if (!IsCrashReportName(name))
        return std::nullopt;
    EngineString bytes;
    if (!ReadStringFromFile(&bytes, AppendPathName(GetCrashReportFolder(), name)))
        return std::nullopt;
    return DecodeCrashReport(std::span<const char>(bytes.data(), bytes.size()));
}

bool RemoveCrashReport(std::string_view name)
{
    if (!IsCrashReportName(name))
        return false;
    return ::unlink(AppendPathName(GetCrashReportFolder(), name).c_str()) == 0;
}

std::optional<CrashReportData> DecodeCrashReport(std::span<const char> bytes)
{
    const std::optional<CrashReport> report = ParseCrashReport(bytes);
    if (!report)
        return std::nullopt;
    CrashReportData data;
    data.timestamp = static_cast<double>(report->seconds);
    data.text = RenderCrashReportText(*report, kCrashReportTextPlain).c_str();
    return data;
}
