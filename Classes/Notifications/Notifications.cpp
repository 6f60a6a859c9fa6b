/*
 * Holds the notification state scripts see in one function-local struct: the received
 * notifications, the registration answer and pointers to the platform objects. The Forward
 * functions fill it, the getters read it, and the received lists grow until the Clear functions
 * empty them. Operations go on to the centre or the registration when SetNotificationPlatform has
 * supplied one.
 */
#include "Classes/Notifications/Notifications.h"

#include <cstring>

#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/Embedding/ScriptingHandles.h"
#include "Runtime/Mono/Marshalling/ScriptingArrays.h"
#include "Runtime/Mono/Marshalling/ScriptingStrings.h"

namespace
{
struct NotificationState
{
    // Not owned: whoever sets these pointers must withdraw them before the objects are destroyed.
    LocalNotificationCenter* center = nullptr;
    RemoteRegistration* registration = nullptr;
    std::vector<LocalNotification> receivedLocal;
    std::vector<RemoteNotificationData> receivedRemote;
    // No value means no token since the last reset; an empty vector would still count as a token.
    std::optional<std::vector<uint8_t>> deviceToken;
    std::string registrationError;
};

NotificationState& State()
{
    // Built on the first call, so callers do not depend on the order of static constructors.
    static NotificationState state;
    return state;
}

void ResetRegistration()
{
    State().registrationError.clear();
    State().deviceToken.reset();
}
}

void SetNotificationPlatform(LocalNotificationCenter* center, RemoteRegistration* registration)
{
    State().center = center;
    State().registration = registration;
}

void ForwardLocalNotification(const LocalNotification& notification)
{
    State().receivedLocal.push_back(notification);
}

void ForwardRemoteNotification(const PropertyList& payload)
{
    State().receivedRemote.push_back(ParseRemoteNotification(payload));
}

void ForwardDeviceToken(const std::vector<uint8_t>& token)
{
    State().deviceToken = token;
}

void ForwardRegistrationError(const NotificationError& error)
{
    // The fallback text is needed because an empty error reads as no error in
    // RegistrationErrorToManaged.
    State().registrationError = error.description.value_or("unknown error");
}

int GetLocalNotificationCount()
{
    return static_cast<int>(State().receivedLocal.size());
}

std::optional<LocalNotificationRef> GetLocalNotification(int index)
{
    // With three entries, 0 to 2 pass. The test has to come first, as the vector does not check
    // its index.
    if (index < 0 || index >= GetLocalNotificationCount())
        return std::nullopt;
    // Being a copy, it survives ClearLocalNotifications, and changes to it do not reach the list.
    return LocalNotificationRef{State().receivedLocal[index]};
}

int GetRemoteNotificationCount()
{
    return static_cast<int>(State().receivedRemote.size());
}

std::optional<RemoteNotificationData> GetRemoteNotification(int index)
{
    if (index < 0 || index >= GetRemoteNotificationCount())
        return std::nullopt;
    return State().receivedRemote[index];
}

void ClearLocalNotifications()
{
    State().receivedLocal.clear();
}

void ClearRemoteNotifications()
{
    State().receivedRemote.clear();
}

void ScheduleLocalNotification(const LocalNotificationRef& ref)
{
    // An empty holder is dropped here without a sign to the caller, just as a missing centre is.
    if (State().center != nullptr && ref.notification)
        State().center->Schedule(*ref.notification);
}

void PresentLocalNotificationNow(const LocalNotificationRef& ref)
{
    if (State().center != nullptr && ref.notification)
        State().center->PresentNow(*ref.notification);
}

void CancelLocalNotification(const LocalNotificationRef& ref)
{
    if (State().center != nullptr && ref.notification)
        State().center->Cancel(*ref.notification);
}

void CancelAllLocalNotifications()
{
    if (State().center != nullptr)
        State().center->CancelAll();
}

std::vector<LocalNotificationRef> GetScheduledLocalNotifications()
{
    std::vector<LocalNotificationRef> scheduled;
    if (State().center != nullptr)
        for (const LocalNotification& notification : State().center->GetScheduled())
            scheduled.push_back(LocalNotificationRef{notification});
    return scheduled;
}

void RegisterForRemoteNotificationTypes(RemoteNotificationType types)
{
    // Resetting before the request keeps an answer given during the call from being wiped, and an
    // old token from passing for the new answer.
    ResetRegistration();
    if (State().registration != nullptr)
        State().registration->Register(types);
}

void UnregisterForRemoteNotifications()
{
    ResetRegistration();
    if (State().registration != nullptr)
        State().registration->Unregister();
}

RemoteNotificationType GetEnabledRemoteNotificationTypes()
{
    return State().registration != nullptr ? State().registration->GetEnabledTypes() : kRemoteNotificationNone;
}

// The reference looks into the live state: a new registration empties it and an answer replaces
// it, so copy what must last.
const std::optional<std::vector<uint8_t>>& GetDeviceToken()
{
    return State().deviceToken;
}

const std::string& GetRegistrationError()
{
    return State().registrationError;
}

ScriptingObjectPtr DeviceTokenToManaged()
{
    const std::optional<std::vector<uint8_t>>& token = State().deviceToken;
    if (!token)
        return nullptr;
    ScriptingArrayPtr bytes = CreateScriptingArray(reinterpret_cast<ScriptingClassPtr>(mono_get_byte_class()), static_cast<int>(token->size()));
    // A token of zero bytes gives an empty array, which has no element 0 to copy to; a missing
    // token has already given null above.
    if (!token->empty())
        std::memcpy(GetScriptingArrayElementAddress(bytes, 0, 1), token->data(), token->size());
    return reinterpret_cast<ScriptingObjectPtr>(bytes);
}

ScriptingObjectPtr RegistrationErrorToManaged()
{
    if (State().registrationError.empty())
        return nullptr;
    return reinterpret_cast<ScriptingObjectPtr>(CreateScriptingStringFromStdString(State().registrationError));
}
