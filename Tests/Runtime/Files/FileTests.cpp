/*
 * Checks path resolution, the whole-file helpers and the File class with its tracked position.
 * Real files in a temporary folder supply the data, and LogCapture shows which failures are logged
 * and how often. Transfers at an offset move the same position that plain reads and writes use,
 * and a failed seek or write leaves it at -1. The retry test uses a second thread that creates the
 * file while the first is trying to open it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <sys/stat.h>

#include "LogCapture.h"
#include "Runtime/Files/CurrentDirectory.h"
#include "Runtime/Files/File.h"
#include "Runtime/Threads/Thread.h"
#include "TemporaryFolder.h"

namespace
{
TEST(CurrentDirectory, ResolvesRelativePaths)
{
    TemporaryFolder folder;
    // With an empty current directory there is nothing to prepend, so a relative path comes back
    // unchanged.
    EXPECT_EQ(MakeAbsolutePath("a"), "a");
    SetCurrentDirectory("/base/data");
    EXPECT_EQ(GetCurrentDirectory(), "/base/data");
    EXPECT_EQ(MakeAbsolutePath(""), "/base/data");
    EXPECT_EQ(MakeAbsolutePath("/x"), "/x");
    EXPECT_EQ(MakeAbsolutePath("level0"), "/base/data/level0");
    EXPECT_TRUE(IsAbsolutePath("/x"));
    EXPECT_FALSE(IsAbsolutePath("x/"));
    EXPECT_FALSE(IsAbsolutePath(""));
    CleanupCurrentDirectory();
    EXPECT_EQ(GetCurrentDirectory(), "");
}

TEST(WholeFile, RoundTripsBytesThroughRelativePaths)
{
    TemporaryFolder folder;
    SetCurrentDirectory(folder.Path());
    // The length is given because the text holds a zero byte, at which a plain C string would end:
    // 4 + 1 + 4 = 9 bytes.
    const std::string bytes("head\0tail", 9);
    ASSERT_TRUE(WriteBytesToFile(bytes.data(), bytes.size(), "blob.bin"));
    EXPECT_EQ(GetFileLength("blob.bin"), 9);

    EngineString text;
    ASSERT_TRUE(ReadStringFromFile(&text, "blob.bin"));
    EXPECT_EQ(std::string(text.data(), text.size()), bytes);

    char prefix[4];
    EXPECT_TRUE(ReadFromFile("blob.bin", prefix, 4));
    EXPECT_EQ(std::string(prefix, 4), "head");
    char tooMany[10];
    // A read is all or nothing: asking for 10 bytes of a 9 byte file fails.
    EXPECT_FALSE(ReadFromFile("blob.bin", tooMany, 10));

    // Writing replaces the whole file, so its length drops from 9 to 1 instead of keeping the old
    // tail.
    ASSERT_TRUE(WriteBytesToFile("x", 1, "blob.bin"));
    EXPECT_EQ(GetFileLength(folder / "blob.bin"), 1);
    ASSERT_TRUE(WriteBytesToFile("", 0, "empty"));
    // Reading an empty file succeeds and clears what the string held before.
    EXPECT_TRUE(ReadStringFromFile(&text, "empty"));
    EXPECT_TRUE(text.empty());
}

TEST(WholeFile, MissingFilesGiveNeutralResults)
{
    TemporaryFolder folder;
    const std::string missing = folder / "missing";
    LogCapture capture;
    EngineString text = "old";
    EXPECT_FALSE(ReadStringFromFile(&text, missing));
    // Reading a missing file into a string logs nothing, whereas asking for its length logs the
    // failed open and gives 0, the same number as for an empty file.
    EXPECT_EQ(capture.Text(), "");
    EXPECT_EQ(GetFileLength(missing), 0);
    EXPECT_TRUE(capture.Contains("Failed to open file at path: " + missing));
    char byte;
    EXPECT_FALSE(ReadFromFile(missing, &byte, 1));
    // Missing parent folders are not created by a write.
    EXPECT_FALSE(WriteBytesToFile("x", 1, folder / "no/such/folder/file"));
}

TEST(FileOpen, FailuresAreLoggedUnlessSilent)
{
    TemporaryFolder folder;
    const std::string missing = folder / "missing";
    File file;
    {
        LogCapture capture;
        EXPECT_FALSE(file.Open(missing, kReadPermission, kSilentReturnOnOpenFail));
        EXPECT_EQ(capture.Text(), "");
    }
    {
        LogCapture capture;
        EXPECT_FALSE(file.Open(missing, kReadPermission));
        EXPECT_EQ(capture.Count("Failed to open file at path: " + missing), 1);
    }
    EXPECT_FALSE(file.IsOpen());
}

TEST(FileOpen, RetryingOpenOfAMissingFileLogsOnceAfterTheLastAttempt)
{
    TemporaryFolder folder;
    const std::string missing = folder / "missing";
    File file;
    LogCapture capture;
    EXPECT_FALSE(file.Open(missing, kReadPermission, kRetryOnOpenFail));
    // The count shows that the failed attempts in between are not logged one by one.
    EXPECT_EQ(capture.Count("Failed to open file at path: " + missing), 1);
}

struct LateFile
{
    std::string path;
};

// Runs on the writer thread. The pause of 50 milliseconds gives the opening thread time to fail at
// least once before the file appears.
void* CreateFileSoon(void* data)
{
    Thread::Sleep(0.05);
    const std::string& path = static_cast<LateFile*>(data)->path;
    WriteBytesToFile("late", 4, path);
    return nullptr;
}

TEST(FileOpen, RetryingOpenFindsAFileThatAppearsMeanwhile)
{
    TemporaryFolder folder;
    LateFile late{folder / "late"};
    Thread writer;
    writer.Run(&CreateFileSoon, &late);
    File file;
    LogCapture capture;
    const bool opened = file.Open(late.path, kReadPermission, kRetryOnOpenFail | kSilentReturnOnOpenFail);
    // The thread is joined before the assertion, because a failed ASSERT returns at once and would
    // destroy the path and folder the thread still uses. Joining also ensures that all 4 bytes are
    // written before the read, even if the open succeeded between creation and writing.
    writer.WaitForExit();
    ASSERT_TRUE(opened);
    char text[4];
    EXPECT_EQ(file.Read(text, 4), 4u);
    EXPECT_EQ(std::string(text, 4), "late");
}

TEST(FileOpen, AppendStartsAtTheEndAndCloseForgetsThePath)
{
    TemporaryFolder folder;
    const std::string path = folder.Write("log.txt", "12345");
    File file;
    ASSERT_TRUE(file.Open(path, kAppendPermission));
    // Appending to 5 existing bytes starts at position 5, and two more bytes lead to 7.
    EXPECT_EQ(file.GetPosition(), 5);
    EXPECT_EQ(file.GetPath().c_str(), path);
    EXPECT_TRUE(file.Write("67", 2));
    EXPECT_EQ(file.GetPosition(), 7);
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(file.GetPath(), "");
    // Closing a file that is already closed counts as success.
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(GetFileLength(path), 7);
}

TEST(FileAccess, PositionsFollowReadsAndWrites)
{
    TemporaryFolder folder;
    const std::string path = folder.Write("data.bin", "0123456789");
    File file;
    ASSERT_TRUE(file.Open(path, kReadWritePermission));
    char buffer[16] = {};
    EXPECT_EQ(file.Read(buffer, 4), 4u);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    EXPECT_EQ(file.GetPosition(), 4);

    // Only bytes 8 and 9 remain, so a request for 5 returns 2 and leaves the position at the end,
    // 10.
    EXPECT_EQ(file.ReadAt(8, buffer, 5), 2u);
    EXPECT_EQ(std::string(buffer, 2), "89");
    EXPECT_EQ(file.GetPosition(), 10);
    EXPECT_EQ(file.Read(buffer, 5), 0u);
    EXPECT_EQ(file.GetPosition(), 10);

    // Two bytes written at offset 2 move the position to 4, not back to the 10 it had before.
    EXPECT_TRUE(file.WriteAt(2, "ab", 2));
    EXPECT_EQ(file.GetPosition(), 4);
    EXPECT_EQ(file.ReadAt(0, buffer, 6), 6u);
    EXPECT_EQ(std::string(buffer, 6), "01ab45");

    // The file ends at 10, so writing one byte at 12 leaves a gap at 10 and 11 that reads as zeros
    // and makes the size 13.
    EXPECT_TRUE(file.WriteAt(12, "z", 1));
    EXPECT_EQ(file.GetPosition(), 13);
    EXPECT_EQ(file.GetSize(), 13);
    EXPECT_EQ(file.ReadAt(10, buffer, 3), 3u);
    EXPECT_EQ(std::string(buffer, 3), std::string("\0\0z", 3));
}

TEST(FileAccess, ReadAtTheCurrentPositionDoesNotSeek)
{
    // A pipe cannot seek: reading where the file already is works, anywhere else fails.
    TemporaryFolder folder;
    const std::string path = folder / "pipe";
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    File file;
    // Opening a pipe for both reading and writing does not wait for a partner on Linux; opening it
    // for reading alone would block here.
    ASSERT_TRUE(file.Open(path, kReadWritePermission));
    ASSERT_TRUE(file.Write("abc", 3));
    char buffer[3];
    // The 3 bytes just written moved the tracked position to 3, so an offset of 3 needs no seek
    // although the pipe has no offsets.
    EXPECT_EQ(file.ReadAt(3, buffer, 3), 3u);
    EXPECT_EQ(std::string(buffer, 3), "abc");
    EXPECT_EQ(file.GetPosition(), 6);

    // Offset 0 differs from the tracked 6 and forces a seek, which a pipe refuses. From then on
    // the position is unknown, shown as -1.
    EXPECT_EQ(file.ReadAt(0, buffer, 3), 0u);
    EXPECT_EQ(file.GetPosition(), -1);
    EXPECT_FALSE(file.WriteAt(0, "x", 1));
    EXPECT_EQ(file.GetPosition(), -1);
}

TEST(FileAccess, UnopenedFilesRefuseEveryTransfer)
{
    File file;
    char buffer[4];
    LogCapture capture;
    EXPECT_EQ(file.Read(buffer, 4), 0u);
    EXPECT_EQ(file.ReadAt(0, buffer, 4), 0u);
    EXPECT_FALSE(file.Write("x", 1));
    EXPECT_FALSE(file.WriteAt(0, "x", 1));
    // Each refused call logs once, so the two reads and the two writes give two messages each.
    EXPECT_EQ(capture.Count("Reading failed because the file was not opened"), 2);
    EXPECT_EQ(capture.Count("Writing failed because the file was not opened"), 2);
    EXPECT_EQ(file.GetSize(), -1);
    EXPECT_EQ(file.GetDescriptor(), -1);
}

TEST(FileAccess, WritesToAReadOnlyFileFail)
{
    TemporaryFolder folder;
    const std::string path = folder.Write("read-only", "abc");
    File file;
    ASSERT_TRUE(file.Open(path, kReadPermission));
    EXPECT_FALSE(file.WriteAt(0, "x", 1));
    EXPECT_EQ(file.GetPosition(), -1);
    file.Close();
    EngineString text;
    ASSERT_TRUE(ReadStringFromFile(&text, path));
    EXPECT_EQ(text, "abc");
}
}
