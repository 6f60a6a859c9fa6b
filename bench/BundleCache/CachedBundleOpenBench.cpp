// The whole cached open of a 16 MiB bundle, as a cached download runs it: the record read and
// renewed, the CRC pass over the four member files, the members registered with the persistent
// manager under shared locks, the bundle object read from the first member on the loading thread
// and handed out on the main thread (both halves on this thread); then the bundle unloaded again, so that the next open
// registers afresh. Beside it, the same member files read with File::Read alone.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Files/File.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Files/SystemFolders.h"
#include "Runtime/Loading/AssetBundle.h"
#include "Runtime/Loading/CachedAssetBundleOpen.h"
#include "Runtime/Loading/CachingManager.h"
#include "Runtime/Loading/PreloadData.h"
#include "Runtime/Scene/TextAsset.h"
#include "Runtime/Serialize/Files/PathNamePersistentManager.h"
#include "Runtime/Serialize/Files/SerializedFileWriter.h"
#include "Runtime/Streaming/BundleCachePaths.h"
#include "Runtime/Streaming/BundleFolderInfo.h"
#include "Runtime/Streaming/CachedMembersCRC.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace
{
constexpr size_t kBundleSize = 16u << 20;
constexpr int kMemberCount = 4;
constexpr char kURL[] = "http://host/registered.tamso3d";
constexpr int kVersion = 1;

// One member: a serialized file holding a text of a quarter of the bundle, the first one also
// the bundle object.
std::vector<uint8_t> MemberBytes(int member, uint32_t& state)
{
    SerializedFileWriter writer;
    AssetBundle* bundle = nullptr;
    int localID = 1;
    if (member == 0)
    {
        bundle = static_cast<AssetBundle*>(Object::Produce(ClassID(AssetBundle), 0, kMemBaseObject, kCreateObjectDefault));
        writer.AddObject(*bundle, localID++);
    }
    std::string text(kBundleSize / kMemberCount, ' ');
    for (char& c : text)
    {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>('a' + (state >> 16) % 26);
    }
    TextAsset& asset = *static_cast<TextAsset*>(Object::Produce(ClassID(TextAsset), 0, kMemBaseObject, kCreateObjectDefault));
    asset.Reset();
    asset.SetScript(TextAsset::ScriptString(text.data(), text.size()), true);
    writer.AddObject(asset, localID);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    writer.WriteToMemory(bytes);
    DestroyAndDeleteObject(&asset);
    if (bundle != nullptr)
        DestroyAndDeleteObject(bundle);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// A fresh Library folder whose "Shared" cache holds the cached copy of the bundle.
struct RegisteredCopy
{
    RegisteredCopy()
    {
        Thread::RecordCurrentThreadAsMain();
        InitializeMemory();
        RunInitializeCallbacks();
        RegisterAllClasses();
        RegisterClassImplementation<TextAsset>();
        RegisterAssetBundleClass();
        RegisterPreloadDataClass();
        Object::InitializeClassRegistry();
        Object::CallInitializeClassCallbacks();
        Object::CallPostInitializeClassCallbacks();
        CreatePathNamePersistentManager();
        std::string pattern = (std::filesystem::temp_directory_path() / "tamso-open-bench-XXXXXX").string();
        library = mkdtemp(pattern.data());
        SetLibraryFolder(library);
        CachingManager& manager = GetCachingManager();
        while (!manager.IsReady())
            Thread::Sleep(0.001);
        folder = manager.GetBundleFolder(kURL, kVersion).c_str();
        std::filesystem::create_directories(folder);
        uint32_t state = 12345;
        for (int m = 0; m < kMemberCount; ++m)
        {
            const std::vector<uint8_t> bytes = MemberBytes(m, state);
            names.push_back(("CAB-registered" + std::to_string(m)).c_str());
            WriteBytesToFile(bytes.data(), bytes.size(), AppendPathName(folder.c_str(), names.back()));
            size += bytes.size();
        }
        WriteBundleFolderInfo(folder, names, CacheTimeNow());
        crc = ComputeCachedMembersCRC(folder, names);
    }
    ~RegisteredCopy()
    {
        DestroyCachingManager();
        std::error_code ignored;
        std::filesystem::remove_all(library, ignored);
    }

    std::string library;
    std::string folder;
    BundleMemberNames names;
    size_t size = 0;
    uint32_t crc = 0;
};

RegisteredCopy& Copy()
{
    static RegisteredCopy copy;
    return copy;
}

void OpenCachedBundleThroughRegistration(benchmark::State& state)
{
    RegisteredCopy& copy = Copy();
    for (auto _ : state)
    {
        // Both halves run here, one after the other, without the loading queue's polling.
        CachedAssetBundleOpen* const open = TAMSO_NEW(CachedAssetBundleOpen, kMemAsyncOperation)(kURL, kVersion, copy.crc);
        open->Perform();
        open->IntegrateMainThread();
        Object* const bundle = open->GetResult() != 0 ? Object::IDToPointer(open->GetResult()) : nullptr;
        const bool opened = bundle != nullptr && open->GetError().empty();
        open->Release();
        if (!opened)
        {
            state.SkipWithError("open");
            break;
        }
        UnloadAssetBundle(*static_cast<AssetBundle*>(bundle), true);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * copy.size));
}

void ReadRegisteredMembersAlone(benchmark::State& state)
{
    RegisteredCopy& copy = Copy();
    std::vector<uint8_t> buffer(kCachedMembersCRCReadSize);
    for (auto _ : state)
    {
        size_t total = 0;
        for (const EngineString& name : copy.names)
        {
            File file;
            file.Open(AppendPathName(copy.folder.c_str(), name), kReadPermission);
            while (const size_t got = file.Read(buffer.data(), buffer.size()))
                total += got;
        }
        benchmark::DoNotOptimize(total);
        if (total != copy.size)
            state.SkipWithError("short read");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * copy.size));
}
}

BENCHMARK(OpenCachedBundleThroughRegistration)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadRegisteredMembersAlone)->Unit(benchmark::kMillisecond);
