/*
 * Keeps all vertex streams in one aligned buffer, works out where each channel lies in it, and
 * converts, resizes and serialises the contents. UpdateLayout turns channel masks and formats into
 * stream and channel records and a data size without touching memory; the resize methods call it,
 * then allocate, reallocate or copy. When reading, Transfer checks the stored layout before
 * applying it and the stored size before allocating. A failed read empties the object and leaves a
 * reason for TakeReadFailure. Records, data size and buffer must change together, because channel
 * copies address memory through the records alone.
 */
#include "Runtime/Mesh/VertexData.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Mesh/MeshSerializeTraits.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
// Bytes per component, indexed by a channel's format code.
const int kFormatSizes[4] = {4, 2, 4, 1};
// Each buffer is allocated with this many bytes beyond m_DataSize, which does not count them.
const size_t kSpareBytes = 16;
const size_t kBufferAlignment = 32;

uint32_t AlignTo16(uint32_t value)
{
    // Rounds up to a multiple of 16: 36 becomes 48, while 48 stays 48.
    return (value + 15u) & ~15u;
}

// IEEE 754 binary16 to binary32, exact for zeros, subnormals, infinities and NaNs.
float HalfToFloat(uint16_t half)
{
    const uint32_t sign = static_cast<uint32_t>(half & 0x8000u) << 16;
    // The exponent bias is 15 in a half and 127 in a float, hence the 112 added below: 0x3C00 has
    // exponent 15, which becomes 127 and reads as 1.0.
    const uint32_t exponent = (half >> 10) & 0x1Fu;
    uint32_t mantissa = half & 0x3FFu;
    uint32_t bits;
    if (exponent == 0)
    {
        if (mantissa == 0)
            bits = sign;
        else
        {
            // A subnormal half has no implicit leading bit, so the mantissa is shifted until one
            // appears at bit 10, and each shift lowers the exponent. 113 is the biased exponent of
            // 2^-14. For 0x0001, ten shifts give 103, which is 2^-24.
            uint32_t biased = 113;
            while ((mantissa & 0x400u) == 0)
            {
                mantissa <<= 1;
                --biased;
            }
            bits = sign | biased << 23 | (mantissa & 0x3FFu) << 13;
        }
    }
    else if (exponent == 31)
        bits = sign | 0x7F800000u | mantissa << 13;
    else
        bits = sign | (exponent + 112) << 23 | mantissa << 13;
    float value;
    // Copying the bytes reinterprets the pattern without breaking the aliasing rules a pointer
    // cast would break.
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

float ByteToFloat(uint8_t value)
{
    // Maps 0 to -1 and 255 to 1. No byte gives exactly 0: 127 and 128 land at about -0.004 and
    // 0.004.
    return static_cast<float>(value) / 255.0f * 2.0f - 1.0f;
}

template<size_t Bytes>
void CopyElements(const uint8_t* source, int sourceStride, uint8_t* destination, int destinationStride, uint32_t count)
{
    // Strides are in bytes and may differ between the sides. memcpy needs no alignment, but the
    // two elements must not overlap.
    for (uint32_t i = 0; i < count; ++i, source += sourceStride, destination += destinationStride)
        std::memcpy(destination, source, Bytes);
}

void CopyBytes(const uint8_t* source, int sourceStride, uint8_t* destination, int destinationStride, uint32_t count,
               size_t bytes)
{
    // These sizes get loops whose memcpy length is a compile-time constant; other sizes, such as
    // the 6 bytes of three halves, take the general loop with the same result.
    switch (bytes)
    {
    case 4: CopyElements<4>(source, sourceStride, destination, destinationStride, count); break;
    case 8: CopyElements<8>(source, sourceStride, destination, destinationStride, count); break;
    case 12: CopyElements<12>(source, sourceStride, destination, destinationStride, count); break;
    default:
        for (uint32_t i = 0; i < count; ++i, source += sourceStride, destination += destinationStride)
            std::memcpy(destination, source, bytes);
        break;
    }
}

// Converts the first min(dimensions) components of every vertex and zeroes the rest.
template<class Source, class Convert>
void ConvertToFloats(const uint8_t* source, int sourceStride, int sourceDimension, uint8_t* destination,
                     int destinationStride, int destinationDimension, uint32_t count, Convert convert)
{
    // The local array below holds four floats, so a wider destination has only its first four
    // components written.
    destinationDimension = std::min(destinationDimension, 4);
    const int converted = std::min(sourceDimension, destinationDimension);
    for (uint32_t i = 0; i < count; ++i, source += sourceStride, destination += destinationStride)
    {
        float values[4] = {};
        for (int c = 0; c < converted; ++c)
        {
            Source component;
            // Goes through memcpy because a component may sit at an address not aligned for its
            // type.
            std::memcpy(&component, source + c * sizeof(Source), sizeof(Source));
            values[c] = convert(component);
        }
        std::memcpy(destination, values, static_cast<size_t>(destinationDimension) * sizeof(float));
    }
}

// A layout as the binary read rebuilds it, checked before it is applied.
struct StoredLayout
{
    // The channels to lay out: the union of the stream masks, or the stored current mask when no
    // stream names a channel.
    uint32_t channels;
    StreamsLayout streams;
    ChannelsLayout formats;
};

// Whether the engine writes the channel with that format and dimension in one of its layouts.
bool IsStoredChannelFormat(int channel, const ChannelsLayout::Channel& format)
{
    // Each channel is judged on its own, so a layout that takes one channel's format from one
    // table and another's from a second is accepted.
    for (const ChannelsLayout* layout : {&kChannelsLayoutUncompressed, &kChannelsLayoutHalf, &kChannelsLayoutByte})
    {
        const ChannelsLayout::Channel& known = layout->channels[channel];
        if (known.format == format.format && known.dimension == format.dimension)
            return true;
    }
    return false;
}

// The data size UpdateLayout would give, in 64 bits.
uint64_t ComputeLayoutSize(const StoredLayout& layout, uint32_t vertexCount)
{
    // Must follow the same rules as UpdateLayout, whose 32-bit sums could wrap. With 3 vertices, a
    // first stream of stride 12 ends at 36, the next starts at 48, and with stride 8 it ends at
    // 72.
    uint64_t offset = 0;
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        const uint32_t mask = layout.channels & layout.streams.channelMasks[s];
        if (mask == 0)
            continue;
        uint64_t stride = 0;
        for (int c = 0; c < kShaderChannelCount; ++c)
        {
            // The format indexes the size table unmasked here, so the formats must have passed
            // IsStoredChannelFormat first.
            if (mask & ChannelBit(c))
                stride += static_cast<uint64_t>(kFormatSizes[layout.formats.channels[c].format]) *
                          layout.formats.channels[c].dimension;
        }
        offset = (offset + 15) & ~uint64_t(15);
        offset += stride * vertexCount;
    }
    return offset;
}

