/*
 * Holds geometry that is rebuilt for every draw and issues the draws. GetChunk reserves room, the
 * caller writes interleaved vertices and 16-bit indices, ReleaseChunk uploads them and works out
 * where each channel starts, and DrawChunk binds and draws; the calls must come in that order. The
 * storage is client memory or GL buffer rings, chosen once in the constructor, and null ring
 * pointers tell the later methods which applies. MapDynamicBuffer and UnmapDynamicBuffer lend out
 * the same storage, so they must not come between a chunk's GetChunk and its DrawChunk.
 */
#include "Runtime/GfxDevice/GLES20/DynamicVBOGLES20.h"

#include "Platform/GLContext/GLES2Api.h"
#include "Runtime/GfxDevice/GLES20/DrawCallGLES20.h"
#include "Runtime/GfxDevice/GLES20/GLBufferMemory.h"
#include "Runtime/GfxDevice/GLES20/VertexAttributesGLES20.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/HostTicks.h"
#include "Runtime/Utilities/Log.h"

namespace
{
const size_t kInitialClientVertexBytes = 8096;
const size_t kInitialClientIndexBytes = 4096;
// Six 16-bit indices per quad: 16380 * 6 * 2 = 196560 bytes.
const size_t kQuadIndexBytes = DynamicGLES2VBO::kMaxQuads * 6 * sizeof(uint16_t);

size_t RoundUpTo1024(size_t bytes)
{
    // For example, 2400 bytes become 3072, and 3072 stays as it is.
    return (bytes + 1023) & ~size_t(1023);
}

bool IsIndexedMode(DynamicChunkMode mode)
{
    // A plain strip reads its vertices in order and quads use the shared index buffer, so neither
    // takes indices from the caller.
    return mode != kDrawTriangleStrip && mode != kDrawQuads;
}

GfxPrimitiveType PrimitiveTypeOfMode(DynamicChunkMode mode)
{
    switch (mode)
    {
    case kDrawTriangleStrip:
    case kDrawIndexedTriangleStrip: return kPrimitiveTriangleStrip;
    case kDrawIndexedLines: return kPrimitiveLines;
    case kDrawIndexedPoints: return kPrimitivePoints;
    // Quads end up here too, because each is drawn as two triangles.
    default: return kPrimitiveTriangles;
    }
}

OwnedBlock<uint8_t> AllocateBlock(size_t bytes)
{
    return TAMSO_MALLOC_OWNED(uint8_t, kMemGfxDevice, bytes, 32);
}

void* GrowBlock(OwnedBlock<uint8_t>& block, size_t& capacity, size_t bytes)
{
    if (capacity < bytes)
    {
        // Freeing first avoids holding both blocks at once; the old contents are lost and pointers
        // to them die.
        block.reset();
        block = AllocateBlock(bytes);
        capacity = bytes;
    }
    return block.get();
}

// The components and types of the interleaved channels of a chunk.
const int kChunkComponents[kShaderChannelCount] = {3, 3, 4, 2, 2, 4};
// Components and types must agree with the channel sizes ReleaseChunk adds up, or attributes would
// be read from the wrong offsets.
const GLenum kChunkTypes[kShaderChannelCount] = {GL_FLOAT, GL_FLOAT, GL_UNSIGNED_BYTE, GL_FLOAT, GL_FLOAT, GL_FLOAT};
}

DynamicGLES2VBO::DynamicGLES2VBO()
{
    // Returning before any ring is made is what keeps UsesClientMemory() true for the life of the
    // object.
    if (GetGraphicsCaps().isTileBasedGPU)
    {
        m_ClientVertices = AllocateBlock(kInitialClientVertexBytes);
        m_ClientVertexCapacity = kInitialClientVertexBytes;
        m_ClientIndices = AllocateBlock(kInitialClientIndexBytes);
        m_ClientIndexCapacity = kInitialClientIndexBytes;
        return;
    }
    m_SmallVertexRing = TAMSO_NEW_OWNED(BufferRingGLES20, kMemGfxDevice)(GL_ARRAY_BUFFER, 32, 8096);
    m_SmallIndexRing = TAMSO_NEW_OWNED(BufferRingGLES20, kMemGfxDevice)(GL_ELEMENT_ARRAY_BUFFER, 16, 4096);
    m_LargeVertexRing = TAMSO_NEW_OWNED(BufferRingGLES20, kMemGfxDevice)(GL_ARRAY_BUFFER, 32, 32768);
    m_LargeIndexRing = TAMSO_NEW_OWNED(BufferRingGLES20, kMemGfxDevice)(GL_ELEMENT_ARRAY_BUFFER, 32, 16384);
}

