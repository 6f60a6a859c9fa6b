#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <ostream>
#include <string>
#include <thread>

#include "Support/VirtualXServer.h"

// How the window suites learn the display their own server took: the server writes its number,
// then a newline, to a pipe; it stops when that pipe is closed before the newline is written.
namespace
{
constexpr std::chrono::milliseconds kServerPause(100);

// A pipe whose ends are closed with it.
class ReportPipe
{
public:
    ReportPipe() { m_Ok = pipe(m_Ends) == 0; }
    ~ReportPipe()
    {
        CloseReadEnd();
        CloseWriteEnd();
    }
    ReportPipe(const ReportPipe&) = delete;
    ReportPipe& operator=(const ReportPipe&) = delete;

    bool IsOpen() const { return m_Ok; }
    int ReadEnd() const { return m_Ends[0]; }
    // Whether all the text went in.
    bool Write(const std::string& text) const
    {
        return write(m_Ends[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
    }
    void CloseReadEnd() { Close(m_Ends[0]); }
    void CloseWriteEnd() { Close(m_Ends[1]); }

private:
    static void Close(int& end)
    {
        if (end >= 0)
            close(end);
        end = -1;
    }

    int m_Ends[2] = {-1, -1};
    bool m_Ok = false;
};

void IgnoreSignal(int) {}

// Broken-pipe signals go to the writing thread: with them blocked, its write fails instead.
void BlockBrokenPipeSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}
}

TEST(ReportedDisplay, ThePipeStaysOpenUntilTheNewlineThatTheServerWritesOnItsOwn)
{
    ReportPipe report;
    ASSERT_TRUE(report.IsOpen());
    bool newlineWritten = false;
    std::thread server([&] {
        BlockBrokenPipeSignals();
        report.Write("12");
        std::this_thread::sleep_for(kServerPause);
        newlineWritten = report.Write("\n");
    });
    const std::string display = ReadReportedDisplay(report.ReadEnd());
    report.CloseReadEnd();
    server.join();
    EXPECT_EQ(display, ":12");
    EXPECT_TRUE(newlineWritten);
}

TEST(ReportedDisplay, AReadInterruptedByASignalGoesOn)
{
    ReportPipe report;
    ASSERT_TRUE(report.IsOpen());
    // A handler without SA_RESTART: the blocked read returns with EINTR.
    struct sigaction interrupt = {};
    struct sigaction previous = {};
    interrupt.sa_handler = &IgnoreSignal;
    sigemptyset(&interrupt.sa_mask);
    ASSERT_EQ(sigaction(SIGUSR1, &interrupt, &previous), 0);
    const pthread_t reader = pthread_self();
    std::thread server([&] {
        std::this_thread::sleep_for(kServerPause);
        pthread_kill(reader, SIGUSR1);
        std::this_thread::sleep_for(kServerPause);
        report.Write("5\n");
    });
    const std::string display = ReadReportedDisplay(report.ReadEnd());
    server.join();
    sigaction(SIGUSR1, &previous, nullptr);
    EXPECT_EQ(display, ":5");
}

namespace
{
// What the pipe carries before it is closed, and the display read from it.
struct ReportCase
{
    const char* name;
    const char* written;
    const char* display;
};

void PrintTo(const ReportCase& report, std::ostream* out)
{
    *out << report.name;
}

class ReportedDisplayCases : public testing::TestWithParam<ReportCase>
{
};
}

TEST_P(ReportedDisplayCases, TheDisplayIsReadFromWhatThePipeCarries)
{
    ReportPipe report;
    ASSERT_TRUE(report.IsOpen());
    ASSERT_TRUE(report.Write(GetParam().written));
    report.CloseWriteEnd();
    EXPECT_EQ(ReadReportedDisplay(report.ReadEnd()), GetParam().display);
}

INSTANTIATE_TEST_SUITE_P(Pipe, ReportedDisplayCases,
                         testing::Values(ReportCase{"Zero", "0\n", ":0"}, ReportCase{"Largest", "65535\n", ":65535"},
                                         ReportCase{"ClosedAtOnce", "", ""},
                                         ReportCase{"ClosedBeforeTheNewline", "7", ""},
                                         ReportCase{"NewlineAlone", "\n", ""}, ReportCase{"NotANumber", "x\n", ""},
                                         ReportCase{"TooManyDigits", "123456\n", ""}),
                         [](const testing::TestParamInfo<ReportCase>& info) { return std::string(info.param.name); });
