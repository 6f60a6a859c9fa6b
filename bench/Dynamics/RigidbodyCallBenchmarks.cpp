/*
 * Times 10,000 script calls on a rigidbody against the same number of direct native calls.
 * StartWorld builds the engine, one ball and the Mono runtime on first use and keeps them for the
 * process, so both benchmarks act on the same body. TimeFrames runs a named managed loop and then
 * its native counterpart in each iteration; the managed half becomes the benchmark's time and the
 * native half appears as a counter. Nothing here steps the simulation, so the figures cover the
 * calls alone.
 */
#include <benchmark/benchmark.h>

#include <chrono>

#include "Bindings/EngineBindings.h"
#include "Platform/PhysicsKit/PhysicsTypes.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/PhysicsModule.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/Host/MonoRuntime.h"
#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/SceneClasses.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

// A frame's worth of the ball script's body calls, AddForce(Vector3) and the velocity getter,
// from a managed loop through the internal calls and from a native loop straight on the body,
// timed side by side in each iteration.
namespace
{
// Both sides are divided by this count, since it is the managed loop's argument as well as the
// native loops' bound.
constexpr int kCallsPerFrame = 10000;

struct BenchWorld
{
    // Stays null unless the runtime started and both assemblies loaded; TimeFrames checks it and
    // wrapper before using them.
    MonoClass* bench = nullptr;
    MonoObject* wrapper = nullptr;  // the managed Rigidbody bound to the body
    Rigidbody* body = nullptr;
};

// Resets the new component before attaching it; classID must name a registered component class,
// because the result is cast without a check.
Tamso::Component& AddComponentOfClass(Tamso::GameObject& gameObject, int classID)
{
    Tamso::Component& component =
        *static_cast<Tamso::Component*>(Object::Produce(classID, 0, kMemBaseObject, kCreateObjectDefault));
    component.Reset();
    gameObject.AddComponentInternal(&component);
    return component;
}

// The scene and physics classes, a physics manager, a ball with a body and a sphere, and the
// runtime with the engine's calls; once per process.
const BenchWorld& StartWorld()
{
    // A failed start is kept too: the lambda runs once, so a later benchmark sees the same null
    // fields and skips instead of retrying.
    static const BenchWorld world = [] {
        RunInitializeCallbacks();
        SupplyPhysicsClassImplementations();
        RegisterTimeManagerClass();
        RegisterAllClasses();
        RegisterSceneClasses();
        RecordEngineClassList(kPhysicsClassList);
        Object::InitializeClassRegistry();
        CreateMessageHandler();
        Object::CallInitializeClassCallbacks();
        Object::CallPostInitializeClassCallbacks();
        FinishMessageRegistration();

        PhysicsManager* manager =
            static_cast<PhysicsManager*>(Object::Produce(PhysicsManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerPtrInContext(kPhysicsManagerSlot, manager);
        manager->Reset();
        manager->AwakeAfterLoad(kDefaultAwakeFromLoad);

        Tamso::GameObject& ball = *Tamso::NewGameObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject);
        ball.SetName("Ball");
        AddComponentOfClass(ball, ClassID(Transform));
        ball.Activate();
        AddComponentOfClass(ball, ClassID(SphereCollider));
        BenchWorld started;
        started.body = &static_cast<Rigidbody&>(AddComponentOfClass(ball, ClassID(Rigidbody)));
        started.body->SetUseGravity(false);

        if (!InitializeMonoRuntime({TAMSO_BENCH_CLASS_LIBRARY_DIR, TAMSO_BENCH_MANAGED_DIR}, TAMSO_BENCH_CLASS_LIBRARY_DIR))
            return started;
        RegisterEngineBindings();
        MonoAssembly* engine = mono_domain_assembly_open(mono_domain_get(), TAMSO_BENCH_CLASS_LIBRARY_DIR "/TamsoEngine.dll");
        MonoAssembly* loops = mono_domain_assembly_open(mono_domain_get(), TAMSO_BENCH_MANAGED_DIR "/RigidbodyBench.dll");
        if (engine == nullptr || loops == nullptr)
            return started;
        MonoImage* engineImage = mono_assembly_get_image(engine);
        UpdateScriptingWrapperLayout(AsScripting(mono_class_from_name(engineImage, "TamsoEngine", "Object")));
        // mono_object_new allocates without running a constructor, so the object has no tie to the
        // ball until BindScriptingWrapper receives the body.
        MonoObject* wrapper = mono_object_new(mono_domain_get(), mono_class_from_name(engineImage, "TamsoEngine", "Rigidbody"));
        started.wrapper = AsMono(BindScriptingWrapper(AsScripting(wrapper), started.body));
        started.bench = mono_class_from_name(mono_assembly_get_image(loops), "TamsoBench", "RigidbodyBench");
        return started;
    }();
    return world;
}

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double RunManagedFrame(MonoMethod* loop, MonoObject* wrapper)
{
    int count = kCallsPerFrame;
    // mono_runtime_invoke takes an object argument as the reference itself and a value type as a
    // pointer to it, hence wrapper but &count. The clock surrounds a single invoke, so the cost of
    // entering managed code is spread over 10,000 calls.
    void* arguments[] = {wrapper, &count};
    const auto start = std::chrono::steady_clock::now();
    MonoObject* result = mono_runtime_invoke(loop, nullptr, arguments, nullptr);
    const double seconds = Seconds(start);
    benchmark::DoNotOptimize(result);
    return seconds;
}

double RunNativeAddForceFrame(Rigidbody& body)
{
    const Vector3f push(0.001f, 0.0f, 0.0f);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kCallsPerFrame; ++i)
    {
        body.AddForce(push, PhysicsKit::kForceModeForce);
        // Makes the compiler assume memory is read and written here, so it cannot merge or drop
        // the body's updates between calls.
        benchmark::ClobberMemory();
    }
    return Seconds(start);
}

double RunNativeVelocityFrame(Rigidbody& body)
{
    float sum = 0.0f;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kCallsPerFrame; ++i)
    {
        sum += body.GetVelocity().x;
        // Keeps the sum observable after each call; an unused total could let the optimiser remove
        // the reads.
        benchmark::DoNotOptimize(sum);
    }
    return Seconds(start);
}

