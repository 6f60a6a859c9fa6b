#pragma once

#include "Runtime/Mono/Embedding/ScriptingHandles.h"

// The visible length of a managed array that the engine lends out again and again with fewer
// elements than it holds (the audio script buffers). The runtime keeps the length in a word of
// the array's header; where that word lies is found once, by a probe that changes the word of a
// fresh array and asks the runtime's own length accessor, so no header layout is assumed.

// Sets the array's length to length, which is clamped to 0 .. capacity (the elements the array
// was created with); returns the length set, or -1 when the probe found no length word.
int SetScriptingArrayVisibleLength(ScriptingArrayPtr array, int length, int capacity);

// The byte offset of the length word in an array's header, or -1. Runs the probe on first use;
// the calling thread must be attached to the runtime.
int GetScriptingArrayLengthOffset();
