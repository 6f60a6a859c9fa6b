#include "Runtime/Mono/Embedding/FinalizerThread.h"

#include <pthread.h>

#include <cstring>

bool IsFinalizerThread()
{
    char name[16] = {};
    return pthread_getname_np(pthread_self(), name, sizeof(name)) == 0 && std::strcmp(name, "Finalizer") == 0;
}
