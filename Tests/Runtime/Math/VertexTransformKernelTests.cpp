/*
 * Checks the strided vertex transform tables and the sprite transform, in vector and scalar form,
 * against reference arithmetic. A stream object builds random interleaved input for one table
 * entry, passes the kernel its pointers, and computes the expected packed output from the same
 * bytes. Kernels write into guarded buffers of the exact output size, and the comparison is bit
 * for bit except where lengths are measured.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "KernelTestSupport.h"
#include "Runtime/Math/VertexTransformKernels.h"

namespace
{
// An interleaved stream for one table entry: position, normal, copied block, tangent, then
// four padding bytes, so the input stride is wider than the output.
struct StridedStream
{
    // Row 0 has positions only, row 1 adds a normal, and row 2 adds a normal and a tangent. The
    // copied block takes four bytes for each table column.
    int row, copyBytes, count;
    int stride;
    int tangentOffset;
    std::vector<unsigned char> bytes;

    StridedStream(int inRow, int column, int inCount, KernelRandom& random)
        : row(inRow), copyBytes(column * 4), count(inCount)
    {
        // For row 2 and column 3 the tangent starts at 12 + 12 + 12 = 36, and the stride is 36 +
        // 16 + 4 = 56 bytes.
        tangentOffset = 12 + (row >= 1 ? 12 : 0) + copyBytes;
        stride = tangentOffset + (row == 2 ? 16 : 0) + 4;
        bytes.resize(size_t(stride) * count);
        for (int v = 0; v < count; ++v)
        {
            unsigned char* vertex = bytes.data() + size_t(v) * stride;
            float floats[6];
            random.Fill(floats, 6);
            std::memcpy(vertex, floats, row >= 1 ? 24 : 12);
            // The pattern varies with both vertex and byte, so a block taken from the wrong vertex
            // or offset does not match.
            for (int b = 0; b < copyBytes; ++b)
                vertex[tangentOffset - copyBytes + b] = static_cast<unsigned char>(v * 31 + b + 1);
            if (row == 2)
            {
                float tangent[4];
                random.Fill(tangent, 3);
                // Both signs of w occur once there are two vertices.
                tangent[3] = (v % 2) ? -1.0f : 1.0f;
                std::memcpy(vertex + tangentOffset, tangent, 16);
            }
        }
    }

    // The input layout without its padding: 52 bytes where the input stride is 56.
    int OutStride() const { return 12 + (row >= 1 ? 12 : 0) + copyBytes + (row == 2 ? 16 : 0); }
    const unsigned char* Position(int v = 0) const { return bytes.data() + size_t(v) * stride; }
    const unsigned char* Copy() const { return bytes.data() + tangentOffset - copyBytes; }
    const unsigned char* Tangent() const { return bytes.data() + tangentOffset; }

    // The end pointer is a whole number of strides past the first position. Rows without a tangent
    // pass null, and the output is written tightly packed.
    void Run(TransformVerticesStridedFunc kernel, const Matrix4x4f& m, void* out) const
    {
        kernel(Position(), Position() + size_t(count) * stride, Copy(), m, out, stride, row == 2 ? Tangent() : nullptr);
    }

    // Builds the output in the order position, normal, copied block, tangent. One expectation
    // serves both forms of the kernel, as both are held to translation-first arithmetic here.
    std::vector<unsigned char> Expected(const Matrix4x4f& m) const
    {
        std::vector<unsigned char> out;
        for (int v = 0; v < count; ++v)
        {
            float in[4], result[3];
            std::memcpy(in, Position(v), 12);
            Reference::PointTranslationFirst(m, in, result);
            AppendBytes(out, result, 12);
            if (row >= 1)
            {
                std::memcpy(in, Position(v) + 12, 12);
                Reference::Direction(m, in, result);
                AppendBytes(out, result, 12);
            }
            AppendBytes(out, Position(v) + tangentOffset - copyBytes, copyBytes);
            if (row == 2)
            {
                // Reads all four tangent floats, so that w is at hand to be appended unchanged
                // after the transformed direction.
                std::memcpy(in, Position(v) + tangentOffset, 16);
                Reference::Direction(m, in, result);
                AppendBytes(out, result, 12);
                AppendBytes(out, in + 3, 4);
            }
        }
        return out;
    }
};
}

TEST(TransformVerticesStrided, EveryEntryMatchesTheReferenceBitForBit)
{
    KernelRandom random;
    const Matrix4x4f m = random.MatrixValue();
    for (int entry = 0; entry < int(kTransformVerticesStridedCount); ++entry)
    {
        for (int count : {1, 2, 9})
        {
            // The table is indexed by row * 6 + column, so entry 15 splits into row 2 and column
            // 3.
            const StridedStream stream(entry / 6, entry % 6, count, random);
            const std::vector<unsigned char> expected = stream.Expected(m);
            GuardedOutput vectorOut(expected.size()), scalarOut(expected.size());
            stream.Run(TransformVerticesStridedTable[entry], m, vectorOut.Data());
            stream.Run(Scalar::TransformVerticesStridedTable[entry], m, scalarOut.Data());
            EXPECT_TRUE(vectorOut.Equals(expected)) << "entry " << entry << " count " << count;
            EXPECT_TRUE(scalarOut.Equals(expected)) << "entry " << entry << " count " << count;
            EXPECT_TRUE(vectorOut.GuardIntact()) << "entry " << entry << " count " << count;
            EXPECT_TRUE(scalarOut.GuardIntact()) << "entry " << entry << " count " << count;
        }
    }
}

TEST(TransformVerticesStrided, ScaleDoublesDirectionsAndMirrorKeepsTangentW)
{
    KernelRandom random;
    Matrix4x4f m;
    // The negative x scale mirrors the mesh while the length of any direction still doubles.
    m.SetScale(Vector3f(-2.0f, 2.0f, 2.0f));
    const int entry = 2 * 6 + 3; // normal, tangent, colour and first texture coordinate
    const StridedStream stream(entry / 6, entry % 6, 4, random);
    // 52 bytes a vertex are 13 floats, and four vertices need 52 floats.
    std::vector<float> out(size_t(stream.OutStride()) / 4 * 4);
    stream.Run(TransformVerticesStridedTable[entry], m, out.data());
    for (int v = 0; v < 4; ++v)
    {
        // Within the 13 floats the position is at 0, the normal at 3, the copied block at 6 and
        // the tangent at 9, with its w at 12.
        const float* vertex = out.data() + v * stream.OutStride() / 4;
        float normal[3], tangent[4];
        std::memcpy(normal, stream.Position(v) + 12, 12);
        std::memcpy(tangent, stream.Position(v) + stream.tangentOffset, 16);
        const auto length = [](const float* p) { return std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]); };
        EXPECT_FLOAT_EQ(length(vertex + 3), 2.0f * length(normal));
        EXPECT_FLOAT_EQ(length(vertex + 9), 2.0f * length(tangent));
        EXPECT_EQ(vertex[12], tangent[3]);
        // The 12 copied bytes sit between the normal and the tangent.
        EXPECT_EQ(std::memcmp(vertex + 6, stream.Position(v) + stream.tangentOffset - 12, 12), 0);
    }
}

TEST(TransformSpriteVertices, PositionThenColourThenTextureCoordinate)
{
    KernelRandom random;
    const Matrix4x4f m = random.MatrixValue();
    const int count = 5;
    // Each sprite vertex is five floats: a position and then a texture coordinate.
    std::vector<float> in(size_t(count) * 5);
    random.Fill(in.data(), in.size());
    const uint32_t color = 0x80ff2010u;

    std::vector<unsigned char> expected;
    for (int v = 0; v < count; ++v)
    {
        float position[3];
        Reference::PointTranslationFirst(m, &in[v * 5], position);
        AppendBytes(expected, position, 12);
        // The colour is one constant for all vertices, inserted as four raw bytes. That widens a
        // vertex from 20 input bytes to 12 + 4 + 8 = 24 output bytes.
        AppendBytes(expected, &color, 4);
        AppendBytes(expected, &in[v * 5 + 3], 8);
    }
    GuardedOutput vectorOut(expected.size()), scalarOut(expected.size());
    // The texture coordinates are read through a separate pointer that starts three floats in and
    // shares the 20-byte input stride.
    TransformSpriteVertices(in.data(), in.data() + in.size(), in.data() + 3, m, vectorOut.Data(), 20, color);
    Scalar::TransformSpriteVertices(in.data(), in.data() + in.size(), in.data() + 3, m, scalarOut.Data(), 20, color);
    EXPECT_TRUE(vectorOut.Equals(expected));
    EXPECT_TRUE(scalarOut.Equals(expected));
    EXPECT_TRUE(vectorOut.GuardIntact());
    EXPECT_TRUE(scalarOut.GuardIntact());
}
