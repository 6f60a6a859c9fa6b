/*
 * Exercises loading that is split between a loading thread and the main thread. Loaded objects are
 * first parked in the persistent manager, where a plain ID lookup does not find them; integration
 * then registers and awakes them, or a caller extracts them into an AwakeAfterLoadQueue and does
 * both steps itself. Time-budgeted integration does nothing until AllowIntegrationAndWait has been
 * called, and that call blocks its thread until nothing is left parked. Several tests do the
 * loading on the test's own thread, since the parking works the same way there.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "LogCapture.h"
#include "PersistentManagerFixture.h"
#include "Runtime/Serialize/Files/AwakeAfterLoadQueue.h"
#include "Runtime/Serialize/Files/LoadProgress.h"
#include "Runtime/Threads/Thread.h"
#include "SerializedFileFixture.h"

namespace
{
// The awake mode expected of an object that was loaded by the threaded path and then integrated
// once.
constexpr int kThreadedAwake = kDidLoadFromDisk | kDidLoadThreaded;

// Adds two helpers to the manager fixture: one sets up predictable instance IDs, the other plays
// both the loading thread and the main thread's frame loop.
class ThreadedLoadingTest : public PersistentManagerTest
{
protected:
    // Gives the remapper its highest ID: 10000 after advancing, then two more per new identity.
    void RaiseHighestInstanceID(int highest)
    {
        Manager().AdvanceInstanceIDCounters();
        // Asks for identities in a made-up file merely to use up IDs. From 10000, a target of
        // 10010 takes five rounds: 10002, 10004, 10006, 10008, 10010.
        for (int pathID = 1; Manager().GetHighestInstanceID() < highest; ++pathID)
            Manager().GetInstanceIDFromPathAndFileID("counter", pathID);
    }

    // Runs the loading-thread work on a thread, which then waits until the main thread has
    // integrated everything with the budget each frame. Returns the objects awoken per frame.
    std::vector<int> LoadOnThreadAndIntegrate(void (*load)(PersistentManager& manager), float budget)
    {
        std::atomic<bool> done{false};
        std::thread loading([&] {
            // The load completes before integration is allowed, so the first frame that integrates
            // already finds every object parked.
            load(Manager());
            Manager().AllowIntegrationAndWait();
            done = true;
        });
        std::vector<int> perFrame;
        // done is set only once the wait has returned, which needs the integration made by this
        // loop. Joining before the loop would hang.
        while (!done)
        {
            const int before = LoadTestObject::s_AwakeCalls;
            Manager().IntegrateThreadedObjects(budget);
            // Frames that awake nothing, such as those before permission is given, are left out of
            // the result.
            if (LoadTestObject::s_AwakeCalls != before)
                perFrame.push_back(LoadTestObject::s_AwakeCalls - before);
            Thread::Sleep(0.001);
        }
        loading.join();
        return perFrame;
    }
};

TEST_F(ThreadedLoadingTest, LevelModeTakesPreallocatedNonPersistentIDs)
{
    WriteLoadTestFile(m_Folder / "level1", {{1, 10}, {3, 30}, {5, 50}});
    RaiseHighestInstanceID(10010);
    ASSERT_EQ(Manager().GetHighestInstanceID(), 10010);

    // Deliberately not in file order, to show that instanceIDs follows the order of the request.
    const int pathIDs[] = {1, 5, 3};
    int instanceIDs[3] = {};
    // Holding the lock over both calls keeps other users of the lock from seeing the objects
    // between loading and extraction.
    Manager().Lock();
    ASSERT_TRUE(Manager().LoadFileCompletelyThreaded("level1", pathIDs, instanceIDs, 3, kLoadLevelMode, nullptr));
    AwakeAfterLoadQueue queue(kMemTempAlloc);
    Manager().ExtractAwakeAfterLoadQueue(queue);
    Manager().Unlock();

    // The IDs equal 10012 plus twice the path ID: 10014 for 1, 10022 for 5 and 10018 for 3.
    EXPECT_EQ(std::vector<int>(instanceIDs, instanceIDs + 3), (std::vector<int>{10014, 10022, 10018}));
    EXPECT_EQ(Manager().GetHighestInstanceID(), 10022);
    // Asking for the same path by file name makes a new identity, 10022 + 2, because level objects
    // are not entered in the remapper. The reverse lookup of 10014 fails for the same reason.
    EXPECT_EQ(Manager().GetInstanceIDFromPathAndFileID("level1", 1), 10024);
    SerializedObjectIdentifier identifier;
    EXPECT_FALSE(Manager().InstanceIDToSerializedObjectIdentifier(10014, identifier));
    EXPECT_FALSE(Manager().HasThreadLoadedObjects());

    // Extracted objects cannot be found by ID until the queue registers them, so registration has
    // to come before the awake call and the lookup.
    EXPECT_EQ(Object::IDToPointer(10022), nullptr);
    queue.RegisterObjectInstanceIDs();
    Manager().AwakeQueuedObjects(queue);
    LoadTestObject* fifth = dynamic_cast<LoadTestObject*>(Object::IDToPointer(10022));
    ASSERT_NE(fifth, nullptr);
    EXPECT_EQ(fifth->m_Value, 50);
    EXPECT_FALSE(fifth->IsPersistent());
    EXPECT_EQ(fifth->m_ThreadedAwakeCount, 1);
    EXPECT_EQ(fifth->m_AwakeModes, std::vector<int>{kThreadedAwake});
}

TEST_F(ThreadedLoadingTest, LevelModeRefusesIDsThatWouldOverflow)
{
    SerializedFileFixture fixture;
    fixture.data.resize(16, 0);
    // Path ID 0x7FFFFFF0 is 2147483632. Instance IDs advance by two per path ID, and twice this
    // value is far beyond the largest int, 2147483647.
    fixture.objects = {{0x7FFFFFF0, 0, 16, LoadTestObject::kClassID, LoadTestObject::kClassID}};
    const std::vector<uint8_t> bytes = fixture.Build();
    m_Folder.Write("huge", std::string(bytes.begin(), bytes.end()));
    const int highest = Manager().GetHighestInstanceID();

    LogCapture capture;
    // Null arrays with a count of -1 ask for the whole file.
    EXPECT_FALSE(Manager().LoadFileCompletelyThreaded("huge", nullptr, nullptr, -1, kLoadLevelMode, nullptr));
    EXPECT_TRUE(capture.Contains("Failed to load the level 'huge': its path IDs do not fit in instance IDs."));
    // The refusal comes before any ID is reserved, so the counter stays where it was.
    EXPECT_EQ(Manager().GetHighestInstanceID(), highest);
    EXPECT_FALSE(Manager().HasThreadLoadedObjects());
}

TEST_F(ThreadedLoadingTest, AssetModeSkipsObjectsAlreadyLoaded)
{
    WriteLoadTestFile(m_Folder / "shared.assets", {{1, 1}, {2, 2}});
    LoadTestObject* loaded = Load("shared.assets", 1);
    ASSERT_NE(loaded, nullptr);

    const int pathIDs[] = {1, 2};
    int instanceIDs[2] = {};
    std::atomic<float> shown{0.0f};
    LoadProgress progress{&shown, 0.5f, 2.0f, 0.0f};
    ASSERT_TRUE(Manager().LoadFileCompletelyThreaded("shared.assets", pathIDs, instanceIDs, 2, kLoadAssetMode, &progress));
    // An object that is already loaded is reported as 0, not by its instance ID.
    EXPECT_EQ(instanceIDs[0], 0);
    EXPECT_EQ(instanceIDs[1], Manager().GetInstanceIDFromPathAndFileID("shared.assets", 2));
    // The skipped object counts as processed too; otherwise progress would stop short of its
    // total.
    EXPECT_EQ(progress.processed, 2.0f);
    EXPECT_EQ(shown.load(), 0.5f);
    EXPECT_EQ(loaded->m_ThreadedAwakeCount, 0);

    Object* parked = Manager().FindThreadLoadedObject(instanceIDs[1]);
    ASSERT_NE(parked, nullptr);
    EXPECT_TRUE(parked->IsPersistent());
    // Reading a parked object again returns the same instance instead of creating a second one
    // under the same ID.
    EXPECT_EQ(Manager().ReadObjectThreaded(instanceIDs[1]), parked);
    Manager().IntegrateAllThreadedObjects();
    EXPECT_EQ(Object::IDToPointer(instanceIDs[1]), parked);
}

TEST_F(ThreadedLoadingTest, WholeFileLoadCountsItsObjectsAndMissingFileFails)
{
    WriteLoadTestFile(m_Folder / "shared.assets", {{1, 1}, {2, 2}, {4, 4}});
    LoadProgress progress;
    EXPECT_FALSE(Manager().LoadFileCompletelyThreaded("missing.assets", nullptr, nullptr, -1, kLoadAssetMode, &progress));
    // A failed load leaves the progress untouched, so the same object can serve for the next load.
    EXPECT_EQ(progress.total, 0.0f);
    EXPECT_EQ(progress.processed, 0.0f);

    ASSERT_TRUE(Manager().LoadFileCompletelyThreaded("shared.assets", nullptr, nullptr, -1, kLoadAssetMode, &progress));
    EXPECT_EQ(progress.total, 3.0f);
    EXPECT_EQ(progress.processed, 3.0f);
    Manager().IntegrateAllThreadedObjects();
    // Load finds the integrated object. A second read or awake would add another entry to
    // m_AwakeModes.
    LoadTestObject* fourth = Load("shared.assets", 4);
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(fourth->m_AwakeModes, std::vector<int>{kThreadedAwake});
}

TEST_F(ThreadedLoadingTest, DereferencingAParkedObjectIntegratesIt)
{
    WriteLoadTestFile(m_Folder / "shared.assets", {{1, 1}, {2, 2}});
    // The batch also carries the null ID and an ID that was not obtained from the manager; neither
    // may stop the valid ones from loading.
    const int ids[] = {Manager().GetInstanceIDFromPathAndFileID("shared.assets", 1),
                       Manager().GetInstanceIDFromPathAndFileID("shared.assets", 2), 0, 999};
    Manager().LoadObjectsThreaded(ids, 4, nullptr);
    EXPECT_TRUE(Manager().IsThreadLoading(ids[0]));
    // IDToPointer only looks up registered objects, whereas PPtrToObject below also integrates a
    // parked one.
    EXPECT_EQ(Object::IDToPointer(ids[0]), nullptr);

    LoadTestObject* first = dynamic_cast<LoadTestObject*>(PPtrToObject(ids[0]));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_AwakeModes, std::vector<int>{kThreadedAwake});
    EXPECT_FALSE(Manager().IsThreadLoading(ids[0]));
    // Only the dereferenced object is integrated; its neighbour from the same batch stays parked.
    EXPECT_TRUE(Manager().IsThreadLoading(ids[1]));
    EXPECT_TRUE(Manager().HasThreadLoadedObjects());
    Manager().IntegrateAllThreadedObjects();
    EXPECT_FALSE(Manager().HasThreadLoadedObjects());
}

TEST_F(ThreadedLoadingTest, NoIntegrationUnlessTheLoadingThreadAllowsIt)
{
    WriteLoadTestFile(m_Folder / "shared.assets", {{1, 1}});
    ASSERT_TRUE(Manager().LoadFileCompletelyThreaded("shared.assets", nullptr, nullptr, -1, kLoadAssetMode, nullptr));
    // Even a full second of budget integrates nothing, as no thread has called
    // AllowIntegrationAndWait. IntegrateAllThreadedObjects below needs no such permission.
    Manager().IntegrateThreadedObjects(1.0f);
    EXPECT_TRUE(Manager().HasThreadLoadedObjects());
    Manager().IntegrateAllThreadedObjects();
}

TEST_F(ThreadedLoadingTest, IncompleteEntriesStallIntegration)
{
    const int pending = Manager().GetInstanceIDFromPathAndFileID("shared.assets", 1);
    // The entry's object is left unset, which is the state of an object whose loading has begun
    // but not finished.
    Manager().AddThreadLoadedEntry(pending);

    LogCapture capture;
    EXPECT_EQ(Manager().IntegrateThreadLoadedObject(pending), nullptr);
    EXPECT_TRUE(capture.Contains("Internal thread activation error. Activating object that has not been fully thread loaded."));

    std::thread loading([&] { Manager().AllowIntegrationAndWait(); });
    // The other thread gives permission at an unknown moment, so frames are repeated until the
    // stall is reported.
    while (!capture.Contains("Stalling Integration because ThreadAwake for object is not completed"))
    {
        Manager().IntegrateThreadedObjects(0.002f);
        Thread::Sleep(0.001);
    }
    EXPECT_TRUE(Manager().HasThreadLoadedObjects());
    AwakeAfterLoadQueue queue(kMemTempAlloc);
    // Extraction must come before the join: it removes the unfinished entry, and the loading
    // thread waits for as long as one is parked.
    Manager().ExtractAwakeAfterLoadQueue(queue);
    loading.join();
    // An entry without an object is dropped and does not reach the queue.
    EXPECT_EQ(queue.GetItemCount(AwakeAfterLoadQueue::kAssetsQueue), 0u);
}

TEST_F(ThreadedLoadingTest, LoadingThreadReadsAndMainThreadIntegratesWithinBudget)
{
    std::vector<std::pair<int, int>> objects;
    for (int pathID = 1; pathID <= 200; ++pathID)
        objects.push_back({pathID, pathID * 3});
    WriteLoadTestFile(m_Folder / "first.assets", objects);
    WriteLoadTestFile(m_Folder / "second.assets", objects);

    // No budget still integrates one object per frame; a large one integrates all at once.
    const std::vector<int> slow = LoadOnThreadAndIntegrate(
        [](PersistentManager& manager) { manager.LoadFileCompletelyThreaded("first.assets", nullptr, nullptr, -1, kLoadAssetMode, nullptr); },
        0.0f);
    EXPECT_EQ(slow, std::vector<int>(200, 1));
    // Needs a file of its own, because the objects of the first are loaded by now and would be
    // skipped.
    const std::vector<int> fast = LoadOnThreadAndIntegrate(
        [](PersistentManager& manager) { manager.LoadFileCompletelyThreaded("second.assets", nullptr, nullptr, -1, kLoadAssetMode, nullptr); },
        60.0f);
    EXPECT_EQ(fast, std::vector<int>{200});

    EXPECT_FALSE(Manager().HasThreadLoadedObjects());
    for (int pathID : {1, 100, 200})
    {
        const int instanceID = Manager().GetInstanceIDFromPathAndFileID("first.assets", pathID);
        LoadTestObject* object = dynamic_cast<LoadTestObject*>(Object::IDToPointer(instanceID));
        ASSERT_NE(object, nullptr) << pathID;
        EXPECT_EQ(object->m_Value, pathID * 3);
        EXPECT_TRUE(object->m_AwokeThreadedOffMainThread);
        EXPECT_EQ(object->m_AwakeModes, std::vector<int>{kThreadedAwake});
    }
}

TEST_F(ThreadedLoadingTest, ThreadSafeLookupsDuringLoadingBatchesDoNotDeadlock)
{
    std::vector<std::pair<int, int>> objects;
    for (int pathID = 1; pathID <= 64; ++pathID)
        objects.push_back({pathID, pathID});
    WriteLoadTestFile(m_Folder / "shared.assets", objects);
    std::vector<int> ids;
    // Identities are created before the threads start, so the threads only race over loading and
    // lookup.
    for (int pathID = 1; pathID <= 64; ++pathID)
        ids.push_back(Manager().GetInstanceIDFromPathAndFileID("shared.assets", pathID));

    std::thread loading([&] { Manager().LoadObjectsThreaded(ids.data(), static_cast<int>(ids.size()), nullptr); });
    // Lookups may meet an object before, during or after its load and must return it in each case.
    // Four rounds widen the overlap; a deadlock would show as a join that never returns.
    std::thread worker([&] {
        for (int round = 0; round < 4; ++round)
            for (int id : ids)
                EXPECT_NE(InstanceIDToObjectThreadSafe(id), nullptr);
    });
    loading.join();
    worker.join();
    Manager().IntegrateAllThreadedObjects();
    for (int id : ids)
        EXPECT_NE(Object::IDToPointer(id), nullptr);
}
}

TEST_F(ThreadedLoadingTest, AnotherEntryForAnIDTakesOverItsMapping)
{
    WriteLoadTestFile(m_Folder / "shared.assets", {{1, 10}, {2, 20}, {3, 30}});
    Object* objects[3] = {Load("shared.assets", 1), Load("shared.assets", 2), Load("shared.assets", 3)};
    int ids[3] = {};
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_NE(objects[i], nullptr);
        ids[i] = objects[i]->GetInstanceID();
    }
    // Ascending IDs make the parking order 1, 3, 2 below arrive out of ID order, so an entry has
    // to be placed between two existing ones.
    ASSERT_TRUE(ids[0] < ids[1] && ids[1] < ids[2]);

    // Parked in the order 1, 3, 2, 1: the last entry for an ID is the one found.
    Manager().AddThreadLoadedEntry(ids[0])->object = objects[0];
    Manager().AddThreadLoadedEntry(ids[2])->object = objects[2];
    Manager().AddThreadLoadedEntry(ids[1])->object = objects[1];
    // Parks a different object under the first ID, so that the lookup reveals which of the two
    // entries it found.
    Manager().AddThreadLoadedEntry(ids[0])->object = objects[2];
    EXPECT_EQ(Manager().FindThreadLoadedObject(ids[0]), objects[2]);
    EXPECT_EQ(Manager().FindThreadLoadedObject(ids[1]), objects[1]);
    EXPECT_EQ(Manager().FindThreadLoadedObject(ids[2]), objects[2]);

    AwakeAfterLoadQueue parked(kMemTempAlloc);
    Manager().ExtractAwakeAfterLoadQueue(parked);
    // The replaced entry can no longer be found by ID but is still parked, so all four come out.
    EXPECT_EQ(parked.GetItemCount(AwakeAfterLoadQueue::kAssetsQueue), 4u);
    EXPECT_FALSE(Manager().IsThreadLoading(ids[0]));
    EXPECT_EQ(Manager().FindThreadLoadedObject(ids[0]), nullptr);
}
