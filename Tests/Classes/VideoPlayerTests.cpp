#include <gtest/gtest.h>

#include "Classes/Movies/VideoPlayer.h"
#include "Platform/Media/TextureReadBack.h"
#include "Platform/GLContext/HeadlessGLContext.h"
#include "Platform/Media/MainQueue.h"
#include "Platform/Media/MovieFixtures.h"
#include "Runtime/Textures/VideoTextureCacheHelpers.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
struct CountingDelegate : VideoPlayerDelegate
{
    void onPlayerReady() override { ++ready; }
    void onPlayerDidFinishPlayingVideo() override { ++finished; }
    int ready = 0;
    int finished = 0;
};

// A player over a 10-frame, 10 fps movie on a clock the test moves; both texture paths.
class VideoPlayerTests : public ::testing::TestWithParam<bool>, public IMediaClock
{
protected:
    double GetRealtime() override { return m_Now; }
    void SetUp() override
    {
        ASSERT_TRUE(m_GL.Create(4, 4));
        SetVideoTextureCacheSupported(GetParam());
        Seams::Set<IMediaClock>(this);
        m_Player.delegate = &m_Delegate;
    }
    void TearDown() override
    {
        m_Player.unloadPlayer();
        MediaMainQueue::Get().Drain();
        Seams::Set<IMediaClock>(nullptr);
        SetVideoTextureCacheSupported(true);
    }

    void Drain()
    {
        MediaMainQueue::Get().Drain();
        MediaMainQueue::Get().Drain();
    }

    void LoadMovie()
    {
        const std::string path = WriteFixtureMovie("player.y4m", 4, 2, 10, 10, 1, kY4MChroma420);
        ASSERT_TRUE(m_Player.loadVideo(MediaURLWithFilePath(path)));
        Drain();
        ASSERT_TRUE(m_Player.readyToPlay());
    }

    static void ExpectShows(GLuint texture, int frame)
    {
        ASSERT_NE(0u, texture);
        const std::vector<uint8_t> pixels = ReadBackTexture(texture, 4, 2);
        const FixtureColor expected = FixtureFrameColor(frame);
        EXPECT_NEAR(expected.r, pixels[0], 2);
        EXPECT_NEAR(expected.g, pixels[1], 2);
        EXPECT_NEAR(expected.b, pixels[2], 2);
    }

    HeadlessGLContext m_GL;
    double m_Now = 50.0;
    CountingDelegate m_Delegate;
    VideoPlayer m_Player;
};
}

TEST_P(VideoPlayerTests, GetsReadyOnceBothObservationsReported)
{
    const std::string path = WriteFixtureMovie("ready.y4m", 4, 2, 10, 10, 1, kY4MChroma420);
    ASSERT_TRUE(m_Player.loadVideo(MediaURLWithFilePath(path)));
    EXPECT_FALSE(m_Player.readyToPlay());
    MediaMainQueue::Get().Drain();
    EXPECT_EQ(0, m_Delegate.ready);
    MediaMainQueue::Get().Drain();
    EXPECT_EQ(1, m_Delegate.ready);
    EXPECT_TRUE(m_Player.readyToPlay());
    EXPECT_EQ(4.0f, m_Player.videoSize().width);
    EXPECT_FLOAT_EQ(1.0f, m_Player.durationSeconds());
    EXPECT_FALSE(m_Player.isPlaying());
    EXPECT_EQ(0u, m_Player.curFrameTexture());
}

TEST_P(VideoPlayerTests, DecodesForwardToTheFirstFrameAfterTheClock)
{
    LoadMovie();
    ASSERT_TRUE(m_Player.playToTexture());
    EXPECT_TRUE(m_Player.isPlaying());
    m_Now += 0.35;
    const GLuint shown = m_Player.curFrameTexture();
    ExpectShows(shown, 4);
    EXPECT_EQ(shown, m_Player.curFrameTexture());
    ExpectShows(shown, 4);

    m_Player.pause();
    EXPECT_FALSE(m_Player.isPlaying());
    m_Now += 3.0;
    m_Player.resume();
    m_Now += 0.2;
    ExpectShows(m_Player.curFrameTexture(), 6);

    m_Now += 0.5;
    Drain();
    EXPECT_EQ(1, m_Delegate.finished);
    // The reader's data runs out: the sampling textures go and no frame is left to show.
    EXPECT_EQ(0u, m_Player.curFrameTexture());
    EXPECT_EQ(0u, m_Player.curFrameTexture());
}

TEST_P(VideoPlayerTests, SeekingMovesTheClockAndTheFrameTimes)
{
    LoadMovie();
    ASSERT_TRUE(m_Player.playToTexture());
    m_Player.seekTo(1.0f);
    m_Player.rewind();
    m_Now += 0.15;
    ExpectShows(m_Player.curFrameTexture(), 2);
}

INSTANTIATE_TEST_SUITE_P(TexturePaths, VideoPlayerTests, ::testing::Bool());

TEST(VideoPlayerErrorTests, UnplayableAndStreamedMoviesPrintTheirErrors)
{
    HeadlessGLContext gl;
    ASSERT_TRUE(gl.Create(4, 4));
    {
        VideoPlayer player;
        ::testing::internal::CaptureStdout();
        ASSERT_TRUE(player.loadVideo(MediaURLWithFilePath(WriteFixtureBytes("unplayable.y4m", "garbage\n"))));
        MediaMainQueue::Get().Drain();
        MediaMainQueue::Get().Drain();
        EXPECT_NE(std::string::npos, ::testing::internal::GetCapturedStdout().find("[prepareAsset]Error: Item cannot be played\n"));
        EXPECT_FALSE(player.readyToPlay());
        EXPECT_FALSE(player.playToTexture());
        EXPECT_FALSE(player.loadVideo(MediaURL()));
    }
    {
        VideoPlayer player;
        ASSERT_TRUE(player.loadVideo(MediaURLWithString("http://127.0.0.1:9/movie.y4m")));
        MediaMainQueue::Get().Drain();
        MediaMainQueue::Get().Drain();
        ASSERT_TRUE(player.readyToPlay());
        EXPECT_EQ(0.0f, player.durationSeconds());
        EXPECT_FALSE(VideoPlayer::CanPlayToTexture(MediaURLWithString("http://127.0.0.1:9/movie.y4m")));
        VideoPlayerView view(Rectf(0, 0, 4, 4));
        EXPECT_TRUE(player.playToView(&view));
        EXPECT_NE(nullptr, view.GetPlayer());
        ::testing::internal::CaptureStdout();
        EXPECT_TRUE(player.playToTexture());
        EXPECT_EQ("[prepareReader]Error: non-file url. no video to texture.\n", ::testing::internal::GetCapturedStdout());
        EXPECT_EQ(0u, player.curFrameTexture());
        view.SetPlayer(nullptr);
    }
}