// The reason a stored layout cannot be applied, or null.
const char* CheckStoredLayout(const StoredLayout& layout, uint32_t vertexCount)
{
    // Vertices without channels take no bytes, so nothing would bound their count.
    if (vertexCount != 0 && (layout.channels & kVertexChannelsAll) == 0)
        return "its vertices have no channels";
    // Collects the channels of earlier streams, so a channel claimed by two streams is rejected,
    // as is a bit that stands for no known channel.
    uint32_t seen = 0;
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        const uint32_t mask = layout.streams.channelMasks[s];
        if ((mask & ~kVertexChannelsAll) != 0 || (mask & seen) != 0)
            return "its vertex streams do not form a layout the engine stores";
        seen |= mask;
    }
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        if ((layout.channels & ChannelBit(c)) != 0 && !IsStoredChannelFormat(c, layout.formats.channels[c]))
            return "its vertex channel formats are not ones the engine stores";
    }
    // Comes last because the size is only meaningful once the masks and formats have passed.
    if (ComputeLayoutSize(layout, vertexCount) > std::numeric_limits<uint32_t>::max())
        return "its vertex count is too large for its layout";
    return nullptr;
}

// The stored forms of the channel and stream records.
struct ChannelRecord
{
    uint8_t stream = 0;
    uint8_t offset = 0;
    uint8_t format = 0;
    uint8_t dimension = 0;

