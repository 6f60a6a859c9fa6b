/*
 * Ties the ad networks to one process-wide service and passes the service's events on as script
 * messages. Each network asks for the service while it is being built, so the service is complete
 * before any of them and is destroyed after them at exit. UpdateAdvertising drives the service's
 * time and then deletes the ads that scripts have dropped.
 */
#include "Classes/Advertising/Advertising.h"

#include <utility>

#include "Classes/Advertising/BannerAdCalls.h"
#include "Classes/Advertising/InterstitialAd.h"
#include "Classes/Base/SendMessageQueue.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Utilities/Seam.h"

template<> constinit Seam<IAdvertisingClock> Seams::Slot<IAdvertisingClock>{"IAdvertisingClock", SeamNeed::kTests};

namespace
{
const SeamListing s_ClockListing{Seams::Slot<IAdvertisingClock>};

double EngineRealtime()
{
    TimeManager* const time = GetTimeManagerPtr();
    // Without a time manager the time reads 0.
    return time != nullptr ? time->GetRealtime() : 0.0;
}
}

AdKit::AdService& GetAdService()
{
    static AdKit::AdService s_Service(AdKit::AdServiceDef(), &QueueAdEvent);
    return s_Service;
}

AdKit::CachedNetwork& GetCachedNetwork()
{
    static AdKit::CachedNetwork s_Network(GetAdService());
    return s_Network;
}

AdKit::SessionNetwork& GetSessionNetwork()
{
    static AdKit::SessionNetwork s_Network(GetAdService());
    return s_Network;
}

AdKit::BannerNetwork& GetBannerNetwork()
{
    static AdKit::BannerNetwork s_Network(GetAdService());
    return s_Network;
}

void UpdateAdvertising()
{
    IRealtimeClock* const clock = Seams::Get<IAdvertisingClock>();
    GetAdService().Update(clock != nullptr ? clock->GetRealtime() : EngineRealtime());
    // Dropped ads go after the service's update has returned, so none is deleted in the middle of
    // it.
    ReleaseDroppedInterstitials();
    ReleaseDroppedBanners();
}

void QueueAdEvent(const AdKit::AdEvent& event)
{
    QueuedMessage message;
    // The text is copied by length, because the message waits in the queue after the event is
    // gone.
    message.objectName.assign(event.receiver.data(), event.receiver.size());
    message.methodName.assign(event.message.data(), event.message.size());
    if (event.hasArgument)
    {
        message.argument.kind = MessageArgument::kString;
        message.argument.stringValue.assign(event.argument.data(), event.argument.size());
    }
    GetSendMessageQueue().Push(std::move(message));
}
