#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// A failed registration: the domain the code belongs to, the code, and a text for people when
// the failure has one.
struct NotificationError
{
    std::string domain;
    int code = 0;
    std::optional<std::string> description;
};

// The kinds of remote notification a registration asks for, as bits; other bits pass and are
// kept.
enum RemoteNotificationType : int
{
    kRemoteNotificationNone = 0,
    kRemoteNotificationBadge = 1,
    kRemoteNotificationSound = 2,
    kRemoteNotificationAlert = 4
};

struct RemoteRegistrationDef
{
    // The device token a registration answers with.
    std::vector<uint8_t> deviceToken = {0x7a, 0x6d, 0x73, 0x6f};
    // Set: every registration fails with it.
    std::optional<NotificationError> error;
};

// Registration for remote notifications against our push service: a registration is answered
// at the application's next Update, with the token or the error; the enabled types are those of
// the last successful registration. Main thread only.
class RemoteRegistration
{
public:
    typedef std::function<void(const std::vector<uint8_t>& token)> TokenHandler;
    typedef std::function<void(const NotificationError& error)> ErrorHandler;

    RemoteRegistration(const RemoteRegistrationDef& def, TokenHandler registered, ErrorHandler failed);

    void Register(RemoteNotificationType types);
    // Drops the enabled types and a registration not answered yet.
    void Unregister();
    RemoteNotificationType GetEnabledTypes() const { return m_EnabledTypes; }
    // Answers the registration asked for since the last Update.
    void Update();

private:
    RemoteRegistrationDef m_Def;
    TokenHandler m_Registered;
    ErrorHandler m_Failed;
    std::optional<RemoteNotificationType> m_Pending;
    RemoteNotificationType m_EnabledTypes = kRemoteNotificationNone;
};