    static const char* GetTypeString() { return "ChannelInfo"; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(stream, "stream");
        transfer.Transfer(offset, "offset");
        transfer.Transfer(format, "format");
        transfer.Transfer(dimension, "dimension");
    }
};

struct StreamRecord
{
    uint32_t channelMask = 0;
    uint32_t offset = 0;
    // One byte in the stored form; Transfer narrows the stream's stride to it when writing.
    uint8_t stride = 0;
    uint8_t dividerOp = 0;
    uint16_t frequency = 0;

    static const char* GetTypeString() { return "StreamInfo"; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The order of these calls is the stored order of the fields, so rearranging them changes
        // the format.
        transfer.Transfer(channelMask, "channelMask");
        transfer.Transfer(offset, "offset");
        transfer.Transfer(stride, "stride");
        transfer.Transfer(dividerOp, "dividerOp");
        transfer.Transfer(frequency, "frequency");
    }
};
}

// A specialisation cannot sit in the unnamed namespace of the records, and it must be declared
// before Transfer first makes use of the traits.
template<>
struct SerializeTraits<ChannelRecord> : MeshRecordSerializeTraits<ChannelRecord, 4, false> {};
template<>
struct SerializeTraits<StreamRecord> : MeshRecordSerializeTraits<StreamRecord, 12, false> {};

int GetVertexFormatSize(int format)
{
    // The mask keeps the index inside the table for every int, so an unknown code gets some size
    // instead of reading past the end.
    return kFormatSizes[format & 3];
}

VertexData::~VertexData()
{
    FreeBuffer();
}

void VertexData::FreeBuffer()
{
    if (m_Data != nullptr)
        TAMSO_FREE(kMemVertexData, m_Data);
    // Resetting the pointer makes a second call harmless. The records and sizes are left alone, so
    // the caller has to replace them or allocate again.
    m_Data = nullptr;
}

void VertexData::AllocateBuffer()
{
    // Needs m_DataSize to be set already, and overwrites m_Data without freeing it: callers
    // release the old buffer first or keep their own pointer to it.
    const size_t bytes = static_cast<size_t>(m_DataSize) + kSpareBytes;
    m_Data = static_cast<uint8_t*>(TAMSO_MALLOC_ALIGNED(kMemVertexData, bytes, kBufferAlignment));
    std::memset(m_Data, 0, bytes);
}

void VertexData::UpdateLayout(uint32_t channels, uint32_t vertexCount, const StreamsLayout& streams,
                              const ChannelsLayout& formats)
{
    m_CurrentChannels = 0;
    m_VertexCount = vertexCount;
    m_VertexSize = 0;
    uint32_t offset = 0;
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        StreamInfo& stream = m_Streams[s];
        stream = StreamInfo();
        // A requested channel that no stream mask contains is dropped here and does not reach
        // m_CurrentChannels.
        stream.channelMask = channels & streams.channelMasks[s];
        if (stream.channelMask == 0)
            continue;
        m_CurrentChannels |= stream.channelMask;
        uint32_t stride = 0;
        for (int c = 0; c < kShaderChannelCount; ++c)
        {
            if ((stream.channelMask & ChannelBit(c)) == 0)
                continue;
            const ChannelsLayout::Channel& format = formats.channels[c];
            // Channels are packed without gaps in ascending index order, so the stride summed so
            // far is this channel's offset within a vertex.
            m_Channels[c] = ChannelInfo{static_cast<uint8_t>(s), static_cast<uint8_t>(stride), format.format,
                                        format.dimension};
            stride += static_cast<uint32_t>(GetVertexFormatSize(format.format)) * format.dimension;
        }
        stream.stride = stride;
        // Each stream starts on a 16-byte border: after a stream ending at 72 the next begins at
        // 80, leaving an 8-byte gap.
        stream.offset = AlignTo16(offset);
        offset = stream.offset + stride * vertexCount;
        m_VertexSize += stride;
    }
    // Clears the records of channels no longer present, so none keeps a position from the previous
    // layout.
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        if ((m_CurrentChannels & ChannelBit(c)) == 0)
            m_Channels[c] = ChannelInfo();
    }
    m_DataSize = offset;
}

