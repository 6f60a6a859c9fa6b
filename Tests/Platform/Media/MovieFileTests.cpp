/*
 * Checks the path from a movie address to decoded pictures, one layer at a time: rational times,
 * the Y4M decoder, the asset that loads its values, the sequential reader and the reader that
 * answers by playback time. Inputs are flat-coloured movies or short damaged files written by the
 * fixtures, so a frame is recognised by its colour and its time. Asset tests that need a file's
 * loaded values start the load and then drain the main queue before they use them.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "MovieFixtures.h"
#include "Platform/Media/AssetReader.h"
#include "Platform/Media/MainQueue.h"
#include "Platform/Media/MediaTime.h"
#include "Platform/Media/MovieAsset.h"
#include "Platform/Media/MovieFrameReader.h"
#include "Platform/Media/Y4MReader.h"

namespace
{
// Takes one pixel in blue, green, red, alpha order. Colours may be off by 2 because they were
// rounded to bytes once as YUV and again on the way back; alpha is not part of the movie and must
// be exactly 255.
void ExpectPixelNear(const uint8_t* bgra, FixtureColor expected)
{
    EXPECT_NEAR(expected.b, bgra[0], 2);
    EXPECT_NEAR(expected.g, bgra[1], 2);
    EXPECT_NEAR(expected.r, bgra[2], 2);
    EXPECT_EQ(255, bgra[3]);
}
}

TEST(MediaTimeTests, ComparesExactRationalValues)
{
    // Values cannot be compared without their timescales: 210/600 is 0.35 and sorts below 4/10,
    // although 210 is the larger value. An invalid time sorts before zero and equals another
    // invalid one, so the order covers invalid times too.
    struct Case
    {
        MediaTime a, b;
        int expected;
    } cases[] = {
        {MediaTimeMake(1, 10), MediaTimeMake(60, 600), 0},
        {MediaTimeMake(210, 600), MediaTimeMake(4, 10), -1},
        {MediaTimeMake(4, 10), MediaTimeMake(210, 600), 1},
        {MediaTimeInvalid(), MediaTimeZero(), -1},
        {MediaTimeInvalid(), MediaTimeInvalid(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, MediaTimeCompare(c.a, c.b)) << c.a.value << "/" << c.a.timescale;
    // 0.35 s at 600 units a second is 210 units.
    EXPECT_EQ(MediaTimeMake(210, 600), MediaTimeMakeWithSeconds(0.35, 600));
    // A timescale of zero would mean a division by zero, so such a time counts as invalid.
    EXPECT_FALSE(MediaTimeMake(1, 0).IsValid());
    EXPECT_EQ(MediaTimeMake(5, 10), MediaTimeAdd(MediaTimeMake(2, 10), MediaTimeMake(3, 10)));
}

TEST(Y4MReaderTests, DecodesBothChromaLayoutsToBGRA)
{
    const Y4MChroma layouts[] = {kY4MChroma420, kY4MChroma444};
    for (Y4MChroma chroma : layouts)
    {
        // At 6 x 4 a 4:4:4 frame has three planes of 24 bytes, 72 in all, while a 4:2:0 frame has
        // 24 + 6 + 6 = 36. A wrong plane size would therefore also misplace the frames after the
        // first.
        const std::string path = WriteFixtureMovie(chroma == kY4MChroma444 ? "c444.y4m" : "c420.y4m", 6, 4, 3, 10, 1, chroma);
        Y4MReader reader;
        ASSERT_TRUE(reader.Open(path));
        EXPECT_EQ(6, reader.Header().width);
        EXPECT_EQ(4, reader.Header().height);
        EXPECT_EQ(chroma, reader.Header().chroma);
        ASSERT_EQ(3, reader.FrameCount());
        for (int frame = 0; frame < 3; ++frame)
        {
            PixelBufferRef image = reader.ReadFrame(frame);
            ASSERT_NE(nullptr, image);
            ExpectPixelNear(image->Row(0), FixtureFrameColor(frame));
            // The last pixel of the last row: column 5 at 4 bytes a pixel. Together with the first
            // pixel it shows a wrong row stride or a conversion that stops early.
            ExpectPixelNear(image->Row(3) + 5 * 4, FixtureFrameColor(frame));
        }
        // Indexes run from 0 to FrameCount() - 1; the first one past the end gives null.
        EXPECT_EQ(nullptr, reader.ReadFrame(3));
    }
}

TEST(Y4MReaderTests, ConvertsWithFullRangeBT601)
{
    // Luma 0 and 255 must reach pure black and white, which holds only for full range. In the red
    // row, r = 76 + 1.402 * (255 - 128) = 254.05, and b = 76 + 1.772 * (85 - 128) = -0.2, which
    // has to be clamped to 0 and not wrap to 255.
    struct Case
    {
        uint8_t y, u, v;
        uint8_t b, g, r;
    } cases[] = {
        {0, 128, 128, 0, 0, 0},
        {255, 128, 128, 255, 255, 255},
        {76, 85, 255, 0, 0, 254},
        {150, 44, 21, 1, 255, 0},
    };
    for (const Case& c : cases)
    {
        uint8_t bgra[4];
        ConvertYUVToBGRA(c.y, c.u, c.v, bgra);
        EXPECT_NEAR(c.b, bgra[0], 1);
        EXPECT_NEAR(c.g, bgra[1], 1);
        EXPECT_NEAR(c.r, bgra[2], 1);
        EXPECT_EQ(255, bgra[3]);
    }
}

TEST(Y4MReaderTests, RefusesDamagedFilesWithAnError)
{
    // One whole 2 x 2 frame in 4:4:4, 12 bytes, so that each case below is wrong in one respect
    // only; "cut.y4m" has 11 of them.
    const std::string frame(2 * 2 * 3, 'x');
    const struct Case
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"magic.y4m", "YUV4MPEG1 W2 H2 F10:1 C444\nFRAME\n" + frame},
        {"width.y4m", "YUV4MPEG2 W0 H2 F10:1 C444\nFRAME\n" + frame},
        {"rate.y4m", "YUV4MPEG2 W2 H2 F10:0 C444\nFRAME\n" + frame},
        {"chroma.y4m", "YUV4MPEG2 W2 H2 F10:1 C422\nFRAME\n" + frame},
        {"cut.y4m", "YUV4MPEG2 W2 H2 F10:1 C444\nFRAME\n" + frame.substr(1)},
        {"marker.y4m", "YUV4MPEG2 W2 H2 F10:1 C444\nFRAMEX\n" + frame},
        {"noline.y4m", "YUV4MPEG2 W2 H2 F10:1 C444"},
    };
    for (const Case& c : cases)
    {
        // A capture for each case, so that the message of an earlier file cannot satisfy the check
        // for this one.
        LogCapture capture;
        Y4MReader reader;
        EXPECT_FALSE(reader.Open(WriteFixtureBytes(c.name, c.bytes))) << c.name;
        EXPECT_TRUE(capture.Contains("cannot be read")) << c.name;
        EXPECT_EQ(0, reader.FrameCount());
    }
    // A directory is refused with a message of its own, different from that of a damaged file.
    LogCapture capture;
    Y4MReader directory;
    EXPECT_FALSE(directory.Open(FixtureDirectory()));
    EXPECT_TRUE(capture.Contains("not a regular file"));
}

TEST(AssetReaderTests, GivesEveryFrameWithItsTimeThenCompletes)
{
    const std::string path = WriteFixtureMovie("reader.y4m", 4, 2, 10, 10, 1, kY4MChroma420);
    std::shared_ptr<MovieAsset> asset = MovieAsset::CreateWithURL(MediaURLWithFilePath(path));
    bool loaded = false;
    asset->LoadValuesAsynchronously({"tracks", "playable"}, [&]() { loaded = true; });
    // The completion callback never runs inside the call that starts the load; it waits for the
    // main queue to be drained.
    EXPECT_FALSE(loaded);
    MediaMainQueue::Get().Drain();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(kMediaKeyLoaded, asset->StatusOfValue("tracks", nullptr));
    EXPECT_TRUE(asset->IsPlayable());
    ASSERT_EQ(1u, asset->VideoTracks().size());
    EXPECT_EQ(4.0f, asset->VideoTracks()[0].naturalWidth);
    // 10 frames at 10 frames a second.
    EXPECT_DOUBLE_EQ(1.0, MediaTimeGetSeconds(asset->Duration()));

    std::string error;
    std::unique_ptr<AssetReader> reader = AssetReader::Create(asset, &error);
    ASSERT_NE(nullptr, reader);
    // The range and the output are set before StartReading; samples are copied only after it.
    reader->SetTimeRange(MediaTimeZero(), asset->Duration());
    ASSERT_TRUE(reader->CanAddVideoOutput());
    reader->AddVideoOutput();
    ASSERT_TRUE(reader->StartReading());
    for (int frame = 0; frame < 10; ++frame)
    {
        SampleBuffer sample;
        ASSERT_TRUE(reader->CopyNextSampleBuffer(sample));
        EXPECT_EQ(MediaTimeMake(frame, 10), sample.presentationTime);
        ExpectPixelNear(sample.image->Row(1), FixtureFrameColor(frame));
    }
    SampleBuffer end;
    // A false result alone does not say why there is no sample; the Completed status tells the end
    // of the movie from a failure.
    EXPECT_FALSE(reader->CopyNextSampleBuffer(end));
    EXPECT_EQ(kAssetReaderCompleted, reader->Status());
}

// The frame shown at a time of playback: the last one that began by then, read forward; a time
// before it reads the movie again from its start, and the last frame stays after the end.
TEST(MovieFrameReaderTests, GivesTheFrameShownAtEachTimeAndTellsWhenItChanges)
{
    const std::string path = WriteFixtureMovie("shown.y4m", 4, 2, 3, 10, 1, kY4MChroma420);
    std::shared_ptr<MovieAsset> asset = MovieAsset::CreateWithURL(MediaURLWithFilePath(path));
    asset->LoadValuesAsynchronously({"tracks", "playable"}, []() {});
    MediaMainQueue::Get().Drain();
    MovieFrameReader frames(asset);
    // The cases share one reader and depend on their order, since `changed` is relative to the
    // frame given before. Frames begin at 0, 0.1 and 0.2 s: 0.199 s becomes 119/600 and still
    // shows frame 1, while 0.2 s is exactly 120/600 and shows frame 2. The step from 5.0 back to
    // 0.1 covers the backward case, and its repeat reports no change.
    struct Case
    {
        double seconds;
        int frame;
        bool changed;
    } cases[] = {{0.0, 0, true}, {0.05, 0, false}, {0.15, 1, true}, {0.199, 1, false}, {0.2, 2, true},
                 {5.0, 2, false}, {0.1, 1, true}, {0.1, 1, false}};
    for (const Case& c : cases)
    {
        bool changed = false;
        const SampleBuffer* const shown = frames.FrameAt(MediaTimeMakeWithSeconds(c.seconds, 600), changed);
        ASSERT_NE(nullptr, shown) << c.seconds;
        EXPECT_EQ(MediaTimeMake(c.frame, 10), shown->presentationTime) << c.seconds;
        ExpectPixelNear(shown->image->Row(1), FixtureFrameColor(c.frame));
        EXPECT_EQ(c.changed, changed) << c.seconds;
    }
    bool changed = false;
    EXPECT_EQ(nullptr, MovieFrameReader(nullptr).FrameAt(MediaTimeZero(), changed)) << "no movie";
}

TEST(AssetReaderTests, StreamedAndUnreadableMoviesHaveNoReaderFrames)
{
    std::shared_ptr<MovieAsset> stream = MovieAsset::CreateWithURL(MediaURLWithString("http://127.0.0.1:1/movie.y4m"));
    stream->LoadValuesAsynchronously({"playable"}, []() {});
    // A streamed movie counts as playable without a drain, but it has no valid duration, and a
    // reader for it is refused with an error text.
    EXPECT_TRUE(stream->IsPlayable());
    EXPECT_FALSE(stream->Duration().IsValid());
    std::string error;
    EXPECT_EQ(nullptr, AssetReader::Create(stream, &error));
    EXPECT_FALSE(error.empty());

    LogCapture capture;
    std::shared_ptr<MovieAsset> broken =
        MovieAsset::CreateWithURL(MediaURLWithFilePath(WriteFixtureBytes("broken.y4m", "not a movie\n")));
    broken->LoadValuesAsynchronously({"playable"}, []() {});
    // The file's failure is judged only after the queue has run, so the result is that of the
    // finished load.
    MediaMainQueue::Get().Drain();
    EXPECT_FALSE(broken->IsPlayable());
    // An empty URL gives no asset at all, unlike a broken file, which gives one that is not
    // playable.
    EXPECT_EQ(nullptr, MovieAsset::CreateWithURL(MediaURL()));
}

TEST(MediaURLTests, SplitsSchemesAndFilePaths)
{
    struct Case
    {
        const char* text;
        const char* scheme;
        const char* path;
    } cases[] = {
        {"http://host/a.y4m", "http", "http://host/a.y4m"},
        {"HTTPS://host/a.y4m", "https", "HTTPS://host/a.y4m"},
        {"file:///data/a.y4m", "file", "/data/a.y4m"},
        {"no scheme", "", ""},
    };
    for (const Case& c : cases)
    {
        const MediaURL url = MediaURLWithString(c.text);
        EXPECT_EQ(c.scheme, url.scheme) << c.text;
        EXPECT_EQ(c.path, url.path) << c.text;
    }
}
