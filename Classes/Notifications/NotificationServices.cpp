/*
 * Connects the notification centre and the remote registration to the run loop. The constructor
 * builds both, publishes their addresses through SetNotificationPlatform and observes the loop;
 * Turn then drives them, and their callbacks deliver to the chosen receiver. The destructor
 * withdraws the addresses before the members go, so script operations find no platform rather than
 * a dead one.
 */
#include "Classes/Notifications/NotificationServices.h"

#include <chrono>

#include "Classes/Notifications/Notifications.h"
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

// Without an application controller the notifications reach the engine directly.
class EngineNotificationForwarder final : public INotificationReceiver
{
public:
    void DidReceiveLocalNotification(const LocalNotification& notification) override { ForwardLocalNotification(notification); }
    void DidRegisterForRemoteNotifications(const std::vector<uint8_t>& deviceToken) override { ForwardDeviceToken(deviceToken); }
    void DidFailToRegisterForRemoteNotifications(const NotificationError& error) override { ForwardRegistrationError(error); }
};

// constinit rules out a start-up constructor, so the fallback is usable however early a service is
// built.
constinit EngineNotificationForwarder s_EngineNotificationForwarder;

INotificationReceiver& ReceiverOr(INotificationReceiver* receiver)
{
    return receiver != nullptr ? *receiver : s_EngineNotificationForwarder;
}
}

// With a wall date of 1000 and a loop time of 40 the start date is 960, so loop time 45 means
// 1005; later changes of the wall clock do not shift it. The run loop and the receiver are kept by
// reference and must outlive this object. The observer is added last, once the members Turn uses
// are built.
NotificationServices::NotificationServices(RunLoop& runLoop, const RemoteRegistrationDef& def, INotificationReceiver* receiver)
    : m_RunLoop(runLoop), m_StartDate(WallDate() - runLoop.Now()),
      m_Center([&to = ReceiverOr(receiver)](const LocalNotification& notification) { to.DidReceiveLocalNotification(notification); }),
      m_Registration(
          def, [&to = ReceiverOr(receiver)](const std::vector<uint8_t>& token) { to.DidRegisterForRemoteNotifications(token); },
          [&to = ReceiverOr(receiver)](const NotificationError& error) { to.DidFailToRegisterForRemoteNotifications(error); }),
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
