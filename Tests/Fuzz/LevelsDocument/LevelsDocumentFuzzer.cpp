// The levels document from arbitrary bytes, read as the game's level builder reads its text asset:
// the bytes up to the first NUL as the asset's text, parsed by the runtime's XML reader and split
// into cells by the game's own reader (Managed/Game/LevelDocument.cs), every level in turn. The
// reader refuses a damaged level with a fault of its own: a managed exception out of it is a fault
// of the reader, and the runtime must never crash, hang or allocate beyond what the bytes can ask for.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/Host/MonoRuntime.h"
#include "Runtime/Mono/Marshalling/ScriptingStrings.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Log.h"
#include "Tests/Support/SilentConsole.h"

// The scripting runtime copies a thread's whole stack, redzones included, when the thread enters
// or leaves the collector-unsafe state; it keeps its own state until the process ends.
extern "C" const char* __asan_default_options()
{
    return "suppressions=" TAMSO_ASAN_SUPPRESSIONS;
}

extern "C" const char* __lsan_default_options()
{
    return TAMSO_LSAN_OPTIONS;
}

namespace
{
MonoMethod* s_ReadEveryLevel = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Thread::RecordCurrentThreadAsMain();
    InitializeMemory();
    SilenceConsole();
    if (!InitializeMonoRuntime({TAMSO_FUZZ_MANAGED_DIR}, TAMSO_FUZZ_MANAGED_DIR))
        std::abort();
    MonoAssembly* const assembly = mono_domain_assembly_open(mono_domain_get(), TAMSO_FUZZ_MANAGED_DIR "/LevelsDocument.dll");
    MonoClass* const probe =
        assembly != nullptr ? mono_class_from_name(mono_assembly_get_image(assembly), "", "LevelsDocumentProbe") : nullptr;
    s_ReadEveryLevel = probe != nullptr ? mono_class_get_method_from_name(probe, "ReadEveryLevel", 1) : nullptr;
    if (s_ReadEveryLevel == nullptr)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // Text that is not UTF-8 reads as empty, as the asset's text does.
    const char* const text = bytes.c_str();
    void* arguments[] = {mono_string_new(mono_domain_get(), IsConvertibleToScriptingString(text, std::strlen(text)) ? text : "")};
    MonoObject* raised = nullptr;
    mono_runtime_invoke(s_ReadEveryLevel, nullptr, arguments, &raised);
    // The reader refuses every fault of the document itself: an exception is its own fault.
    if (raised != nullptr)
        std::abort();
    return 0;
}