namespace
{
// Vertex counts are not compared, but they show through the stream offsets. A single stream of
// stride 12 matches itself after growing from 3 to 10 vertices; with a second stream behind it,
// that stream moves from 48 to 128 and the records differ.
bool SameRecords(const ChannelInfo* a, const StreamInfo* b, const ChannelInfo* c, const StreamInfo* d)
{
    for (int i = 0; i < kShaderChannelCount; ++i)
    {
        if (a[i].stream != c[i].stream || a[i].offset != c[i].offset || a[i].format != c[i].format ||
            a[i].dimension != c[i].dimension)
            return false;
    }
    for (int i = 0; i < kMaxVertexStreams; ++i)
    {
        if (b[i].channelMask != d[i].channelMask || b[i].offset != d[i].offset || b[i].stride != d[i].stride ||
            b[i].frequency != d[i].frequency || b[i].dividerOp != d[i].dividerOp)
            return false;
    }
    return true;
}
}

void VertexData::Resize(uint32_t vertexCount, uint32_t channels, const StreamsLayout& streams,
                        const ChannelsLayout& formats)
{
    // UpdateLayout overwrites the records in place, so the old ones are saved to find the old
    // vertices afterwards.
    ChannelInfo oldChannels[kShaderChannelCount];
    StreamInfo oldStreams[kMaxVertexStreams];
    std::copy(m_Channels, m_Channels + kShaderChannelCount, oldChannels);
    std::copy(m_Streams, m_Streams + kMaxVertexStreams, oldStreams);
    uint8_t* const oldData = m_Data;
    const uint32_t oldChannelMask = m_CurrentChannels;
    const uint32_t oldVertexCount = m_VertexCount;
    const uint32_t oldDataSize = m_DataSize;

    UpdateLayout(channels, vertexCount, streams, formats);

    // With equal records every kept vertex is already at its right address, so the buffer only has
    // to change its length.
    if (oldData != nullptr && SameRecords(oldChannels, oldStreams, m_Channels, m_Streams))
    {
        const size_t bytes = static_cast<size_t>(m_DataSize) + kSpareBytes;
        m_Data = static_cast<uint8_t*>(TAMSO_REALLOC_ALIGNED(kMemVertexData, oldData, bytes, kBufferAlignment));
        // Reallocation leaves added bytes undefined, so everything from the old end through the
        // new spare bytes is zeroed.
        if (m_DataSize > oldDataSize)
            std::memset(m_Data + oldDataSize, 0, m_DataSize - oldDataSize + kSpareBytes);
        return;
    }
    AllocateBuffer();
    if (oldData == nullptr)
        return;
    // Only channels present in both layouts and vertices within both counts are carried over,
    // converted if the format changed. The rest keeps the zeros from AllocateBuffer, and the old
    // buffer can be freed only after this copy.
    CopyChannels(std::min(vertexCount, oldVertexCount), oldChannelMask & m_CurrentChannels, oldChannels, oldStreams,
                 oldData, m_Channels, m_Streams, m_Data);
    TAMSO_FREE(kMemVertexData, oldData);
}

