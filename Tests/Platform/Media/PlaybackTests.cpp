/*
 * Checks item status and player timing without real waiting. The fixture is itself the media
 * clock, so time passes only when a test changes m_Now, and observers are notified when the test
 * drains the main queue.
 */
#include <gtest/gtest.h>

#include "MovieFixtures.h"
#include "Platform/Media/MainQueue.h"
#include "Platform/Media/MoviePlayer.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
// Players run on a clock the test moves.
class PlaybackTests : public ::testing::Test, public IMediaClock
{
protected:
    double GetRealtime() override { return m_Now; }
    void SetUp() override
    {
        Seams::Set<IMediaClock>(this);
    }
    void TearDown() override
    {
        // Queued work runs while the clock is still installed; the clock is then removed because
        // the fixture is about to be destroyed.
        MediaMainQueue::Get().Drain();
        Seams::Set<IMediaClock>(nullptr);
    }

    std::shared_ptr<PlayerItem> LoadedItem(const std::string& name, int frames)
    {
        std::shared_ptr<MovieAsset> asset =
            MovieAsset::CreateWithURL(MediaURLWithFilePath(WriteFixtureMovie(name, 2, 2, frames, 10, 1, kY4MChroma444)));
        asset->LoadValuesAsynchronously({"tracks"}, []() {});
        // Finishes the asset's load before the item is made; the item's own change to ready is
        // still to come.
        MediaMainQueue::Get().Drain();
        return PlayerItem::CreateWithAsset(asset);
    }

    double m_Now = 100.0;
};
}

TEST_F(PlaybackTests, ItemStatusReachesObserversOnTheMainQueue)
{
    std::shared_ptr<PlayerItem> item = LoadedItem("status.y4m", 3);
    std::vector<PlayerItemStatus> seen;
    // With true the observer is also called at once with the current status, before any drain.
    item->AddStatusObserver([&](PlayerItemStatus status) { seen.push_back(status); }, true);
    EXPECT_EQ(std::vector<PlayerItemStatus>{kPlayerItemUnknown}, seen);
    MediaMainQueue::Get().Drain();
    EXPECT_EQ((std::vector<PlayerItemStatus>{kPlayerItemUnknown, kPlayerItemReadyToPlay}), seen);
    EXPECT_DOUBLE_EQ(0.3, MediaTimeGetSeconds(item->Duration()));
}

TEST_F(PlaybackTests, ClockRunsWhilePlayingAndEndsOnceAtTheDuration)
{
    std::shared_ptr<PlayerItem> item = LoadedItem("clock.y4m", 10);
    MediaMainQueue::Get().Drain();
    MoviePlayer player(item);
    int ends = 0;
    item->AddEndObserver([&]() { ++ends; });
    player.Play();
    m_Now += 0.35;
    // 0.35 s of clock time at 600 units a second.
    EXPECT_EQ(MediaTimeMake(210, 600), player.CurrentTime());
    player.Pause();
    m_Now += 5.0;
    EXPECT_EQ(MediaTimeMake(210, 600), player.CurrentTime());
    // From 0.9 s, 0.05 s more stays short of the 1 s duration; the next 0.5 s would reach 1.45 s,
    // so the time is held at 600/600.
    player.SeekToTime(MediaTimeMake(9, 10));
    player.Play();
    m_Now += 0.05;
    MediaMainQueue::Get().Drain();
    EXPECT_EQ(0, ends);
    m_Now += 0.5;
    MediaMainQueue::Get().Drain();
    // A second drain shows that the end is not reported again.
    MediaMainQueue::Get().Drain();
    EXPECT_EQ(1, ends);
    EXPECT_EQ(0.0f, player.Rate());
    EXPECT_EQ(MediaTimeMake(600, 600), player.CurrentTime());
}
