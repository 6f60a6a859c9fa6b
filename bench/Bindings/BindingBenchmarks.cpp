/*
 * Measures what a call from managed code into the engine costs, for wrapped and unwrapped forms of
 * an instance getter and of a static call with a string. The native side starts the runtime once,
 * then invokes managed methods that each repeat one call many times. TimeCalls runs such a loop
 * and an empty loop of the same shape in turn, and the difference gives the overhead. The
 * benchmarks at the end only choose the pair of loops and the object passed to them.
 */
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "Bindings/BindingBenchBindings.h"
#include "Bindings/EngineBindings.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/Host/MonoRuntime.h"
#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/SceneClasses.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace
{
// The engine's calls (the unwrapped form falls back on one of them) and the bench calls.
void RegisterBenchCalls()
{
    RegisterEngineBindings();
    RegisterBindingBenchBindings();
}

// Calls per managed loop: one benchmark iteration runs one loop.
constexpr int kCallsPerLoop = 100000;

// Fields stay null when the start stops early, and TimeCalls checks for that before it uses them.
struct BenchRuntime
{
    MonoClass* bench = nullptr;
    MonoObject* transform = nullptr;  // the wrapper of a bound native transform
    MonoString* text = nullptr;
};

// The scene's classes, the runtime with the bench calls and the bench build of the engine
// assembly, and one transform bound to its wrapper; once per process.
const BenchRuntime& StartRuntime()
{
    // The static's initializer runs on the first call only, so the benchmarks share one runtime
    // and the registrations aren't repeated.
    static const BenchRuntime runtime = [] {
        RunInitializeCallbacks();
        RegisterAllClasses();
        RegisterSceneClasses();
        Object::InitializeClassRegistry();
        CreateMessageHandler();
        Object::CallInitializeClassCallbacks();
        Object::CallPostInitializeClassCallbacks();
        FinishMessageRegistration();

        BenchRuntime started;
        // A failure returns the struct with its null fields, which turns into a skipped benchmark
        // instead of a crash.
        if (!InitializeMonoRuntime({TAMSO_BENCH_CLASS_LIBRARY_DIR, TAMSO_BENCH_MANAGED_DIR}, TAMSO_BENCH_CLASS_LIBRARY_DIR))
            return started;
        RegisterBenchCalls();
        MonoAssembly* assembly = mono_domain_assembly_open(mono_domain_get(), TAMSO_BENCH_MANAGED_DIR "/TamsoEngine.dll");
        MonoImage* image = assembly != nullptr ? mono_assembly_get_image(assembly) : nullptr;
        if (image == nullptr)
            return started;
        UpdateScriptingWrapperLayout(AsScripting(mono_class_from_name(image, "TamsoEngine", "Object")));

        Transform* transform =
            static_cast<Transform*>(Object::Produce(ClassID(Transform), 0, kMemBaseObject, kCreateObjectDefault));
        transform->Reset();
        transform->SetLocalPosition(Vector3f(1.0F, 2.0F, 3.0F));
        // mono_object_new allocates without running a constructor, so the wrapper has no native
        // object until it is bound on the next line.
        MonoObject* wrapper = mono_object_new(mono_domain_get(), mono_class_from_name(image, "TamsoEngine", "Transform"));
        started.transform = AsMono(BindScriptingWrapper(AsScripting(wrapper), transform));
        started.bench = mono_class_from_name(image, "TamsoEngine", "BindingBench");
        started.text = mono_string_new(mono_domain_get(), "OnTriggerEnter");
        return started;
    }();
    return runtime;
}

// Returns the seconds one invoke takes. Its fixed cost is spread over 100000 calls: an invoke
// costing 1 microsecond would add 0.01 ns to each.
double RunLoop(MonoMethod* loop, void* subject)
{
    int count = kCallsPerLoop;
    // Mono takes reference arguments as the object pointer itself and value types by address,
    // hence subject beside &count.
    void* arguments[] = {subject, &count};
    const auto start = std::chrono::steady_clock::now();
    MonoObject* result = mono_runtime_invoke(loop, nullptr, arguments, nullptr);
    const auto end = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(result);
    return std::chrono::duration<double>(end - start).count();
}

// Times the loop of the call, and in the same iteration the loop of the empty managed method of
// the same shape; reports the time per call and the call's overhead over the empty method.
void TimeCalls(benchmark::State& state, const char* loopName, const char* emptyLoopName, bool onTransform)
{
    const BenchRuntime& runtime = StartRuntime();
    if (runtime.bench == nullptr || runtime.transform == nullptr)
    {
        state.SkipWithError("the scripting runtime did not start");
        return;
    }
    // The 2 is the parameter count, matching the subject and the count that RunLoop passes.
    MonoMethod* loop = mono_class_get_method_from_name(runtime.bench, loopName, 2);
    MonoMethod* emptyLoop = mono_class_get_method_from_name(runtime.bench, emptyLoopName, 2);
    void* subject = onTransform ? static_cast<void*>(runtime.transform) : static_cast<void*>(runtime.text);
    // One untimed run of each loop gets the JIT compilation of the methods out of the way before
    // measuring starts.
    RunLoop(loop, subject);
    RunLoop(emptyLoop, subject);
    double calls = 0.0;
    double empty = 0.0;
    for (auto _ : state)
    {
        const double seconds = RunLoop(loop, subject);
        // Only the loop under test counts as the iteration's time; the empty loop is summed
        // separately.
        state.SetIterationTime(seconds);
        calls += seconds;
        empty += RunLoop(emptyLoop, subject);
    }
    // With 10 iterations there are 1,000,000 calls; 0.012 seconds for the loop and 0.002 for the
    // empty one give 12 ns per call and 10 ns of overhead.
    const double callCount = static_cast<double>(state.iterations()) * kCallsPerLoop;
    state.counters["ns_per_call"] = calls / callCount * 1e9;
    state.counters["overhead_ns"] = (calls - empty) / callCount * 1e9;
    state.SetItemsProcessed(static_cast<int64_t>(callCount));
}

// Passes the same loop twice, so overhead_ns should come out near zero and what remains shows the
// noise of the measurement.
void BM_EmptyManagedGetter(benchmark::State& state)
{
    TimeCalls(state, "EmptyGetterLoop", "EmptyGetterLoop", true);
}
BENCHMARK(BM_EmptyManagedGetter)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Takes the transform as its subject, as its empty baseline does, so that the subtraction leaves
// only the cost of the call.
void BM_WrappedInstanceStructGetter(benchmark::State& state)
{
    TimeCalls(state, "WrappedGetterLoop", "EmptyGetterLoop", true);
}
BENCHMARK(BM_WrappedInstanceStructGetter)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_UnwrappedInstanceStructGetter(benchmark::State& state)
{
    TimeCalls(state, "UnwrappedGetterLoop", "EmptyGetterLoop", true);
}
BENCHMARK(BM_UnwrappedInstanceStructGetter)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The string counterpart of the empty getter: false selects the shared managed string as the
// subject.
void BM_EmptyManagedStaticWithString(benchmark::State& state)
{
    TimeCalls(state, "EmptyStaticLoop", "EmptyStaticLoop", false);
}
BENCHMARK(BM_EmptyManagedStaticWithString)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_WrappedStaticWithString(benchmark::State& state)
{
    TimeCalls(state, "WrappedStaticLoop", "EmptyStaticLoop", false);
}
BENCHMARK(BM_WrappedStaticWithString)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_UnwrappedStaticWithString(benchmark::State& state)
{
    TimeCalls(state, "UnwrappedStaticLoop", "EmptyStaticLoop", false);
}
BENCHMARK(BM_UnwrappedStaticWithString)->UseManualTime()->Unit(benchmark::kMicrosecond);
}
