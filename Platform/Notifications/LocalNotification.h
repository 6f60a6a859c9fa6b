#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Platform/Notifications/NotificationRepeat.h"
#include "Platform/Notifications/PropertyList.h"

// The sound name that asks for the system's own sound.
inline constexpr const char* kDefaultNotificationSoundName = "UILocalNotificationDefaultSoundName";

// A local notification: when it fires, how it repeats and what it shows. Copies share the
// identity of the notification they were copied from, so a copy cancels the scheduled one.
struct LocalNotification
{
    uint64_t identity = 0;
    // Seconds since 1 January 2001, 00:00 UTC; none fires at once when scheduled.
    std::optional<double> fireDate;
    std::optional<std::string> timeZone;
    // The calendar unit of the repetition; kCalendarNoUnit does not repeat.
    NotificationCalendarUnit repeatInterval = kCalendarNoUnit;
    // A calendar identifier; none means the current calendar.
    std::optional<std::string> repeatCalendar;
    std::optional<std::string> alertBody;
    std::optional<std::string> alertAction;
    std::optional<std::string> alertLaunchImage;
    std::optional<std::string> soundName;
    bool hasAction = true;
    int applicationIconBadgeNumber = 0;
    // A dictionary, or none.
    std::optional<PropertyList> userInfo;
};

// A notification of a new identity.
LocalNotification MakeLocalNotification();
