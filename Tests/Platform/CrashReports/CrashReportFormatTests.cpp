/*
 * Checks the binary crash report format against a fixed byte sequence, its rendering as text, and
 * the reporter that writes it on a real crash. Parsing is tested as the inverse of serializing,
 * then with damaged input that has to be refused. The last test joins the parts: a forked child
 * aborts, and the parent parses the file it left.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "Platform/CrashReports/CrashReportFormat.h"
#include "Platform/CrashReports/CrashReporter.h"

namespace
{
// The span does not own its bytes, so the string has to outlive the parse. A temporary such as
// good.substr(...) does, as it lives until the end of the full expression.
std::span<const char> Span(const std::string& bytes)
{
    return std::span<const char>(bytes.data(), bytes.size());
}

// magic, version 1, 5 s + 250 ms, signal 6, thread 7, one frame 0x1122334455667788.
const unsigned char kFixture[] = {'T', 'C', 'R', 'P', 1, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xB2, 0xE6, 0x0E,
                                  6, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11};

TEST(CrashReportFormat, AHandMadeReportReadsAndWritesBackTheSameBytes)
{
    const std::string bytes(reinterpret_cast<const char*>(kFixture), sizeof(kFixture));
    const std::optional<CrashReport> report = ParseCrashReport(Span(bytes));
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->seconds, 5);
    EXPECT_EQ(report->nanoseconds, 250000000u);
    EXPECT_EQ(report->signal, SIGABRT);
    EXPECT_EQ(report->thread, 7);
    ASSERT_EQ(report->frames.size(), 1u);
    EXPECT_EQ(report->frames[0], 0x1122334455667788u);
    EXPECT_EQ(SerializeCrashReport(*report), bytes);
}

TEST(CrashReportFormat, AnythingElseIsRefused)
{
    const std::string good(reinterpret_cast<const char*>(kFixture), sizeof(kFixture));
    struct Case
    {
        const char* what;
        size_t offset;
        char value;
    };
    // Each case changes one byte of a good report. Setting byte 19, the high byte of the
    // little-endian nanoseconds, to 0x3C gives 1021751936, more than a second holds. A frame count
    // of 2 asks for 16 bytes of frames where only 8 follow.
    const Case cases[] = {{"magic", 0, 'X'}, {"version", 4, 2}, {"nanoseconds", 19, 0x3C}, {"signal", 20, 0},
                          {"signal past 64", 20, 65}, {"frame count", 32, 2}};
    for (const Case& test : cases)
    {
        std::string damaged = good;
        damaged[test.offset] = test.value;
        EXPECT_FALSE(ParseCrashReport(Span(damaged)).has_value()) << test.what;
    }
    EXPECT_FALSE(ParseCrashReport(Span(good.substr(0, good.size() - 1))).has_value()) << "short";
    EXPECT_FALSE(ParseCrashReport(Span(good + "x")).has_value()) << "overlong";
    EXPECT_FALSE(ParseCrashReport(Span(std::string())).has_value()) << "empty";
    EXPECT_FALSE(ParseCrashReport(Span(std::string("plain text that is not a report at all"))).has_value());
    CrashReport tooMany;
    // A valid signal, so that the refusal is not down to a zero one.
    tooMany.signal = SIGSEGV;
    tooMany.frames.assign(kCrashReportMaxFrames + 1, 1);
    EXPECT_FALSE(ParseCrashReport(Span(SerializeCrashReport(tooMany))).has_value());
}

TEST(CrashReportFormat, ThePlainTextNamesTheSignalAndTheFrames)
{
    CrashReport report;
    report.seconds = 12;
    report.nanoseconds = 5;
    report.signal = SIGBUS;
    report.thread = 99;
    report.frames = {0xABC, 0xDEF};
    // The nanoseconds are padded to nine digits, so 5 reads as .000000005 and not .5, and
    // addresses are padded to sixteen hex digits. Bus error is signal 7 on Linux.
    EXPECT_EQ(RenderCrashReportText(report),
              "Signal: 7 (SIGBUS: Bus error)\nThread: 99\nTime: 12.000000005\nBacktrace:\n"
              "  #0 0x0000000000000abc\n  #1 0x0000000000000def\n");
}

TEST(CrashReporter, AnAbortingChildWritesOneReportIntoAFolderItMakes)
{
    // The process id keeps runs at the same time apart.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tamso-crashes-" + std::to_string(getpid())) / "CrashReports";
    std::filesystem::remove_all(folder.parent_path());
    // Only the parent folder is made; creating the last level is left to the reporter in the
    // child.
    std::filesystem::create_directories(folder.parent_path());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        InstallCrashReporter(folder.c_str());
        // Ends the child here, so it never returns into the test runner as a second copy of it.
        std::abort();
    }
    int status = 0;
    // Waiting for the child's end comes before the folder is read. The status must still show
    // death by SIGABRT: the reporter may not swallow the signal.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGABRT);
    std::vector<std::filesystem::path> reports(std::filesystem::directory_iterator(folder), {});
    ASSERT_EQ(reports.size(), 1u);
    std::ifstream file(reports[0], std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::optional<CrashReport> report = ParseCrashReport(Span(bytes));
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->signal, SIGABRT);
    EXPECT_GT(report->thread, 0);
    EXPECT_FALSE(report->frames.empty());
    std::filesystem::remove_all(folder.parent_path());
}
}
