#pragma once

#include "Runtime/Loading/Services/NetworkReachability.h"
#include "Runtime/Loading/Services/SystemLanguage.h"
#include "Runtime/Utilities/Seam.h"

// What the player calls in the application layer above it: the script events raised by the
// system, queued plug-in messages, the keyboard, the touch and sensor state, statistics, the
// display link's rate, the device's language and its network reachability. The application layer
// hands its implementation over at start-up; until then, and in programs without one, every call
// does nothing (and the device answers unknown language, no network). Main thread only.
class ApplicationLayerServices
{
public:
    virtual ~ApplicationLayerServices() = default;

    // Once per frame: the pending application events reach their managed handlers.
    virtual void FirePendingAppEvents() {}
    // Once per frame: queued plug-in messages reach their scripts.
    virtual void DrainSendMessageQueue() {}
    // Once per frame: at most one queued game-centre result (by default the engine's result queue).
    virtual void DeliverGameCenterCallback();
    // Before a level replaces the scene.
    virtual void HideKeyboard() {}
    virtual void ResetTouchesAndSensors() {}
    // Start-up: the hardware statistics, at most once per installation; shut-down releases the
    // request the start-up made, if any.
    virtual void SendHardwareStatistics() {}
    virtual void ReleaseHardwareStatistics() {}
    virtual void ApplyTargetFrameRate(int) {}
    // The device's first preferred language, kSystemLanguageUnknown when none matches.
    virtual SystemLanguage GetSystemLanguage() { return kSystemLanguageUnknown; }
    virtual NetworkReachability GetInternetReachability() { return kNotReachable; }
};
template<> Seam<ApplicationLayerServices> Seams::Slot<ApplicationLayerServices>;

// The services handed over (not owned), or the built-in ones that do nothing.
ApplicationLayerServices& GetApplicationLayerServices();
