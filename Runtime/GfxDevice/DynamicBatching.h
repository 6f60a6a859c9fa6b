#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Math/Matrix4x4.h"

// One sprite vertex (20 bytes): position and texture coordinate.
struct SpriteVertex
{
    float position[3];
    float uv[2];
};
static_assert(sizeof(SpriteVertex) == 20);

// A sprite's geometry as the sprite renderer hands it over.
struct SpriteRenderData
{
    const SpriteVertex* verticesBegin = nullptr;
    const SpriteVertex* verticesEnd = nullptr;
    const uint16_t* indicesBegin = nullptr;
    const uint16_t* indicesEnd = nullptr;

    int VertexCount() const { return static_cast<int>(verticesEnd - verticesBegin); }
    int IndexCount() const { return static_cast<int>(indicesEnd - indicesBegin); }
};

// Helpers that concatenate geometry for batching.

// Static batching: appends the indices at destination + indexCount, joining strips with a
// degenerate pair and padding an odd strip; indexCount grows by everything written.
void AppendBatchIndices(uint16_t* destination, uint32_t& indexCount, const uint16_t* source, uint32_t count,
                        bool strip);

// Dynamic batching: copies count indices from the byte offset, rebased from firstVertex to
// batchBaseVertex; a strip after the first mesh (batchBaseVertex > 0) starts with a degenerate
// join against destination[-1]. Returns the number written.
uint32_t AppendBatchIndicesWithOffset(uint16_t* destination, const uint16_t* source, uint32_t firstIndexByte,
                                      uint32_t count, uint32_t firstVertex, uint32_t batchBaseVertex, bool strip);

// Indices written for count source indices, joins and pads included.
uint32_t BatchIndexCount(uint32_t count, GfxPrimitiveType topology);

// Writes vertices firstVertex.. of the vertex data transformed by the matrix, interleaved in
// channel order with the channels of the mask; channels the data lacks are written as zeros.
// Positions are turned as points by the whole matrix, normals and the tangents' x, y, z by its
// 3x3 part, colours and texture coordinates copied. Channels in one stream, the normal right
// after the position and the copied channels packed together go through the strided kernels;
// otherwise the general loop divides the 3x3 part by the length of the matrix's first column,
// so that a uniform scale leaves the directions' lengths. Returns the vertex count.
uint32_t TransformBatchVertices(uint8_t* destination, const Matrix4x4f& matrix, const VertexBufferData& data,
                                uint32_t firstVertex, uint32_t vertexCount, uint32_t channelMask);

// Sprite vertices transformed by the matrix (identity when null) as position, the colour, then
// the texture coordinate (24 bytes each); the indices rebased by the base vertex.
void AddSpriteToBatch(uint8_t* destinationVertices, uint16_t* destinationIndices, const Matrix4x4f* matrix,
                      const SpriteRenderData& sprite, uint32_t color, uint32_t batchBaseVertex);
