#include <gtest/gtest.h>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Threads/Thread.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>

// Out-of-memory paths are tested with impossible sizes: the sanitizer's heap answers them with null.
// Reports from inside system libraries are suppressed by the project's file.
extern "C" const char* __asan_default_options()
{
    return "allocator_may_return_null=1:suppressions=" TAMSO_ASAN_SUPPRESSIONS;
}

// The leak checker's options (leaks inside system libraries suppressed by the project's file), also
// when a test program runs outside CTest.
extern "C" const char* __lsan_default_options()
{
    return TAMSO_LSAN_OPTIONS;
}

namespace
{
// The GL driver is unloaded when its display is terminated, before the leak check runs; its
// allocations could then not be matched to it. Programs that link EGL keep it loaded.
void KeepGLDriverLoaded()
{
#if defined(TAMSO_GL_DRIVER)
    if (dlopen("libEGL.so.1", RTLD_LAZY | RTLD_NOLOAD) != nullptr)
        dlopen(TAMSO_GL_DRIVER, RTLD_LAZY | RTLD_NODELETE);
#endif
}
}
#else
namespace
{
void KeepGLDriverLoaded() {}
}
#endif

#if defined(__SANITIZE_THREAD__)
// Out-of-memory paths are tested with impossible sizes: the sanitizer's heap answers them with null.
// Races inside system libraries are suppressed by the project's file, also when a test program
// runs outside CTest.
extern "C" const char* __tsan_default_options()
{
    return "allocator_may_return_null=1:suppressions=" TAMSO_TSAN_SUPPRESSIONS;
}
#endif

int main(int argc, char** argv)
{
    KeepGLDriverLoaded();
    Thread::RecordCurrentThreadAsMain();
    InitializeMemory();
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    CleanupMemory();
    return result;
}
