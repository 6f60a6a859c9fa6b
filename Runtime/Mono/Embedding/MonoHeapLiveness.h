#pragma once

#include "Runtime/Mono/Embedding/MonoIncludes.h"

// The stop-the-world reachability walk over the managed heap: finds the objects of a filter class
// (or its subclasses) that static fields, or roots named by the caller, still reach through any
// chain of managed objects, and hands them to a callback in batches of 1 to 64, each object once
// per walk, in the order the walk reached them. It frees nothing.
//
// From begin to end the collector's lock is held and every other thread of the runtime is
// stopped; calls between them run on the same thread. The callback runs in that window: it must
// not allocate managed objects, load classes or wait for another thread.
extern "C" {
typedef struct TamsoLivenessState TamsoLivenessState;
typedef void (*TamsoLivenessCallback)(MonoObject** objects, int count, void* userData);

// No filter reports everything the walk reaches.
TamsoLivenessState* mono_tamso_liveness_begin(MonoClass* filter, int expectedCount, TamsoLivenessCallback callback,
                                              void* userData);
// Walks from every static field that may hold references: of every class the runtime made
// static storage for (closed generic types included), the core library's aside, and the
// thread-static and context-static fields of every thread, the core library's included. The
// latter are scanned word by word; a word that is the address of a managed object counts as a
// reference. Needs ManagedStaticAreas tracking from before the runtime started.
void mono_tamso_liveness_from_statics(TamsoLivenessState* state);
// Walks from one object; the root itself is scanned, not reported.
void mono_tamso_liveness_from_root(MonoObject* root, TamsoLivenessState* state);
// Restarts the world and frees the state.
void mono_tamso_liveness_end(TamsoLivenessState* state);
}
