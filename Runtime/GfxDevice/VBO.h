#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/GfxDevice/VertexChannelBindings.h"

// The channel binding of a shader pass: target mask of vertex inputs (bit 1 position, 2 colour,
// 3 normal, 5..12 texture coordinates 0..7), source mask of shader channels, and per input the
// shader channel that feeds it.
typedef VertexChannelBindings ChannelAssigns;

// How indices form primitives. Stored topologies are ints, so other numbers pass and draw nothing.
enum GfxPrimitiveType : int
{
    kPrimitiveTriangles = 0,
    kPrimitiveTriangleStrip = 1,
    kPrimitiveQuads = 2,
    kPrimitiveLines = 3,
    kPrimitiveLineStrip = 4,
    kPrimitivePoints = 5
};

enum VertexChannelFormat
{
    kChannelFormatFloat = 0,
    kChannelFormatFloat16 = 1,
    kChannelFormatColor = 2,  // four bytes
    kChannelFormatByte = 3
};

enum VertexStreamMode : uint8_t
{
    kStreamModeStatic = 0,
    kStreamModeDynamic = 1,  // rewritten now and then
    kStreamModeStreamed = 2  // rewritten every frame
};

enum
{
    kMaxVertexStreams = 4
};

// The layout of a channel where only a channel mask is known: 12, 12, 4, 8, 8, 16 bytes for
// position, normal, colour, the two texture coordinates, tangent; colour in the byte-colour
// format as one component, the others floats of 3, 3, 2, 2 and 4 components.
int GetDefaultChannelByteSize(int channel);
int GetDefaultChannelFormat(int channel);
int GetDefaultChannelDimension(int channel);
// The bytes of one interleaved vertex of the channels in the mask.
int GetChannelMaskStride(uint32_t channelMask);

// Primitives drawn from n indices: triangles n/3, strip n-2, quads (n/4)*2, lines n/2, line
// strip n-1, points n; 0 for other codes and for strips too short to draw.
int GetPrimitiveCount(int indexCount, GfxPrimitiveType topology);

// Writes (a, b, c, a, c, d) per quad (a, b, c, d), at most destinationBytes / 12 quads; returns
// the end of the written indices.
uint16_t* ConvertQuadsToTriangles(uint16_t* destination, size_t destinationBytes, const uint16_t* source,
                                  int quadCount);

// Where a channel lives in a vertex; dimension 0 means absent.
struct ChannelInfo
{
    uint8_t stream = 0;
    uint8_t offset = 0;  // inside the vertex
    uint8_t format = 0;  // VertexChannelFormat
    uint8_t dimension = 0;

    bool IsValid() const { return dimension != 0; }
};

struct StreamInfo
{
    uint32_t channelMask = 0;
    uint32_t offset = 0;  // of the stream in the vertex data
    uint32_t stride = 0;
    // Carried with the stream and stored with mesh data; the device does not interpret them.
    uint16_t frequency = 0;
    uint8_t dividerOp = 0;
};

// Vertex data as a mesh hands it over: streams of interleaved channels in one block.
struct VertexBufferData
{
    ChannelInfo channels[kShaderChannelCount];
    StreamInfo streams[kMaxVertexStreams];
    const uint8_t* buffer = nullptr;
    int bufferSize = 0;
    int vertexCount = 0;
};

// 16-bit indices owned by the caller.
struct IndexBufferData
{
    const uint16_t* indices = nullptr;
    int count = 0;
    uint32_t topologyMask = 0;  // bit t set when some range of the indices is drawn with topology t
};

// A mapped vertex stream: where to write, and the layout found there.
struct VertexStreamMapping
{
    void* buffer = nullptr;
    uint32_t channelMask = 0;
    int stride = 0;
    int vertexCount = 0;
};

class VBOList;

// Caller indices in client memory and the vertices they reach.
struct CustomIndexedDrawDesc
{
    const uint16_t* indices = nullptr;
    uint32_t indexCount = 0;
    GfxPrimitiveType topology = kPrimitiveTriangles;  // quads are drawn as triangles
    uint32_t vertexRangeBegin = 0;                    // the lowest vertex the indices reach
    uint32_t vertexRangeEnd = 0;                      // one past the highest
    uint32_t vertexCount = 0;                         // vertices the draw counts in the frame statistics
};

