#include "Bindings/Graphics/Shaders/ComputeBufferCalls.h"

#include <algorithm>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Mono/Marshalling/ScriptRecordOwner.h"
#include "Runtime/Mono/Marshalling/ScriptingArrays.h"
#include "Runtime/Mono/Marshalling/ScriptingExceptions.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"
#include "Runtime/Shaders/ComputeBuffer.h"
#include "Runtime/Threads/Thread.h"

namespace
{
ComputeBuffer* NativeBuffer(ScriptingObjectPtr managed)
{
    return ScriptingObjectRecord<ComputeBuffer>(managed);
}

typedef LabelledScriptRecord<ComputeBuffer, kMemGfxDevice> ScriptBufferRecord;

size_t ArrayBytes(ScriptingArrayPtr data, int elementSize)
{
    const int length = GetScriptingArraySize(data);
    if (length == 0)
        return 0;
    return ScriptArrayTransferBytes(static_cast<size_t>(length), elementSize, GetScriptingArrayElementSize(data));
}
}

ComputeBuffer& ComputeBufferOfManaged(ScriptingObjectPtr managed)
{
    ComputeBuffer* const buffer = NativeBuffer(managed);
    if (buffer == nullptr)
        RaiseNullExceptionEmpty();
    return *buffer;
}

size_t ScriptArrayTransferBytes(size_t length, int elementSize, int realElementSize)
{
    if (elementSize <= 0 || realElementSize <= 0)
        return 0;
    return length * static_cast<size_t>(std::min(elementSize, realElementSize));
}

void InitComputeBuffer(ScriptingObjectPtr self, int count, int stride, ComputeBufferTypeFlags typeFlags)
{
    ScriptBufferRecord::Give(self, TAMSO_NEW_OWNED(ComputeBuffer, kMemGfxDevice)(count, stride, typeFlags));
}

void DestroyComputeBuffer(ScriptingObjectPtr self)
{
    ScriptBufferRecord::Owned buffer = ScriptBufferRecord::Take(self);
    if (buffer != nullptr && !Thread::CurrentThreadIsMainThread())
        ComputeBuffer::QueueRelease(buffer.release());
}

int ComputeBufferCount(ScriptingObjectPtr self)
{
    return ComputeBufferOfManaged(self).GetCount();
}

int ComputeBufferStride(ScriptingObjectPtr self)
{
    return ComputeBufferOfManaged(self).GetStride();
}

void SetComputeBufferData(ScriptingObjectPtr self, ScriptingArrayPtr data, int elementSize)
{
    ComputeBuffer& buffer = ComputeBufferOfManaged(self);
    const size_t bytes = ArrayBytes(data, elementSize);
    if (bytes != 0)
        buffer.SetData(GetScriptingArrayElementAddress(data, 0, 1), bytes);
}

void GetComputeBufferData(ScriptingObjectPtr self, ScriptingArrayPtr data, int elementSize)
{
    ComputeBuffer& buffer = ComputeBufferOfManaged(self);
    const size_t bytes = ArrayBytes(data, elementSize);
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
