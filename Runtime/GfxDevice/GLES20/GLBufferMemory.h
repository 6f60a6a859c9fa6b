#pragma once

#include <GLES2/gl2.h>
#include <cstddef>
#include <cstdint>

// GL buffers are registered with the memory tracker under their name with the two top bits set.
void RegisterGLBufferMemory(GLuint buffer, size_t bytes);
void UnregisterGLBufferMemory(GLuint buffer);

// Deletes the buffer (when not 0) after unregistering it, and zeroes the name.
void DeleteGLBuffer(GLuint& buffer);
