#pragma once

#include <string_view>

// The calendars a repeating local notification can follow, by the numbers scripts use; the
// last four only from system 4.0. Other numbers pass and are ignored.
enum NotificationCalendar : int
{
    kGregorianCalendar = 0,
    kBuddhistCalendar = 1,
    kChineseCalendar = 2,
    kHebrewCalendar = 3,
    kIslamicCalendar = 4,
    kIslamicCivilCalendar = 5,
    kJapaneseCalendar = 6,
    kRepublicOfChinaCalendar = 7,
    kPersianCalendar = 8,
    kIndianCalendar = 9,
    kISO8601Calendar = 10
};

// The calendars of this system and their identifiers.
class NotificationCalendars
{
public:
    explicit NotificationCalendars(bool hasSystem4Calendars);

    // The identifier of the calendar, null when the calendar is not in the table.
    const char* IdentifierOf(NotificationCalendar calendar) const;
    // The calendar of the identifier, Gregorian for one not in the table.
    NotificationCalendar CalendarOf(std::string_view identifier) const;

private:
    int m_Count;
};

// The table of this device, built on first use.
const NotificationCalendars& GetNotificationCalendars();
