#include "Runtime/Loading/Services/ScreenshotRequest.h"

#include <algorithm>

#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Files/SystemFolders.h"
#include "Runtime/Utilities/Log.h"

namespace
{
constexpr int kMostSuperSize = 16;

ScreenshotRequest s_Pending;

// Whether the name, taken below a folder, names a file inside it.
bool StaysInsideFolder(std::string_view name)
{
    if (name.empty() || name.front() == '/')
        return false;
    size_t start = 0;
    while (start <= name.size())
    {
        const size_t end = std::min(name.find('/', start), name.size());
        if (name.substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return name.back() != '/';
}
}

bool RequestScreenshot(std::string_view fileName, int superSize)
{
    const EngineString documents = GetDocumentsFolder();
    if (documents.empty() || !StaysInsideFolder(fileName))
    {
        ErrorString(("The screenshot '" + EngineString(fileName.data(), fileName.size()) +
                     "' is not saved: its file must lie inside the documents folder")
                        .c_str());
        return false;
    }
    // The documents folder a device always has is made here on its first use; folders inside it
    // are the script's own to make.
    if (!CreateDirectoryRecursive(documents))
        ErrorString(("The documents folder '" + documents + "' could not be made").c_str());
    s_Pending.path = AppendPathName(documents, fileName);
    s_Pending.superSize = std::clamp(superSize, 0, kMostSuperSize);
    return true;
}

bool IsScreenshotPending()
{
    return !s_Pending.path.empty();
}

const ScreenshotRequest& GetPendingScreenshot()
{
    return s_Pending;
}

void ClearPendingScreenshot()
{
    s_Pending = ScreenshotRequest();
}
