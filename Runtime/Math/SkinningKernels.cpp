#include "Runtime/Math/SkinningKernels.h"

#include <cstring>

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

// The weights and bone indices of one influence record.
template<int kBones>
struct Influence;

template<>
struct Influence<1>
{
    typedef int32_t Record;
    static float Weight(const Record&, int) { return 1.0f; }
    static int32_t Index(const Record& record, int) { return record; }
};

template<>
struct Influence<2>
{
    typedef BoneInfluence2 Record;
    static float Weight(const Record& record, int i) { return record.weight[i]; }
    static int32_t Index(const Record& record, int i) { return record.boneIndex[i]; }
};

template<>
struct Influence<4>
{
    typedef BoneInfluence Record;
    static float Weight(const Record& record, int i) { return record.weight[i]; }
    static int32_t Index(const Record& record, int i) { return record.boneIndex[i]; }
};

// The blended matrix as four column vectors.
struct VectorSkin
{
    float4 c[4];

    template<int kBones>
    void Blend(const Matrix4x4f* bones, const typename Influence<kBones>::Record& record)
    {
        typedef Influence<kBones> In;
        const float* const b0 = bones[In::Index(record, 0)].m_Data;
        if constexpr (kBones == 1)
        {
            for (int k = 0; k < 4; ++k)
                c[k] = Load(b0 + 4 * k);
        }
        else
        {
            const float4 w0 = Splat(In::Weight(record, 0));
            const float4 w1 = Splat(In::Weight(record, 1));
            const float* const b1 = bones[In::Index(record, 1)].m_Data;
            for (int k = 0; k < 4; ++k)
                c[k] = Add(Mul(Load(b0 + 4 * k), w0), Mul(Load(b1 + 4 * k), w1));
            if constexpr (kBones == 4)
            {
                const float4 w2 = Splat(In::Weight(record, 2));
                const float4 w3 = Splat(In::Weight(record, 3));
                const float* const b2 = bones[In::Index(record, 2)].m_Data;
                const float* const b3 = bones[In::Index(record, 3)].m_Data;
                for (int k = 0; k < 4; ++k)
                    c[k] = Add(c[k], Mul(Load(b2 + 4 * k), w2));
                for (int k = 0; k < 4; ++k)
                    c[k] = Add(c[k], Mul(Load(b3 + 4 * k), w3));
            }
        }
    }

    float4 Direction(const char* p) const
    {
        const float4 r = Add(Mul(c[0], Splat(ReadFloat(p))), Mul(c[1], Splat(ReadFloat(p + 4))));
        return Add(r, Mul(c[2], Splat(ReadFloat(p + 8))));
    }
    // A 3-float field: a full vector when the next write covers the fourth lane.
    static void Write3(char* o, float4 v, bool exact)
    {
        float* const f = reinterpret_cast<float*>(o);
        if (exact)
            Store3(f, v);
        else
            Store(f, v);
    }
    void WritePoint(char* o, const char* p, bool exact) const { Write3(o, Add(Direction(p), c[3]), exact); }
    void WriteDirection(char* o, const char* p, bool exact) const { Write3(o, Direction(p), exact); }
    void WriteTangent(char* o, const char* t) const
    {
        Store(reinterpret_cast<float*>(o), WithW(Direction(t), Load(reinterpret_cast<const float*>(t))));
    }
};

// The first three rows of the blended matrix, column by column.
struct ScalarSkin
{
    float m[4][3];

    template<int kBones>
    void Blend(const Matrix4x4f* bones, const typename Influence<kBones>::Record& record)
    {
        typedef Influence<kBones> In;
        const Matrix4x4f& b0 = bones[In::Index(record, 0)];
        for (int k = 0; k < 4; ++k)
            for (int r = 0; r < 3; ++r)
            {
                float value;
                if constexpr (kBones == 1)
                    value = b0.Get(r, k);
                else
                {
                    value = b0.Get(r, k) * In::Weight(record, 0) + bones[In::Index(record, 1)].Get(r, k) * In::Weight(record, 1);
                    if constexpr (kBones == 4)
                    {
                        value = value + bones[In::Index(record, 2)].Get(r, k) * In::Weight(record, 2);
                        value = value + bones[In::Index(record, 3)].Get(r, k) * In::Weight(record, 3);
                    }
                }
                m[k][r] = value;
            }
    }

