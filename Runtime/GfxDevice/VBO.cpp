/*
 * Holds the shared base of vertex buffers: channel layout tables, index arithmetic, the intrusive
 * buffer list and the CPU copy of vertex data. An upload goes through BufferVertexData, which
 * packs the accepted streams into one block and rewrites their offsets to match. Mapping and the
 * channel pointer getters then resolve against that block, so they need an upload first and fail
 * once FreeSourceCopy has run. List membership lives in the buffers themselves, and the
 * destructors of both buffer and list unlink, so either may die first.
 */
#include "Runtime/GfxDevice/VBO.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"

namespace
{
const int kChannelByteSizes[kShaderChannelCount] = {12, 12, 4, 8, 8, 16};

uint32_t AlignTo16(uint32_t value)
{
    // Adding 15 and clearing the low four bits rounds up: 20 becomes 32, while 32 stays 32.
    return (value + 15u) & ~15u;
}
}

int GetDefaultChannelByteSize(int channel)
{
    return channel >= 0 && channel < kShaderChannelCount ? kChannelByteSizes[channel] : 0;
}

int GetDefaultChannelFormat(int channel)
{
    return channel == kShaderChannelColor ? kChannelFormatColor : kChannelFormatFloat;
}

int GetDefaultChannelDimension(int channel)
{
    static const int kDimensions[kShaderChannelCount] = {3, 3, 1, 2, 2, 4};
    return channel >= 0 && channel < kShaderChannelCount ? kDimensions[channel] : 0;
}

int GetChannelMaskStride(uint32_t channelMask)
{
    // Mask 5 selects channels 0 and 2, giving 12 + 4 = 16 bytes; bits above the last channel add
    // nothing.
    int stride = 0;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        if ((channelMask & (1u << channel)) != 0)
            stride += kChannelByteSizes[channel];
    }
    return stride;
}

int GetPrimitiveCount(int indexCount, GfxPrimitiveType topology)
{
    switch (topology)
    {
    case kPrimitiveTriangles: return indexCount / 3;
    case kPrimitiveTriangleStrip: return std::max(indexCount - 2, 0);
    // The division comes first so that only whole quads count: 10 indices hold 2 quads, hence 4
    // triangles.
    case kPrimitiveQuads: return indexCount / 4 * 2;
    case kPrimitiveLines: return indexCount / 2;
    case kPrimitiveLineStrip: return std::max(indexCount - 1, 0);
    case kPrimitivePoints: return indexCount;
    default: return 0;
    }
}

uint16_t* ConvertQuadsToTriangles(uint16_t* destination, size_t destinationBytes, const uint16_t* source,
                                  int quadCount)
{
    // One quad becomes six 16-bit indices, or 12 bytes, so a destination of 30 bytes takes 2 quads
    // and the rest are dropped.
    const int quads = std::min(quadCount, static_cast<int>(destinationBytes / 12));
    for (int q = 0; q < quads; ++q, source += 4, destination += 6)
    {
        destination[0] = source[0];
        destination[1] = source[1];
        destination[2] = source[2];
        // The second triangle starts again at the first corner and shares the diagonal, which
        // keeps both triangles in the quad's winding order.
        destination[3] = source[0];
        destination[4] = source[2];
        destination[5] = source[3];
    }
    return destination;
}

VBO::~VBO()
{
    // Without this the list and the neighbours would keep pointers to a destroyed buffer.
    VBOList::Unlink(*this);
}

bool VBO::HasStreamWithMode(VertexStreamMode mode) const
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
    // Each Unlink advances m_First, so the loop ends with an empty list, and buffers that outlive
    // it no longer point to it.
    while (m_First != nullptr)
        Unlink(*m_First);
}

