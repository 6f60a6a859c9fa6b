#include "Platform/Notifications/LocalNotificationCenter.h"

#include <algorithm>
#include <atomic>
#include <limits>

#include "Platform/Notifications/NotificationRepeat.h"

LocalNotification MakeLocalNotification()
{
    static std::atomic<uint64_t> s_Next{1};
    LocalNotification notification;
    notification.identity = s_Next.fetch_add(1);
    return notification;
}

namespace
{
double DueOf(const LocalNotification& notification)
{
    return notification.fireDate.value_or(-std::numeric_limits<double>::infinity());
}
}

void LocalNotificationCenter::Schedule(const LocalNotification& notification)
{
    // Stable among equal dates: the earlier scheduled fires first.
    const auto at = std::upper_bound(m_Scheduled.begin(), m_Scheduled.end(), DueOf(notification),
                                     [](double due, const LocalNotification& scheduled) { return due < DueOf(scheduled); });
    m_Scheduled.insert(at, notification);
}

void LocalNotificationCenter::PresentNow(const LocalNotification& notification)
{
    if (m_Sink)
        m_Sink(notification);
}

void LocalNotificationCenter::Cancel(const LocalNotification& notification)
{
    std::erase_if(m_Scheduled, [&notification](const LocalNotification& scheduled) { return scheduled.identity == notification.identity; });
}

std::optional<double> LocalNotificationCenter::GetNextFireDate() const
{
    if (m_Scheduled.empty())
        return std::nullopt;
    return DueOf(m_Scheduled.front());
}

void LocalNotificationCenter::Update(double now)
{
    while (!m_Scheduled.empty() && DueOf(m_Scheduled.front()) <= now)
    {
        const LocalNotification fired = m_Scheduled.front();
        m_Scheduled.erase(m_Scheduled.begin());
        // A repeating notification waits for its next date, once however many were missed; the
        // sink may still cancel it.
        if (fired.fireDate)
        {
            if (const std::optional<double> next = NextRepeatDate(*fired.fireDate, fired.repeatInterval, now))
            {
                LocalNotification again = fired;
                again.fireDate = *next;
                Schedule(again);
            }
        }
        if (m_Sink)
            m_Sink(fired);
    }
}
