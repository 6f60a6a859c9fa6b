#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>

#include "LogCapture.h"
#include "ManagerStandIns.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Files/TemporaryFolder.h"
#include "Runtime/Loading/GlobalManagersLoading.h"
#include "Runtime/Serialize/Files/AwakeAfterLoadQueue.h"
#include "Runtime/Serialize/Files/PathNamePersistentManager.h"
#include "Runtime/Serialize/Files/SerializedFileWriter.h"
#include "Runtime/Settings/TagManager.h"

namespace
{
typedef StandInGlobalManager<ClassID(TimeManager)> TestTimeManager;
typedef StandInLevelManager<ClassID(SceneSettings)> TestSceneSettings;

int SlotClassID(int slot)
{
    return GetManagerContext().m_ManagerClassIDs[slot];
}

// A fresh persistent manager and manager context per test, in a temporary current directory.
class GlobalManagersTest : public testing::Test
{
protected:
    void SetUp() override
    {
        CreatePathNamePersistentManager();
        // The tests load by bare names such as "mainData", which resolve against this folder,
        // while the writer below uses the full path.
        SetCurrentDirectory(m_Folder.Path());
        InitializeManagerContext();
    }

    void TearDown() override
    {
        dynamic_array<Object*> managers(kMemTempAlloc);
        // Searches the object registry instead of the slots, because a duplicate manager may exist
        // without ever having been given a slot.
        Object::FindAllDerivedObjectPointers(ClassID(GameManager), &managers, 0);
        for (Object* manager : managers)
            DeleteObject(manager);
        // The slots still point to the objects just deleted and must be emptied before another
        // test reads them.
        for (int slot = 0; slot < kManagerContextSlotCount; ++slot)
            SetManagerPtrInContext(slot, nullptr);
        CleanupPersistentManager();
    }

    // Writes a file with one default manager of each class, path IDs from 1.
    void WriteClasses(const char* name, const std::vector<int>& classIDs)
    {
        SerializedFileWriter writer;
        std::vector<Object*> written;
        for (int classID : classIDs)
        {
            Object* manager = Object::Produce(classID, 0, kMemBaseObject, kCreateObjectDefault);
            // Inside a helper a failed assertion leaves only the helper; the calling test goes on.
            ASSERT_NE(manager, nullptr) << classID;
            written.push_back(manager);
            // The manager is already in the list, so its size serves as the path ID: 1 for the
            // first, 2 for the second.
            writer.AddObject(*manager, static_cast<int>(written.size()));
        }
        ASSERT_TRUE(writer.WriteToFile((m_Folder / name).c_str()));
        // The originals must go before the file is loaded, or they would count as extra instances
        // next to the loaded ones.
        for (Object* manager : written)
            DeleteObject(manager);
    }

    // The managers of the slots, in the order given, then further classes.
    void WriteManagers(const char* name, std::initializer_list<int> slots, std::initializer_list<int> extraClassIDs = {})
    {
        // The order of the slots decides the path IDs, so a test can tell which object in the file
        // it gets.
        std::vector<int> classIDs;
        for (int slot : slots)
            classIDs.push_back(SlotClassID(slot));
        classIDs.insert(classIDs.end(), extraClassIDs);
        WriteClasses(name, classIDs);
    }

    // Every global manager but the skipped slot's, then further classes.
    void WriteGlobalManagers(const char* name, int skippedSlot, std::initializer_list<int> extraClassIDs = {})
    {
        std::vector<int> classIDs;
        // A skipped slot of -1 matches nothing and writes the full set.
        for (int slot = 0; slot < kFirstLevelManagerSlot; ++slot)
            if (slot != skippedSlot)
                classIDs.push_back(SlotClassID(slot));
        classIDs.insert(classIDs.end(), extraClassIDs);
        WriteClasses(name, classIDs);
    }

