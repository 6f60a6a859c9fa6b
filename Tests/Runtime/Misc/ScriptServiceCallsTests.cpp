/*
 * Pins down the limits of what scripts can ask of the memory counters and the crash report folder.
 * The memory tests check that counts stop at the largest 32-bit value and that the totals agree
 * with each other. The crash report tests first check the rule for names alone, then use real
 * files below a temporary caches folder that the fixture sets up and removes, to show that
 * listing, reading and deleting stay inside the report folder.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "Runtime/Files/SystemFolders.h"
#include "Runtime/Misc/CrashReports.h"
#include "Runtime/Misc/ScriptProfilerCalls.h"

namespace
{
TEST(ScriptMemoryTotals, AreThirtyTwoBitCountsThatStopAtTheLargest)
{
    constexpr uint32_t kLargest = std::numeric_limits<uint32_t>::max();
    EXPECT_EQ(SaturatedMemoryCount(0), 0U);
    EXPECT_EQ(SaturatedMemoryCount(kLargest), kLargest);
    // The values below do not fit a 32-bit size_t, so they are tried only where it is wider.
    if constexpr (sizeof(size_t) > 4)
    {
        EXPECT_EQ(SaturatedMemoryCount(size_t{kLargest} + 1), kLargest);
        // The low 32 bits of this value are all zero, so a plain cast would give 0 where
        // 4294967295 is expected.
        EXPECT_EQ(SaturatedMemoryCount(size_t{5} << 32), kLargest) << "no wrap to a small count";
    }
}

TEST(ScriptMemoryTotals, UnusedIsReservedMinusAllocatedOfTheSameReading)
{
    // One call delivers all three numbers. Separate readings could have an allocation between
    // them, and the subtraction below would no longer hold exactly.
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
    // A leading dot is accepted, but two dots in a row are refused anywhere, even inside "a..b".
    const Case cases[] = {{"report.crash", true}, {"2026-12-16 report", true}, {".hidden", true},
                          {"", false},           {".", false},                {"..", false},
                          {"../report", false},  {"a/b", false},              {"/etc/passwd", false},
                          {"a..b", false}};
    for (const Case& test : cases)
        EXPECT_EQ(IsCrashReportName(test.name), test.isReport) << test.name;
    // The length is given because a view built from the bare literal would end at the zero byte
    // and test just "a".
    EXPECT_FALSE(IsCrashReportName(std::string_view("a\0b", 3))) << "a zero byte would cut the path short";
}

// A caches folder of the test's own, removed afterwards.
class CrashReportFolder : public testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test programs running at the same time out of each other's folder.
        m_Caches = std::filesystem::temp_directory_path() / ("tamso-crash-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_Caches);
        SetCachesFolder(m_Caches.c_str());
    }
    void TearDown() override
    {
        // The path is reset first, so the engine is not left pointing at a folder that is gone.
        ResetSystemFolders();
        std::filesystem::remove_all(m_Caches);
    }

    // SetUp does not create this folder. Tests that need it do so themselves, which lets the first
    // one check the listing while it is absent.
    std::filesystem::path Folder() const { return m_Caches / kCrashReportFolderName; }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next call looks for it.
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
    // A directory listing has no promised order, so both orders pass.
    EXPECT_TRUE((names[0] == "one" && names[1] == "two") || (names[0] == "two" && names[1] == "one"));
}

TEST_F(CrashReportFolder, NothingOutsideTheFolderIsReadOrDeleted)
{
    std::filesystem::create_directories(Folder());
    Write(m_Caches / "outside", "not a report");
    Write(Folder() / "report", "bytes");
    std::filesystem::create_directories(Folder() / "nested");
    // The first four fail as names. "nested" is a plain name and has to be refused because it is a
    // folder.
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
}
