#include <benchmark/benchmark.h>

#include <memory>

#include "Platform/GLContext/HeadlessGLContext.h"
#include "Runtime/GfxDevice/GLES20/FixedFunctionShaderGLES20.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// The device on a headless Mesa context, made once for all benchmarks.
class MesaDevice
{
public:
    MesaDevice()
    {
        if (!m_Context.Create(16, 16))
            return;
        m_Device = CreateGLES20GfxDevice(GLES2HostInfo{4096, 0, "1.0"});
        SetGfxDevice(m_Device.get());
    }
    bool Ready() const { return m_Device != nullptr; }

private:
    HeadlessGLContext m_Context;
    OwnedPtr<GfxDeviceGLES20, kMemGfxDevice> m_Device;
};

bool EnsureDevice(benchmark::State& state)
{
    static MesaDevice device;
    if (!device.Ready())
        state.SkipWithError("no headless GL context");
    return device.Ready();
}

// The real GL table with program creation counted.
class CountingPrograms
{
public:
    CountingPrograms() : m_Table(GetRealGLES2Api())
    {
        s_Count = 0;
        m_Table.CreateProgram = &CreateProgram;
        m_Previous = SetGLES2Api(&m_Table);
    }
    ~CountingPrograms() { SetGLES2Api(m_Previous); }
    int Count() const { return s_Count; }

private:
    static GLuint GL_APIENTRY CreateProgram()
    {
        ++s_Count;
        return glCreateProgram();
    }
    static inline int s_Count = 0;
    GLES2Api m_Table;
    const GLES2Api* m_Previous;
};

const uint32_t kModulateTexture = (1u << 24) | (1u << 16) | (1u << 8);

void AddUnit(FixedFunctionProgramKey& key, bool cube)
{
    const int unit = key.texUnitCount++;
    key.texColorCombiner[unit] = key.texAlphaCombiner[unit] = static_cast<int32_t>(kModulateTexture);
    key.texCube[unit] = cube;
}

// The states a frame of the game draws with.
FixedFunctionProgramKey StateKey(int state)
{
    FixedFunctionProgramKey key;
    key.Reset();
    switch (state)
    {
    case 0:  // vertex colour only
        break;
    case 1:  // one texture
        AddUnit(key, false);
        break;
    case 2:  // lit by one directional light, textured
        key.lightingEnabled = true;
        key.lightCount = 1;
        key.lightTypes = 1;
        key.onlyDirectionalLights = true;
        AddUnit(key, false);
        break;
    case 3:  // four mixed lights with specular and fog
        key.lightingEnabled = true;
        key.lightCount = 4;
        key.lightTypes = 0x1220;
        key.fogMode = 1;
        break;
    default:  // two units, one a cube map, alpha tested
        AddUnit(key, false);
        AddUnit(key, true);
        key.alphaTest = 5;
        break;
    }
    return key;
}

const char* const kStateNames[] = {"vertex colour", "one texture", "lit and textured", "four lights and fog",
                                   "cube and alpha test"};
const int kStateCount = 5;

// Generating, compiling and linking one state's program from empty caches.
void BM_FixedFunctionCompileAndLink(benchmark::State& state)
{
    if (!EnsureDevice(state))
        return;
    const FixedFunctionProgramKey key = StateKey(static_cast<int>(state.range(0)));
    state.SetLabel(kStateNames[state.range(0)]);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(GetFixedFunctionProgram(key));
        state.PauseTiming();
        ReleaseFixedFunctionProgramCaches();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FixedFunctionCompileAndLink)->DenseRange(0, kStateCount - 1)->Unit(benchmark::kMillisecond);

// One frame of 100 fixed-function draws cycling through 5 states. The first frame starts
// with empty caches; the hit rates count lookups that found their program.
void BM_FixedFunctionCacheFrame(benchmark::State& state)
{
    if (!EnsureDevice(state))
        return;
    const int kDraws = 100;
    FixedFunctionProgramKey keys[kStateCount];
    for (int i = 0; i < kStateCount; ++i)
        keys[i] = StateKey(i);

    ReleaseFixedFunctionProgramCaches();
    CountingPrograms counting;
    for (int draw = 0; draw < kDraws; ++draw)
        GetFixedFunctionProgram(keys[draw % kStateCount]);
    const int coldMisses = counting.Count();

    int64_t lookups = 0;
    for (auto _ : state)
    {
        for (int draw = 0; draw < kDraws; ++draw)
            benchmark::DoNotOptimize(GetFixedFunctionProgram(keys[draw % kStateCount]));
        lookups += kDraws;
    }
    const int warmMisses = counting.Count() - coldMisses;
    state.counters["first_frame_hit_rate"] = static_cast<double>(kDraws - coldMisses) / kDraws;
    state.counters["hit_rate"] = lookups > 0 ? static_cast<double>(lookups - warmMisses) / static_cast<double>(lookups) : 0.0;
    state.SetItemsProcessed(lookups);
    ReleaseFixedFunctionProgramCaches();
}
BENCHMARK(BM_FixedFunctionCacheFrame);
}
