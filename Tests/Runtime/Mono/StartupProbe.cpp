// Starts the scripting runtime the way the application does, in a process of its own:
// tamso_mono_startup_probe <config path> <assembly path>...
#include <cstdio>
#include <string>
#include <vector>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Mono/FinalizerCallGate.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Threads/Thread.h"

int main(int argc, char** argv)
{
    Thread::RecordCurrentThreadAsMain();
    InitializeMemory();
    if (argc < 3)
        return 2;
    const std::vector<std::string> paths(argv + 2, argv + argc);
    if (!InitializeMonoRuntime(paths, argv[1]))
    {
        std::printf("mono intialization failed\n");
        return 1;
    }
    std::printf("runtime running\n");
    CleanupMono();
    std::printf("runtime shut down: %s\n", IsMonoRuntimeRunning() || GetAssemblySearchPaths() != nullptr ? "no" : "yes");
    std::printf("finalizer calls closed: %s\n", GetFinalizerCallGate().IsClosed() ? "yes" : "no");
    return 0;
}
