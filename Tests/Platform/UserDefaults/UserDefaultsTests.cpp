/*
 * Runs UserDefaults on real files, each test in a temporary folder set as the Library folder.
 * Values stay in memory until Synchronize writes them, so tests release the shared instance, or
 * open a second object on the same path, to see what the file holds. LogCapture collects the
 * messages of loading and saving and has to exist before the call that logs. Several tests fork:
 * to give up root's right to read any file, to let two processes save at once, and to kill a
 * process amid its saves.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <sys/stat.h>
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
        // A writable array, because mkdtemp replaces the X characters in place with the name it
        // chose.
        char pattern[] = "/tmp/tamso-userdefaults-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Folder = pattern;
        m_Library = AppendPathName(m_Folder, "Library");
        // Has to come before the path is asked for, since the path is derived from the Library
        // folder.
        SetLibraryFolder(m_Library);
        m_Path = GetStandardUserDefaultsPath();
        // Drops a shared instance left from earlier, so that the first GetStandardUserDefaults in
        // the test loads from this folder.
        ReleaseStandardUserDefaults();
    }

    void TearDown() override
    {
        // Releasing does not save, so changes still pending are dropped here before the folder is
        // deleted.
        ReleaseStandardUserDefaults();
        ResetSystemFolders();
        DeleteFileOrDirectory(m_Folder);
    }

    std::string FileBytes() const
    {
        EngineString bytes;
        EXPECT_TRUE(ReadStringFromFile(&bytes, m_Path));
        // Built with the size, so a zero byte in the file would not cut the text short.
        return std::string(bytes.c_str(), bytes.size());
    }

    void WriteFileBytes(const std::string& bytes) const
    {
        // SetUp only names the Library folder and does not create it, so a file written by hand
        // needs its folders made first.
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

    // Without this the values would come from the instance in memory and prove nothing about the
    // file.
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
    // Neither the changed value nor the removal was synchronized, so after the release the file
    // still answers 1.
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
    // Well formed down to the closing line, whose checksum does not match the entry. The whole
    // file is refused, not just that entry.
    const std::string damaged = "TamsoUserDefaults 1\ni 5:level 3\nend 1 0bad0bad\n";
    WriteFileBytes(damaged);
    LogCapture capture;
    UserDefaults& defaults = GetStandardUserDefaults();
    EXPECT_TRUE(capture.Contains("The preferences file '" + std::string(m_Path.c_str()) + "' is damaged"));
    EXPECT_TRUE(capture.Contains("checksum"));
    EXPECT_TRUE(defaults.GetKeys().empty());

    // Nothing was changed since loading, so Synchronize succeeds without writing and the damaged
    // bytes stay in place. Loading a damaged file does not count as a change.
    EXPECT_TRUE(defaults.Synchronize());
    EXPECT_EQ(FileBytes(), damaged);

    // The first real change makes the next Synchronize replace the file.
    defaults.SetInteger("level", 4);
    ASSERT_TRUE(defaults.Synchronize());
    ReleaseStandardUserDefaults();
    EXPECT_EQ(*GetStandardUserDefaults().GetObject("level"), UserDefaultsValue::Integer(4, 'i'));
}

TEST_F(UserDefaultsStore, ForeignFileIsReportedAndLeftAlone)
{
    // Lacks the format's opening word, so it is reported as foreign and not as damaged. With no
    // change made, releasing leaves it untouched.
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
    // A plain file stands where the save needs a folder, so the folders below it cannot be
    // created, not even by root.
    const EngineString blocker = AppendPathName(m_Folder, "blocker");
    ASSERT_TRUE(WriteBytesToFile("x", 1, blocker));
    UserDefaults defaults(AppendPathName(blocker, "Preferences/Tamso.defaults"));
    defaults.SetInteger("level", 1);

    LogCapture capture;
    EXPECT_FALSE(defaults.Synchronize());
    EXPECT_TRUE(capture.Contains("Saving the preferences to '"));
    // Clearing makes the second check depend on the second attempt alone. Had the failed save
    // dropped its pending change, this Synchronize would have nothing to write and would return
    // true.
    capture.Clear();
    EXPECT_FALSE(defaults.Synchronize());
    EXPECT_TRUE(capture.Contains("Saving the preferences to '"));
}

TEST_F(UserDefaultsStore, NoLibraryFolderKeepsValuesInMemoryAndLogsTheSync)
{
    // The shared instance was released in SetUp, so the one created on the next line already finds
    // the Library folder gone.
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
    // A file that only looks like a temporary is neither used nor removed.
    ASSERT_TRUE(WriteBytesToFile("partial", 7, m_Path + ".tmp"));
    LogCapture capture;
    UserDefaults& defaults = GetStandardUserDefaults();
    defaults.SetInteger("level", 9);
    ASSERT_TRUE(defaults.Synchronize());
    EngineString bytes;
    ASSERT_TRUE(ReadStringFromFile(&bytes, m_Path + ".tmp"));
    EXPECT_EQ(bytes, "partial");
    ReleaseStandardUserDefaults();
    EXPECT_EQ(*GetStandardUserDefaults().GetObject("level"), UserDefaultsValue::Integer(9, 'i'));
}

// Saves killed before their rename leave their temporaries; the next start removes them, and
// only them.
TEST_F(UserDefaultsStore, TheNextStartRemovesTheTemporariesOfKilledSaves)
{
    WriteFileBytes("old");
    // A leftover is the file's name followed by ".tmp-" and exactly six characters. The kept names
    // each miss that by a little: no dash, five characters, seven characters, or more text behind
    // the six.
    const char* const killed[] = {".tmp-AAAAAA", ".tmp-x1Y2z3", ".tmp-000000"};
    const char* const kept[] = {".tmp", ".tmp-AAAAA", ".tmp-AAAAAAA", ".tmp-AAAAAA.damaged"};
    for (const char* leftover : killed)
        ASSERT_TRUE(WriteBytesToFile("partial", 7, m_Path + leftover));
    for (const char* other : kept)
        ASSERT_TRUE(WriteBytesToFile("other", 5, m_Path + other));
    // The name fits the pattern, but it is a folder, and only files are removed.
    ASSERT_TRUE(CreateDirectoryRecursive(m_Path + ".tmp-FOLDER"));

    // Loading is what triggers the cleanup; no save is needed.
    GetStandardUserDefaults();
    for (const char* leftover : killed)
        EXPECT_FALSE(FileExists(m_Path + leftover)) << leftover;
    for (const char* other : kept)
        EXPECT_TRUE(FileExists(m_Path + other)) << other;
    EXPECT_TRUE(DirectoryExists(m_Path + ".tmp-FOLDER"));
    EXPECT_EQ(FileBytes(), "old");
}

TEST_F(UserDefaultsStore, AFlippedByteKeepsTheDamagedFileBesideTheOneThatReplacesIt)
{
    {
        // A separate object in its own block writes a valid file and is gone before the bytes are
        // altered.
        UserDefaults saved(m_Path);
        saved.SetInteger("level", 3);
        saved.SetString("name", "ball");
        ASSERT_TRUE(saved.Synchronize());
    }
    std::string damaged = FileBytes();
    // Turns "ball" into "call". The length and the layout stay valid, so only the checksum can
    // reveal the change.
    damaged[damaged.find("ball")] ^= 0x01;
    WriteFileBytes(damaged);

    LogCapture capture;
    UserDefaults& defaults = GetStandardUserDefaults();
    EXPECT_TRUE(capture.Contains("The preferences file '" + std::string(m_Path.c_str()) + "' is damaged")) << capture.Text();
    EXPECT_TRUE(capture.Contains("it is kept as '" + std::string(m_Path.c_str()) + ".damaged'")) << capture.Text();
    EXPECT_TRUE(defaults.GetKeys().empty());
    // Because a copy was kept, this save is allowed to replace the damaged file.
    // ADamagedFileThatCannotBeKeptIsNotReplaced covers the opposite case.
    defaults.SetInteger("level", 4);
    ASSERT_TRUE(defaults.Synchronize());
    ReleaseStandardUserDefaults();

    EngineString kept;
    ASSERT_TRUE(ReadStringFromFile(&kept, m_Path + ".damaged"));
    EXPECT_EQ(std::string(kept.c_str(), kept.size()), damaged);
    EXPECT_EQ(*GetStandardUserDefaults().GetObject("level"), UserDefaultsValue::Integer(4, 'i'));
    // Lets the call further down load the newly written file instead of returning this instance.
    ReleaseStandardUserDefaults();

    // A later damaged file becomes the newest copy and the earlier one moves to ".damaged.1"; a
    // sound file leaves the copies alone.
    const std::string later = "TamsoUserDefaults 1\nend 0 00000000\n";
    // Its checksum is wrong, and its bytes differ from the first damaged file, so the two copies
    // can be told apart by content.
    WriteFileBytes(later);
    GetStandardUserDefaults();
    ReleaseStandardUserDefaults();
    ASSERT_TRUE(ReadStringFromFile(&kept, m_Path + ".damaged"));
    EXPECT_EQ(std::string(kept.c_str(), kept.size()), later);
    ASSERT_TRUE(ReadStringFromFile(&kept, m_Path + ".damaged.1"));
    EXPECT_EQ(std::string(kept.c_str(), kept.size()), damaged);
}

TEST_F(UserDefaultsStore, TheLastFiveDamagedFilesAreKeptNewestFirst)
{
    // Seven damaged files compete for five places. At the end ".damaged" holds round 6 and
    // ".damaged.4" holds round 2, while rounds 0 and 1 have dropped out.
    for (int round = 0; round < 7; ++round)
    {
        // The round goes into the entry count, which keeps every file damaged and makes each copy
        // recognizable.
        WriteFileBytes("TamsoUserDefaults 1\nend " + std::to_string(round) + " 00000000\n");
        LogCapture capture;
        // Opening the file is enough to set the copy aside and shift the older ones; nothing is
        // saved in this loop.
        UserDefaults defaults(m_Path);
        EXPECT_TRUE(capture.Contains("it is kept as '" + std::string(m_Path.c_str()) + ".damaged'")) << capture.Text();
    }
    const std::string names[] = {".damaged", ".damaged.1", ".damaged.2", ".damaged.3", ".damaged.4"};
    for (int age = 0; age < 5; ++age)
    {
        EngineString kept;
        ASSERT_TRUE(ReadStringFromFile(&kept, m_Path + names[age].c_str())) << names[age];
        EXPECT_EQ(std::string(kept.c_str(), kept.size()), "TamsoUserDefaults 1\nend " + std::to_string(6 - age) + " 00000000\n");
    }
    EXPECT_FALSE(FileExists(m_Path + ".damaged.5"));
}

TEST_F(UserDefaultsStore, ADamagedFileThatCannotBeKeptIsNotReplaced)
{
    const std::string damaged = "TamsoUserDefaults 1\ni 5:level 3\nend 1 0bad0bad\n";
    WriteFileBytes(damaged);
    // Puts a folder with something in it where the copy has to go, so the damaged file cannot take
    // that name.
    ASSERT_TRUE(CreateDirectoryRecursive(m_Path + ".damaged/in the way"));
    LogCapture capture;
    UserDefaults defaults(m_Path);
    EXPECT_TRUE(capture.Contains("and could not be kept")) << capture.Text();
    defaults.SetInteger("level", 4);
    // Replacing the file now would destroy its only copy, so the save fails and the change stays
    // in memory.
    EXPECT_FALSE(defaults.Synchronize());
    EXPECT_TRUE(capture.Contains("the file there could not be read, so it is not replaced")) << capture.Text();
    EXPECT_EQ(FileBytes(), damaged);
}

constexpr uid_t kNobody = 65534;

// Runs the body in a child process, as a user who is not root when the test runs as root (root
// reads every file); the child's exit status, 77 when it could not become that user.
int RunAsUnprivilegedUser(const std::function<int()>& body)
{
    const pid_t child = fork();
    if (child == 0)
    {
        // The group goes first, because a process that has given up root may no longer change it.
        // Setting the real, effective and saved ids together leaves no way back to root.
        if (geteuid() == 0 && (setresgid(kNobody, kNobody, kNobody) != 0 || setresuid(kNobody, kNobody, kNobody) != 0))
            _exit(77);
        // _exit ends the child at once, without destructors or exit handlers. Returning instead
        // would run the rest of the test program, including TearDown, a second time.
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child that did not exit by itself, for instance one ended by a signal, gives -1, which no
    // body returns.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The child owns the file and its folders, so that it can take away and give back its own right
// to read it.
void GiveToTheUnprivilegedUser(std::initializer_list<EngineString> paths)
{
    // Without root the child keeps the same user, who already owns the files.
    if (geteuid() != 0)
        return;
    // The folders have to be handed over with the file: mkdtemp makes a folder that only its owner
    // may enter, and a save creates files beside the old one.
    for (const EngineString& path : paths)
        ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0) << path.c_str();
}

// A missing key is false and not a null dereference, which matters in a child process that reports
// only through its exit status.
bool Holds(const UserDefaults& defaults, const char* key, const UserDefaultsValue& value)
{
    const UserDefaultsValue* stored = defaults.GetObject(key);
    return stored != nullptr && *stored == value;
}

TEST_F(UserDefaultsStore, AnUnreadableFileIsNeverReplacedAndItsKeysSurviveTheChangesMadeMeanwhile)
{
    {
        UserDefaults saved(m_Path);
        saved.SetInteger("level", 3);
        saved.SetString("name", "ball");
        saved.SetInteger("removed", 1);
        ASSERT_TRUE(saved.Synchronize());
    }
    const std::string stored = FileBytes();
    GiveToTheUnprivilegedUser({m_Folder, m_Library, DeleteLastPathNameComponent(m_Path), m_Path});

    // Each step returns a number of its own, so the status seen by the parent tells which one
    // failed. The checks are plain conditions because a failed expectation in the child would not
    // be counted in the parent.
    const int status = RunAsUnprivilegedUser([this, &stored] {
        // Takes away the owner's right to read as well. The owner can still call chmod, which is
        // how the right comes back below.
        if (chmod(m_Path.c_str(), 0) != 0)
            return 10;
        LogCapture capture;
        UserDefaults defaults(m_Path);
        if (!capture.Contains("could not be read; it is left as it is") || !defaults.GetKeys().empty())
            return 11;
        // Covers each kind of change against a file that cannot be seen: a key it holds, a
        // removal, and a new key. For "removed" the last of three steps has to win. "name" is not
        // touched and has to survive.
        defaults.SetInteger("level", 4);
        defaults.RemoveObject("removed");
        defaults.SetInteger("removed", 2);
        defaults.RemoveObject("removed");
        defaults.SetFloat("volume", 0.5f);
        if (defaults.Synchronize() || !capture.Contains("the file there could not be read, so it is not replaced"))
            return 12;
        // Readable again: the next save reads the file and applies the changes to what it holds.
        if (chmod(m_Path.c_str(), 0600) != 0)
            return 13;
        EngineString bytes;
        if (!ReadStringFromFile(&bytes, m_Path) || std::string(bytes.c_str(), bytes.size()) != stored)
            return 14;
        // The same object saves again, so the changes recorded during the failed attempt are still
        // pending and are now applied to the stored keys.
        if (!defaults.Synchronize())
            return 15;
        const UserDefaults reread(m_Path);
        if (!Holds(reread, "level", UserDefaultsValue::Integer(4, 'i')) || !Holds(reread, "name", UserDefaultsValue::String("ball")) ||
            !Holds(reread, "volume", UserDefaultsValue::Float(0.5f)) || reread.GetObject("removed") != nullptr)
            return 16;
        return 0;
    });
    // Not being able to switch user says nothing about the code under test, so the test is
    // skipped.
    if (status == 77)
        GTEST_SKIP() << "the test runs as root and cannot become another user";
    EXPECT_EQ(status, 0);
}

TEST_F(UserDefaultsStore, RemovingEverythingWhileTheFileIsUnreadableRemovesItsKeysToo)
{
    {
        UserDefaults saved(m_Path);
        saved.SetInteger("level", 3);
        ASSERT_TRUE(saved.Synchronize());
    }
    GiveToTheUnprivilegedUser({m_Folder, m_Library, DeleteLastPathNameComponent(m_Path), m_Path});
    const int status = RunAsUnprivilegedUser([this] {
        if (chmod(m_Path.c_str(), 0) != 0)
            return 10;
        LogCapture capture;
        UserDefaults defaults(m_Path);
        // No stored key is known at this point, so the removal has to be remembered and applied
        // once the file can be read. "name" is set after it and therefore stays, while "level"
        // from the file goes.
        defaults.RemoveAllObjects();
        defaults.SetInteger("name", 1);
        if (chmod(m_Path.c_str(), 0600) != 0 || !defaults.Synchronize())
            return 11;
        const UserDefaults reread(m_Path);
        const UserDefaults::KeyList keys = reread.GetKeys();
        // Exactly one key may remain; a second one would mean that the stored "level" came back.
        return keys.size() == 1 && keys[0] == "name" ? 0 : 12;
    });
    if (status == 77)
        GTEST_SKIP() << "the test runs as root and cannot become another user";
    EXPECT_EQ(status, 0);
}

// Saves its own key and the shared one again and again; the status counts failed saves and
// damaged reads.
[[noreturn]] void SaveRepeatedly(const EngineString& path, int writer, int saves)
{
    int failures = 0;
    for (int save = 0; save < saves; ++save)
    {
        LogCapture capture;
        // Opened anew in each turn, so every save is preceded by a read of whatever the other
        // process may just have written. Any message logged while loading counts as a failure.
        UserDefaults defaults(path);
        if (!capture.Text().empty())
            ++failures;
        defaults.SetInteger("writer " + std::to_string(writer), save);
        // The length runs from 100 to 149 and the letter names the writer, so the file's size and
        // content keep changing.
        defaults.SetString("last", std::string(static_cast<size_t>(100 + save % 50), char('a' + writer)));
        if (!defaults.Synchronize())
            ++failures;
    }
    // An exit status carries only eight bits, so 256 failures would look like 0 without the limit.
    _exit(failures > 100 ? 100 : failures);
}

TEST_F(UserDefaultsStore, TwoProcessesSavingTheSameFileNeverShareATemporaryOrDamageIt)
{
    ASSERT_TRUE(CreateDirectoryRecursive(DeleteLastPathNameComponent(m_Path)));
    pid_t writers[2];
    for (int writer = 0; writer < 2; ++writer)
    {
        writers[writer] = fork();
        ASSERT_GE(writers[writer], 0);
        // SaveRepeatedly never returns, so the child cannot go on to fork or run the checks below.
        if (writers[writer] == 0)
            SaveRepeatedly(m_Path, writer, 300);
    }
    for (const pid_t writer : writers)
    {
        int status = 0;
        waitpid(writer, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "failed saves and damaged reads: " << WEXITSTATUS(status);
    }
    LogCapture capture;
    const UserDefaults survivor(m_Path);
    // An empty log means that the last file loaded without any complaint.
    EXPECT_EQ(capture.Text(), "");
    ASSERT_NE(survivor.GetObject("last"), nullptr);
    // Nothing is left beside the file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(DeleteLastPathNameComponent(m_Path).c_str()),
                            std::filesystem::directory_iterator()),
              1);
}

// The state of generation g: its number, a payload whose size and bytes follow from it, and one
// of eight rotating keys.
void WriteGeneration(UserDefaults& defaults, int generation)
{
    // Clears the slot of the previous generation, so that each state has exactly three keys and a
    // mixture of two states shows up as an extra one.
    for (int slot = 0; slot < 8; ++slot)
        defaults.RemoveObject("slot" + std::to_string(slot));
    defaults.SetInteger("generation", generation);
    // Generation 100 gives 3 * 61 + 1 = 184 letters 'w' and the key "slot4". Sizes differ between
    // neighbouring generations, so remains of a longer file would not go unnoticed.
    defaults.SetString("payload", std::string(static_cast<size_t>(generation % 97) * 61 + 1, char('a' + generation % 26)));
    defaults.SetInteger("slot" + std::to_string(generation % 8), generation);
}

::testing::AssertionResult HoldsOneWrittenState(const UserDefaults& defaults, int& generation)
{
    // Only the stored number is taken on trust; payload and slot are computed from it with the
    // formulas of WriteGeneration, which have to stay the same in both places.
    const UserDefaultsValue* stored = defaults.GetObject("generation");
    if (stored == nullptr)
        return ::testing::AssertionFailure() << "no generation";
    // Set before the other checks, so the caller gets the number even when one of them fails.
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
    // Continues after the generation found in the file, or starts at 0 without one. This is what
    // lets the numbers rise from round to round.
    int generation = stored != nullptr ? static_cast<int>(stored->GetInteger()) + 1 : 0;
    for (bool told = false;; ++generation)
    {
        WriteGeneration(defaults, generation);
        // The exit ends the child without a signal, which the parent's check for SIGKILL then
        // catches.
        if (!defaults.Synchronize())
            _exit(2);
        if (!told)
        {
            const char byte = 1;
            // Sent only after a completed save, so the parent knows that at least one state of
            // this round is on disk. If the write fails, it is tried again after the next save.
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
        // The parent has to close its writing end; otherwise read would wait forever for a child
        // that died before its first byte, instead of returning 0.
        close(pipeEnds[1]);
        char byte = 0;
        const bool ready = read(pipeEnds[0], &byte, 1) == 1;
        close(pipeEnds[0]);
        // Varies the moment of the kill between 0 and 3999 microseconds, for example 885 in round
        // 5, so that it falls into different steps of a save.
        usleep(static_cast<useconds_t>((round * 977) % 4000));
        kill(child, SIGKILL);
        int status = 0;
        // The child is collected before the assertions, so a failed one does not leave a process
        // behind.
        waitpid(child, &status, 0);
        ASSERT_TRUE(ready) << "the child never synchronized";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        LogCapture capture;
        const UserDefaults survivor(m_Path);
        // A save cut off midway must not count as damage: loading finds a complete file and logs
        // nothing.
        EXPECT_EQ(capture.Text(), "");
        int generation = -1;
        ASSERT_TRUE(HoldsOneWrittenState(survivor, generation)) << "round " << round;
        // The child reported a finished save of a newer generation before it was killed, so
        // finding the old number would mean that save was lost.
        EXPECT_GT(generation, lastGeneration);
        lastGeneration = generation;
    }
}
}
