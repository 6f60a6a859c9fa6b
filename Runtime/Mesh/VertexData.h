#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Mesh/MeshSerializeTraits.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

// The vertices of one mesh: up to six channels (ShaderChannel order: position, normal, colour,
// uv, uv2, tangent) laid out in up to four streams inside one owned buffer, each channel with its
// storage format (VertexChannelFormat: float, binary16, packed colour, byte b standing for
// b / 255 * 2 - 1). Streams start on 16-byte boundaries; the buffer is 32-byte aligned, 16 bytes
// longer than the data and allocated under the label VertexData.

inline constexpr uint32_t kVertexChannelsAll = (1u << kShaderChannelCount) - 1;

inline constexpr uint32_t ChannelBit(int channel)
{
    return 1u << channel;
}

// The channels each stream may hold.
struct StreamsLayout
{
    uint32_t channelMasks[kMaxVertexStreams];
};

// Every channel in stream 0.
inline constexpr StreamsLayout kStreamsLayoutSingle = {{kVertexChannelsAll, 0, 0, 0}};
// Position, normal and tangent in stream 0; colour and both uv channels in stream 1.
inline constexpr StreamsLayout kStreamsLayoutSplit = {{0x23, 0x1C, 0, 0}};

// Format and dimension of each channel.
struct ChannelsLayout
{
    struct Channel
    {
        uint8_t format;
        uint8_t dimension;
    };
    Channel channels[kShaderChannelCount];
};

inline constexpr ChannelsLayout kChannelsLayoutUncompressed = {{{kChannelFormatFloat, 3},
                                                                {kChannelFormatFloat, 3},
                                                                {kChannelFormatColor, 1},
                                                                {kChannelFormatFloat, 2},
                                                                {kChannelFormatFloat, 2},
                                                                {kChannelFormatFloat, 4}}};
inline constexpr ChannelsLayout kChannelsLayoutHalf = {{{kChannelFormatFloat, 3},
                                                        {kChannelFormatFloat16, 4},
                                                        {kChannelFormatColor, 1},
                                                        {kChannelFormatFloat16, 2},
                                                        {kChannelFormatFloat16, 2},
                                                        {kChannelFormatFloat16, 4}}};
inline constexpr ChannelsLayout kChannelsLayoutByte = {{{kChannelFormatFloat, 3},
                                                        {kChannelFormatByte, 4},
                                                        {kChannelFormatColor, 1},
                                                        {kChannelFormatFloat16, 2},
                                                        {kChannelFormatFloat16, 2},
                                                        {kChannelFormatByte, 4}}};

// Bytes of one component of a format code 0..3.
int GetVertexFormatSize(int format);

// One channel of all vertices: the first vertex's element and the step to the next.
template<class T>
class StridedIterator
{
public:
    StridedIterator() = default;
    StridedIterator(void* pointer, int stride) : m_Pointer(static_cast<uint8_t*>(pointer)), m_Stride(stride) {}

    T& operator*() const { return *reinterpret_cast<T*>(m_Pointer); }
    T* operator->() const { return reinterpret_cast<T*>(m_Pointer); }
    T& operator[](size_t index) const { return *reinterpret_cast<T*>(m_Pointer + index * m_Stride); }
    StridedIterator& operator++()
    {
        m_Pointer += m_Stride;
        return *this;
    }
    bool operator==(const StridedIterator& other) const { return m_Pointer == other.m_Pointer; }

    // Null when the channel is absent.
    uint8_t* GetPointer() const { return m_Pointer; }
    int GetStride() const { return m_Stride; }

private:
    uint8_t* m_Pointer = nullptr;
    int m_Stride = 0;
};

class VertexData
{
public:
    VertexData() = default;
    ~VertexData();
    VertexData(const VertexData&) = delete;
    VertexData& operator=(const VertexData&) = delete;

    // Recomputes every channel and stream record, the vertex size, the channel mask, the vertex
    // count and the data size for the channels; the buffer is not touched.
    void UpdateLayout(uint32_t channels, uint32_t vertexCount, const StreamsLayout& streams,
                      const ChannelsLayout& formats);
    // Re-lays-out and reallocates, keeping the first min(old, new) vertices of every channel
    // present before and after; the buffer is reused in place when the records did not change.
    // Bytes that receive no vertex data are zero.
    void Resize(uint32_t vertexCount, uint32_t channels, const StreamsLayout& streams, const ChannelsLayout& formats);
    // Re-lays-out into a new buffer for a caller that writes every vertex of every channel: the
    // old vertices are dropped and the channels' bytes are left for the caller; the bytes between
    // streams and the spare ones at the end are zero, as Resize leaves them.
    void ResizeForOverwrite(uint32_t vertexCount, uint32_t channels, const StreamsLayout& streams,
                            const ChannelsLayout& formats);
    // Exchanges every field, the buffer included.
    void Swap(VertexData& other);
    // Back to the default state: no channels, no vertices, no buffer.
    void Clear();

