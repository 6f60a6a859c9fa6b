#pragma once

#include <GLES2/gl2.h>

#include "Runtime/Allocator/OwnedBlock.h"
#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/GfxDevice/GLES20/BufferRingGLES20.h"
#include "Runtime/GfxDevice/VBO.h"

// The GLES2 device's buffer for geometry rebuilt every draw. Tile-based GPUs take it from
// client memory; other GPUs get it from rings of small and large GL buffers.
class DynamicGLES2VBO : public DynamicVBO
{
public:
    DynamicGLES2VBO();
    ~DynamicGLES2VBO() override;

    // False when no room can be had, or when a quad chunk would hold more than 16,380 quads.
    bool GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, DynamicChunkMode mode,
                  void** outVertices, void** outIndices) override;
    // Counts beyond what GetChunk reserved are refused: the chunk then draws nothing.
    void ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices) override;
    void DrawChunk(const ChannelAssigns& channels) override;
    void Recreate() override;

    // Room for bytes of vertex (GL_ARRAY_BUFFER) or index (GL_ELEMENT_ARRAY_BUFFER) data.
    void* MapDynamicBuffer(GLenum target, size_t bytes);
    // Closes what MapDynamicBuffer opened; the GL buffer to draw from, 0 for client memory.
    GLuint UnmapDynamicBuffer(size_t bytes);

    enum
    {
        kMaxQuads = 16380
    };

private:
    bool UsesClientMemory() const { return m_SmallVertexRing == nullptr; }
    BufferRingGLES20* ChooseRing(GLenum target, size_t bytes) const;
    void* OpenStorage(GLenum target, size_t bytes, BufferRingGLES20*& ring);
    void EnsureQuadIndexBuffer();

    OwnedPtr<BufferRingGLES20, kMemGfxDevice> m_SmallVertexRing;
    OwnedPtr<BufferRingGLES20, kMemGfxDevice> m_LargeVertexRing;
    OwnedPtr<BufferRingGLES20, kMemGfxDevice> m_SmallIndexRing;
    OwnedPtr<BufferRingGLES20, kMemGfxDevice> m_LargeIndexRing;
    BufferRingGLES20* m_VertexRing = nullptr;
    BufferRingGLES20* m_IndexRing = nullptr;
    BufferRingGLES20* m_MappedRing = nullptr;

    OwnedBlock<uint8_t> m_ClientVertices;
    size_t m_ClientVertexCapacity = 0;
    OwnedBlock<uint8_t> m_ClientIndices;
    size_t m_ClientIndexCapacity = 0;

    OwnedBlock<uint16_t> m_QuadIndices;
    GLuint m_QuadIndexBuffer = 0;

    uint32_t m_ReservedVertices = 0;
    uint32_t m_ReservedIndices = 0;
};
