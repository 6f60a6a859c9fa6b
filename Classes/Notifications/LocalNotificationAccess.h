#pragma once

#include <optional>
#include <string>

#include "Classes/Notifications/NotificationCalendars.h"
#include "Platform/Notifications/LocalNotification.h"
#include "Runtime/BaseClasses/ScriptingTypes.h"

// The native side of a script's LocalNotification: a notification, or nothing on a system
// without local notifications. Every accessor of an empty holder does nothing and answers 0,
// none or false.
struct LocalNotificationRef
{
    std::optional<LocalNotification> notification;
};

// A holder of a new notification.
LocalNotificationRef MakeLocalNotificationRef();

// Seconds since 2001.
double GetFireDate(const LocalNotificationRef& ref);
void SetFireDate(LocalNotificationRef& ref, double seconds);
std::optional<std::string> GetTimeZone(const LocalNotificationRef& ref);
void SetTimeZone(LocalNotificationRef& ref, const std::optional<std::string>& name);
NotificationCalendarUnit GetRepeatInterval(const LocalNotificationRef& ref);
void SetRepeatInterval(LocalNotificationRef& ref, NotificationCalendarUnit unit);
// The repeat calendar (the current, Gregorian one when none is set); Gregorian for an identifier
// the table lacks. Setting a calendar below 11 whose identifier is in the table sets that
// calendar; any other number is ignored.
NotificationCalendar GetRepeatCalendar(const LocalNotificationRef& ref);
void SetRepeatCalendar(LocalNotificationRef& ref, NotificationCalendar calendar);

enum class NotificationText
{
    kAlertBody,
    kAlertAction,
    kAlertLaunchImage,
    kSoundName
};
std::optional<std::string> GetNotificationText(const LocalNotificationRef& ref, NotificationText which);
void SetNotificationText(LocalNotificationRef& ref, NotificationText which, const std::optional<std::string>& text);

bool GetHasAction(const LocalNotificationRef& ref);
void SetHasAction(LocalNotificationRef& ref, bool hasAction);
int GetApplicationIconBadgeNumber(const LocalNotificationRef& ref);
void SetApplicationIconBadgeNumber(LocalNotificationRef& ref, int number);
const char* GetDefaultSoundName();

// The user info as a Hashtable (an empty one when there is none; null for an empty holder).
// False when a value inside has no managed counterpart: the caller raises kInvalidKeyValueType.
bool GetUserInfo(const LocalNotificationRef& ref, ScriptingObjectPtr& result);
// A managed dictionary (null clears the user info). False, leaving the user info unchanged, for
// anything that converts to no dictionary.
bool SetUserInfo(LocalNotificationRef& ref, ScriptingObjectPtr dictionary);
