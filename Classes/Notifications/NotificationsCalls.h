#pragma once

#include "Classes/Notifications/LocalNotificationAccess.h"
#include "Classes/Notifications/Notifications.h"
#include "Runtime/BaseClasses/ScriptingTypes.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"

// The native halves of the managed notification classes. A LocalNotification holds its
// LocalNotificationRef, a RemoteNotification its own RemoteNotificationData, as the native record
// of its first field; an object without one (after Destroy) reads as empty and ignores writes.

void InitLocalNotificationWrapper(ScriptingObjectPtr notification);
double GetLocalNotificationFireDate(ScriptingObjectPtr notification);
void SetLocalNotificationFireDate(ScriptingObjectPtr notification, double seconds);
// Null when absent; a null text clears the value.
ScriptingStringPtr GetLocalNotificationTimeZone(ScriptingObjectPtr notification);
void SetLocalNotificationTimeZone(ScriptingObjectPtr notification, const ScriptingStringArg& name);
NotificationCalendarUnit GetLocalNotificationRepeatInterval(ScriptingObjectPtr notification);
void SetLocalNotificationRepeatInterval(ScriptingObjectPtr notification, NotificationCalendarUnit unit);
NotificationCalendar GetLocalNotificationRepeatCalendar(ScriptingObjectPtr notification);
void SetLocalNotificationRepeatCalendar(ScriptingObjectPtr notification, NotificationCalendar calendar);
ScriptingStringPtr GetLocalNotificationText(ScriptingObjectPtr notification, NotificationText which);
void SetLocalNotificationText(ScriptingObjectPtr notification, NotificationText which, const ScriptingStringArg& text);
bool GetLocalNotificationHasAction(ScriptingObjectPtr notification);
void SetLocalNotificationHasAction(ScriptingObjectPtr notification, bool hasAction);
int GetLocalNotificationBadge(ScriptingObjectPtr notification);
void SetLocalNotificationBadge(ScriptingObjectPtr notification, int number);
// Raise TamsoEngine.TamsoException kInvalidKeyValueType for a value without a counterpart.
ScriptingObjectPtr GetLocalNotificationUserInfo(ScriptingObjectPtr notification);
void SetLocalNotificationUserInfo(ScriptingObjectPtr notification, ScriptingObjectPtr dictionary);
void DestroyLocalNotification(ScriptingObjectPtr notification);
// Takes the record from a finalized object and frees it on the main thread.
void ReleaseLocalNotificationFromFinalizer(ScriptingObjectPtr notification);

ScriptingStringPtr GetRemoteNotificationAlertBody(ScriptingObjectPtr notification);
bool GetRemoteNotificationHasAction(ScriptingObjectPtr notification);
int GetRemoteNotificationBadge(ScriptingObjectPtr notification);
ScriptingStringPtr GetRemoteNotificationSoundName(ScriptingObjectPtr notification);
ScriptingObjectPtr GetRemoteNotificationUserInfo(ScriptingObjectPtr notification);
void DestroyRemoteNotification(ScriptingObjectPtr notification);
void ReleaseRemoteNotificationFromFinalizer(ScriptingObjectPtr notification);

// Raise TamsoEngine.TamsoException kIndexOutOfBounds outside the received lists.
ScriptingObjectPtr LocalNotificationForScripts(int index);
ScriptingObjectPtr RemoteNotificationForScripts(int index);
// Raise the null-reference exception "(null)" for a null notification.
void ScheduleLocalNotificationForScripts(ScriptingObjectPtr notification);
void PresentLocalNotificationForScripts(ScriptingObjectPtr notification);
void CancelLocalNotificationForScripts(ScriptingObjectPtr notification);
ScriptingArrayPtr ScheduledLocalNotificationsForScripts();
ScriptingArrayPtr DeviceTokenForScripts();
ScriptingStringPtr RegistrationErrorForScripts();
