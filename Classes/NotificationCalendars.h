#pragma once

#include <string_view>

// The calendars a repeating local notification can follow, by the numbers scripts use:
// 0 Gregorian, 1 Buddhist, 2 Chinese, 3 Hebrew, 4 Islamic, 5 Islamic civil, 6 Japanese, and from
// system 4.0 also 7 Republic of China, 8 Persian, 9 Indian, 10 ISO 8601.
class NotificationCalendars
{
public:
    explicit NotificationCalendars(bool hasSystem4Calendars);

    // The identifier of the number, null when the number is not in the table.
    const char* IdentifierOf(int number) const;
    // The number of the identifier, 0 for one not in the table.
    int NumberOf(std::string_view identifier) const;

private:
    int m_Count;
};

// The table of this device, built on first use.
const NotificationCalendars& GetNotificationCalendars();
