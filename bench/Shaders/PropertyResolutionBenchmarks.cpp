/*
 * Measures how long it takes to resolve a float, vector or texture by name when the sheet has it,
 * when the global sheet has it and when neither does. All benchmarks share one set of names and
 * sheets, built on first use together with the engine start it needs. The benchmark argument picks
 * the group of names to look up, and each iteration resolves all 32 of that group.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertyResolution.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderScriptGlobals.h"
#include "Runtime/Threads/Thread.h"

// Property lookups as passes make them: a sheet of 32 floats, 32 vectors and 32 textures, the same
// names again in the global sheet, and names neither holds; the floor indexes a flat array of the
// same values.
namespace
{
const int kPropertyCount = 32;

// The values double as benchmark arguments and as indices into Properties::names, so they must
// stay 0 to 2 and match the order of the prefixes in GetProperties.
enum Where
{
    kInSheet = 0,
    kInGlobalSheet = 1,
    kMissing = 2
};

struct Properties
{
    ShaderScript::PropertySheet* sheet;
    std::vector<int> names[3];
};

int Name(const std::string& name)
{
    FastPropertyName property;
    property.Init(name.c_str());
    return property.index;
}

// Sets a float, a vector and a texture under each name, so the same names serve all three lookups.
// Texture IDs start one above the index: name 0 gets 1, name 31 gets 32.
void Fill(ShaderScript::PropertySheet& sheet, const std::vector<int>& names)
{
    for (size_t i = 0; i < names.size(); ++i)
    {
        sheet.SetFloat(names[i], static_cast<float>(i));
        sheet.SetVector(names[i], Vector4f(static_cast<float>(i), 0, 0, 1));
        sheet.SetTextureID(names[i], TextureID(static_cast<int>(i) + 1), 1, 1, 1, 1, 1, 1);
    }
}

// The lambda runs once, on the first call, and makes that thread the main one. Memory and the
// shader system are started before the names and sheets that depend on them. Benchmarks call this
// ahead of their timed loop, so the set-up is not measured.
const Properties& GetProperties()
{
    static const Properties properties = [] {
        Thread::RecordCurrentThreadAsMain();
        InitializeMemory();
        ShaderScript::InitShaderScript();
        Properties made;
        const char* const prefixes[3] = {"_Sheet", "_Global", "_Missing"};
        for (int where = 0; where < 3; ++where)
        {
            for (int i = 0; i < kPropertyCount; ++i)
                made.names[where].push_back(Name(prefixes[where] + std::to_string(i)));
        }
        made.sheet = TAMSO_NEW(ShaderScript::PropertySheet, kMemShader)(kMemShader);
        Fill(*made.sheet, made.names[kInSheet]);
        // The third group is put in neither sheet, which is what makes its lookups miss.
        Fill(*ShaderScript::GetGlobalProperties(), made.names[kInGlobalSheet]);
        return made;
    }();
    return properties;
}

void BM_FlatArrayFloor(benchmark::State& state)
{
    std::vector<float> values(kPropertyCount);
    for (int i = 0; i < kPropertyCount; ++i)
        values[i] = static_cast<float>(i);
    const std::vector<int>& names = GetProperties().names[kInSheet];
    // Indices are read from a vector, as the names are in the other benchmarks, so both loops walk
    // a list of ints and differ in the lookup.
    std::vector<int> indices(names.size());
    for (size_t i = 0; i < names.size(); ++i)
        indices[i] = static_cast<int>(i);
    for (auto _ : state)
    {
        for (int index : indices)
            benchmark::DoNotOptimize(values[index]);
    }
    state.SetItemsProcessed(state.iterations() * kPropertyCount);
}

void BM_ResolveFloat(benchmark::State& state)
{
    const Properties& properties = GetProperties();
    for (auto _ : state)
    {
        for (int name : properties.names[state.range(0)])
            benchmark::DoNotOptimize(ShaderScript::ResolveFloatProperty(properties.sheet, name));
    }
    state.SetItemsProcessed(state.iterations() * kPropertyCount);
}

void BM_ResolveVector(benchmark::State& state)
{
    const Properties& properties = GetProperties();
    for (auto _ : state)
    {
        // Passing the address keeps the lookup from being dropped without copying the vector it
        // refers to.
        for (int name : properties.names[state.range(0)])
            benchmark::DoNotOptimize(&ShaderScript::ResolveVectorProperty(properties.sheet, name));
    }
    state.SetItemsProcessed(state.iterations() * kPropertyCount);
}

void BM_ResolveTexture(benchmark::State& state)
{
    const Properties& properties = GetProperties();
    for (auto _ : state)
    {
        for (int name : properties.names[state.range(0)])
            benchmark::DoNotOptimize(ShaderScript::ResolveTextureProperty(properties.sheet, name, kTexDim2D));
    }
    state.SetItemsProcessed(state.iterations() * kPropertyCount);
}
}

// Argument: 0 hits in the sheet, 1 hits in the global sheet, 2 misses.
BENCHMARK(BM_FlatArrayFloor);
BENCHMARK(BM_ResolveFloat)->Arg(kInSheet)->Arg(kInGlobalSheet)->Arg(kMissing);
BENCHMARK(BM_ResolveVector)->Arg(kInSheet)->Arg(kInGlobalSheet)->Arg(kMissing);
BENCHMARK(BM_ResolveTexture)->Arg(kInSheet)->Arg(kInGlobalSheet)->Arg(kMissing);
