/*
 * Drives the log functions and observes what reaches the console, either through a capture object
 * or through hooks. Hooks sit in process-wide seams filled with Seams::Set, and each test puts
 * nullptr back before its local hook object goes out of scope. The cases cover type and level, the
 * written text, nested and cross-thread logging, and the cutting of long lines.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
struct ModeCase
{
    int mode;
    LogType type;
    int level;
};

TEST(LogEntry, ModeFlagsSelectTypeAndConsoleLevel)
{
    // Type and level are separate answers: 0x20104 is an exception with level 3, while 0x4100,
    // which shares the bit 0x100, is an error with level 0. A mode without bits is a plain log
    // entry, yet its level is 0 and not the 3 of the other plain entries.
    const ModeCase cases[] = {
        {0x8011, kLogTypeError, 0},    {0x20104, kLogTypeException, 3}, {0x4200, kLogTypeWarning, 2},
        {0x4400, kLogTypeLog, 3},      {0x4100, kLogTypeError, 0},      {0x2, kLogTypeAssert, 1},
        {0x1, kLogTypeError, 0},       {0x4, kLogTypeLog, 3},           {0x0, kLogTypeLog, 0},
    };
    for (const ModeCase& c : cases)
    {
        EXPECT_EQ(LogTypeForMode(c.mode), c.type) << std::hex << c.mode;
        EXPECT_EQ(ConsoleLevelForMode(c.mode), c.level) << std::hex << c.mode;
    }
}

TEST(LogEntry, WritesTheTwoLineForm)
{
    LogCapture capture;
    LogStringToConsole("m", 0, "f", 7, kError);
    // The message line, a line holding one space, the source line and an empty line.
    EXPECT_EQ(capture.Text(), "m\n \n(Filename: f Line: 7)\n\n");
    capture.Clear();
    // A nonzero second argument adds the "Error: 3" part to the source line; with 0, as above,
    // that part is left out.
    LogStringToConsole("m", 3, "f", 7, kError);
    EXPECT_EQ(capture.Text(), "m\n \n(Error: 3 Filename: f Line: 7)\n\n");
    ASSERT_EQ(capture.Levels().size(), 1u);
    EXPECT_EQ(capture.Levels()[0], 0);
}

// Overwrites the reference parameters with fixed values, so that the test can tell which of them
// the written entry uses.
class RewritingPreprocess final : public ILogPreprocessHook
{
public:
    void PreprocessLogEntry(const std::string&, std::string& stackTrace, std::string& consoleStackTrace, int, std::string& file,
                            int& line, int, int) override
    {
        stackTrace = "full trace\n";
        consoleStackTrace = "console trace\n";
        file = "g.cpp";
        line = 9;
    }
};

TEST(LogEntry, PreprocessHookSuppliesTheStackTraceFileAndLine)
{
    LogCapture capture;
    RewritingPreprocess preprocess;
    Seams::Set<ILogPreprocessHook>(&preprocess);
    LogStringToConsole("m", 0, "f", 7, kError);
    Seams::Set<ILogPreprocessHook>(nullptr);
    // Of the two traces only the console one is written; file and line are the hook's, not the "f"
    // and 7 passed in.
    EXPECT_EQ(capture.Text(), "m\nconsole trace\n \n(Filename: g.cpp Line: 9)\n\n");
}

// Shared by the callback classes below, so a test that installs one of them clears it before
// logging.
std::vector<std::pair<std::string, LogType>> s_Callbacks;

class CountingCallback : public ILogCallback
{
public:
    explicit CountingCallback(bool threadSafe = false) : m_ThreadSafe(threadSafe) {}

    void OnLogEntry(const std::string& message, const std::string&, LogType type) override
    {
        s_Callbacks.emplace_back(message, type);
    }
    bool IsThreadSafe() const override { return m_ThreadSafe; }

private:
    bool m_ThreadSafe;
};

class RecursiveCallback final : public CountingCallback
{
public:
    void OnLogEntry(const std::string& message, const std::string& stackTrace, LogType type) override
    {
        CountingCallback::OnLogEntry(message, stackTrace, type);
        // Logs while the outer entry is still being delivered. If this message came back to the
        // callback, the recursion would not end; the test expects it in neither the callback's
        // list nor the console.
        LogStringToConsole("from inside", 0, "", 1, kError);
    }
};

TEST(LogEntry, LoggingFromTheCallbackDoesNotRecurse)
{
    s_Callbacks.clear();
    LogCapture capture;
    RecursiveCallback callback;
    Seams::Set<ILogCallback>(&callback);
    LogStringToConsole("outer", 0, "x.cpp", 3, 0x20104);
    Seams::Set<ILogCallback>(nullptr);
    ASSERT_EQ(s_Callbacks.size(), 1u);
    EXPECT_EQ(s_Callbacks[0].first, "outer");
    EXPECT_EQ(s_Callbacks[0].second, kLogTypeException);
    EXPECT_TRUE(capture.Contains("outer"));
    EXPECT_FALSE(capture.Contains("from inside"));
}

void* LogFromWorker(void*)
{
    LogStringToConsole("worker", 0, "", 1, kLog);
    return nullptr;
}

TEST(LogEntry, CallbackThatIsNotThreadSafeSeesOnlyMainThreadMessages)
{
    LogCapture capture;
    for (bool threadSafe : {false, true})
    {
        CountingCallback callback(threadSafe);
        s_Callbacks.clear();
        Seams::Set<ILogCallback>(&callback);
        Thread worker;
        worker.Run(&LogFromWorker, nullptr);
        // The worker must be done before the seam is emptied and the callback leaves scope.
        // Waiting also lets the main thread read the shared list without a lock.
        worker.WaitForExit();
        Seams::Set<ILogCallback>(nullptr);
        EXPECT_EQ(s_Callbacks.size(), threadSafe ? 1u : 0u);
    }
    // The console gets the worker's line in both rounds; only the delivery to the callback depends
    // on IsThreadSafe.
    EXPECT_EQ(capture.Count("worker"), 2);
}

// A console hook answering with its result.
class AnsweringHook final : public ILogConsoleHook
{
public:
    explicit AnsweringHook(int result) : m_Result(result) {}
    int WriteConsole(int, const char*, va_list) override { return m_Result; }

private:
    int m_Result;
};

TEST(LogEntry, ConsoleHookResultDecidesWhetherStandardOutputIsWritten)
{
    // A result of 0 means the hook has dealt with the text, so standard output stays untouched; 1
    // lets the text through.
    AnsweringHook handled(0);
    AnsweringHook passThrough(1);
    testing::internal::CaptureStdout();
    Seams::Set<ILogConsoleHook>(&handled);
    PrintConsole("hidden\n");
    Seams::Set<ILogConsoleHook>(&passThrough);
    PrintConsole("shown\n");
    Seams::Set<ILogConsoleHook>(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "shown\n");
}

TEST(PrintConsoleLines, CutsLinesToTheWidthAndSkipsBreaks)
{
    LogCapture capture;
    PrintConsoleLines("\n\rabcdefgh\n\nij", 5);
    // Leading and doubled breaks give no empty lines. With width 5, "abcdefgh" becomes "abcde" and
    // "fgh", each ended by a break of its own.
    EXPECT_EQ(capture.Text(), "abcde\nfgh\nij\n");
    capture.Clear();
    // Without a width argument the cut falls after 1023 characters, so 1030 of them give a second
    // line of 7.
    PrintConsoleLines(std::string(1030, 'a').c_str());
    EXPECT_EQ(capture.Text(), std::string(1023, 'a') + "\n" + std::string(7, 'a') + "\n");
}

TEST(LogEntry, ThePlayerKeepsNoConsoleLogFile)
{
    EXPECT_EQ(GetConsoleLogPath(), "");
}
}
