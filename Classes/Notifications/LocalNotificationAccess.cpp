/*
 * Reads and writes the fields of the notification inside a LocalNotificationRef behind one
 * repeated guard: a getter of an empty holder answers a neutral value, and a setter leaves the
 * holder empty. Plain fields are copied straight across. The repeat calendar is stored as its
 * identifier, so it goes through the NotificationCalendars table in both directions. The user info
 * goes through the property list conversion, the one step here that reports failure.
 */
#include "Classes/Notifications/LocalNotificationAccess.h"

#include "Classes/Notifications/NotificationCalendars.h"
#include "Classes/Notifications/PropertyListConversion.h"

namespace
{
// One past kISO8601Calendar (10), whatever the system; IdentifierOf applies the narrower bound of
// an older one.
constexpr int kCalendarCount = 11;

// Gives a pointer to the member, so the getter and the setter share one mapping and cannot
// disagree. A value outside the enumerators falls through to alertBody.
std::optional<std::string> LocalNotification::*TextField(NotificationText which)
{
    switch (which)
    {
        case NotificationText::kAlertBody: return &LocalNotification::alertBody;
        case NotificationText::kAlertAction: return &LocalNotification::alertAction;
        case NotificationText::kAlertLaunchImage: return &LocalNotification::alertLaunchImage;
        case NotificationText::kSoundName: return &LocalNotification::soundName;
    }
    return &LocalNotification::alertBody;
}
}

LocalNotificationRef MakeLocalNotificationRef()
{
    return LocalNotificationRef{MakeLocalNotification()};
}

double GetFireDate(const LocalNotificationRef& ref)
{
    // An unset date, a date of 0 and an empty holder read the same.
    return ref.notification ? ref.notification->fireDate.value_or(0.0) : 0.0;
}

void SetFireDate(LocalNotificationRef& ref, double seconds)
{
    if (ref.notification)
        ref.notification->fireDate = seconds;
}

std::optional<std::string> GetTimeZone(const LocalNotificationRef& ref)
{
    return ref.notification ? ref.notification->timeZone : std::nullopt;
}

void SetTimeZone(LocalNotificationRef& ref, const std::optional<std::string>& name)
{
    if (ref.notification)
        ref.notification->timeZone = name;
}

NotificationCalendarUnit GetRepeatInterval(const LocalNotificationRef& ref)
{
    return ref.notification ? ref.notification->repeatInterval : kCalendarNoUnit;
}

void SetRepeatInterval(LocalNotificationRef& ref, NotificationCalendarUnit unit)
{
    if (ref.notification)
        ref.notification->repeatInterval = unit;
}

NotificationCalendar GetRepeatCalendar(const LocalNotificationRef& ref)
{
    if (!ref.notification)
        return kGregorianCalendar;
    const NotificationCalendars& calendars = GetNotificationCalendars();
    // Number 0 is in the table at either size, so the fallback identifier is not null, which
    // building text from it requires.
    return calendars.CalendarOf(ref.notification->repeatCalendar.value_or(calendars.IdentifierOf(kGregorianCalendar)));
}

void SetRepeatCalendar(LocalNotificationRef& ref, NotificationCalendar calendar)
{
    // With a table of seven, 8 passes the comparison but has no identifier, and 11 fails the
    // comparison; both leave the stored calendar as it was. A negative number is turned away by
    // IdentifierOf.
    const char* const identifier = calendar < kCalendarCount ? GetNotificationCalendars().IdentifierOf(calendar) : nullptr;
    if (ref.notification && identifier != nullptr)
        ref.notification->repeatCalendar = identifier;
}

std::optional<std::string> GetNotificationText(const LocalNotificationRef& ref, NotificationText which)
{
    return ref.notification ? (*ref.notification).*TextField(which) : std::nullopt;
}

void SetNotificationText(LocalNotificationRef& ref, NotificationText which, const std::optional<std::string>& text)
{
    if (ref.notification)
        (*ref.notification).*TextField(which) = text;
}

bool GetHasAction(const LocalNotificationRef& ref)
{
    return ref.notification && ref.notification->hasAction;
}

void SetHasAction(LocalNotificationRef& ref, bool hasAction)
{
    if (ref.notification)
        ref.notification->hasAction = hasAction;
}

int GetApplicationIconBadgeNumber(const LocalNotificationRef& ref)
{
    return ref.notification ? ref.notification->applicationIconBadgeNumber : 0;
}

void SetApplicationIconBadgeNumber(LocalNotificationRef& ref, int number)
{
    if (ref.notification)
        ref.notification->applicationIconBadgeNumber = number;
}

const char* GetDefaultSoundName()
{
    return kDefaultNotificationSoundName;
}

bool GetUserInfo(const LocalNotificationRef& ref, ScriptingObjectPtr& result)
{
    result = nullptr;
    if (!ref.notification)
        return true;
    return PropertyListToManaged(ref.notification->userInfo.value_or(PropertyList::Dictionary()), result);
}

bool SetUserInfo(LocalNotificationRef& ref, ScriptingObjectPtr dictionary)
{
    std::optional<PropertyList> converted;
    if (!ManagedToPropertyList(dictionary, converted))
        return false;
    // An empty result without a failure passes and clears the user info below. A value that
    // converts to something other than a dictionary is refused before anything is stored.
    if (converted && converted->GetType() != PropertyList::Type::kDictionary)
        return false;
    if (ref.notification)
        ref.notification->userInfo = std::move(converted);
    return true;
}