// A range of the buffer's own indices and the vertices they reach.
struct IndexedDrawDesc
{
    uint32_t firstIndexByte = 0;  // bytes into the index data, two per index
    uint32_t indexCount = 0;
    GfxPrimitiveType topology = kPrimitiveTriangles;  // quads are drawn as triangles
    uint32_t firstVertex = 0;                         // the lowest vertex the indices reach
    uint32_t vertexCount = 0;                         // vertices from the first on that the draw reaches
};

// Base of every vertex buffer: four vertex streams of the data last uploaded, with a mode and a
// mapped flag each. The device keeps every buffer it creates on its list.
class VBO
{
public:
    VBO() = default;
    virtual ~VBO();
    VBO(const VBO&) = delete;
    VBO& operator=(const VBO&) = delete;

    virtual void UpdateVertexData(const VertexBufferData& data) = 0;
    virtual void UpdateIndexData(const IndexBufferData& data) = 0;
    // Draws a range of the buffer's own indices.
    virtual void DrawVBO(const ChannelAssigns& channels, const IndexedDrawDesc& draw) = 0;
    // Draws caller indices from client memory.
    virtual void DrawCustomIndexed(const ChannelAssigns& channels, const CustomIndexedDrawDesc& draw) = 0;
    virtual void Recreate() {}

    virtual bool MapVertexStream(VertexStreamMapping& out, int stream) = 0;
    virtual void UnmapVertexStream(int stream) = 0;
    virtual bool IsVertexStreamMapped(int stream) const { return m_StreamMapped[stream]; }

    virtual bool IsVertexBufferLost() const { return false; }
    virtual bool IsIndexBufferLost() const { return false; }
    // Whether draws read the CPU copy because no device buffer holds the data.
    virtual bool IsUsingSourceVertices() const { return false; }
    virtual bool IsUsingSourceIndices() const { return false; }
    virtual void UnloadSourceVertices() {}

    virtual void SetVertexStreamMode(int stream, VertexStreamMode mode) { m_StreamModes[stream] = mode; }
    virtual void SetIndicesDynamic(bool dynamic) { m_IndicesDynamic = dynamic; }
    virtual int GetSourceVertexBufferSize() const { return 0; }
    // After a context loss: forget every GL object, so that the owner uploads again.
    virtual void ForgetGpuBuffers() {}

    // A byte the buffer's owner sets at creation; the device does not interpret it.
    void SetHint(uint8_t hint) { m_Hint = hint; }
    uint8_t GetHint() const { return m_Hint; }

    VertexStreamMode GetStreamMode(int stream) const { return m_StreamModes[stream]; }
    const StreamInfo& GetStream(int stream) const { return m_Streams[stream]; }
    bool AreIndicesDynamic() const { return m_IndicesDynamic; }
    // Whether a stream with channels has the mode.
    bool HasStreamWithMode(VertexStreamMode mode) const;

protected:
    StreamInfo m_Streams[kMaxVertexStreams];
    VertexStreamMode m_StreamModes[kMaxVertexStreams] = {};
    bool m_StreamMapped[kMaxVertexStreams] = {};
    bool m_IndicesDynamic = false;
    uint8_t m_Hint = 0;

private:
    friend class VBOList;
    VBO* m_Previous = nullptr;
    VBO* m_Next = nullptr;
    VBOList* m_List = nullptr;
};

// The device's buffers, linked through the buffers themselves; emptied (not deleted) with it.
class VBOList
{
public:
    VBOList() = default;
    ~VBOList();
    VBOList(const VBOList&) = delete;
    VBOList& operator=(const VBOList&) = delete;

    void PushBack(VBO& vbo);
    static void Unlink(VBO& vbo);
    VBO* First() const { return m_First; }
    static VBO* Next(const VBO& vbo) { return vbo.m_Next; }

private:
    VBO* m_First = nullptr;
    VBO* m_Last = nullptr;
};

