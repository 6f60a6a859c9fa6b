/*
 * Translates between calendar numbers and identifiers through one array indexed by the number,
 * with m_Count limiting both directions to the entries this system has.
 */
#include "Classes/Notifications/NotificationCalendars.h"

#include "Classes/Device/DeviceInfo.h"

namespace
{
// The position is the number scripts use, so entries must not be reordered, and those an older
// system lacks must stay at the end.
const char* const kIdentifiers[] = {
    "NSGregorianCalendar", "NSBuddhistCalendar",     "NSChineseCalendar", "NSHebrewCalendar",
    "NSIslamicCalendar",   "NSIslamicCivilCalendar", "NSJapaneseCalendar", "NSRepublicOfChinaCalendar",
    "NSPersianCalendar",   "NSIndianCalendar",       "NSISO8601Calendar"};
// Covers numbers 0 to 6; with this count 7 gives null, and its identifier reads back as Gregorian.
constexpr int kOlderSystemCount = 7;
constexpr int kCount = sizeof(kIdentifiers) / sizeof(kIdentifiers[0]);
}

NotificationCalendars::NotificationCalendars(bool hasSystem4Calendars) : m_Count(hasSystem4Calendars ? kCount : kOlderSystemCount)
{
}

const char* NotificationCalendars::IdentifierOf(NotificationCalendar calendar) const
{
    return calendar >= 0 && calendar < m_Count ? kIdentifiers[calendar] : nullptr;
}

NotificationCalendar NotificationCalendars::CalendarOf(std::string_view identifier) const
{
    for (int number = 0; number < m_Count; ++number)
        if (identifier == kIdentifiers[number])
            return static_cast<NotificationCalendar>(number);
    return kGregorianCalendar;
}

const NotificationCalendars& GetNotificationCalendars()
{
    static const NotificationCalendars s_Calendars(IsSystemVersionAtLeast("4.0"));
    return s_Calendars;
}
