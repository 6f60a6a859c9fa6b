/*
 * Collects vertices one call at a time and draws them in batches through the dynamic vertex
 * buffer. The normal, color and texture coordinate calls only change the current vertex; giving a
 * position stores a copy of it in the list, so attributes have to be set before the position they
 * belong to. ImmediateEnd uploads the list, points the vertex attributes at it, draws and empties
 * it. A long list is split on the way by the same end and begin calls, and quads are drawn as
 * indexed triangles from one shared index list.
 */
#include "Runtime/GfxDevice/GLES20/ImmediateModeGLES20.h"

#include <algorithm>
#include <cstring>

#include "Platform/GLContext/GLES2Api.h"
#include "Runtime/GfxDevice/GLES20/DrawCallGLES20.h"
#include "Runtime/GfxDevice/GLES20/DynamicVBOGLES20.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES20/VertexAttributesGLES20.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/HostTicks.h"
#include "Runtime/Utilities/Log.h"

namespace
{
const GLsizei kVertexStride = sizeof(ImmediateVertexGLES20);

uint8_t PackColorChannel(float value)
{
    if (value < 0.0f)
        return 0;
    if (value > 1.0f)
        return 255;
    // The product is cut off, not rounded: 0.5 gives 127 (from 127.5) and 1.0 gives 255.
    return static_cast<uint8_t>(value * 255.0f);
}

// Tells whether a batch can be cut here without splitting a primitive. Multiples of 4 suit quads,
// line pairs and strips alike. Triangles need a multiple of 3, so from the threshold of 2044 (3 *
// 681 + 1) they run on to 2046 vertices.
bool IsPrimitiveBoundary(int mode, size_t count)
{
    return mode == kImmediateTriangles ? count % 3 == 0 : count % 4 == 0;
}
}

ImmediateModeGLES20::ImmediateModeGLES20() : vertices(kMemImmediateGeometry), m_QuadIndices(kQuadIndexCount, kMemGeometry)
{
    // The corners b to b+3 become the triangles (b+1, b+2, b) and (b+2, b+3, b), which wind the
    // same way. Quad 1 gives 5, 6, 4, 6, 7, 4. The largest index, 2047 * 4 + 3 = 8191, fits 16
    // bits.
    for (int quad = 0; quad < kQuadIndexCount / 6; ++quad)
    {
        const uint16_t b = static_cast<uint16_t>(quad * 4);
        uint16_t* const index = &m_QuadIndices[quad * 6];
        index[0] = b + 1;
        index[1] = b + 2;
        index[2] = b;
        index[3] = b + 2;
        index[4] = b + 3;
        index[5] = b;
    }
}

ImmediateModeGLES20::~ImmediateModeGLES20()
{
    if (m_QuadIndexBuffer != 0)
        GetGLES2Api().DeleteBuffers(1, &m_QuadIndexBuffer);
}

GLuint ImmediateModeGLES20::GetQuadIndexBuffer()
{
    if (m_QuadIndexBuffer == 0)
    {
        const GLES2Api& gl = GetGLES2Api();
        gl.GenBuffers(1, &m_QuadIndexBuffer);
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_QuadIndexBuffer);
        // 12288 bytes hold 6144 indices. Quads are flushed at 2044 vertices, which is 511 quads or
        // 3066 indices, so a draw stays inside the buffer.
        gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, kQuadBufferBytes, m_QuadIndices.data(), GL_STATIC_DRAW);
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    return m_QuadIndexBuffer;
}

void GfxDeviceGLES20::ImmediateBegin(int mode)
{
    m_Immediate.mode = mode;
    m_Immediate.vertices.clear();
}

void GfxDeviceGLES20::ImmediateVertex(float x, float y, float z)
{
    dynamic_array<ImmediateVertexGLES20>& vertices = m_Immediate.vertices;
    const size_t count = vertices.size();
    if (count >= ImmediateModeGLES20::kFlushVertexCount && IsPrimitiveBoundary(m_Immediate.mode, count))
    {
        // A strip goes on in the next batch from its last edge; an even split keeps its winding.
        ImmediateVertexGLES20 edge[2];
        if (m_Immediate.mode == kImmediateStrip)
            std::memcpy(edge, &vertices[count - 2], sizeof(edge));
        const int mode = m_Immediate.mode;
        // This empties the list, so the strip edge has to be copied before it. The current
        // attributes survive both calls and go on into the next batch.
        ImmediateEnd();
        ImmediateBegin(mode);
        if (mode == kImmediateStrip)
            vertices.append(edge, 2);
    }
    m_Immediate.current.position[0] = x;
    m_Immediate.current.position[1] = y;
    m_Immediate.current.position[2] = z;
    vertices.push_back(m_Immediate.current);
}

void GfxDeviceGLES20::ImmediateNormal(float x, float y, float z)
{
    m_Immediate.current.normal[0] = x;
    m_Immediate.current.normal[1] = y;
    m_Immediate.current.normal[2] = z;
}

void GfxDeviceGLES20::ImmediateColor(float r, float g, float b, float a)
{
    uint8_t* const color = m_Immediate.current.color;
    color[0] = PackColorChannel(r);
    color[1] = PackColorChannel(g);
    color[2] = PackColorChannel(b);
    color[3] = PackColorChannel(a);
}

