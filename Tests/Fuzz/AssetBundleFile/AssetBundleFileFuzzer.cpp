// Opens arbitrary bytes as an uncompressed bundle file: the header, the level table, the
// directory and the member files are checked, and a bundle that opens is unloaded with its
// objects. It must never crash nor allocate beyond what the file's size allows.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Files/File.h"
#include "Runtime/Loading/AssetBundle.h"
#include "Runtime/Loading/AssetBundleLoading.h"
#include "Runtime/Serialize/Files/PathNamePersistentManager.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/Log.h"
#include "Tests/Support/SilentConsole.h"

namespace
{
std::string s_Path;

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Thread::RecordCurrentThreadAsMain();
    InitializeMemory();
    SilenceConsole();
    RunInitializeCallbacks();
    RegisterAssetBundleClass();
    RegisterAllClasses();
    Object::InitializeClassRegistry();
    CreatePathNamePersistentManager();
    s_Path = "/tmp/tamso-fuzz-bundle-" + std::to_string(getpid());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!WriteBytesToFile(data, size, s_Path))
        return 0;
    if (AssetBundle* bundle = LoadAssetBundleFromFile(s_Path.c_str()))
        UnloadAssetBundle(*bundle, true);
    std::remove(s_Path.c_str());
    return 0;
}
