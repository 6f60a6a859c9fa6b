/*
 * Streams changing data to GL by writing it into one CPU staging block and uploading that to the
 * next of several buffers in rotation. Open hands out the block, the caller fills it and Close
 * uploads it, so each Close belongs to the Open before it. The block stays allocated between
 * uploads, which lets Recreate fill new buffers from it.
 */
#include "Runtime/GfxDevice/GLES20/BufferRingGLES20.h"

#include <algorithm>
#include <cstring>

#include "Platform/GLContext/GLES2Api.h"
#include "Runtime/GfxDevice/GLES20/GLBufferMemory.h"

namespace
{
size_t RoundUpTo8(size_t bytes)
{
    // Adding 7 and clearing the low three bits rounds up: 8096 stays 8096, 8097 becomes 8104.
    return (bytes + 7) & ~size_t(7);
}
}

BufferRingGLES20::BufferRingGLES20(GLenum target, int bufferCount, size_t initialSize)
    : m_Target(target), m_Names(kMemGfxDevice), m_Sizes(kMemGfxDevice)
{
    m_StagingCapacity = RoundUpTo8(initialSize);
    m_Staging = TAMSO_MALLOC_OWNED(uint8_t, kMemGfxDevice, m_StagingCapacity, 32);
    std::memset(m_Staging.get(), 0, m_StagingCapacity);
    m_Names.resize_initialized(bufferCount, 0);
    m_Sizes.resize_initialized(bufferCount, m_StagingCapacity);
    CreateBuffers();
}

BufferRingGLES20::~BufferRingGLES20()
{
    for (GLuint& name : m_Names)
        DeleteGLBuffer(name);
}

void BufferRingGLES20::CreateBuffers()
{
    const GLES2Api& gl = GetGLES2Api();
    gl.GenBuffers(static_cast<GLsizei>(m_Names.size()), m_Names.data());
    for (size_t i = 0; i < m_Names.size(); ++i)
    {
        gl.BindBuffer(m_Target, m_Names[i]);
        gl.BufferData(m_Target, static_cast<GLsizeiptr>(m_Sizes[i]), m_Staging.get(), GL_STREAM_DRAW);
        RegisterGLBufferMemory(m_Names[i], m_Sizes[i]);
    }
    gl.BindBuffer(m_Target, 0);
}

void* BufferRingGLES20::Open(size_t bytes)
{
    m_Pending = bytes;
    if (bytes > m_StagingCapacity)
    {
        // The old block is freed before the larger one is allocated, so its contents are lost and
        // earlier pointers to it die.
        m_Staging.reset();
        m_StagingCapacity = RoundUpTo8(bytes);
        m_Staging = TAMSO_MALLOC_OWNED(uint8_t, kMemGfxDevice, m_StagingCapacity, 32);
    }
    return m_Staging.get();
}

void BufferRingGLES20::Close(size_t bytes)
{
    if (bytes == 0)
        bytes = m_Pending;
    bytes = std::min(bytes, m_StagingCapacity);
    m_Current = m_Next;
    m_Next = (m_Next + 1) % static_cast<int>(m_Names.size());
    const GLES2Api& gl = GetGLES2Api();
    const GLuint name = m_Names[m_Current];
    gl.BindBuffer(m_Target, name);
    // A buffer that is too small gets new storage of exactly this size; otherwise only its first
    // bytes are replaced.
    if (m_Sizes[m_Current] < bytes)
    {
        gl.BufferData(m_Target, static_cast<GLsizeiptr>(bytes), m_Staging.get(), GL_STREAM_DRAW);
        UnregisterGLBufferMemory(name);
        RegisterGLBufferMemory(name, bytes);
        m_Sizes[m_Current] = bytes;
    }
    else
    {
        gl.BufferSubData(m_Target, 0, static_cast<GLsizeiptr>(bytes), m_Staging.get());
    }
    gl.BindBuffer(m_Target, 0);
}

void BufferRingGLES20::Recreate()
{
    // The old names are only taken off the memory records, not deleted, since they went with the
    // lost context; CreateBuffers then overwrites them.
    for (size_t i = 0; i < m_Names.size(); ++i)
    {
        UnregisterGLBufferMemory(m_Names[i]);
        m_Sizes[i] = std::min(m_Sizes[i], m_StagingCapacity);
    }
    CreateBuffers();
}
