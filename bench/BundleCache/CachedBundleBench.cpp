/*
 * Compares opening a cached bundle, with its checksum pass, to plainly reading the same files, so
 * the gap shows what the record and the checksum add. Both benchmarks share one CachedCopy, which
 * fills a temporary Library folder on first use and removes it at exit. Its checksum and member
 * names are the reference that the timed loops check themselves against.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Files/File.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Files/SystemFolders.h"
#include "Runtime/Streaming/BundleCache.h"
#include "Runtime/Streaming/BundleFolderInfo.h"
#include "Runtime/Streaming/CachedMembersCRC.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace
{
constexpr size_t kBundleSize = 16u << 20;
constexpr int kMemberCount = 4;

// A "Shared" cache in a fresh Library folder holding one cached bundle of four 4 MiB members.
struct CachedCopy
{
    CachedCopy()
    {
        Thread::RecordCurrentThreadAsMain();
        InitializeMemory();
        RunInitializeCallbacks();
        // mkdtemp replaces the six X characters in place, so it needs a writable string and not a
        // literal.
        std::string pattern = (std::filesystem::temp_directory_path() / "tamso-cache-bench-XXXXXX").string();
        library = mkdtemp(pattern.data());
        SetLibraryFolder(library);
        cache.Initialize("Shared", false);
        folder = cache.GetFolderPath(cache.GetFolderName("http://host/bench.tamso3d", 1), true).c_str();
        uint32_t state = 12345;
        // Each member gets a quarter of the bundle: 16777216 / 4 = 4194304 bytes.
        std::vector<uint8_t> bytes(kBundleSize / kMemberCount);
        for (int m = 0; m < kMemberCount; ++m)
        {
            for (uint8_t& byte : bytes)
            {
                // A generator with a fixed seed gives the same bytes on every run. It works modulo
                // 2^32, and the byte is taken from bit 16 up because its low bits repeat after
                // short periods. The state carries over between members, so their contents differ.
                state = state * 1103515245u + 12345u;
                byte = static_cast<uint8_t>(state >> 16);
            }
            names.push_back(("CAB-member" + std::to_string(m)).c_str());
            WriteBytesToFile(bytes.data(), bytes.size(), AppendPathName(folder.c_str(), names.back()));
        }
        WriteBundleFolderInfoNow(folder.c_str(), names);
        cache.AddFolder(folder.c_str(), static_cast<int64_t>(kBundleSize));
        crc = ComputeCachedMembersCRC(folder.c_str(), names);
    }
    ~CachedCopy()
    {
        // The error_code overload reports a failure without throwing, which matters inside a
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(library, ignored);
    }

    std::string library;
    std::string folder;
    BundleCache cache;
    BundleMemberNames names;
    uint32_t crc = 0;
};

// The first caller pays for the setup, before its timed loop begins.
CachedCopy& Copy()
{
    static CachedCopy copy;
    return copy;
}

// What the cached open does before registering the members: the record read, its renewal with
// the cache's order, and the CRC pass through the 64 KiB buffer.
void OpenCachedBundleWithCRC(benchmark::State& state)
{
    CachedCopy& copy = Copy();
    for (auto _ : state)
    {
        BundleMemberNames names;
        if (!ReadBundleFolderInfo(copy.folder, nullptr, &names))
            state.SkipWithError("record");
        // One time value goes to both the record and the cache, so the two agree on when the
        // folder was last used.
        const int32_t now = CacheTimeNow();
        WriteBundleFolderInfo(copy.folder, names, now);
        copy.cache.MarkFolderUsed(copy.folder, now);
        // Uses the names just read, so a wrong record shows up here as well as damaged data.
        if (ComputeCachedMembersCRC(copy.folder, names) != copy.crc)
            state.SkipWithError("crc");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBundleSize));
}

// The member files read with File::Read through a buffer of the same size, nothing else.
void ReadMemberFilesAlone(benchmark::State& state)
{
    CachedCopy& copy = Copy();
    std::vector<uint8_t> buffer(kCachedMembersCRCReadSize);
    for (auto _ : state)
    {
        size_t total = 0;
        for (const EngineString& name : copy.names)
        {
            File file;
            file.Open(AppendPathName(copy.folder.c_str(), name), kReadPermission);
            // A read of 0 bytes ends the file; a shorter last read still counts toward the total.
            while (const size_t got = file.Read(buffer.data(), buffer.size()))
                total += got;
        }
        benchmark::DoNotOptimize(total);
        if (total != kBundleSize)
            state.SkipWithError("short read");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBundleSize));
}
}

BENCHMARK(OpenCachedBundleWithCRC)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadMemberFilesAlone)->Unit(benchmark::kMillisecond);