void VertexData::ResizeForOverwrite(uint32_t vertexCount, uint32_t channels, const StreamsLayout& streams,
                                    const ChannelsLayout& formats)
{
    // Freeing first means the old vertices are gone and both buffers never exist at once. The
    // vertex bytes of the new one are left uninitialised for the caller to fill.
    FreeBuffer();
    UpdateLayout(channels, vertexCount, streams, formats);
    const size_t bytes = static_cast<size_t>(m_DataSize) + kSpareBytes;
    m_Data = static_cast<uint8_t*>(TAMSO_MALLOC_ALIGNED(kMemVertexData, bytes, kBufferAlignment));
    // The streams lie in order, each aligned after the one before it.
    size_t end = 0;
    for (const StreamInfo& stream : m_Streams)
    {
        if (stream.channelMask == 0)
            continue;
        // Zeroes just the alignment gap before the stream, for example bytes 72 to 79. The offset
        // is never below end, and for the first stream the length is 0.
        std::memset(m_Data + end, 0, stream.offset - end);
        end = stream.offset + static_cast<size_t>(stream.stride) * vertexCount;
    }
    // After the last stream, end equals m_DataSize, so this clears the spare bytes.
    std::memset(m_Data + end, 0, bytes - end);
}

void VertexData::Swap(VertexData& other)
{
    // Exchanges the buffer pointers without copying vertices. A member added to the class has to
    // be added here as well, since Clear relies on this method to reset everything.
    std::swap(m_Channels, other.m_Channels);
    std::swap(m_Streams, other.m_Streams);
    std::swap(m_VertexSize, other.m_VertexSize);
    std::swap(m_Data, other.m_Data);
    std::swap(m_CurrentChannels, other.m_CurrentChannels);
    std::swap(m_VertexCount, other.m_VertexCount);
    std::swap(m_DataSize, other.m_DataSize);
    std::swap(m_ReadFailure, other.m_ReadFailure);
}

void VertexData::Clear()
{
    // The temporary takes over the buffer and frees it in its destructor. m_ReadFailure is reset
    // along with the rest.
    VertexData empty;
    Swap(empty);
}

// Walks the mask from bit 0 and copies one channel at a time, using each side's own offsets and
// strides. Both sides must hold every channel in the mask and at least vertexCount vertices.
// Differing formats are converted only from half or byte to float; any other pair logs an error
// and leaves that channel of the destination unchanged.
void VertexData::CopyChannels(uint32_t vertexCount, uint32_t channelMask, const ChannelInfo* sourceChannels,
                              const StreamInfo* sourceStreams, const uint8_t* sourceData,
                              const ChannelInfo* destinationChannels, const StreamInfo* destinationStreams,
                              uint8_t* destinationData)
{
    for (int c = 0; channelMask != 0; ++c, channelMask >>= 1)
    {
        if ((channelMask & 1u) == 0)
            continue;
        const ChannelInfo& from = sourceChannels[c];
        const ChannelInfo& to = destinationChannels[c];
        // The first vertex's value lies at the stream's start plus the channel's offset within a
        // vertex; adding the stride then moves from vertex to vertex.
        const uint8_t* source = sourceData + sourceStreams[from.stream].offset + from.offset;
        const int sourceStride = static_cast<int>(sourceStreams[from.stream].stride);
        uint8_t* destination = destinationData + destinationStreams[to.stream].offset + to.offset;
        const int destinationStride = static_cast<int>(destinationStreams[to.stream].stride);

        if (from.format == to.format)
        {
            // Components a wider destination has beyond the source stay as they were.
            const size_t bytes = static_cast<size_t>(GetVertexFormatSize(from.format)) * std::min(from.dimension, to.dimension);
            CopyBytes(source, sourceStride, destination, destinationStride, vertexCount, bytes);
        }
        else if (from.format == kChannelFormatFloat16 && to.format == kChannelFormatFloat)
            ConvertToFloats<uint16_t>(source, sourceStride, from.dimension, destination, destinationStride,
                                      to.dimension, vertexCount, &HalfToFloat);
        else if (from.format == kChannelFormatByte && to.format == kChannelFormatFloat)
            ConvertToFloats<uint8_t>(source, sourceStride, from.dimension, destination, destinationStride, to.dimension,
                                     vertexCount, &ByteToFloat);
        else
            ErrorString("Unsupported conversion of vertex formats");
    }
}