// A vertex buffer that keeps a CPU copy of its vertex data: the accepted streams packed one
// after another, each stream start aligned to 16 bytes, in a block 32-byte aligned and 16 bytes
// longer than the data.
class BufferedVBO : public VBO
{
public:
    ~BufferedVBO() override;

    // False for a static stream or without a CPU copy; else the stream in the CPU copy.
    bool MapVertexStream(VertexStreamMapping& out, int stream) override;
    void UnmapVertexStream(int stream) override { m_StreamMapped[stream] = false; }
    void UnloadSourceVertices() override { FreeSourceCopy(); }
    int GetSourceVertexBufferSize() const override { return m_AllocatedSize; }

    // The channel's first vertex in the CPU copy and its stream's stride; null and 0 when the
    // channel is absent.
    const void* GetChannelDataPointer(int channel, int& stride) const;
    void GetChannelDataPointers(const void* pointers[kShaderChannelCount], int strides[kShaderChannelCount]) const;
    // Per channel its offset from the start of the vertex data and its stream's stride.
    void GetChannelOffsetsAndStrides(uintptr_t offsets[kShaderChannelCount], int strides[kShaderChannelCount]) const;
    int GetDataSize() const { return m_SourceSize; }
    int GetVertexCount() const { return m_VertexCount; }

protected:
    // Copies the channel layout and the streams whose mode (0 static, 1 dynamic, 2 streamed;
    // other modes count as dynamic) is accepted; the others become empty.
    void BufferVertexData(const VertexBufferData& data, const bool acceptModes[3]);
    void BufferAllVertexData(const VertexBufferData& data);
    void FreeSourceCopy();

    ChannelInfo m_Channels[kShaderChannelCount];
    uint8_t* m_Source = nullptr;
    int m_SourceSize = 0;
    int m_VertexCount = 0;
    int m_AllocatedSize = 0;
};

// Render modes of a dynamic chunk.
enum DynamicChunkMode
{
    kDrawIndexedTriangles = 0,
    kDrawTriangleStrip = 1,      // without indices
    kDrawQuads = 2,              // without indices, four vertices each
    kDrawIndexedTriangleStrip = 3,
    kDrawIndexedLines = 4,
    kDrawIndexedPoints = 5,
    kDrawIndexedExpandedQuads = 6  // quads already expanded to indexed triangles
};

// The device's buffer for geometry rebuilt every draw. A chunk is open between GetChunk and
// ReleaseChunk and may be drawn any number of times until the next GetChunk.
class DynamicVBO
{
public:
    DynamicVBO() = default;
    virtual ~DynamicVBO() = default;
    DynamicVBO(const DynamicVBO&) = delete;
    DynamicVBO& operator=(const DynamicVBO&) = delete;

    // Room for maxVertices interleaved vertices of the channels and maxIndices indices.
    virtual bool GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, DynamicChunkMode mode,
                          void** outVertices, void** outIndices) = 0;
    virtual void ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices) = 0;
    virtual void DrawChunk(const ChannelAssigns& channels) = 0;
    virtual void Recreate() {}

    bool IsLocked() const { return m_Locked; }
    uint32_t GetChunkChannelMask() const { return m_ChunkChannelMask; }
    uint32_t GetChunkVertexCount() const { return m_ChunkVertices; }
    uint32_t GetChunkIndexCount() const { return m_ChunkIndices; }
    // Bytes per vertex of the chunk's channels at their default sizes.
    uint32_t GetChunkStride() const { return m_ChunkStride; }

protected:
    uint32_t m_ChunkChannelMask = 0;
    uint32_t m_ChunkStride = 0;
    uint32_t m_ChunkVertices = 0;
    uint32_t m_ChunkIndices = 0;
    bool m_Locked = false;
    uintptr_t m_ChannelOffsets[kShaderChannelCount] = {};
    DynamicChunkMode m_ChunkMode = kDrawIndexedTriangles;
};
