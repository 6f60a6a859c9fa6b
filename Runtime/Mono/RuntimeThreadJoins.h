#pragma once

// The threads the scripting runtime makes (the finalizer thread, threads scripts start, the
// thread pool's workers) as its clean-up meets them: each one that has ended is joined, and the
// clean-up does not wait for them to park first.

// Called once, on the main thread, right after the runtime started.
void PrepareRuntimeThreadJoins();
