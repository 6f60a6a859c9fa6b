#include <gtest/gtest.h>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Threads/Thread.h"

#if defined(__SANITIZE_ADDRESS__)
// Out-of-memory paths are tested with impossible sizes: the sanitizer's heap answers them with null.
extern "C" const char* __asan_default_options()
{
    return "allocator_may_return_null=1";
}

// The scripting runtime keeps its own bookkeeping until the process ends.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libmonoboehm-2.0.so\n"
           "leak:libmono-2.0.so\n";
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
