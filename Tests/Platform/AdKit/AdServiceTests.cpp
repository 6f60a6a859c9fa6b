/*
 * Checks the service's clock, its queue of delayed work and its sending of events. Tests schedule
 * lambdas that append a word to m_Ran, move the clock with Update and compare the order. Work runs
 * inside Update, not inside Schedule, so nothing appears before the clock is updated.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdKitEvents.h"
#include "Platform/AdKit/AdService.h"

namespace
{
using AdKit::AdService;
using AdKit::AdServiceDef;

class AdServiceTest : public testing::Test
{
protected:
    void SetUp() override { AdKitEvents::Take(); }

    AdService m_Service{AdServiceDef(), &AdKitEvents::Record};
    std::vector<std::string> m_Ran;
};

TEST_F(AdServiceTest, WorkRunsOnceDueInDueOrderAndAskedOrderAmongEqualTimes)
{
    m_Service.Schedule(2.0, [this] { m_Ran.push_back("late"); });
    m_Service.Schedule(1.0, [this] { m_Ran.push_back("first"); });
    m_Service.Schedule(1.0, [this] { m_Ran.push_back("second"); });
    // Work is due once the clock reaches its time: 0.999 runs nothing, and exactly 1.0 runs both
    // tasks.
    m_Service.Update(0.999);
    EXPECT_TRUE(m_Ran.empty());
    m_Service.Update(1.0);
    EXPECT_EQ(m_Ran, (std::vector<std::string>{"first", "second"}));
    m_Service.Update(5.0);
    m_Service.Update(6.0);
    EXPECT_EQ(m_Ran, (std::vector<std::string>{"first", "second", "late"}));
    EXPECT_EQ(m_Service.GetPendingCount(), 0);
}

TEST_F(AdServiceTest, WorkAskedForByWorkRunsInTheSameUpdateWhenDue)
{
    m_Service.Schedule(1.0, [this] {
        m_Ran.push_back("outer");
        // A zero delay is due at once, so this runs in the Update that is still under way. The
        // task below waits for a later one.
        m_Service.Schedule(0.0, [this] { m_Ran.push_back("inner now"); });
        m_Service.Schedule(1.0, [this] { m_Ran.push_back("inner later"); });
    });
    m_Service.Update(1.5);
    EXPECT_EQ(m_Ran, (std::vector<std::string>{"outer", "inner now"}));
    m_Service.Update(2.5);
    EXPECT_EQ(m_Ran.back(), "inner later");
}

TEST_F(AdServiceTest, TheClockNeverGoesBackAndDelaysCountFromItsTime)
{
    m_Service.Update(10.0);
    // An earlier time is ignored, and the clock stays at 10.0.
    m_Service.Update(3.0);
    EXPECT_EQ(m_Service.Now(), 10.0);
    // A negative delay counts as none, so the task runs at the next Update even though that one
    // repeats 10.0.
    m_Service.Schedule(-4.0, [this] { m_Ran.push_back("now"); });
    m_Service.Schedule(1.0, [this] { m_Ran.push_back("after"); });
    m_Service.Update(10.0);
    EXPECT_EQ(m_Ran, (std::vector<std::string>{"now"}));
    m_Service.Update(11.0);
    EXPECT_EQ(m_Ran.size(), 2U);
}

TEST_F(AdServiceTest, CancelledWorkNeverRuns)
{
    const AdService::TaskId dropped = m_Service.Schedule(1.0, [this] { m_Ran.push_back("dropped"); });
    m_Service.Schedule(1.0, [this] { m_Ran.push_back("kept"); });
    m_Service.Cancel(dropped);
    // An identifier that Schedule did not hand out here is ignored and leaves the other work in
    // place.
    m_Service.Cancel(12345);
    m_Service.Update(2.0);
    EXPECT_EQ(m_Ran, (std::vector<std::string>{"kept"}));
}

TEST_F(AdServiceTest, EventsReachTheSinkOnlyWithAReceiver)
{
    m_Service.Send("Ads", "Shown");
    m_Service.Send("Ads", "Cached", "Default");
    m_Service.Send("", "Lost");
    EXPECT_EQ(AdKitEvents::Take(), (std::vector<std::string>{"Ads.Shown", "Ads.Cached(Default)"}));
    // With a null sink, sending is allowed and does nothing.
    AdService silent(AdServiceDef(), nullptr);
    silent.Send("Ads", "Nowhere");
    EXPECT_TRUE(AdKitEvents::Take().empty());
}
}
