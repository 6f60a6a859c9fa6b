#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Notifications/LocalNotificationCenter.h"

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
