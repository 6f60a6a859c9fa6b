/*
 * Reports GL buffer sizes to the memory tracker under keys made from buffer names, and pairs
 * deletion with unregistering.
 */
#include "Runtime/GfxDevice/GLES20/GLBufferMemory.h"

#include "Platform/GLContext/GLES2Api.h"
#include "Runtime/Allocator/MemoryManager.h"

namespace
{
const void* TrackingKey(GLuint buffer)
{
    // Buffer 5 gives the key 0xC0000005, a number in pointer form and not an address to read.
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(buffer | 0xC0000000u));
}
}

void RegisterGLBufferMemory(GLuint buffer, size_t bytes)
{
    RegisterAllocation(TrackingKey(buffer), bytes, nullptr, __FILE__, __LINE__);
}

void UnregisterGLBufferMemory(GLuint buffer)
{
    UnregisterAllocation(TrackingKey(buffer));
}

void DeleteGLBuffer(GLuint& buffer)
{
    if (buffer == 0)
        return;
    UnregisterGLBufferMemory(buffer);
    GetGLES2Api().DeleteBuffers(1, &buffer);
    buffer = 0;
}
