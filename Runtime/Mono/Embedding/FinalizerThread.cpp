/*
 * Recognizes the finalizer thread by its pthread name; a failed name lookup counts as no.
 */
#include "Runtime/Mono/Embedding/FinalizerThread.h"

#include <cstring>

bool IsFinalizerThread()
{
    return IsFinalizerThread(pthread_self());
}

bool IsFinalizerThread(pthread_t thread)
{
    char name[16] = {};
    return pthread_getname_np(thread, name, sizeof(name)) == 0 && std::strcmp(name, "Finalizer") == 0;
}
