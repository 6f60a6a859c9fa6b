/*
 * Checks how a state's time becomes a clip time and how streamed, dense and constant curves are
 * sampled at it. Streamed values are compared with a slow reference that rescans all frames, while
 * the sampler keeps a key cache and a read position in the playback and moves them forward.
 * Several tests therefore depend on the order of their calls: going back in time, repeating a time
 * or passing a time that is not finite each exercises that kept state. The others cover truncated
 * streams, times outside the dense frames and single-curve sampling.
 */
#include <gtest/gtest.h>

#include <limits>

#include <cfloat>
#include <vector>

#include "ClipFixtures.h"
#include "Runtime/Animation/Eval/Clip/ClipSampling.h"
#include "TestAllocators.h"

namespace
{
using namespace velmoro;
using test::ClipFixture;
using test::PlaybackFixture;
using test::StreamFrame;

TEST(ClipTime, MapsStateTimeToClipTime)
{
    // The incoming time is normalized and then mapped to start + u·(stop - start): 1.25 wraps to
    // 0.25, and 1 + 0.25·2 = 1.5. Wrapping keeps the sign, so 0.25 with an offset of -0.5 stays at
    // -0.25 and lands at 0.5, before the clip's start. Reverse applies after wrapping: 1.25
    // becomes 0.25, then 0.75.
    const struct
    {
        const char* what;
        float t, start, stop, cycleOffset;
        bool loop, reverse;
        float u, time;
    } cases[] = {
        {"looping wraps", 1.25f, 1.0f, 3.0f, 0.0f, true, false, 0.25f, 1.5f},
        {"not looping clamps above", 1.25f, 1.0f, 3.0f, 0.0f, false, false, 1.0f, 3.0f},
        {"not looping clamps below", -0.5f, 1.0f, 3.0f, 0.0f, false, false, 0.0f, 1.0f},
        {"looping keeps a negative fraction", 0.25f, 1.0f, 3.0f, -0.5f, true, false, -0.25f, 0.5f},
        {"the cycle offset loops", 0.25f, 0.0f, 1.0f, 0.5f, true, false, 0.75f, 0.75f},
        {"no cycle offset without loop", 0.25f, 0.0f, 1.0f, 0.5f, false, false, 0.25f, 0.25f},
        {"reverse", 0.25f, 0.0f, 1.0f, 0.0f, false, true, 0.75f, 0.75f},
        {"reverse looping", 1.25f, 0.0f, 2.0f, 0.0f, true, true, 0.75f, 1.5f},
    };
    for (const auto& c : cases)
    {
        const ClipTimeResult result = ClipTime(c.t, c.start, c.stop, c.cycleOffset, c.loop, c.reverse);
        EXPECT_FLOAT_EQ(result.normalizedTime, c.u) << c.what;
        EXPECT_FLOAT_EQ(result.time, c.time) << c.what;
    }
}

// Five streamed curves (four at a time, then one alone) with keys at 0, 0.25 and 0.5 s and the
// closing frame at 10 s.
std::vector<StreamFrame> FiveCurveFrames()
{
    std::vector<StreamFrame> frames(4);
    frames[0].time = 0.0f;
    // Every curve gets a key at time 0, with coefficients that differ between curves so that a
    // mixed-up lane shows in the result.
    for (uint32_t curve = 0; curve < 5; ++curve)
        frames[0].keys.push_back({curve, {0.5f * curve, -1.25f, 2.0f + curve, 0.1f * curve}});
    // Later frames key only some curves: 1 and 4 here, then 0, 2 and 4. Curve 3 runs on its first
    // key throughout, so the sampler has to keep cached keys of different ages side by side.
    frames[1] = {0.25f, {{1, {3.0f, 0.0f, 1.0f, 7.0f}}, {4, {0.0f, 1.5f, 0.0f, -2.0f}}}};
    frames[2] = {0.5f, {{0, {1.0f, 1.0f, 1.0f, 1.0f}}, {2, {-0.75f, 0.25f, 0.5f, 4.0f}}, {4, {2.0f, 0.0f, 0.0f, 9.0f}}}};
    frames[3] = {10.0f, {}};
    return frames;
}

// The streamed value of every curve at `time`, one curve at a time from the frames.
std::vector<float> ExpectedStreamed(const std::vector<StreamFrame>& frames, uint32_t curveCount, float time)
{
    // Curves that have no key yet stay at zero.
    std::vector<float> values(curveCount, 0.0f);
    for (uint32_t curve = 0; curve < curveCount; ++curve)
    {
        for (const StreamFrame& frame : frames)
        {
            // Frames have to be in ascending time order, as the scan stops at the first later one.
            // A frame exactly at the time still counts.
            if (frame.time > time)
                break;
            for (const test::StreamKey& key : frame.keys)
            {
                if (key.curve != curve)
                    continue;
                const float d = time - frame.time;
                // Later keys overwrite earlier ones, so the last one at or before the time wins.
                // For curve 1 at 0.3 that is the key at 0.25, and d = 0.05 gives 3·0.05³ + 0.05 +
                // 7 = 7.050375. The tests compare for equality, so regrouping this arithmetic
                // could break them by a rounding step.
                values[curve] = ((key.c[0] * d + key.c[1]) * d + key.c[2]) * d + key.c[3];
            }
        }
    }
    return values;
}

std::vector<float> Sample(const Clip& clip, float time, ClipPlayback& playback)
{
    // The value -99 marks entries that the sampler did not write, which would otherwise pass for a
    // sampled zero.
    std::vector<float> buffer(ClipCurveCount(clip), -99.0f);
    SampleClip(clip, time, playback, buffer.data());
    return buffer;
}

TEST(ClipSampling, StreamedCurvesMatchTheCubicOfTheirLastKeyExactly)
{
    test::CountingAllocator allocator;
    ClipFixture fixture(allocator);
    const std::vector<StreamFrame> frames = FiveCurveFrames();
    fixture.SetStream(5, test::StreamWords(frames));
    // One playback is used for all the times, so each step continues from the keys cached by the
    // step before.
    PlaybackFixture playback(fixture.clip());
    // Forward through every frame, including times exactly at a frame.
    for (float time : {0.0f, 0.1f, 0.25f, 0.3f, 0.5f, 0.75f, 9.5f})
        EXPECT_EQ(Sample(fixture.clip(), time, playback.playback), ExpectedStreamed(frames, 5, time)) << time;
}

TEST(ClipSampling, AnEarlierTimeRestartsTheStream)
{
    test::CountingAllocator allocator;
    ClipFixture fixture(allocator);
    fixture.SetStream(5, test::StreamWords(FiveCurveFrames()));
    PlaybackFixture backwards(fixture.clip());
    PlaybackFixture fresh(fixture.clip());
    // Moves the cache past the frames at 0.25 and 0.5. Without a restart, curve 1 at 0.2 would be
    // computed from its key at 0.25, which lies in the future.
    Sample(fixture.clip(), 0.5f, backwards.playback);
    EXPECT_EQ(Sample(fixture.clip(), 0.2f, backwards.playback), Sample(fixture.clip(), 0.2f, fresh.playback));
    EXPECT_EQ(backwards.playback.streamPosition, fresh.playback.streamPosition);
    EXPECT_EQ(backwards.playback.lastTime, 0.2f);
}

// A time that is not finite (a NaN speed, an infinite state time) reads no frame and leaves the
// cache where a later time reads from the start: afterwards it samples as a fresh playback.
TEST(ClipSampling, ATimeThatIsNotFiniteRestartsTheStream)
{
    test::CountingAllocator allocator;
    ClipFixture fixture(allocator);
    fixture.SetStream(5, test::StreamWords(FiveCurveFrames()));
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()})
    {
        PlaybackFixture played(fixture.clip());
        PlaybackFixture fresh(fixture.clip());
        Sample(fixture.clip(), 0.5f, played.playback);
        // Updates the cache directly, without sampling, so that the reset state itself can be
        // inspected.
        UpdateKeyCache(fixture.clip(), played.playback, bad);
        EXPECT_EQ(played.playback.streamPosition, 0u) << bad;
        // With the last time at minus infinity, any finite time counts as later and reading
        // resumes from word 0. A stored NaN would fail every comparison instead.
        EXPECT_EQ(played.playback.lastTime, -std::numeric_limits<float>::infinity()) << bad;
        EXPECT_EQ(Sample(fixture.clip(), 0.2f, played.playback), Sample(fixture.clip(), 0.2f, fresh.playback)) << bad;
        // A second, later time shows that the playback also advances normally after the restart.
        EXPECT_EQ(Sample(fixture.clip(), 0.75f, played.playback), Sample(fixture.clip(), 0.75f, fresh.playback)) << bad;
    }
}

