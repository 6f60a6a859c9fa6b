#pragma once

#include "Platform/AdKit/AdService.h"
#include "Platform/AdKit/BannerNetwork.h"
#include "Platform/AdKit/CachedNetwork.h"
#include "Platform/AdKit/SessionNetwork.h"
#include "Runtime/Threads/RealtimeClock.h"
#include "Runtime/Utilities/Seam.h"

// The advertising clients of the process, over one advertising service whose events reach the
// game objects they name as plug-in messages (SendMessageQueue.h), delivered by the player loop
// on the main thread. The frame driver moves the service's clock once per display-link tick,
// paused or not. Main thread only.

// Created on first use with the service's default times.
AdKit::AdService& GetAdService();
AdKit::CachedNetwork& GetCachedNetwork();
AdKit::SessionNetwork& GetSessionNetwork();
AdKit::BannerNetwork& GetBannerNetwork();

// The clock the service runs on in place of the engine's real time: a test's.
class IAdvertisingClock : public IRealtimeClock
{
protected:
    ~IAdvertisingClock() = default;
};
template<> Seam<IAdvertisingClock> Seams::Slot<IAdvertisingClock>;

// The work that came due, then the platform interstitials whose scripts let go of them.
void UpdateAdvertising();

// The plug-in message of an event: a string argument, or none.
void QueueAdEvent(const AdKit::AdEvent& event);
