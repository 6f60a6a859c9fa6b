/*
 * Reserves a strip in the dynamic vertex buffer, has BuildStripVertices fill it in place, and
 * releases it ready for the caller to draw.
 */
#include "Runtime/Particles/Lines/StripChunk.h"

#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Math/AABBUtility.h"

namespace
{
// Position, colour and the first texture coordinate: the layout of StripVertex.
constexpr uint32_t kStripChannelMask = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) |
                                       (1u << kShaderChannelTexCoord0);
}

bool WriteStripChunk(DynamicVBO& vbo, const LineParameters& settings, const Vector3f* points, int count,
                     const ColorRGBA32* colorTable, const Matrix4x4f& worldToCamera, MinMaxAABB& bounds)
{
    void* vertices = nullptr;
    void* indices = nullptr;
    // Each point gives two vertices, so 10 points take 20; a plain strip needs no indices, hence
    // the 0 below.
    const uint32_t vertexCount = static_cast<uint32_t>(2 * count);
    if (!vbo.GetChunk(kStripChannelMask, vertexCount, 0, kDrawTriangleStrip, &vertices, &indices))
        return false;
    // Working on a copy keeps the pointers into the chunk out of the caller's lasting settings.
    LineParameters parameters = settings;
    parameters.outVertices = static_cast<StripVertex*>(vertices);
    parameters.outBounds = &bounds;
    parameters.colorTable = colorTable;
    parameters.worldToCamera = worldToCamera;
    BuildStripVertices(parameters, points, count);
    vbo.ReleaseChunk(vertexCount, 0);
    return true;
}
