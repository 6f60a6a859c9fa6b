#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "Platform/Notifications/LocalNotification.h"

// The application's local notifications: scheduled ones wait for their fire date on the clock
// the application drives (seconds since 2001) and fire in date order; one that repeats is
// scheduled again for its next date after the clock (NotificationRepeat.h), the others leave the
// schedule. Fired and presented notifications go to the sink. Main thread only.
class LocalNotificationCenter
{
public:
    typedef std::function<void(const LocalNotification& notification)> Sink;

    explicit LocalNotificationCenter(Sink sink) : m_Sink(std::move(sink)) {}

    // A copy waits for its fire date; one without a date, or one due already, fires at the next
    // Update.
    void Schedule(const LocalNotification& notification);
    // Goes to the sink at once.
    void PresentNow(const LocalNotification& notification);
    // Drops the scheduled notifications of the notification's identity.
    void Cancel(const LocalNotification& notification);
    void CancelAll() { m_Scheduled.clear(); }
    const std::vector<LocalNotification>& GetScheduled() const { return m_Scheduled; }
    // The earliest fire date of the schedule; none when nothing waits.
    std::optional<double> GetNextFireDate() const;

    // Fires the notifications due by now; also the ones the sink schedules as due.
    void Update(double now);

private:
    Sink m_Sink;
    std::vector<LocalNotification> m_Scheduled;
};
