#include "Classes/Notifications/NotificationServices.h"

#include <chrono>

#include "Classes/Notifications/Notifications.h"
#include "Classes/App/TamsoAppController.h"
#include "Platform/Application/RunLoop.h"

namespace
{
// Seconds from 1 January 1970 to 1 January 2001.
constexpr double kSecondsFrom1970To2001 = 978307200.0;

double WallDate()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(now).count() - kSecondsFrom1970To2001;
}

void Received(const LocalNotification& notification)
{
    if (TamsoAppController* const controller = TamsoAppController::GetShared())
        controller->DidReceiveLocalNotification(notification);
    else
        ForwardLocalNotification(notification);
}

void Registered(const std::vector<uint8_t>& token)
{
    if (TamsoAppController* const controller = TamsoAppController::GetShared())
        controller->DidRegisterForRemoteNotifications(token);
    else
        ForwardDeviceToken(token);
}

void Failed(const NotificationError& error)
{
    if (TamsoAppController* const controller = TamsoAppController::GetShared())
        controller->DidFailToRegisterForRemoteNotifications(error);
    else
        ForwardRegistrationError(error);
}
}

NotificationServices::NotificationServices(RunLoop& runLoop, const RemoteRegistrationDef& def)
    : m_RunLoop(runLoop), m_StartDate(WallDate() - runLoop.Now()), m_Center(&Received), m_Registration(def, &Registered, &Failed),
      m_Observer(runLoop.AddObserver([this](double now) { Turn(now); }))
{
    SetNotificationPlatform(&m_Center, &m_Registration);
}

NotificationServices::~NotificationServices()
{
    SetNotificationPlatform(nullptr, nullptr);
    m_RunLoop.RemoveObserver(m_Observer);
}

void NotificationServices::Turn(double now)
{
    m_Registration.Update();
    m_Center.Update(DateAt(now));
}
