// The disk cache's record of a cached bundle ("__info") on arbitrary bytes, read from a folder as
// the cache reads it: whatever is accepted with members writes back to a record that reads again
// to the same time and names (a record of no members is one the reader refuses); it must never
// crash or read outside the file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Runtime/Streaming/BundleFolderInfo.h"
#include "Runtime/Utilities/Log.h"
#include "Tests/Support/SilentConsole.h"

namespace
{
const std::string& CacheFolder()
{
    static const std::string folder = [] {
        SilenceConsole();
        char pattern[] = "/tmp/tamso-fuzz-cache-XXXXXX";
        return std::string(mkdtemp(pattern));
    }();
    return folder;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& folder = CacheFolder();
    FILE* const file = std::fopen((folder + "/__info").c_str(), "wb");
    if (file == nullptr)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    int32_t time = 0;
    BundleMemberNames names;
    if (!ReadBundleFolderInfo(folder, &time, &names) || names.empty())
        return 0;
    if (WriteBundleFolderInfo(folder, names, time) == 0)
        return 0;
    int32_t timeAgain = 0;
    BundleMemberNames namesAgain;
    if (!ReadBundleFolderInfo(folder, &timeAgain, &namesAgain) || timeAgain != time || namesAgain != names)
        std::abort();
    return 0;
}
