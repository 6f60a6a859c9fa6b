#include "Runtime/Shaders/ComputeBuffer.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
List<ComputeBuffer>& AllBuffers()
{
    static List<ComputeBuffer> s_Buffers;
    return s_Buffers;
}

struct ReleaseQueue
{
    std::mutex mutex;
    std::vector<ComputeBuffer*> buffers;
};

ReleaseQueue& QueuedReleases()
{
    static ReleaseQueue s_Queue;
    return s_Queue;
}
}

ComputeBuffer::ComputeBuffer(int count, int stride, ComputeBufferTypeFlags typeFlags)
    : m_Count(count), m_Stride(stride), m_TypeFlags(static_cast<uint32_t>(typeFlags))
{
    AllBuffers().PushBack(m_Node);
    if (!IsGfxDeviceAvailable())
        return;
    GfxDevice& device = GetGfxDevice();
    m_BufferID = device.AllocateComputeBufferID();
    device.CreateComputeBuffer(m_BufferID, count, stride, m_TypeFlags);
}

ComputeBuffer::~ComputeBuffer()
{
    if (m_BufferID != 0 && IsGfxDeviceAvailable())
    {
        GfxDevice& device = GetGfxDevice();
        device.DestroyComputeBuffer(m_BufferID);
        device.FreeComputeBufferID(m_BufferID);
    }
}

size_t ComputeBuffer::TransferSize(size_t byteCount) const
{
    if (m_Count <= 0 || m_Stride <= 0)
        return 0;
    const size_t stride = static_cast<size_t>(m_Stride);
    const size_t size = std::min(byteCount, static_cast<size_t>(m_Count) * stride);
    return size - size % stride;
}

void ComputeBuffer::SetData(const void* data, size_t byteCount)
{
    const size_t size = TransferSize(byteCount);
    if (m_BufferID != 0 && size != 0)
        GetGfxDevice().SetComputeBufferData(m_BufferID, data, size);
}

void ComputeBuffer::GetData(void* destination, size_t byteCount)
{
    const size_t size = TransferSize(byteCount);
    if (m_BufferID != 0 && size != 0)
        GetGfxDevice().GetComputeBufferData(m_BufferID, destination, size);
}

void ComputeBuffer::CopyCount(const ComputeBuffer& source, const ComputeBuffer& destination, uint32_t destinationOffset)
{
    if (source.m_BufferID == 0 || destination.m_BufferID == 0 || !source.HasCounter())
        return;
    GetGfxDevice().CopyComputeBufferCount(source.m_BufferID, destination.m_BufferID, destinationOffset);
}

const List<ComputeBuffer>& ComputeBuffer::GetAllBuffers()
{
    return AllBuffers();
}

void ComputeBuffer::QueueRelease(ComputeBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    ReleaseQueue& queue = QueuedReleases();
    const std::lock_guard<std::mutex> lock(queue.mutex);
    queue.buffers.push_back(buffer);
}

void ComputeBuffer::ReleaseQueued()
{
    std::vector<ComputeBuffer*> released;
    {
        ReleaseQueue& queue = QueuedReleases();
        const std::lock_guard<std::mutex> lock(queue.mutex);
        released.swap(queue.buffers);
    }
    for (ComputeBuffer* buffer : released)
        TAMSO_DELETE(buffer, kMemGfxDevice);
}

size_t ComputeBuffer::GetQueuedReleaseCount()
{
    ReleaseQueue& queue = QueuedReleases();
    const std::lock_guard<std::mutex> lock(queue.mutex);
    return queue.buffers.size();
}
