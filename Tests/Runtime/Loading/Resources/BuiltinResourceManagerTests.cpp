/*
 * Checks the table that finds built-in resources by name and class. A lookup leads from a table
 * entry to a local ID in the resource file and from there to an object loaded by the persistent
 * manager. Each test gets a newly written file with two objects and an empty table, which it fills
 * itself.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "LogCapture.h"
#include "ResourcesTestEnvironment.h"
#include "Runtime/Files/CurrentDirectory.h"
#include "Runtime/Files/TemporaryFolder.h"
#include "Runtime/Loading/BuiltinResourceManager.h"
#include "Runtime/Serialize/Files/PathNamePersistentManager.h"
#include "Runtime/Serialize/Files/PersistentManager.h"
#include "Runtime/Serialize/Files/SerializedFileWriter.h"

namespace
{
const char* const kMissingMessage = "The resource Arial.ttf could not be loaded from the resource file!";

// A built-in resource file with the default font (10102) and its texture (10103), mapped to the
// built-in path.
class BuiltinResourceManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Has to exist before the path remap is set on it at the end.
        CreatePathNamePersistentManager();
        SetCurrentDirectory(m_Folder.Path());
        const std::string path = m_Folder.Path() + "/builtin";
        {
            Object* font = Object::Produce(ClassID(Font), 0, kMemBaseObject, kCreateObjectDefault);
            Object* texture = Object::Produce(ClassID(Texture2D), 0, kMemBaseObject, kCreateObjectDefault);
            SerializedFileWriter writer;
            writer.AddObject(*font, 10102);
            writer.AddObject(*texture, 10103);
            const bool written = writer.WriteToFile(path.c_str());
            // The file is written by now, so the source objects can go. They are deleted before
            // the assertion because a failed ASSERT_TRUE leaves SetUp at once and would leak them.
            DeleteObject(font);
            DeleteObject(texture);
            ASSERT_TRUE(written);
        }
        GetPersistentManager()->SetPathRemap(BuiltinResourceManager::kResourceFile, path.c_str());
    }

    void TearDown() override
    {
        // Objects loaded by a lookup stay alive after it, so they are found again through the
        // table's instance IDs and deleted while the persistent manager still exists.
        for (const BuiltinResourceManager::Resource& resource : m_Table.GetResources())
            DeleteObject(Object::IDToPointer(resource.instanceID));
        CleanupPersistentManager();
    }

    int InstanceIDOf(int localID)
    {
        return GetPersistentManager()->GetInstanceIDFromPathAndFileID(BuiltinResourceManager::kResourceFile, localID);
    }

    TemporaryFolder m_Folder;
    BuiltinResourceManager m_Table;
};

TEST_F(BuiltinResourceManagerTest, NameAndClassTogetherSelectTheObject)
{
    RegisterBuiltinResources(m_Table);
    LogCapture capture;
    Object* font = m_Table.GetResource(ClassID(Font), "Arial.ttf");
    Object* texture = m_Table.GetResource(ClassID(Texture2D), "Arial.ttf");
    ASSERT_NE(font, nullptr);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(font->GetInstanceID(), InstanceIDOf(10102));
    EXPECT_EQ(texture->GetInstanceID(), InstanceIDOf(10103));
    EXPECT_EQ(m_Table.GetResource(ClassID(Mesh), "Arial.ttf"), nullptr);
    // The class has to match exactly: the entry is found as Texture2D, but not as Texture. None of
    // these misses may log anything.
    EXPECT_EQ(m_Table.GetResource(ClassID(Texture), "Arial.ttf"), nullptr);
    EXPECT_EQ(m_Table.GetResource(ClassID(Material), "Never-Registered.mat"), nullptr);
    EXPECT_EQ(capture.Text(), "");
}

TEST_F(BuiltinResourceManagerTest, EntriesAreSortedByNameThenClass)
{
    RegisterBuiltinResources(m_Table);
    const dynamic_array<BuiltinResourceManager::Resource>& resources = m_Table.GetResources();
    for (size_t i = 1; i < resources.size(); ++i)
    {
        const int byName = std::strcmp(resources[i - 1].name, resources[i].name);
        // The strict comparison also rules out two entries with the same name and class.
        EXPECT_TRUE(byName < 0 || (byName == 0 && resources[i - 1].classID < resources[i].classID)) << resources[i].name;
    }
}

TEST_F(BuiltinResourceManagerTest, UnloadableOrMistypedEntriesLogOncePerRequest)
{
    // Object 10102 in the file is a font, so this entry claims the wrong class, while 10999 is not
    // in the file at all.
    m_Table.RegisterResource(10102, "Arial.ttf", "Mesh");
    m_Table.RegisterResource(10999, "Gone.png", "Texture2D");
    m_Table.SortResources();
    LogCapture capture;
    EXPECT_EQ(m_Table.GetResource(ClassID(Mesh), "Arial.ttf"), nullptr);
    // Repeated on purpose: a failed request is not remembered, so it logs again and the count
    // becomes 2.
    EXPECT_EQ(m_Table.GetResource(ClassID(Mesh), "Arial.ttf"), nullptr);
    EXPECT_EQ(m_Table.GetResource(ClassID(Texture2D), "Gone.png"), nullptr);
    EXPECT_EQ(capture.Count(kMissingMessage), 2);
    EXPECT_EQ(capture.Count("The resource Gone.png could not be loaded from the resource file!"), 1);
}

TEST_F(BuiltinResourceManagerTest, NothingIsFoundBeforeRegistration)
{
    LogCapture capture;
    EXPECT_EQ(m_Table.GetResource(ClassID(Font), "Arial.ttf"), nullptr);
    // The tests register only into their own m_Table, so the shared manager stays empty.
    EXPECT_EQ(GetBuiltinResourceManager().GetResources().size(), 0u);
    EXPECT_EQ(capture.Text(), "");
}
}
