#pragma once

#include <string_view>
#include <vector>

#include "Platform/AdKit/AdService.h"

// The first interstitial network: interstitials cached ahead per location (placement name) and
// shown on request. Its events go to the receiver named at initialisation:
// "InterstitialCached"(location) once a requested interstitial is cached,
// "InterstitialClosed"(location) when a shown one leaves the screen, and
// "InterstitialRecache"(location) when a location's interstitial must be requested again.
namespace AdKit
{
class CachedNetwork
{
public:
    static constexpr const char* kCachedMessage = "InterstitialCached";
    static constexpr const char* kClosedMessage = "InterstitialClosed";
    static constexpr const char* kRecacheMessage = "InterstitialRecache";

    explicit CachedNetwork(AdService& service);
    ~CachedNetwork();
    CachedNetwork(const CachedNetwork&) = delete;
    CachedNetwork& operator=(const CachedNetwork&) = delete;

    // Both credentials must be given (the network keeps neither); false and no change otherwise.
    // A second initialisation only names the receiver again.
    bool Initialize(std::string_view appId, std::string_view signature, std::string_view receiver);
    bool IsInitialized() const { return m_Initialized; }

    // Nothing before initialisation or while the location is being cached; a location cached
    // already is reported cached again at once.
    void CacheInterstitial(std::string_view location);
    // A cached interstitial covers the screen until the show time has passed, then closes; the
    // location is no longer cached. Without one (or while another shows) the network asks for the
    // location to be requested again.
    void ShowInterstitial(std::string_view location);
    bool HasCachedInterstitial(std::string_view location) const;
    bool IsShowing() const { return m_Showing; }

private:
    enum State
    {
        kIdle,
        kCaching,
        kCached
    };
    struct Location
    {
        AdString name;
        State state;
        AdService::TaskId pending;
    };

    Location* Find(std::string_view location);
    const Location* Find(std::string_view location) const;

    AdService& m_Service;
    AdString m_Receiver;
    bool m_Initialized = false;
    bool m_Showing = false;
    AdService::TaskId m_Closing = 0;
    std::vector<Location, stl_allocator<Location, kMemNetwork>> m_Locations;
};
}
