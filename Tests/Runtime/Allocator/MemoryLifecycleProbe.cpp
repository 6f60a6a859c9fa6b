// Runs the memory manager through a whole process life in a process of its own: before
// start-up, after it, and after the final clean-up. Prints every failed check; exits 1 on any.
#include <cstdio>
#include <cstring>
#include <dlfcn.h>

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Allocator/MemoryPool.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
// A failed check does not stop the run; it is counted here, and the count decides the exit code.
int s_Failures = 0;
int s_ConsoleWrites = 0;

void Check(bool holds, const char* what)
{
    if (holds)
        return;
    std::printf("FAILED: %s\n", what);
    ++s_Failures;
}

// Counts the console lines.
class ConsoleWriteCounter final : public ILogConsoleHook
{
public:
    // Takes the place of console output while installed. It reads neither the format nor its
    // arguments, since only the number of calls matters.
    int WriteConsole(int, const char*, va_list) override
    {
        ++s_ConsoleWrites;
        return 0;
    }
};

ConsoleWriteCounter s_ConsoleWriteCounter;

// Allocated by a static initializer, before main.
struct EarlyAllocation
{
    // The initializer runs when s_Early is constructed, so operator new has to work before main
    // and before InitializeMemory.
    int* value = new int(7);
};
EarlyAllocation s_Early;

// Every replaceable form of the global operators, resolved at run time: each must be this
// executable's own, though nothing here names most of them.
const char* const kOperatorSymbols[] = {
    "_Znwm", "_Znam", "_ZnwmRKSt9nothrow_t", "_ZnamRKSt9nothrow_t", "_ZnwmSt11align_val_t", "_ZnamSt11align_val_t",
    "_ZnwmSt11align_val_tRKSt9nothrow_t", "_ZnamSt11align_val_tRKSt9nothrow_t", "_ZdlPv", "_ZdaPv",
    "_ZdlPvRKSt9nothrow_t", "_ZdaPvRKSt9nothrow_t", "_ZdlPvm", "_ZdaPvm", "_ZdlPvSt11align_val_t",
    "_ZdaPvSt11align_val_t", "_ZdlPvmSt11align_val_t", "_ZdaPvmSt11align_val_t",
    "_ZdlPvSt11align_val_tRKSt9nothrow_t", "_ZdaPvSt11align_val_tRKSt9nothrow_t",
};

// Looks the symbol up as the dynamic linker would and compares the load base of the module holding
// it with that of this function. A definition found in the C++ runtime library has another base
// and fails, and so does a symbol that is not found.
bool ResolvesIntoThisExecutable(const char* symbol)
{
    void* address = dlsym(RTLD_DEFAULT, symbol);
    Dl_info mine{};
    Dl_info found{};
    return address != nullptr && dladdr(reinterpret_cast<void*>(&ResolvesIntoThisExecutable), &mine) != 0 &&
           dladdr(address, &found) != 0 && mine.dli_fbase == found.dli_fbase;
}

// Compares allocator identity, not names, over the whole label range from 0 up to kMemLabelCount.
bool EveryLabelUses(const MemoryManager& manager, const BaseAllocator* allocator)
{
    for (MemLabelId label = 0; label < kMemLabelCount; ++label)
        if (manager.GetAllocator(label) != allocator)
            return false;
    return true;
}
}

int main()
{
    for (const char* symbol : kOperatorSymbols)
        Check(ResolvesIntoThisExecutable(symbol), symbol);

    MemoryManager& manager = GetMemoryManager();
    BaseAllocator* fallback = manager.GetFallbackAllocator();
    Check(std::strcmp(fallback->GetName(), "ALLOC_FALLBACK") == 0, "the fallback heap's name");
    Check(!manager.AreAllocatorsActive(), "before start-up the allocators are not active");
    Check(EveryLabelUses(manager, fallback), "before start-up every label uses the fallback heap");
    Check(fallback->Contains(s_Early.value), "a static initializer's block comes from the fallback heap");

    // The thread is recorded before InitializeMemory; the checks on an inactive manager must come
    // earlier still.
    Thread::RecordCurrentThreadAsMain();
    InitializeMemory();
    Check(manager.AreAllocatorsActive(), "after start-up the allocators are active");
    Check(std::strcmp(manager.GetAllocator(kMemDefault)->GetName(), "ALLOC_DEFAULT") == 0, "label 0 uses ALLOC_DEFAULT");
    // Read directly before the free, after start-up has made its own allocations, so that the
    // difference of one belongs to that free.
    const size_t fallbackBlocks = fallback->GetNumberOfAllocations();
    // The texture label is wrong on purpose. Before start-up each label led to the fallback heap,
    // so such a block must be found by its owner and not by its label.
    FreeWithLabel(s_Early.value, kMemTexture);
    s_Early.value = nullptr;
    Check(fallback->GetNumberOfAllocations() == fallbackBlocks - 1, "an early block is freed by the fallback heap with any label");

    BaseAllocator* poolAllocator = manager.GetAllocator(kMemPoolAlloc);
    // Taken before the initialize callbacks, so that whatever they allocate under this label has
    // to be gone again after clean-up.
    const size_t poolBytes = poolAllocator->GetAllocatedMemorySize();
    RunInitializeCallbacks();
    MemoryPool* pool = TAMSO_NEW(MemoryPool, kMemPoolAlloc)(false, "probe", 32, 4096, kMemPoolAlloc);
    RegisterMemoryPool(pool);
    // The block is not returned to the pool; clean-up has to free the pool with it still handed
    // out.
    Check(pool->Allocate() != nullptr, "a registered pool hands out blocks");
    RunCleanupCallbacks();
    Check(poolAllocator->GetAllocatedMemorySize() == poolBytes, "registered pools and their registry are freed at clean-up");

    // This block and the next stay live across CleanupMemory, to be freed only once their
    // allocators are no longer active.
    void* late = TAMSO_MALLOC(kMemDefault, 64);
    void* temp = TAMSO_MALLOC(kMemTempAlloc, 64);
    manager.FrameMaintenance(true);
    CleanupMemory();
    Check(!manager.AreAllocatorsActive(), "after clean-up the allocators are not active");
    Check(EveryLabelUses(manager, fallback), "after clean-up every label uses the fallback heap");

    // Installed only now, so the count covers just the two late frees and no output from start-up
    // or clean-up.
    Seams::Set<ILogConsoleHook>(&s_ConsoleWriteCounter);
    FreeWithLabel(late, kMemDefault);
    FreeWithLabel(temp, kMemTempAlloc);
    Seams::Set<ILogConsoleHook>(nullptr);
    Check(s_ConsoleWrites == 0, "after clean-up an unclaimed block is left alone quietly");
    // The global operators must keep working after clean-up, because static destructors and
    // library code can still allocate and free at process exit.
    int* after = new int(3);
    Check(fallback->Contains(after), "after clean-up new is served by the fallback heap");
    delete after;

    std::printf("memory lifecycle: %s\n", s_Failures == 0 ? "ok" : "failed");
    return s_Failures == 0 ? 0 : 1;
}
