/*
 * Skins vertices one at a time with plain float arithmetic. SkinVerticesGeneric picks a record
 * type and its blend function from the influence count, SkinChannels turns the stream's two flags
 * into template arguments, and SkinLoop blends one matrix per vertex and applies it to the
 * position and, where asked for, the normal and tangent. Influence records are read in step with
 * the vertices, while both vertex pointers advance by the stride.
 */
#include "Runtime/Math/SkinningGeneric.h"

#include <cstring>

namespace
{
// The blended matrix's first three rows, column by column.
struct Blended
{
    float m[4][3];
};

// A single bone has full weight, so its elements are copied without a multiply.
void Blend1(const Matrix4x4f* bones, const int32_t& index, Blended& out)
{
    const Matrix4x4f& b0 = bones[index];
    for (int k = 0; k < 4; ++k)
        for (int r = 0; r < 3; ++r)
            out.m[k][r] = b0.Get(r, k);
}

void Blend2(const Matrix4x4f* bones, const BoneInfluence2& in, Blended& out)
{
    const Matrix4x4f& b0 = bones[in.boneIndex[0]];
    const Matrix4x4f& b1 = bones[in.boneIndex[1]];
    for (int k = 0; k < 4; ++k)
        for (int r = 0; r < 3; ++r)
            out.m[k][r] = b0.Get(r, k) * in.weight[0] + b1.Get(r, k) * in.weight[1];
}

void Blend4(const Matrix4x4f* bones, const BoneInfluence& in, Blended& out)
{
    const Matrix4x4f& b0 = bones[in.boneIndex[0]];
    const Matrix4x4f& b1 = bones[in.boneIndex[1]];
    const Matrix4x4f& b2 = bones[in.boneIndex[2]];
    const Matrix4x4f& b3 = bones[in.boneIndex[3]];
    for (int k = 0; k < 4; ++k)
        for (int r = 0; r < 3; ++r)
        {
            // The products are summed from bone 0 to bone 3. Grouping them differently would
            // change the rounding, and with it the match to the packed kernels.
            float value = b0.Get(r, k) * in.weight[0] + b1.Get(r, k) * in.weight[1];
            value = value + b2.Get(r, k) * in.weight[2];
            out.m[k][r] = value + b3.Get(r, k) * in.weight[3];
        }
}

void Direction(const Blended& b, const char* in, char* out)
{
    // The floats go through a local array because a field at any offset and stride may not be
    // aligned for float. The result is complete before out is written, so in and out may be the
    // same address.
    float v[3];
    std::memcpy(v, in, sizeof(v));
    float result[3];
    for (int r = 0; r < 3; ++r)
        result[r] = (b.m[0][r] * v[0] + b.m[1][r] * v[1]) + b.m[2][r] * v[2];
    std::memcpy(out, result, sizeof(result));
}

void Point(const Blended& b, const char* in, char* out)
{
    float v[3];
    std::memcpy(v, in, sizeof(v));
    float result[3];
    // Column 3 is the translation, which Direction leaves out: under an identity with translation
    // (5, 0, 0), the point (1, 2, 3) becomes (6, 2, 3) but a direction stays (1, 2, 3).
    for (int r = 0; r < 3; ++r)
        result[r] = ((b.m[0][r] * v[0] + b.m[1][r] * v[1]) + b.m[2][r] * v[2]) + b.m[3][r];
    std::memcpy(out, result, sizeof(result));
}

template<class Record, void (*BlendRecord)(const Matrix4x4f*, const Record&, Blended&), bool kNormal, bool kTangent>
void SkinLoop(const Matrix4x4f* bones, const Record* records, const StridedSkinStream& s)
{
    const char* in = static_cast<const char*>(s.input);
    char* out = static_cast<char*>(s.output);
    Blended blended;
    for (int v = 0; v < s.vertexCount; ++v, in += s.stride, out += s.stride)
    {
        BlendRecord(bones, records[v], blended);
        Point(blended, in, out);
        if constexpr (kNormal)
            Direction(blended, in + s.normalOffset, out + s.normalOffset);
        if constexpr (kTangent)
        {
            Direction(blended, in + s.tangentOffset, out + s.tangentOffset);
            // Direction writes 12 bytes, so the tangent's fourth float is carried over here;
            // otherwise the output would keep its old value.
            std::memcpy(out + s.tangentOffset + 12, in + s.tangentOffset + 12, sizeof(float));
        }
    }
}

template<class Record, void (*BlendRecord)(const Matrix4x4f*, const Record&, Blended&)>
void SkinChannels(const Matrix4x4f* bones, const void* influences, const StridedSkinStream& s)
{
    const Record* const records = static_cast<const Record*>(influences);
    if (s.normals && s.tangents)
        SkinLoop<Record, BlendRecord, true, true>(bones, records, s);
    else if (s.normals)
        SkinLoop<Record, BlendRecord, true, false>(bones, records, s);
    else
        SkinLoop<Record, BlendRecord, false, false>(bones, records, s);
}
}

void SkinVerticesGeneric(const Matrix4x4f* bones, const void* influences, int bonesPerVertex,
                         const StridedSkinStream& stream)
{
    // The count alone tells what influences points to, so it must match the records' real type or
    // they are read at the wrong size.
    switch (bonesPerVertex)
    {
    case 1: SkinChannels<int32_t, &Blend1>(bones, influences, stream); break;
    case 2: SkinChannels<BoneInfluence2, &Blend2>(bones, influences, stream); break;
    case 4: SkinChannels<BoneInfluence, &Blend4>(bones, influences, stream); break;
    default: break;
    }
}
