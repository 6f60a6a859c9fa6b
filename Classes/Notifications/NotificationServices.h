#pragma once

#include "Platform/Notifications/LocalNotificationCenter.h"
#include "Platform/Notifications/RemoteRegistration.h"

#include <cstdint>
#include <vector>

class RunLoop;

// Where the answered registration and the due local notifications go: the application
// controller, which forwards them to the engine.
class INotificationReceiver
{
public:
    virtual void DidReceiveLocalNotification(const LocalNotification& notification) = 0;
    virtual void DidRegisterForRemoteNotifications(const std::vector<uint8_t>& deviceToken) = 0;
    virtual void DidFailToRegisterForRemoteNotifications(const NotificationError& error) = 0;

protected:
    ~INotificationReceiver() = default;
};

// The application's local notification centre and remote registration, handed to the
// scripts' notification operations while it lives. At the start of every run-loop turn the
// registration asked for is answered and the local notifications due fire; both reach the
// receiver, or the engine directly without one. The centre's clock is the wall clock at creation plus the run loop's time, in
// seconds since 2001. Main thread only.
class NotificationServices
{
public:
    NotificationServices(RunLoop& runLoop, const RemoteRegistrationDef& def, INotificationReceiver* receiver = nullptr);
    ~NotificationServices();
    NotificationServices(const NotificationServices&) = delete;
    NotificationServices& operator=(const NotificationServices&) = delete;

    // Seconds since 2001 at run-loop time now.
    double DateAt(double now) const { return m_StartDate + now; }
    LocalNotificationCenter& GetCenter() { return m_Center; }
    RemoteRegistration& GetRegistration() { return m_Registration; }

private:
    void Turn(double now);

    RunLoop& m_RunLoop;
    double m_StartDate;
    LocalNotificationCenter m_Center;
    RemoteRegistration m_Registration;
    int m_Observer;
};
