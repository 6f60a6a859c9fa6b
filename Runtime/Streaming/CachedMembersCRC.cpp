/*
 * Runs one CRC over the contents of the listed files as if they were joined end to end, so the
 * order of the names affects the result.
 */
#include "Runtime/Streaming/CachedMembersCRC.h"

#include "Runtime/Files/File.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Streaming/BundleCachePaths.h"
#include "Runtime/Utilities/CRC32.h"
#include "Runtime/Utilities/dynamic_array.h"

uint32_t ComputeCachedMembersCRC(std::string_view folder, const BundleMemberNames& names)
{
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    buffer.resize_uninitialized(kCachedMembersCRCReadSize);
    uint32_t crc = CRC32Begin();
    for (const EngineString& name : names)
    {
        File file;
        // The name check comes first, so a name with a path in it is never opened.
        if (!IsPlainCacheFileName(name) || !file.Open(AppendPathName(folder, name), kReadPermission, kSilentReturnOnOpenFail))
            continue;
        const int64_t length = file.GetSize();
        for (int64_t read = 0; read < length;)
        {
            const size_t got = file.Read(buffer.data(), kCachedMembersCRCReadSize);
            // A file that ends before its reported length would otherwise loop forever.
            if (got == 0)
                break;
            crc = CRC32Update(crc, buffer.data(), got);
            read += static_cast<int64_t>(got);
        }
    }
    return CRC32End(crc);
}
