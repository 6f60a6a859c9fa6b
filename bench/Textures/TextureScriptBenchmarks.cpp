#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Bindings/EngineBindings.h"
#include "Platform/GLContext/HeadlessGLContext.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Files/CurrentDirectory.h"
#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/Host/MonoManager.h"
#include "Runtime/Mono/Host/MonoRuntime.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/SceneClasses.h"
#include "Runtime/Textures/TextureClassRegistration.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "bench/Support/ThreadTime.h"

// SetPixels32 and GetPixels32 of a 1024 x 1024 RGBA32 texture through the managed texture calls
// of the embedded runtime, against a plain copy of the same bytes into a buffer of the texture's
// size and back out into a new one, timed in turn in each iteration on the thread's processor time.
namespace
{
constexpr int kSide = 1024;
// Round trips per managed loop, so that the call into the runtime weighs nothing.
constexpr int kRoundTripsPerLoop = 8;

struct TextureBenchRuntime
{
    // The device a new texture is put on, on a headless Mesa context of its own.
    HeadlessGLContext context;
    OwnedPtr<GfxDeviceGLES20, kMemGfxDevice> device;
    MonoMethod* roundTrips = nullptr;
    MonoObject* texture = nullptr;
    MonoArray* pixels = nullptr;
};

MonoObject* CallBench(MonoClass* bench, const char* name, std::vector<void*> arguments)
{
    MonoMethod* const method = mono_class_get_method_from_name(bench, name, static_cast<int>(arguments.size()));
    return method != nullptr ? mono_runtime_invoke(method, nullptr, arguments.data(), nullptr) : nullptr;
}

// The object model with the script manager's classes and the textures, the runtime with the
// engine's calls, and a script manager that loaded the engine assembly and the bench's; once per
// process.
const TextureBenchRuntime& StartRuntime()
{
    static TextureBenchRuntime started;
    static const bool ready = [] {
        if (!started.context.Create(16, 16))
            return false;
        if (!InitializeMonoRuntime({TAMSO_BENCH_CLASS_LIBRARY_DIR, TAMSO_BENCH_MANAGED_DIR}, TAMSO_BENCH_CLASS_LIBRARY_DIR))
            return false;
        RegisterEngineBindings();
        RunInitializeCallbacks();
        RegisterMonoManagerClass();
        RegisterSceneClasses();
        RegisterScriptClasses();
        RegisterTextureAndLightmapClasses();
        RegisterAllClasses();
        Object::InitializeClassRegistry();
        CreateMessageHandler();
        Object::CallInitializeClassCallbacks();
        Object::CallPostInitializeClassCallbacks();
        FinishMessageRegistration();
        started.context.Context().MakeCurrent();
        started.device = CreateGLES20GfxDevice(GLES2HostInfo{4096, 0, "1.0"});
        if (started.device == nullptr)
            return false;
        SetGfxDevice(started.device.get());
        // The script manager loads the assemblies from Managed/ of the current directory.
        SetCurrentDirectory(TAMSO_BENCH_DATA_DIR);

        MonoManager* const manager =
            static_cast<MonoManager*>(Object::Produce(ClassID(MonoManager), 0, kMemManager, kCreateObjectDefault));
        for (const char* name : {"TamsoEngine.dll", "Reserved.dll", "TextureBench.dll"})
            manager->GetAssemblyNames().emplace_back(name);
        manager->AwakeAfterLoad(kDidLoadFromDisk);
        MonoImage* const image = manager->GetScriptImage(MonoManager::kFirstScriptAssembly);
        MonoClass* const bench = image != nullptr ? mono_class_from_name(image, "TamsoBench", "TextureBench") : nullptr;
        if (bench == nullptr)
            return false;
        int side = kSide;
        started.roundTrips = mono_class_get_method_from_name(bench, "RoundTrips", 3);
        started.texture = CallBench(bench, "NewTexture", {&side});
        started.pixels = reinterpret_cast<MonoArray*>(CallBench(bench, "Pixels", {&side}));
        return true;
    }();
    static_cast<void>(ready);
    return started;
}

double TimeManagedRoundTrips(const TextureBenchRuntime& runtime)
{
    int count = kRoundTripsPerLoop;
    void* arguments[] = {runtime.texture, runtime.pixels, &count};
    const double start = ThreadSeconds();
    MonoObject* const read = mono_runtime_invoke(runtime.roundTrips, nullptr, arguments, nullptr);
    const double end = ThreadSeconds();
    benchmark::DoNotOptimize(read);
    return end - start;
}

// The same bytes copied in a plain loop: into the texture-sized buffer, then out into a new one
// as GetPixels32 makes.
double TimeCopyRoundTrips(std::vector<uint8_t>& image, const TextureBenchRuntime& runtime)
{
    const uint8_t* const pixels = reinterpret_cast<const uint8_t*>(mono_array_addr_with_size(runtime.pixels, 4, 0));
    const size_t bytes = image.size();
    size_t read = 0;
    const double start = ThreadSeconds();
    for (int i = 0; i < kRoundTripsPerLoop; ++i)
    {
        std::memcpy(image.data(), pixels, bytes);
        dynamic_array<uint8_t> copy(kMemTempAlloc);
        copy.resize_uninitialized(bytes);
        std::memcpy(copy.data(), image.data(), bytes);
        benchmark::DoNotOptimize(copy.data());
        read += copy.size() / 4;
    }
    const double end = ThreadSeconds();
    benchmark::DoNotOptimize(read);
    return end - start;
}

void BM_Pixels32ThroughScriptsAgainstPlainCopy(benchmark::State& state)
{
    const TextureBenchRuntime& runtime = StartRuntime();
    if (runtime.roundTrips == nullptr || runtime.texture == nullptr || runtime.pixels == nullptr)
    {
        state.SkipWithError("the scripting runtime did not start");
        return;
    }
    std::vector<uint8_t> image(static_cast<size_t>(kSide) * kSide * 4);
    TimeManagedRoundTrips(runtime);
    TimeCopyRoundTrips(image, runtime);
    double managed = 0.0;
    double copied = 0.0;
    for (auto _ : state)
    {
        const double seconds = TimeManagedRoundTrips(runtime);
        state.SetIterationTime(seconds);
        managed += seconds;
        copied += TimeCopyRoundTrips(image, runtime);
    }
    const double trips = static_cast<double>(state.iterations()) * kRoundTripsPerLoop;
    state.counters["managed_us_per_trip"] = managed / trips * 1e6;
    state.counters["copy_us_per_trip"] = copied / trips * 1e6;
    state.counters["managed_over_copy"] = copied > 0.0 ? managed / copied : 0.0;
}
BENCHMARK(BM_Pixels32ThroughScriptsAgainstPlainCopy)->UseManualTime()->Unit(benchmark::kMillisecond);
}
