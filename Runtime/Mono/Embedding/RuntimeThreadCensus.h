#pragma once

// The threads the scripting runtime makes after its start-up that still run: threads scripts
// start, the thread pool's workers, threads attached to run managed code, as the runtime tells
// each start and stop. The runtime's own clean-up waits for every one of them to end. The
// finalizer thread, which the runtime starts at its start-up but which may first run after it,
// is not counted: the clean-up itself stops it.

// Called once, on the main thread, right after the runtime started.
void StartRuntimeThreadCensus();
int CountRunningRuntimeThreads();