void GfxDeviceGLES20::ImmediateTexCoordAll(float s, float t, float r)
{
    // Units beyond the device's limit keep their earlier coordinates; 8 is the size of the
    // texCoords array.
    const int units = std::clamp(GetGraphicsCaps().maxTexCoords, 0, 8);
    for (int unit = 0; unit < units; ++unit)
    {
        float* const coords = m_Immediate.current.texCoords[unit];
        coords[0] = s;
        coords[1] = t;
        coords[2] = r;
    }
}

void GfxDeviceGLES20::ImmediateTexCoord(int unit, float s, float t, float r)
{
    if (unit < 0 || unit >= 8)
    {
        ErrorString("Invalid unit for texcoord");
        return;
    }
    float* const coords = m_Immediate.current.texCoords[unit];
    coords[0] = s;
    coords[1] = t;
    coords[2] = r;
}

void GfxDeviceGLES20::ImmediateEnd()
{
    dynamic_array<ImmediateVertexGLES20>& vertices = m_Immediate.vertices;
    const int count = static_cast<int>(vertices.size());
    if (count == 0)
        return;
    const GLES2Api& gl = GetGLES2Api();
    const GraphicsCaps& caps = GetGraphicsCaps();
    DynamicGLES2VBO& dynamic = static_cast<DynamicGLES2VBO&>(GetDynamicVBO());

    DisableAllVertexAttributes();
    const size_t bytes = size_t(count) * kVertexStride;
    void* const mapped = dynamic.MapDynamicBuffer(GL_ARRAY_BUFFER, bytes);
    std::memcpy(mapped, vertices.data(), bytes);
    const int mode = m_Immediate.mode;
    // Fetched before the bindings below, because making the index buffer leaves
    // GL_ELEMENT_ARRAY_BUFFER bound to 0.
    const GLuint indexBuffer = mode == kImmediateQuads ? m_Immediate.GetQuadIndexBuffer() : 0;
    const GLuint vertexBuffer = dynamic.UnmapDynamicBuffer(bytes);
    gl.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);

    // Without a buffer object the attributes are read from the mapped memory itself, so base is
    // its address. Otherwise base is null and the offsets count from the start of the bound
    // buffer.
    const uint8_t* const base = vertexBuffer != 0 ? nullptr : static_cast<const uint8_t*>(mapped);
    const auto point = [&](GLuint location, GLint size, GLenum type, GLboolean normalized, size_t offset) {
        gl.VertexAttribPointer(location, size, type, normalized, kVertexStride, base + offset);
        gl.EnableVertexAttribArray(location);
    };
    // The offsets follow ImmediateVertexGLES20: position 0, normal 12, color 24, then texture
    // coordinates from 28 in steps of 12, so unit 2 starts at 52.
    point(kGLES2AttribPosition, 3, GL_FLOAT, GL_FALSE, 0);
    point(kGLES2AttribNormal, 3, GL_FLOAT, GL_FALSE, 12);
    point(kGLES2AttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, 24);
    const int units = std::min(caps.maxTexImageUnits, 8);
    for (int unit = 0; unit < units && kGLES2AttribTexCoord0 + unit < caps.maxVertexAttribs; ++unit)
        point(kGLES2AttribTexCoord0 + unit, 3, GL_FLOAT, GL_FALSE, 28 + 12 * size_t(unit));

    static const GfxPrimitiveType kTopologyOfMode[] = {kPrimitiveTriangles, kPrimitiveTriangleStrip, kPrimitiveTriangles,
                                          kPrimitiveLines};
    if (mode >= kImmediateTriangles && mode <= kImmediateLines)
        m_DrawTopology = kTopologyOfMode[mode];
    m_VertexColorsPresent = true;
    BeforeDrawCall(true);

    // Only whole primitives are drawn, so that no index reaches past the vertices.
    const int64_t start = GetHostTicks();
    int primitives = 0;
    switch (mode)
    {
    case kImmediateTriangles:
        primitives = count / 3;
        if (primitives > 0)
            gl.DrawArrays(GL_TRIANGLES, 0, primitives * 3);
        break;
    case kImmediateStrip:
        primitives = std::max(count - 2, 0);
        if (primitives > 0)
            gl.DrawArrays(GL_TRIANGLE_STRIP, 0, count);
        break;
    case kImmediateQuads:
        // Each whole quad gives two triangles and six indices: 10 vertices make 2 quads, 4
        // triangles and 12 indices, and the last 2 vertices are not drawn.
        primitives = count / 4 * 2;
        if (primitives > 0)
            gl.DrawElements(GL_TRIANGLES, count / 4 * 6, GL_UNSIGNED_SHORT, nullptr);
        break;
    case kImmediateLines:
        primitives = count / 2;
        if (primitives > 0)
            gl.DrawArrays(GL_LINES, 0, primitives * 2);
        break;
    default: break;
    }
    if (mode >= kImmediateTriangles && mode <= kImmediateLines)
        CountDrawCallGLES20(primitives, count, GetHostTicks() - start);

    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    DisableAllVertexAttributes();
    vertices.clear();
}
