/*
 * Measures skinning at three levels: the packed four-bone kernel, the generic strided loop, and
 * whole renderers run through the job scheduler. All of them skin a SkinnedMesh, whose constructor
 * fills in repeatable data and a description pointing at it. They report vertices per millisecond,
 * so their results can be compared directly.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/GfxDevice/SkinningDescription.h"
#include "Runtime/GfxDevice/SkinningSplit.h"
#include "Runtime/Math/BoneInfluence.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/SkinningGeneric.h"
#include "Runtime/Math/SkinningKernels.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Threads/ProcessorCount.h"

namespace
{
constexpr int kBones = 32;
constexpr int kVertexFloats = 10;  // position, normal, tangent

// A 4-bone mesh with normals and tangents, and room for its skinned vertices.
struct SkinnedMesh
{
    // The output is sized from vertices, so vertices must stay declared before it: members are
    // initialized in declaration order.
    explicit SkinnedMesh(int vertexCount)
        : vertices(size_t(vertexCount) * kVertexFloats), output(vertices.size()), influences(size_t(vertexCount)),
          bones(kBones)
    {
        // Gives repeatable values from -1.05 to 1.05; for i = 3, 111 % 211 - 105 is 6, stored as
        // 0.06.
        for (size_t i = 0; i < vertices.size(); ++i)
            vertices[i] = float(int(i * 37 % 211) - 105) * 0.01f;
        for (int v = 0; v < vertexCount; ++v)
            influences[size_t(v)] = BoneInfluence{{0.4f, 0.3f, 0.2f, 0.1f},
                                                  {v % kBones, (v + 5) % kBones, (v + 11) % kBones, (v + 17) % kBones}};
        for (int b = 0; b < kBones; ++b)
            bones[size_t(b)].SetTranslationRotationScale(Vector3f(float(b), 0.5f, -1.0f),
                                                         Normalize(Quaternionf(0.05f * float(b), 0.3f, 0.1f, 1.0f)),
                                                         Vector3f(1.0f, 1.0f, 1.0f));
        // The description points into this object's own vectors, so a copy of the mesh would still
        // refer to the original's data.
        description.inVertices = vertices.data();
        description.outVertices = output.data();
        description.vertexCount = vertexCount;
        description.bonesPerVertex = 4;
        description.normals = description.tangents = true;
        description.bones = bones.data();
        description.boneCount = kBones;
        description.influences = influences.data();
    }

    std::vector<float> vertices;
    std::vector<float> output;
    std::vector<BoneInfluence> influences;
    std::vector<Matrix4x4f> bones;
    SkinningDescription description;
};

void ReportVertices(benchmark::State& state, int64_t verticesPerIteration)
{
    // Google Benchmark divides a rate by seconds: a thousandth of it is per millisecond.
    state.counters["vertices_per_ms"] =
        benchmark::Counter(double(verticesPerIteration) * double(state.iterations()) / 1000.0, benchmark::Counter::kIsRate);
}

void PackedKernel(benchmark::State& state)
{
    SkinnedMesh mesh(20000);
    const float* const begin = mesh.vertices.data();
    for (auto _ : state)
    {
        // The kernel gets no vertex count, just the end of the input: 200,000 floats, ten per
        // vertex.
        SkinVerticesPosNormalTangent4(mesh.bones.data(), begin, begin + mesh.vertices.size(), mesh.influences.data(),
                                      mesh.output.data());
        benchmark::ClobberMemory();
    }
    ReportVertices(state, 20000);
}

void GenericLoop(benchmark::State& state)
{
    SkinnedMesh mesh(20000);
    StridedSkinStream stream;
    stream.input = mesh.vertices.data();
    stream.output = mesh.output.data();
    stream.vertexCount = 20000;
    // In bytes: the ten floats of kVertexFloats take 40, so a change to the layout must be made
    // here too.
    stream.stride = 40;
    stream.normals = stream.tangents = true;
    for (auto _ : state)
    {
        SkinVerticesGeneric(mesh.bones.data(), mesh.influences.data(), 4, stream);
        benchmark::ClobberMemory();
    }
    ReportVertices(state, 20000);
}

// range(0) renderers of range(1) vertices each; range(2) 0 runs on one thread, 1 on every
// processor (the workers plus the waiting thread).
void Renderers(benchmark::State& state)
{
    const int renderers = int(state.range(0));
    const int vertices = int(state.range(1));
    const bool allWorkers = state.range(2) != 0;
    CreateJobScheduler(allWorkers ? GetProcessorCount() : 1);
    std::vector<SkinnedMesh> meshes;
    // The jobs point at descriptions inside this vector. Without the reserve, growth would move
    // the meshes and leave those pointers dangling.
    meshes.reserve(size_t(renderers));
    std::vector<const SkinningDescription*> jobs;
    for (int r = 0; r < renderers; ++r)
    {
        meshes.emplace_back(vertices);
        jobs.push_back(&meshes.back().description);
    }
    std::vector<int> results(static_cast<size_t>(renderers));
    for (auto _ : state)
    {
        RunSkinningJobs(jobs.data(), renderers, GetJobScheduler(), results.data());
        benchmark::ClobberMemory();
    }
    // Read before the scheduler is destroyed on the next line.
    state.counters["workers"] = double(GetJobScheduler()->GetWorkerCount());
    DestroyJobScheduler();
    ReportVertices(state, int64_t(renderers) * vertices);
}
}

// These two work on the calling thread, so CPU time suits them. Renderers needs wall-clock time,
// because the main thread's CPU time leaves out what workers do.
BENCHMARK(PackedKernel)->Unit(benchmark::kMicrosecond);
BENCHMARK(GenericLoop)->Unit(benchmark::kMicrosecond);
// 16 renderers of 20,000 vertices; one mesh of 100,000 and of 10,000 vertices.
BENCHMARK(Renderers)
    ->ArgNames({"renderers", "vertices", "all_workers"})
    ->Args({16, 20000, 0})
    ->Args({16, 20000, 1})
    ->Args({1, 100000, 0})
    ->Args({1, 100000, 1})
    ->Args({1, 10000, 0})
    ->Args({1, 10000, 1})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
