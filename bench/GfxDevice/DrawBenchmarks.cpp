/*
 * Times two kinds of work on the GLES device: drawing a frame of 1,000 quads, and skinning 10,000
 * vertices split into jobs. Both benchmarks take the same static scene from Scene(), which builds
 * it on first use and makes its context and device current again on later calls. A null result
 * means the run is already marked as skipped, so the benchmark has to return at once. The skinning
 * benchmark uses the scene just for its device and wraps its own job scheduler around the timed
 * loop.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <utility>
#include <vector>

#include "Platform/GLContext/HeadlessGLContext.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/Math/BoneInfluence.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Threads/ProcessorCount.h"
#include "Runtime/Threads/Thread.h"
#include "bench/Support/EngineMemory.h"

namespace
{
const int kTargetSize = 256;
const int kMeshCount = 1000;

struct ColoredVertex
{
    float position[3];
    uint8_t color[4];
};

// The device on its own headless Mesa context, drawing with its fixed-function program; made once.
class DrawScene
{
public:
    DrawScene()
    {
        // On failure m_Device stays null, which is what Ready() tests. As the scene is static, a
        // failed creation is not tried again.
        if (!m_Context.Create(kTargetSize, kTargetSize))
            return;
        m_Device = CreateGLES20GfxDevice(GLES2HostInfo{4096, 0, "1.0"});
        SetGfxDevice(m_Device.get());
        m_Channels.Bind(kShaderChannelVertex, 1);
        m_Channels.Bind(kShaderChannelColor, 2);
        BuildMeshes();
    }
    bool Ready() const { return m_Device != nullptr; }

    // One frame: clear, then every mesh drawn on its own or merged into dynamic batches.
    void Frame(bool batched)
    {
        const float black[4] = {0, 0, 0, 1};
        m_Device->Clear(kGfxClearColor | kGfxClearDepth, black, 1.0f, 0);
        const uint32_t mask = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor);
        if (batched)
        {
            // The counts are totals for the whole frame, 4,000 vertices and 6,000 indices, so all
            // quads fit in one batch with 16-bit indices.
            m_Device->BeginDynamicBatching(m_Channels, mask, kMeshCount * 4, kMeshCount * 6, kPrimitiveTriangles);
            for (int i = 0; i < kMeshCount; ++i)
                m_Device->DynamicBatchMesh(m_Matrices[i], m_Data, IndexBufferData{m_Indices, 6},
                                           {.vertexCount = 4, .indexCount = 6});
            m_Device->EndDynamicBatching(kNoScaleTransform);
        }
        else
        {
            for (int i = 0; i < kMeshCount; ++i)
            {
                // The matrices are pure translations, hence the no-scale type here and at the end
                // of a batch.
                m_Device->SetWorldMatrixAndType(m_Matrices[i].GetPtr(), kNoScaleTransform);
                m_Meshes[i]->DrawVBO(m_Channels, {.indexCount = 6, .vertexCount = 4});
            }
        }
        m_Device->FinishRendering();
    }

    void Activate()
    {
        m_Context.Context().MakeCurrent();
        SetGfxDevice(m_Device.get());
        m_Device->SetViewport(0, 0, kTargetSize, kTargetSize);
    }
    GfxDeviceGLES20& Device() { return *m_Device; }

private:
    // A small quad per mesh on a 40 x 25 grid, each with its own buffer.
    void BuildMeshes()
    {
        const float s = 0.02f;
        const ColoredVertex quad[4] = {{{-s, -s, 0}, {255, 0, 0, 255}}, {{s, -s, 0}, {0, 255, 0, 255}},
                                       {{s, s, 0}, {0, 0, 255, 255}},   {{-s, s, 0}, {255, 255, 255, 255}}};
        // m_Data keeps a pointer to these vertices and the batched path reads it in later frames,
        // so they are copied from the local array into a member.
        std::copy(quad, quad + 4, m_Vertices);
        m_Data.channels[kShaderChannelVertex] = ChannelInfo{0, 0, kChannelFormatFloat, 3};
        m_Data.channels[kShaderChannelColor] = ChannelInfo{0, 12, kChannelFormatColor, 4};
        // Both channels share stream 0: twelve bytes of position, then four of colour, give the
        // stride of 16, which must match sizeof(ColoredVertex).
        m_Data.streams[0] = StreamInfo{(1u << kShaderChannelVertex) | (1u << kShaderChannelColor), 0, 16};
        m_Data.buffer = reinterpret_cast<const uint8_t*>(m_Vertices);
        m_Data.bufferSize = sizeof(m_Vertices);
        m_Data.vertexCount = 4;
        for (int i = 0; i < kMeshCount; ++i)
        {
            // Mesh 999 is in column 39 and row 24, so its centre is at (0.922, 0.874). The column
            // step of 0.048 exceeds the quad width of 0.04, so neighbours do not overlap.
            m_Matrices.push_back(
                Matrix4x4f().SetTranslate(Vector3f(-0.95f + 0.048f * float(i % 40), -0.95f + 0.076f * float(i / 40), 0)));
            VBOPtr vbo = m_Device->CreateVBO();
            vbo->UpdateVertexData(m_Data);
            vbo->UpdateIndexData(IndexBufferData{m_Indices, 6});
            m_Meshes.push_back(std::move(vbo));
        }
    }

    // Members are destroyed in reverse order: the buffers go first, then the device that made
    // them, and the context last.
    HeadlessGLContext m_Context;
    OwnedPtr<GfxDeviceGLES20, kMemGfxDevice> m_Device;
    ChannelAssigns m_Channels;
    ColoredVertex m_Vertices[4];
    const uint16_t m_Indices[6] = {0, 1, 2, 0, 2, 3};
    VertexBufferData m_Data;
    std::vector<Matrix4x4f> m_Matrices;
    std::vector<VBOPtr> m_Meshes;
};

DrawScene* Scene(benchmark::State& state)
{
    // Workers then know they are not the main thread, which alone tears the allocators down.
    StartEngineMemory();
    static DrawScene scene;
    if (!scene.Ready())
    {
        state.SkipWithError("no headless GL context");
        return nullptr;
    }
    scene.Activate();
    return &scene;
}

// Frames of 1,000 small meshes, with (1) and without (0) dynamic batching; fps and draw calls.
void BM_Draw1000SmallMeshes(benchmark::State& state)
{
    DrawScene* const scene = Scene(state);
    if (scene == nullptr)
        return;
    const bool batched = state.range(0) != 0;
    int drawCalls = 0;
    for (auto _ : state)
    {
        // Resetting before each frame makes the reported draw calls those of the last frame, not a
        // sum over the run.
        scene->Device().ResetFrameStats();
        scene->Frame(batched);
        drawCalls = scene->Device().GetFrameStats().counters.drawCalls;
    }
    // A rate counter is divided by the measured time, which UseRealTime makes wall-clock time, so
    // iterations become frames per second.
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = drawCalls;
}
BENCHMARK(BM_Draw1000SmallMeshes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// 10,000 vertices with normals and four bones each, skinned as 16 jobs: without workers (1), on
// one worker beside the calling thread (2, as on a two-core machine) and on every worker (the
// processor count).
void BM_SkinVertices10k(benchmark::State& state)
{
    const int vertexCount = 10000;
    const int jobs = 16;
    // 10,000 / 16 is exactly 625. With counts that do not divide evenly, the vertices of the
    // remainder would not be skinned.
    const int perJob = vertexCount / jobs;
    std::vector<float> source(size_t(vertexCount) * 6, 0.5f);
    std::vector<float> skinned(source.size());
    std::vector<BoneInfluence> influences(vertexCount);
    std::vector<Matrix4x4f> bones(32);
    for (int b = 0; b < 32; ++b)
        bones[size_t(b)].SetTranslate(Vector3f(float(b), 0, 0));
    // The weights sum to 1 and the bone indices wrap below 32: vertex 31 uses bones 31, 0, 4 and
    // 8.
    for (int v = 0; v < vertexCount; ++v)
        influences[size_t(v)] = BoneInfluence{{0.4f, 0.3f, 0.2f, 0.1f}, {v % 32, (v + 1) % 32, (v + 5) % 32, (v + 9) % 32}};
    DrawScene* const scene = Scene(state);
    if (scene == nullptr)
        return;
    GfxDevice* const device = &scene->Device();
    // Created after the early return above, so a skipped run leaves no scheduler behind.
    CreateJobScheduler(int(state.range(0)));
    for (auto _ : state)
    {
        device->BeginSkinning(jobs);
        for (int j = 0; j < jobs; ++j)
        {
            SkinningDescription d;
            // A vertex is six floats, so job 3 starts at float 11,250 and at influence 1,875. The
            // output ranges do not overlap, so jobs can run side by side.
            d.inVertices = source.data() + size_t(j) * perJob * 6;
            d.outVertices = skinned.data() + size_t(j) * perJob * 6;
            d.vertexCount = perJob;
            d.bonesPerVertex = 4;
            d.normals = true;
            d.bones = bones.data();
            d.boneCount = 32;
            d.influences = influences.data() + size_t(j) * perJob;
            device->SkinMesh(d, nullptr);
        }
        device->EndSkinning();
        benchmark::DoNotOptimize(skinned.data());
    }
    state.SetItemsProcessed(state.iterations() * vertexCount);
    state.counters["workers"] = JobScheduler::WorkerCountForProcessors(int(state.range(0)));
    DestroyJobScheduler();
}
BENCHMARK(BM_SkinVertices10k)->Arg(1)->Arg(2)->Arg(GetProcessorCount())->Unit(benchmark::kMicrosecond)->UseRealTime();
}
