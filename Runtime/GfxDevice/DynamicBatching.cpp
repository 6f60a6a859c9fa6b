/*
 * Copies mesh and sprite geometry into shared batch buffers, together with indices that fit their
 * place in the batch. For meshes, BatchIndexCount gives the index room to reserve,
 * TransformBatchVertices writes the vertices, and one of the two append functions writes the
 * indices. Strips are joined with repeated indices and padded to an even length, so an append
 * depends on what the previous one left in the buffer. AddSpriteToBatch handles both vertices and
 * indices of a sprite.
 */
#include "Runtime/GfxDevice/DynamicBatching.h"

#include <cmath>
#include <cstring>

#include "Runtime/Math/VertexTransformKernels.h"

namespace
{
// Where a channel's data for the first vertex starts; pointer is null when the channel is unwanted
// or absent.
struct ChannelSource
{
    const uint8_t* pointer;
    int stride;
    int stream;
};

void WritePoint(const Matrix4x4f& m, const float* p, float* out)
{
    // The matrix is stored by columns: column c starts at e[4 * c], and e[12] to e[14] hold the
    // translation.
    const float* e = m.GetPtr();
    for (int row = 0; row < 3; ++row)
        out[row] = ((e[12 + row] + e[row] * p[0]) + e[4 + row] * p[1]) + e[8 + row] * p[2];
}

void WriteDirection(const Matrix4x4f& m, const float* d, float* out)
{
    const float* e = m.GetPtr();
    for (int row = 0; row < 3; ++row)
        out[row] = (e[row] * d[0] + e[4 + row] * d[1]) + e[8 + row] * d[2];
}

// The matrix with its 3x3 part divided by the length of its first column (unchanged for a
// length of 1e-6 or less): what the general loop turns normals and tangents with.
Matrix4x4f WithoutColumnScale(const Matrix4x4f& matrix)
{
    const float* const e = matrix.GetPtr();
    const float length = std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]);
    // A first column of (0, 2, 0) has length 2, so the nine 3x3 entries are halved; the
    // translation is not touched.
    const float scale = length > 1e-6f ? 1.0f / length : 1.0f;
    Matrix4x4f result = matrix;
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            result.Get(row, column) *= scale;
    return result;
}

// The strided kernel fits when every used channel is in one stream, the normal directly
// follows the position, and colour and texture coordinates lie together in channel order.
TransformVerticesStridedFunc FindKernel(const ChannelSource sources[kShaderChannelCount], const ChannelInfo* info,
                                              uint32_t mask, const uint8_t*& copySource)
{
    const auto has = [mask](int channel) { return (mask & (1u << channel)) != 0; };
    const ChannelSource& position = sources[kShaderChannelVertex];
    if (!has(kShaderChannelVertex) || position.pointer == nullptr)
        return nullptr;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        // A wanted channel without data also rules the kernel out, because it is the general loop
        // that fills missing channels with zeros.
        if (has(channel) && (sources[channel].pointer == nullptr || sources[channel].stream != position.stream))
            return nullptr;
    }
    const bool normal = has(kShaderChannelNormal);
    const bool tangent = has(kShaderChannelTangent);
    if ((normal && sources[kShaderChannelNormal].pointer != position.pointer + 12) || (tangent && !normal))
        return nullptr;
    int copyBytes = 0;
    copySource = nullptr;
    for (int channel = kShaderChannelColor; channel <= kShaderChannelTexCoord1; ++channel)
    {
        if (!has(channel))
            continue;
        // The first used channel sets the start of the block; each later one must begin exactly
        // copyBytes after it, with no gap.
        if (copySource == nullptr)
            copySource = sources[channel].pointer;
        else if (sources[channel].pointer != copySource + copyBytes)
            return nullptr;
        const bool packedFormat = channel == kShaderChannelColor ? info[channel].format == kChannelFormatColor
                                                                 : info[channel].format == kChannelFormatFloat &&
                                                                       info[channel].dimension == 2;
        if (!packedFormat)
            return nullptr;
        copyBytes += GetDefaultChannelByteSize(channel);
    }
    const int row = tangent ? 2 : normal ? 1 : 0;
    // Rows stand for position alone, with normal, and with normal and tangent; columns count the
    // copied bytes in fours. A normal without tangent and 12 copied bytes select entry 1 * 6 + 3 =
    // 9.
    return TransformVerticesStridedTable[size_t(row) * 6 + size_t(copyBytes / 4)];
}
}

// Copies the index values unchanged and advances indexCount. Strip pieces are bridged by repeating
// the last old and first new index, and an odd piece repeats its last index, so the next piece
// starts at an even position and keeps its winding. Appending 0 1 2 and then 5 6 7 writes 0 1 2 2,
// then 2 5 5 6 7 7, taking indexCount from 0 to 4 to 10.
void AppendBatchIndices(uint16_t* destination, uint32_t& indexCount, const uint16_t* source, uint32_t count,
                        bool strip)
{
    uint16_t* out = destination + indexCount;
    if (strip && indexCount > 0 && count > 0)
    {
        out[0] = out[-1];
        out[1] = source[0];
        out += 2;
    }
    std::memcpy(out, source, count * sizeof(uint16_t));
    out += count;
    if (strip && count % 2 == 1)
    {
        out[0] = out[-1];
        ++out;
    }
    indexCount = static_cast<uint32_t>(out - destination);
}

