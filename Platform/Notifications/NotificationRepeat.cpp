#include "Platform/Notifications/NotificationRepeat.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace
{
constexpr double kSecondsPerDay = 86400.0;

// A fixed step in seconds, or 0 for a calendar step or none.
double FixedStep(int interval)
{
    switch (interval)
    {
        case kCalendarSecond: return 1.0;
        case kCalendarMinute: return 60.0;
        case kCalendarHour: return 3600.0;
        case kCalendarDay:
        case kCalendarWeekday: return kSecondsPerDay;
        case kCalendarWeek:
        case kCalendarWeekdayOrdinal: return 7.0 * kSecondsPerDay;
        default: return 0.0;
    }
}

int MonthStep(int interval)
{
    switch (interval)
    {
        case kCalendarMonth: return 1;
        case kCalendarQuarter: return 3;
        case kCalendarYear: return 12;
        default: return 0;
    }
}

// The date `months` months after `fireDate`, its day clamped to the month's last.
double AddMonths(double fireDate, int months)
{
    using namespace std::chrono;
    const double dayIndex = std::floor(fireDate / kSecondsPerDay);
    const double timeOfDay = fireDate - dayIndex * kSecondsPerDay;
    // 1 January 2001 is day 11323 of the Unix epoch.
    const sys_days day{days{static_cast<int64_t>(dayIndex) + 11323}};
    year_month_day date{day};
    const year_month moved = year_month(date.year(), date.month()) + std::chrono::months(months);
    const unsigned lastDay = static_cast<unsigned>(year_month_day_last(moved.year(), month_day_last(moved.month())).day());
    const unsigned dayOfMonth = std::min(static_cast<unsigned>(date.day()), lastDay);
    const sys_days movedDay{year_month_day(moved.year(), moved.month(), std::chrono::day(dayOfMonth))};
    return static_cast<double>(movedDay.time_since_epoch().count() - 11323) * kSecondsPerDay + timeOfDay;
}
}

std::optional<double> NextRepeatDate(double fireDate, NotificationCalendarUnit interval, double now)
{
    if (const double step = FixedStep(interval); step > 0.0)
    {
        const double steps = now < fireDate ? 1.0 : std::floor((now - fireDate) / step) + 1.0;
        return fireDate + steps * step;
    }
    const int monthStep = MonthStep(interval);
    if (monthStep == 0)
        return std::nullopt;
    // Each step counts from the first date, so that a day clamped in a short month comes back.
    int months = monthStep;
    double next = AddMonths(fireDate, months);
    while (next <= now)
    {
        months += monthStep;
        next = AddMonths(fireDate, months);
    }
    return next;
}
