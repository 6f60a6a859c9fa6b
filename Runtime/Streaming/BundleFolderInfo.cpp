/*
 * Reads and writes the small text record that stands in each bundle folder. Reading splits the
 * text into non-empty lines and checks the mark, time, count and names in that order, filling
 * outputs as it goes, so a failed read may already have set the time.
 */
#include "Runtime/Streaming/BundleFolderInfo.h"

#include <ctime>

#include "Runtime/Files/File.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Streaming/BundleCachePaths.h"
#include "Runtime/Utilities/Word.h"

namespace
{
typedef std::vector<EngineString, stl_allocator<EngineString, kMemTempAlloc>> Lines;

Lines SplitLines(const EngineString& text)
{
    Lines lines;
    size_t start = 0;
    // An unterminated last line ends at text.size(); start then becomes size + 1 and the loop
    // stops.
    while (start <= text.size())
    {
        size_t end = text.find('\n', start);
        if (end == EngineString::npos)
            end = text.size();
        if (end > start)
            lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}
}

int32_t CacheTimeNow()
{
    return static_cast<int32_t>(std::time(nullptr));
}

bool ReadBundleFolderInfo(std::string_view folder, int32_t* time, BundleMemberNames* names)
{
    EngineString text;
    if (!ReadStringFromFile(&text, AppendPathName(folder, kCacheInfoName)))
        return false;
    const Lines lines = SplitLines(text);
    // The negative mark tells this record from a cache's own, which has the same file name but
    // starts with an expiration time.
    if (lines.empty() || StringToInt(lines[0].c_str()) >= 0)
        return false;
    // Stored before the count is checked: a record of two lines yields its time although the
    // result is false.
    if (time != nullptr && lines.size() > 1)
        *time = StringToInt(lines[1].c_str());
    if (lines.size() < 3)
        return false;
    if (names == nullptr)
        return true;
    const int count = StringToInt(lines[2].c_str());
    const size_t present = lines.size() - 3;
    // A count of 2 with one name line fails; a count of 1 with two takes the first.
    if (present == 0 || count < 0 || static_cast<size_t>(count) > present)
        return false;
    names->assign(lines.begin() + 3, lines.begin() + 3 + count);
    return true;
}

size_t WriteBundleFolderInfo(std::string_view folder, const BundleMemberNames& names, int32_t time)
{
    EngineString text = "-1\n" + IntToString(time) + "\n" + IntToString(static_cast<int>(names.size())) + "\n";
    for (const EngineString& name : names)
        text += name + "\n";
    File file;
    if (!file.Open(AppendPathName(folder, kCacheInfoName), kWritePermission, kRetryOnOpenFail | kSilentReturnOnOpenFail))
        return 0;
    const bool written = file.Write(text.data(), text.size());
    file.Close();
    return written ? text.size() : 0;
}

size_t WriteBundleFolderInfoNow(std::string_view folder, const BundleMemberNames& names)
{
    return WriteBundleFolderInfo(folder, names, CacheTimeNow());
}
