/*
 * Times managed loops that read and write a particle system's particles, and measures a native
 * record-by-record copy beside them as the yardstick. Both benchmarks share one runtime, started
 * on first use, which holds a particle system's wrapper and a managed array filled from that
 * system. Each benchmark passes a managed method name to the same timing routine, which alternates
 * one managed run with one round of plain copies. The managed run supplies the benchmark's
 * reported time, while the plain copy appears only in the counters.
 */
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "Bindings/EngineBindings.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/Host/MonoRuntime.h"
#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"
#include "Runtime/Particles/System/ParticleSystemRenderer.h"
#include "Runtime/Particles/System/ParticleSystem.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/SceneClasses.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

// GetParticles and SetParticles of 10,000 particles from a managed loop through the internal
// calls, against a plain loop copying the same 84-byte records between two arrays, both in the
// same run (goal: the calls within 2 times the plain copy).
namespace
{
constexpr int kParticles = 10000;
// Used both as the count passed to the managed loop and as the number of plain copies, so the two
// totals cover equal work. It spreads the cost of entering managed code over 20 calls.
constexpr int kCallsPerLoop = 20;

// The pointers stay null until startup reaches them, so a null member tells the caller that
// startup stopped early.
struct BenchRuntime
{
    MonoClass* bench = nullptr;
    MonoObject* system = nullptr;     // the wrapper of a particle system holding the particles
    MonoArray* particles = nullptr;   // a managed array of as many particle records
};

// Has to run before the class registry is initialized, as StartRuntime orders it.
void SupplyClasses()
{
    RegisterSceneClasses();
    RegisterRendererClass();
    RegisterShaderClass();
    Tamso::RegisterMaterialClass();
    RegisterMeshClass();
    RegisterParticleSystemClass();
    RegisterParticleSystemRendererClass();
    RegisterTimeManagerClass();
}

// The classes, the runtime with the engine's calls and the bench build of the engine assembly,
// and one particle system of 10,000 particles bound to its wrapper; once per process.
const BenchRuntime& StartRuntime()
{
    // The static initializer runs once, so a failed start is kept as well: later callers get the
    // same partly filled struct, with no second attempt.
    static const BenchRuntime runtime = [] {
        RunInitializeCallbacks();
        RegisterAllClasses();
        SupplyClasses();
        Object::InitializeClassRegistry();
        CreateMessageHandler();
        Object::CallInitializeClassCallbacks();
        Object::CallPostInitializeClassCallbacks();
        FinishMessageRegistration();

        BenchRuntime started;
        if (!InitializeMonoRuntime({TAMSO_BENCH_CLASS_LIBRARY_DIR, TAMSO_BENCH_MANAGED_DIR}, TAMSO_BENCH_CLASS_LIBRARY_DIR))
            return started;
        RegisterEngineBindings();
        MonoAssembly* assembly = mono_domain_assembly_open(mono_domain_get(), TAMSO_BENCH_MANAGED_DIR "/TamsoEngine.dll");
        MonoImage* image = assembly != nullptr ? mono_assembly_get_image(assembly) : nullptr;
        if (image == nullptr)
            return started;
        // Done before the wrapper below is created and bound, with the layout taken from the
        // managed base class Object.
        UpdateScriptingWrapperLayout(AsScripting(mono_class_from_name(image, "TamsoEngine", "Object")));

        Tamso::GameObject& gameObject = CreateGameObject("Bench", "Transform", "ParticleSystem", nullptr);
        ParticleSystem* system = static_cast<ParticleSystem*>(gameObject.QueryComponentExactType(ClassID(ParticleSystem)));
        std::vector<ScriptParticle> records(kParticles, ScriptParticle{});
        for (ScriptParticle& record : records)
            record.lifetime = record.startLifetime = 10.0f;
        system->SetParticles(records.data(), records.size());
        MonoClass* systemClass = mono_class_from_name(image, "TamsoEngine", "ParticleSystem");
        MonoObject* wrapper = mono_object_new(mono_domain_get(), systemClass);
        started.system = AsMono(BindScriptingWrapper(AsScripting(wrapper), system));
        MonoClass* particleClass = nullptr;
        void* iterator = nullptr;
        // The iterator must start null; Mono advances it on each call and returns null after the
        // last nested type.
        while (MonoClass* nested = mono_class_get_nested_types(systemClass, &iterator))
        {
            if (std::strcmp(mono_class_get_name(nested), "Particle") == 0)
                particleClass = nested;
        }
        // Elements are addressed with a stride of sizeof(ScriptParticle), so the managed Particle
        // must have the same size and field layout as the native record.
        started.particles = mono_array_new(mono_domain_get(), particleClass, kParticles);
        // The records to set: the particles read once.
        ScriptParticle* elements = reinterpret_cast<ScriptParticle*>(mono_array_addr_with_size(started.particles, sizeof(ScriptParticle), 0));
        system->GetParticles(elements, kParticles);
        started.bench = mono_class_from_name(image, "TamsoEngine", "ParticleScriptBench");
        return started;
    }();
    return runtime;
}

double RunLoop(MonoMethod* loop, const BenchRuntime& runtime)
{
    int count = kCallsPerLoop;
    // Mono takes reference arguments as the object pointers themselves and value types by address,
    // hence &count. The order must match the managed method's three parameters.
    void* arguments[] = {runtime.system, runtime.particles, &count};
    const auto start = std::chrono::steady_clock::now();
    MonoObject* result = mono_runtime_invoke(loop, nullptr, arguments, nullptr);
    const auto end = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(result);
    return std::chrono::duration<double>(end - start).count();
}

// The internal call's loop, and in the same iteration the plain copy of as many records as many
// times; reports both per call and their ratio.
void TimeCalls(benchmark::State& state, const char* loopName)
{
    const BenchRuntime& runtime = StartRuntime();
    if (runtime.bench == nullptr || runtime.system == nullptr || runtime.particles == nullptr)
    {
        state.SkipWithError("the scripting runtime did not start");
        return;
    }
    MonoMethod* loop = mono_class_get_method_from_name(runtime.bench, loopName, 3);
    std::vector<ScriptParticle> from(kParticles, ScriptParticle{});
    std::vector<ScriptParticle> to(kParticles);
    // An untimed first run, so that compiling the managed method just in time does not count in
    // the first iteration.
    RunLoop(loop, runtime);
    double calls = 0.0;
    double plain = 0.0;
    for (auto _ : state)
    {
        const double seconds = RunLoop(loop, runtime);
        // One iteration's time covers all 20 calls, unlike the counters, which are per call.
        state.SetIterationTime(seconds);
        calls += seconds;
        const auto start = std::chrono::steady_clock::now();
        for (int c = 0; c < kCallsPerLoop; ++c)
        {
            for (int i = 0; i < kParticles; ++i)
                to[i] = from[i];
            // Together with the clobber below, this makes the compiler treat the copied records as
            // used, so it cannot drop or merge the identical rounds.
            benchmark::DoNotOptimize(to.data());
            benchmark::ClobberMemory();
        }
        plain += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // For example, 100 iterations make 2,000 calls; 0.05 seconds in total then gives 25
    // microseconds per call.
    const double callCount = static_cast<double>(state.iterations()) * kCallsPerLoop;
    state.counters["us_per_call"] = calls / callCount * 1e6;
    state.counters["plain_copy_us"] = plain / callCount * 1e6;
    state.counters["ratio"] = plain > 0.0 ? calls / plain : 0.0;
}

void BM_GetParticlesThroughTheInternalCall(benchmark::State& state)
{
    TimeCalls(state, "GetLoop");
}
// UseManualTime is what makes the library report the times handed to SetIterationTime, leaving the
// plain copy out.
BENCHMARK(BM_GetParticlesThroughTheInternalCall)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Writes back the array that startup filled from the same system.
void BM_SetParticlesThroughTheInternalCall(benchmark::State& state)
{
    TimeCalls(state, "SetLoop");
}
BENCHMARK(BM_SetParticlesThroughTheInternalCall)->UseManualTime()->Unit(benchmark::kMicrosecond);
}
