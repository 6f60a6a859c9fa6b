/*
 * Checks frame pacing on a run loop with a virtual clock, so no test waits for real time. The
 * link's callback stores its timestamp in a vector. The tests turn the loop, or fire the link by
 * hand, and compare the stored times with multiples of 1/60 s.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Platform/Application/DisplayLink.h"

namespace
{
// A display link on the virtual clock, recording the timestamps of its calls.
class DisplayLinkTest : public testing::Test
{
protected:
    RunLoop m_Loop{kRunLoopVirtualTime};
    std::vector<double> m_Timestamps;
    // Declared last because its callback writes to the vector: members are destroyed in reverse
    // order, so the link goes before the vector and the loop.
    DisplayLink m_Link{[this] { m_Timestamps.push_back(m_Link.GetTimestamp()); }};

    void Turns(int count)
    {
        for (int i = 0; i < count; ++i)
            m_Loop.RunTurn();
    }
};

struct IntervalCase
{
    int requested;
    int interval;
    double secondsBetweenCalls;
};

class DisplayLinkIntervals : public DisplayLinkTest, public testing::WithParamInterface<IntervalCase>
{
};

TEST_P(DisplayLinkIntervals, CallsComeEveryIntervalRefreshesOf60Hz)
{
    m_Link.SetFrameInterval(GetParam().requested);
    EXPECT_EQ(m_Link.GetFrameInterval(), GetParam().interval);
    m_Link.AddToRunLoop(m_Loop);
    // Four turns give three calls. With interval 3 they are stamped 0.05, 0.10 and 0.15 s.
    Turns(4);
    ASSERT_EQ(m_Timestamps.size(), 3u);
    for (size_t i = 0; i < m_Timestamps.size(); ++i)
        EXPECT_NEAR(m_Timestamps[i], GetParam().secondsBetweenCalls * static_cast<double>(i + 1), 1e-9);
}

// Requests below one, here 0 and -4, read back as 1 and pace like it.
INSTANTIATE_TEST_SUITE_P(Rates, DisplayLinkIntervals,
                         testing::Values(IntervalCase{1, 1, 1.0 / 60.0}, IntervalCase{2, 2, 1.0 / 30.0},
                                         IntervalCase{3, 3, 1.0 / 20.0}, IntervalCase{0, 1, 1.0 / 60.0},
                                         IntervalCase{-4, 1, 1.0 / 60.0}));

TEST_F(DisplayLinkTest, ANewIntervalTakesEffectFromTheNextCall)
{
    m_Link.AddToRunLoop(m_Loop);
    Turns(2);
    // One call has come by now and the next is already due, so the new spacing is looked for
    // between the second and third calls.
    m_Link.SetFrameInterval(3);
    Turns(2);
    ASSERT_EQ(m_Timestamps.size(), 3u);
    EXPECT_NEAR(m_Timestamps[2] - m_Timestamps[1], 3.0 / 60.0, 1e-9);
}

TEST_F(DisplayLinkTest, ALateCallSkipsTheRefreshesItMissed)
{
    m_Link.SetFrameInterval(2);
    m_Link.AddToRunLoop(m_Loop);
    // Due at refresh 2, fired only at 0.1 s (refresh 6): the call is stamped with refresh 6 and
    // the next one is due two refreshes later.
    m_Link.Fire(0.1);
    ASSERT_EQ(m_Timestamps.size(), 1u);
    EXPECT_NEAR(m_Timestamps[0], 6.0 / 60.0, 1e-9);
    EXPECT_NEAR(m_Link.GetNextFireTime(), 8.0 / 60.0, 1e-9);
}

TEST_F(DisplayLinkTest, AnInvalidatedLinkNeverFiresAgain)
{
    m_Link.AddToRunLoop(m_Loop);
    Turns(2);
    m_Link.Invalidate();
    // Adding the link again must not revive it or leave work on the loop.
    m_Link.AddToRunLoop(m_Loop);
    Turns(2);
    EXPECT_EQ(m_Timestamps.size(), 1u);
    EXPECT_FALSE(m_Loop.HasScheduledWork());
    EXPECT_FALSE(m_Link.IsValid());
}
}
