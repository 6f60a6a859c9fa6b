#pragma once

// The threads the scripting runtime makes (the finalizer thread, threads scripts start, the
// thread pool's workers) as its clean-up meets them: each one that has ended is joined, and the
// clean-up does not wait for them to park first.

// Called once, on the main thread, right after the runtime started. On a runtime whose per-thread
// record is not the known one it does nothing, and the runtime's own wait to park stays.
void PrepareRuntimeThreadJoins();

// Whether a runtime of this build text (the runtime's build information, may be null) keeps its
// per-thread mark where the joins write it: its release is the known one and the main thread's
// mark there (null for a thread without a record) says the runtime did not make that thread. The
// mark is read only for the known release.
bool RuntimeThreadMarkIsKnown(const char* buildInfo, const int* mainThreadMark);
