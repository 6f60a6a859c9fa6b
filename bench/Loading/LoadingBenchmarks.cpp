// Loading a level-sized file: 10k game objects, each with a transform. The scene classes are
// stood in for by two registered classes with the same stored fields (a game object's component
// list, layer, name, tag and active flag; a transform's game object, rotation, position, scale,
// children and parent), so the reader does the same work per object.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Files/File.h"
#include "Runtime/Serialize/Files/AwakeAfterLoadQueue.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Serialize/Files/PathNamePersistentManager.h"
#include "Runtime/Serialize/Files/SerializedFileWriter.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace
{
constexpr int kGameObjectCount = 10000;

// One entry of a game object's component list: a class ID and a reference to the component.
// Transfer stores them in that order.
struct ComponentPair
{
    int32_t classID = 0;
    PPtr<Object> component;
    static const char* GetTypeString() { return "ComponentPair"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(classID, "first");
        transfer.Transfer(component, "second");
    }
};

class BenchGameObject : public EditorExtension
{
public:
    typedef EditorExtension Super;
    // This ID ties three places together: registration, Object::Produce and GetClassIDVirtual. It
    // must differ from the IDs of the classes registered beside it.
    static constexpr int kClassID = 1000;
    using EditorExtension::EditorExtension;
    int GetClassIDVirtual() const override { return kClassID; }
    DECLARE_OBJECT_SERIALIZE()

public:
    std::vector<ComponentPair> m_Components;
    uint32_t m_Layer = 0;
    EngineString m_Name;
    uint16_t m_Tag = 0;
    bool m_IsActive = true;
};

class BenchTransform : public EditorExtension
{
public:
    typedef EditorExtension Super;
    static constexpr int kClassID = 1001;
    using EditorExtension::EditorExtension;
    int GetClassIDVirtual() const override { return kClassID; }
    DECLARE_OBJECT_SERIALIZE()

public:
    PPtr<Object> m_GameObject;
    // The defaults are an identity rotation, with w last, and below it a unit scale.
    float m_LocalRotation[4] = {0, 0, 0, 1};
    float m_LocalPosition[3] = {0, 0, 0};
    float m_LocalScale[3] = {1, 1, 1};
    std::vector<PPtr<Object>> m_Children;
    PPtr<Object> m_Father;
};

// The order of the calls is the stored layout, base class fields first. Since one template serves
// every transfer type, writing and reading cannot drift apart.
template<class TransferFunction>
void BenchGameObject::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Components, "m_Component");
    transfer.Transfer(m_Layer, "m_Layer");
    transfer.Transfer(m_Name, "m_Name");
    // The name varies in length: "GameObject 7" has 12 characters and "GameObject 10" has 13.
    // Aligning keeps the offset of the fields after it from depending on that.
    transfer.Align();
    transfer.Transfer(m_Tag, "m_Tag");
    transfer.Transfer(m_IsActive, "m_IsActive");
    transfer.Align();
}

template<class TransferFunction>
void BenchTransform::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_GameObject, "m_GameObject");
    // Rotation, position and scale go through as ten separate floats, four, three and three, so
    // this order alone tells them apart.
    for (float& value : m_LocalRotation)
        transfer.Transfer(value, "value");
    for (float& value : m_LocalPosition)
        transfer.Transfer(value, "value");
    for (float& value : m_LocalScale)
        transfer.Transfer(value, "value");
    transfer.Transfer(m_Children, "m_Children");
    transfer.Transfer(m_Father, "m_Father");
}

IMPLEMENT_OBJECT_SERIALIZE(BenchGameObject)
IMPLEMENT_OBJECT_SERIALIZE(BenchTransform)

