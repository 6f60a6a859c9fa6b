/*
 * Carries script calls to compute buffers and compute shaders. A managed buffer object holds a
 * pointer to its native buffer: the init call stores it, the destroy call deletes and clears it,
 * and the calls in between read it back, so init has to come first. Array transfers work out a
 * byte count before they touch the array's memory, and shader parameters are addressed by property
 * names built from the script's strings.
 */
#include "Bindings/ComputeShaderCalls.h"

#include <algorithm>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Shaders/ComputeBuffer.h"
#include "Runtime/Shaders/ComputeShader.h"
#include "Runtime/Textures/Texture.h"

namespace
{
ComputeBuffer* NativeBuffer(ScriptingObjectPtr managed)
{
    return ScriptingObjectRecord<ComputeBuffer>(managed);
}

void SetNativeBuffer(ScriptingObjectPtr managed, ComputeBuffer* buffer)
{
    SetScriptingObjectRecord(managed, buffer);
}

// Turns an absent native buffer into a script exception, so that callers can use the reference
// without a check of their own. The raise has to leave the function, as the pointer is
// dereferenced right after it.
ComputeBuffer& NativeBufferOrRaise(ScriptingObjectPtr managed)
{
    ComputeBuffer* const buffer = NativeBuffer(managed);
    if (buffer == nullptr)
        RaiseNullExceptionEmpty();
    return *buffer;
}

FastPropertyName PropertyName(const char* name)
{
    FastPropertyName property;
    property.Init(name);
    return property;
}

size_t ArrayBytes(ScriptingArrayPtr data, int elementSize)
{
    const int length = GetScriptingArraySize(data);
    // An empty array is answered before its element size is asked for; the callers take 0 as
    // nothing to transfer.
    if (length == 0)
        return 0;
    return ScriptArrayTransferBytes(static_cast<size_t>(length), elementSize, GetScriptingArrayElementSize(data));
}
}

size_t ScriptArrayTransferBytes(size_t length, int elementSize, int realElementSize)
{
    // Sizes of zero or less are turned away before the cast to size_t, where a negative one would
    // become a huge count.
    if (elementSize <= 0 || realElementSize <= 0)
        return 0;
    // The smaller size wins, so the count cannot exceed what the array holds: 10 elements with an
    // elementSize of 16 but a real size of 12 give 120 bytes, not 160.
    return length * static_cast<size_t>(std::min(elementSize, realElementSize));
}

void InitComputeBuffer(ScriptingObjectPtr self, int count, int stride, int typeFlags)
{
    // The buffer is allocated under kMemGfxDevice and belongs to the managed object from here on;
    // DestroyComputeBuffer has to release it under the same label.
    SetNativeBuffer(self, TAMSO_NEW(ComputeBuffer, kMemGfxDevice)(count, stride, static_cast<uint32_t>(typeFlags)));
}

void DestroyComputeBuffer(ScriptingObjectPtr self)
{
    ComputeBuffer* const buffer = NativeBuffer(self);
    if (buffer == nullptr)
        return;
    TAMSO_DELETE(buffer, kMemGfxDevice);
    // Clearing the stored pointer makes a second destroy do nothing, and makes later count, stride
    // and data calls raise instead of reaching freed memory.
    SetNativeBuffer(self, nullptr);
}

int ComputeBufferCount(ScriptingObjectPtr self)
{
    return NativeBufferOrRaise(self).GetCount();
}

int ComputeBufferStride(ScriptingObjectPtr self)
{
    return NativeBufferOrRaise(self).GetStride();
}

void SetComputeBufferData(ScriptingObjectPtr self, ScriptingArrayPtr data, int elementSize)
{
    ComputeBuffer& buffer = NativeBufferOrRaise(self);
    const size_t bytes = ArrayBytes(data, elementSize);
    // The element address is taken only when there are bytes to move, since an empty array has no
    // element 0.
    if (bytes != 0)
        buffer.SetData(GetScriptingArrayElementAddress(data, 0, 1), bytes);
}

void GetComputeBufferData(ScriptingObjectPtr self, ScriptingArrayPtr data, int elementSize)
{
    ComputeBuffer& buffer = NativeBufferOrRaise(self);
    const size_t bytes = ArrayBytes(data, elementSize);
    // Here the script's array is the destination, so the limited byte count is what keeps the
    // write inside it.
    if (bytes != 0)
        buffer.GetData(GetScriptingArrayElementAddress(data, 0, 1), bytes);
}

void CopyComputeBufferCount(ScriptingObjectPtr source, ScriptingObjectPtr destination, int destinationOffset)
{
    const ComputeBuffer* const from = NativeBuffer(source);
    const ComputeBuffer* const to = NativeBuffer(destination);
    if (from != nullptr && to != nullptr)
        ComputeBuffer::CopyCount(*from, *to, static_cast<uint32_t>(destinationOffset));
}

int FindComputeKernel(ComputeShader& shader, const ScriptingStringArg& name)
{
    return shader.FindKernel(PropertyName(name));
}

void SetComputeFloat(ComputeShader& shader, const ScriptingStringArg& name, float value)
{
    shader.SetValueParam(PropertyName(name), sizeof(value), &value);
}

void SetComputeInt(ComputeShader& shader, const ScriptingStringArg& name, int value)
{
    shader.SetValueParam(PropertyName(name), sizeof(value), &value);
}

void SetComputeVector(ComputeShader& shader, const ScriptingStringArg& name, const Vector4f& value)
{
    // Copying into a plain array fixes the order x, y, z, w and the size of 16 bytes, whatever the
    // layout of Vector4f.
    const float components[4] = {value.x, value.y, value.z, value.w};
    shader.SetValueParam(PropertyName(name), sizeof(components), components);
}

void SetComputeFloats(ComputeShader& shader, const ScriptingStringArg& name, const ScriptingArrayArg<float>& values)
{
    // The size is given in bytes, not elements: three floats pass 12.
    shader.SetValueParam(PropertyName(name), values.size() * sizeof(float), values.data());
}

void SetComputeInts(ComputeShader& shader, const ScriptingStringArg& name, const ScriptingArrayArg<int>& values)
{
    shader.SetValueParam(PropertyName(name), values.size() * sizeof(int), values.data());
}

void SetComputeTexture(ComputeShader& shader, int kernel, const ScriptingStringArg& name, const ScriptingObjectArg<Texture>& texture)
{
    // The texture is resolved before the shader is touched, so a missing one raises with the
    // shader's bindings unchanged.
    const TextureID textureID = texture.GetOrThrow().GetTextureID();
    shader.SetTexture(kernel, PropertyName(name), textureID);
}

void SetComputeBuffer(ComputeShader& shader, int kernel, const ScriptingStringArg& name, ScriptingObjectPtr buffer)
{
    // The shader receives the buffer's ID rather than its pointer, and a missing buffer raises
    // before anything is bound.
    const int bufferID = NativeBufferOrRaise(buffer).GetBufferID();
    shader.SetBuffer(kernel, PropertyName(name), bufferID);
}
