#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/VertexChannelBindings.h"
#include "Runtime/Math/Matrix4x4.h"

// One source channel of the batching transform: its first vertex and the step to the next;
// pointer null when the channel is absent.
struct StridedVertexSource
{
    const uint8_t* pointer = nullptr;
    int stride = 0;
};

// The vertex transform of dynamic batching. Writes vertexCount vertices tightly packed, each
// holding the present channels in channel order: the position transformed as a point (three
// floats), the normal by the upper 3x3 part scaled by 1 / |column 0| (three floats, not
// renormalised), the colour bytes, uv and uv2 (two floats each), and the tangent's x, y, z like
// the normal and its w copied. The position is required. When multipleStreams is clear and the
// channels lie in one interleaved vertex the engine's strided kernels do the work: the same
// positions, colours and texture coordinates, normals and tangents without the 1 / |column 0|
// scale. Returns the end of what was written.
uint8_t* TransformVerticesForBatching(const StridedVertexSource sources[kShaderChannelCount], const Matrix4x4f& matrix,
                                      uint32_t vertexCount, uint8_t* destination, bool multipleStreams);
