#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "Runtime/Math/Matrix4x4.h"

// Kernels that transform an interleaved vertex stream by one matrix for batching.
//
// Input: per vertex, at a shared byte stride, the position (3 floats), the normal (3 floats)
// directly after it for kernels with normals, a tangent (4 floats) at its own address for
// kernels with tangents, and a block of 0, 4, 8, 12, 16 or 20 bytes copied unchanged.
// Output, packed: position, normal, the copied block, tangent xyz and the untouched tangent w.
// Vertices are processed while the position pointer, after advancing by the stride, is below
// the end; at least one vertex is processed. No byte after the output is written.
//
// Positions: ((col3 + col0 x) + col1 y) + col2 z; normals and tangents:
// (col0 x + col1 y) + col2 z, not renormalized. Products are rounded before they are added.

// One signature for every table entry; kernels without tangents ignore tangentSource.
typedef void (*TransformVerticesStridedFunc)(const void* positionBegin, const void* positionEnd, const void* copySource,
                                             const Matrix4x4f& matrix, void* out, int stride, const void* tangentSource);

// Entry row * 6 + column. Row 0: position; 1: position and normal; 2: position, normal and
// tangent. Column k copies 4k bytes (column 0 does not read the copy source).
inline constexpr size_t kTransformVerticesStridedCount = 18;
typedef std::array<TransformVerticesStridedFunc, kTransformVerticesStridedCount> TransformVerticesStridedTableType;
extern const TransformVerticesStridedTableType TransformVerticesStridedTable;

// Sprite vertices {position, texture coordinate}: each output vertex is the transformed
// position, the colour word, then the 8 texture-coordinate bytes (24 bytes per vertex).
void TransformSpriteVertices(const void* positionBegin, const void* positionEnd, const void* uvSource,
                             const Matrix4x4f& matrix, void* out, int stride, uint32_t color);

// Scalar forms with the same orders of operations and results.
namespace Scalar
{
extern const TransformVerticesStridedTableType TransformVerticesStridedTable;
void TransformSpriteVertices(const void* positionBegin, const void* positionEnd, const void* uvSource,
                             const Matrix4x4f& matrix, void* out, int stride, uint32_t color);
}