    TemporaryFolder m_Folder;
};

// Slots hold class names at first and numeric class IDs after initialisation; these samples pin
// the IDs that files refer to.
TEST_F(GlobalManagersTest, ContextResolvesEachSlotsClassByName)
{
    EXPECT_EQ(SlotClassID(kPlayerSettingsSlot), 129);
    EXPECT_EQ(SlotClassID(kTagManagerSlot), 78);
    EXPECT_EQ(SlotClassID(kTimeManagerSlot), 5);
    EXPECT_EQ(SlotClassID(kPhysics2DSettingsSlot), 19);
    EXPECT_EQ(SlotClassID(kNavMeshSettingsSlot), 196);
    EXPECT_TRUE(IsGameWorldPlaying());
}

TEST_F(GlobalManagersTest, CollectsOnlyGlobalManagersSortedByClass)
{
    // The render settings belong to a level and the last class is no manager, so three of the five
    // objects qualify. They are written in the class order 5, 13, 78 once those two are left out.
    WriteManagers("mainData", {kTimeManagerSlot, kRenderSettingsSlot, kInputManagerSlot, kTagManagerSlot}, {ClassID(EditorExtension)});
    dynamic_array<ManagerInFile> managers(kMemTempAlloc);
    CollectGlobalManagersInFile("mainData", managers);
    ASSERT_EQ(managers.size(), 3u);
    EXPECT_EQ(managers[0].classID, 5);
    EXPECT_EQ(managers[1].classID, 13);
    EXPECT_EQ(managers[2].classID, 78);
    // The time manager was written first and therefore has path ID 1.
    EXPECT_EQ(managers[0].instanceID, GetPersistentManager()->GetInstanceIDFromPathAndFileID("mainData", 1));

    Object* time = FindManagerInFile(managers, 5);
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->GetClassID(), 5);
    EXPECT_EQ(FindManagerInFile(managers, 6), nullptr);

    // The array still holds three entries from the call before; a file that cannot be found must
    // leave it empty and not stale.
    CollectGlobalManagersInFile("missing", managers);
    EXPECT_TRUE(managers.empty());
}

TEST_F(GlobalManagersTest, PreloadFillsTheFiveSettingsSlots)
{
    // Written in a different order from the one used for preloading, which shows that managers are
    // matched by class and not by their position in the file.
    WriteManagers("mainData", {kQualitySettingsSlot, kGraphicsSettingsSlot, kBuildSettingsSlot, kInputManagerSlot, kPlayerSettingsSlot});
    EXPECT_EQ(PreloadGlobalManagers("mainData"), "");
    for (int slot : {kPlayerSettingsSlot, kInputManagerSlot, kBuildSettingsSlot, kGraphicsSettingsSlot, kQualitySettingsSlot})
    {
        ASSERT_NE(GetManagerFromContext(slot), nullptr) << slot;
        EXPECT_EQ(GetManagerFromContext(slot)->GetClassID(), SlotClassID(slot));
    }
    // Preloading binds its five slots and no others, even though more global managers exist.
    EXPECT_EQ(GetManagerFromContext(kTimeManagerSlot), nullptr);
}

// The quality settings come last in the preload sequence, at index 4, so the four before them are
// already bound when it stops. A failure does not unbind them.
TEST_F(GlobalManagersTest, PreloadStopsAtTheFirstMissingManager)
{
    WriteManagers("mainData", {kPlayerSettingsSlot, kInputManagerSlot, kBuildSettingsSlot, kGraphicsSettingsSlot});
    EXPECT_EQ(PreloadGlobalManagers("mainData"), "Could..... not preload global game manager #11   i=4");
    for (int slot : {kPlayerSettingsSlot, kInputManagerSlot, kBuildSettingsSlot, kGraphicsSettingsSlot})
        EXPECT_NE(GetManagerFromContext(slot), nullptr) << slot;
    // The number after # is a slot and not a class ID: the player settings are slot 0 but class
    // 129. Slots filled by the call before do not help, since each manager has to be found in the
    // file.
    EXPECT_EQ(PreloadGlobalManagers("missing"), "Could..... not preload global game manager #0   i=0");
}