// The level file, written once: game object i has path ID 2i + 1, its transform 2i + 2; each
// transform's parent is the transform of game object i / 2.
const std::string& LevelPath()
{
    // Engine start-up happens here too, once, on the first call. The engine's own classes are
    // registered before the two benchmark classes, which derive from one of them, and both must be
    // registered before Produce can make them.
    static const std::string path = [] {
        Thread::RecordCurrentThreadAsMain();
        RunInitializeCallbacks();
        RegisterAllClasses();
        Object::InitializeClassRegistry();
        Object::RegisterClass(BenchGameObject::kClassID, ClassID(EditorExtension), "BenchGameObject", sizeof(BenchGameObject),
                              &ProduceObjectOfClass<BenchGameObject>, false);
        Object::RegisterClass(BenchTransform::kClassID, ClassID(EditorExtension), "BenchTransform", sizeof(BenchTransform),
                              &ProduceObjectOfClass<BenchTransform>, false);

        std::vector<Object*> objects;
        std::vector<BenchGameObject*> gameObjects;
        std::vector<BenchTransform*> transforms;
        SerializedFileWriter writer;
        for (int i = 0; i < kGameObjectCount; ++i)
        {
            gameObjects.push_back(static_cast<BenchGameObject*>(Object::Produce(BenchGameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault)));
            transforms.push_back(static_cast<BenchTransform*>(Object::Produce(BenchTransform::kClassID, 0, kMemBaseObject, kCreateObjectDefault)));
            // The objects are added while still empty. Their fields are filled in the next loop,
            // which has to finish before WriteToFile. For i = 3 the path IDs are 7 and 8.
            writer.AddObject(*gameObjects.back(), 2 * i + 1);
            writer.AddObject(*transforms.back(), 2 * i + 2);
        }
        for (int i = 0; i < kGameObjectCount; ++i)
        {
            gameObjects[i]->m_Name = "GameObject " + std::to_string(i);
            gameObjects[i]->m_Components = {ComponentPair{4, PPtr<Object>(transforms[i])}};
            transforms[i]->m_GameObject = PPtr<Object>(gameObjects[i]);
            transforms[i]->m_LocalPosition[0] = static_cast<float>(i);
            // Transform 0 is the root; without this test 0 / 2 would make it its own parent.
            // Transforms 2 and 3 hang under 1, so a transform has at most two children, and those
            // from 5,000 on have none.
            if (i > 0)
            {
                transforms[i]->m_Father = PPtr<Object>(transforms[i / 2]);
                transforms[i / 2]->m_Children.push_back(PPtr<Object>(transforms[i]));
            }
        }
        // mkdtemp replaces the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char folder[] = "/tmp/tamso-bench-loading-XXXXXX";
        const std::string file = std::string(mkdtemp(folder)) + "/level1";
        writer.WriteToFile(file.c_str());
        // The file now holds everything, so the originals are deleted and later loads make their
        // own objects.
        for (int i = 0; i < kGameObjectCount; ++i)
        {
            DeleteObject(gameObjects[i]);
            DeleteObject(transforms[i]);
        }
        return file;
    }();
    return path;
}

// The level load path: every object read, parked, registered and awoken in queue order.
void BM_LoadLevelFile(benchmark::State& state)
{
    const std::string& path = LevelPath();
    for (auto _ : state)
    {
        // Each iteration gets a new manager and an empty queue, so the file is loaded in full
        // again. Creating them is kept out of the measured time.
        state.PauseTiming();
        CreatePathNamePersistentManager();
        PersistentManager& manager = *GetPersistentManager();
        AwakeAfterLoadQueue queue(kMemTempAlloc);
        state.ResumeTiming();

        manager.LoadFileCompletelyThreaded(path.c_str(), nullptr, nullptr, -1, kLoadLevelMode, nullptr);
        manager.ExtractAwakeAfterLoadQueue(queue);
        // Registration comes before awakening, so that an object being awoken can find others by
        // instance ID.
        queue.RegisterObjectInstanceIDs();
        manager.AwakeQueuedObjects(queue);

        state.PauseTiming();
        // The queue's items hold pointers to the loaded objects, so they are dropped before the
        // objects are deleted.
        for (int bucket = 0; bucket < AwakeAfterLoadQueue::kBucketCount; ++bucket)
            queue.ClearQueue(bucket);
        // Relies on a new manager numbering this file's objects as 2 + 2 * path ID: path ID 1 is
        // instance 4 and 20,000 is instance 40,002. A change to that numbering would make the loop
        // miss objects.
        for (int pathID = 1; pathID <= 2 * kGameObjectCount; ++pathID)
            DeleteObject(Object::IDToPointer(2 + 2 * pathID));
        CleanupPersistentManager();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 2 * kGameObjectCount);
    state.SetBytesProcessed(state.iterations() * GetFileLength(path.c_str()));
}
BENCHMARK(BM_LoadLevelFile)->Unit(benchmark::kMillisecond);

