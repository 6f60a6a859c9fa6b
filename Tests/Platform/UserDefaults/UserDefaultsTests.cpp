#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "LogCapture.h"
#include "Platform/UserDefaults/UserDefaults.h"
#include "Runtime/Files/File.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Files/SystemFolders.h"

namespace
{
// A fresh folder that serves as the Library folder.
class UserDefaultsStore : public testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/tamso-userdefaults-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Folder = pattern;
        m_Library = AppendPathName(m_Folder, "Library");
        SetLibraryFolder(m_Library);
        m_Path = GetStandardUserDefaultsPath();
        ReleaseStandardUserDefaults();
    }

    void TearDown() override
    {
        ReleaseStandardUserDefaults();
        ResetSystemFolders();
        DeleteFileOrDirectory(m_Folder);
    }

    std::string FileBytes() const
    {
        EngineString bytes;
        EXPECT_TRUE(ReadStringFromFile(&bytes, m_Path));
        return std::string(bytes.c_str(), bytes.size());
    }

    void WriteFileBytes(const std::string& bytes) const
    {
        ASSERT_TRUE(CreateDirectoryRecursive(DeleteLastPathNameComponent(m_Path)));
        ASSERT_TRUE(WriteBytesToFile(bytes.data(), bytes.size(), m_Path));
    }

    EngineString m_Folder;
    EngineString m_Library;
    EngineString m_Path;
};

TEST_F(UserDefaultsStore, LivesInTheLibraryPreferencesFolder)
{
    EXPECT_EQ(m_Path, m_Library + "/Preferences/Tamso.defaults");
    EXPECT_EQ(GetStandardUserDefaults().GetPath(), m_Path);
}

TEST_F(UserDefaultsStore, NothingReachesTheDiskBeforeSynchronize)
{
    UserDefaults& defaults = GetStandardUserDefaults();
    defaults.SetInteger("level", 7);
    defaults.SetFloat("volume", 0.25f);
    defaults.SetBool("sound", true);
    defaults.SetString("name", "ball");
    EXPECT_FALSE(FileExists(m_Path));

    ASSERT_TRUE(defaults.Synchronize());
    ASSERT_TRUE(FileExists(m_Path));
    EXPECT_FALSE(FileExists(m_Path + ".tmp"));

    ReleaseStandardUserDefaults();
    const UserDefaults& reread = GetStandardUserDefaults();
    EXPECT_EQ(*reread.GetObject("level"), UserDefaultsValue::Integer(7, 'i'));
    EXPECT_EQ(*reread.GetObject("volume"), UserDefaultsValue::Float(0.25f));
    EXPECT_EQ(*reread.GetObject("sound"), UserDefaultsValue::Boolean(true));
    EXPECT_EQ(*reread.GetObject("name"), UserDefaultsValue::String("ball"));
    EXPECT_EQ(reread.GetObject("missing"), nullptr);
}

TEST_F(UserDefaultsStore, ReleasingWithoutSynchronizeKeepsTheOldFile)
{
    GetStandardUserDefaults().SetInteger("level", 1);
    ASSERT_TRUE(GetStandardUserDefaults().Synchronize());
    GetStandardUserDefaults().SetInteger("level", 2);
    GetStandardUserDefaults().RemoveObject("level");
    ReleaseStandardUserDefaults();
    EXPECT_EQ(*GetStandardUserDefaults().GetObject("level"), UserDefaultsValue::Integer(1, 'i'));
}

TEST_F(UserDefaultsStore, RemovedKeysAreGoneAfterSynchronize)
{
    UserDefaults& defaults = GetStandardUserDefaults();
    defaults.SetInteger("a", 1);
    defaults.SetInteger("b", 2);
    ASSERT_TRUE(defaults.Synchronize());
    defaults.RemoveObject("a");
    ASSERT_TRUE(defaults.Synchronize());
    ReleaseStandardUserDefaults();
    const UserDefaults::KeyList keys = GetStandardUserDefaults().GetKeys();
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0], "b");
}

TEST_F(UserDefaultsStore, DamagedFileIsReportedAndKeptUntilTheNextWrite)
{
    const std::string damaged = "TamsoUserDefaults 1\ni 5:level 3\nend 1 0bad0bad\n";
    WriteFileBytes(damaged);
    LogCapture capture;
    UserDefaults& defaults = GetStandardUserDefaults();
    EXPECT_TRUE(capture.Contains("The preferences file '" + std::string(m_Path.c_str()) + "' is damaged"));
    EXPECT_TRUE(capture.Contains("checksum"));
    EXPECT_TRUE(defaults.GetKeys().empty());

    EXPECT_TRUE(defaults.Synchronize());
    EXPECT_EQ(FileBytes(), damaged);

    defaults.SetInteger("level", 4);
    ASSERT_TRUE(defaults.Synchronize());
    ReleaseStandardUserDefaults();
    EXPECT_EQ(*GetStandardUserDefaults().GetObject("level"), UserDefaultsValue::Integer(4, 'i'));
}

TEST_F(UserDefaultsStore, ForeignFileIsReportedAndLeftAlone)
{
    const std::string foreign = "bplist00\x01\x02";
    WriteFileBytes(foreign);
    LogCapture capture;
    EXPECT_TRUE(GetStandardUserDefaults().GetKeys().empty());
    EXPECT_TRUE(capture.Contains("is not a preferences file"));
    ReleaseStandardUserDefaults();
    EXPECT_EQ(FileBytes(), foreign);
}

