#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace
{
constexpr int kObjectCount = 100000;

void StartObjectModel()
{
    static const bool started = [] {
        RunInitializeCallbacks();
        RegisterAllClasses();
        Object::InitializeClassRegistry();
        return true;
    }();
    (void)started;
}

std::vector<Object*> CreateObjects(int count)
{
    std::vector<Object*> objects(count);
    for (Object*& object : objects)
        object = Object::Produce(ClassID(EditorExtension), 0, kMemBaseObject, kCreateObjectDefault);
    return objects;
}

// Lookup of 100k live objects by instance ID, in a shuffled order.
void BM_InstanceIDLookup(benchmark::State& state)
{
    StartObjectModel();
    std::vector<Object*> objects = CreateObjects(kObjectCount);
    std::vector<int> ids;
    ids.reserve(objects.size());
    for (const Object* object : objects)
        ids.push_back(object->GetInstanceID());
    std::shuffle(ids.begin(), ids.end(), std::mt19937(7));

    for (auto _ : state)
    {
        for (int id : ids)
            benchmark::DoNotOptimize(Object::IDToPointer(id));
    }
    state.SetItemsProcessed(state.iterations() * kObjectCount);
    for (Object* object : objects)
        DeleteObject(object);
}
BENCHMARK(BM_InstanceIDLookup)->Unit(benchmark::kMillisecond);

// Lookups of IDs the map does not hold (a miss probes until an empty bucket).
void BM_InstanceIDLookupMiss(benchmark::State& state)
{
    StartObjectModel();
    std::vector<Object*> objects = CreateObjects(kObjectCount);
    for (auto _ : state)
    {
        for (int id = 2; id < 2 * kObjectCount + 2; id += 2)
            benchmark::DoNotOptimize(Object::IDToPointer(id));
    }
    state.SetItemsProcessed(state.iterations() * kObjectCount);
    for (Object* object : objects)
        DeleteObject(object);
}
BENCHMARK(BM_InstanceIDLookupMiss)->Unit(benchmark::kMillisecond);

// Produce (factory, new instance ID, map insertion) and deletion (unregister, destruct, free) of
// 100k objects; one item is one object created and destroyed.
void BM_CreateAndDestroyObjects(benchmark::State& state)
{
    StartObjectModel();
    std::vector<Object*> objects(kObjectCount);
    for (auto _ : state)
    {
        for (Object*& object : objects)
            object = Object::Produce(ClassID(EditorExtension), 0, kMemBaseObject, kCreateObjectDefault);
        for (Object* object : objects)
            DeleteObject(object);
    }
    state.SetItemsProcessed(state.iterations() * kObjectCount);
}
BENCHMARK(BM_CreateAndDestroyObjects)->Unit(benchmark::kMillisecond);
}