DynamicGLES2VBO::~DynamicGLES2VBO()
{
    DeleteGLBuffer(m_QuadIndexBuffer);
}

BufferRingGLES20* DynamicGLES2VBO::ChooseRing(GLenum target, size_t bytes) const
{
    BufferRingGLES20* const small = target == GL_ARRAY_BUFFER ? m_SmallVertexRing.get() : m_SmallIndexRing.get();
    BufferRingGLES20* const large = target == GL_ARRAY_BUFFER ? m_LargeVertexRing.get() : m_LargeIndexRing.get();
    if (large == nullptr)
        return small;
    // The limit is twice the size of the small ring's next buffer. For vertices it starts at 2 *
    // 8096 = 16192, below half of 32768, so requests up to 16192 bytes go to the small ring and
    // bigger ones to the large ring. Once the doubled size reaches half of the large ring's next
    // buffer, the large ring is taken for any request.
    const size_t s = 2 * small->GetNextBufferSize();
    return bytes > s || s >= large->GetNextBufferSize() / 2 ? large : small;
}

void* DynamicGLES2VBO::OpenStorage(GLenum target, size_t bytes, BufferRingGLES20*& ring)
{
    if (UsesClientMemory())
    {
        ring = nullptr;
        return target == GL_ARRAY_BUFFER ? GrowBlock(m_ClientVertices, m_ClientVertexCapacity, bytes)
                                         : GrowBlock(m_ClientIndices, m_ClientIndexCapacity, bytes);
    }
    ring = ChooseRing(target, bytes);
    return ring != nullptr ? ring->Open(bytes) : nullptr;
}

bool DynamicGLES2VBO::GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, DynamicChunkMode mode,
                               void** outVertices, void** outIndices)
{
    m_Locked = true;
    m_ChunkMode = mode;
    m_ChunkChannelMask = channelMask;
    m_ChunkStride = static_cast<uint32_t>(GetChannelMaskStride(channelMask));
    // A caller that names no vertex count gets room for eight, and ReleaseChunk holds it to that.
    m_ReservedVertices = maxVertices != 0 ? maxVertices : 8;
    m_ReservedIndices = 0;
    m_VertexRing = m_IndexRing = nullptr;
    *outVertices = nullptr;
    if (outIndices != nullptr)
        *outIndices = nullptr;
    if (mode == kDrawQuads && maxVertices > kMaxQuads * 4u)
    {
        ErrorString("A dynamic quad chunk holds at most 16380 quads");
        m_Locked = false;
        return false;
    }

    const size_t vertexBytes = RoundUpTo1024(size_t(m_ChunkStride) * m_ReservedVertices);
    *outVertices = OpenStorage(GL_ARRAY_BUFFER, vertexBytes, m_VertexRing);
    if (*outVertices == nullptr)
    {
        m_Locked = false;
        return false;
    }
    // When this block is skipped, m_ReservedIndices stays 0 and ReleaseChunk refuses any index
    // count above 0.
    if (IsIndexedMode(mode) && maxIndices > 0)
    {
        void* const indices = OpenStorage(GL_ELEMENT_ARRAY_BUFFER, RoundUpTo1024(size_t(maxIndices) * 2), m_IndexRing);
        if (indices == nullptr)
        {
            m_Locked = false;
            return false;
        }
        m_ReservedIndices = maxIndices;
        if (outIndices != nullptr)
            *outIndices = indices;
    }
    return true;
}

