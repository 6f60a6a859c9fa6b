#pragma once

#include <GLES2/gl2.h>
#include <cstddef>
#include <cstdint>

#include "Runtime/Allocator/OwnedBlock.h"
#include "Runtime/Utilities/dynamic_array.h"

// GL buffers of one target used in turn, so that data rewritten every draw never overwrites a
// buffer the GPU may still read. Data is written into a staging block and uploaded into the
// next buffer when the ring is closed; each buffer grows only when a larger upload arrives.
class BufferRingGLES20
{
public:
    // Creates every buffer at once with zeroed data of the initial size (rounded up to 8).
    BufferRingGLES20(GLenum target, int bufferCount, size_t initialSize);
    ~BufferRingGLES20();
    BufferRingGLES20(const BufferRingGLES20&) = delete;
    BufferRingGLES20& operator=(const BufferRingGLES20&) = delete;

    // The staging block, grown to hold the bytes.
    void* Open(size_t bytes);
    // Uploads the bytes (the opened size when 0) into the next buffer, which becomes current.
    void Close(size_t bytes);
    // The buffer of the last upload; 0 before the first.
    GLuint GetCurrentBuffer() const { return m_Current >= 0 ? m_Names[m_Current] : 0; }
    size_t GetNextBufferSize() const { return m_Sizes[m_Next]; }
    GLenum GetTarget() const { return m_Target; }
    // After a context loss: the buffers are made again from the staging block.
    void Recreate();

private:
    void CreateBuffers();

    const GLenum m_Target;
    dynamic_array<GLuint> m_Names;
    dynamic_array<size_t> m_Sizes;
    OwnedBlock<uint8_t> m_Staging;
    size_t m_StagingCapacity = 0;
    int m_Next = 0;
    int m_Current = -1;
    size_t m_Pending = 0;
};
