#pragma once

// The scripting runtime's finalizer thread as the engine meets it: it runs managed finalizers
// from the runtime's start until its clean-up stops it and joins it.

// Whether the calling thread is the runtime's finalizer thread.
bool IsFinalizerThread();

// Lets the runtime's clean-up join the finalizer thread as soon as it has ended. Called once, on
// the main thread, right after the runtime started.
void PrepareFinalizerThreadJoin();