void DynamicGLES2VBO::ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices)
{
    m_Locked = false;
    if (actualVertices > m_ReservedVertices || actualIndices > m_ReservedIndices)
    {
        ErrorString("Dynamic chunk released with more vertices or indices than it was given room for");
        actualVertices = actualIndices = 0;
    }
    m_ChunkVertices = actualVertices;
    m_ChunkIndices = actualIndices;
    if (m_VertexRing != nullptr)
        m_VertexRing->Close(size_t(actualVertices) * m_ChunkStride);
    if (m_IndexRing != nullptr)
        m_IndexRing->Close(size_t(actualIndices) * 2);
    // A zero mask marks the chunk as empty, and DrawChunk returns on it at once.
    if (actualVertices == 0 || (IsIndexedMode(m_ChunkMode) && actualIndices == 0))
        m_ChunkChannelMask = 0;

    // GL takes an attribute pointer as a byte offset while an array buffer is bound and as an
    // address otherwise, so the base is 0 for rings and the block's address for client memory. A
    // channel starts after the sizes of all masked channels before it.
    const uintptr_t base = UsesClientMemory() ? reinterpret_cast<uintptr_t>(m_ClientVertices.get()) : 0;
    uintptr_t offset = 0;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        m_ChannelOffsets[channel] = base + offset;
        if ((m_ChunkChannelMask & (1u << channel)) != 0)
            offset += static_cast<uintptr_t>(GetDefaultChannelByteSize(channel));
    }
}

void DynamicGLES2VBO::EnsureQuadIndexBuffer()
{
    if (m_QuadIndexBuffer != 0)
        return;
    // The client copy is kept, so after a context loss only the upload has to be repeated.
    if (m_QuadIndices == nullptr)
    {
        m_QuadIndices = TAMSO_MALLOC_OWNED(uint16_t, kMemGeometry, kQuadIndexBytes / sizeof(uint16_t), 16);
        uint16_t* index = m_QuadIndices.get();
        for (int quad = 0; quad < kMaxQuads; ++quad, index += 6)
        {
            // The highest index is 16379 * 4 + 3 = 65519, which still fits 16 bits. Quad 1 has a =
            // 4 and gives the triangles 5, 6, 4 and 6, 7, 4.
            const uint16_t a = static_cast<uint16_t>(quad * 4);
            index[0] = a + 1;
            index[1] = a + 2;
            index[2] = a;
            index[3] = a + 2;
            index[4] = a + 3;
            index[5] = a;
        }
    }
    const GLES2Api& gl = GetGLES2Api();
    gl.GenBuffers(1, &m_QuadIndexBuffer);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_QuadIndexBuffer);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, kQuadIndexBytes, m_QuadIndices.get(), GL_STATIC_DRAW);
    RegisterGLBufferMemory(m_QuadIndexBuffer, kQuadIndexBytes);
}