void VertexData::CopyChannels(uint32_t vertexCount, uint32_t channelMask, const VertexData& source,
                              VertexData& destination)
{
    CopyChannels(vertexCount, channelMask, source.m_Channels, source.m_Streams, source.m_Data, destination.m_Channels,
                 destination.m_Streams, destination.m_Data);
}

// Gives the address a pointer to the channel reaches after stepping over every vertex, meant as a
// stop mark and not as the end of the stream. With stride 24, channel offset 12 and 3 vertices it
// is 84 bytes into a stream that ends at 72. Null if the channel is absent or there is no buffer.
uint8_t* VertexData::GetChannelEnd(int channel) const
{
    const ChannelInfo& info = m_Channels[channel];
    if (info.dimension == 0 || m_Data == nullptr)
        return nullptr;
    const StreamInfo& stream = m_Streams[info.stream];
    return m_Data + stream.offset + info.offset + static_cast<size_t>(m_VertexCount) * stream.stride;
}

// The masks name only channels that are present, so passing the result to Resize together with an
// additional channel would drop that channel.
StreamsLayout VertexData::GetStreamsLayout() const
{
    StreamsLayout layout{};
    for (int s = 0; s < kMaxVertexStreams; ++s)
        layout.channelMasks[s] = m_Streams[s].channelMask;
    return layout;
}

ChannelsLayout VertexData::GetChannelsLayout() const
{
    ChannelsLayout layout{};
    for (int c = 0; c < kShaderChannelCount; ++c)
        layout.channels[c] = {m_Channels[c].format, m_Channels[c].dimension};
    return layout;
}

bool VertexData::ConformsToStreamsLayout(const StreamsLayout& layout) const
{
    // A subset test: each stream may lack channels the layout allows but may hold no others, so
    // vertex data without channels conforms to every layout.
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        if ((m_Streams[s].channelMask & ~layout.channelMasks[s]) != 0)
            return false;
    }
    return true;
}

bool VertexData::ConformsToChannelsLayout(const ChannelsLayout& layout) const
{
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        // Absent channels are not compared, whatever the layout says about them.
        if (m_Channels[c].dimension == 0)
            continue;
        if (m_Channels[c].format != layout.channels[c].format || m_Channels[c].dimension != layout.channels[c].dimension)
            return false;
    }
    return true;
}

uint64_t VertexData::GetLayoutSize() const
{
    // Takes the furthest stream end, computed in 64 bits. m_DataSize can be larger after a read,
    // because Transfer accepts more stored bytes than the layout needs.
    uint64_t end = 0;
    for (const StreamInfo& stream : m_Streams)
    {
        if (stream.channelMask != 0)
            end = std::max(end, static_cast<uint64_t>(stream.offset) + static_cast<uint64_t>(stream.stride) * m_VertexCount);
    }
    return end;
}

const char* VertexData::TakeReadFailure()
{
    // Hands the reason out once; a second call returns null until another read fails.
    return std::exchange(m_ReadFailure, nullptr);
}

