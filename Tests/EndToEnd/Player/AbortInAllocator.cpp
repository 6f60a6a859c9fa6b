// Loaded into a player run by LD_PRELOAD: once the file TAMSO_ABORT_WHEN_FILE names exists, a
// thread of its own aborts while it holds the C library allocator's lock, as a heap check that
// fails inside malloc does. The allocator's statistics are printed to the standard error with that
// lock held; a standard error whose writes abort ends them there.
#include <malloc.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace
{
ssize_t AbortOnWrite(void*, const char*, size_t)
{
    std::abort();
}

void* AbortInAllocatorWhenAsked(void* file)
{
    struct stat info;
    while (stat(static_cast<const char*>(file), &info) != 0)
        usleep(10000);
    cookie_io_functions_t functions = {};
    functions.write = &AbortOnWrite;
    FILE* const aborting = fopencookie(nullptr, "w", functions);
    if (aborting == nullptr)
        return nullptr;
    setvbuf(aborting, nullptr, _IONBF, 0);
    stderr = aborting;
    malloc_stats();
    return nullptr;
}

[[gnu::constructor]] void StartTheAbortingThread()
{
    char* const file = std::getenv("TAMSO_ABORT_WHEN_FILE");
    pthread_t thread;
    if (file != nullptr && pthread_create(&thread, nullptr, &AbortInAllocatorWhenAsked, file) == 0)
        pthread_detach(thread);
}
}
