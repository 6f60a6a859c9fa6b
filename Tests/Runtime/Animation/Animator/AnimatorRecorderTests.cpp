/*
 * Tests the frame recorder on its own, without an animator. The fixture keeps one animator memory,
 * stamps a marker into it before each capture, and later looks frames up by time to see which
 * marker comes back. The tests cover fixed rings, recorders that grow from a capacity of zero, the
 * frame limit, and the cursor that a lookup moves and the next capture continues from.
 */
#include <gtest/gtest.h>

#include <vector>

#include "LogCapture.h"
#include "Runtime/Animation/Animator/AnimatorRecorder.h"
#include "Runtime/Animation/Eval/Controller/AnimatorRecords.h"
#include "Runtime/Animation/Eval/Memory/ChainedAllocator.h"

namespace
{
// Compared with the logged text through Count, so the wording has to match the recorder's message
// exactly.
const char* const kFrameCountWarning = "Could not allocate requested frameCount for Animator Recording. 10000 frames where allocated.";
const char* const kNotAllocatedWarning = "Could not record Animator. Frame allocation has failed.";

// A recorder and a memory whose root x tells the frames apart.
class AnimatorRecorderTest : public testing::Test
{
protected:
    AnimatorRecorderTest() : allocator(4096), memory(velmoro::CreateAnimatorInstance(allocator)) {}

    // One memory is reused for all captures. Distinct markers can be found later only because the
    // recorder keeps its own copy of the state.
    void Capture(float deltaTime, float marker)
    {
        memory->rootX.t.x = marker;
        recorder.RecordFrame(deltaTime, *memory);
    }
    // The marker of the frame found for the time, or -1 for none; the frame's time in `frameTime`.
    float Find(float time, float& frameTime)
    {
        const velmoro::AnimatorInstance* const found = recorder.FindFrame(time, frameTime);
        return found != nullptr ? found->rootX.t.x : -1.0f;
    }

    // Declared before the memory because members are built in this order and the memory is created
    // from the allocator.
    velmoro::memory::ChainedAllocator allocator;
    velmoro::AnimatorInstance* memory;
    AnimatorRecorder recorder{kMemAnimation};
};

TEST_F(AnimatorRecorderTest, AllocationCapsTheRingAtTenThousandFramesAndWarnsOnceAbove)
{
    // Requests above 10000 are cut to it with one warning, exactly 10000 is accepted silently, and
    // a negative request counts as zero.
    const struct
    {
        int requested, capacity;
        size_t frames;
        int warnings;
    } cases[] = {{20000, 10000, 10000, 1}, {10000, 10000, 10000, 0}, {3, 3, 3, 0}, {0, 0, 0, 0}, {-5, 0, 0, 0}};
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.requested);
        LogCapture log;
        recorder.Allocate(test.requested);
        EXPECT_EQ(test.warnings, log.Count(kFrameCountWarning));
        EXPECT_EQ(test.warnings, int(log.Levels().size()));
        EXPECT_EQ(test.capacity, recorder.GetFrameCapacity());
        // Straight after allocation the frame count equals the capacity although nothing is
        // recorded yet; the times of -1 are what show an empty recorder.
        EXPECT_EQ(test.frames, recorder.GetFrameCount());
        for (const float time : {recorder.GetStartTime(), recorder.GetStopTime(), recorder.GetCurrentFrameTime()})
            EXPECT_EQ(-1.0f, time);
    }
}

TEST_F(AnimatorRecorderTest, RecordingBeforeAllocationWarnsEachTimeAndKeepsNothing)
{
    LogCapture log;
    Capture(0.1f, 1.0f);
    Capture(0.1f, 2.0f);
    EXPECT_EQ(2, log.Count(kNotAllocatedWarning));
    // An arbitrary value that must survive, since a lookup that finds nothing leaves the frame
    // time alone.
    float frameTime = 7.0f;
    EXPECT_EQ(-1.0f, Find(0.0f, frameTime));
    EXPECT_EQ(7.0f, frameTime);
    EXPECT_EQ(-1.0f, recorder.GetStopTime());
}

