/*
 * Compares work driven through managed methods with native code doing the matching work, for mesh
 * channel round trips and for static batching. StartRuntime brings up the scripting runtime once
 * and hands out the managed methods and arrays as a shared constant record, in which null entries
 * mean that a step failed. The benchmarks test some of those entries, run both sides once untimed,
 * then time them in turn. The managed time is reported as the iteration time, and the native time
 * appears in the counters alone.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "Bindings/EngineBindings.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Files/CurrentDirectory.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Filters/MeshFilter.h"
#include "Runtime/Filters/MeshRenderer.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/Host/MonoManager.h"
#include "Runtime/Mono/Host/MonoRuntime.h"
#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"
#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/SceneClasses.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "bench/Support/ThreadTime.h"

// Writing the vertices, uv and triangles of a 10,000-vertex grid mesh and reading them back,
// through the managed mesh calls of the embedded runtime against the native mesh calls on the
// same values; and the static batching of 1,000 cube renderers (planned by scripts, combined
// natively) against a plain loop moving the same cube vertices and indices into one buffer.
// Each pair is timed in turn in each iteration on the thread's processor time.
namespace
{
constexpr int kColumns = 100;
constexpr int kRows = 100;
// Round trips per managed loop, so that the call into the runtime weighs nothing.
constexpr int kRoundTripsPerLoop = 20;

constexpr int kBatchedCubes = 1000;
constexpr int kCubeVertices = 24;
constexpr int kCubeIndices = 36;

// What StartRuntime found or created. The fields start as null and stay so when startup returns
// early, which lets a benchmark skip itself with an error rather than invoke a missing method.
struct MeshBenchRuntime
{
    MonoMethod* roundTrips = nullptr;
    MonoMethod* prepareCubes = nullptr;
    MonoMethod* combineCubes = nullptr;
    MonoMethod* clearCubes = nullptr;
    MonoObject* mesh = nullptr;
    MonoArray* vertices = nullptr;
    MonoArray* uv = nullptr;
    MonoArray* triangles = nullptr;
};

// Finds a static method by name and argument count, so overloads with equal counts cannot be told
// apart here. The vector's elements follow the runtime's calling convention: a pointer to the
// value for a value type such as int, the object pointer itself for a reference type. A method
// that is not found gives null, the same result as a method that returns null.
MonoObject* CallBench(MonoClass* bench, const char* name, std::vector<void*> arguments)
{
    MonoMethod* const method = mono_class_get_method_from_name(bench, name, static_cast<int>(arguments.size()));
    return method != nullptr ? mono_runtime_invoke(method, nullptr, arguments.data(), nullptr) : nullptr;
}

// The object model with the script manager's classes and the mesh, the runtime with the engine's
// calls, and a script manager that loaded the engine assembly and the bench's; once per process.
const MeshBenchRuntime& StartRuntime()
{
    // The lambda is called on the spot to initialise the static, so startup runs on the first call
    // and later calls return the same record. A failed start is kept as well and is not tried
    // again.
    static const MeshBenchRuntime runtime = [] {
        MeshBenchRuntime started;
        if (!InitializeMonoRuntime({TAMSO_BENCH_CLASS_LIBRARY_DIR, TAMSO_BENCH_MANAGED_DIR}, TAMSO_BENCH_CLASS_LIBRARY_DIR))
            return started;
        RegisterEngineBindings();
        RunInitializeCallbacks();
        RegisterMonoManagerClass();
        RegisterSceneClasses();
        RegisterScriptClasses();
        RegisterMeshClass();
        RegisterShaderClass();
        Tamso::RegisterMaterialClass();
        RegisterRendererClass();
        RegisterMeshFilterClass();
        RegisterMeshRendererClass();
        RegisterAllClasses();
        Object::InitializeClassRegistry();
        CreateMessageHandler();
        Object::CallInitializeClassCallbacks();
        Object::CallPostInitializeClassCallbacks();
        FinishMessageRegistration();
        // The script manager loads the assemblies from Managed/ of the current directory.
        SetCurrentDirectory(TAMSO_BENCH_DATA_DIR);

        MonoManager* const manager =
            static_cast<MonoManager*>(Object::Produce(ClassID(MonoManager), 0, kMemManager, kCreateObjectDefault));
        // The names must be in the list before AwakeAfterLoad, which is where the manager loads
        // them; the script image is asked for after that.
        for (const char* name : {"TamsoEngine.dll", "Reserved.dll", "MeshBench.dll"})
            manager->GetAssemblyNames().emplace_back(name);
        manager->AwakeAfterLoad(kDidLoadFromDisk);
        MonoImage* const image = manager->GetScriptImage(MonoManager::kFirstScriptAssembly);
        MonoClass* const bench = image != nullptr ? mono_class_from_name(image, "TamsoBench", "MeshBench") : nullptr;
        if (bench == nullptr)
            return started;
        // The batching class is optional: without it the three cube methods stay null and the
        // batching benchmark skips itself, while the round-trip benchmark can still run.
        if (MonoClass* const batching = mono_class_from_name(image, "TamsoBench", "StaticBatchBench"))
        {
            started.prepareCubes = mono_class_get_method_from_name(batching, "Prepare", 1);
            started.combineCubes = mono_class_get_method_from_name(batching, "Combine", 0);
            started.clearCubes = mono_class_get_method_from_name(batching, "Clear", 0);
        }
        int columns = kColumns;
        int rows = kRows;
        started.roundTrips = mono_class_get_method_from_name(bench, "RoundTrips", 5);
        started.mesh = CallBench(bench, "NewMesh", {});
        // The counts are passed by address because they are value types to the managed method;
        // columns and rows are plain locals since a constexpr value's address would be const.
        started.vertices = reinterpret_cast<MonoArray*>(CallBench(bench, "Vertices", {&columns, &rows}));
        started.uv = reinterpret_cast<MonoArray*>(CallBench(bench, "Uv", {&columns, &rows}));
        started.triangles = reinterpret_cast<MonoArray*>(CallBench(bench, "Triangles", {&columns, &rows}));
        return started;
    }();
    return runtime;
}

double TimeManagedRoundTrips(const MeshBenchRuntime& runtime)
{
    int count = kRoundTripsPerLoop;
    // The mesh and arrays are references and go in as they are, while the int goes in by address.
    // The five entries match the argument count RoundTrips was looked up with.
    void* arguments[] = {runtime.mesh, runtime.vertices, runtime.uv, runtime.triangles, &count};
    const double start = ThreadSeconds();
    MonoObject* const read = mono_runtime_invoke(runtime.roundTrips, nullptr, arguments, nullptr);
    const double end = ThreadSeconds();
    benchmark::DoNotOptimize(read);
    return end - start;
}

// The same writes and reads on the engine mesh: the arrays' elements in place, and new arrays of
// the values read, as the managed calls make.
double TimeNativeRoundTrips(Mesh& mesh, const MeshBenchRuntime& runtime)
{
    // Points straight at the first element of the managed array, so no copy is made. The element
    // size passed must match the managed element type, and Vector3f must have the same layout as
    // that type.
    const Vector3f* const vertices = reinterpret_cast<Vector3f*>(mono_array_addr_with_size(runtime.vertices, sizeof(Vector3f), 0));
    const Vector2f* const uv = reinterpret_cast<Vector2f*>(mono_array_addr_with_size(runtime.uv, sizeof(Vector2f), 0));
    const int* const triangles = reinterpret_cast<int*>(mono_array_addr_with_size(runtime.triangles, sizeof(int), 0));
    const size_t vertexCount = mono_array_length(runtime.vertices);
    const size_t indexCount = mono_array_length(runtime.triangles);
    // Sums the element counts read back, so that the loop has a result to hand to DoNotOptimize.
    size_t read = 0;
    const double start = ThreadSeconds();
    for (int i = 0; i < kRoundTripsPerLoop; ++i)
    {
        mesh.SetVertices(vertices, vertexCount);
        // Uses the vertex count for the uv as well, so the uv array must hold at least as many
        // elements as the vertex array.
        mesh.SetUv(0, uv, vertexCount);
        // Submesh 0 is set up before SetIndices writes to it.
        mesh.SetSubMeshCount(1);
        mesh.SetIndices(triangles, static_cast<uint32_t>(indexCount), 0, kPrimitiveTriangles);
        dynamic_array<Vector3f> positions(kMemTempAlloc);
        // The elements are left uninitialized because CopyPositions fills them next; the size
        // comes from the mesh, which was just given vertexCount vertices.
        positions.resize_uninitialized(mesh.GetVertexCount());
        mesh.CopyPositions(positions.data());
        dynamic_array<Vector2f> coordinates(kMemTempAlloc);
        coordinates.resize_uninitialized(mesh.GetVertexCount());
        mesh.CopyUv(0, coordinates.data());
        dynamic_array<uint32_t> indices(kMemTempAlloc);
        mesh.GetTriangles(indices);
        read += positions.size() + coordinates.size() + indices.size();
    }
    const double end = ThreadSeconds();
    benchmark::DoNotOptimize(read);
    return end - start;
}

void BM_MeshChannelsThroughScriptsAgainstNative(benchmark::State& state)
{
    const MeshBenchRuntime& runtime = StartRuntime();
    if (runtime.roundTrips == nullptr || runtime.mesh == nullptr)
    {
        state.SkipWithError("the scripting runtime did not start");
        return;
    }
    Mesh* const mesh = static_cast<Mesh*>(Object::Produce(ClassID(Mesh), 0, kMemBaseObject, kCreateObjectDefault));
    mesh->Reset();
    // One untimed run of both sides takes one-time costs, such as compiling the managed method on
    // its first call, out of the sums.
    TimeManagedRoundTrips(runtime);
    TimeNativeRoundTrips(*mesh, runtime);
    double managed = 0.0;
    double native = 0.0;
    for (auto _ : state)
    {
        const double seconds = TimeManagedRoundTrips(runtime);
        // Only the managed seconds become the iteration time, so the benchmark library picks its
        // iteration count from them. The native pass runs in the same iteration, and both sides
        // thus meet similar machine conditions.
        state.SetIterationTime(seconds);
        managed += seconds;
        native += TimeNativeRoundTrips(*mesh, runtime);
    }
    // An iteration holds 20 round trips, so 10 iterations make 200 trips; 0.4 managed seconds over
    // them would be reported as 2,000 microseconds per trip.
    const double trips = static_cast<double>(state.iterations()) * kRoundTripsPerLoop;
    state.counters["managed_us_per_trip"] = managed / trips * 1e6;
    state.counters["native_us_per_trip"] = native / trips * 1e6;
    state.counters["managed_over_native"] = native > 0.0 ? managed / native : 0.0;
    // The mesh was produced by this function and is destroyed by it. The early return above comes
    // before Produce and so leaves nothing behind.
    DestroyAndDeleteObject(mesh);
}
BENCHMARK(BM_MeshChannelsThroughScriptsAgainstNative)->UseManualTime()->Unit(benchmark::kMillisecond);

// Fresh cubes each time (not timed), their combination, then the cubes and the combined mesh
// taken down (not timed).
double TimeScriptedStaticBatching(const MeshBenchRuntime& runtime)
{
    int count = kBatchedCubes;
    void* prepare[] = {&count};
    mono_runtime_invoke(runtime.prepareCubes, nullptr, prepare, nullptr);
    const double start = ThreadSeconds();
    // Only this invoke lies between the two clock readings; creating the cubes before it and
    // clearing them after it stay outside.
    MonoObject* const combined = mono_runtime_invoke(runtime.combineCubes, nullptr, nullptr, nullptr);
    const double end = ThreadSeconds();
    benchmark::DoNotOptimize(combined);
    mono_runtime_invoke(runtime.clearCubes, nullptr, nullptr, nullptr);
    return end - start;
}

// One cube's positions, normals, uv and triangles, moved by each cube's translation into one
// buffer of each, the indices offset by the cube's first vertex.
struct CubeSource
{
    Vector3f positions[kCubeVertices];
    Vector3f normals[kCubeVertices];
    Vector2f uv[kCubeVertices];
    uint16_t indices[kCubeIndices];
};

double TimeNativeStaticBatching(const CubeSource& cube)
{
    dynamic_array<Vector3f> positions(kMemTempAlloc);
    dynamic_array<Vector3f> normals(kMemTempAlloc);
    dynamic_array<Vector2f> uv(kMemTempAlloc);
    dynamic_array<uint16_t> indices(kMemTempAlloc);
    const double start = ThreadSeconds();
    // The buffers are sized after the clock has started, so their allocation counts towards the
    // plain loop's time. They hold 24,000 vertices and 36,000 indices.
    positions.resize_uninitialized(kBatchedCubes * kCubeVertices);
    normals.resize_uninitialized(kBatchedCubes * kCubeVertices);
    uv.resize_uninitialized(kBatchedCubes * kCubeVertices);
    indices.resize_uninitialized(kBatchedCubes * kCubeIndices);
    for (int i = 0; i < kBatchedCubes; ++i)
    {
        Matrix4x4f matrix;
        // The digits of i place the cubes on a 10 by 10 by 10 lattice: cube 357 is moved to x = 7,
        // y = 5, z = 3.
        matrix.SetTranslate(Vector3f(static_cast<float>(i % 10), static_cast<float>((i / 10) % 10), static_cast<float>(i / 100)));
        const int first = i * kCubeVertices;
        for (int v = 0; v < kCubeVertices; ++v)
        {
            positions[first + v] = matrix.MultiplyPoint3(cube.positions[v]);
            // Normals are directions, so they take the vector form of the multiplication and not
            // the point form used for positions.
            normals[first + v] = matrix.MultiplyVector3(cube.normals[v]);
            uv[first + v] = cube.uv[v];
        }
        for (int k = 0; k < kCubeIndices; ++k)
            indices[i * kCubeIndices + k] = static_cast<uint16_t>(cube.indices[k] + first);
    }
    const double end = ThreadSeconds();
    benchmark::DoNotOptimize(positions.data());
    benchmark::DoNotOptimize(normals.data());
    benchmark::DoNotOptimize(uv.data());
    benchmark::DoNotOptimize(indices.data());
    return end - start;
}

// Fills the source with simple values in the right amounts. Bits 0, 1 and 2 of v choose the sign
// of x, y and z, so vertex 5 lies at (0.5, -0.5, 0.5) and the 24 vertices pass over the eight
// corners three times. Normals point along z by the sign of x. The triangles need not form a
// proper cube surface, since the loop just moves the values.
CubeSource MakeCubeSource()
{
    CubeSource cube{};
    for (int v = 0; v < kCubeVertices; ++v)
    {
        const float sign = (v & 1) != 0 ? 0.5f : -0.5f;
        cube.positions[v] = Vector3f(sign, (v & 2) != 0 ? 0.5f : -0.5f, (v & 4) != 0 ? 0.5f : -0.5f);
        cube.normals[v] = Vector3f(0.0f, 0.0f, sign * 2.0f);
        cube.uv[v] = Vector2f(sign + 0.5f, 0.5f);
    }
    for (int k = 0; k < kCubeIndices; ++k)
        cube.indices[k] = static_cast<uint16_t>(k % kCubeVertices);
    return cube;
}

void BM_StaticBatchingThroughScriptsAgainstPlainLoop(benchmark::State& state)
{
    const MeshBenchRuntime& runtime = StartRuntime();
    // Null when the runtime failed to start, and also when the batching class or its Combine
    // method was not found; the same message covers these cases.
    if (runtime.combineCubes == nullptr)
    {
        state.SkipWithError("the scripting runtime did not start");
        return;
    }
    const CubeSource cube = MakeCubeSource();
    // Both sides run once before the sums begin, as in the round-trip benchmark.
    TimeScriptedStaticBatching(runtime);
    TimeNativeStaticBatching(cube);
    double scripted = 0.0;
    double native = 0.0;
    for (auto _ : state)
    {
        const double seconds = TimeScriptedStaticBatching(runtime);
        state.SetIterationTime(seconds);
        scripted += seconds;
        native += TimeNativeStaticBatching(cube);
    }
    const double iterations = static_cast<double>(state.iterations());
    // The figure is for a whole batch of 1,000 cubes: 0.05 seconds over 10 iterations is 5,000
    // microseconds, or 5 per cube.
    state.counters["combine_us"] = scripted / iterations * 1e6;
    state.counters["plain_loop_us"] = native / iterations * 1e6;
    state.counters["combine_over_plain_loop"] = native > 0.0 ? scripted / native : 0.0;
}
// Manual time is what makes the library use the seconds given to SetIterationTime; otherwise the
// preparation, the clearing and the plain loop would count too.
BENCHMARK(BM_StaticBatchingThroughScriptsAgainstPlainLoop)->UseManualTime()->Unit(benchmark::kMillisecond);
}