TEST_F(UserDefaultsStore, FailedSynchronizeIsLoggedAndStaysPending)
{
    const EngineString blocker = AppendPathName(m_Folder, "blocker");
    ASSERT_TRUE(WriteBytesToFile("x", 1, blocker));
    UserDefaults defaults(AppendPathName(blocker, "Preferences/Tamso.defaults"));
    defaults.SetInteger("level", 1);

    LogCapture capture;
    EXPECT_FALSE(defaults.Synchronize());
    EXPECT_TRUE(capture.Contains("Saving the preferences to '"));
    capture.Clear();
    EXPECT_FALSE(defaults.Synchronize());
    EXPECT_TRUE(capture.Contains("Saving the preferences to '"));
}

TEST_F(UserDefaultsStore, NoLibraryFolderKeepsValuesInMemoryAndLogsTheSync)
{
    SetLibraryFolder("");
    UserDefaults& defaults = GetStandardUserDefaults();
    defaults.SetString("name", "ball");
    EXPECT_EQ(*defaults.GetObject("name"), UserDefaultsValue::String("ball"));
    LogCapture capture;
    EXPECT_FALSE(defaults.Synchronize());
    EXPECT_TRUE(capture.Contains("there is no Library folder"));
}

TEST_F(UserDefaultsStore, LeftoverTemporaryDoesNotDisturbTheWrite)
{
    WriteFileBytes("old");
    ASSERT_TRUE(WriteBytesToFile("partial", 7, m_Path + ".tmp"));
    LogCapture capture;
    UserDefaults& defaults = GetStandardUserDefaults();
    defaults.SetInteger("level", 9);
    ASSERT_TRUE(defaults.Synchronize());
    EXPECT_FALSE(FileExists(m_Path + ".tmp"));
    ReleaseStandardUserDefaults();
    EXPECT_EQ(*GetStandardUserDefaults().GetObject("level"), UserDefaultsValue::Integer(9, 'i'));
}

// The state of generation g: its number, a payload whose size and bytes follow from it, and one
// of eight rotating keys.
void WriteGeneration(UserDefaults& defaults, int generation)
{
    for (int slot = 0; slot < 8; ++slot)
        defaults.RemoveObject("slot" + std::to_string(slot));
    defaults.SetInteger("generation", generation);
    defaults.SetString("payload", std::string(static_cast<size_t>(generation % 97) * 61 + 1, char('a' + generation % 26)));
    defaults.SetInteger("slot" + std::to_string(generation % 8), generation);
}

::testing::AssertionResult HoldsOneWrittenState(const UserDefaults& defaults, int& generation)
{
    const UserDefaultsValue* stored = defaults.GetObject("generation");
    if (stored == nullptr)
        return ::testing::AssertionFailure() << "no generation";
    generation = static_cast<int>(stored->GetInteger());
    const std::string payload(static_cast<size_t>(generation % 97) * 61 + 1, char('a' + generation % 26));
    const UserDefaultsValue* storedPayload = defaults.GetObject("payload");
    if (storedPayload == nullptr || std::string(storedPayload->GetString().c_str()) != payload)
        return ::testing::AssertionFailure() << "payload of generation " << generation << " differs";
    const UserDefaultsValue* slot = defaults.GetObject("slot" + std::to_string(generation % 8));
    if (slot == nullptr || slot->GetInteger() != generation || defaults.GetKeys().size() != 3)
        return ::testing::AssertionFailure() << "keys of generation " << generation << " differ";
    return ::testing::AssertionSuccess();
}

// Writes generation after generation, each synchronized, telling the parent after the first.
[[noreturn]] void SyncForever(const EngineString& path, int readyPipe)
{
    UserDefaults defaults(path);
    const UserDefaultsValue* stored = defaults.GetObject("generation");
    int generation = stored != nullptr ? static_cast<int>(stored->GetInteger()) + 1 : 0;
    for (bool told = false;; ++generation)
    {
        WriteGeneration(defaults, generation);
        if (!defaults.Synchronize())
            _exit(2);
        if (!told)
        {
            const char byte = 1;
            told = write(readyPipe, &byte, 1) == 1;
        }
    }
}

TEST_F(UserDefaultsStore, KilledWhileSynchronizingLeavesOneWrittenState)
{
    int lastGeneration = -1;
    for (int round = 0; round < 30; ++round)
    {
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            close(pipeEnds[0]);
            SyncForever(m_Path, pipeEnds[1]);
        }
        close(pipeEnds[1]);
        char byte = 0;
        const bool ready = read(pipeEnds[0], &byte, 1) == 1;
        close(pipeEnds[0]);
        usleep(static_cast<useconds_t>((round * 977) % 4000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(ready) << "the child never synchronized";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        LogCapture capture;
        const UserDefaults survivor(m_Path);
        EXPECT_EQ(capture.Text(), "");
        int generation = -1;
        ASSERT_TRUE(HoldsOneWrittenState(survivor, generation)) << "round " << round;
        EXPECT_GT(generation, lastGeneration);
        lastGeneration = generation;
    }
}
}
