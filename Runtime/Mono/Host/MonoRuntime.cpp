#include "Runtime/Mono/Host/MonoRuntime.h"

#include <signal.h>
#include <sys/stat.h>

#include <cstdlib>

#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Mono/Embedding/AttachedScriptingThreads.h"
#include "Runtime/Mono/Embedding/FinalizerCallGate.h"
#include "Runtime/Mono/Embedding/FinalizerThread.h"
#include "Runtime/Mono/Embedding/ManagedStaticAreas.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/Embedding/MonoRuntimeAdditions.h"
#include "Runtime/Mono/Embedding/RuntimeThreadCensus.h"
#include "Runtime/Mono/Embedding/RuntimeThreadJoins.h"
#include "Runtime/Mono/Embedding/SystemNativeLibraries.h"
#include "Runtime/Mono/Host/MonoScriptingHost.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Log.h"

namespace
{
const char* const kRootDomainName = "Tamso Root Domain";
const char* const kRuntimeVersion = "v2.0.50727";
// How long the shut-down waits, at most, for threads the runtime made to leave it: 100 ms.
constexpr int kLeavingThreadPolls = 20;
constexpr double kLeavingThreadPollSeconds = 0.005;

enum class RuntimeState
{
    kNotStarted,
    kRunning,
    kShutDown
};

OwnedPtr<AssemblySearchPathList, kMemMono> s_SearchPaths;
RuntimeState s_State = RuntimeState::kNotStarted;

// The runtime's last step for an exception nothing caught, once the unhandled-exception event
// has run: the main thread ends the process at once through the crash path, and so does the
// finalizer thread, which the runtime cannot do without; another thread is reported and ends by
// itself, the process going on.
void EndThreadOfUncaughtException(MonoObject* exception, void*)
{
    if (Thread::CurrentThreadIsMainThread() || IsFinalizerThread())
        std::abort();
    ErrorString("A script thread ended with an exception nothing caught:");
    mono_print_unhandled_exception(exception);
    mono_thread_exit();
}

// The runtime passes a fault outside managed code on to the handler in place before it started,
// the crash reporter, which records it and ends the process at once. Its own crash dump forks to
// summarize the threads, and hangs for good when the fault came with the C library's allocator
// lock held, as a heap check failing inside malloc does. Chaining calls a previous handler as a
// function: SIGQUIT, which a shell leaves ignored for its background jobs, gets its default back
// first, so that it still only dumps the threads.
void PassNativeFaultsToThePreviousHandlers()
{
    struct sigaction quit = {};
    if (sigaction(SIGQUIT, nullptr, &quit) == 0 && (quit.sa_flags & SA_SIGINFO) == 0 && quit.sa_handler == SIG_IGN)
        signal(SIGQUIT, SIG_DFL);
    mono_set_signal_chaining(1);
}

bool IsRegularFile(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Debian's runtime ends the process when it cannot load the core library during JIT start-up;
// looking where it looks first keeps that failure a false result for the caller.
bool CoreLibraryIsReachable(const std::vector<std::string>& assemblyPaths)
{
    for (const std::string& path : assemblyPaths)
    {
        if (IsRegularFile(path + "/mscorlib.dll"))
            return true;
    }
    return IsRegularFile(assemblyPaths.front() + "/mono/4.5/mscorlib.dll");
}

mono_bool PlatformImageCallback(const char* imageName)
{
    return IsPlatformAssembly(imageName);
}
}

std::string JoinAssemblySearchPaths(const std::vector<std::string>& paths)
{
    std::string joined;
    for (size_t i = 0; i < paths.size(); ++i)
    {
        if (i != 0)
            joined += ':';
        joined += paths[i];
    }
    return joined;
}

bool InitializeMonoRuntime(const std::vector<std::string>& assemblyPaths, const std::string& configPath)
{
    if (s_State != RuntimeState::kNotStarted)
    {
        ErrorString("The scripting runtime starts once per process");
        return false;
    }
    if (assemblyPaths.empty())
    {
        ErrorString("The scripting runtime needs at least one assembly path");
        return false;
    }

    s_SearchPaths = TAMSO_NEW_OWNED(AssemblySearchPathList, kMemMono)();
    for (size_t i = 0; i < assemblyPaths.size(); ++i)
        PrintConsole("Mono path[%d] = '%s'\n", static_cast<int>(i), assemblyPaths[i].c_str());
    PrintConsole("Mono config path = '%s'\n", configPath.c_str());

    mono_set_dirs(assemblyPaths.front().c_str(), configPath.c_str());
    mono_set_assemblies_path(JoinAssemblySearchPaths(assemblyPaths).c_str());
    for (const std::string& path : assemblyPaths)
        s_SearchPaths->emplace_back(path.data(), path.size());

    mono_config_parse(nullptr);
    MapSystemNativeLibraries();
    mono_set_defaults(0, mono_parse_default_optimizations(kScriptingOptimizationOptions));
    // Symbol files beside the assemblies give managed stack traces their file and line.
    mono_debug_init(MONO_DEBUG_FORMAT_MONO);

    if (!CoreLibraryIsReachable(assemblyPaths))
    {
        ErrorString("The assembly mscorlib.dll was not found in the assembly paths");
        return false;
    }
    // Internal calls make managed objects while they run, so a collection may start inside one;
    // the runtime's default hybrid suspension counts such calls as blocking and aborts there.
    // Threads are suspended by signal instead, unless the environment already chose a policy.
    setenv("MONO_THREADS_SUSPEND", "preemptive", 0);
    // The collector marks on the collecting thread and one helper. By default it starts a helper
    // per processor, and on a script heap of a few megabytes waking them all for each collection
    // costs more than the shared marking saves: scripts that make large arrays every frame (mesh
    // channels, pixels) spent a third of their time there. The environment may choose otherwise.
    setenv("GC_MARKERS", "2", 0);
    // The collector's heap starts at 16 MB. From its default start of under a megabyte it grows only
    // when a collection frees too little, and it collects after every third of the heap allocated:
    // a script heap of a few hundred kilobytes live collected after every 250 KB, so scripts that
    // build a few record or vertex arrays collected on nearly every call, each time marking the
    // whole live heap again. The environment may choose otherwise.
    setenv("GC_INITIAL_HEAP_SIZE", "16777216", 0);
    // The heap walk of unused-asset collection needs every static area the runtime makes.
    ManagedStaticAreas::StartTracking();
    PassNativeFaultsToThePreviousHandlers();
    MonoDomain* domain = mono_jit_init_version(kRootDomainName, kRuntimeVersion);
    if (domain == nullptr)
    {
        ManagedStaticAreas::StopTracking();
        return false;
    }
    s_State = RuntimeState::kRunning;

    mono_thread_set_main(mono_thread_current());
    PrepareRuntimeThreadJoins();
    StartRuntimeThreadCensus();
    // The legacy unhandled-exception policy has no exported setter in Debian's runtime; every
    // engine call into managed code catches its exceptions itself, and an exception nothing
    // caught ends only the script thread it escaped from (the main thread's takes the crash path).
    mono_install_unhandled_exception_hook(&EndThreadOfUncaughtException, nullptr);
    RegisterRuntimeAdditionInternalCalls();
    InstallMonoScriptingHost();
    return true;
}

void CleanupMono()
{
    if (s_State != RuntimeState::kRunning)
        return;
    // The finalizer thread goes on running; from here on its calls leave the engine alone.
    GetFinalizerCallGate().Close();
    UninstallMonoScriptingHost();
    mono_runtime_set_shutting_down();
    // The record serves the heap walk of a running runtime; the clean-up below gives up the
    // runtime's profiler calls.
    ManagedStaticAreas::StopTracking();
    // Marking the runtime's threads as shutting down, cleaning up its thread pool and suspending
    // the other managed threads have no exported calls in Debian's runtime: the JIT clean-up
    // performs them itself. It stops the finalizer thread and joins it, but first waits for every
    // other thread the runtime made to end: for ever for a thread of a script that goes on, or
    // one the engine has not detached. While such a thread runs, every managed thread other than
    // the main and finalizer threads is abandoned instead: the clean-up is left to the end of the
    // process, which ends them all.
    // A thread that has just ended may still be leaving the runtime: it is given a moment.
    for (int poll = 0; poll < kLeavingThreadPolls && CountRunningRuntimeThreads() != 0; ++poll)
        Thread::Sleep(kLeavingThreadPollSeconds);
    if (CountAttachedScriptingThreads() != 0)
        ErrorString("Threads attached to the scripting runtime still run: its clean-up is left to the end of the process");
    else if (CountRunningRuntimeThreads() == 0)
        mono_jit_cleanup(mono_get_root_domain());
    s_SearchPaths.reset();
    s_State = RuntimeState::kShutDown;
}

bool IsMonoRuntimeRunning()
{
    return s_State == RuntimeState::kRunning;
}

void ApplyScriptingRuntimeSettings()
{
    mono_security_set_core_clr_platform_callback(&PlatformImageCallback);
    // The runtime's own security mode is "none" from the start; Debian's runtime exports no
    // setter for it.
    mono_tamso_set_security_mode(0);
    mono_tamso_set_socket_security_enabled(false);
}

const AssemblySearchPathList* GetAssemblySearchPaths()
{
    return s_SearchPaths.get();
}