template<class TransferFunction>
void VertexData::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_CurrentChannels, "m_CurrentChannels");
    transfer.Transfer(m_VertexCount, "m_VertexCount");

    dynamic_array<ChannelRecord> channels(kMemTempAlloc);
    dynamic_array<StreamRecord> streams(kMemTempAlloc);
    // When writing, the records are copied into their stored forms here; when reading, the arrays
    // stay empty until the transfers below fill them.
    if constexpr (TransferFunction::IsWriting())
    {
        for (const ChannelInfo& info : m_Channels)
            channels.push_back(ChannelRecord{info.stream, info.offset, info.format, info.dimension});
        for (const StreamInfo& info : m_Streams)
            streams.push_back(StreamRecord{info.channelMask, info.offset, static_cast<uint8_t>(info.stride),
                                           info.dividerOp, info.frequency});
    }
    transfer.Transfer(channels, "m_Channels");
    transfer.Transfer(streams, "m_Streams");

    if constexpr (TransferFunction::IsReading())
    {
        // An unexpected number of records is ignored and leaves m_Channels as it was; the check on
        // the layout below still applies.
        if (channels.size() == kShaderChannelCount)
        {
            for (int c = 0; c < kShaderChannelCount; ++c)
                m_Channels[c] = ChannelInfo{channels[c].stream, channels[c].offset, channels[c].format, channels[c].dimension};
        }
        StoredLayout layout{};
        bool anyStream = false;
        if (streams.size() == kMaxVertexStreams)
        {
            for (int s = 0; s < kMaxVertexStreams; ++s)
            {
                layout.streams.channelMasks[s] = streams[s].channelMask;
                anyStream = anyStream || streams[s].channelMask != 0;
            }
        }
        // Stream records that name channels take precedence, and m_CurrentChannels is then ignored
        // in favour of the union of their masks. Otherwise the channels are laid out in a single
        // stream with uncompressed formats.
        if (anyStream)
        {
            for (int c = 0; c < kShaderChannelCount; ++c)
                layout.formats.channels[c] = {m_Channels[c].format, m_Channels[c].dimension};
            for (uint32_t mask : layout.streams.channelMasks)
                layout.channels |= mask;
        }
        else
        {
            layout.channels = m_CurrentChannels & kVertexChannelsAll;
            layout.streams = kStreamsLayoutSingle;
            layout.formats = kChannelsLayoutUncompressed;
        }
        const uint32_t vertexCount = m_VertexCount;
        m_ReadFailure = CheckStoredLayout(layout, vertexCount);
        // Offsets and strides are computed anew from the masks and formats, so the stored ones
        // have no effect. Applying the layout only after the check keeps the 32-bit sums from
        // wrapping.
        if (m_ReadFailure == nullptr)
            UpdateLayout(layout.channels, vertexCount, layout.streams, layout.formats);
    }

    int32_t dataSize = static_cast<int32_t>(m_DataSize);
    transfer.TransferTypelessDataSize(dataSize, "m_DataSize");
    if constexpr (TransferFunction::IsReading())
    {
        FreeBuffer();
        const uint32_t storedSize = static_cast<uint32_t>(dataSize);
        // Extra stored bytes are accepted, missing ones are not: channel access would run past the
        // buffer. The size is compared only if the layout was applied, since the records mean
        // nothing otherwise.
        if (m_ReadFailure == nullptr && storedSize < GetLayoutSize())
            m_ReadFailure = "its vertex data holds fewer bytes than its vertex layout needs";
        if (m_ReadFailure != nullptr)
        {
            // Clear also resets m_ReadFailure, so the reason is held across the call and put back.
            const char* const failure = m_ReadFailure;
            Clear();
            m_ReadFailure = failure;
            transfer.TransferTypelessDataBytes(dataSize, nullptr);
            return;
        }
        // AllocateBuffer takes its length from m_DataSize, so the stored size has to be set first.
        m_DataSize = storedSize;
        AllocateBuffer();
    }
    transfer.TransferTypelessDataBytes(dataSize, m_Data);
}

// The body of Transfer is visible only here, so each transfer type used elsewhere needs an
// instantiation in this list, or linking fails.
template void VertexData::Transfer<StreamedBinaryWrite>(StreamedBinaryWrite&);
template void VertexData::Transfer<StreamedBinaryRead>(StreamedBinaryRead&);
template void VertexData::Transfer<GenerateTypeTree>(GenerateTypeTree&);
