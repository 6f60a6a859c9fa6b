// Starts the scripting runtime the way the application does, in a process of its own, and shuts
// it down: tamso_mono_startup_probe <config path> <assembly path>...
// With TAMSO_PROBE_ATTACHED_THREAD set, a thread stays attached to the runtime over the shut-down;
// with TAMSO_PROBE_RUNTIME_THREAD set, a thread the runtime makes runs and ends before it.
#include <dirent.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Mono/Embedding/AttachedScriptingThreads.h"
#include "Runtime/Mono/Embedding/FinalizerCallGate.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/Host/MonoRuntime.h"
#include "Runtime/Threads/Thread.h"

namespace
{
// Whether a thread of this process carries the runtime's finalizer thread's name.
bool FinalizerThreadIsAlive()
{
    DIR* const tasks = opendir("/proc/self/task");
    if (tasks == nullptr)
        return false;
    bool alive = false;
    while (const dirent* entry = readdir(tasks))
    {
        if (entry->d_name[0] == '.')
            continue;
        char name[32] = {};
        if (FILE* comm = std::fopen((std::string("/proc/self/task/") + entry->d_name + "/comm").c_str(), "r"))
        {
            alive = alive || (std::fgets(name, sizeof(name), comm) != nullptr && std::strcmp(name, "Finalizer\n") == 0);
            std::fclose(comm);
        }
    }
    closedir(tasks);
    return alive;
}

std::atomic<bool> s_RuntimeThreadRan{false};

void RunRuntimeThread(void*)
{
    s_RuntimeThreadRan = true;
}
}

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
    // The runtime names its finalizer thread once that thread runs.
    bool finalizerRunning = FinalizerThreadIsAlive();
    for (int wait = 0; wait < 500 && !finalizerRunning; ++wait)
    {
        usleep(10000);
        finalizerRunning = FinalizerThreadIsAlive();
    }
    std::printf("finalizer thread running: %s\n", finalizerRunning ? "yes" : "no");
    std::fflush(stdout);

    std::atomic<int> attachedStage{0};  // 1 attached, 2 may detach
    std::thread attached;
    if (std::getenv("TAMSO_PROBE_ATTACHED_THREAD") != nullptr)
    {
        const ScriptingDomainPtr domain = GetCurrentScriptingDomain();
        attached = std::thread([&attachedStage, domain] {
            const ScriptingThreadAttachment attachment(domain);
            attachedStage = 1;
            while (attachedStage != 2)
                usleep(1000);
        });
        while (attachedStage != 1)
            usleep(1000);
    }
    if (std::getenv("TAMSO_PROBE_RUNTIME_THREAD") != nullptr)
    {
        mono_thread_create(mono_get_root_domain(), reinterpret_cast<void*>(&RunRuntimeThread), nullptr);
        for (int wait = 0; wait < 500 && !s_RuntimeThreadRan; ++wait)
            usleep(10000);
        // Gone from the runtime's threads once its function returned and it left the runtime.
        usleep(100000);
        std::printf("runtime thread ran: %s\n", s_RuntimeThreadRan ? "yes" : "no");
        std::fflush(stdout);
    }
    CleanupMono();
    if (attached.joinable())
    {
        attachedStage = 2;
        attached.join();
    }
    std::printf("finalizer thread ended: %s\n", FinalizerThreadIsAlive() ? "no" : "yes");
    std::printf("runtime shut down: %s\n", IsMonoRuntimeRunning() || GetAssemblySearchPaths() != nullptr ? "no" : "yes");
    std::printf("finalizer calls closed: %s\n", GetFinalizerCallGate().IsClosed() ? "yes" : "no");
    return 0;
}
