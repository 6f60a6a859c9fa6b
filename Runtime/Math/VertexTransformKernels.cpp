/*
 * Instantiates the strided vertex kernels and the sprite kernel, once over vector columns and once
 * over scalar columns. MakeTable turns an entry's index into template arguments, so the vertex
 * layout is fixed at compile time and Run does not branch on it. Run loads the matrix once, steps
 * the input pointers by one shared stride and has Vertex write packed output. Vertices before the
 * last may spill past their end because the next vertex overwrites the spill; the last one is
 * written exactly.
 */
#include "Runtime/Math/VertexTransformKernels.h"

#include <cstring>
#include <utility>

#include "Runtime/Math/KernelColumns.h"

namespace
{
// The stream kernels add the translation first.
template<class Columns>
struct StreamMath : Columns
{
    explicit StreamMath(const Matrix4x4f& m) { Columns::Load(m); }
    void WritePoint(char* o, const char* p, bool exact) const { Columns::WritePointTranslationFirst(o, p, exact); }
};
typedef StreamMath<VectorColumns> VectorMatrix;
typedef StreamMath<ScalarColumns> ScalarMatrix;

// Output offsets follow from the flags. With a normal, a tangent and 8 copied bytes, the copy
// starts at 24, the tangent at 32, and a vertex takes 48 bytes.
template<class Math, bool kNormal, bool kTangent, int kCopyBytes>
struct StridedKernel
{
    static constexpr int kNormalOffset = 12;
    static constexpr int kCopyOffset = kNormal ? 24 : 12;
    static constexpr int kTangentOffset = kCopyOffset + kCopyBytes;
    static constexpr int kOutStride = kTangentOffset + (kTangent ? 16 : 0);
    // Only a 3-float field that ends the vertex can spill into the next one.
    static constexpr bool kLastFieldSpills = !kTangent && kCopyBytes == 0;

    static void Vertex(const Math& math, const char* p, const char* copy, const char* tangent, char* o, bool exact)
    {
        // Fields are written in ascending order, so a spill from the position is covered by the
        // normal, copied block or tangent that follows. Exact writing matters only when the
        // position ends the vertex.
        math.WritePoint(o, p, exact && !kNormal && kLastFieldSpills);
        if constexpr (kNormal)
            math.WriteDirection(o + kNormalOffset, p + 12, exact && kLastFieldSpills);
        if constexpr (kCopyBytes > 0)
            std::memcpy(o + kCopyOffset, copy, kCopyBytes);
        if constexpr (kTangent)
            math.WriteTangent(o + kTangentOffset, tangent);
    }

    static void Run(const void* positionBegin, const void* positionEnd, const void* copySource, const Matrix4x4f& matrix,
                    void* out, int stride, const void* tangentSource)
    {
        const Math math(matrix);
        const char* p = static_cast<const char*>(positionBegin);
        const char* const end = static_cast<const char*>(positionEnd);
        const char* copy = static_cast<const char*>(copySource);
        const char* tangent = static_cast<const char*>(tangentSource);
        char* o = static_cast<char*>(out);
        // Stops one vertex early: with stride 16 and 48 bytes of input, two vertices run here and
        // the third goes to the exact call below.
        while (p + stride < end)
        {
            Simd::Prefetch(p + 512);
            Vertex(math, p, copy, tangent, o, false);
            p += stride;
            copy += stride;
            tangent += stride;
            o += kOutStride;
        }
        Vertex(math, p, copy, tangent, o, true);
    }
};

// Needs no exact last vertex, since the colour and texture coordinate follow the position in every
// output vertex. The end is tested after the work, so an empty range still writes one vertex.
template<class Math>
void SpriteKernel(const void* positionBegin, const void* positionEnd, const void* uvSource, const Matrix4x4f& matrix,
                  void* out, int stride, uint32_t color)
{
    const Math math(matrix);
    const char* p = static_cast<const char*>(positionBegin);
    const char* const end = static_cast<const char*>(positionEnd);
    const char* uv = static_cast<const char*>(uvSource);
    char* o = static_cast<char*>(out);
    for (;;)
    {
        // The colour covers the position's fourth lane.
        math.WritePoint(o, p, false);
        std::memcpy(o + 12, &color, 4);
        std::memcpy(o + 16, uv, 8);
        p += stride;
        uv += stride;
        o += 24;
        if (!(p < end))
            break;
    }
}

// Entry i: row i / 6 (position, + normal, + tangent), copying 4 * (i % 6) bytes.
template<class Math, size_t... I>
constexpr TransformVerticesStridedTableType MakeTable(std::index_sequence<I...>)
{
    // Entry 15 has a normal and a tangent (15 >= 12) and copies 4 * (15 % 6) = 12 bytes.
    return {{&StridedKernel<Math, (I >= 6), (I >= 12), int(I % 6) * 4>::Run...}};
}
}

// Constant initialization makes the table usable from other files' static initializers.
constinit const TransformVerticesStridedTableType TransformVerticesStridedTable =
    MakeTable<VectorMatrix>(std::make_index_sequence<kTransformVerticesStridedCount>());

void TransformSpriteVertices(const void* positionBegin, const void* positionEnd, const void* uvSource,
                             const Matrix4x4f& matrix, void* out, int stride, uint32_t color)
{
    SpriteKernel<VectorMatrix>(positionBegin, positionEnd, uvSource, matrix, out, stride, color);
}

namespace Scalar
{
constinit const TransformVerticesStridedTableType TransformVerticesStridedTable =
    MakeTable<ScalarMatrix>(std::make_index_sequence<kTransformVerticesStridedCount>());

void TransformSpriteVertices(const void* positionBegin, const void* positionEnd, const void* uvSource,
                             const Matrix4x4f& matrix, void* out, int stride, uint32_t color)
{
    SpriteKernel<ScalarMatrix>(positionBegin, positionEnd, uvSource, matrix, out, stride, color);
}
}
