/*
 * Packs the present channels of a vertex range into one tight output run, by one of two paths.
 * TransformVerticesForBatching works out the output stride, then, for a single stream, asks
 * FindStridedKernel for a table entry that handles the whole range in one call. When the layout
 * does not fit, or the table has no entry, a loop reads each channel through its own pointer and
 * stride instead. Both paths return the end of the written vertices, so a caller can append the
 * next mesh there.
 */
#include "Runtime/Filters/Mesh/BatchVertexTransform.h"

#include <cmath>
#include <cstring>

#include "Runtime/Math/VertexTransformKernels.h"

namespace
{
// Bytes of the channels copied unchanged, by channel index; 0 marks the ones that are transformed.
const int kCopyChannelBytes[kShaderChannelCount] = {0, 0, 4, 8, 8, 0};

bool Has(const StridedVertexSource sources[kShaderChannelCount], int channel)
{
    return sources[channel].pointer != nullptr;
}

// The strided kernel for the channels, or null when they do not lie in one interleaved vertex
// as the kernels read it: the normal right after the position, colour and texture coordinates
// one after another, everything at the position's stride.
TransformVerticesStridedFunc FindStridedKernel(const StridedVertexSource sources[kShaderChannelCount],
                                               const uint8_t*& copySource)
{
    const StridedVertexSource& position = sources[kShaderChannelVertex];
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        if (Has(sources, channel) && sources[channel].stride != position.stride)
            return nullptr;
    }
    const bool normal = Has(sources, kShaderChannelNormal);
    const bool tangent = Has(sources, kShaderChannelTangent);
    // The table's rows are position, position with normal, and both with tangent, so a tangent
    // alone has no row.
    if (tangent && !normal)
        return nullptr;
    if (normal && sources[kShaderChannelNormal].pointer != position.pointer + 12)
        return nullptr;
    copySource = nullptr;
    int copyBytes = 0;
    for (int channel = kShaderChannelColor; channel <= kShaderChannelTexCoord1; ++channel)
    {
        if (!Has(sources, channel))
            continue;
        // The first copied channel starts the block and each later one must begin where the
        // previous ended. With colour and uv2 present, uv2 has to lie 4 bytes after the colour.
        if (copySource == nullptr)
            copySource = sources[channel].pointer;
        else if (sources[channel].pointer != copySource + copyBytes)
            return nullptr;
        copyBytes += kCopyChannelBytes[channel];
    }
    // Six columns per row, one for each possible copied size from 0 to 20 bytes in steps of 4.
    // Normal, colour and uv give row 1 and 12 bytes, so entry 1 * 6 + 3 = 9.
    const size_t row = tangent ? 2 : normal ? 1 : 0;
    return TransformVerticesStridedTable[row * 6 + static_cast<size_t>(copyBytes / 4)];
}

// Copies bytes rather than casting the pointer, so the source needs no float alignment.
void ReadFloats(const uint8_t* source, float* out, int count)
{
    std::memcpy(out, source, static_cast<size_t>(count) * sizeof(float));
}

// Positions as the strided kernels compute them: translation first.
void WritePoint(const float* m, const float* p, uint8_t* out)
{
    float result[3];
    for (int row = 0; row < 3; ++row)
        result[row] = ((m[12 + row] + m[row] * p[0]) + m[4 + row] * p[1]) + m[8 + row] * p[2];
    std::memcpy(out, result, sizeof(result));
}

// Leaves out the translation in m[12] to m[14], which must not move a direction.
void WriteDirection(const float* m, const float* d, uint8_t* out)
{
    float result[3];
    for (int row = 0; row < 3; ++row)
        result[row] = (m[row] * d[0] + m[4 + row] * d[1]) + m[8 + row] * d[2];
    std::memcpy(out, result, sizeof(result));
}
}

uint8_t* TransformVerticesForBatching(const StridedVertexSource sources[kShaderChannelCount], const Matrix4x4f& matrix,
                                      uint32_t vertexCount, uint8_t* destination, bool multipleStreams)
{
    if (vertexCount == 0 || !Has(sources, kShaderChannelVertex))
        return destination;
    // Starts with the position's 12 bytes; the loop adds the rest. Position, normal and uv give 12
    // + 12 + 8 = 32.
    int outStride = 12;
    for (int channel = kShaderChannelNormal; channel < kShaderChannelCount; ++channel)
    {
        static const int kOutBytes[kShaderChannelCount] = {12, 12, 4, 8, 8, 16};
        if (Has(sources, channel))
            outStride += kOutBytes[channel];
    }

    const StridedVertexSource& position = sources[kShaderChannelVertex];
    if (!multipleStreams)
    {
        const uint8_t* copySource = nullptr;
        if (const TransformVerticesStridedFunc kernel = FindStridedKernel(sources, copySource))
        {
            const uint8_t* const end = position.pointer + static_cast<size_t>(vertexCount) * position.stride;
            // The tangent pointer is passed separately, and is null when the channel is absent.
            kernel(position.pointer, end, copySource, matrix, destination, position.stride,
                   sources[kShaderChannelTangent].pointer);
            return destination + static_cast<size_t>(vertexCount) * outStride;
        }
    }

    // The general loop: normals and tangents lose the matrix's scale of column 0.
    const float* const e = matrix.GetPtr();
    const float length = std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]);
    // A uniform scale of 2 gives length 2 and factor 0.5, which leaves a pure rotation. A column
    // of nearly no length keeps factor 1 and so avoids a division by zero.
    const float scale = length > 1e-6f ? 1.0f / length : 1.0f;
    float normalMatrix[16];
    std::memcpy(normalMatrix, e, sizeof(normalMatrix));
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            normalMatrix[column * 4 + row] *= scale;

    uint8_t* out = destination;
    for (uint32_t i = 0; i < vertexCount; ++i)
    {
        const auto at = [&](int channel) { return sources[channel].pointer + static_cast<size_t>(i) * sources[channel].stride; };
        float values[4];
        ReadFloats(at(kShaderChannelVertex), values, 3);
        WritePoint(e, values, out);
        out += 12;
        if (Has(sources, kShaderChannelNormal))
        {
            ReadFloats(at(kShaderChannelNormal), values, 3);
            WriteDirection(normalMatrix, values, out);
            out += 12;
        }
        for (int channel = kShaderChannelColor; channel <= kShaderChannelTexCoord1; ++channel)
        {
            if (!Has(sources, channel))
                continue;
            std::memcpy(out, at(channel), static_cast<size_t>(kCopyChannelBytes[channel]));
            out += kCopyChannelBytes[channel];
        }
        if (Has(sources, kShaderChannelTangent))
        {
            ReadFloats(at(kShaderChannelTangent), values, 4);
            WriteDirection(normalMatrix, values, out);
            // The fourth float goes in unchanged behind the three transformed ones.
            std::memcpy(out + 12, &values[3], sizeof(float));
            out += 16;
        }
    }
    return out;
}