TEST_F(GlobalManagersTest, MissingManagerIsCreatedFromCode)
{
    // Leaves the tag manager out of the file. The load still succeeds, with one log line for the
    // one manager it had to create.
    WriteGlobalManagers("mainData", kTagManagerSlot);
    LogCapture capture;
    EXPECT_EQ(PlayerLoadGlobalManagers("mainData"), "");
    EXPECT_TRUE(capture.Contains("Loading manager failed, creating from code 78\n"));
    EXPECT_EQ(capture.Count("Loading manager failed"), 1);

    Object* tagManager = GetManagerFromContext(kTagManagerSlot);
    ASSERT_NE(tagManager, nullptr);
    EXPECT_EQ(tagManager->GetClassID(), 78);
    // Objects made from code get negative instance IDs, which tells this manager apart from those
    // read from the file.
    EXPECT_LT(tagManager->GetInstanceID(), 0);
    EXPECT_STREQ(tagManager->GetName(), "TagManager");
    for (int slot = 0; slot < kFirstLevelManagerSlot; ++slot)
        EXPECT_NE(GetManagerFromContext(slot), nullptr) << slot;
    // Global loading leaves the level slots alone; they are filled when a level is loaded.
    for (int slot = kFirstLevelManagerSlot; slot < kManagerContextSlotCount; ++slot)
        EXPECT_EQ(GetManagerFromContext(slot), nullptr) << slot;

    // The instance-ID counters moved past the global managers.
    EXPECT_GE(GetPersistentManager()->GetHighestInstanceID(), 10000);
    // IDs for new objects count downwards, so a fresh object shows how far that counter was moved:
    // it lands at -10002 or below.
    Object* created = Object::Produce(ClassID(EditorExtension), 0, kMemBaseObject, kCreateObjectDefault);
    EXPECT_LE(created->GetInstanceID(), -10002);
    DeleteObject(created);

    TestTimeManager* time = dynamic_cast<TestTimeManager*>(GetManagerFromContext(kTimeManagerSlot));
    ASSERT_NE(time, nullptr);
    // A manager read from the file is awakened once, as loaded from disk, and is not reset, since
    // a reset would overwrite its stored settings.
    EXPECT_EQ(time->m_AwakeModes, std::vector<int>{kDidLoadFromDisk});
    EXPECT_EQ(time->m_ResetCount, 0);
    // Settings read from the file are brought into range once they are loaded.
    EXPECT_EQ(time->m_ConsistencyCheckCount, 1);
}

TEST_F(GlobalManagersTest, RepeatedGlobalManagerFailsTheLoad)
{
    WriteGlobalManagers("mainData", -1);
    // Stays in memory as a second time manager next to the one in the file, so the load finds two.
    Object::Produce(ClassID(TimeManager), 0, kMemBaseObject, kCreateObjectDefault);
    LogCapture capture;
    EXPECT_EQ(PlayerLoadGlobalManagers("mainData"), "PlayerLoadGlobalManagers:  Too many instances of TimeManager\n");
    // The ambiguous slot is left empty instead of taking either instance, while another slot is
    // still bound. The instance-ID counters do not move, because that step belongs to a successful
    // load.
    EXPECT_EQ(GetManagerFromContext(kTimeManagerSlot), nullptr);
    EXPECT_NE(GetManagerFromContext(kDelayedCallManagerSlot), nullptr);
    EXPECT_LT(GetPersistentManager()->GetHighestInstanceID(), 10000);
}

