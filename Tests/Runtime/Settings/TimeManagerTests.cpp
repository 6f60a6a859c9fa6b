/*
 * Drives a TimeManager frame by frame on a fake clock and checks game time, fixed steps and the
 * limits on its settings. A frame moves the clock, calls Update and, where fixed steps matter,
 * calls StepFixedTime until it returns false. Without a capture framerate, the first frame after a
 * reset holds time and the second advances by 0.02 s times the scale, so several tests spend two
 * frames before they measure. The later tests cover the stored form and the repair of damaged
 * values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "Runtime/Serialize/Files/StoredValueWarning.h"
#include "Runtime/Settings/TimeManager.h"
#include "SettingsTestHelpers.h"

namespace
{
// A time manager on a clock the test moves.
class TimeManagerTest : public testing::Test
{
protected:
    void SetUp() override { InstallFakeRealtime(); }
    void TearDown() override { UninstallFakeRealtime(); }

    // One frame of the given real length.
    void Frame(double seconds)
    {
        // The clock has to move first, because Update takes the frame's length from it.
        AdvanceFakeRealtime(seconds);
        m_Time.Update();
    }

    int CountFixedSteps()
    {
        int steps = 0;
        // The call that returns false also ends the fixed phase, after which the getters report
        // the frame's own time again. Stopping early would leave them on the fixed clock.
        while (m_Time.StepFixedTime())
            ++steps;
        return steps;
    }

    // Constructed before SetUp installs the fake clock, so tests that depend on the clock call
    // ResetTime first to measure from it.
    TimeManager m_Time{kMemBaseObject, kCreateObjectDefault};
};

// Neither 5 s frame counts in full: the first leaves time at 0 and the second adds 0.02 * 2 =
// 0.04. The third follows the clock and adds 0.1 * 2, giving 0.24.
TEST_F(TimeManagerTest, FirstFrameKeepsTimeAndSecondTakesOneResumeStep)
{
    m_Time.SetTimeScale(2.0F);
    m_Time.ResetTime();
    Frame(5.0);
    EXPECT_EQ(m_Time.GetCurTime(), 0.0);
    EXPECT_FLOAT_EQ(m_Time.GetDeltaTime(), 0.02F);
    EXPECT_EQ(m_Time.GetFrameCount(), 1);

    Frame(5.0);
    EXPECT_DOUBLE_EQ(m_Time.GetCurTime(), 0.02 * 2.0);
    EXPECT_EQ(m_Time.GetDynamicTime().m_SmoothingWeight, 0.0F);

    // From the third frame on time follows the real clock, scaled.
    Frame(0.1);
    EXPECT_NEAR(m_Time.GetCurTime(), 0.04 + 0.1 * 2.0, 1e-9);
    EXPECT_EQ(m_Time.GetFrameCount(), 3);
    EXPECT_EQ(m_Time.GetRenderedFrameCount(), 3);
}

// The limit applies before scaling. The 0.5 s frame is cut to the default maximum of 1/3 s and
// then doubled to 2/3 s, where an uncut frame would have added 1 s.
TEST_F(TimeManagerTest, ALongFrameAdvancesAtMostTheMaximumTimestepTimesTheScale)
{
    m_Time.SetTimeScale(2.0F);
    m_Time.ResetTime();
    Frame(0.0);
    Frame(0.0);
    const double before = m_Time.GetCurTime();
    Frame(0.5);
    EXPECT_NEAR(m_Time.GetCurTime() - before, 2.0 / 3.0, 1e-6);
}

TEST_F(TimeManagerTest, AtUnitScaleTimeIsTheRealClockAndAVeryShortFrameStillAdvances)
{
    m_Time.ResetTime();
    Frame(0.0);
    Frame(0.0);
    Frame(0.25);
    // The resume step of 0.02 plus the 0.25 s frame.
    EXPECT_NEAR(m_Time.GetCurTime(), 0.27, 1e-9);
    EXPECT_NEAR(m_Time.GetDeltaTime(), 0.25F, 1e-6);
    EXPECT_NEAR(m_Time.GetInvDeltaTime(), 4.0F, 1e-4);

    const double before = m_Time.GetCurTime();
    m_Time.SetTimeScale(3.0F);
    // The clock does not move at all here, so the frame takes the smallest step of 0.00001 s,
    // scaled by 3. Game time therefore still moves forward and the delta is not zero.
    Frame(0.0);
    EXPECT_NEAR(m_Time.GetCurTime() - before, 3.0 * 0.00001, 1e-12);
}

// With a capture framerate each frame adds 1/30 s whether the clock moved by 7 s or not at all.
// This includes the first frame after the reset, which would otherwise hold time at 0.
TEST_F(TimeManagerTest, CaptureFramerateStepsExactlyWhateverTheRealClock)
{
    m_Time.ResetTime();
    m_Time.SetCaptureFramerate(30);
    Frame(7.0);
    EXPECT_DOUBLE_EQ(m_Time.GetCurTime(), 1.0 / 30.0);
    Frame(0.0);
    EXPECT_DOUBLE_EQ(m_Time.GetCurTime(), 2.0 / 30.0);
}

// A step is due once game time reaches the next multiple of 0.02, and the one at time 0 counts.
// The second frame reaches 0.02 and runs one step; the third reaches 0.025, short of 0.04, and
// runs none.
TEST_F(TimeManagerTest, FirstFixedStepRunsAtTimeZeroAndShortFramesRunNone)
{
    m_Time.ResetTime();
    Frame(0.0);
    EXPECT_EQ(CountFixedSteps(), 1);
    EXPECT_EQ(m_Time.GetFixedTime(), 0.0);

    Frame(0.0);  // the resume step: 0.02
    EXPECT_EQ(CountFixedSteps(), 1);
    Frame(0.005);
    EXPECT_EQ(CountFixedSteps(), 0);
    EXPECT_FALSE(m_Time.IsUsingFixedTimeStep());
    EXPECT_EQ(m_Time.GetCurTime(), m_Time.GetDynamicTime().m_CurFrameTime);
}

TEST_F(TimeManagerTest, InsideAFixedStepReadersSeeTheFixedClock)
{
    m_Time.ResetTime();
    Frame(0.0);
    Frame(0.0);
    Frame(0.1);
    ASSERT_TRUE(m_Time.StepFixedTime());
    EXPECT_TRUE(m_Time.IsUsingFixedTimeStep());
    EXPECT_EQ(m_Time.GetCurTime(), m_Time.GetFixedTime());
    // The frame itself was 0.1 s long, but code running inside a fixed step must see the fixed
    // timestep as its delta.
    EXPECT_FLOAT_EQ(m_Time.GetDeltaTime(), 0.02F);
}

// A stalled frame is cut to 1/3 s, which holds 16.67 steps of 0.02 s. Depending on the remainder
// carried over, a frame runs 16 or 17 of them.
TEST_F(TimeManagerTest, AStalledFrameRunsAtMostSeventeenFixedSteps)
{
    m_Time.ResetTime();
    Frame(0.0);
    // Uses up the step at time 0 so that it is not counted in the loop.
    CountFixedSteps();
    int most = 0;
    for (int frame = 0; frame < 20; ++frame)
    {
        Frame(10.0);
        const int steps = CountFixedSteps();
        EXPECT_LE(steps, 17) << frame;
        most = std::max(most, steps);
    }
    // Shows that the limit is really reached; the check in the loop would also pass if no steps
    // ran.
    EXPECT_EQ(most, 17);
}

// Game time stays at 0, so after the step due at time 0 the next one, at 0.02, is never reached.
// The resume step is scaled to nothing as well.
TEST_F(TimeManagerTest, AtTimeScaleZeroOnlyTheFirstFixedStepRuns)
{
    m_Time.SetTimeScale(0.0F);
    m_Time.ResetTime();
    Frame(0.0);
    EXPECT_EQ(CountFixedSteps(), 1);
    for (int frame = 0; frame < 3; ++frame)
    {
        Frame(0.5);
        EXPECT_EQ(m_Time.GetCurTime(), 0.0);
        EXPECT_EQ(CountFixedSteps(), 0);
    }
}

// A refused value is not clamped: the previous scale stays. It is 1.5 here, so a fall back to the
// default of 1 would be noticed. Both ends of the range are accepted without a message.
TEST_F(TimeManagerTest, TimeScaleOutsideZeroToHundredIsRefused)
{
    m_Time.SetTimeScale(1.5F);
    for (const float refused : {101.0F, -1.0F, std::numeric_limits<float>::quiet_NaN()})
    {
        LogCapture capture;
        m_Time.SetTimeScale(refused);
        EXPECT_TRUE(capture.Contains("Time.timeScale is out of range. Needs to be between 0 and 100.")) << refused;
        EXPECT_EQ(m_Time.GetTimeScale(), 1.5F);
    }
    for (const float accepted : {100.0F, 0.0F})
    {
        LogCapture capture;
        m_Time.SetTimeScale(accepted);
        EXPECT_EQ(capture.Text(), "");
        EXPECT_EQ(m_Time.GetTimeScale(), accepted);
    }
}

// The fixed timestep is clamped to 0.0001 to 10, and the maximum is never less than the fixed
// timestep. Setting 20 therefore stores 10 and also raises the maximum from 1/3 to 10.
TEST_F(TimeManagerTest, FixedAndMaximumTimestepsKeepTheirBounds)
{
    m_Time.SetFixedDeltaTime(20.0F);
    EXPECT_EQ(m_Time.GetFixedDeltaTime(), 10.0F);
    EXPECT_EQ(m_Time.GetMaximumDeltaTime(), 10.0F);

    m_Time.SetFixedDeltaTime(0.0F);
    EXPECT_EQ(m_Time.GetFixedDeltaTime(), 0.0001F);
    m_Time.SetFixedDeltaTime(0.02F);
    m_Time.SetMaximumDeltaTime(0.001F);
    EXPECT_EQ(m_Time.GetMaximumDeltaTime(), 0.02F);
    // NaN fails every comparison, so it needs its own check here; it ends up as the fixed
    // timestep, like a value that is too small.
    m_Time.SetMaximumDeltaTime(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(m_Time.GetMaximumDeltaTime(), 0.02F);
}

// When the step limit is hit, fixed time jumps to the current time and the remaining steps are
// lost. Otherwise each slow frame would leave more work for the next one.
TEST_F(TimeManagerTest, AFrameTakesABoundedNumberOfFixedStepsAndDropsTheRest)
{
    // Each frame advances 100 s of game time: a million steps of the smallest fixed timestep.
    m_Time.SetFixedDeltaTime(0.0001F);
    m_Time.SetTimeScale(100.0F);
    m_Time.ResetTime();
    m_Time.SetCaptureFramerate(1);
    for (int frame = 0; frame < 3; ++frame)
    {
        Frame(0.0);
        EXPECT_EQ(CountFixedSteps(), TimeManager::kMaximumFixedStepsPerFrame) << frame;
        EXPECT_EQ(m_Time.GetFixedTime(), m_Time.GetCurTime()) << frame;
        EXPECT_FALSE(m_Time.IsUsingFixedTimeStep());
    }
    // Once caught up, a frame of ordinary length takes its ordinary steps.
    m_Time.SetTimeScale(1.0F);
    // A frame of 1/50 s holds 0.02 / 0.0001 = 200 steps. A higher count would mean that steps
    // dropped earlier had been kept.
    m_Time.SetCaptureFramerate(50);
    Frame(0.0);
    EXPECT_EQ(CountFixedSteps(), 200);
}

// Loading a level makes the next frame hold time, as after a reset, so a long load does not show
// up as a jump. The frame after that takes the 0.02 s resume step, which is all that has passed
// since the load.
TEST_F(TimeManagerTest, LevelLoadOffsetsTimeSinceLevelLoadAndHoldsTheNextFrame)
{
    m_Time.ResetTime();
    Frame(0.0);
    Frame(0.0);
    Frame(0.3);
    const double loadedAt = m_Time.GetCurTime();
    m_Time.DidFinishLoadingLevel();
    EXPECT_NEAR(m_Time.GetTimeSinceLevelLoad(), 0.0, 1e-12);
    Frame(1.0);
    EXPECT_EQ(m_Time.GetCurTime(), loadedAt);
    Frame(1.0);
    EXPECT_NEAR(m_Time.GetTimeSinceLevelLoad(), 0.02, 1e-9);
}

TEST_F(TimeManagerTest, RealtimeCountsFromTheLastReset)
{
    m_Time.ResetTime();
    AdvanceFakeRealtime(1.25);
    EXPECT_DOUBLE_EQ(m_Time.GetRealtime(), 1.25);
}

// The stored form is three floats, 12 bytes, in the order fixed timestep, maximum, scale. Changing
// the order, names or flags changes what existing data reads back as.
TEST(TimeManagerStoredForm, ThreeEditableFloatsAfterTheManagerBase)
{
    // Created on the heap and given an instance ID because it is released with DeleteObject,
    // unlike the time managers that the other tests hold directly.
    TimeManager* time = TAMSO_NEW_ALIGNED(TimeManager, kMemBaseObject, 16)(kMemBaseObject, kCreateObjectDefault);
    time->AssignNewInstanceID();
    EXPECT_EQ(time->GetFixedDeltaTime(), 0.02F);
    EXPECT_EQ(time->GetMaximumDeltaTime(), 1.0F / 3.0F);
    EXPECT_EQ(time->GetTimeScale(), 1.0F);

    TypeTree tree;
    BuildObjectTypeTree(*time, tree);
    EXPECT_EQ(tree.m_Name, "Base");
    EXPECT_EQ(tree.m_Type, "TimeManager");
    EXPECT_EQ(ChildNames(tree), (std::vector<std::string>{"Fixed Timestep", "Maximum Allowed Timestep", "m_TimeScale"}));
    for (const TypeTree& child : tree.m_Children)
    {
        EXPECT_EQ(child.m_Type, "float");
        EXPECT_EQ(child.m_ByteSize, 4);
        EXPECT_EQ(child.m_MetaFlags, 0x800u);
    }

    // None of these values is a default, so a field that was skipped or swapped would show.
    const std::vector<uint8_t> bytes = ByteWriter().Float(0.05F).Float(0.5F).Float(0.25F).Bytes();
    EXPECT_EQ(ReadObject(*time, bytes), 12u);
    time->AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_EQ(time->GetFixedDeltaTime(), 0.05F);
    EXPECT_EQ(time->GetMaximumDeltaTime(), 0.5F);
    EXPECT_EQ(time->GetTimeScale(), 0.25F);
    EXPECT_EQ(WriteObject(*time), bytes);

    time->SetFixedDeltaTime(0.02F);
    time->SetMaximumDeltaTime(0.02F);
    const std::vector<uint8_t> damaged = ByteWriter().Float(50.0F).Float(0.001F).Float(1.0F).Bytes();
    ReadObject(*time, damaged);
    // The check works in order: 50 is first lowered to 10, and then the maximum of 0.001 is raised
    // to that corrected value rather than to the stored one.
    time->CheckConsistency();
    EXPECT_EQ(time->GetFixedDeltaTime(), 10.0F);
    EXPECT_EQ(time->GetMaximumDeltaTime(), 10.0F);
    DeleteObject(time);
}

// One damaged file: the three values as stored, then what the getters must return after loading.
struct StoredTimeSettings
{
    const char* name;
    float fixedTimestep;
    float maximumTimestep;
    float timeScale;
    float expectedFixedTimestep;
    float expectedMaximumTimestep;
    float expectedTimeScale;
};

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Damaged settings as they come from a file: the consistency check brings each into range, and
// frames then run to completion on the time manager's own clamps.
TEST(TimeManagerStoredForm, DamagedStoredSettingsAreBroughtIntoRangeAndFramesEnd)
{
    // Timesteps are clamped to the nearest bound, with NaN going to the lower one. A bad scale
    // becomes 1 even when it is infinite, while a scale of 0 is valid and stays, as in the last
    // case.
    const StoredTimeSettings cases[] = {
        {"zero timestep", 0.0F, 1.0F / 3.0F, 1.0F, 0.0001F, 1.0F / 3.0F, 1.0F},
        {"negative timestep", -0.02F, 1.0F / 3.0F, 1.0F, 0.0001F, 1.0F / 3.0F, 1.0F},
        {"NaN timestep", kNaN, 1.0F / 3.0F, 1.0F, 0.0001F, 1.0F / 3.0F, 1.0F},
        {"tiny timestep", 1e-30F, 1.0F / 3.0F, 1.0F, 0.0001F, 1.0F / 3.0F, 1.0F},
        {"infinite timestep", kInfinity, 1.0F / 3.0F, 1.0F, 10.0F, 10.0F, 1.0F},
        {"huge timestep", 1e30F, 1.0F / 3.0F, 1.0F, 10.0F, 10.0F, 1.0F},
        {"NaN maximum", 0.02F, kNaN, 1.0F, 0.02F, 0.02F, 1.0F},
        {"NaN scale", 0.02F, 1.0F / 3.0F, kNaN, 0.02F, 1.0F / 3.0F, 1.0F},
        {"infinite scale", 0.02F, 1.0F / 3.0F, kInfinity, 0.02F, 1.0F / 3.0F, 1.0F},
        {"negative scale", 0.02F, 1.0F / 3.0F, -4.0F, 0.02F, 1.0F / 3.0F, 1.0F},
        {"all zero", 0.0F, 0.0F, 0.0F, 0.0001F, 0.0001F, 0.0F},
    };
    // These are plain tests without the fixture, so the clock is installed and removed by hand.
    InstallFakeRealtime();
    for (const StoredTimeSettings& stored : cases)
    {
        TimeManager time(kMemBaseObject, kCreateObjectDefault);
        ReadObject(time, ByteWriter().Float(stored.fixedTimestep).Float(stored.maximumTimestep).Float(stored.timeScale).Bytes());
        // Starts after the read, so the counts below cover the check and the awake step together;
        // a value reported by both would count twice.
        LogCapture capture;
        time.CheckConsistency();
        time.AwakeAfterLoad(kDidLoadFromDisk);
        EXPECT_EQ(time.GetFixedDeltaTime(), stored.expectedFixedTimestep) << stored.name;
        EXPECT_EQ(time.GetMaximumDeltaTime(), stored.expectedMaximumTimestep) << stored.name;
        EXPECT_EQ(time.GetTimeScale(), stored.expectedTimeScale) << stored.name;
        // Each value replaced says so once, naming the manager and the field.
        const auto number = [](float value) { return std::string(StoredNumberText(value).c_str()); };
        // Written as a negated range so that NaN counts as refused. Testing for below 0 or above
        // 100 would be false for NaN and expect no message.
        const bool scaleRefused = !(stored.timeScale >= 0.0F && stored.timeScale <= 100.0F);
        EXPECT_EQ(capture.Count("The TimeManager stores " + number(stored.timeScale) + " in the field m_TimeScale; 1 is used instead."),
                  scaleRefused ? 1 : 0)
            << stored.name << ": " << capture.Text();
        const bool timestepClamped = !(stored.fixedTimestep >= 0.0001F && stored.fixedTimestep <= 10.0F);
        EXPECT_EQ(capture.Count("The TimeManager stores " + number(stored.fixedTimestep) + " in the field Fixed Timestep; " +
                                number(stored.expectedFixedTimestep) + " is used instead."),
                  timestepClamped ? 1 : 0)
            << stored.name << ": " << capture.Text();
        // Compared with the corrected timestep, not the stored one. For the infinite timestep, 1/3
        // is below 10, so the maximum is raised and reported even though it was a valid value
        // itself.
        const bool maximumRaised = !(stored.maximumTimestep >= stored.expectedFixedTimestep);
        EXPECT_EQ(capture.Count("in the field Maximum Allowed Timestep"), maximumRaised ? 1 : 0) << stored.name << ": " << capture.Text();
        // The total must equal the expected messages, which rules out any further message that
        // names the manager.
        EXPECT_EQ(capture.Count("TimeManager"), (scaleRefused ? 1 : 0) + (timestepClamped ? 1 : 0) + (maximumRaised ? 1 : 0))
            << stored.name << ": " << capture.Text();

        time.ResetTime();
        for (int frame = 0; frame < 5; ++frame)
        {
            AdvanceFakeRealtime(1.0 / 30.0);
            time.Update();
            int steps = 0;
            while (time.StepFixedTime())
                ++steps;
            // The largest frame of 1/3 s holds 3333.3 of the smallest steps of 0.0001 s, so at
            // most 3334 can fall into one frame.
            EXPECT_LE(steps, 3334) << stored.name << " frame " << frame;
            EXPECT_TRUE(std::isfinite(time.GetCurTime())) << stored.name;
            EXPECT_TRUE(std::isfinite(time.GetFixedTime())) << stored.name;
        }
    }
    UninstallFakeRealtime();
}

// Below a small threshold the inverse is 1 instead of a huge number or a division by zero:
// 0.000005 would otherwise give 200000.
TEST(TimeManagerStoredForm, InverseDeltaIsOneForTinyDeltas)
{
    EXPECT_EQ(CalcInvDeltaTime(0.0F), 1.0F);
    EXPECT_EQ(CalcInvDeltaTime(0.000005F), 1.0F);
    EXPECT_EQ(CalcInvDeltaTime(0.5F), 2.0F);
}
}
