#pragma once

#include <optional>

// The platform's calendar units, as a local notification's repeat interval gives them; other
// numbers pass and repeat never.
enum NotificationCalendarUnit : int
{
    kCalendarNoUnit = 0,
    kCalendarEra = 2,
    kCalendarYear = 4,
    kCalendarMonth = 8,
    kCalendarDay = 16,
    kCalendarHour = 32,
    kCalendarMinute = 64,
    kCalendarSecond = 128,
    kCalendarWeek = 256,
    kCalendarWeekday = 512,
    kCalendarWeekdayOrdinal = 1024,
    kCalendarQuarter = 2048
};

// The first date after `now` (both in seconds since 1 January 2001, 00:00 UTC) of a notification
// that first fired at `fireDate` and repeats every `interval`. Seconds, minutes, hours and days
// are fixed lengths; a week, a weekday ordinal (the same weekday of the week) and a weekday
// (the next day) step by days; months, quarters and years step on the Gregorian calendar in
// universal time, a day past the month's end going to its last day. None when the interval does
// not repeat: no unit, an era or a value that is no unit.
std::optional<double> NextRepeatDate(double fireDate, NotificationCalendarUnit interval, double now);
