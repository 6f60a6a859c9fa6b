/*
 * Moves a mesh's vertices and indices into GL buffers and issues its draws. The update methods
 * choose the storage: data goes into buffers, or small, often changing data stays in client memory
 * on tile-based GPUs. The draw methods pick buffer names and index pointers to match, expand quads
 * to triangles, and meet in DrawInternal, which binds, points the attributes and draws. Mapping a
 * streamed mesh steps m_CurrentVertexBuffer, so later draws read the buffer written last.
 */
#include "Runtime/GfxDevice/GLES20/VBOGLES20.h"

#include "Platform/GLContext/GLES2Api.h"
#include "Runtime/Allocator/OwnedBlock.h"
#include "Runtime/GfxDevice/GLES20/DrawCallGLES20.h"
#include "Runtime/GfxDevice/GLES20/DynamicVBOGLES20.h"
#include "Runtime/GfxDevice/GLES20/GLBufferMemory.h"
#include "Runtime/GfxDevice/GLES20/GLES2ExtensionEntryPoints.h"
#include "Runtime/GfxDevice/GLES20/VertexAttributesGLES20.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/HostTicks.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// Small client-memory data on tile-based GPUs: at most this many bytes.
const int kClientMemoryLimit = 1024;

// GLES2 has no quad primitive, so quads must be expanded before they get here, as both draw
// methods do.
GLenum GLPrimitive(GfxPrimitiveType topology)
{
    switch (topology)
    {
    case kPrimitiveTriangleStrip: return GL_TRIANGLE_STRIP;
    case kPrimitiveLines: return GL_LINES;
    case kPrimitiveLineStrip: return GL_LINE_STRIP;
    case kPrimitivePoints: return GL_POINTS;
    default: return GL_TRIANGLES;
    }
}

GfxDeviceStats::Counters& Counters()
{
    return GetRealGfxDevice().GetFrameStats().counters;
}

// Quads expanded to triangles, in a temporary block for client-memory draws.
class ExpandedQuads
{
public:
    // Each quad's 4 indices become 6, or 12 bytes: 3 quads fill 36 bytes of a block of 3 * 6 + 8 =
    // 26 elements. The object must stay in scope until the draw returns, because GL reads
    // client-memory indices during the call.
    ExpandedQuads(const uint16_t* source, int quadCount)
        : m_Bytes(size_t(quadCount) * 12),
          m_Indices(TAMSO_MALLOC_OWNED(uint16_t, kMemTempAlloc, size_t(quadCount) * 6 + 8, 16))
    {
        ConvertQuadsToTriangles(m_Indices.get(), m_Bytes, source, quadCount);
    }

    const uint16_t* Indices() const { return m_Indices.get(); }

private:
    size_t m_Bytes;
    OwnedBlock<uint16_t> m_Indices;
};
}

// Deletes GL names, so they must still belong to a live context. ReleaseVBO calls ForgetGpuBuffers
// first when no device is left, which zeroes them.
GLES2VBO::~GLES2VBO()
{
    ReleaseBuffers();
}

void GLES2VBO::UpdateVertexData(const VertexBufferData& data)
{
    // Read before the upload overwrites it. With 4096 bytes of storage, 3000 new bytes are written
    // in place; the recorded size is then 3000, so 4000 bytes after that make new storage.
    const int oldSize = m_VertexBufferBytes;
    BufferAllVertexData(data);
    UploadVertexBuffers(m_SourceSize > oldSize);
}

