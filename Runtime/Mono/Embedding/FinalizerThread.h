#pragma once

#include <pthread.h>

// The scripting runtime's finalizer thread as the engine meets it: it runs managed finalizers
// from the runtime's start until its clean-up stops it and joins it.

// Whether the calling thread is the runtime's finalizer thread.
bool IsFinalizerThread();
// Whether a running thread of this process is the runtime's finalizer thread, once that thread
// has named itself.
bool IsFinalizerThread(pthread_t thread);
