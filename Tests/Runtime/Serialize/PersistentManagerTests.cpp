/*
 * Tests the mapping between serialized identifiers (a file index and an ID within that file) and
 * instance IDs, first on a bare Remapper and then through the global persistent manager. Most
 * manager tests write a small file into the temporary folder, delete the objects used to write it,
 * and look objects up by relative path, so that what comes back was read from the file. Exact
 * numbers, such as 2 for the first instance ID, hold because each test starts with a new Remapper
 * or manager. The check seam and the s_DuringRead hook outlive a load, so the tests that set them
 * also clear them.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "PersistentManagerFixture.h"
#include "Runtime/Files/SystemFolders.h"
#include "Runtime/Serialize/Files/AwakeAfterLoadQueue.h"
#include "Runtime/Serialize/Files/LoadedObjectsCheckSeam.h"
#include "Runtime/Serialize/Remapping/Remapper.h"
#include "SerializedFileFixture.h"

namespace
{
// A new identifier takes the next even number: {0, 1} gets 2 and {0, 9} gets 4, while a second
// request for {0, 1} returns the same 2. A file index of -1 maps to the null ID 0.
TEST(RemapperTest, NewIdentifiersGetIncreasingEvenInstanceIDs)
{
    Remapper remapper;
    EXPECT_EQ(remapper.SerializedObjectIdentifierToInstanceID({0, 1}), 2);
    EXPECT_EQ(remapper.SerializedObjectIdentifierToInstanceID({0, 9}), 4);
    EXPECT_EQ(remapper.SerializedObjectIdentifierToInstanceID({0, 1}), 2);
    EXPECT_EQ(remapper.SerializedObjectIdentifierToInstanceID({-1, 1}), 0);

    // A failed lookup still writes its output: after the miss on 6 the identifier is {-1, 0}, no
    // longer the {0, 9} that was found for 4.
    SerializedObjectIdentifier identifier;
    ASSERT_TRUE(remapper.InstanceIDToSerializedObjectIdentifier(4, identifier));
    EXPECT_EQ(identifier, (SerializedObjectIdentifier{0, 9}));
    EXPECT_FALSE(remapper.InstanceIDToSerializedObjectIdentifier(6, identifier));
    EXPECT_EQ(identifier, (SerializedObjectIdentifier{-1, 0}));
}

TEST(RemapperTest, AdvancingRaisesTheCounterToTenThousandOnly)
{
    // Three identifiers bring the counter to 6. Advancing lifts it to 10000, so the next new
    // identifier gets 10002.
    Remapper low;
    low.SerializedObjectIdentifierToInstanceID({0, 1});
    low.SerializedObjectIdentifierToInstanceID({0, 2});
    low.SerializedObjectIdentifierToInstanceID({0, 3});
    low.AdvanceHighestInstanceID();
    EXPECT_EQ(low.SerializedObjectIdentifierToInstanceID({1, 1}), 10002);

    // The range covers the IDs 0 to 5199, which is 5200 instance IDs from 2 to 10400. That is
    // already above 10000, so advancing changes nothing and the next ID is 10402.
    Remapper high;
    ASSERT_TRUE(high.PreallocateRange(0, 5199));
    high.ClearPreallocatedRange();
    EXPECT_EQ(high.GetHighestInstanceID(), 10400);
    high.AdvanceHighestInstanceID();
    EXPECT_EQ(high.SerializedObjectIdentifierToInstanceID({1, 1}), 10402);
}

TEST(RemapperTest, RemovingAFileIndexForgetsOnlyItsIdentifiers)
{
    // The calls give a = 2, b = 4 and c = 6. Removing file index 1 must report 2 and 6 in that
    // order and leave the mapping of b, which belongs to file index 2.
    Remapper remapper;
    const int a = remapper.SerializedObjectIdentifierToInstanceID({1, 1});
    const int b = remapper.SerializedObjectIdentifierToInstanceID({2, 1});
    const int c = remapper.SerializedObjectIdentifierToInstanceID({1, 7});
    dynamic_array<int> removed(kMemTempAlloc);
    remapper.RemoveCompleteSerializedFileIndex(1, removed);
    EXPECT_EQ(std::vector<int>(removed.begin(), removed.end()), (std::vector<int>{a, c}));
    EXPECT_FALSE(remapper.IsKnown(a));
    EXPECT_TRUE(remapper.IsKnown(b));
    // The identifier is new again.
    EXPECT_GT(remapper.SerializedObjectIdentifierToInstanceID({1, 1}), c);
}

TEST(RemapperTest, PreallocatedRangeMapsByArithmeticAndRefusesOverflow)
{
    // The range for file index 3 takes the IDs 0 to 4 and gives them 2, 4, 6, 8 and 10, so ID 4 is
    // 2 + 2 * 4 = 10. In the other direction, 6 gives (6 - 2) / 2 = 2. ID 5 and ID -1 fall outside
    // the range and get 0 instead of a fresh instance ID.
    Remapper remapper;
    ASSERT_TRUE(remapper.PreallocateRange(3, 4));
    EXPECT_EQ(remapper.SerializedObjectIdentifierToInstanceID({3, 4}), 10);
    EXPECT_EQ(remapper.SerializedObjectIdentifierToInstanceID({3, 5}), 0);
    EXPECT_EQ(remapper.SerializedObjectIdentifierToInstanceID({3, -1}), 0);
    SerializedObjectIdentifier identifier;
    ASSERT_TRUE(remapper.InstanceIDToSerializedObjectIdentifier(6, identifier));
    EXPECT_EQ(identifier, (SerializedObjectIdentifier{3, 2}));
    remapper.ClearPreallocatedRange();
    EXPECT_FALSE(remapper.IsKnown(6));

    // Two instance ID steps for each of so many IDs would exceed an int. The refusal must leave
    // the counter at 10, where the first range ended.
    EXPECT_FALSE(remapper.PreallocateRange(3, 0x7FFFFFFF));
    EXPECT_EQ(remapper.GetHighestInstanceID(), 10);
}

// A check that reads each checked object's reference, as the scene's check reads a component's
// game object, and notes what was awoken when it ran.
class ReferenceReadingCheck final : public ILoadedObjectsCheck
{
public:
    // Converting a reference to Object* loads its target, which adds an item to the very queue
    // being walked. The loops therefore ask for the count and the item array again at every step
    // and hold no pointer or size across the conversion.
    void CheckLoadedObjects(AwakeAfterLoadQueue& queue, const char* pathName) override
    {
        ++checks;
        named = pathName != nullptr ? pathName : "";
        for (int bucket = 0; bucket < AwakeAfterLoadQueue::kBucketCount; ++bucket)
        {
            for (size_t i = 0; i < queue.GetItemCount(bucket); ++i)
            {
                auto* const object = dynamic_cast<LoadTestObject*>(queue.GetItems(bucket)[i].object);
                // Only the side effect of the conversion is wanted, so its result is discarded.
                // Objects without a reference are skipped, which ends the chain.
                if (object != nullptr && object->m_Reference.GetInstanceID() != 0)
                    static_cast<void>(static_cast<Object*>(object->m_Reference));
                // Adds up the awake calls received so far by the objects in the queue. The sum
                // stays 0 as long as nothing is awoken before the check returns.
                awokenWhileChecking += object != nullptr ? static_cast<int>(object->m_AwakeModes.size()) : 0;
            }
        }
        // Taken after the walk, so that it includes the objects which the walk itself brought in.
        queued = queue.GetTotalItemCount();
    }

    int checks = 0;
    int awokenWhileChecking = 0;
    size_t queued = 0;
    std::string named;
};

// An object read on demand is a batch: what its check reads joins it, and none of them is awoken
// before the check has run over all; each is awoken once after.
TEST_F(PersistentManagerTest, AnObjectReadOnDemandIsCheckedWithWhatItsCheckReadsBeforeAnyWakes)
{
    const std::string path = m_Folder / "batch.assets";
    {
        // The references form a chain from first to second to third. Loading the first alone lets
        // the check pull in the second and, on reaching that one, the third: one check, three
        // queued items.
        SerializedFileWriter writer;
        LoadTestObject* first = NewLoadTestObject("first", 1);
        LoadTestObject* second = NewLoadTestObject("second", 2);
        LoadTestObject* third = NewLoadTestObject("third", 3);
        first->m_Reference = PPtr<Object>(second);
        second->m_Reference = PPtr<Object>(third);
        writer.AddObject(*first, 1);
        writer.AddObject(*second, 2);
        writer.AddObject(*third, 3);
        ASSERT_TRUE(writer.WriteToFile(path.c_str()));
        // Without this the objects created for writing would still exist beside the ones read from
        // the file.
        DeleteAllLoadTestObjects();
    }
    ReferenceReadingCheck check;
    Seams::Set<ILoadedObjectsCheck>(&check);
    LoadTestObject* first = Load("batch.assets", 1);
    // The check is a local object, so the seam must let go of it before the test returns. It is
    // cleared ahead of the assertions because a failing ASSERT leaves the function early.
    Seams::Set<ILoadedObjectsCheck>(nullptr);

    ASSERT_NE(first, nullptr);
    EXPECT_EQ(check.checks, 1) << "the objects the check read joined its batch";
    EXPECT_EQ(check.queued, 3u);
    EXPECT_EQ(check.awokenWhileChecking, 0);
    EXPECT_EQ(check.named, "");
    // Loading again returns the objects with their awake history. One entry for each proves that
    // neither the check nor this second request awoke an object twice.
    for (int pathID = 1; pathID <= 3; ++pathID)
    {
        LoadTestObject* const object = Load("batch.assets", pathID);
        ASSERT_NE(object, nullptr) << pathID;
        EXPECT_EQ(object->m_AwakeModes, std::vector<int>{kDidLoadFromDisk}) << pathID;
    }
}

TEST_F(PersistentManagerTest, ObjectsLoadOnDemandThroughTheirReferences)
{
    const std::string path = m_Folder / "assets.assets";
    {
        SerializedFileWriter writer;
        LoadTestObject* first = NewLoadTestObject("first", 11);
        LoadTestObject* second = NewLoadTestObject("second", 22);
        first->m_Reference = PPtr<Object>(second);
        writer.AddObject(*first, 1);
        writer.AddObject(*second, 2);
        ASSERT_TRUE(writer.WriteToFile(path.c_str()));
        DeleteAllLoadTestObjects();
    }

    // Asking for an instance ID only registers the identity, so the file isn't opened yet. The
    // conversion through PPtrToObject is what opens it and reads the object.
    const int firstID = Manager().GetInstanceIDFromPathAndFileID("assets.assets", 1);
    EXPECT_EQ(firstID, 2);
    EXPECT_FALSE(Manager().IsFileLoaded("assets.assets"));
    LoadTestObject* first = dynamic_cast<LoadTestObject*>(PPtrToObject(firstID));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(Manager().IsFileLoaded("assets.assets"));
    EXPECT_EQ(first->m_Value, 11);
    EXPECT_TRUE(first->IsPersistent());
    EXPECT_EQ(first->m_AwakeModes, std::vector<int>{kDidLoadFromDisk});

    // The stored pointer was turned into an instance ID while the first object was read, and it
    // matches the ID found by path. Converting it to Object* yields the second object.
    EXPECT_EQ(first->m_Reference.GetInstanceID(), Manager().GetInstanceIDFromPathAndFileID("assets.assets", 2));
    LoadTestObject* second = dynamic_cast<LoadTestObject*>(static_cast<Object*>(first->m_Reference));
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(second->GetName(), "second");
    // The class can be asked for by path and ID. An ID that the file doesn't hold and a file that
    // doesn't exist both give -1.
    EXPECT_EQ(Manager().GetClassIDFromPathAndFileID("assets.assets", 2), LoadTestObject::kClassID);
    EXPECT_EQ(Manager().GetClassIDFromPathAndFileID("assets.assets", 3), -1);
    EXPECT_EQ(Manager().GetClassIDFromPathAndFileID("missing.assets", 1), -1);
}

TEST_F(PersistentManagerTest, UnknownIdentitiesAndMissingFilesLoadNothing)
{
    // Three kinds of miss must return null without logging anything: an instance ID that was never
    // given out, a file that doesn't exist, and an ID that is absent from an existing file.
    LogCapture capture;
    EXPECT_EQ(Manager().ReadObject(2), nullptr);
    EXPECT_EQ(Load("missing.assets", 1), nullptr);
    WriteLoadTestFile(m_Folder / "a.assets", {{1, 5}});
    EXPECT_EQ(Load("a.assets", 2), nullptr);
    EXPECT_EQ(capture.Text(), "");
}

TEST_F(PersistentManagerTest, FileIDsOfReadPointersConvertThroughExternalReferences)
{
    SerializedFileWriter writer;
    FileIdentifier reference;
    reference.pathName = "first.assets";
    writer.AddExternalReference(reference);
    reference.pathName = "second.assets";
    writer.AddExternalReference(reference);
    LoadTestObject* object = NewLoadTestObject("holder", 1);
    writer.AddObject(*object, 1);
    ASSERT_TRUE(writer.WriteToFile((m_Folder / "holder.assets").c_str()));
    DeleteAllLoadTestObjects();

    ASSERT_NE(OpenFile("holder.assets"), nullptr);
    const int holder = IndexOf("holder.assets");
    // File ID 0 means the holder itself, and a file ID n above 0 means its external reference n -
    // 1, so 2 leads to second.assets. The null pointer {0, 0} and file ID 3, one past the two
    // references, both give 0.
    EXPECT_EQ(Manager().LocalToInstanceID(holder, {0, 0}), 0);
    EXPECT_EQ(Manager().LocalToInstanceID(holder, {3, 7}), 0);
    EXPECT_EQ(Manager().LocalToInstanceID(holder, {2, 7}), Manager().GetInstanceIDFromPathAndFileID("second.assets", 7));
    EXPECT_EQ(Manager().LocalToInstanceID(holder, {0, 4}), Manager().GetInstanceIDFromPathAndFileID("holder.assets", 4));
}

TEST_F(PersistentManagerTest, WritingPointerToUnreferencedFileAddsExternalReference)
{
    WriteLoadTestFile(m_Folder / "holder.assets", {{1, 1}});
    const int elsewhere = Manager().GetInstanceIDFromPathAndFileID("other.assets", 6);
    const int local = Manager().GetInstanceIDFromPathAndFileID("holder.assets", 3);
    // The lambda captures nothing, so the values it needs and the results it collects live in
    // static variables. Clearing the results keeps those of an earlier run in the same process out
    // of the size check.
    static std::vector<LocalSerializedObjectIdentifier> s_Converted;
    s_Converted.clear();
    static int s_Elsewhere;
    static int s_Local;
    s_Elsewhere = elsewhere;
    s_Local = local;
    // InstanceIDToPersistentIdentifier is given no file, and its answers here are relative to
    // holder.assets, so the calls are made while an object of that file is being read.
    LoadTestObject::s_DuringRead = [](LoadTestObject&) {
        s_Converted.push_back(InstanceIDToPersistentIdentifier(s_Elsewhere));
        s_Converted.push_back(InstanceIDToPersistentIdentifier(s_Elsewhere));
        s_Converted.push_back(InstanceIDToPersistentIdentifier(s_Local));
        s_Converted.push_back(InstanceIDToPersistentIdentifier(-12));
    };
    LoadTestObject* holder = Load("holder.assets", 1);
    // Reset before the first assertion, so that a failure can't leave the hook in place for later
    // reads.
    LoadTestObject::s_DuringRead = nullptr;
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(s_Converted.size(), 4u);
    // The first conversion adds other.assets as external reference 0, which is file ID 1, and the
    // second one reuses it. An object of the holder itself gets file ID 0. The unknown ID -12
    // becomes the null identifier.
    EXPECT_EQ(s_Converted[0].localSerializedFileIndex, 1);
    EXPECT_EQ(s_Converted[0].localIdentifierInFile, 6);
    EXPECT_EQ(s_Converted[1].localSerializedFileIndex, 1);
    EXPECT_EQ(s_Converted[2].localSerializedFileIndex, 0);
    EXPECT_EQ(s_Converted[2].localIdentifierInFile, 3);
    EXPECT_EQ(s_Converted[3].localIdentifierInFile, 0);

    SerializedFile* file = OpenFile("holder.assets");
    ASSERT_EQ(file->GetExternalRefCount(), 1u);
    EXPECT_EQ(file->GetExternalRef(0).pathName, "other.assets");
}

TEST_F(PersistentManagerTest, ReloadFromDiskReadsTheDataAgain)
{
    WriteLoadTestFile(m_Folder / "a.assets", {{1, 5}});
    LoadTestObject* loaded = Load("a.assets", 1);
    ASSERT_NE(loaded, nullptr);
    // The changed value shows that the reload writes into the existing object: 99 goes back to the
    // stored 5, and the object is awoken a second time.
    loaded->m_Value = 99;
    EXPECT_TRUE(Manager().ReloadFromDisk(loaded));
    EXPECT_EQ(loaded->m_Value, 5);
    EXPECT_EQ(loaded->m_AwakeModes, (std::vector<int>{kDidLoadFromDisk, kDidLoadFromDisk}));

    LoadTestObject* created = NewLoadTestObject("run time", 1);
    LogCapture capture;
    EXPECT_FALSE(Manager().ReloadFromDisk(created));
    EXPECT_TRUE(capture.Contains("Trying to reload asset from disk that is not stored on disk"));

    // The file is closed first and then deleted, so the reload has to look for it on disk again
    // and fails.
    Manager().UnloadNonStreamFiles();
    std::remove((m_Folder / "a.assets").c_str());
    EXPECT_FALSE(Manager().ReloadFromDisk(loaded));
    EXPECT_TRUE(capture.Contains("Trying to reload asset but can't find object on disk"));
}

TEST_F(PersistentManagerTest, MakingObjectsUnpersistent)
{
    WriteLoadTestFile(m_Folder / "a.assets", {{1, 5}, {2, 6}});
    LoadTestObject* first = Load("a.assets", 1);
    LoadTestObject* second = Load("a.assets", 2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const int firstID = first->GetInstanceID();
    const int secondID = second->GetInstanceID();

    // The object stays alive but loses its link to the file, so the same path and ID get a new
    // instance ID afterwards.
    Manager().MakeObjectUnpersistent(firstID, 0);
    EXPECT_FALSE(first->IsPersistent());
    const int renewed = Manager().GetInstanceIDFromPathAndFileID("a.assets", 1);
    EXPECT_NE(renewed, firstID);
    // A loaded object that is no longer persistent is left alone.
    Manager().MakeObjectUnpersistent(firstID, 1);
    EXPECT_TRUE(OpenFile("a.assets")->IsAvailable(1));

    // Destroying a persistent object also marks its entry in the opened file as unavailable. The
    // path and ID can still be given a new instance ID, but nothing loads through it.
    DestroyAndDeleteObject(second);
    EXPECT_FALSE(OpenFile("a.assets")->IsAvailable(2));
    const int again = Manager().GetInstanceIDFromPathAndFileID("a.assets", 2);
    EXPECT_NE(again, secondID);
    EXPECT_EQ(PPtrToObject(again), nullptr);
    EXPECT_FALSE(Manager().IsObjectAvailable(again));
}

TEST_F(PersistentManagerTest, RemoveObjectsFromPathLeavesObjectsLoaded)
{
    EXPECT_FALSE(Manager().RemoveObjectsFromPath("never.assets"));
    WriteLoadTestFile(m_Folder / "a.assets", {{1, 5}});
    LoadTestObject* loaded = Load("a.assets", 1);
    ASSERT_NE(loaded, nullptr);
    InstanceIDSet loadedIDs;
    Manager().GetLoadedInstanceIDsAtPath("a.assets", loadedIDs);
    EXPECT_EQ(loadedIDs, InstanceIDSet{loaded->GetInstanceID()});

    // The path is matched without regard to case. The object stays in memory under its instance
    // ID, while the manager forgets which file and ID it came from.
    EXPECT_TRUE(Manager().RemoveObjectsFromPath("A.ASSETS"));
    EXPECT_EQ(Object::IDToPointer(loaded->GetInstanceID()), loaded);
    SerializedObjectIdentifier identifier;
    EXPECT_FALSE(Manager().InstanceIDToSerializedObjectIdentifier(loaded->GetInstanceID(), identifier));
    loadedIDs.clear();
    Manager().GetLoadedInstanceIDsAtPath("a.assets", loadedIDs);
    EXPECT_TRUE(loadedIDs.empty());
}

TEST_F(PersistentManagerTest, AvailabilityFollowsTheFileTableAndClasses)
{
    SerializedFileFixture fixture;
    fixture.data.resize(16, 0);
    // Entry 1 is the one that counts as available. Entry 2 differs from it only in its last value,
    // entries 3 and 4 only in their classes, and ID 5, asked for below, isn't in the table.
    fixture.objects = {{1, 0, 16, LoadTestObject::kClassID, LoadTestObject::kClassID},
                       {2, 0, 16, LoadTestObject::kClassID, LoadTestObject::kClassID, 1},
                       {3, 0, 16, ClassID(Behaviour), ClassID(Behaviour)},
                       {4, 0, 16, 1011, 1011}};
    const std::vector<uint8_t> bytes = fixture.Build();
    m_Folder.Write("table.assets", std::string(bytes.begin(), bytes.end()));

    EXPECT_TRUE(Manager().IsObjectAvailable(Manager().GetInstanceIDFromPathAndFileID("table.assets", 1)));
    for (int pathID : {2, 3, 4, 5})
        EXPECT_FALSE(Manager().IsObjectAvailable(Manager().GetInstanceIDFromPathAndFileID("table.assets", pathID))) << pathID;
    EXPECT_FALSE(Manager().IsObjectAvailable(12345));

    // No such file is written, so it is the thread-loaded entry that makes this ID available.
    const int parked = Manager().GetInstanceIDFromPathAndFileID("elsewhere.assets", 1);
    Manager().AddThreadLoadedEntry(parked);
    EXPECT_TRUE(Manager().IsObjectAvailable(parked));
    AwakeAfterLoadQueue queue(kMemTempAlloc);
    Manager().ExtractAwakeAfterLoadQueue(queue);
}

TEST_F(PersistentManagerTest, ExternalReferencesOutsideTheApplicationFoldersAreIgnored)
{
    SetBundlePath(m_Folder.Path());
    SerializedFileFixture fixture;
    fixture.externals = {"../outside.assets", "/etc/passwd", m_Folder / "Data/inside.assets", "sub/inside.assets",
                         "library/tamso default resources"};
    Manager().SetPathRemap("library/tamso default resources", (m_Folder / "builtin").c_str());
    const std::vector<uint8_t> bytes = fixture.Build();
    m_Folder.Write("refs.assets", std::string(bytes.begin(), bytes.end()));

    LogCapture capture;
    ASSERT_NE(OpenFile("refs.assets"), nullptr);
    // The application folders are global state, so they are restored as soon as the file has been
    // opened.
    ResetSystemFolders();
    EXPECT_TRUE(capture.Contains("The external reference '../outside.assets' lies outside the application folders and is ignored."));
    EXPECT_TRUE(capture.Contains("The external reference '/etc/passwd' lies outside the application folders and is ignored."));
    EXPECT_EQ(capture.Count("lies outside the application folders"), 2);

    // An ignored reference keeps its place in the list. File IDs 1 and 2 therefore give 0, while
    // 3, 4 and 5 still lead to the third, fourth and fifth entries.
    const int refs = IndexOf("refs.assets");
    EXPECT_EQ(Manager().LocalToInstanceID(refs, {1, 5}), 0);
    EXPECT_EQ(Manager().LocalToInstanceID(refs, {2, 5}), 0);
    EXPECT_EQ(Manager().InsertPathNameInternal("/etc/passwd", false), -1);
    for (int fileID : {3, 4, 5})
        EXPECT_NE(Manager().LocalToInstanceID(refs, {fileID, 5}), 0) << fileID;
}
}