void GLES2VBO::UploadVertexBuffers(bool recreate)
{
    const GLES2Api& gl = GetGLES2Api();
    const bool streamed = HasStreamWithMode(kStreamModeStreamed);
    const int bufferCount = streamed ? 3 : 1;
    // Equal to bufferCount means that no names have to be generated.
    int firstToCreate = bufferCount;
    if (m_VertexBuffers[0] != 0)
    {
        if (streamed && m_VertexBuffers[1] == 0)
        {
            // Going from one buffer to three keeps name 0 and generates names 1 and 2. All three
            // get new storage, since BufferSubData cannot write to a buffer that has none.
            firstToCreate = 1;
            recreate = true;
        }
        else if (!streamed && m_VertexBuffers[1] != 0)
        {
            DeleteGLBuffer(m_VertexBuffers[1]);
            DeleteGLBuffer(m_VertexBuffers[2]);
        }
    }
    else
    {
        firstToCreate = 0;
        recreate = true;
    }
    m_VertexUsage = streamed ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    // Client memory needs all three conditions: a streamed stream, a tile-based GPU and at most
    // 1024 bytes. 1025 bytes already go into buffers.
    m_VerticesInBuffer = !(streamed && GetGraphicsCaps().isTileBasedGPU) || m_SourceSize > kClientMemoryLimit;

    if (m_VerticesInBuffer)
    {
        if (firstToCreate < bufferCount)
            gl.GenBuffers(bufferCount - firstToCreate, m_VertexBuffers + firstToCreate);
        // Every buffer in the ring gets the full data, so each has contents to draw and storage to
        // map whichever one comes next.
        for (int i = 0; i < bufferCount; ++i)
        {
            gl.BindBuffer(GL_ARRAY_BUFFER, m_VertexBuffers[i]);
            if (recreate)
            {
                UnregisterGLBufferMemory(m_VertexBuffers[i]);
                gl.BufferData(GL_ARRAY_BUFFER, m_SourceSize, m_Source, m_VertexUsage);
                RegisterGLBufferMemory(m_VertexBuffers[i], static_cast<size_t>(m_SourceSize));
            }
            else
            {
                gl.BufferSubData(GL_ARRAY_BUFFER, 0, m_SourceSize, m_Source);
            }
        }
        m_VertexBufferBytes = m_SourceSize;
        GfxDeviceStats::Counters& counters = Counters();
        ++counters.vertexBufferUploads;
        counters.vertexBufferUploadBytes += m_SourceSize;
        // Static data can now be drawn from the buffer alone. With a dynamic or streamed stream
        // the copy stays, because UnmapVertexStream may have to upload from it.
        if (!HasStreamWithMode(kStreamModeDynamic) && !streamed)
            FreeSourceCopy();
    }
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    m_CurrentVertexBuffer = 0;
}

void GLES2VBO::UpdateIndexData(const IndexBufferData& data)
{
    // Keeps the caller's pointer without copying the indices, so the array must stay valid as long
    // as a draw or Recreate may read it.
    m_IndexData = data.indices;
    m_IndexCount = data.count;
    UploadIndexBuffer();
}

void GLES2VBO::UploadIndexBuffer()
{
    m_IndexUsage = m_IndicesDynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    const int bytes = m_IndexData != nullptr ? m_IndexCount * 2 : 0;
    // 512 dynamic indices are 1024 bytes and stay in client memory; 513 go into a buffer. Deleting
    // the old buffer matters because DrawVBO decides by m_IndexBuffer how to pass the indices.
    if (m_IndicesDynamic && GetGraphicsCaps().isTileBasedGPU && bytes <= kClientMemoryLimit)
    {
        m_IndicesInBuffer = false;
        DeleteGLBuffer(m_IndexBuffer);
        return;
    }
    const GLES2Api& gl = GetGLES2Api();
    m_IndicesInBuffer = true;
    if (m_IndexBuffer == 0)
        gl.GenBuffers(1, &m_IndexBuffer);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_IndexBuffer);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, bytes, m_IndexData, m_IndexUsage);
    UnregisterGLBufferMemory(m_IndexBuffer);
    RegisterGLBufferMemory(m_IndexBuffer, static_cast<size_t>(bytes));
    GfxDeviceStats::Counters& counters = Counters();
    ++counters.indexBufferUploads;
    counters.indexBufferUploadBytes += bytes;
    m_IndexBufferBytes = bytes;
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void GLES2VBO::DrawVBO(const ChannelAssigns& channels, const IndexedDrawDesc& draw)
{
    const GLuint vertexBuffer = m_VerticesInBuffer ? m_VertexBuffers[m_CurrentVertexBuffer] : 0;
    const int vertexCount = static_cast<int>(draw.vertexCount);
    if (draw.topology != kPrimitiveQuads)
    {
        // With an element buffer bound, GL takes this argument as a byte offset, otherwise as an
        // address. A firstIndexByte of 24 means index 12 either way.
        const void* indices = m_IndexBuffer != 0 ? reinterpret_cast<const void*>(uintptr_t(draw.firstIndexByte))
                                                 : reinterpret_cast<const uint8_t*>(m_IndexData) + draw.firstIndexByte;
        DrawInternal(vertexBuffer, m_IndexBuffer, channels, indices, static_cast<int>(draw.indexCount), draw.topology,
                     vertexCount);
        return;
    }
    // Quads are expanded from the CPU indices even when an index buffer exists, so without them
    // nothing is drawn.
    if (m_IndexData == nullptr)
        return;
    const uint16_t* const source = m_IndexData + draw.firstIndexByte / 2;
    // The division drops an incomplete quad: 10 indices make 2 quads, which become 12 indices or
    // 24 bytes.
    const int quads = static_cast<int>(draw.indexCount / 4);
    if (GetGraphicsCaps().isTileBasedGPU)
    {
        const ExpandedQuads expanded(source, quads);
        DrawInternal(vertexBuffer, 0, channels, expanded.Indices(), quads * 6, kPrimitiveTriangles, vertexCount);
        return;
    }
    DynamicGLES2VBO& dynamic = static_cast<DynamicGLES2VBO&>(GetRealGfxDevice().GetDynamicVBO());
    const size_t bytes = size_t(quads) * 12;
    uint16_t* const destination = static_cast<uint16_t*>(dynamic.MapDynamicBuffer(GL_ELEMENT_ARRAY_BUFFER, bytes));
    if (destination == nullptr)
        return;
    ConvertQuadsToTriangles(destination, bytes, source, quads);
    // A non-zero name means the indices start at offset 0 of that buffer, hence the null pointer
    // below; 0 means they are read from destination itself.
    const GLuint indexBuffer = dynamic.UnmapDynamicBuffer(bytes);
    DrawInternal(vertexBuffer, indexBuffer, channels, indexBuffer != 0 ? nullptr : destination, quads * 6,
                 kPrimitiveTriangles, vertexCount);
}

