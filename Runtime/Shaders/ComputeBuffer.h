#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Scene/IntrusiveList.h"

// The type flags of a compute buffer; append and counter buffers carry a counter. Any set of bits a
// script passes is kept as it is.
enum ComputeBufferTypeFlags : int
{
    kComputeBufferDefault = 0,
    kComputeBufferRaw = 1,
    kComputeBufferAppend = 2,
    kComputeBufferCounter = 4,
    kComputeBufferDrawIndirect = 256
};

// A buffer of elements for the device's compute programs: the element count, the stride in
// bytes, the type flags and the device buffer made for it. Every live buffer is on one
// process-wide list. Main thread only.
class ComputeBuffer
{
public:
    // Makes the device buffer when there is a device.
    ComputeBuffer(int count, int stride, ComputeBufferTypeFlags typeFlags);
    // Releases the device buffer.
    ~ComputeBuffer();
    ComputeBuffer(const ComputeBuffer&) = delete;
    ComputeBuffer& operator=(const ComputeBuffer&) = delete;

    int GetCount() const { return m_Count; }
    int GetStride() const { return m_Stride; }
    uint32_t GetTypeFlags() const { return m_TypeFlags; }
    // 0 without a device buffer.
    int GetBufferID() const { return m_BufferID; }
    bool HasCounter() const { return (m_TypeFlags & (kComputeBufferAppend | kComputeBufferCounter)) != 0; }

    // The bytes a transfer of byteCount bytes moves: at most count × stride, in whole strides.
    size_t TransferSize(size_t byteCount) const;
    // Nothing without a device buffer or for no whole stride.
    void SetData(const void* data, size_t byteCount);
    void GetData(void* destination, size_t byteCount);
    // Copies the source's counter into the destination at the byte offset, when both have device
    // buffers and the source has a counter.
    static void CopyCount(const ComputeBuffer& source, const ComputeBuffer& destination, uint32_t destinationOffset);

    static const List<ComputeBuffer>& GetAllBuffers();

    // Buffers whose managed owner was collected reach the engine on the collector's thread,
    // where neither the device nor the list of buffers may be touched: they wait here, from any
    // thread, until the main thread deletes them once a frame and at shut-down.
    static void QueueRelease(ComputeBuffer* buffer);
    // Main thread only; deletes every queued buffer.
    static void ReleaseQueued();
    static size_t GetQueuedReleaseCount();

private:
    ListNode<ComputeBuffer> m_Node{this};
    int m_Count;
    int m_Stride;
    uint32_t m_TypeFlags;
    int m_BufferID = 0;
};