void DynamicGLES2VBO::DrawChunk(const ChannelAssigns& channels)
{
    if (m_ChunkChannelMask == 0)
        return;
    const GLES2Api& gl = GetGLES2Api();
    const GLuint vertexBuffer = m_VertexRing != nullptr ? m_VertexRing->GetCurrentBuffer() : 0;
    const void* indices = nullptr;
    GLuint indexBuffer = 0;
    if (m_ChunkMode == kDrawQuads)
    {
        EnsureQuadIndexBuffer();
        indexBuffer = m_QuadIndexBuffer;
    }
    else if (m_IndexRing != nullptr)
        indexBuffer = m_IndexRing->GetCurrentBuffer();
    else
        indices = m_ClientIndices.get();
    // For client indices this binds 0; with a buffer left bound, GL would take the index pointer
    // as an offset into it.
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    // This must come before SetupVertexAttributes, because GL records the bound array buffer at
    // the moment an attribute pointer is set.
    gl.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer);

    // Topology and colour presence feed the fixed-function program key, so they are set before the
    // device prepares the draw.
    SetDrawTopologyGLES20(PrimitiveTypeOfMode(m_ChunkMode));
    SetVertexColorsPresentGLES20((m_ChunkChannelMask & (1u << kShaderChannelColor)) != 0);
    GetRealGfxDevice().BeforeDrawCall(false);
    VertexChannelPointers source;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        source.pointers[channel] = reinterpret_cast<const void*>(m_ChannelOffsets[channel]);
        source.strides[channel] = static_cast<int>(m_ChunkStride);
        source.components[channel] = kChunkComponents[channel];
        source.types[channel] = kChunkTypes[channel];
    }
    // The last argument holds the channels that are asked for but that this chunk does not
    // contain.
    SetupVertexAttributes(channels, source, channels.sourceMask & ~m_ChunkChannelMask);

    const int vertices = static_cast<int>(m_ChunkVertices);
    const int indexCount = static_cast<int>(m_ChunkIndices);
    // The ticks cover the host's time in issuing the call, not the GPU's work.
    const int64_t start = GetHostTicks();
    int primitives = 0;
    switch (m_ChunkMode)
    {
    case kDrawTriangleStrip:
        primitives = GetPrimitiveCount(vertices, kPrimitiveTriangleStrip);
        if (primitives > 0)
            gl.DrawArrays(GL_TRIANGLE_STRIP, 0, vertices);
        break;
    // Ten vertices give 10 / 4 = 2 quads, so 4 triangles drawn from 12 indices.
    case kDrawQuads:
        // Whole quads only: a partial quad would index vertices past the chunk.
        primitives = vertices / 4 * 2;
        if (primitives > 0)
            gl.DrawElements(GL_TRIANGLES, vertices / 4 * 6, GL_UNSIGNED_SHORT, nullptr);
        break;
    case kDrawIndexedTriangleStrip:
        primitives = GetPrimitiveCount(indexCount, kPrimitiveTriangleStrip);
        if (primitives > 0)
            gl.DrawElements(GL_TRIANGLE_STRIP, indexCount, GL_UNSIGNED_SHORT, indices);
        break;
    case kDrawIndexedLines:
        primitives = indexCount / 2;
        gl.DrawElements(GL_LINES, indexCount, GL_UNSIGNED_SHORT, indices);
        break;
    case kDrawIndexedPoints:
        primitives = indexCount;
        gl.DrawElements(GL_POINTS, indexCount, GL_UNSIGNED_SHORT, indices);
        break;
    default:
        primitives = indexCount / 3;
        gl.DrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, indices);
        break;
    }
    CountDrawCallGLES20(primitives, vertices, GetHostTicks() - start);
}

void DynamicGLES2VBO::Recreate()
{
    // The name is dropped without a delete because it belonged to the lost context; the zero makes
    // the next quad draw build the buffer again.
    if (m_QuadIndexBuffer != 0)
        UnregisterGLBufferMemory(m_QuadIndexBuffer);
    m_QuadIndexBuffer = 0;
    for (BufferRingGLES20* ring :
         {m_SmallVertexRing.get(), m_LargeVertexRing.get(), m_SmallIndexRing.get(), m_LargeIndexRing.get()})
    {
        if (ring != nullptr)
            ring->Recreate();
    }
}

void* DynamicGLES2VBO::MapDynamicBuffer(GLenum target, size_t bytes)
{
    // Rounding client requests lets slightly larger ones reuse the block later. Only one mapping
    // can be open at a time, as m_MappedRing remembers a single ring.
    return OpenStorage(target, UsesClientMemory() ? RoundUpTo1024(bytes) : bytes, m_MappedRing);
}

GLuint DynamicGLES2VBO::UnmapDynamicBuffer(size_t bytes)
{
    BufferRingGLES20* const ring = m_MappedRing;
    m_MappedRing = nullptr;
    if (ring == nullptr)
        return 0;
    // Passing 0 uploads everything that was mapped. The ring makes the uploaded buffer current, so
    // its name is read after Close.
    ring->Close(bytes);
    return ring->GetCurrentBuffer();
}