// Following references: every transform's reference to its game object, typed as the engine
// types it, and the game object's layer read as a user of the reference reads it. A typed
// reference checks its target's class; the bare lookup beside it does not, so the pair measures
// what the check costs per reference.
struct LoadedReferences
{
    std::vector<PPtr<BenchGameObject>> gameObjects;
};

const LoadedReferences& LoadedLevelReferences()
{
    // The level is loaded once for both reference benchmarks. The manager and objects are not
    // cleaned up here, because the references are followed through those live objects for the rest
    // of the run.
    static const LoadedReferences references = [] {
        LoadedReferences loaded;
        CreatePathNamePersistentManager();
        PersistentManager& manager = *GetPersistentManager();
        AwakeAfterLoadQueue queue(kMemTempAlloc);
        manager.LoadFileCompletelyThreaded(LevelPath().c_str(), nullptr, nullptr, -1, kLoadLevelMode, nullptr);
        manager.ExtractAwakeAfterLoadQueue(queue);
        queue.RegisterObjectInstanceIDs();
        manager.AwakeQueuedObjects(queue);
        for (int bucket = 0; bucket < AwakeAfterLoadQueue::kBucketCount; ++bucket)
        {
            for (const AwakeAfterLoadQueue::Item& item : queue.GetItems(bucket))
            {
                // The queue mixes both classes, so the class ID is tested before the cast. The
                // stored PPtr<Object> is rebuilt from its instance ID as a PPtr<BenchGameObject>,
                // the type whose check is measured.
                if (item.classID == BenchTransform::kClassID)
                    loaded.gameObjects.emplace_back(static_cast<BenchTransform*>(item.object)->m_GameObject.GetInstanceID());
            }
        }
        return loaded;
    }();
    return references;
}

void BM_FollowCheckedReferences(benchmark::State& state)
{
    const LoadedReferences& references = LoadedLevelReferences();
    for (auto _ : state)
    {
        // Reading m_Layer touches the target object itself, so the cost includes reaching its
        // memory and not just the lookup.
        for (const PPtr<BenchGameObject>& reference : references.gameObjects)
            benchmark::DoNotOptimize(reference->m_Layer);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(references.gameObjects.size()));
}
BENCHMARK(BM_FollowCheckedReferences);

void BM_FollowUncheckedReferences(benchmark::State& state)
{
    const LoadedReferences& references = LoadedLevelReferences();
    for (auto _ : state)
    {
        // The cast takes the class on trust: these IDs come from the transforms' game object
        // fields. The list and its order match the checked loop, leaving the check as the
        // difference between them.
        for (const PPtr<BenchGameObject>& reference : references.gameObjects)
            benchmark::DoNotOptimize(static_cast<BenchGameObject*>(PPtrToObject(reference.GetInstanceID()))->m_Layer);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(references.gameObjects.size()));
}
BENCHMARK(BM_FollowUncheckedReferences);

// The same bytes read into memory, for comparison.
void BM_ReadLevelFileBytes(benchmark::State& state)
{
    const std::string& path = LevelPath();
    const int64_t size = GetFileLength(path.c_str());
    // Allocated once, outside the loop, so just the read is timed. After the first pass the system
    // usually serves the file from its page cache, which makes this mostly a memory copy.
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    for (auto _ : state)
    {
        ReadFromFile(path.c_str(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(bytes.data());
    }
    // Uses the file's length, as the load benchmark does, so both report bytes per second on the
    // same basis.
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_ReadLevelFileBytes)->Unit(benchmark::kMillisecond);
}
