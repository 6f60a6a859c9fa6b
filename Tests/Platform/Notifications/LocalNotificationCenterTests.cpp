#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Notifications/LocalNotificationCenter.h"
#include "Platform/Notifications/NotificationRepeat.h"

namespace
{
LocalNotification At(std::optional<double> date, const char* body)
{
    LocalNotification notification = MakeLocalNotification();
    notification.fireDate = date;
    notification.alertBody = body;
    return notification;
}

class CenterTest : public testing::Test
{
protected:
    std::string Fired()
    {
        std::string text;
        for (const std::string& body : m_Fired)
            text += body + ";";
        m_Fired.clear();
        return text;
    }

    std::vector<std::string> m_Fired;
    LocalNotificationCenter m_Center{[this](const LocalNotification& n) { m_Fired.push_back(n.alertBody.value_or("?")); }};
};

TEST_F(CenterTest, ScheduledNotificationsFireOnceInDateOrderWhenDue)
{
    m_Center.Schedule(At(30.0, "late"));
    m_Center.Schedule(At(10.0, "early"));
    m_Center.Schedule(At(10.0, "early too"));
    m_Center.Schedule(At(std::nullopt, "undated"));
    EXPECT_EQ(m_Center.GetNextFireDate().has_value(), true);
    EXPECT_EQ(Fired(), "");
    struct Step
    {
        double now;
        const char* fired;
        size_t left;
    };
    const Step steps[] = {{5.0, "undated;", 3}, {10.0, "early;early too;", 1}, {29.9, "", 1}, {100.0, "late;", 0}, {200.0, "", 0}};
    for (const Step& step : steps)
    {
        m_Center.Update(step.now);
        EXPECT_EQ(Fired(), step.fired) << step.now;
        EXPECT_EQ(m_Center.GetScheduled().size(), step.left) << step.now;
    }
    EXPECT_FALSE(m_Center.GetNextFireDate());
}

TEST_F(CenterTest, ACopyCancelsTheScheduledNotificationPresentingFiresAtOnce)
{
    const LocalNotification kept = At(10.0, "kept");
    const LocalNotification dropped = At(10.0, "dropped");
    m_Center.Schedule(kept);
    m_Center.Schedule(dropped);
    LocalNotification copy = dropped;
    copy.alertBody = "changed copy";
    m_Center.Cancel(copy);
    ASSERT_EQ(m_Center.GetScheduled().size(), 1u);
    EXPECT_EQ(m_Center.GetScheduled()[0].alertBody, "kept");

    m_Center.PresentNow(At(1000.0, "now"));
    EXPECT_EQ(Fired(), "now;");
    m_Center.CancelAll();
    m_Center.Update(1000.0);
    EXPECT_EQ(Fired(), "");
}
}

namespace
{
TEST(NotificationRepeat, EachUnitStepsToItsFirstDateAfterNow)
{
    struct Case
    {
        const char* what;
        double fireDate;
        NotificationCalendarUnit interval;
        double now;
        std::optional<double> next;
    };
    // Dates in seconds since 1 January 2001, 00:00 UTC.
    const double jan31 = 2635200.0;        // 2001-01-31 12:00
    const double feb28 = 5054400.0;        // 2001-02-28 12:00
    const double mar31 = 7732800.0;        // 2001-03-31 12:00
    const double nov30 = 28771200.0;       // 2001-11-30
    const double feb28Next = 36547200.0;   // 2002-02-28
    const double may30 = 44409600.0;       // 2002-05-30
    const double leapDay = 99727200.0;     // 2004-02-29 06:00
    const double notLeap = 131263200.0;    // 2005-02-28 06:00
    const double leapAgain = 225957600.0;  // 2008-02-29 06:00
    const Case cases[] = {
        {"a second", 10.0, kCalendarSecond, 10.0, 11.0},
        {"a minute, just before the next", 0.0, kCalendarMinute, 59.5, 60.0},
        {"a minute, at the next", 0.0, kCalendarMinute, 60.0, 120.0},
        {"an hour", 0.0, kCalendarHour, 0.0, 3600.0},
        {"a day, three missed", 100.0, kCalendarDay, 100.0 + 3 * 86400.0 + 5.0, 100.0 + 4 * 86400.0},
        {"a weekday is the next day", 0.0, kCalendarWeekday, 0.0, 86400.0},
        {"a week", 0.0, kCalendarWeek, 0.0, 604800.0},
        {"a weekday ordinal is the same weekday next week", 0.0, kCalendarWeekdayOrdinal, 0.0, 604800.0},
        {"a month from the 31st ends February", jan31, kCalendarMonth, jan31, feb28},
        {"and comes back to the 31st in March", jan31, kCalendarMonth, feb28, mar31},
        {"a quarter from 30 November", nov30, kCalendarQuarter, nov30, feb28Next},
        {"and the next one on the 30th", nov30, kCalendarQuarter, feb28Next, may30},
        {"a year from a leap day", leapDay, kCalendarYear, leapDay, notLeap},
        {"back on the leap day four years on", leapDay, kCalendarYear, 200000000.0 /* 2007-05-04 */, leapAgain},
        {"no unit", 0.0, kCalendarNoUnit, 0.0, std::nullopt},
        {"an era", 0.0, kCalendarEra, 0.0, std::nullopt},
        {"no unit at all", 0.0, static_cast<NotificationCalendarUnit>(3), 0.0, std::nullopt},
    };
    for (const Case& test : cases)
        EXPECT_EQ(NextRepeatDate(test.fireDate, test.interval, test.now), test.next) << test.what;
}

TEST_F(CenterTest, ARepeatingNotificationFiresAtEachIntervalUntilCancelled)
{
    LocalNotification daily = At(1000.0, "daily");
    daily.repeatInterval = kCalendarDay;
    m_Center.Schedule(daily);
    m_Center.Schedule(At(500.0, "once"));
    struct Step
    {
        double now;
        const char* fired;
        double nextDaily;
    };
    const Step steps[] = {
        {1000.0, "once;daily;", 87400.0},
        {87399.0, "", 87400.0},
        {87400.0, "daily;", 87400.0 + 86400.0},
        // Three days missed fire once.
        {87400.0 + 3 * 86400.0 + 1.0, "daily;", 1000.0 + 5 * 86400.0},
    };
    for (const Step& step : steps)
    {
        m_Center.Update(step.now);
        EXPECT_EQ(Fired(), step.fired) << step.now;
        ASSERT_EQ(m_Center.GetScheduled().size(), 1u) << step.now;
        EXPECT_EQ(m_Center.GetScheduled()[0].fireDate, step.nextDaily) << step.now;
        EXPECT_EQ(m_Center.GetScheduled()[0].repeatInterval, kCalendarDay) << step.now;
    }
    m_Center.Cancel(daily);
    m_Center.Update(1e9);
    EXPECT_EQ(Fired(), "");
}
}