// Renumbers indices from firstVertex to batchBaseVertex and returns how many were written, join
// and padding included. With base 4, first vertex 10, a preceding index 3 and the strip 10 11 12,
// it writes 3 4 4 5 6 6 and returns 6.
uint32_t AppendBatchIndicesWithOffset(uint16_t* destination, const uint16_t* source, uint32_t firstIndexByte,
                                      uint32_t count, uint32_t firstVertex, uint32_t batchBaseVertex, bool strip)
{
    const uint16_t* in = reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(source) + firstIndexByte);
    // The difference may be negative, and 16-bit wrap-around still works out: from 100 to 40 delta
    // is 65476, and 100 + 65476 wraps to 40.
    const uint16_t delta = static_cast<uint16_t>(batchBaseVertex - firstVertex);
    uint16_t* out = destination;
    if (count == 0)
        return 0;
    // A base other than zero is taken to mean that indices already lie before destination, since
    // destination[-1] is read.
    if (strip && batchBaseVertex != 0)
    {
        out[0] = destination[-1];
        out[1] = static_cast<uint16_t>(in[0] + delta);
        out += 2;
    }
    for (uint32_t i = 0; i < count; ++i)
        out[i] = static_cast<uint16_t>(in[i] + delta);
    out += count;
    if (strip && count % 2 == 1)
    {
        out[0] = out[-1];
        ++out;
    }
    return static_cast<uint32_t>(out - destination);
}

// For strips this is an upper bound: two joining indices and one for padding. Each quad gets room
// for two triangles, so 8 indices need 12, and a leftover of fewer than four counts for nothing.
uint32_t BatchIndexCount(uint32_t count, GfxPrimitiveType topology)
{
    if (topology == kPrimitiveTriangleStrip)
        return count + 3;
    if (topology == kPrimitiveQuads)
        return count / 4 * 6;
    return count;
}

uint32_t TransformBatchVertices(uint8_t* destination, const Matrix4x4f& matrix, const VertexBufferData& data,
                                uint32_t firstVertex, uint32_t vertexCount, uint32_t channelMask)
{
    if (vertexCount == 0)
        return 0;
    ChannelSource sources[kShaderChannelCount];
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        const ChannelInfo& info = data.channels[channel];
        const StreamInfo& stream = data.streams[info.stream];
        const bool used = (channelMask & (1u << channel)) != 0 && info.IsValid() && data.buffer != nullptr;
        sources[channel].pointer =
            used ? data.buffer + stream.offset + size_t(firstVertex) * stream.stride + info.offset : nullptr;
        sources[channel].stride = used ? static_cast<int>(stream.stride) : 0;
        sources[channel].stream = info.stream;
    }

    const uint8_t* copySource = nullptr;
    if (const TransformVerticesStridedFunc kernel = FindKernel(sources, data.channels, channelMask, copySource))
    {
        const ChannelSource& position = sources[kShaderChannelVertex];
        kernel(position.pointer, position.pointer + size_t(vertexCount) * size_t(position.stride), copySource, matrix,
               destination, position.stride, sources[kShaderChannelTangent].pointer);
        return vertexCount;
    }

    // The general loop: normals and tangents lose the scale of the matrix's first column.
    const Matrix4x4f directionMatrix = WithoutColumnScale(matrix);
    uint8_t* out = destination;
    for (uint32_t v = 0; v < vertexCount; ++v)
    {
        for (int channel = 0; channel < kShaderChannelCount; ++channel)
        {
            if ((channelMask & (1u << channel)) == 0)
                continue;
            const int size = GetDefaultChannelByteSize(channel);
            const ChannelSource& source = sources[channel];
            // The channel was asked for, so its bytes are zeroed and stepped over to keep every
            // vertex the same size.
            if (source.pointer == nullptr)
            {
                std::memset(out, 0, size_t(size));
                out += size;
                continue;
            }
            const uint8_t* in = source.pointer + size_t(v) * size_t(source.stride);
            float values[4];
            switch (channel)
            {
            case kShaderChannelVertex:
                std::memcpy(values, in, 12);
                WritePoint(matrix, values, values);
                std::memcpy(out, values, 12);
                break;
            case kShaderChannelNormal:
            case kShaderChannelTangent:
                std::memcpy(values, in, size_t(size));
                WriteDirection(directionMatrix, values, values);
                std::memcpy(out, values, size_t(size));
                break;
            default: std::memcpy(out, in, size_t(size)); break;
            }
            out += size;
        }
    }
    return vertexCount;
}

void AddSpriteToBatch(uint8_t* destinationVertices, uint16_t* destinationIndices, const Matrix4x4f* matrix,
                      const SpriteRenderData& sprite, uint32_t color, uint32_t batchBaseVertex)
{
    Matrix4x4f identity;
    if (matrix == nullptr)
        matrix = &identity.SetIdentity();
    const int vertexCount = sprite.VertexCount();
    if (vertexCount > 0)
    {
        const SpriteVertex* const begin = sprite.verticesBegin;
        TransformSpriteVertices(begin->position, begin + vertexCount, begin->uv, *matrix, destinationVertices,
                                sizeof(SpriteVertex), color);
    }
    const int indexCount = sprite.IndexCount();
    // Sprite indices count from the sprite's own first vertex, so with a base of 4 index 2 becomes
    // 6.
    const uint16_t base = static_cast<uint16_t>(batchBaseVertex);
    for (int i = 0; i < indexCount; ++i)
        destinationIndices[i] = static_cast<uint16_t>(sprite.indicesBegin[i] + base);
}