// Draws the current vertices with the caller's indices instead of the mesh's own. They are read
// from client memory, so element buffer 0 is passed and the array must stay valid until the call
// returns.
void GLES2VBO::DrawCustomIndexed(const ChannelAssigns& channels, const CustomIndexedDrawDesc& draw)
{
    const GLuint vertexBuffer = m_VerticesInBuffer ? m_VertexBuffers[m_CurrentVertexBuffer] : 0;
    if (draw.topology == kPrimitiveQuads)
    {
        const int quads = static_cast<int>(draw.indexCount / 4);
        const ExpandedQuads expanded(draw.indices, quads);
        DrawInternal(vertexBuffer, 0, channels, expanded.Indices(), quads * 6, kPrimitiveTriangles,
                     static_cast<int>(draw.vertexCount));
        return;
    }
    DrawInternal(vertexBuffer, 0, channels, draw.indices, static_cast<int>(draw.indexCount), draw.topology,
                 static_cast<int>(draw.vertexCount));
}

void GLES2VBO::DrawInternal(GLuint vertexBuffer, GLuint indexBuffer, const ChannelAssigns& channels,
                            const void* indices, int indexCount, GfxPrimitiveType topology, int vertexCount)
{
    uint32_t streamChannels = 0;
    for (const StreamInfo& stream : m_Streams)
        streamChannels |= stream.channelMask;
    // Channels the draw reads but no stream holds. If it reads position and normal and the streams
    // hold position alone, normal is missing and its attribute is switched off.
    const uint32_t missing = channels.sourceMask & ~streamChannels;
    // Bit 2 of the target mask is the colour input. The result is handed on before BeforeDrawCall,
    // which brings the GL program up to date with such state.
    const bool colorFed = (channels.targetMask & (1u << 2)) != 0 && (missing & (1u << kShaderChannelColor)) == 0;
    SetVertexColorsPresentGLES20(colorFed);

    const GLES2Api& gl = GetGLES2Api();
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    // Must precede SetupVertexAttributes, because VertexAttribPointer takes its address relative
    // to the buffer bound at that moment.
    gl.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer);

    VertexChannelPointers source;
    uintptr_t offsets[kShaderChannelCount];
    GetChannelOffsetsAndStrides(offsets, source.strides);
    if (vertexBuffer == 0)
        GetChannelDataPointers(source.pointers, source.strides);
    else
    {
        for (int channel = 0; channel < kShaderChannelCount; ++channel)
            source.pointers[channel] = reinterpret_cast<const void*>(offsets[channel]);
    }
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        const ChannelInfo& info = m_Channels[channel];
        // A colour is four unsigned bytes whatever dimension the channel states.
        source.components[channel] = info.format == kChannelFormatColor ? 4 : info.dimension;
        switch (info.format)
        {
        case kChannelFormatFloat: source.types[channel] = GL_FLOAT; break;
        case kChannelFormatFloat16: source.types[channel] = GL_HALF_FLOAT_OES; break;
        case kChannelFormatColor: source.types[channel] = GL_UNSIGNED_BYTE; break;
        case kChannelFormatByte: source.types[channel] = GL_BYTE; break;
        default:
            // Absent channels also land here and take GL_FLOAT silently; the error is for a
            // channel that is present with an unknown format.
            source.types[channel] = GL_FLOAT;
            if (info.IsValid())
                ErrorString("Vertex channel has invalid type for GLES");
            break;
        }
    }
    SetupVertexAttributes(channels, source, missing);
    SetDrawTopologyGLES20(topology);
    GetRealGfxDevice().BeforeDrawCall(false);

    const int primitives = GetPrimitiveCount(indexCount, topology);
    // The clock starts after all setup, so the time counted is that of the DrawElements call
    // alone. A draw with no primitives skips GL but is still counted.
    const int64_t start = GetHostTicks();
    if (primitives > 0)
        gl.DrawElements(GLPrimitive(topology), indexCount, GL_UNSIGNED_SHORT, indices);
    CountDrawCallGLES20(primitives, vertexCount, GetHostTicks() - start);
}

