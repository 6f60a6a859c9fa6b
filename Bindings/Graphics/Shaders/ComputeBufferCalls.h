#pragma once

#include <cstddef>

#include "Runtime/BaseClasses/ScriptingTypes.h"
#include "Runtime/Shaders/ComputeBuffer.h"

// Hand-written bodies of the internal calls of Bindings/Graphics/Shaders/ComputeBuffer.bindings. The
// managed ComputeBuffer keeps the native buffer's address in its first field, zero without one.

// Makes the native buffer and its device buffer and stores its address in the managed object.
void InitComputeBuffer(ScriptingObjectPtr self, int count, int stride, ComputeBufferTypeFlags typeFlags);
// Takes the native buffer from the managed object and releases it; nothing for a null object or
// one without a buffer. Off the main thread (the collector's finalizers) the buffer is queued
// for the main thread to release.
void DestroyComputeBuffer(ScriptingObjectPtr self);
// Raise the empty null-reference exception without a native buffer.
int ComputeBufferCount(ScriptingObjectPtr self);
int ComputeBufferStride(ScriptingObjectPtr self);
// The data of the array from its start, its length times elementSize bytes, but never more than
// the array holds nor more than the buffer's count × stride, in whole strides.
void SetComputeBufferData(ScriptingObjectPtr self, ScriptingArrayPtr data, int elementSize);
void GetComputeBufferData(ScriptingObjectPtr self, ScriptingArrayPtr data, int elementSize);
// Nothing unless both have native buffers.
void CopyComputeBufferCount(ScriptingObjectPtr source, ScriptingObjectPtr destination, int destinationOffset);

// The native buffer of a managed ComputeBuffer; a null object or one without a buffer raises the
// empty null-reference exception.
ComputeBuffer& ComputeBufferOfManaged(ScriptingObjectPtr managed);

// The bytes a script's array gives: length × elementSize, limited to what the array's elements
// really take; 0 for a negative element size.
size_t ScriptArrayTransferBytes(size_t length, int elementSize, int realElementSize);
