/*
 * Pins down how objects get their instance IDs, how the ID map finds them, and what deletion and
 * lookup ask of the persistent store. Run-time objects draw negative even IDs from a process-wide
 * counter, so tests that need exact values run in a fresh process, while the others read the ID
 * from the object or pass a fixed positive one. RecordingStore occupies the store seam for its
 * lifetime and logs the requests. The last two tests use InstanceIDMap on its own.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>
#include <unistd.h>
#include <vector>

#include "Runtime/BaseClasses/InstanceIDMap.h"
#include "Runtime/BaseClasses/PersistentObjectStore.h"
#include "Runtime/Utilities/Seam.h"
#include "TestObjects.h"

namespace
{
// Runs the statement in a freshly started copy of the test program, where no object exists yet.
#define EXPECT_IN_FRESH_PROCESS(statement)                              \
    do                                                                  \
    {                                                                   \
        GTEST_FLAG_SET(death_test_style, "threadsafe");                 \
        EXPECT_EXIT({ _exit((statement) ? 0 : 1); }, testing::ExitedWithCode(0), ""); \
    } while (false)

// The object stays alive and registered; the callers run in a process that exits right after the
// check.
int NewInstanceID()
{
    return NewTestObject<TestComponent>()->GetInstanceID();
}

// A persistent store that records what the object model asks of it.
class RecordingStore : public IPersistentObjectStore
{
public:
    // The destructor leaves the seam empty instead of putting back a former store, so only one of
    // these should be alive at a time.
    RecordingStore() { Seams::Set<IPersistentObjectStore>(this); }
    ~RecordingStore() override { Seams::Set<IPersistentObjectStore>(nullptr); }

    void MakeObjectUnpersistent(int instanceID, int mode) override { unpersisted.push_back({instanceID, mode}); }
    Object* ReadObject(int instanceID) override
    {
        reads.push_back(instanceID);
        // Null unless a test sets it, so a lookup that reaches the store finds no object, but the
        // request is still recorded.
        return readResult;
    }
    Object* ReadObjectThreaded(int instanceID) override
    {
        threadedReads.push_back(instanceID);
        return readResult;
    }
    bool IsObjectAvailable(int) override { return available; }

    std::vector<std::pair<int, int>> unpersisted;
    std::vector<int> reads;
    std::vector<int> threadedReads;
    Object* readResult = nullptr;
    bool available = false;
};
}

TEST(InstanceIDCounter, RunTimeObjectsCountDownFromMinus12InStepsOf2)
{
    // && evaluates from left to right, so the three objects are created in the order of the
    // expected IDs.
    EXPECT_IN_FRESH_PROCESS(NewInstanceID() == -12 && NewInstanceID() == -14 && NewInstanceID() == -16);
}

TEST(InstanceIDCounter, AdvanceMovesTheCounterPast10000Once)
{
    // Counter at -20 after five objects: the next one after the jump is -10002.
    EXPECT_IN_FRESH_PROCESS(([] {
        // These five take -12, -14, -16, -18 and -20.
        for (int i = 0; i < 5; ++i)
            NewInstanceID();
        Object::AdvanceInstanceIDCounter();
        return NewInstanceID() == -10002;
    }()));
    // Counter already at -10400: it stays.
    EXPECT_IN_FRESH_PROCESS(([] {
        // Jumping first keeps the loop short: 200 objects lead from -10002 to -10400, against 5195
        // when starting at -12. The loop ends only because steps of 2 land exactly on -10400.
        Object::AdvanceInstanceIDCounter();
        while (NewInstanceID() != -10400)
            ;
        // The counter is already beyond -10000, so this call must not move it and the next ID is
        // simply 2 lower.
        Object::AdvanceInstanceIDCounter();
        return NewInstanceID() == -10402;
    }()));
}

TEST(InstanceIDMap, RegisteredObjectsAreFoundByID)
{
    Object* object = NewTestObject<TestComponent>();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetInstanceID() % 2, 0);
    EXPECT_EQ(Object::IDToPointer(object->GetInstanceID()), object);
    EXPECT_EQ(Object::IDToPointerThreadSafe(object->GetInstanceID()), object);
    EXPECT_EQ(object->GetClassID(), ClassID(Component));
    DestroyAndDeleteObject(object);
}

TEST(InstanceIDMap, InsertKeepsTheExistingEntryForAnID)
{
    Object* first = NewTestObject<TestComponent>();
    TestComponent second(kMemBaseObject, kCreateObjectDefault);
    // Both objects now share one ID, so the insert meets an occupied key. If it replaced the
    // entry, lookups would return the stack object.
    second.SetInstanceID(first->GetInstanceID());
    Object::InsertIntoIDMap(&second);
    EXPECT_EQ(Object::IDToPointer(first->GetInstanceID()), first);
    DeleteObject(first);
}

TEST(InstanceIDMap, LoadingThreadObjectsAreRegisteredLater)
{
    // In this mode the object has its ID and class at once but stays out of the map, so lookups
    // cannot see it until RegisterInstanceID is called.
    Object* object = Object::Produce(ClassID(Component), 40002, kMemBaseObject, kCreateObjectFromNonMainThread);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetInstanceID(), 40002);
    EXPECT_EQ(object->GetClassID(), ClassID(Component));
    EXPECT_EQ(Object::IDToPointer(40002), nullptr);

    Object::RegisterInstanceID(object);
    EXPECT_EQ(Object::IDToPointer(40002), object);
    DeleteObject(object);
    EXPECT_EQ(Object::IDToPointer(40002), nullptr);
}

TEST(InstanceIDMap, ProduceWithAGivenIDRegistersInModes0And2)
{
    for (ObjectCreationMode mode : {kCreateObjectDefault, kCreateObjectDefaultNoLock})
    {
        // Gives each mode its own even ID: 50000 for mode 0 and 50004 for mode 2.
        const int instanceID = 50000 + 2 * mode;
        Object* object = Object::Produce(ClassID(Transform), instanceID, kMemBaseObject, mode);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(Object::IDToPointer(instanceID), object) << "mode " << mode;
        EXPECT_EQ(object->GetClassID(), ClassID(Transform));
        DeleteObject(object);
    }
}

TEST(InstanceIDMap, ClearLoadedInstanceIDsZeroesTheIDsTheMapHolds)
{
    Object* loaded = NewTestObject<TestComponent>();
    // One ID that is in the map, one that is not, and one that is already zero.
    int ids[] = {loaded->GetInstanceID(), 60002, 0};
    {
        // The lifetime lock is held while the map is consulted and released at the end of the
        // block.
        ObjectLifetimeLock lock;
        Object::ClearLoadedInstanceIDs(ids, 3);
    }
    EXPECT_EQ(ids[0], 0);
    EXPECT_EQ(ids[1], 60002);
    DeleteObject(loaded);
}

TEST(ObjectDeletion, DeleteUnregistersDestructsAndClearsTheID)
{
    bool destroyed = false;
    TestComponent* object = NewTestObject<TestComponent>();
    object->destroyedFlag = &destroyed;
    // Saved beforehand, because the object cannot be read once it is deleted.
    const int instanceID = object->GetInstanceID();
    DeleteObject(object);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(Object::IDToPointer(instanceID), nullptr);
    // Both delete functions must accept null and do nothing.
    DeleteObject(nullptr);
    DestroyAndDeleteObject(nullptr);
}

TEST(ObjectDeletion, UnregisterClearsTheInstanceID)
{
    Object* object = NewTestObject<TestComponent>();
    const int instanceID = object->GetInstanceID();
    {
        ObjectLifetimeLock lock;
        // Only takes the object out of the map and zeroes its ID. The memory stays valid, which is
        // why the ID can still be read below and DestructAndFree has to finish the job.
        Object::UnregisterObject(object);
    }
    EXPECT_EQ(object->GetInstanceID(), 0);
    EXPECT_EQ(Object::IDToPointer(instanceID), nullptr);
    Object::DestructAndFree(object);
}

TEST(ObjectDeletion, PersistentObjectsAreMadeUnpersistentWithMode1First)
{
    RecordingStore store;
    Object* persistent = NewTestObject<TestComponent>();
    // This flag is the only difference between the two objects, and it decides whether the store
    // is told.
    persistent->SetIsPersistent(true);
    const int persistentID = persistent->GetInstanceID();
    Object* runTime = NewTestObject<TestComponent>();

    DestroyAndDeleteObject(persistent);
    DestroyAndDeleteObject(runTime);
    // ASSERT, because the next line indexes the vector. One entry also proves that the run-time
    // object caused no request.
    ASSERT_EQ(store.unpersisted.size(), 1u);
    EXPECT_EQ(store.unpersisted[0], std::make_pair(persistentID, 1));
}

TEST(ObjectDeletion, UnloadObjectUsesMode0AndWorksForObjectsNotLoaded)
{
    RecordingStore store;
    // No object has this ID, yet the store must still be told.
    UnloadObject(70002);
    Object* object = NewTestObject<TestComponent>();
    const int instanceID = object->GetInstanceID();
    // The object is not persistent, but unlike DestroyAndDeleteObject this call reaches the store
    // regardless.
    UnloadObject(instanceID);
    EXPECT_EQ(Object::IDToPointer(instanceID), nullptr);
    ASSERT_EQ(store.unpersisted.size(), 2u);
    EXPECT_EQ(store.unpersisted[0], std::make_pair(70002, 0));
    EXPECT_EQ(store.unpersisted[1], std::make_pair(instanceID, 0));
}

TEST(ObjectLookup, ReadObjectByInstanceIDAsksTheStoreOnlyForPositiveIDs)
{
    RecordingStore store;
    // Zero and the negative IDs of run-time objects must be turned away before the store is asked.
    EXPECT_EQ(ReadObjectByInstanceID(0), nullptr);
    EXPECT_EQ(ReadObjectByInstanceID(-12), nullptr);
    EXPECT_TRUE(store.reads.empty());
    // The result is null here; what counts is that the ID was passed on.
    ReadObjectByInstanceID(80002);
    EXPECT_EQ(store.reads, std::vector<int>{80002});
}

TEST(ObjectLookup, MainThreadLookupLoadsThroughTheMainThreadReader)
{
    RecordingStore store;
    Object* registered = NewTestObject<TestComponent>();
    // Answered from the map, so this ID must not show up in store.reads.
    EXPECT_EQ(InstanceIDToObjectThreadSafe(registered->GetInstanceID()), registered);
    EXPECT_EQ(InstanceIDToObjectThreadSafe(0), nullptr);
    InstanceIDToObjectThreadSafe(90002);
    EXPECT_EQ(store.reads, std::vector<int>{90002});
    EXPECT_TRUE(store.threadedReads.empty());
    DeleteObject(registered);
}

TEST(ObjectLookup, OtherThreadsLoadThroughTheThreadedReaderOnly)
{
    RecordingStore store;
    Object* registered = NewTestObject<TestComponent>();
    Object* found = nullptr;
    std::thread loader([&] {
        found = InstanceIDToObjectThreadSafe(registered->GetInstanceID());
        InstanceIDToObjectThreadSafe(90004);
    });
    // Joining first makes it valid to read found and the store's vectors here, since nothing else
    // orders the two threads.
    loader.join();
    EXPECT_EQ(found, registered);
    EXPECT_EQ(store.threadedReads, std::vector<int>{90004});
    EXPECT_TRUE(store.reads.empty());
    DeleteObject(registered);
}

TEST(ObjectLookup, IsObjectAvailableChecksTheMapThenTheStore)
{
    Object* registered = NewTestObject<TestComponent>();
    EXPECT_TRUE(IsObjectAvailable(registered->GetInstanceID()));
    // Asked before this test creates its store; the same ID becomes available once a store says
    // so.
    EXPECT_FALSE(IsObjectAvailable(100002));
    RecordingStore store;
    store.available = true;
    EXPECT_TRUE(IsObjectAvailable(100002));
    DeleteObject(registered);
}

TEST(ObjectLifetimeMutex, IsRecursive)
{
    // Held during creation, lookup and deletion. If the mutex were not recursive, a call taking it
    // again on this thread would block forever.
    ObjectLifetimeLock outer;
    Object* object = NewTestObject<TestComponent>();
    EXPECT_NE(Object::IDToPointerThreadSafe(object->GetInstanceID()), nullptr);
    DeleteObject(object);
}

TEST(InstanceIDMap, StartsWith131072BucketsAndRefusesTheReservedKeys)
{
    InstanceIDMap map;
    EXPECT_EQ(map.BucketCount(), 131072u);
    TestComponent object(kMemBaseObject, kCreateObjectDefault);
    // -1 and -2 cannot be used as keys. Run-time IDs start at -12 and count down, so they do not
    // meet them.
    EXPECT_FALSE(map.Insert(-1, &object));
    EXPECT_FALSE(map.Insert(-2, &object));
    // Erasing a reserved key must leave the map unchanged.
    map.Erase(-1);
    EXPECT_TRUE(map.Insert(4, &object));
    // The key is taken, so the insert reports false and the entry keeps its first pointer instead
    // of becoming null.
    EXPECT_FALSE(map.Insert(4, nullptr));
    EXPECT_EQ(map.Find(4), &object);
    EXPECT_EQ(map.Find(-1), nullptr);
    map.Erase(4);
    EXPECT_EQ(map.Find(4), nullptr);
    EXPECT_EQ(map.Size(), 0u);
}

TEST(InstanceIDMap, ReservingForABatchGrowsAndShrinksLikeInsertingOneByOne)
{
    // One object serves as the value of every entry, because the test is about keys and bucket
    // counts.
    TestComponent object(kMemBaseObject, kCreateObjectDefault);
    struct Case
    {
        int kept;      // of 30000 entries first inserted, the rest erased
        int inserted;  // then inserted after the reservation
    };
    // The cases run from a map emptied by erasing to one that ends with 70000 entries. With {0,
    // 0}, reserving for nothing must leave the same bucket count as not reserving at all.
    for (const Case& entry : {Case{0, 20000}, Case{0, 0}, Case{100, 1}, Case{30000, 40000}, Case{20000, 6000}})
    {
        InstanceIDMap reserved;
        InstanceIDMap growing;
        for (InstanceIDMap* map : {&reserved, &growing})
        {
            // The first batch uses the even keys 2 to 60000 and the second uses odd keys from
            // 200001, so the two never collide.
            for (int i = 0; i < 30000; ++i)
                map->Insert(2 * i + 2, &object);
            // With kept at 100, the keys 2 to 200 stay and 202 to 60000 are erased.
            for (int i = entry.kept; i < 30000; ++i)
                map->Erase(2 * i + 2);
        }
        // Only this map gets the reservation; the other one resizes through its inserts and
        // supplies the expected bucket count.
        reserved.Reserve(static_cast<size_t>(entry.inserted));
        for (InstanceIDMap* map : {&reserved, &growing})
        {
            for (int i = 0; i < entry.inserted; ++i)
                map->Insert(200001 + 2 * i, &object);
        }
        EXPECT_EQ(reserved.BucketCount(), growing.BucketCount()) << entry.kept << " " << entry.inserted;
        EXPECT_EQ(reserved.Size(), static_cast<size_t>(entry.kept + entry.inserted));
        for (int i = 0; i < entry.inserted; ++i)
            ASSERT_EQ(reserved.Find(200001 + 2 * i), &object) << i;
        for (int i = 0; i < entry.kept; ++i)
            ASSERT_EQ(reserved.Find(2 * i + 2), &object) << i;
    }
}

#undef EXPECT_IN_FRESH_PROCESS