// Covers a whole level change: duplicates in the load queue, a missing level manager, global
// managers that must stay, and the final teardown.
TEST_F(GlobalManagersTest, LevelLoadRebindsSlotsAndCreatesMissingLevelManagers)
{
    WriteGlobalManagers("mainData", -1);
    ASSERT_EQ(PlayerLoadGlobalManagers("mainData"), "");
    Object* time = GetManagerFromContext(kTimeManagerSlot);

    // Two scene settings: the one with the lower instance ID wins, wherever it lies in memory.
    TestSceneSettings* first = static_cast<TestSceneSettings*>(Object::Produce(ClassID(SceneSettings), 1, kMemBaseObject, kCreateObjectFromNonMainThread));
    TestSceneSettings* second = static_cast<TestSceneSettings*>(Object::Produce(ClassID(SceneSettings), 1, kMemBaseObject, kCreateObjectFromNonMainThread));
    // The object at the higher address gets the lower ID, so address order and ID order disagree.
    // A choice made by address would pick the wrong one and fail the test.
    TestSceneSettings* lower = first > second ? first : second;
    TestSceneSettings* higher = lower == first ? second : first;
    lower->SetInstanceID(20002);
    higher->SetInstanceID(20004);
    AwakeAfterLoadQueue queue(kMemTempAlloc);
    // Queued with the higher ID first, so taking the first in the queue would not give the
    // expected winner either.
    queue.Add(*higher);
    queue.Add(*lower);
    // Makes the two objects known under their new IDs, which the lookups by ID at the end depend
    // on.
    queue.RegisterObjectInstanceIDs();

    LogCapture capture;
    RebuildManagerContextAfterLevelLoad(queue);
    EXPECT_TRUE(capture.Contains("Multiple managers are loaded of type: SceneSettings"));
    EXPECT_EQ(GetManagerFromContext(kSceneSettingsSlot), lower);
    // The winner is awakened as loaded from disk on another thread, matching the way it was
    // produced.
    EXPECT_EQ(lower->m_AwakeModes, std::vector<int>{kDidLoadFromDisk | kDidLoadThreaded});
    // The rebuild takes the managers out of the queue, so they are not awakened again with the
    // remaining objects.
    EXPECT_EQ(queue.GetItemCount(AwakeAfterLoadQueue::kManagersQueue), 0u);
    EXPECT_EQ(GetManagerFromContext(kTimeManagerSlot), time);

    Object* render = GetManagerFromContext(kRenderSettingsSlot);
    ASSERT_NE(render, nullptr);
    EXPECT_EQ(render->GetClassID(), ClassID(RenderSettings));
    const auto* renderStandIn = dynamic_cast<StandInLevelManager<ClassID(RenderSettings)>*>(render);
    ASSERT_NE(renderStandIn, nullptr);
    // A level manager that the level lacks is created from code: reset once to get its defaults,
    // then awakened in the default mode. This is a normal case, so no failure is logged, unlike
    // for a global manager.
    EXPECT_EQ(renderStandIn->m_ResetCount, 1);
    EXPECT_EQ(renderStandIn->m_AwakeModes, std::vector<int>{kDefaultAwakeFromLoad});
    EXPECT_FALSE(capture.Contains("Loading manager failed"));

    dynamic_array<int> levelManagers(kMemTempAlloc);
    CollectLevelManagerInstanceIDs(levelManagers);
    // One ID for each level slot, with 20002 for the scene settings that won.
    EXPECT_EQ(levelManagers.size(), 5u);
    EXPECT_NE(std::find(levelManagers.begin(), levelManagers.end(), 20002), levelManagers.end());

    // Destroys the managers bound to level slots. The losing duplicate 20004 has no slot and
    // survives, to be deleted in TearDown, and the global time manager stays bound.
    DestroyLevelManagers();
    for (int slot = kFirstLevelManagerSlot; slot < kManagerContextSlotCount; ++slot)
        EXPECT_EQ(GetManagerFromContext(slot), nullptr) << slot;
    EXPECT_EQ(Object::IDToPointer(20002), nullptr);
    EXPECT_EQ(Object::IDToPointer(20004), higher);
    EXPECT_EQ(GetManagerFromContext(kTimeManagerSlot), time);
}

TEST_F(GlobalManagersTest, LoadingLookupReadsFromTheFile)
{
    WriteManagers("mainData", {kTimeManagerSlot});
    EXPECT_EQ(InstanceIDToObjectLoading(0), nullptr);
    const int instanceID = GetPersistentManager()->GetInstanceIDFromPathAndFileID("mainData", 1);
    // Nothing has loaded the file yet, so this lookup has to read the object from disk. The ID
    // alone leads to the file and the path ID.
    Object* loaded = InstanceIDToObjectLoading(instanceID);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetClassID(), ClassID(TimeManager));
    // A second lookup finds the object in memory and returns the same pointer instead of loading
    // another copy.
    EXPECT_EQ(InstanceIDToObjectLoading(instanceID), loaded);
}
}
