#include <gtest/gtest.h>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Threads/Thread.h"

#if defined(__SANITIZE_ADDRESS__)
// Out-of-memory paths are tested with impossible sizes: the sanitizer's heap answers them with null.
extern "C" const char* __asan_default_options()
{
    return "allocator_may_return_null=1";
}

// Leaks inside system libraries are suppressed by the project's file, also when a test program
// runs outside CTest.
extern "C" const char* __lsan_default_options()
{
    return "suppressions=" TAMSO_LSAN_SUPPRESSIONS;
}
#endif

int main(int argc, char** argv)
{
    Thread::RecordCurrentThreadAsMain();
    InitializeMemory();
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    CleanupMemory();
    return result;
}
