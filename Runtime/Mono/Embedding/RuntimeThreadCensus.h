#pragma once

// The threads the scripting runtime makes after its start-up that still run: threads scripts
// start, the thread pool's workers, threads attached to run managed code, as the runtime tells
// each start and stop. The runtime's own clean-up waits for every one of them to end.

// Called once, on the main thread, right after the runtime started.
void StartRuntimeThreadCensus();
int CountRunningRuntimeThreads();