TEST(ClipSampling, TheSameTimeTwiceReadsNothing)
{
    test::CountingAllocator allocator;
    ClipFixture fixture(allocator);
    fixture.SetStream(5, test::StreamWords(FiveCurveFrames()));
    PlaybackFixture playback(fixture.clip());
    const std::vector<float> first = Sample(fixture.clip(), 0.25f, playback.playback);
    const uint32_t position = playback.playback.streamPosition;
    // Word 0 is frame 0's time: moving it would change every curve keyed there if it were read again.
    fixture.clip().m_StreamedClip.data[0] = test::FloatWord(-1.0f);
    // At 0.25 curves 0, 2 and 3 still run on frame 0's keys. Read again with that frame at -1,
    // they would be evaluated at d = 1.25 instead of 0.25.
    EXPECT_EQ(Sample(fixture.clip(), 0.25f, playback.playback), first);
    EXPECT_EQ(playback.playback.streamPosition, position);
}

TEST(ClipSampling, TheStreamReaderStaysInsideTheStream)
{
    const std::vector<StreamFrame> frames = FiveCurveFrames();
    const std::vector<uint32_t> words = test::StreamWords(frames);
    // Frame 0 has a two-word header and five keys of five words, 27 in all. Frame 1 adds 2 + 10
    // and ends at word 39.
    const uint32_t firstFrameWords = 2 + 5 * 5;
    const uint32_t secondFrameEnd = firstFrameWords + 2 + 2 * 5;
    // A frame is taken whole or not at all. With 38 or 28 words the second frame is incomplete, so
    // the sample at 0.3 still uses frame 0. With exactly 39 it is complete and its keys at 0.25
    // apply, although no frame follows.
    const struct
    {
        const char* what;
        uint32_t dataSize;
        float time;
        float lastReadFrameTime; // the time of the last frame whose keys are expected
    } cases[] = {
        {"cut inside the second frame's keys", secondFrameEnd - 1, 0.3f, 0.0f},
        {"cut inside the second frame's header", firstFrameWords + 1, 0.3f, 0.0f},
        {"no closing frame, past the last", secondFrameEnd, 0.3f, 0.25f},
        {"whole stream, past the closing frame", uint32_t(words.size()), 20.0f, 10.0f},
    };
    for (const auto& c : cases)
    {
        test::CountingAllocator allocator;
        ClipFixture fixture(allocator);
        fixture.SetStream(5, words);
        // Only the stated size shrinks. The array still holds all the words, so a reader that ran
        // past the end would pick up the real next key and show it in the values.
        fixture.clip().m_StreamedClip.dataSize = c.dataSize;
        PlaybackFixture playback(fixture.clip());
        std::vector<StreamFrame> read;
        for (const StreamFrame& frame : frames)
            if (frame.time <= c.lastReadFrameTime)
                read.push_back(frame);
        EXPECT_EQ(Sample(fixture.clip(), c.time, playback.playback), ExpectedStreamed(read, 5, c.time)) << c.what;
        // The position counts bytes while the size counts words, hence the factor of 4.
        EXPECT_LE(playback.playback.streamPosition, c.dataSize * 4u) << c.what;
    }
}

