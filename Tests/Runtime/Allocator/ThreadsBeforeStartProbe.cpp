// Engine threads started before the main thread is recorded are never taken for it: they
// neither install the allocators nor take them down when they end, and the main thread starts
// them afterwards as usual. Runs in a process of its own, with nothing started before.
#include <atomic>
#include <cstdio>
#include <cstring>

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
constexpr int kThreads = 8;
std::atomic<int> s_ConsoleWrites{0};
std::atomic<int> s_Allocated{0};

// Counts the console lines.
class ConsoleWriteCounter final : public ILogConsoleHook
{
public:
    int WriteConsole(int, const char*, va_list) override
    {
        s_ConsoleWrites.fetch_add(1);
        return 0;
    }
};

ConsoleWriteCounter s_ConsoleWriteCounter;

void* AllocateAndFree(void*)
{
    for (int i = 0; i < 100; ++i)
    {
        void* block = TAMSO_MALLOC(kMemDefault, 64 + i);
        void* temporary = TAMSO_MALLOC(kMemTempAlloc, 32);
        if (block != nullptr && temporary != nullptr)
            s_Allocated.fetch_add(1);
        TAMSO_FREE(kMemTempAlloc, temporary);
        TAMSO_FREE(kMemDefault, block);
    }
    return nullptr;
}
}

int main()
{
    Seams::Set<ILogConsoleHook>(&s_ConsoleWriteCounter);
    {
        Thread threads[kThreads];
        for (Thread& thread : threads)
            thread.Run(&AllocateAndFree, nullptr);
        for (Thread& thread : threads)
            thread.WaitForExit();
    }
    Seams::Set<ILogConsoleHook>(nullptr);

    int failures = 0;
    const auto check = [&failures](bool holds, const char* what) {
        if (!holds)
        {
            std::printf("FAILED: %s\n", what);
            ++failures;
        }
    };
    MemoryManager& manager = GetMemoryManager();
    check(s_ConsoleWrites.load() == 0, "the threads log nothing");
    check(s_Allocated.load() == kThreads * 100, "every thread's blocks are served");
    check(!manager.AreAllocatorsActive(), "the threads install no allocators");

    Thread::RecordCurrentThreadAsMain();
    Seams::Set<ILogConsoleHook>(&s_ConsoleWriteCounter);
    InitializeMemory();
    Seams::Set<ILogConsoleHook>(nullptr);
    check(s_ConsoleWrites.load() == 0, "the main thread installs the allocators without an error");
    check(manager.AreAllocatorsActive(), "the allocators are active");
    check(std::strcmp(manager.GetAllocator(kMemDefault)->GetName(), "ALLOC_DEFAULT") == 0, "label 0 uses ALLOC_DEFAULT");
    std::printf("threads before start: %s\n", failures == 0 ? "ok" : "failed");
    return failures == 0 ? 0 : 1;
}
