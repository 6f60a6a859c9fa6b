#include "Classes/Advertising/Advertising.h"

#include <utility>

#include "Classes/Advertising/BannerAdCalls.h"
#include "Classes/Advertising/InterstitialAd.h"
#include "Classes/App/SendMessageQueue.h"
#include "Runtime/Settings/TimeManager.h"

namespace
{
AdvertisingClock s_Clock = nullptr;

double EngineRealtime()
{
    TimeManager* const time = GetTimeManagerPtr();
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

void SetAdvertisingClock(AdvertisingClock clock)
{
    s_Clock = clock;
}

void UpdateAdvertising()
{
    GetAdService().Update(s_Clock != nullptr ? s_Clock() : EngineRealtime());
    ReleaseDroppedInterstitials();
    ReleaseDroppedBanners();
}

void QueueAdEvent(const AdKit::AdEvent& event)
{
    QueuedMessage message;
    message.objectName.assign(event.receiver.data(), event.receiver.size());
    message.methodName.assign(event.message.data(), event.message.size());
    if (event.hasArgument)
    {
        message.argument.kind = MessageArgument::kString;
        message.argument.stringValue.assign(event.argument.data(), event.argument.size());
    }
    GetSendMessageQueue().Push(std::move(message));
}