    // Copies or converts the channels of the mask for the first vertexCount vertices: same
    // formats are copied, binary16 and byte components are converted to floats (missing
    // destination components become 0); any other pair logs "Unsupported conversion of vertex
    // formats" and leaves that destination channel untouched.
    static void CopyChannels(uint32_t vertexCount, uint32_t channelMask, const ChannelInfo* sourceChannels,
                             const StreamInfo* sourceStreams, const uint8_t* sourceData,
                             const ChannelInfo* destinationChannels, const StreamInfo* destinationStreams,
                             uint8_t* destinationData);
    static void CopyChannels(uint32_t vertexCount, uint32_t channelMask, const VertexData& source,
                             VertexData& destination);

    // Strided access; the channel is read as its uncompressed format.
    StridedIterator<Vector3f> GetVector3Iterator(int channel) const { return MakeIterator<Vector3f>(channel); }
    StridedIterator<ColorRGBA32> GetColorIterator() const { return MakeIterator<ColorRGBA32>(kShaderChannelColor); }
    StridedIterator<Vector2f> GetUVIterator(int channel) const { return MakeIterator<Vector2f>(channel); }
    StridedIterator<Vector4f> GetTangentIterator() const { return MakeIterator<Vector4f>(kShaderChannelTangent); }
    // The first element plus vertex count times the stride; null for an absent channel.
    uint8_t* GetChannelEnd(int channel) const;

    const ChannelInfo& GetChannel(int channel) const { return m_Channels[channel]; }
    const ChannelInfo* GetChannels() const { return m_Channels; }
    const StreamInfo& GetStream(int stream) const { return m_Streams[stream]; }
    const StreamInfo* GetStreams() const { return m_Streams; }
    uint32_t GetVertexSize() const { return m_VertexSize; }
    uint8_t* GetDataPtr() const { return m_Data; }
    uint32_t GetChannelMask() const { return m_CurrentChannels; }
    uint32_t GetVertexCount() const { return m_VertexCount; }
    uint32_t GetDataSize() const { return m_DataSize; }
    bool HasChannel(int channel) const { return m_Channels[channel].dimension != 0; }

    // The layout of the current records.
    StreamsLayout GetStreamsLayout() const;
    ChannelsLayout GetChannelsLayout() const;
    // Whether every stream's channels lie inside the matching mask of the layout.
    bool ConformsToStreamsLayout(const StreamsLayout& layout) const;
    // Whether every present channel has the layout's format and dimension.
    bool ConformsToChannelsLayout(const ChannelsLayout& layout) const;

    // Binary read, binary write and type tree (the reference walk skips vertex data). Reading
    // rebuilds the layout from the stored masks and formats; stored offsets and strides are never
    // used. Stored data that no layout of the engine describes, or fewer bytes than the layout
    // needs, leave the vertex data empty and are reported through TakeReadFailure.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static const char* GetTypeString() { return "VertexData"; }

    // Why the last binary read dropped the stored vertices (null when it did not); clears it.
    const char* TakeReadFailure();

private:
    template<class T>
    StridedIterator<T> MakeIterator(int channel) const
    {
        const ChannelInfo& info = m_Channels[channel];
        if (info.dimension == 0 || m_Data == nullptr)
            return StridedIterator<T>();
        const StreamInfo& stream = m_Streams[info.stream];
        return StridedIterator<T>(m_Data + stream.offset + info.offset, static_cast<int>(stream.stride));
    }

    void FreeBuffer();
    void AllocateBuffer();
    // The bytes the records need: the end of the last stream, in 64 bits.
    uint64_t GetLayoutSize() const;

    ChannelInfo m_Channels[kShaderChannelCount];
    StreamInfo m_Streams[kMaxVertexStreams];
    uint32_t m_VertexSize = 0;
    uint8_t* m_Data = nullptr;
    uint32_t m_CurrentChannels = 0;
    uint32_t m_VertexCount = 0;
    uint32_t m_DataSize = 0;
    const char* m_ReadFailure = nullptr;
};

template<>
struct SerializeTraits<VertexData> : MeshRecordSerializeTraits<VertexData, 28, false> {};
