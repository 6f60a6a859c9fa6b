/*
 * Runs CommitSuicide with each mode; the fatal modes run in a child process whose signal is
 * checked, the others in the test process itself.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>

#include "LogCapture.h"
#include "Bindings/Core/ApplicationCalls.h"

namespace
{
TEST(RequestedTermination, ModeZeroPrintsItsLineAndStopsByATrap)
{
    // This style runs the test binary again for the child, so the redirection by dup2 never
    // reaches the test process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The line goes to the console, standard output; the check reads standard error.
    EXPECT_EXIT((dup2(STDERR_FILENO, STDOUT_FILENO), CommitSuicide(0)), testing::KilledBySignal(SIGTRAP),
                "Committing suicide -- Intentionally Dereferencing NULL pointer");
}

TEST(RequestedTermination, ModeTwoAborts)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(CommitSuicide(2), testing::KilledBySignal(SIGABRT), "");
}

TEST(RequestedTermination, ModeOneLogsAFatalErrorAndOtherModesDoNothing)
{
    LogCapture capture;
    for (const int mode : {3, -1, 100})
        CommitSuicide(mode);
    // Checked before mode 1 runs, since its line would stay in the same capture. Mode 1 has to
    // return for the count to be reached.
    EXPECT_EQ(capture.Text(), "");
    CommitSuicide(1);
    EXPECT_EQ(capture.Count("Intentionally caused fatal error"), 1) << capture.Text();
}
}