    void WritePoint(char* o, const char* p, bool) const
    {
        const float x = ReadFloat(p), y = ReadFloat(p + 4), z = ReadFloat(p + 8);
        float r[3];
        for (int i = 0; i < 3; ++i)
            r[i] = ((m[3][i] + m[0][i] * x) + m[1][i] * y) + m[2][i] * z;
        std::memcpy(o, r, sizeof(r));
    }
    void WriteDirection(char* o, const char* p, bool) const
    {
        const float x = ReadFloat(p), y = ReadFloat(p + 4), z = ReadFloat(p + 8);
        float r[3];
        for (int i = 0; i < 3; ++i)
            r[i] = (m[0][i] * x + m[1][i] * y) + m[2][i] * z;
        std::memcpy(o, r, sizeof(r));
    }
    void WriteTangent(char* o, const char* t) const
    {
        WriteDirection(o, t, true);
        std::memcpy(o + 12, t + 12, 4);
    }
};

template<class Skin, int kBones, bool kNormal, bool kTangent>
void SkinVertices(const Matrix4x4f* bones, const void* inBegin, const void* inEnd, const void* influences, void* out)
{
    typedef typename Influence<kBones>::Record Record;
    constexpr int kVertexSize = 12 + (kNormal ? 12 : 0) + (kTangent ? 16 : 0);

    const char* in = static_cast<const char*>(inBegin);
    const char* const end = static_cast<const char*>(inEnd);
    const Record* record = static_cast<const Record*>(influences);
    char* o = static_cast<char*>(out);
    Skin skin;
    for (;;)
    {
        const bool last = in + kVertexSize == end;
        Prefetch(in + 256);
        if constexpr (kBones == 4)
            Prefetch(reinterpret_cast<const char*>(record) + 256);
        skin.template Blend<kBones>(bones, *record);
        // Only the last field of the last vertex is written at its exact size.
        skin.WritePoint(o, in, last && !kNormal);
        if constexpr (kNormal)
            skin.WriteDirection(o + 12, in + 12, last && !kTangent);
        if constexpr (kTangent)
            skin.WriteTangent(o + 24, in + 24);
        if (last)
            break;
        in += kVertexSize;
        o += kVertexSize;
        ++record;
    }
}
}

#define TAMSO_SKIN_KERNELS(SKIN)                                                                                        \
    void SkinVerticesPos1(const Matrix4x4f* b, const void* i, const void* e, const void* w, void* o)                    \
    {                                                                                                                   \
        SkinVertices<SKIN, 1, false, false>(b, i, e, w, o);                                                             \
    }                                                                                                                   \
    void SkinVerticesPosNormal1(const Matrix4x4f* b, const void* i, const void* e, const void* w, void* o)              \
    {                                                                                                                   \
        SkinVertices<SKIN, 1, true, false>(b, i, e, w, o);                                                              \
    }                                                                                                                   \
    void SkinVerticesPosNormalTangent1(const Matrix4x4f* b, const void* i, const void* e, const void* w, void* o)       \
    {                                                                                                                   \
        SkinVertices<SKIN, 1, true, true>(b, i, e, w, o);                                                               \
    }                                                                                                                   \
    void SkinVerticesPos2(const Matrix4x4f* b, const void* i, const void* e, const void* w, void* o)                    \
    {                                                                                                                   \
        SkinVertices<SKIN, 2, false, false>(b, i, e, w, o);                                                             \
    }                                                                                                                   \
    void SkinVerticesPosNormal2(const Matrix4x4f* b, const void* i, const void* e, const void* w, void* o)              \
    {                                                                                                                   \
        SkinVertices<SKIN, 2, true, false>(b, i, e, w, o);                                                              \
    }                                                                                                                   \
    void SkinVerticesPosNormalTangent2(const Matrix4x4f* b, const void* i, const void* e, const void* w, void* o)       \
    {                                                                                                                   \
        SkinVertices<SKIN, 2, true, true>(b, i, e, w, o);                                                               \
    }                                                                                                                   \
    void SkinVerticesPos4(const Matrix4x4f* b, const void* i, const void* e, const void* w, void* o)                    \
    {                                                                                                                   \
        SkinVertices<SKIN, 4, false, false>(b, i, e, w, o);                                                             \
    }                                                                                                                   \
    void SkinVerticesPosNormal4(const Matrix4x4f* b, const void* i, const void* e, const void* w, void* o)              \
    {                                                                                                                   \
        SkinVertices<SKIN, 4, true, false>(b, i, e, w, o);                                                              \
    }                                                                                                                   \
    void SkinVerticesPosNormalTangent4(const Matrix4x4f* b, const void* i, const void* e, const void* w, void* o)       \
    {                                                                                                                   \
        SkinVertices<SKIN, 4, true, true>(b, i, e, w, o);                                                               \
    }

TAMSO_SKIN_KERNELS(VectorSkin)

namespace Scalar
{
TAMSO_SKIN_KERNELS(ScalarSkin)
}

#undef TAMSO_SKIN_KERNELS
