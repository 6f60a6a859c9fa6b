/*
 * Keeps playback time by arithmetic on the media clock and reports status, item changes and the
 * end of playback to observers. The position is a base plus the clock time since an anchor, so
 * nothing has to advance it. A main queue ticker only compares that position with the item's
 * duration.
 */
#include "Platform/Media/MoviePlayer.h"

#include <algorithm>
#include <cmath>

#include "Platform/Media/MainQueue.h"

namespace
{
constexpr int32_t kPlayerTimescale = 600;

template<class Observers>
void RemoveHandle(Observers& observers, int handle)
{
    observers.erase(std::remove_if(observers.begin(), observers.end(), [&](const auto& entry) { return entry.first == handle; }),
                    observers.end());
}
}

std::shared_ptr<PlayerItem> PlayerItem::CreateWithAsset(const std::shared_ptr<MovieAsset>& asset)
{
    if (asset == nullptr)
        return nullptr;
    std::shared_ptr<PlayerItem> item = std::make_shared<PlayerItem>();
    item->m_Asset = asset;
    std::weak_ptr<PlayerItem> weak = item;
    // Posting leaves the status unknown until the queue runs, so observers added right after
    // creation still hear the change. The weak pointer lets the item be dropped before then.
    MediaMainQueue::Get().Post([weak]() {
        if (std::shared_ptr<PlayerItem> self = weak.lock())
        {
            if (!self->m_Asset->IsPlayable())
                self->m_Error = "The item cannot be played";
            self->SetStatus(self->m_Asset->IsPlayable() ? kPlayerItemReadyToPlay : kPlayerItemFailed);
        }
    });
    return item;
}

void PlayerItem::SetStatus(PlayerItemStatus status)
{
    m_Status = status;
    // Iterates over a copy, since an observer may add or remove entries while it is called; one
    // removed during the pass is still called in it.
    const auto observers = m_StatusObservers;
    for (const auto& entry : observers)
        entry.second(status);
}

int PlayerItem::AddStatusObserver(StatusObserver observer, bool initial)
{
    if (initial)
        observer(m_Status);
    // Status and end observers share one handle counter, but a handle is found only in the list it
    // was added to.
    m_StatusObservers.emplace_back(m_NextHandle, std::move(observer));
    return m_NextHandle++;
}

void PlayerItem::RemoveStatusObserver(int handle)
{
    RemoveHandle(m_StatusObservers, handle);
}

int PlayerItem::AddEndObserver(EndObserver observer)
{
    m_EndObservers.emplace_back(m_NextHandle, std::move(observer));
    return m_NextHandle++;
}

void PlayerItem::RemoveEndObserver(int handle)
{
    RemoveHandle(m_EndObservers, handle);
}

void PlayerItem::PostDidPlayToEnd()
{
    const auto observers = m_EndObservers;
    for (const auto& entry : observers)
        entry.second();
}

MoviePlayer::MoviePlayer(std::shared_ptr<PlayerItem> item) : m_Item(std::move(item))
{
    // The ticker holds a bare this pointer, so the destructor must remove it.
    m_Ticker = MediaMainQueue::Get().AddTicker([this]() { CheckEnd(); });
}

MoviePlayer::~MoviePlayer()
{
    MediaMainQueue::Get().RemoveTicker(m_Ticker);
}

void MoviePlayer::ReplaceCurrentItem(std::shared_ptr<PlayerItem> item)
{
    m_Item = std::move(item);
    // With a rate of 0 the old anchor has no effect. The reset comes before the observers are
    // told, so one of them may start playback from its callback.
    m_Rate = 0.0f;
    m_BaseSeconds = 0.0;
    m_EndPosted = false;
    NotifyItemObservers();
}

int MoviePlayer::AddCurrentItemObserver(ItemObserver observer, bool initial)
{
    if (initial)
        observer(m_Item);
    m_ItemObservers.emplace_back(m_NextHandle, std::move(observer));
    return m_NextHandle++;
}

void MoviePlayer::RemoveCurrentItemObserver(int handle)
{
    RemoveHandle(m_ItemObservers, handle);
}

void MoviePlayer::NotifyItemObservers()
{
    const auto observers = m_ItemObservers;
    for (const auto& entry : observers)
        entry.second(m_Item);
}

double MoviePlayer::CurrentSeconds() const
{
    // With a base of 2 s and an anchor 1.5 s ago, rate 1 gives 3.5 s; rate 0 leaves the base. An
    // invalid duration, as for a stream or an item not yet ready, sets no upper limit.
    double seconds = m_BaseSeconds + (MediaClockNow() - m_AnchorClock) * m_Rate;
    if (m_Item != nullptr && m_Item->Duration().IsValid())
        seconds = std::min(seconds, MediaTimeGetSeconds(m_Item->Duration()));
    return std::max(seconds, 0.0);
}

void MoviePlayer::Play()
{
    if (m_Rate != 0.0f)
        return;
    m_BaseSeconds = CurrentSeconds();
    m_AnchorClock = MediaClockNow();
    m_Rate = 1.0f;
}

void MoviePlayer::Pause()
{
    // The position must be taken before the anchor and rate change, because it is computed from
    // both.
    m_BaseSeconds = CurrentSeconds();
    m_AnchorClock = MediaClockNow();
    m_Rate = 0.0f;
}

void MoviePlayer::SeekToTime(const MediaTime& time)
{
    m_BaseSeconds = time.IsValid() ? std::max(MediaTimeGetSeconds(time), 0.0) : 0.0;
    m_AnchorClock = MediaClockNow();
    // Lets the end be reported again after a seek.
    m_EndPosted = false;
}

MediaTime MoviePlayer::CurrentTime() const
{
    return MediaTimeMakeWithSeconds(CurrentSeconds(), kPlayerTimescale);
}

void MoviePlayer::CheckEnd()
{
    if (m_Rate == 0.0f || m_EndPosted || m_Item == nullptr || !m_Item->Duration().IsValid())
        return;
    if (CurrentSeconds() < MediaTimeGetSeconds(m_Item->Duration()))
        return;
    Pause();
    // Set before the observers run: one that seeks back and plays clears the flag, and setting it
    // afterwards would suppress the next end.
    m_EndPosted = true;
    m_Item->PostDidPlayToEnd();
}
