#pragma once

#include <GLES2/gl2.h>
#include <cstdint>

#include "Runtime/GfxDevice/VBO.h"

// Attribute locations of every GLES2 draw: position 0, colour 1, normal 2, texture
// coordinate i at 3 + i.
enum
{
    kGLES2AttribPosition = 0,
    kGLES2AttribColor = 1,
    kGLES2AttribNormal = 2,
    kGLES2AttribTexCoord0 = 3
};

// Per shader channel: where its values are, the stride, component count and GL type.
struct VertexChannelPointers
{
    const void* pointers[kShaderChannelCount] = {};
    int strides[kShaderChannelCount] = {};
    int components[kShaderChannelCount] = {};
    GLenum types[kShaderChannelCount] = {};
};

// Enables and points the attributes the binding wants, fed from the channels not in the missing
// mask, plus the texture-coordinate generation inputs; attribute enables are diffed against the
// previous draw.
void SetupVertexAttributes(const ChannelAssigns& channels, const VertexChannelPointers& source,
                           uint32_t missingChannels);
// Disables every attribute a draw may have enabled and forgets the enabled set.
void DisableAllVertexAttributes();
