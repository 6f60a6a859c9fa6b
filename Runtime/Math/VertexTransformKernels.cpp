#include "Runtime/Math/VertexTransformKernels.h"

#include <cstring>
#include <utility>

#include "Runtime/Math/SimdFloat4.h"

using namespace Simd;

namespace
{
inline float ReadFloat(const char* p)
{
    float value;
    std::memcpy(&value, p, sizeof(value));
    return value;
}

// The matrix columns in registers.
struct VectorMatrix
{
    float4 c0, c1, c2, c3;
    explicit VectorMatrix(const Matrix4x4f& m)
        : c0(Load(m.m_Data)), c1(Load(m.m_Data + 4)), c2(Load(m.m_Data + 8)), c3(Load(m.m_Data + 12)) {}

    float4 Point(const char* p) const
    {
        float4 r = Add(c3, Mul(c0, Splat(ReadFloat(p))));
        r = Add(r, Mul(c1, Splat(ReadFloat(p + 4))));
        return Add(r, Mul(c2, Splat(ReadFloat(p + 8))));
    }
    float4 Direction(const char* p) const
    {
        const float4 r = Add(Mul(c0, Splat(ReadFloat(p))), Mul(c1, Splat(ReadFloat(p + 4))));
        return Add(r, Mul(c2, Splat(ReadFloat(p + 8))));
    }

    // A 3-float field: a full vector when a later write covers the fourth lane.
    static void Write3(char* o, float4 v, bool exact)
    {
        float* const f = reinterpret_cast<float*>(o);
        if (exact)
            Store3(f, v);
        else
            Store(f, v);
    }
    void WritePoint(char* o, const char* p, bool exact) const { Write3(o, Point(p), exact); }
    void WriteDirection(char* o, const char* p, bool exact) const { Write3(o, Direction(p), exact); }
    void WriteTangent(char* o, const char* t) const
    {
        Store(reinterpret_cast<float*>(o), WithW(Direction(t), Load(reinterpret_cast<const float*>(t))));
    }
};

struct ScalarMatrix
{
    const float* m;
    explicit ScalarMatrix(const Matrix4x4f& matrix) : m(matrix.m_Data) {}

    void WritePoint(char* o, const char* p, bool) const
    {
        const float x = ReadFloat(p), y = ReadFloat(p + 4), z = ReadFloat(p + 8);
        const float r[3] = {((m[12] + m[0] * x) + m[4] * y) + m[8] * z, ((m[13] + m[1] * x) + m[5] * y) + m[9] * z,
                            ((m[14] + m[2] * x) + m[6] * y) + m[10] * z};
        std::memcpy(o, r, sizeof(r));
    }
    void WriteDirection(char* o, const char* p, bool) const
    {
        const float x = ReadFloat(p), y = ReadFloat(p + 4), z = ReadFloat(p + 8);
        const float r[3] = {(m[0] * x + m[4] * y) + m[8] * z, (m[1] * x + m[5] * y) + m[9] * z,
                            (m[2] * x + m[6] * y) + m[10] * z};
        std::memcpy(o, r, sizeof(r));
    }
    void WriteTangent(char* o, const char* t) const
    {
        WriteDirection(o, t, true);
        std::memcpy(o + 12, t + 12, 4);
    }
};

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
        while (p + stride < end)
        {
            Prefetch(p + 512);
            Vertex(math, p, copy, tangent, o, false);
            p += stride;
            copy += stride;
            tangent += stride;
            o += kOutStride;
        }
        Vertex(math, p, copy, tangent, o, true);
    }
};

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
    return {{&StridedKernel<Math, (I >= 6), (I >= 12), int(I % 6) * 4>::Run...}};
}
}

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
