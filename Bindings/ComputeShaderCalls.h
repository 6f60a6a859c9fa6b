#pragma once

#include "Runtime/Mono/ScriptingBindings.h"

class ComputeShader;
class Texture;
struct Vector4f;

// The bodies of the compute-buffer and compute-shader internal calls. The managed ComputeBuffer
// keeps the native buffer's address in its first field, zero without one.

// Makes the native buffer and its device buffer and stores its address in the managed object.
void InitComputeBuffer(ScriptingObjectPtr self, int count, int stride, int typeFlags);
// Releases the native buffer; nothing for a null object or one without a buffer.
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

// The bytes a script's array gives: length × elementSize, limited to what the array's elements
// really take; 0 for a negative element size.
size_t ScriptArrayTransferBytes(size_t length, int elementSize, int realElementSize);

// Parameter names are turned into shader property names.
int FindComputeKernel(ComputeShader& shader, const ScriptingStringArg& name);
void SetComputeFloat(ComputeShader& shader, const ScriptingStringArg& name, float value);
void SetComputeInt(ComputeShader& shader, const ScriptingStringArg& name, int value);
void SetComputeVector(ComputeShader& shader, const ScriptingStringArg& name, const Vector4f& value);
void SetComputeFloats(ComputeShader& shader, const ScriptingStringArg& name, const ScriptingArrayArg<float>& values);
void SetComputeInts(ComputeShader& shader, const ScriptingStringArg& name, const ScriptingArrayArg<int>& values);
// A missing texture raises the empty null-reference exception.
void SetComputeTexture(ComputeShader& shader, int kernel, const ScriptingStringArg& name, const ScriptingObjectArg<Texture>& texture);
// A null buffer or one without a native buffer raises the empty null-reference exception.
void SetComputeBuffer(ComputeShader& shader, int kernel, const ScriptingStringArg& name, ScriptingObjectPtr buffer);
