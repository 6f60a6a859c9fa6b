#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Media/MediaTime.h"
#include "Platform/Media/MovieAsset.h"

enum PlayerItemStatus
{
    kPlayerItemUnknown = 0,
    kPlayerItemReadyToPlay = 1,
    kPlayerItemFailed = 2
};

// One movie as a player sees it: its status, reported to observers on the media main queue,
// and the end-of-playback notification.
class PlayerItem
{
public:
    typedef std::function<void(PlayerItemStatus)> StatusObserver;
    typedef std::function<void()> EndObserver;

    // The status turns ready (or failed, for an asset that cannot play) on the main queue.
    static std::shared_ptr<PlayerItem> CreateWithAsset(const std::shared_ptr<MovieAsset>& asset);

    const std::shared_ptr<MovieAsset>& Asset() const { return m_Asset; }
    PlayerItemStatus Status() const { return m_Status; }
    const std::string& Error() const { return m_Error; }
    MediaTime Duration() const { return m_Status == kPlayerItemReadyToPlay ? m_Asset->Duration() : MediaTimeInvalid(); }

    // With `initial` the observer hears the current status at once. Returns the removal handle.
    int AddStatusObserver(StatusObserver observer, bool initial);
    void RemoveStatusObserver(int handle);
    int AddEndObserver(EndObserver observer);
    void RemoveEndObserver(int handle);

    void PostDidPlayToEnd();

private:
    void SetStatus(PlayerItemStatus status);

    std::shared_ptr<MovieAsset> m_Asset;
    PlayerItemStatus m_Status = kPlayerItemUnknown;
    std::string m_Error;
    int m_NextHandle = 1;
    std::vector<std::pair<int, StatusObserver>> m_StatusObservers;
    std::vector<std::pair<int, EndObserver>> m_EndObservers;
};

// Plays one item on the media clock: its current time runs at the rate from where it was
// started or sought, and stops at the item's duration, which posts the item's end notification
// once. Main thread only.
class MoviePlayer
{
public:
    typedef std::function<void(const std::shared_ptr<PlayerItem>&)> ItemObserver;

    explicit MoviePlayer(std::shared_ptr<PlayerItem> item);
    ~MoviePlayer();
    MoviePlayer(const MoviePlayer&) = delete;
    MoviePlayer& operator=(const MoviePlayer&) = delete;

    const std::shared_ptr<PlayerItem>& CurrentItem() const { return m_Item; }
    void ReplaceCurrentItem(std::shared_ptr<PlayerItem> item);
    int AddCurrentItemObserver(ItemObserver observer, bool initial);
    void RemoveCurrentItemObserver(int handle);

    void Play();
    void Pause();
    float Rate() const { return m_Rate; }
    void SeekToTime(const MediaTime& time);
    // Never past the item's duration; on a timescale of 600.
    MediaTime CurrentTime() const;

private:
    double CurrentSeconds() const;
    void CheckEnd();
    void NotifyItemObservers();

    std::shared_ptr<PlayerItem> m_Item;
    float m_Rate = 0.0f;
    double m_BaseSeconds = 0.0;
    double m_AnchorClock = 0.0;
    bool m_EndPosted = false;
    int m_Ticker = 0;
    int m_NextHandle = 1;
    std::vector<std::pair<int, ItemObserver>> m_ItemObservers;
};
