/*
 * Checks how object references are resolved, serialized, remapped and described in type trees. A
 * fake persistent store is installed for each test, so a reference whose target is not in memory
 * shows up as a recorded request instead of a file read. Round trips go through byte vectors,
 * whose contents depend on the transfer flags: instance IDs by default, file and path IDs for
 * serialized files. Remapping is watched through a functor that notes each ID and its flags.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "Runtime/BaseClasses/PersistentObjectStore.h"
#include "Runtime/Serialize/TypeTrees/BuildTypeTree.h"
#include "Runtime/Utilities/Seam.h"
#include "SerializeTestObjects.h"
#include "Support/SerializeRoundTrip.h"
#include "Support/TypeTreeAssertions.h"

namespace
{
// Records which instance IDs the persistent store was asked to load.
class RecordingStore : public IPersistentObjectStore
{
public:
    void MakeObjectUnpersistent(int, int) override {}
    Object* ReadObject(int instanceID) override
    {
        requested.push_back(instanceID);
        // Returns whatever the test has set, whichever ID is asked for; null stands for a failed
        // load.
        return loaded;
    }
    Object* ReadObjectThreaded(int) override { return nullptr; }
    bool IsObjectAvailable(int) override { return false; }

    std::vector<int> requested;
    Object* loaded = nullptr;
};

class PPtrTest : public ObjectTest
{
protected:
    void SetUp() override { Seams::Set<IPersistentObjectStore>(&m_Store); }
    void TearDown() override
    {
        // The store is a member of the fixture and dies with it, so the seam is cleared first. The
        // base teardown then runs without the fake store in place.
        Seams::Set<IPersistentObjectStore>(nullptr);
        ObjectTest::TearDown();
    }

    RecordingStore m_Store;
};

// Returns a fixed ID for every reference and records what it was offered.
class RecordingFunctor : public GenerateIDFunctor
{
public:
    explicit RecordingFunctor(int32_t result) : m_Result(result) {}
    int32_t GenerateInstanceID(int32_t instanceID, TransferMetaFlags metaFlags) override
    {
        // Offers are recorded in visiting order, which lets a test compare the whole sequence and
        // index into a later pass.
        offered.push_back({instanceID, metaFlags});
        return m_Result;
    }
    std::vector<std::pair<int32_t, TransferMetaFlags>> offered;

private:
    int32_t m_Result;
};
}

TEST_F(PPtrTest, DereferenceLoadsOnlyPositiveIDsMissingFromTheMap)
{
    TestGameObject* target = Make<TestGameObject>();
    EXPECT_EQ(PPtr<TestGameObject>(target).operator TestGameObject*(), target);
    EXPECT_EQ(PPtr<TestGameObject>(0).operator TestGameObject*(), nullptr);
    EXPECT_EQ(PPtr<TestGameObject>(-40000).operator TestGameObject*(), nullptr);
    // None of the three references reached the store: the first target was found in memory, and
    // zero and negative IDs are not looked up there. Only 1234, positive and unknown, leads to a
    // request below.
    EXPECT_TRUE(m_Store.requested.empty());

    m_Store.loaded = target;
    EXPECT_EQ(PPtr<TestGameObject>(1234).operator TestGameObject*(), target);
    EXPECT_EQ(m_Store.requested, (std::vector<int>{1234}));
}

TEST_F(PPtrTest, TaggedPointerResolvesOnFirstUse)
{
    TestGameObject* target = Make<TestGameObject>();
    TaggedPPtr<TestGameObject> tagged;
    // A set low bit marks a word that still holds an instance ID, so ID 0 is stored as 1.
    // GetObject replaces the word with the plain pointer, or with 0 if nothing is found.
    tagged.SetTaggedInstanceID(0);
    EXPECT_EQ(tagged.GetWord(), 1u);
    EXPECT_EQ(tagged.GetObject(), nullptr);
    EXPECT_EQ(tagged.GetWord(), 0u);

    tagged.SetTaggedInstanceID(target->GetInstanceID());
    EXPECT_EQ(tagged.GetInstanceID(), target->GetInstanceID());
    EXPECT_EQ(tagged.GetWord() & 1, 1u);
    EXPECT_EQ(tagged.GetObject(), target);
    EXPECT_EQ(tagged.GetWord(), reinterpret_cast<uintptr_t>(target));
    // The word is now a pointer, so the ID has to come from the object itself and must still be
    // the same.
    EXPECT_EQ(tagged.GetInstanceID(), target->GetInstanceID());

    tagged.SetTaggedInstanceID(-40000);
    EXPECT_EQ(tagged.GetObject(), nullptr);
    EXPECT_EQ(tagged.GetWord(), 0u);
}

// Damaged data can name an object of another class: such a reference reads as null, with one
// error naming both classes, while targets of the class or a derived one resolve.
TEST_F(PPtrTest, ATargetOfAnotherClassReadsAsNull)
{
    TestGameObject* gameObject = Make<TestGameObject>();
    TestBehaviour* behaviour = Make<TestBehaviour>();
    TestScript* script = Make<TestScript>();
    LogCapture capture;
    EXPECT_EQ(PPtr<TestBehaviour>(behaviour->GetInstanceID()).operator TestBehaviour*(), behaviour);
    // A script is accepted where a behaviour is expected because its class derives from it. The
    // reverse, a behaviour behind a script reference, is refused further down.
    EXPECT_EQ(PPtr<TestBehaviour>(script->GetInstanceID()).operator TestBehaviour*(), script);
    EXPECT_EQ(PPtr<Object>(gameObject->GetInstanceID()).operator Object*(), gameObject);
    EXPECT_EQ(capture.Text(), "");

    EXPECT_EQ(PPtr<TestBehaviour>(gameObject->GetInstanceID()).operator TestBehaviour*(), nullptr);
    EXPECT_EQ(capture.Count("A reference to a Behaviour names an object of class GameObject; it is read as null."), 1)
        << capture.Text();
    EXPECT_EQ(PPtr<TestScript>(behaviour->GetInstanceID()).operator->(), nullptr);
    EXPECT_TRUE(capture.Contains("A reference to a MonoBehaviour names an object of class Behaviour")) << capture.Text();

    TaggedPPtr<TestBehaviour> tagged;
    tagged.SetTaggedInstanceID(gameObject->GetInstanceID());
    EXPECT_EQ(tagged.GetObject(), nullptr);
    // The failed class check also clears the tagged word, so the rejected ID is not kept for
    // another try.
    EXPECT_EQ(tagged.GetWord(), 0u);
}

// A reference of the wrong class is reported once however often it is followed; each such
// reference is reported on its own.
TEST_F(PPtrTest, AWrongClassReferenceIsReportedOncePerReference)
{
    TestGameObject* gameObject = Make<TestGameObject>();
    const PPtr<TestBehaviour> first(gameObject->GetInstanceID());
    const PPtr<TestBehaviour> second(gameObject->GetInstanceID());
    LogCapture capture;
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(first.operator TestBehaviour*(), nullptr);
        EXPECT_EQ(first.operator->(), nullptr);
    }
    // The first failed use sets the reference to 0 even though it is const. Later uses then see a
    // null reference and have nothing to report, while the second reference still holds its own ID
    // and is reported once more.
    EXPECT_EQ(first.GetInstanceID(), 0);
    EXPECT_EQ(capture.Count("A reference to a Behaviour names an object of class GameObject"), 1) << capture.Text();
    EXPECT_EQ(second.operator TestBehaviour*(), nullptr);
    EXPECT_EQ(second.operator TestBehaviour*(), nullptr);
    EXPECT_EQ(capture.Count("A reference to a Behaviour names an object of class GameObject"), 2) << capture.Text();
}

TEST_F(PPtrTest, MemoryStreamsCarryTheInstanceIDItself)
{
    TestScript* source = Make<TestScript>();
    TestGameObject* owner = Make<TestGameObject>();
    source->m_GameObject = owner;
    source->m_Parent = owner;
    source->m_Targets = {PPtr<Object>(owner), PPtr<Object>(-88)};
    source->m_Slots[3] = PPtr<Object>(-90);
    source->m_Name = "walker";
    source->m_Speed = 2.5f;

    const std::vector<uint8_t> bytes = WriteToBytes(*source);
    std::vector<uint8_t> expectedStart;
    // Without the serialized-file flag a reference is still two ints: the instance ID comes first
    // and the second is 0.
    AppendInt(expectedStart, owner->GetInstanceID());
    AppendInt(expectedStart, 0);
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_TRUE(std::equal(expectedStart.begin(), expectedStart.end(), bytes.begin()));

    TestScript* copy = Make<TestScript>();
    EXPECT_EQ(ReadFromBytes(*copy, bytes), bytes.size());
    EXPECT_EQ(copy->m_GameObject.GetInstanceID(), owner->GetInstanceID());
    // Reading stores only the tagged ID; the pointer is looked up by the GetObject call that
    // follows.
    EXPECT_EQ(copy->m_Parent.GetWord() & 1, 1u);
    EXPECT_EQ(copy->m_Parent.GetObject(), owner);
    ASSERT_EQ(copy->m_Targets.size(), 2u);
    EXPECT_EQ(copy->m_Targets[1].GetInstanceID(), -88);
    EXPECT_EQ(copy->m_Slots[3].GetInstanceID(), -90);
    EXPECT_EQ(copy->m_Name, "walker");
    EXPECT_EQ(copy->m_Speed, 2.5f);
}

TEST_F(PPtrTest, SerializedFilesCarryFileAndPathIDs)
{
    TestBehaviour* behaviour = Make<TestBehaviour>();
    TestGameObject* owner = Make<TestGameObject>();
    TableIdentifierMapper mapper;
    // Maps the owner to file 2, path 17, which are the first two little-endian ints expected
    // below. The last four bytes are m_Enabled, one byte of value and three of padding.
    mapper.Add(owner->GetInstanceID(), 2, 17);

    behaviour->m_GameObject = owner;
    EXPECT_EQ(WriteToBytes(*behaviour, kTransferSerializedFile, &mapper),
              (std::vector<uint8_t>{2, 0, 0, 0, 17, 0, 0, 0, 1, 0, 0, 0}));

    // A run-time object the mapper does not know is written as (0, 0).
    behaviour->m_GameObject = PPtr<TestGameObject>(-70);
    EXPECT_EQ(WriteToBytes(*behaviour, kTransferSerializedFile, &mapper),
              (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}));

    ReadFromBytes(*behaviour, {2, 0, 0, 0, 17, 0, 0, 0, 0, 0, 0, 0}, kTransferSerializedFile, &mapper);
    EXPECT_EQ(behaviour->m_GameObject.GetInstanceID(), owner->GetInstanceID());
    EXPECT_EQ(behaviour->m_Enabled, 0);
}

TEST_F(PPtrTest, CloningLeavesOutTheGameObject)
{
    TestBehaviour* behaviour = Make<TestBehaviour>();
    behaviour->m_GameObject = PPtr<TestGameObject>(-70);
    // Only the aligned m_Enabled remains; the reference takes no bytes at all, not even a null
    // pair.
    EXPECT_EQ(WriteToBytes(*behaviour, kTransferCloning), (std::vector<uint8_t>{1, 0, 0, 0}));
}

TEST_F(PPtrTest, RemapOffersEveryReferenceWithItsFlags)
{
    TestScript* script = Make<TestScript>();
    script->m_GameObject = PPtr<TestGameObject>(-20);
    script->m_Targets = {PPtr<Object>(-22), PPtr<Object>(-24)};
    script->m_Parent.SetTaggedInstanceID(-26);
    script->m_Slots[1] = PPtr<Object>(-28);

    RecordingFunctor functor(-100);
    // With false the references are only visited: the functor's result of -100 is dropped and the
    // IDs stay as they were. With true, as in the second pass, the result is written back.
    RemapPPtrTransfer visit(kNoTransferOptions, false);
    visit.SetGenerateIDFunctor(&functor);
    script->TransferRemapPPtr(visit);
    // Five references are offered, in transfer order. The slots left null do not appear, so a
    // functor is not asked about ID 0.
    const std::vector<std::pair<int32_t, TransferMetaFlags>> expected = {
        {-20, 0x10041}, {-22, kMetaFlagHierarchyReference}, {-24, kMetaFlagHierarchyReference}, {-26, 0}, {-28, 0}};
    EXPECT_EQ(functor.offered, expected);
    EXPECT_EQ(script->m_GameObject.GetInstanceID(), -20);
    EXPECT_EQ(script->m_Parent.GetInstanceID(), -26);

    RemapPPtrTransfer remap(kNoTransferOptions, true);
    remap.SetGenerateIDFunctor(&functor);
    // Pushed flags are combined with each reference's own flags. The first becomes 0x10041 |
    // 0x200, and the last, which has none of its own, becomes just 0x200.
    remap.PushMetaFlag(0x200);
    script->TransferRemapPPtr(remap);
    // The first pass filled entries 0 to 4, so index 5 is the first reference of the second pass.
    EXPECT_EQ(functor.offered[5].second, 0x10041u | 0x200);
    EXPECT_EQ(functor.offered.back().second, 0x200u);
    remap.PopMetaFlag();
    EXPECT_EQ(remap.GetMetaFlags(), 0u);
    EXPECT_EQ(script->m_GameObject.GetInstanceID(), -100);
    EXPECT_EQ(script->m_Targets[1].GetInstanceID(), -100);
    EXPECT_EQ(script->m_Slots[1].GetInstanceID(), -100);
    // The new ID is stored tagged and sign-extended to the word size: -100 with its low bit set is
    // -99.
    EXPECT_EQ(script->m_Parent.GetWord(), static_cast<uintptr_t>(intptr_t(-100)) | 1);
}

TEST_F(PPtrTest, TypeTreeOfAnObjectNamesItsClassAndReferences)
{
    TestBehaviour* behaviour = Make<TestBehaviour>();
    TypeTree tree;
    BuildObjectTypeTree(*behaviour, tree);
    EXPECT_EQ(tree.m_Name, "Base");
    EXPECT_EQ(tree.m_Type, "Behaviour");
    EXPECT_EQ(tree.m_DataPointer, behaviour);

    const TypeTree* gameObject = TypeTree::FindByPath(tree, "m_GameObject");
    ASSERT_NE(gameObject, nullptr);
    EXPECT_EQ(gameObject->m_Type, "PPtr<GameObject>");
    EXPECT_EQ(gameObject->m_MetaFlags, 0x10041u);
    // A reference counts as its two 4-byte ints, the file ID and the path ID, whatever the size of
    // the PPtr in memory.
    EXPECT_EQ(gameObject->m_ByteSize, 8);
    for (const char* path : {"m_GameObject.m_FileID", "m_GameObject.m_PathID"})
    {
        const TypeTree* part = TypeTree::FindByPath(tree, path);
        ASSERT_NE(part, nullptr) << path;
        EXPECT_EQ(part->m_Type, "int");
        EXPECT_EQ(part->m_ByteSize, 4);
        EXPECT_EQ(part->m_MetaFlags & kMetaFlagHidden, kMetaFlagHidden);
    }
    const TypeTree* enabled = TypeTree::FindByPath(tree, "m_Enabled");
    ASSERT_NE(enabled, nullptr);
    EXPECT_EQ(enabled->m_Type, "UInt8");
    EXPECT_EQ(enabled->m_MetaFlags, 0x101u | kMetaFlagAlignBytes);
    // The offset is measured from the start of the object, so it follows the class layout in
    // memory and not the position in the serialized bytes.
    EXPECT_EQ(enabled->m_ByteOffset, reinterpret_cast<char*>(&behaviour->m_Enabled) - reinterpret_cast<char*>(behaviour));

    TestScript* script = Make<TestScript>();
    // The same tree is built again and now describes the script alone. A script holds a
    // variable-length array and a string, so it has no fixed size and reports -1.
    BuildObjectTypeTree(*script, tree);
    EXPECT_EQ(tree.m_Type, "MonoBehaviour");
    EXPECT_EQ(tree.m_ByteSize, -1);
    EXPECT_TRUE(HasTypes(tree, {{"m_Targets.Array.data", "PPtr<Object>"}}));
}