void VBOList::PushBack(VBO& vbo)
{
    // A buffer has a single pair of links, so it must leave its present list first; pushing it
    // again onto the same list moves it to the end.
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
    // A buffer with no previous neighbour is the head, so the list's own pointer moves instead;
    // the tail is handled the same way below.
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

void BufferedVBO::BufferAllVertexData(const VertexBufferData& data)
{
    const bool all[3] = {true, true, true};
    BufferVertexData(data, all);
}

void BufferedVBO::BufferVertexData(const VertexBufferData& data, const bool acceptModes[3])
{
    std::memcpy(m_Channels, data.channels, sizeof(m_Channels));
    uint32_t size = 0;
    bool accepted[kMaxVertexStreams];
    for (int stream = 0; stream < kMaxVertexStreams; ++stream)
    {
        const StreamInfo& source = data.streams[stream];
        // The clamp also keeps the index within the three entries of acceptModes.
        const int mode = m_StreamModes[stream] <= kStreamModeStreamed ? int(m_StreamModes[stream]) : int(kStreamModeDynamic);
        accepted[stream] = acceptModes[mode] && source.channelMask != 0;
        m_Streams[stream] = accepted[stream] ? source : StreamInfo();
        if (!accepted[stream])
            continue;
        // Offsets now refer to the packed copy. With 10 vertices and strides of 12 and 8, the
        // first stream fills bytes 0 to 119, the second starts at 128, and the size rounds up from
        // 208 to 208.
        m_Streams[stream].offset = size;
        size = AlignTo16(size + source.stride * static_cast<uint32_t>(data.vertexCount));
    }
    // The extra 16 bytes also give an upload without accepted streams a block, so a null m_Source
    // means a failed allocation or a freed copy, not empty data.
    const int allocation = static_cast<int>(size) + 16;
    // An upload of the same total size reuses the block and avoids a free and a new allocation.
    if (allocation != m_AllocatedSize || m_Source == nullptr)
    {
        FreeSourceCopy();
        m_Source = static_cast<uint8_t*>(TAMSO_MALLOC_ALIGNED(kMemVertexData, size_t(allocation), 32));
        m_AllocatedSize = m_Source != nullptr ? allocation : 0;
    }
    m_SourceSize = static_cast<int>(size);
    m_VertexCount = data.vertexCount;
    if (m_Source == nullptr)
        return;
    for (int stream = 0; stream < kMaxVertexStreams; ++stream)
    {
        if (!accepted[stream])
            continue;
        // The read offset must come from the caller's layout, since m_Streams already holds the
        // packed one.
        const StreamInfo& source = data.streams[stream];
        const size_t bytes = size_t(source.stride) * static_cast<size_t>(data.vertexCount);
        uint8_t* const destination = m_Source + m_Streams[stream].offset;
        // A stream that claims more than the buffer holds is copied as zeros.
        const bool inside = data.buffer != nullptr && source.offset + bytes <= static_cast<size_t>(data.bufferSize);
        if (inside)
            std::memcpy(destination, data.buffer + source.offset, bytes);
        else
            std::memset(destination, 0, bytes);
    }
}

// Stream layout and vertex count stay as they were; only the block and its sizes are reset, which
// makes a repeated call harmless.
void BufferedVBO::FreeSourceCopy()
{
    TAMSO_FREE(kMemVertexData, m_Source);
    m_Source = nullptr;
    m_SourceSize = 0;
    m_AllocatedSize = 0;
}

bool BufferedVBO::MapVertexStream(VertexStreamMapping& out, int stream)
{
    if (m_StreamModes[stream] == kStreamModeStatic || m_Source == nullptr)
        return false;
    // The pointer leads straight into the CPU copy, so it goes stale when a later upload
    // reallocates the block or the copy is freed.
    out.buffer = m_Source + m_Streams[stream].offset;
    out.channelMask = m_Streams[stream].channelMask;
    out.stride = static_cast<int>(m_Streams[stream].stride);
    out.vertexCount = m_VertexCount;
    m_StreamMapped[stream] = true;
    return true;
}

const void* BufferedVBO::GetChannelDataPointer(int channel, int& stride) const
{
    const ChannelInfo& info = m_Channels[channel];
    if (!info.IsValid() || m_Source == nullptr)
    {
        stride = 0;
        return nullptr;
    }
    const StreamInfo& stream = m_Streams[info.stream];
    stride = static_cast<int>(stream.stride);
    return m_Source + stream.offset + info.offset;
}

void BufferedVBO::GetChannelDataPointers(const void* pointers[kShaderChannelCount],
                                         int strides[kShaderChannelCount]) const
{
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
        pointers[channel] = GetChannelDataPointer(channel, strides[channel]);
}

void BufferedVBO::GetChannelOffsetsAndStrides(uintptr_t offsets[kShaderChannelCount],
                                              int strides[kShaderChannelCount]) const
{
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        const ChannelInfo& info = m_Channels[channel];
        const StreamInfo& stream = m_Streams[info.stream];
        // Being relative to the start of the data, these values need no CPU copy and stay
        // available after it is freed.
        offsets[channel] = stream.offset + info.offset;
        strides[channel] = static_cast<int>(stream.stride);
    }
}