TEST(ClipSampling, ACurveWithoutAKeyYetSamplesZero)
{
    test::CountingAllocator allocator;
    ClipFixture fixture(allocator);
    fixture.SetStream(2, test::StreamWords({{0.5f, {{0, {1.0f, 1.0f, 1.0f, 1.0f}}, {1, {0, 0, 0, 3.0f}}}}, {10.0f, {}}}));
    PlaybackFixture playback(fixture.clip());
    // The first frame lies at 0.5, so nothing has been read at 0.25 and the zeroed cache evaluates
    // to 0. At 0.5 itself d is 0 and only the last coefficients remain, 1 and 3.
    EXPECT_EQ(Sample(fixture.clip(), 0.25f, playback.playback), (std::vector<float>{0.0f, 0.0f}));
    EXPECT_EQ(Sample(fixture.clip(), 0.5f, playback.playback), (std::vector<float>{1.0f, 3.0f}));
}

TEST(ClipSampling, DenseCurvesInterpolateAndHoldTheirEnds)
{
    test::CountingAllocator allocator;
    ClipFixture fixture(allocator);
    // Two curves, three frames a quarter second apart from 1 s.
    fixture.SetDense(2, 4.0f, 1.0f, {0.0f, 10.0f, 1.0f, 20.0f, 3.0f, 40.0f});
    PlaybackFixture playback(fixture.clip());
    // The position in frames is (time - 1)·4. Time 1.375 gives 1.5, halfway between frames 1 and
    // 2, so (1 + 3)/2 = 2. Less than one interval before the start the first segment is extended:
    // -0.5 gives -0.5 and 5. From a full interval before it, frame 0 is held.
    const struct
    {
        const char* what;
        float time;
        float a, b;
    } cases[] = {
        {"on frame 0", 1.0f, 0.0f, 10.0f},
        {"between frames 0 and 1", 1.125f, 0.5f, 15.0f},
        {"between frames 1 and 2", 1.375f, 2.0f, 30.0f},
        {"on the last frame", 1.5f, 3.0f, 40.0f},
        {"past the last frame", 7.3f, 3.0f, 40.0f},
        {"half an interval before frame 0", 0.875f, -0.5f, 5.0f},
        {"one interval before frame 0", 0.75f, 0.0f, 10.0f},
        {"long before frame 0", -3.0f, 0.0f, 10.0f},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Sample(fixture.clip(), c.time, playback.playback), (std::vector<float>{c.a, c.b})) << c.what;
}

