#include "Runtime/Mono/Embedding/RuntimeThreadJoins.h"

#include <mono/metadata/profiler.h>

#include <cstddef>
#include <cstring>

#include "Runtime/Mono/Embedding/MonoIncludes.h"

// Exported by the runtime library without a public declaration.
extern "C" void* mono_thread_info_current_unchecked();

// Why the clean-up needs help. A thread the runtime made is put on the runtime's list of threads
// still to park when it leaves managed code, and taken off it when its native exit adds it to the
// threads to join. Debian's Boehm-collector build of the runtime adds it there through the step
// that does not take it off the first list (only the other collector's build uses the one that
// does), so every runtime thread that ended stays counted: the finalizer thread, which always
// ends in the clean-up, and every thread a script started and a pool worker ended before it. The
// clean-up then waits two seconds for them to park and warns "Waiting on threads to park on
// joinable thread list timed out.", although each of them has ended and is joined.
//
// The runtime tells a profiler that a thread stops before it reads whether the runtime made that
// thread to count it as one to park, and that the thread has stopped after. Between the two every
// stopping thread the runtime made is marked as one it did not make, so it is not counted as one
// to park; the mark is put back when the thread has stopped. Its native exit, which adds it to the
// threads to join only as a thread the runtime made, then does so: the runtime joins it, and so
// does a script's Thread.Join, which otherwise looks for it in a list of native joins that no
// join has made yet ("ghashtable.c: assertion 'hash != NULL' failed"). The mark is a field of the
// runtime's per-thread record that no call exposes; it is touched only on the release whose record
// layout is known, and only where it reads as expected.
namespace
{
constexpr const char* kKnownRelease = "6.8.";
// Where that release's per-thread record holds whether the runtime made the thread, a boolean of
// int size.
constexpr std::size_t kRuntimeThreadMarkOffset = 0x20;

// Null for a thread without a record.
int* RuntimeThreadMark()
{
    char* const record = static_cast<char*>(mono_thread_info_current_unchecked());
    return record != nullptr ? reinterpret_cast<int*>(record + kRuntimeThreadMarkOffset) : nullptr;
}

// Whether this thread's mark was taken off while it stops.
thread_local bool t_MarkTakenOff = false;

void OnThreadStopping(MonoProfiler*, uintptr_t)
{
    int* const mark = RuntimeThreadMark();
    if (mark != nullptr && *mark == 1)
    {
        *mark = 0;
        t_MarkTakenOff = true;
    }
}

void OnThreadStopped(MonoProfiler*, uintptr_t)
{
    int* const mark = RuntimeThreadMark();
    if (t_MarkTakenOff && mark != nullptr)
        *mark = 1;
    t_MarkTakenOff = false;
}
}

bool RuntimeThreadMarkIsKnown(const char* buildInfo, const int* mainThreadMark)
{
    // The mark is read only once the release is known: elsewhere the record may not reach it.
    return buildInfo != nullptr && std::strncmp(buildInfo, kKnownRelease, std::strlen(kKnownRelease)) == 0 &&
           mainThreadMark != nullptr && *mainThreadMark == 0;
}

void PrepareRuntimeThreadJoins()
{
    char* const build = mono_get_runtime_build_info();
    const bool known = RuntimeThreadMarkIsKnown(build, RuntimeThreadMark());
    mono_free(build);
    if (!known)
        return;
    MonoProfilerHandle profiler = mono_profiler_create(nullptr);
    mono_profiler_set_thread_stopping_callback(profiler, &OnThreadStopping);
    mono_profiler_set_thread_stopped_callback(profiler, &OnThreadStopped);
}