// Each iteration is one frame of managed calls (the benchmark's time) and one of native calls;
// both are reported per call.
void TimeFrames(benchmark::State& state, const char* loopName, double (*nativeFrame)(Rigidbody&))
{
    const BenchWorld& world = StartWorld();
    if (world.bench == nullptr || world.wrapper == nullptr)
    {
        state.SkipWithError("the scripting runtime did not start");
        return;
    }
    MonoMethod* loop = mono_class_get_method_from_name(world.bench, loopName, 2);
    // One untimed run of each loop comes first, so Mono's compilation of the managed loop on its
    // first call stays out of the figures.
    RunManagedFrame(loop, world.wrapper);
    nativeFrame(*world.body);
    double managed = 0.0;
    double native = 0.0;
    for (auto _ : state)
    {
        const double seconds = RunManagedFrame(loop, world.wrapper);
        state.SetIterationTime(seconds);
        managed += seconds;
        native += nativeFrame(*world.body);
    }
    // Example: 100 iterations make 1,000,000 calls; 0.02 s of managed time over them is 20 ns per
    // call.
    const double calls = static_cast<double>(state.iterations()) * kCallsPerFrame;
    state.counters["managed_ns_per_call"] = managed / calls * 1e9;
    state.counters["native_ns_per_call"] = native / calls * 1e9;
    state.SetItemsProcessed(static_cast<int64_t>(calls));
}

void BM_AddForceFrame(benchmark::State& state)
{
    TimeFrames(state, "AddForceLoop", &RunNativeAddForceFrame);
}
// UseManualTime makes the value given to SetIterationTime the iteration's time, which keeps the
// native loop out of it.
BENCHMARK(BM_AddForceFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_VelocityFrame(benchmark::State& state)
{
    TimeFrames(state, "VelocityLoop", &RunNativeVelocityFrame);
}
BENCHMARK(BM_VelocityFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
}
