/*
 * Pins down the order in which a run loop runs delayed tasks, timers and observers. Most of the
 * tests use a virtual clock that jumps to the next due time, so they step it turn by turn and read
 * a trace string the tasks append to. The last one waits about a millisecond on the real clock.
 */
#include <gtest/gtest.h>

#include <string>

#include "Platform/Application/RunLoop.h"

namespace
{
class VirtualRunLoop : public testing::Test
{
protected:
    RunLoop m_Loop{kRunLoopVirtualTime};
    std::string m_Trace;

    // The task keeps the pointer, not a copy of the text, so pass a string that outlives the
    // loop's work, such as a literal.
    RunLoop::Task Mark(const char* name)
    {
        return [this, name] { m_Trace += name; };
    }
};

TEST_F(VirtualRunLoop, TasksRunByDueTimeThenByTheOrderTheyWereAskedFor)
{
    m_Loop.PerformAfterDelay(Mark("c"), 0.5);
    m_Loop.PerformAfterDelay(Mark("a"), 0.0);
    m_Loop.PerformAfterDelay(Mark("b"), 0.0);
    m_Loop.Run();
    EXPECT_EQ(m_Trace, "abc");
    EXPECT_DOUBLE_EQ(m_Loop.Now(), 0.5);
}

TEST_F(VirtualRunLoop, AZeroDelayTaskWaitsForTheNextTurnEvenWhenAskedForByATask)
{
    m_Loop.PerformAfterDelay([this] {
        m_Trace += "first;";
        // Asked for while the first turn is running, so it must wait for the second even though it
        // is already due.
        m_Loop.PerformAfterDelay(Mark("second;"), 0.0);
    }, 0.0);
    EXPECT_EQ(m_Trace, "");
    m_Loop.RunTurn();
    EXPECT_EQ(m_Trace, "first;");
    m_Loop.RunTurn();
    EXPECT_EQ(m_Trace, "first;second;");
    EXPECT_FALSE(m_Loop.HasScheduledWork());
}

TEST_F(VirtualRunLoop, TheVirtualClockJumpsToTheNextDueTimeWithoutWaiting)
{
    m_Loop.PerformAfterDelay([this] { m_Trace = std::to_string(m_Loop.Now()); }, 3600.0);
    // This turn moves the clock to 3600 s; the task has run by the end of the next one.
    m_Loop.RunTurn();
    EXPECT_DOUBLE_EQ(m_Loop.Now(), 3600.0);
    m_Loop.RunTurn();
    EXPECT_EQ(m_Trace, "3600.000000");
}

TEST_F(VirtualRunLoop, StopEndsTheRunAfterTheCurrentTask)
{
    m_Loop.PerformAfterDelay([this] {
        m_Trace += "stop;";
        m_Loop.Stop();
    }, 0.0);
    m_Loop.PerformAfterDelay(Mark("later;"), 0.0);
    m_Loop.Run();
    EXPECT_EQ(m_Trace, "stop;");
    // The task behind the stopping one stays queued, although it was due at the same time.
    EXPECT_TRUE(m_Loop.HasScheduledWork());
}

TEST_F(VirtualRunLoop, ObserversHearEveryTurnUntilRemoved)
{
    int turns = 0;
    const int handle = m_Loop.AddObserver([&turns](double) { ++turns; });
    m_Loop.RunTurn();
    m_Loop.RunTurn();
    m_Loop.RemoveObserver(handle);
    m_Loop.RunTurn();
    EXPECT_EQ(turns, 2);
}

class CountingTimer : public RunLoopTimer
{
public:
    explicit CountingTimer(double at) : m_At(at) {}
    double GetNextFireTime() const override { return m_At; }
    void Fire(double now) override
    {
        firedAt = now;
        // Moves the due time past now, so the timer is not due again at once.
        m_At += 1.0;
        ++fires;
    }
    int fires = 0;
    double firedAt = -1.0;

private:
    double m_At;
};

TEST_F(VirtualRunLoop, ATimerFiresOnceItsTimeIsReachedAndARemovedOneNever)
{
    CountingTimer timer(2.0), removed(1.0);
    m_Loop.AddTimer(&timer);
    m_Loop.AddTimer(&removed);
    m_Loop.RemoveTimer(&removed);
    m_Loop.RunTurn();
    EXPECT_EQ(timer.fires, 0);
    m_Loop.RunTurn();
    EXPECT_EQ(timer.fires, 1);
    EXPECT_DOUBLE_EQ(timer.firedAt, 2.0);
    EXPECT_EQ(removed.fires, 0);
    // The timer is a local and the loop a fixture member that outlives it, so the loop must let go
    // of the pointer first.
    m_Loop.RemoveTimer(&timer);
}

TEST(RealTimeRunLoop, TheClockOnlyMovesForward)
{
    RunLoop loop(kRunLoopRealTime);
    const double before = loop.Now();
    bool ran = false;
    // The clock was read before this request, so the task cannot be due earlier than a millisecond
    // after that reading.
    loop.PerformAfterDelay([&ran] { ran = true; }, 0.001);
    loop.Run();
    EXPECT_TRUE(ran);
    EXPECT_GE(loop.Now(), before + 0.001);
}
}