TEST(ClipSampling, DenseCurvesWithoutFramesGiveZero)
{
    test::CountingAllocator allocator;
    ClipFixture fixture(allocator);
    fixture.SetDense(2, 4.0f, 0.0f, {});
    fixture.clip().m_DenseClip.m_CurveCount = 2;
    PlaybackFixture playback(fixture.clip());
    // The zeros have to be written, since the buffer starts at -99. Sampling the single curve
    // takes the same fallback.
    EXPECT_EQ(Sample(fixture.clip(), 0.5f, playback.playback), (std::vector<float>{0.0f, 0.0f}));
    EXPECT_EQ(SampleClipCurve(fixture.clip(), 0.5f, playback.playback, 1), 0.0f);
}

TEST(ClipSampling, OnlyThePlaybacksConstantCountIsCopied)
{
    test::CountingAllocator allocator;
    ClipFixture fixture(allocator);
    fixture.SetDense(1, 1.0f, 0.0f, {5.0f, 6.0f});
    fixture.SetConstants({1.0f, 2.0f, 3.0f});
    PlaybackFixture all(fixture.clip());
    // This playback asks for two of the three constants, so the last entry keeps its -99 marker.
    // The dense value 5.5, halfway between 5 and 6, comes before the constants.
    PlaybackFixture two(fixture.clip(), 2);
    EXPECT_EQ(Sample(fixture.clip(), 0.5f, all.playback), (std::vector<float>{5.5f, 1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(Sample(fixture.clip(), 0.5f, two.playback), (std::vector<float>{5.5f, 1.0f, 2.0f, -99.0f}));
}

TEST(ClipSampling, OneCurveEqualsItsEntryOfTheWholeSample)
{
    test::CountingAllocator allocator;
    ClipFixture fixture(allocator);
    fixture.SetStream(5, test::StreamWords(FiveCurveFrames()));
    fixture.SetDense(2, 4.0f, 0.0f, {0.0f, 10.0f, 1.0f, 20.0f, 3.0f, 40.0f});
    fixture.SetConstants({7.0f, 8.0f});
    const uint32_t curveCount = uint32_t(ClipCurveCount(fixture.clip()));
    // The times need no order, as each gets new playbacks. At -0.1 no streamed frame has been
    // reached and the dense curves lie before their first frame.
    for (float time : {0.6f, 0.1f, 0.25f, 0.3f, -0.1f})
    {
        PlaybackFixture whole(fixture.clip());
        const std::vector<float> all = Sample(fixture.clip(), time, whole.playback);
        // Shared by all the curves of one time: the first call reads the stream, and the later
        // ones have to find its keys in the cache.
        PlaybackFixture single(fixture.clip());
        for (uint32_t curve = 0; curve < curveCount; ++curve)
            EXPECT_EQ(SampleClipCurve(fixture.clip(), time, single.playback, curve), all[curve]) << time << " curve " << curve;
    }
    PlaybackFixture playback(fixture.clip());
    // The index one past the last curve, 9 for 5 + 2 + 2 curves, gives zero instead of reading
    // outside the clip.
    EXPECT_EQ(SampleClipCurve(fixture.clip(), 0.5f, playback.playback, curveCount), 0.0f);
}
}
