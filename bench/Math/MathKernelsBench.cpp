/*
 * Times the vector kernels for strided point transforms and four-influence skinning beside the
 * Scalar forms of the same kernels. The benchmark functions differ just in the kernel and vertex
 * width they hand to TransformPoints or Skin, so both sides of a pair run the same loop over the
 * same data. That data is built by the first GetInputs call and is read-only afterwards, while the
 * output buffer belongs to the single run.
 */
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "Runtime/Math/SkinningKernels.h"
#include "Runtime/Math/VertexTransformKernels.h"

// Vector kernels against their scalar reference forms on 100,000 vertices; the rate is in
// vertices per second.
namespace
{
const int kVertexCount = 100000;
const int kBoneCount = 64;

struct Inputs
{
    std::vector<float> positions;  // packed positions, 12 bytes per vertex
    std::vector<float> skinVertices; // position, normal, tangent: 40 bytes per vertex
    std::vector<BoneInfluence> influences;
    std::vector<Matrix4x4f> bones;
    Matrix4x4f matrix;

    Inputs()
    {
        // The constant seed makes the sequence repeat from run to run, so a vector kernel and its
        // scalar form meet equal input.
        std::mt19937 engine(7);
        std::uniform_real_distribution<float> value(-10.0f, 10.0f);
        positions.resize(size_t(kVertexCount) * 3);
        for (float& v : positions)
            v = value(engine);
        skinVertices.resize(size_t(kVertexCount) * 10);
        for (float& v : skinVertices)
            v = value(engine);
        bones.resize(kBoneCount);
        for (Matrix4x4f& bone : bones)
            for (float& v : bone.m_Data)
                v = value(engine);
        for (float& v : matrix.m_Data)
            v = value(engine);
        // Both ends of this distribution are inclusive, hence kBoneCount - 1: the largest index
        // drawn is 63, and 64 would lie past the end of bones.
        std::uniform_int_distribution<int> bone(0, kBoneCount - 1);
        influences.resize(kVertexCount);
        for (BoneInfluence& influence : influences)
            for (int i = 0; i < 4; ++i)
            {
                // Four weights of 0.25 sum to 1, and none is zero, so all four bones contribute to
                // the vertex.
                influence.weight[i] = 0.25f;
                influence.boneIndex[i] = bone(engine);
            }
    }
};

const Inputs& GetInputs()
{
    static const Inputs inputs;
    return inputs;
}

void TransformPoints(benchmark::State& state, TransformVerticesStridedFunc kernel)
{
    const Inputs& in = GetInputs();
    std::vector<float> out(in.positions.size());
    const float* begin = in.positions.data();
    for (auto _ : state)
    {
        // The input range is half open: 300,000 floats starting at begin, which is 100,000
        // vertices of 12 bytes. The output has the same size.
        kernel(begin, begin + in.positions.size(), nullptr, in.matrix, out.data(), 12, nullptr);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertexCount);
}

void Skin(benchmark::State& state, SkinVerticesFunc kernel, int floatsPerVertex)
{
    const Inputs& in = GetInputs();
    std::vector<float> packed;
    packed.reserve(size_t(kVertexCount) * floatsPerVertex);
    // Keeps the leading floatsPerVertex floats of each 10-float record. With 3, vertex 2 copies
    // floats 20 to 22, its position, and leaves out normal and tangent; with 10 the whole record
    // is copied. This packing is done before the timed loop.
    for (int v = 0; v < kVertexCount; ++v)
        packed.insert(packed.end(), in.skinVertices.begin() + v * 10, in.skinVertices.begin() + v * 10 + floatsPerVertex);
    std::vector<float> out(packed.size());
    for (auto _ : state)
    {
        kernel(in.bones.data(), packed.data(), packed.data() + packed.size(), in.influences.data(), out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertexCount);
}

void BM_TransformPoints_Vector(benchmark::State& state) { TransformPoints(state, TransformVerticesStridedTable[0]); }
void BM_TransformPoints_Scalar(benchmark::State& state) { TransformPoints(state, Scalar::TransformVerticesStridedTable[0]); }
void BM_SkinPos4_Vector(benchmark::State& state) { Skin(state, SkinVerticesPos4, 3); }
void BM_SkinPos4_Scalar(benchmark::State& state) { Skin(state, Scalar::SkinVerticesPos4, 3); }
void BM_SkinPosNormalTangent4_Vector(benchmark::State& state) { Skin(state, SkinVerticesPosNormalTangent4, 10); }
void BM_SkinPosNormalTangent4_Scalar(benchmark::State& state) { Skin(state, Scalar::SkinVerticesPosNormalTangent4, 10); }
}

BENCHMARK(BM_TransformPoints_Vector);
BENCHMARK(BM_TransformPoints_Scalar);
BENCHMARK(BM_SkinPos4_Vector);
BENCHMARK(BM_SkinPos4_Scalar);
BENCHMARK(BM_SkinPosNormalTangent4_Vector);
BENCHMARK(BM_SkinPosNormalTangent4_Scalar);