TEST_F(AnimatorRecorderTest, AFullRingKeepsTheNewestFramesAndLookupsClampToThem)
{
    recorder.Allocate(3);
    // The first capture lies at time 0 whatever its delta, so the five markers get the times 0 to
    // 0.4. With room for three, markers 2, 3 and 4 remain.
    for (int i = 0; i < 5; ++i)
        Capture(0.1f, float(i));
    EXPECT_NEAR(0.2f, recorder.GetStartTime(), 1e-6f);
    EXPECT_NEAR(0.4f, recorder.GetStopTime(), 1e-6f);
    // A time between two frames gives the earlier one, as 0.35 gives marker 3; times outside the
    // range give the oldest or the newest frame.
    const struct
    {
        float time;
        float marker;
        float frameTime;
    } cases[] = {
        {0.0f, 2.0f, 0.2f}, {0.25f, 2.0f, 0.2f}, {0.35f, 3.0f, 0.3f}, {0.4f, 4.0f, 0.4f}, {9.0f, 4.0f, 0.4f},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.time);
        float frameTime = 0.0f;
        EXPECT_EQ(test.marker, Find(test.time, frameTime));
        EXPECT_NEAR(test.frameTime, frameTime, 1e-6f);
        EXPECT_EQ(frameTime, recorder.GetCurrentFrameTime());
    }
    // A frame's own time finds that frame.
    float ownTime = 0.0f;
    // Uses the time the recorder returned, because summed deltas need not equal the literal 0.3.
    Find(0.35f, ownTime);
    EXPECT_EQ(3.0f, Find(ownTime, ownTime));
}

TEST_F(AnimatorRecorderTest, ACaptureAfterMovingBackReplacesTheFramesAfterTheCursor)
{
    // Zero lets the recorder grow as needed, and eight is a fixed ring that does not fill up here;
    // both must behave alike.
    for (const int capacity : {0, 8})
    {
        SCOPED_TRACE(capacity);
        recorder.Allocate(capacity);
        for (int i = 0; i < 5; ++i)
            Capture(0.1f, float(i));
        float frameTime = 0.0f;
        // The lookup puts the cursor on frame 2 at 0.2. The next capture lands at 0.2 + 0.05 =
        // 0.25 and frames 3 and 4 are dropped, so a later search for 0.4 finds marker 9.
        ASSERT_EQ(2.0f, Find(0.25f, frameTime));
        Capture(0.05f, 9.0f);
        EXPECT_NEAR(0.25f, recorder.GetStopTime(), 1e-6f);
        EXPECT_EQ(0.0f, recorder.GetStartTime());
        EXPECT_EQ(9.0f, Find(0.4f, frameTime));
        EXPECT_NEAR(0.25f, frameTime, 1e-6f);
        EXPECT_EQ(2.0f, Find(0.24f, frameTime));
    }
}

TEST_F(AnimatorRecorderTest, AGrowingRecorderStopsGrowingAtTheLimitAndGoesOnAsARing)
{
    LogCapture log;
    recorder.Allocate(0);
    // Two captures beyond the limit overwrite the two oldest frames, so the start time becomes 2.
    // A delta of 1 keeps the times whole numbers, which floats hold exactly at this size.
    const int captures = AnimatorRecorder::kMaxFrameCount + 2;
    for (int i = 0; i < captures; ++i)
        Capture(1.0f, float(i));
    EXPECT_EQ(1, log.Count(kFrameCountWarning));
    EXPECT_EQ(size_t(AnimatorRecorder::kMaxFrameCount), recorder.GetFrameCount());
    EXPECT_EQ(2.0f, recorder.GetStartTime());
    EXPECT_EQ(float(captures - 1), recorder.GetStopTime());
    float frameTime = 0.0f;
    EXPECT_EQ(2.0f, Find(0.0f, frameTime));
    EXPECT_EQ(float(captures - 1), Find(1e9f, frameTime));
}

TEST_F(AnimatorRecorderTest, ANewAllocationDropsEveryFrame)
{
    recorder.Allocate(4);
    Capture(0.1f, 1.0f);
    Capture(0.1f, 2.0f);
    recorder.Allocate(4);
    float frameTime = 0.0f;
    EXPECT_EQ(-1.0f, Find(0.0f, frameTime));
    // Time restarts as well: this first capture lies at 0 despite its delta of 0.5.
    Capture(0.5f, 3.0f);
    EXPECT_EQ(0.0f, recorder.GetStartTime());
    EXPECT_EQ(3.0f, Find(0.0f, frameTime));
}
}