bool GLES2VBO::CanMapBuffers() const
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    const ExtensionEntryPoints& e = GetExtensionEntryPoints();
    // Without the unmap entry point neither way of mapping is usable, since GL cannot draw from a
    // buffer left mapped.
    if (e.UnmapBufferOES == nullptr)
        return false;
    return (caps.hasMapBufferRange && e.MapBufferRangeEXT != nullptr) || (caps.hasMapBuffer && e.MapBufferOES != nullptr);
}

bool GLES2VBO::MapVertexStream(VertexStreamMapping& out, int stream)
{
    // Streamed meshes step through the ring 0, 1, 2, 0, so the write avoids the buffer the latest
    // draws used. Other meshes stay on buffer 0.
    m_CurrentVertexBuffer = HasStreamWithMode(kStreamModeStreamed) ? (m_CurrentVertexBuffer + 1) % 3 : 0;
    if (!m_VerticesInBuffer || !CanMapBuffers())
        return BufferedVBO::MapVertexStream(out, stream);

    const GLES2Api& gl = GetGLES2Api();
    const ExtensionEntryPoints& e = GetExtensionEntryPoints();
    gl.BindBuffer(GL_ARRAY_BUFFER, m_VertexBuffers[m_CurrentVertexBuffer]);
    void* mapped = nullptr;
    if (GetGraphicsCaps().hasMapBufferRange && e.MapBufferRangeEXT != nullptr)
        mapped = e.MapBufferRangeEXT(GL_ARRAY_BUFFER, 0, m_VertexBufferBytes,
                                     GL_MAP_WRITE_BIT_EXT | GL_MAP_INVALIDATE_BUFFER_BIT_EXT);
    else
        mapped = e.MapBufferOES(GL_ARRAY_BUFFER, GL_WRITE_ONLY_OES);
    if (mapped == nullptr)
    {
        gl.BindBuffer(GL_ARRAY_BUFFER, 0);
        return false;
    }
    // The mapping covers the whole buffer, so the stream's own offset has to be added.
    out.buffer = static_cast<uint8_t*>(mapped) + m_Streams[stream].offset;
    out.channelMask = m_Streams[stream].channelMask;
    out.stride = static_cast<int>(m_Streams[stream].stride);
    out.vertexCount = m_VertexCount;
    FreeSourceCopy();
    m_StreamMapped[stream] = true;
    return true;
}

void GLES2VBO::UnmapVertexStream(int stream)
{
    m_StreamMapped[stream] = false;
    if (!m_VerticesInBuffer)
        return;
    const GLES2Api& gl = GetGLES2Api();
    // Binds the buffer MapVertexStream chose, so m_CurrentVertexBuffer must not change between the
    // two calls.
    gl.BindBuffer(GL_ARRAY_BUFFER, m_VertexBuffers[m_CurrentVertexBuffer]);
    // A mapped buffer already holds the writes. Without mapping support they went to the CPU copy,
    // which is uploaded whole.
    if (CanMapBuffers())
        GetExtensionEntryPoints().UnmapBufferOES(GL_ARRAY_BUFFER);
    else if (m_Source != nullptr)
        gl.BufferSubData(GL_ARRAY_BUFFER, 0, m_SourceSize, m_Source);
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
}

// Drops the names and their memory accounting without deleting anything in GL, for use when the
// context that owned them is gone. Zero names make the next upload generate new ones.
void GLES2VBO::ForgetGpuBuffers()
{
    for (GLuint& buffer : m_VertexBuffers)
    {
        if (buffer != 0)
            UnregisterGLBufferMemory(buffer);
        buffer = 0;
    }
    if (m_IndexBuffer != 0)
        UnregisterGLBufferMemory(m_IndexBuffer);
    m_IndexBuffer = 0;
    if (!m_VerticesInBuffer)
        FreeSourceCopy();
    m_VerticesInBuffer = true;
    m_IndicesInBuffer = true;
}

void GLES2VBO::Recreate()
{
    ForgetGpuBuffers();
    // The names were just zeroed, so new buffers are generated and need full storage, not an
    // update in place.
    if (m_SourceSize > 0)
        UploadVertexBuffers(true);
    if (m_IndexBufferBytes > 0)
        UploadIndexBuffer();
}

void GLES2VBO::ReleaseBuffers()
{
    for (GLuint& buffer : m_VertexBuffers)
        DeleteGLBuffer(buffer);
    DeleteGLBuffer(m_IndexBuffer);
    const GLES2Api& gl = GetGLES2Api();
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}
