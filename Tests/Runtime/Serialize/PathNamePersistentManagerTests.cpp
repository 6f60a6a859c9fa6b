/*
 * Checks how the persistent manager names, finds, opens and closes serialized files. Small files
 * are written to the fixture's folder and then reached by plain name, through a path remap, or as
 * an external stream from a file or from memory. Loaded values tell which file was really read,
 * and captured log text tells how often the manager complained or how many files it closed. Name
 * lookup mostly ignores case, but the loaded-stream check does not.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "PersistentManagerFixture.h"
#include "Runtime/Files/File.h"

namespace
{
TEST_F(PersistentManagerTest, PathNamesAreNumberedIgnoringCase)
{
    // The flag says whether an unknown name may be added. With false the result is -1 and nothing
    // is stored, which is why the same question gives -1 again after other names were numbered.
    EXPECT_EQ(Manager().InsertPathNameInternal("never", false), -1);
    EXPECT_EQ(Manager().InsertPathNameInternal("Level0", true), 0);
    EXPECT_EQ(Manager().InsertPathNameInternal("LEVEL0", true), 0);
    EXPECT_EQ(Manager().InsertPathNameInternal("level0", false), 0);
    // The spelling that was inserted first is kept; the later ones only find its index.
    EXPECT_EQ(Manager().PathIndexToPathNameInternal(0), "Level0");
    EXPECT_EQ(Manager().InsertPathNameInternal("sharedassets0.assets", true), 1);
    EXPECT_EQ(Manager().InsertPathNameInternal("never", false), -1);
    FileIdentifier reference;
    reference.pathName = "SHAREDASSETS0.ASSETS";
    EXPECT_EQ(Manager().InsertFileIdentifierInternal(reference, false), 1);
}

TEST_F(PersistentManagerTest, RemapsStandForFilesElsewhere)
{
    WriteLoadTestFile(m_Folder / "first.bin", {{1, 1}});
    WriteLoadTestFile(m_Folder / "second.bin", {{1, 2}});
    Manager().SetPathRemap("Resources/Shared", (m_Folder / "first.bin").c_str());
    // The name differs only in case, so it already has a remap, and the first one stays. The
    // loaded value confirms it: 1 comes from first.bin, where second.bin would give 2.
    Manager().SetPathRemap("resources/SHARED", (m_Folder / "second.bin").c_str());
    EXPECT_EQ(std::string(Manager().RemapToAbsolutePath("resources/shared")), m_Folder / "first.bin");
    // A name without a remap is placed under the fixture's folder, while an absolute path is left
    // alone.
    EXPECT_EQ(std::string(Manager().RemapToAbsolutePath("plain")), m_Folder / "plain");
    EXPECT_EQ(std::string(Manager().RemapToAbsolutePath("/abs/olute")), "/abs/olute");

    LoadTestObject* loaded = Load("resources/shared", 1);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->m_Value, 1);

    // After this call the remap is gone, again matched without regard to case, and the name
    // resolves under the folder like any other.
    Manager().SetPathRemap("RESOURCES/shared", "");
    EXPECT_EQ(std::string(Manager().RemapToAbsolutePath("resources/shared")), m_Folder / "resources/shared");
}

TEST_F(PersistentManagerTest, BuiltinResourcesFilesSkipTheVersionCheckAndHideObjects)
{
    EXPECT_TRUE(IsBuiltinResourcesFile("LIBRARY/TAMSO DEFAULT RESOURCES"));
    EXPECT_TRUE(IsBuiltinResourcesFile("library/tamso_web_old"));
    EXPECT_TRUE(IsBuiltinResourcesFile("Library/Tamso Editor Resources"));
    // The whole name has to match, so one extra character at the end makes it an ordinary file.
    EXPECT_FALSE(IsBuiltinResourcesFile("library/tamso default resources2"));

    SerializedFileWriterSettings settings;
    // Both files below are written with this version string. The one opened under a built-in name
    // loads, and the one opened under a plain name is refused, so the name alone decides whether
    // the version is checked.
    settings.versionString = "0.1.0a1";
    WriteLoadTestFile(m_Folder / "builtin.bin", {{1, 3}}, settings);
    Manager().SetPathRemap("Library/Tamso Default Resources", (m_Folder / "builtin.bin").c_str());
    LoadTestObject* loaded = Load("library/tamso default resources", 1);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetHideFlags(), 15);

    WriteLoadTestFile(m_Folder / "plain.bin", {{1, 3}}, settings);
    LogCapture capture;
    EXPECT_EQ(Load("plain.bin", 1), nullptr);
    EXPECT_TRUE(capture.Contains("Invalid serialized file version."));
}

TEST_F(PersistentManagerTest, CompanionResourceImagesAreFoundBesideTheFile)
{
    WriteLoadTestFile(m_Folder / "level1", {{1, 1}});
    m_Folder.Write("level1.resS", "streamed");
    WriteLoadTestFile(m_Folder / "level2", {{1, 1}});
    m_Folder.Write("level2.resG", "gfx");
    m_Folder.Write("level2.res", "main data");

    // The suffix selects the slot: .resS is the streamed image, .resG the gfx image and .res the
    // main one. A slot without a companion file stays null.
    const ResourceImageGroup streamedOnly = OpenFile("level1")->GetResourceImageGroup();
    EXPECT_EQ(streamedOnly.images[kResourceImageGfx], nullptr);
    EXPECT_EQ(streamedOnly.images[kResourceImageMain], nullptr);
    ASSERT_NE(streamedOnly.images[kResourceImageStreamed], nullptr);
    EXPECT_EQ(std::string(streamedOnly.images[kResourceImageStreamed]->GetPath()), m_Folder / "level1.resS");
    // A streamed image carries only its path, and its bytes are not held in memory. The other two
    // kinds are read in and offer data and a size.
    EXPECT_EQ(streamedOnly.images[kResourceImageStreamed]->GetData(), nullptr);

    const ResourceImageGroup inMemory = OpenFile("level2")->GetResourceImageGroup();
    ASSERT_NE(inMemory.images[kResourceImageMain], nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(inMemory.images[kResourceImageMain]->GetData()),
                          inMemory.images[kResourceImageMain]->GetSize()),
              "main data");
    EXPECT_EQ(inMemory.images[kResourceImageMain]->GetPath(), "");
    ASSERT_NE(inMemory.images[kResourceImageGfx], nullptr);
    EXPECT_EQ(inMemory.images[kResourceImageGfx]->GetSize(), 3u);
    EXPECT_EQ(inMemory.images[kResourceImageStreamed], nullptr);
}

TEST_F(PersistentManagerTest, ExternalStreamsLoadUnderTheirNames)
{
    WriteLoadTestFile(m_Folder / "bundle.data", {{1, 4}});
    EXPECT_FALSE(Manager().LoadExternalStream("Bundle", (m_Folder / "missing.data").c_str()));
    EXPECT_FALSE(Manager().IsStreamLoaded("Bundle"));

    ASSERT_TRUE(Manager().LoadExternalStream("Bundle", (m_Folder / "bundle.data").c_str()));
    EXPECT_TRUE(Manager().IsFileLoaded("BUNDLE"));
    EXPECT_TRUE(Manager().IsStreamLoaded("Bundle"));
    // IsStreamLoaded compares the exact spelling, unlike IsFileLoaded just above, so callers have
    // to pass the name as it was loaded.
    EXPECT_FALSE(Manager().IsStreamLoaded("BUNDLE"));
    EXPECT_TRUE(OpenFile("Bundle")->IsStream());
    LoadTestObject* loaded = Load("bundle", 1);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->m_Value, 4);

    LogCapture capture;
    // Loading a name twice still counts as success, with a message, and the open stream stays.
    // When kSerializedFileOpenedOption is passed, as below, the same call returns false instead.
    EXPECT_TRUE(Manager().LoadExternalStream("Bundle", (m_Folder / "bundle.data").c_str()));
    EXPECT_TRUE(capture.Contains("Tryng to load a stream which is already loaded."));
    capture.Clear();
    EXPECT_FALSE(Manager().LoadExternalStream("Bundle", (m_Folder / "bundle.data").c_str(), kSerializedFileOpenedOption, 0));
    EXPECT_EQ(capture.Text(), "");

    // Unloading an unknown name has no effect on the streams that are loaded.
    Manager().UnloadStream("never loaded");
    EXPECT_TRUE(Manager().IsStreamLoaded("Bundle"));
    Manager().UnloadStream("Bundle");
    EXPECT_FALSE(Manager().IsStreamLoaded("Bundle"));
    EXPECT_FALSE(Manager().IsFileLoaded("Bundle"));
}

TEST_F(PersistentManagerTest, StreamsAtBaseOffsetAndFromMemory)
{
    SerializedFileWriter writer;
    LoadTestObject* object = NewLoadTestObject("member", 8);
    writer.AddObject(*object, 1);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    ASSERT_TRUE(writer.WriteToMemory(bytes));
    // The source object is removed after it has been serialized, so the object loaded below can
    // only come from the written bytes.
    DeleteAllLoadTestObjects();

    std::string packed(64, 'x');
    packed.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    m_Folder.Write("packed.data", packed);
    // The file starts after 64 filler bytes, and the base offset of 64 makes the manager read from
    // there.
    ASSERT_TRUE(Manager().LoadExternalStream("archive:/first", (m_Folder / "packed.data").c_str(), kSerializedFileOpenedOption, 64));
    LoadTestObject* fromFile = Load("archive:/first", 1);
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->m_Value, 8);

    uint8_t* blocks[1] = {bytes.data()};
    ASSERT_TRUE(Manager().LoadExternalStreamFromMemory("archive:/second", blocks, 0, bytes.size()));
    EXPECT_TRUE(Manager().IsStreamLoaded("archive:/second"));
    EXPECT_TRUE(OpenFile("archive:/second")->IsMemoryBacked());
    // A memory-backed file does not call itself a stream, yet the manager lists it among its
    // loaded streams, so the two checks answer different questions.
    EXPECT_FALSE(OpenFile("archive:/second")->IsStream());
    LoadTestObject* fromMemory = Load("archive:/second", 1);
    ASSERT_NE(fromMemory, nullptr);
    EXPECT_STREQ(fromMemory->GetName(), "member");
    // Unloaded here while bytes is still alive, since that local array ends with the test body,
    // before the fixture is torn down.
    Manager().UnloadStream("archive:/second");
}

TEST_F(PersistentManagerTest, UnloadingNonStreamFilesKeepsStreamsAndObjectIDs)
{
    WriteLoadTestFile(m_Folder / "level0", {{1, 1}});
    WriteLoadTestFile(m_Folder / "level1", {{1, 2}});
    WriteLoadTestFile(m_Folder / "member.data", {{1, 3}});
    ASSERT_NE(OpenFile("level0"), nullptr);
    ASSERT_NE(OpenFile("level1"), nullptr);
    ASSERT_TRUE(Manager().LoadExternalStream("member", (m_Folder / "member.data").c_str()));
    // The ID is taken before the file is closed. It keeps naming the same object afterwards, and
    // following it opens level1 again on demand.
    const int levelObject = Manager().GetInstanceIDFromPathAndFileID("level1", 1);

    LogCapture capture;
    Manager().UnloadNonStreamFiles();
    // Both levels are closed and the stream remains, hence 2 unloaded and 1 still loaded.
    EXPECT_TRUE(capture.Contains("Unloading 2 Unused Serialized files (Serialized files now loaded: 1 / Dirty serialized files: 0)\n"));
    EXPECT_FALSE(Manager().IsFileLoaded("level0"));
    EXPECT_TRUE(Manager().IsFileLoaded("member"));

    LoadTestObject* reopened = dynamic_cast<LoadTestObject*>(PPtrToObject(levelObject));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->m_Value, 2);
    EXPECT_TRUE(Manager().IsFileLoaded("level1"));
}

TEST_F(PersistentManagerTest, UnloadingUnusedFilesClosesOnlyFilesWithoutLoadedObjects)
{
    WriteLoadTestFile(m_Folder / "used.assets", {{1, 1}});
    WriteLoadTestFile(m_Folder / "unused.assets", {{1, 2}});
    WriteLoadTestFile(m_Folder / "member.data", {{1, 3}});
    ASSERT_NE(Load("used.assets", 1), nullptr);
    ASSERT_NE(Load("unused.assets", 1), nullptr);
    ASSERT_TRUE(Manager().LoadExternalStream("member", (m_Folder / "member.data").c_str()));
    const int unusedObject = Manager().GetInstanceIDFromPathAndFileID("unused.assets", 1);
    // Deleting its only loaded object makes unused.assets closable. The stream has no loaded
    // object either, but it is kept because it is a stream, which leaves two files loaded.
    DeleteObject(PPtrToObject(unusedObject));

    LogCapture capture;
    Manager().UnloadUnusedSerializedFiles();
    EXPECT_TRUE(capture.Contains("Unloading 1 Unused Serialized files (Serialized files now loaded: 2 / Dirty serialized files: 0)\n"));
    EXPECT_TRUE(Manager().IsFileLoaded("used.assets"));
    EXPECT_FALSE(Manager().IsFileLoaded("unused.assets"));
    EXPECT_TRUE(Manager().IsFileLoaded("member"));

    LoadTestObject* reloaded = dynamic_cast<LoadTestObject*>(PPtrToObject(unusedObject));
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->m_Value, 2);
}

// A file refused is refused once while it stays the same: asking for its objects again logs
// nothing more. Written anew, it is tried again.
TEST_F(PersistentManagerTest, FileThatFailsToOpenIsTriedAgain)
{
    m_Folder.Write("late.assets", "not a serialized file");
    {
        LogCapture capture;
        for (int pathID = 1; pathID <= 3; ++pathID)
            EXPECT_EQ(Load("late.assets", pathID), nullptr);
        // Three different objects were asked for, yet the file name is logged only once, so the
        // refusal belongs to the file and not to the object.
        EXPECT_EQ(capture.Count("late.assets"), 1) << capture.Text();
    }
    EXPECT_FALSE(Manager().IsFileLoaded("late.assets"));
    // No call tells the manager about the new contents; the next load has to notice the change by
    // itself.
    WriteLoadTestFile(m_Folder / "late.assets", {{1, 6}});
    LoadTestObject* loaded = Load("late.assets", 1);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->m_Value, 6);
}
}
