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
// thread. At that moment every stopping thread the runtime made is marked as one it did not make:
// it is not counted as one to park, and its native exit adds it to the threads to join all the
// same, which the clean-up joins at once. The mark is a field of the runtime's per-thread record
// that no call exposes; it is touched only on the release whose record layout is known, and only
// where it reads as expected.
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

void OnThreadStopping(MonoProfiler*, uintptr_t)
{
    int* const mark = RuntimeThreadMark();
    if (mark != nullptr && *mark == 1)
        *mark = 0;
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
    if (known)
        mono_profiler_set_thread_stopping_callback(mono_profiler_create(nullptr), &OnThreadStopping);
}
