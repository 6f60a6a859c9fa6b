#include "Runtime/GfxDevice/VBO.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"

namespace
{
const int kChannelByteSizes[kShaderChannelCount] = {12, 12, 4, 8, 8, 16};

uint32_t AlignTo16(uint32_t value)
{
    return (value + 15u) & ~15u;
}
}

int GetChannelByteSize(int channel)
{
    return channel >= 0 && channel < kShaderChannelCount ? kChannelByteSizes[channel] : 0;
}

int GetChannelMaskStride(uint32_t channelMask)
{
    int stride = 0;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        if ((channelMask & (1u << channel)) != 0)
            stride += kChannelByteSizes[channel];
    }
    return stride;
}

int GetPrimitiveCount(int indexCount, int topology)
{
    switch (topology)
    {
    case kPrimitiveTriangles: return indexCount / 3;
    case kPrimitiveTriangleStrip: return std::max(indexCount - 2, 0);
    case kPrimitiveQuads: return indexCount / 4 * 2;
    case kPrimitiveLines: return indexCount / 2;
    case kPrimitiveLineStrip: return std::max(indexCount - 1, 0);
    case kPrimitivePoints: return indexCount;
    default: return 0;
    }
}

void ExpandQuadIndices(uint16_t* destination, size_t destinationBytes, const uint16_t* source, int quadCount)
{
    const int quads = std::min(quadCount, static_cast<int>(destinationBytes / 12));
    for (int q = 0; q < quads; ++q, source += 4, destination += 6)
    {
        destination[0] = source[0];
        destination[1] = source[1];
        destination[2] = source[2];
        destination[3] = source[0];
        destination[4] = source[2];
        destination[5] = source[3];
    }
}

VBO::~VBO()
{
    VBOList::Unlink(*this);
}

bool VBO::HasStreamWithMode(int mode) const
{
    for (int stream = 0; stream < kMaxVertexStreams; ++stream)
    {
        if (m_Streams[stream].channelMask != 0 && m_StreamModes[stream] == mode)
            return true;
    }
    return false;
}

VBOList::~VBOList()
{
    while (m_First != nullptr)
        Unlink(*m_First);
}

void VBOList::PushBack(VBO& vbo)
{
    Unlink(vbo);
    vbo.m_List = this;
    vbo.m_Previous = m_Last;
    vbo.m_Next = nullptr;
    if (m_Last != nullptr)
        m_Last->m_Next = &vbo;
    else
        m_First = &vbo;
    m_Last = &vbo;
}

void VBOList::Unlink(VBO& vbo)
{
    VBOList* const list = vbo.m_List;
    if (list == nullptr)
        return;
    if (vbo.m_Previous != nullptr)
        vbo.m_Previous->m_Next = vbo.m_Next;
    else
        list->m_First = vbo.m_Next;
    if (vbo.m_Next != nullptr)
        vbo.m_Next->m_Previous = vbo.m_Previous;
    else
        list->m_Last = vbo.m_Previous;
    vbo.m_Previous = vbo.m_Next = nullptr;
    vbo.m_List = nullptr;
}

BufferedVBO::~BufferedVBO()
{
    FreeSourceCopy();
}

void BufferedVBO::CopyVertexData(const VertexBufferData& data)
{
    std::memcpy(m_Channels, data.channels, sizeof(m_Channels));
    uint32_t size = 0;
    uint32_t offsets[kMaxVertexStreams];
    for (int stream = 0; stream < kMaxVertexStreams; ++stream)
    {
        offsets[stream] = size;
        if (data.streams[stream].channelMask != 0)
            size = AlignTo16(size + data.streams[stream].stride * static_cast<uint32_t>(data.vertexCount));
    }
    if (static_cast<int>(size) != m_SourceSize || m_Source == nullptr)
    {
        FreeSourceCopy();
        if (size > 0)
            m_Source = static_cast<uint8_t*>(TAMSO_MALLOC_ALIGNED(kMemVertexData, size + 16, 32));
    }
    m_SourceSize = static_cast<int>(size);
    m_VertexCount = data.vertexCount;
    for (int stream = 0; stream < kMaxVertexStreams; ++stream)
    {
        const StreamInfo& source = data.streams[stream];
        m_Streams[stream] = source;
        m_Streams[stream].offset = offsets[stream];
        if (source.channelMask == 0 || m_Source == nullptr)
            continue;
        const size_t bytes = size_t(source.stride) * static_cast<size_t>(data.vertexCount);
        const bool inside = data.buffer != nullptr && source.offset + bytes <= static_cast<size_t>(data.bufferSize);
        if (inside)
            std::memcpy(m_Source + offsets[stream], data.buffer + source.offset, bytes);
        else
            std::memset(m_Source + offsets[stream], 0, bytes);
    }
}

void BufferedVBO::FreeSourceCopy()
{
    TAMSO_FREE(kMemVertexData, m_Source);
    m_Source = nullptr;
    m_SourceSize = 0;
}

bool BufferedVBO::MapVertexStream(VertexStreamMapping& out, int stream)
{
    if (m_StreamModes[stream] == kStreamModeStatic || m_Source == nullptr)
        return false;
    out.buffer = m_Source + m_Streams[stream].offset;
    out.channelMask = m_Streams[stream].channelMask;
    out.stride = static_cast<int>(m_Streams[stream].stride);
    out.vertexCount = m_VertexCount;
    m_StreamMapped[stream] = true;
    return true;
}

void BufferedVBO::GetChannelPointers(const void* pointers[kShaderChannelCount], int strides[kShaderChannelCount]) const
{
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        const ChannelInfo& info = m_Channels[channel];
        const StreamInfo& stream = m_Streams[info.stream];
        pointers[channel] = info.IsValid() && m_Source != nullptr ? m_Source + stream.offset + info.offset : nullptr;
        strides[channel] = static_cast<int>(stream.stride);
    }
}

void BufferedVBO::GetChannelOffsets(uintptr_t offsets[kShaderChannelCount], int strides[kShaderChannelCount]) const
{
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        const ChannelInfo& info = m_Channels[channel];
        const StreamInfo& stream = m_Streams[info.stream];
        offsets[channel] = stream.offset + info.offset;
        strides[channel] = static_cast<int>(stream.stride);
    }
}
