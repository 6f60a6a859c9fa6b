#pragma once

#include <GLES2/gl2.h>
#include <cstdint>

#include "Runtime/Utilities/dynamic_array.h"

// One vertex of immediate-mode geometry (124 bytes).
struct ImmediateVertexGLES20
{
    float position[3];
    float normal[3];
    uint8_t color[4];  // R, G, B, A
    float texCoords[8][3];
};
static_assert(sizeof(ImmediateVertexGLES20) == 124);

// Geometry between ImmediateBegin and ImmediateEnd, and the quad index list it draws quads with.
struct ImmediateModeGLES20
{
    enum
    {
        kQuadIndexCount = 2048 * 6,
        kQuadBufferBytes = 12288,  // the first 1,024 quads
        kFlushVertexCount = 2044
    };

    ImmediateModeGLES20();
    ~ImmediateModeGLES20();
    ImmediateModeGLES20(const ImmediateModeGLES20&) = delete;
    ImmediateModeGLES20& operator=(const ImmediateModeGLES20&) = delete;

    // The GL buffer of the quad indices, made on first use.
    GLuint GetQuadIndexBuffer();

    dynamic_array<ImmediateVertexGLES20> vertices;
    ImmediateVertexGLES20 current = {};
    int mode = 0;  // 0 triangles, 1 triangle strip, 2 quads, 3 lines

private:
    dynamic_array<uint16_t> m_QuadIndices;
    GLuint m_QuadIndexBuffer = 0;
};
