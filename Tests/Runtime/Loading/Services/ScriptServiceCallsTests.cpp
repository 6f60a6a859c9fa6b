#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "Platform/CrashReports/CrashReportFormat.h"
#include "Platform/CrashReports/CrashReporter.h"
#include "Runtime/Files/SystemFolders.h"
#include "Runtime/Loading/Services/CrashReports.h"
#include "Bindings/Core/ProfilerCalls.h"

namespace
{
TEST(ScriptMemoryTotals, AreThirtyTwoBitCountsThatStopAtTheLargest)
{
    constexpr uint32_t kLargest = std::numeric_limits<uint32_t>::max();
    EXPECT_EQ(SaturatedMemoryCount(0), 0U);
    EXPECT_EQ(SaturatedMemoryCount(kLargest), kLargest);
    if constexpr (sizeof(size_t) > 4)
    {
        EXPECT_EQ(SaturatedMemoryCount(size_t{kLargest} + 1), kLargest);
        EXPECT_EQ(SaturatedMemoryCount(size_t{5} << 32), kLargest) << "no wrap to a small count";
    }
}

TEST(ScriptMemoryTotals, UnusedIsReservedMinusAllocatedOfTheSameReading)
{
    const ScriptMemoryTotals totals = ReadScriptMemoryTotals();
    EXPECT_GT(totals.allocated, 0U);
    EXPECT_GE(totals.reserved, totals.allocated);
    EXPECT_EQ(totals.unusedReserved, totals.reserved - totals.allocated);
}

TEST(CrashReportNames, OnlyAPlainFileNameNamesAReport)
{
    struct Case
    {
        const char* name;
        bool isReport;
    };
    const Case cases[] = {{"report.crash", true}, {"2026-12-16 report", true}, {".hidden", true},
                          {"", false},           {".", false},                {"..", false},
                          {"../report", false},  {"a/b", false},              {"/etc/passwd", false},
                          {"a..b", false}};
    for (const Case& test : cases)
        EXPECT_EQ(IsCrashReportName(test.name), test.isReport) << test.name;
    EXPECT_FALSE(IsCrashReportName(std::string_view("a\0b", 3))) << "a zero byte would cut the path short";
}

// A caches folder of the test's own, removed afterwards.
class CrashReportFolder : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Caches = std::filesystem::temp_directory_path() / ("tamso-crash-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_Caches);
        SetCachesFolder(m_Caches.c_str());
    }
    void TearDown() override
    {
        ResetSystemFolders();
        std::filesystem::remove_all(m_Caches);
    }

    std::filesystem::path Folder() const { return m_Caches / kCrashReportFolderName; }
    void Write(const std::filesystem::path& path, const char* text) const { std::ofstream(path) << text; }

    std::filesystem::path m_Caches;
};

TEST_F(CrashReportFolder, TheFolderIsTheCachesFoldersCrashReports)
{
    EXPECT_EQ(std::filesystem::path(GetCrashReportFolder().c_str()), Folder());
    EXPECT_TRUE(ListCrashReports().empty()) << "no folder yet";
    std::filesystem::create_directories(Folder());
    Write(Folder() / "one", "1");
    Write(Folder() / "two", "2");
    const CrashReportNames names = ListCrashReports();
    ASSERT_EQ(names.size(), 2U);
    EXPECT_TRUE((names[0] == "one" && names[1] == "two") || (names[0] == "two" && names[1] == "one"));
}

TEST_F(CrashReportFolder, NothingOutsideTheFolderIsReadOrDeleted)
{
    std::filesystem::create_directories(Folder());
    Write(m_Caches / "outside", "not a report");
    Write(Folder() / "report", "bytes");
    std::filesystem::create_directories(Folder() / "nested");
    for (const char* name : {"../outside", "", ".", "..", "nested"})
    {
        EXPECT_FALSE(RemoveCrashReport(name)) << name;
        EXPECT_FALSE(ReadCrashReport(name).has_value()) << name;
    }
    EXPECT_TRUE(std::filesystem::exists(m_Caches / "outside"));
    EXPECT_TRUE(std::filesystem::is_directory(Folder() / "nested")) << "a report is a file, never a folder";
    EXPECT_FALSE(RemoveCrashReport("missing"));
    EXPECT_TRUE(RemoveCrashReport("report"));
    EXPECT_FALSE(std::filesystem::exists(Folder() / "report"));
}

TEST_F(CrashReportFolder, AReportReadsAsItsTextAndItsWholeSeconds)
{
    std::filesystem::create_directories(Folder());
    CrashReport report;
    report.seconds = 1700000000;
    report.nanoseconds = 750000000;
    report.signal = SIGSEGV;
    report.thread = 42;
    report.frames = {0x1000, 0x2000};
    const std::string bytes = SerializeCrashReport(report);
    std::ofstream(Folder() / "crash.tcr", std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    Write(Folder() / "notes.txt", "not a report");

    const std::optional<CrashReportData> read = ReadCrashReport("crash.tcr");
    ASSERT_TRUE(read.has_value());
    EXPECT_DOUBLE_EQ(read->timestamp, 1700000000.0) << "the fraction is dropped";
    EXPECT_NE(std::string(read->text.c_str()).find("SIGSEGV"), std::string::npos);
    EXPECT_NE(std::string(read->text.c_str()).find("#1 0x0000000000002000"), std::string::npos);
    EXPECT_FALSE(ReadCrashReport("notes.txt").has_value());
}

TEST_F(CrashReportFolder, AProcessThatCrashesLeavesAReportTheNextOneLists)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        InstallCrashReporter(GetCrashReportFolder().c_str());
        raise(SIGSEGV);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the signal still ends the process";
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    const CrashReportNames names = ListCrashReports();
    ASSERT_EQ(names.size(), 1U);
    EXPECT_NE(std::string(names[0].c_str()).find("-" + std::to_string(child) + ".tcr"), std::string::npos);
    const std::optional<CrashReportData> read = ReadCrashReport(names[0].c_str());
    ASSERT_TRUE(read.has_value());
    EXPECT_GT(read->timestamp, 1.6e9);
    EXPECT_NE(std::string(read->text.c_str()).find("Signal: 11 (SIGSEGV"), std::string::npos);
    EXPECT_NE(std::string(read->text.c_str()).find("#0 0x"), std::string::npos) << read->text.c_str();
}
}
