/*
 * Checks the skinning kernels, in vector, scalar and generic strided form, against reference
 * arithmetic and against each other, mostly bit for bit. The fixture builds random bones, vertices
 * and influences; a test repacks the vertices to a kernel's layout, runs the kernel, and compares
 * its output with bytes computed separately. Build must run before any of the fixture's data is
 * used, and tests that need special weights or bones overwrite them afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "KernelTestSupport.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/SkinningGeneric.h"
#include "Runtime/Math/SkinningKernels.h"

namespace
{
// Pairs the two forms of one kernel with the layout they expect. A vertex holds a position (3
// floats), then a normal (6 in all), then a tangent with its w (10 in all).
struct KernelEntry
{
    SkinVerticesFunc vector;
    SkinVerticesFunc scalar;
    int bones;
    int floatsPerVertex; // 3, 6 or 10
};

// Some tests pick rows by index, so the order matters: 2, 5 and 8 carry tangents for one, two and
// four bones, and 6 is the four-bone kernel for positions only.
const KernelEntry kKernels[] = {
    {SkinVerticesPos1, Scalar::SkinVerticesPos1, 1, 3},
    {SkinVerticesPosNormal1, Scalar::SkinVerticesPosNormal1, 1, 6},
    {SkinVerticesPosNormalTangent1, Scalar::SkinVerticesPosNormalTangent1, 1, 10},
    {SkinVerticesPos2, Scalar::SkinVerticesPos2, 2, 3},
    {SkinVerticesPosNormal2, Scalar::SkinVerticesPosNormal2, 2, 6},
    {SkinVerticesPosNormalTangent2, Scalar::SkinVerticesPosNormalTangent2, 2, 10},
    {SkinVerticesPos4, Scalar::SkinVerticesPos4, 4, 3},
    {SkinVerticesPosNormal4, Scalar::SkinVerticesPosNormal4, 4, 6},
    {SkinVerticesPosNormalTangent4, Scalar::SkinVerticesPosNormalTangent4, 4, 10},
};

// Vertices with their influences in the three record forms, the same bones in each.
class SkinFixture : public ::testing::Test
{
protected:
    // Refills the whole fixture. Storage is replaced or resized here, so pointers taken from
    // Influences or from the vectors must not be kept across a call.
    void Build(int count, int boneCount = 6)
    {
        bones.resize(boneCount);
        for (Matrix4x4f& bone : bones)
            bone = random.MatrixValue();
        vertices.resize(size_t(count) * 10);
        random.Fill(vertices.data(), vertices.size());
        one.clear();
        two.clear();
        four.clear();
        for (int v = 0; v < count; ++v)
        {
            BoneInfluence influence;
            for (int i = 0; i < 4; ++i)
            {
                // Nothing scales the weights to a sum of 1, so a kernel that normalized them would
                // fail the comparison.
                influence.weight[i] = random.Value(1.0f);
                influence.boneIndex[i] = random.Index(boneCount);
            }
            four.push_back(influence);
            // The shorter records take the leading entries of the full one, which lets Blend read
            // weights from the four-bone record for two bones as well.
            two.push_back(BoneInfluence2{{influence.weight[0], influence.weight[1]}, {influence.boneIndex[0], influence.boneIndex[1]}});
            one.push_back(influence.boneIndex[0]);
        }
    }

    // Vertices repacked for a kernel's vertex size.
    std::vector<float> Packed(int floatsPerVertex) const
    {
        // Each vertex is stored as 10 floats, and a smaller layout is a prefix of that: 6 floats
        // keep the position and normal and drop the tangent.
        std::vector<float> packed;
        for (size_t v = 0; v < vertices.size() / 10; ++v)
            packed.insert(packed.end(), vertices.begin() + v * 10, vertices.begin() + v * 10 + floatsPerVertex);
        return packed;
    }

    // The kernels take influences as an untyped pointer, so the bone count is what selects the
    // matching record type. The fixture keeps ownership.
    const void* Influences(int boneCount) const
    {
        return boneCount == 1 ? static_cast<const void*>(one.data())
                              : boneCount == 2 ? static_cast<const void*>(two.data()) : static_cast<const void*>(four.data());
    }

    // Builds the matrix that one vertex is skinned with. One-bone records carry no weight, so that
    // bone's matrix is used as it is.
    Matrix4x4f Blend(int boneCount, size_t v) const
    {
        if (boneCount == 1)
            return bones[one[v]];
        Matrix4x4f m;
        for (int k = 0; k < 16; ++k)
        {
            // Float addition depends on order, and the results are compared bit for bit. The first
            // two products are summed together, then the third and the fourth are added one at a
            // time.
            float value = bones[four[v].boneIndex[0]].m_Data[k] * four[v].weight[0] +
                          bones[four[v].boneIndex[1]].m_Data[k] * four[v].weight[1];
            if (boneCount == 4)
            {
                value = value + bones[four[v].boneIndex[2]].m_Data[k] * four[v].weight[2];
                value = value + bones[four[v].boneIndex[3]].m_Data[k] * four[v].weight[3];
            }
            m.m_Data[k] = value;
        }
        return m;
    }

    // Computes the output bytes for all vertices from the blended matrices. The flag selects where
    // the translation enters the sum, because the vector and scalar kernels round differently
    // there.
    std::vector<unsigned char> Expected(const KernelEntry& kernel, bool translationLast) const
    {
        std::vector<unsigned char> out;
        const std::vector<float> in = Packed(kernel.floatsPerVertex);
        for (size_t v = 0; v < four.size(); ++v)
        {
            const Matrix4x4f m = Blend(kernel.bones, v);
            const float* vertex = &in[v * kernel.floatsPerVertex];
            float result[3];
            if (translationLast)
                Reference::PointTranslationLast(m, vertex, result);
            else
                Reference::PointTranslationFirst(m, vertex, result);
            AppendBytes(out, result, 12);
            // Visits the normal at 3 and the tangent at 6, then stops at 10. With 6 floats only
            // the normal fits, and with 3 floats the body never runs.
            for (int field = 3; field + 3 <= kernel.floatsPerVertex; field += field == 6 ? 4 : 3)
            {
                Reference::Direction(m, vertex + field, result);
                AppendBytes(out, result, 12);
                // The tangent's w is copied from the input and not transformed.
                if (field == 6)
                    AppendBytes(out, vertex + 9, 4);
            }
        }
        return out;
    }

    KernelRandom random;
    std::vector<Matrix4x4f> bones;
    std::vector<float> vertices;
    std::vector<int32_t> one;
    std::vector<BoneInfluence2> two;
    std::vector<BoneInfluence> four;
};

// Runs the vector form only. The kernel finds the number of vertices from the end pointer, so the
// input must already be packed to its layout.
std::vector<float> Skin(const KernelEntry& kernel, const std::vector<Matrix4x4f>& bones, const std::vector<float>& in,
                        const void* influences)
{
    std::vector<float> out(in.size());
    kernel.vector(bones.data(), in.data(), in.data() + in.size(), influences, out.data());
    return out;
}
}

TEST_F(SkinFixture, EveryKernelMatchesTheReferenceBitForBit)
{
    for (int count : {1, 2, 11})
    {
        Build(count);
        for (const KernelEntry& kernel : kKernels)
        {
            const std::vector<float> in = Packed(kernel.floatsPerVertex);
            const std::vector<unsigned char> expected = Expected(kernel, true);
            // The buffer is sized to the exact output, so a write past the last vertex can show up
            // in the guard check.
            GuardedOutput out(expected.size());
            kernel.vector(bones.data(), in.data(), in.data() + in.size(), Influences(kernel.bones), out.Data());
            EXPECT_TRUE(out.Equals(expected)) << kernel.bones << " bones, " << kernel.floatsPerVertex << " floats, " << count;
            EXPECT_TRUE(out.GuardIntact()) << kernel.bones << " bones, " << kernel.floatsPerVertex << " floats, " << count;

            // The scalar kernel needs its own expectation, since adding the translation first can
            // change the last bits.
            const std::vector<unsigned char> scalarExpected = Expected(kernel, false);
            GuardedOutput scalarOut(scalarExpected.size());
            kernel.scalar(bones.data(), in.data(), in.data() + in.size(), Influences(kernel.bones), scalarOut.Data());
            EXPECT_TRUE(scalarOut.Equals(scalarExpected)) << kernel.bones << " bones, " << kernel.floatsPerVertex << " floats";
            EXPECT_TRUE(scalarOut.GuardIntact());
        }
    }
}

TEST_F(SkinFixture, FullFirstWeightEqualsOneBone)
{
    Build(8);
    // Only the four-bone records are edited. The one-bone records still name the same first bone,
    // which makes the two runs comparable.
    for (BoneInfluence& influence : four)
    {
        influence.weight[0] = 1.0f;
        influence.weight[1] = influence.weight[2] = influence.weight[3] = 0.0f;
    }
    const std::vector<float> in = Packed(10);
    const std::vector<float> fourBones = Skin(kKernels[8], bones, in, four.data());
    const std::vector<float> oneBone = Skin(kKernels[2], bones, in, one.data());
    EXPECT_EQ(std::memcmp(fourBones.data(), oneBone.data(), fourBones.size() * sizeof(float)), 0);
}

TEST_F(SkinFixture, WeightsAreUsedAsStored)
{
    Build(6, 2);
    bones[0].SetIdentity();
    bones[1].SetIdentity();
    // With identity bones the blended matrix is the identity times 0.5 + 0.25, so each transformed
    // float must shrink to 0.75 of its input.
    for (BoneInfluence2& influence : two)
        influence = BoneInfluence2{{0.5f, 0.25f}, {0, 1}};
    const std::vector<float> in = Packed(10);
    const std::vector<float> out = Skin(kKernels[5], bones, in, two.data());
    for (size_t v = 0; v < 6; ++v)
    {
        for (int i = 0; i < 9; ++i)
            EXPECT_FLOAT_EQ(out[v * 10 + i], 0.75f * in[v * 10 + i]);
        EXPECT_EQ(out[v * 10 + 9], in[v * 10 + 9]); // tangent w untouched
    }
}

TEST_F(SkinFixture, BlendedRotationsAreNotRenormalized)
{
    Build(1, 2);
    Matrix3x3f quarterTurn;
    quarterTurn.SetAxisAngle(Vector3f(0, 0, 1), 1.5707964f);
    bones[0].SetIdentity();
    bones[1] = Matrix4x4f::FromMatrix3x3(quarterTurn);
    two[0] = BoneInfluence2{{0.5f, 0.5f}, {0, 1}};
    // A single vertex with normal x and tangent y. The normal becomes the mean of (1, 0, 0) and
    // (0, 1, 0), which is (0.5, 0.5, 0) with length 0.7071; a renormalizing kernel would give 1.
    const std::vector<float> in = {1, 2, 3, 1, 0, 0, 0, 1, 0, -1};
    const std::vector<float> out = Skin(kKernels[5], bones, in, two.data());
    EXPECT_NEAR(std::sqrt(out[3] * out[3] + out[4] * out[4] + out[5] * out[5]), 0.70710677f, 1e-6f);
    EXPECT_NEAR(std::sqrt(out[6] * out[6] + out[7] * out[7] + out[8] * out[8]), 0.70710677f, 1e-6f);
    EXPECT_EQ(out[9], -1.0f);
}

namespace
{
// Describes tightly packed vectors as a strided stream, with the stride in bytes. The stream only
// points into the two vectors, so both must outlive it and must not be resized.
StridedSkinStream PackedStream(const KernelEntry& kernel, const std::vector<float>& in, std::vector<float>& out)
{
    StridedSkinStream stream;
    stream.input = in.data();
    stream.output = out.data();
    stream.vertexCount = int(in.size()) / kernel.floatsPerVertex;
    stream.stride = kernel.floatsPerVertex * 4;
    stream.normals = kernel.floatsPerVertex >= 6;
    stream.tangents = kernel.floatsPerVertex == 10;
    return stream;
}

TEST_F(SkinFixture, GenericLoopsMatchThePackedKernelsBitForBit)
{
    Build(37);
    for (const KernelEntry& kernel : kKernels)
    {
        SCOPED_TRACE(testing::Message() << kernel.bones << " bones, " << kernel.floatsPerVertex << " floats");
        const std::vector<float> in = Packed(kernel.floatsPerVertex);
        std::vector<float> generic(in.size(), 0.0f);
        SkinVerticesGeneric(bones.data(), Influences(kernel.bones), kernel.bones, PackedStream(kernel, in, generic));
        const std::vector<float> packed = Skin(kernel, bones, in, Influences(kernel.bones));
        EXPECT_EQ(0, std::memcmp(packed.data(), generic.data(), packed.size() * sizeof(float)));
    }
}

TEST_F(SkinFixture, GenericLoopsSkinAWiderStreamAndLeaveTheOtherBytes)
{
    // 12 floats a vertex: position, normal, tangent, then a uv pair the skinning must not touch.
    Build(21);
    const int count = 21;
    std::vector<float> wide(size_t(count) * 12);
    for (int v = 0; v < count; ++v)
    {
        // Copies the ten skinned floats to the front of each 12-float vertex and leaves the last
        // two for the uv pair.
        std::copy(vertices.begin() + v * 10, vertices.begin() + v * 10 + 10, wide.begin() + v * 12);
        wide[size_t(v) * 12 + 10] = 5.0f;
        wide[size_t(v) * 12 + 11] = 6.0f;
    }
    for (const KernelEntry& kernel : kKernels)
    {
        if (kernel.floatsPerVertex != 10)
            continue;
        // The fill value differs from the uv input of 5 and 6, so the check can tell an untouched
        // output from a copied one.
        std::vector<float> out(wide.size(), -9.0f);
        StridedSkinStream stream;
        stream.input = wide.data();
        stream.output = out.data();
        stream.vertexCount = count;
        // 12 floats of 4 bytes each, for input and output alike.
        stream.stride = 48;
        stream.normals = stream.tangents = true;
        SkinVerticesGeneric(bones.data(), Influences(kernel.bones), kernel.bones, stream);
        const std::vector<float> packed = Skin(kernel, bones, Packed(10), Influences(kernel.bones));
        for (int v = 0; v < count; ++v)
        {
            // The first 40 bytes are the ten skinned floats. The packed result advances by 10
            // floats a vertex, the wide one by 12.
            EXPECT_EQ(0, std::memcmp(&packed[size_t(v) * 10], &out[size_t(v) * 12], 40));
            EXPECT_EQ(-9.0f, out[size_t(v) * 12 + 10]);
            EXPECT_EQ(-9.0f, out[size_t(v) * 12 + 11]);
        }
    }
}

TEST_F(SkinFixture, TangentsWithoutNormalsSkinPositionsOnly)
{
    Build(5);
    const std::vector<float> in = Packed(10);
    std::vector<float> out(in.size(), -9.0f);
    StridedSkinStream stream;
    stream.input = in.data();
    stream.output = out.data();
    stream.vertexCount = 5;
    stream.stride = 40;
    // Only the tangent flag is set here. The tangent must then be ignored, so the seven floats
    // after the position keep their fill value.
    stream.tangents = true;
    SkinVerticesGeneric(bones.data(), Influences(4), 4, stream);
    const std::vector<float> positions = Skin(kKernels[6], bones, Packed(3), Influences(4));
    for (int v = 0; v < 5; ++v)
    {
        EXPECT_EQ(0, std::memcmp(&positions[size_t(v) * 3], &out[size_t(v) * 10], 12));
        for (int f = 3; f < 10; ++f)
            EXPECT_EQ(-9.0f, out[size_t(v) * 10 + f]);
    }
}
}
