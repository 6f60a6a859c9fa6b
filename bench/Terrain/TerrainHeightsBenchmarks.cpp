/*
 * Times one full read and one full write of a heightmap, first by invoking a managed method
 * through Mono and then by calling the native Heightmap directly. Both benchmarks share a
 * process-wide start-up that registers the engine classes and then tries to bring up the managed
 * side. If the managed side is not available, the script benchmark is skipped while the native one
 * still runs.
 */
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "Bindings/EngineBindings.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Dynamics/PhysicsModule.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/Host/MonoRuntime.h"
#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/SceneClasses.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainModule.h"
#include "Runtime/Textures/TextureClassRegistration.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

// GetHeights and SetHeights of a whole 513 x 513 map through the script API (managed arrays, the
// internal calls' checks and copies) against the native heightmap doing the same reads and
// writes from and into an array it keeps. One iteration is one read and one write of the map.
namespace
{
constexpr int kHeightsSide = 513;

struct HeightsRuntime
{
    // Stays null if a start-up step on the managed side fails, which is how the script benchmark
    // knows to skip.
    MonoMethod* readAndWrite = nullptr;
};

// The static runs the start-up once, however many benchmarks call it. Class registration comes
// before the first early return, so native objects can be produced even when Mono does not start.
const HeightsRuntime& StartHeightsRuntime()
{
    static const HeightsRuntime runtime = [] {
        RunInitializeCallbacks();
        RegisterSceneClasses();
        RegisterTextureAndLightmapClasses();
        SupplyPhysicsClassImplementations();
        SupplyTerrainClassImplementations();
        RegisterAllClasses();
        for (EngineClassList list : {kPhysicsClassList, kTerrainClassList})
            RecordEngineClassList(list);
        Object::InitializeClassRegistry();
        CreateMessageHandler();
        Object::CallInitializeClassCallbacks();
        Object::CallPostInitializeClassCallbacks();
        FinishMessageRegistration();

        HeightsRuntime started;
        if (!InitializeMonoRuntime({TAMSO_BENCH_CLASS_LIBRARY_DIR, TAMSO_BENCH_MANAGED_DIR}, TAMSO_BENCH_CLASS_LIBRARY_DIR))
            return started;
        RegisterEngineBindings();
        // The directory macro has to be a string literal, because it is joined to the file name by
        // literal concatenation.
        MonoAssembly* engine = mono_domain_assembly_open(mono_domain_get(), TAMSO_BENCH_MANAGED_DIR "/TamsoEngine.dll");
        MonoAssembly* bench = mono_domain_assembly_open(mono_domain_get(), TAMSO_BENCH_MANAGED_DIR "/TerrainHeightsBench.dll");
        if (engine == nullptr || bench == nullptr)
            return started;
        MonoImage* const engineImage = mono_assembly_get_image(engine);
        // The wrapper layout is taken from the managed Object class before Setup, the first
        // managed method invoked here.
        UpdateScriptingWrapperLayout(AsScripting(mono_class_from_name(engineImage, "TamsoEngine", "Object")));
        MonoClass* const klass = mono_class_from_name(mono_assembly_get_image(bench), "", "TerrainHeightsBench");
        if (klass == nullptr)
            return started;
        mono_runtime_invoke(mono_class_get_method_from_name(klass, "Setup", 0), nullptr, nullptr, nullptr);
        // Looked up by name and parameter count, so the managed method must keep exactly one
        // parameter; otherwise the result is null.
        started.readAndWrite = mono_class_get_method_from_name(klass, "ReadAndWrite", 1);
        return started;
    }();
    return runtime;
}

void BM_TerrainHeightsThroughScripts(benchmark::State& state)
{
    const HeightsRuntime& runtime = StartHeightsRuntime();
    if (runtime.readAndWrite == nullptr)
    {
        state.SkipWithError("no managed runtime");
        return;
    }
    for (auto _ : state)
    {
        int rounds = 1;
        // Mono takes value-type arguments as pointers to the values, so rounds has to outlive the
        // call.
        void* arguments[] = {&rounds};
        benchmark::DoNotOptimize(mono_runtime_invoke(runtime.readAndWrite, nullptr, arguments, nullptr));
    }
    // 513 x 513 = 263169 samples per iteration; a sample read and written back counts once.
    state.SetItemsProcessed(state.iterations() * kHeightsSide * kHeightsSide);
}

void BM_TerrainHeightsNativeLoop(benchmark::State& state)
{
    // Called for the class registration alone; the result is ignored because no managed code is
    // needed here.
    StartHeightsRuntime();
    TerrainData* const data =
        static_cast<TerrainData*>(Object::Produce(ClassID(TerrainData), 0, kMemBaseObject, kCreateObjectDefault));
    data->Reset();
    Heightmap& heightmap = data->GetHeightmap();
    heightmap.SetResolution(kHeightsSide);
    std::vector<float> heights(size_t(kHeightsSide) * kHeightsSide);
    int round = 0;
    for (auto _ : state)
    {
        heightmap.GetHeights(0, 0, kHeightsSide, kHeightsSide, heights.data());
        // Changes column 7 of one row per iteration, moving down a row each time and wrapping to
        // row 0 after 513.
        heights[size_t(round++ % kHeightsSide) * kHeightsSide + 7] = 0.5f;
        heightmap.SetHeights(0, 0, kHeightsSide, kHeightsSide, heights.data(), false);
        // Part of the timed work, done once the new heights are in place.
        data->GetTreeDatabase().RecalculateTreePositions();
        benchmark::DoNotOptimize(heights.data());
    }
    state.SetItemsProcessed(state.iterations() * kHeightsSide * kHeightsSide);
    DestroyAndDeleteObject(data);
}

BENCHMARK(BM_TerrainHeightsThroughScripts)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TerrainHeightsNativeLoop)->Unit(benchmark::kMillisecond)->UseRealTime();
}
