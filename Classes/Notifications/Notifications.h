#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Classes/Notifications/LocalNotificationAccess.h"
#include "Classes/Notifications/RemoteNotificationData.h"
#include "Platform/Notifications/LocalNotificationCenter.h"
#include "Platform/Notifications/RemoteRegistration.h"
#include "Runtime/BaseClasses/ScriptingTypes.h"

// The notifications received since scripts last cleared them, the remote registration state and
// the operations of the scripts' NotificationServices, over the application's notification
// centre and remote registration (handed over at start-up; without them the operations do
// nothing and the scheduled list is empty). Main thread only.

// The message of a list index outside the list.
inline constexpr const char* kIndexOutOfBounds = "Index out of bounds.";

// Null leaves the operations without a platform.
void SetNotificationPlatform(LocalNotificationCenter* center, RemoteRegistration* registration);

// The application controller's forwards.
void ForwardLocalNotification(const LocalNotification& notification);
void ForwardRemoteNotification(const PropertyList& payload);
void ForwardDeviceToken(const std::vector<uint8_t>& token);
// The error's description, or "unknown error" when it has none.
void ForwardRegistrationError(const NotificationError& error);

int GetLocalNotificationCount();
// A holder of a copy of entry i; none for an index outside the list (the caller raises
// kIndexOutOfBounds).
std::optional<LocalNotificationRef> GetLocalNotification(int index);
int GetRemoteNotificationCount();
std::optional<RemoteNotificationData> GetRemoteNotification(int index);
void ClearLocalNotifications();
void ClearRemoteNotifications();

void ScheduleLocalNotification(const LocalNotificationRef& ref);
void PresentLocalNotificationNow(const LocalNotificationRef& ref);
void CancelLocalNotification(const LocalNotificationRef& ref);
void CancelAllLocalNotifications();
std::vector<LocalNotificationRef> GetScheduledLocalNotifications();

// Registration and unregistration first drop the token and the error; the answer sets one.
void RegisterForRemoteNotificationTypes(RemoteNotificationType types);
void UnregisterForRemoteNotifications();
RemoteNotificationType GetEnabledRemoteNotificationTypes();
const std::optional<std::vector<uint8_t>>& GetDeviceToken();
// Empty when there is none.
const std::string& GetRegistrationError();
// A new managed byte array of the token, or null.
ScriptingObjectPtr DeviceTokenToManaged();
// The error as a managed string, null when there is none.
ScriptingObjectPtr RegistrationErrorToManaged();
