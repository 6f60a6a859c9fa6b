/*
 * Skins tightly packed vertices with one loop template, instantiated for vector and scalar
 * arithmetic, three influence counts and three vertex layouts. For each vertex, SkinVertices has
 * the skin object blend a matrix from the influence record, then writes the position, normal and
 * tangent from that same blend. Blend therefore has to run before the vertex's Write calls. The
 * Influence specialisations give both Blend templates one way to read weights and indices, and the
 * constants at the end bind each instantiation to an exported name.
 */
#include "Runtime/Math/SkinningKernels.h"

#include "Runtime/Math/KernelColumns.h"

using namespace Simd;

namespace
{
// The weights and bone indices of one influence record.
template<int kBones>
struct Influence;

// The record is itself the bone index, so the slot number is ignored and the weight is constant.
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
    // Weights are used as stored and not normalized here: 0.5 and 0.25 on two equal bones give
    // 0.75 of that bone's matrix.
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
struct VectorSkin : VectorColumns
{
    template<int kBones>
    void Blend(const Matrix4x4f* bones, const typename Influence<kBones>::Record& record)
    {
        typedef Influence<kBones> In;
        const float* const b0 = bones[In::Index(record, 0)].m_Data;
        if constexpr (kBones == 1)
        {
            // Column k starts at float 4 * k of m_Data, so one load takes a whole column, fourth
            // row included.
            for (int k = 0; k < 4; ++k)
                c[k] = Simd::Load(b0 + 4 * k);
        }
        else
        {
            // Each weight fills all four lanes so that it scales a whole column. With weights 0.75
            // and 0.25 and x translations 4 and 8, the blended translation is 3 + 2 = 5.
            const float4 w0 = Splat(In::Weight(record, 0));
            const float4 w1 = Splat(In::Weight(record, 1));
            const float* const b1 = bones[In::Index(record, 1)].m_Data;
            for (int k = 0; k < 4; ++k)
                c[k] = Add(Mul(Simd::Load(b0 + 4 * k), w0), Mul(Simd::Load(b1 + 4 * k), w1));
            if constexpr (kBones == 4)
            {
                const float4 w2 = Splat(In::Weight(record, 2));
                const float4 w3 = Splat(In::Weight(record, 3));
                const float* const b2 = bones[In::Index(record, 2)].m_Data;
                const float* const b3 = bones[In::Index(record, 3)].m_Data;
                // Bone 2 is added before bone 3; summing those two products with each other first
                // would round differently from SkinVerticesGeneric.
                for (int k = 0; k < 4; ++k)
                    c[k] = Add(c[k], Mul(Simd::Load(b2 + 4 * k), w2));
                for (int k = 0; k < 4; ++k)
                    c[k] = Add(c[k], Mul(Simd::Load(b3 + 4 * k), w3));
            }
        }
    }

    // Gives the loop one name for both skins. They differ in where the translation enters the sum,
    // which can change the last bits of a position.
    void WritePoint(char* o, const char* p, bool exact) const { WritePointTranslationLast(o, p, exact); }
};

// The first three rows of the blended matrix, column by column.
struct ScalarSkin : ScalarColumns
{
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
                    // Uses the same order of products and sums as VectorSkin::Blend, one element
                    // at a time.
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

    void WritePoint(char* o, const char* p, bool exact) const { WritePointTranslationFirst(o, p, exact); }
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
        // The end is found by equality, so inEnd must lie a whole number of vertices, and at least
        // one, past inBegin. With three 24-byte vertices, last becomes true at offset 48, since 48
        // + 24 = 72.
        const bool last = in + kVertexSize == end;
        // A prefetch is a hint that does not fault, so near the end it may point past the input.
        // 256 bytes is about ten vertices ahead at 24 bytes each and six at 40.
        Prefetch(in + 256);
        if constexpr (kBones == 4)
            Prefetch(reinterpret_cast<const char*>(record) + 256);
        skin.template Blend<kBones>(bones, *record);
        // Only the last field of the last vertex is written at its exact size.
        skin.WritePoint(o, in, last && !kNormal);
        // A write that is not exact may spill into the bytes that follow, so fields go out in
        // rising order and the next write covers the spill. Such a spill could also overwrite
        // input not yet read if the two buffers were shared.
        if constexpr (kNormal)
            skin.WriteDirection(o + 12, in + 12, last && !kTangent);
        // The tangent needs no exact flag: its 16 bytes from offset 24 end at 40, the vertex size.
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

// constinit guarantees that the pointers are set before any dynamic initializer runs. A const at
// namespace scope would have internal linkage, but the header's extern declarations make these
// visible to other sources, so that include must stay.
constinit const SkinVerticesFunc SkinVerticesPos1 = &SkinVertices<VectorSkin, 1, false, false>;
constinit const SkinVerticesFunc SkinVerticesPosNormal1 = &SkinVertices<VectorSkin, 1, true, false>;
constinit const SkinVerticesFunc SkinVerticesPosNormalTangent1 = &SkinVertices<VectorSkin, 1, true, true>;
constinit const SkinVerticesFunc SkinVerticesPos2 = &SkinVertices<VectorSkin, 2, false, false>;
constinit const SkinVerticesFunc SkinVerticesPosNormal2 = &SkinVertices<VectorSkin, 2, true, false>;
constinit const SkinVerticesFunc SkinVerticesPosNormalTangent2 = &SkinVertices<VectorSkin, 2, true, true>;
constinit const SkinVerticesFunc SkinVerticesPos4 = &SkinVertices<VectorSkin, 4, false, false>;
constinit const SkinVerticesFunc SkinVerticesPosNormal4 = &SkinVertices<VectorSkin, 4, true, false>;
constinit const SkinVerticesFunc SkinVerticesPosNormalTangent4 = &SkinVertices<VectorSkin, 4, true, true>;

namespace Scalar
{
// The names and signature repeat those of the vector kernels, so a caller can switch by qualifying
// the name.
constinit const SkinVerticesFunc SkinVerticesPos1 = &SkinVertices<ScalarSkin, 1, false, false>;
constinit const SkinVerticesFunc SkinVerticesPosNormal1 = &SkinVertices<ScalarSkin, 1, true, false>;
constinit const SkinVerticesFunc SkinVerticesPosNormalTangent1 = &SkinVertices<ScalarSkin, 1, true, true>;
constinit const SkinVerticesFunc SkinVerticesPos2 = &SkinVertices<ScalarSkin, 2, false, false>;
constinit const SkinVerticesFunc SkinVerticesPosNormal2 = &SkinVertices<ScalarSkin, 2, true, false>;
constinit const SkinVerticesFunc SkinVerticesPosNormalTangent2 = &SkinVertices<ScalarSkin, 2, true, true>;
constinit const SkinVerticesFunc SkinVerticesPos4 = &SkinVertices<ScalarSkin, 4, false, false>;
constinit const SkinVerticesFunc SkinVerticesPosNormal4 = &SkinVertices<ScalarSkin, 4, true, false>;
constinit const SkinVerticesFunc SkinVerticesPosNormalTangent4 = &SkinVertices<ScalarSkin, 4, true, true>;
}
