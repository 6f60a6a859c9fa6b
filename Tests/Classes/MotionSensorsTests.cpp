/*
 * Runs the accelerometer, gyroscope and compensation code against simulated motion hardware on a
 * clock that the tests move by hand. StartMotionSensors reads the frequency from the player
 * settings; each clock step then delivers the readings that fall due, which are turned to the
 * content orientation and gathered as samples for the frame. PollMotionSensors stores the
 * gyroscope values, and TouchFrameAdvance ends the frame's sample set. Much of this state is
 * global, so fixtures and tests put orientation and compensation back. The last test combines
 * motion, touches and a game pad in one recorded run.
 */
#include <gtest/gtest.h>

#include <thread>

#include "Classes/Display/DisplayManager.h"
#include "Classes/Input/GameControllers.h"
#include "Classes/Input/MotionSensors.h"
#include "Classes/Display/OrientationSupport.h"
#include "Classes/Input/TouchTable.h"
#include "Classes/Input/iPhoneInput.h"
#include "InputTestEnvironment.h"
#include "Platform/DeviceInput/DeviceInput.h"
#include "Platform/DeviceInput/GameController.h"
#include "Platform/DeviceInput/MotionManager.h"
#include "Platform/DeviceInput/TouchScreen.h"
#include "Platform/Display/View.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
// The accelerometer started from the player settings, fed by the device's motion hardware.
class MotionSensorsTest : public testing::Test
{
protected:
    MotionSensorsTest() : m_Settings(kPlayerSettingsSlot), m_Input(kInputManagerSlot)
    {
        DeviceInput::Reset();
        InitTouchTable();
        SetCompensateSensors(true);
        SetContentOrientation(1);
    }
    ~MotionSensorsTest() override
    {
        // The sensors are stopped before the simulated hardware is reset, and orientation 1 with
        // compensation on is what the next test expects to find.
        StopMotionSensors();
        SetContentOrientation(1);
        SetCompensateSensors(true);
        DeviceInput::Reset();
        ResetTouchInput();
    }

    // The setting is written first because the start takes its update interval from it.
    void Start(int frequency)
    {
        m_Settings->accelerometerFrequency = frequency;
        StartMotionSensors();
    }

    // Copies the samples gathered so far, oldest first, so a test can look at several without
    // calling back into the sensor code.
    std::vector<AccelerationSample> Samples()
    {
        std::vector<AccelerationSample> samples(GetAccelerationSampleCount());
        for (size_t i = 0; i < samples.size(); ++i)
            GetAccelerationSample(static_cast<int>(i), samples[i]);
        return samples;
    }

    InputManagerSlot<PlayerSettings> m_Settings;
    InputManagerSlot<InputManager> m_Input;
};
}

TEST_F(MotionSensorsTest, TiltIsTurnedToTheInterfaceOrientation)
{
    Start(60);
    SetContentOrientation(3);
    PollMotionSensors();
    MotionHardware::SetAcceleration(Vector3f(0.5f, 0.0f, -0.8f));
    // At 60 readings a second the first is due at about 0.0167, so moving to 0.02 yields exactly
    // one.
    DeviceInput::AdvanceTo(0.02);
    const std::vector<AccelerationSample> samples = Samples();
    ASSERT_EQ(1u, samples.size());
    // Orientation 3 turns (x, y) into (-y, x), here (0.5, 0) into (0, 0.5). A negative zero would
    // also pass, since it compares equal to zero.
    EXPECT_EQ(0.0f, samples[0].x);
    EXPECT_EQ(0.5f, samples[0].y);
    EXPECT_EQ(-0.8f, samples[0].z);
    EXPECT_EQ(Vector3f(0.0f, 0.5f, -0.8f), GetLastAcceleration());

    // Switching compensation off affects new readings only. The next one, due at about 0.033, is
    // therefore the last sample, and it carries the raw x and y.
    SetCompensateSensors(false);
    DeviceInput::AdvanceTo(0.04);
    EXPECT_EQ(0.5f, Samples().back().x);
    EXPECT_EQ(0.0f, Samples().back().y);
}

TEST_F(MotionSensorsTest, TheFirstSampleHasNoDeltaAndLaterOnesTheTimeBetweenReadings)
{
    Start(60);
    // The interval is computed in float and then widened, so the expected value is built the same
    // way; 1.0 / 60 in double would differ slightly.
    EXPECT_EQ(static_cast<double>(1.0f / 60), GetAccelerometerUpdateInterval());
    DeviceInput::AdvanceTo(0.06);
    const std::vector<AccelerationSample> samples = Samples();
    // 0.06 seconds hold 3.6 intervals, hence three readings. The first has no predecessor to
    // measure from, so its delta is 0.
    ASSERT_EQ(3u, samples.size());
    EXPECT_EQ(0.0f, samples[0].deltaTime);
    EXPECT_NEAR(1.0 / 60, samples[1].deltaTime, 1e-6);
    EXPECT_NEAR(1.0 / 60, samples[2].deltaTime, 1e-6);
    EXPECT_EQ(-1.0f, samples[2].z);
}

TEST_F(MotionSensorsTest, AFrequencyOfZeroNeverStartsTheAccelerometer)
{
    Start(0);
    EXPECT_EQ(0.0, GetAccelerometerUpdateInterval());
    DeviceInput::AdvanceTo(1.0);
    EXPECT_EQ(0, GetAccelerationSampleCount());
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 0.0f), GetLastAcceleration());

    // A later start with a valid frequency does not bring the accelerometer up either: a whole
    // further second still adds no sample.
    m_Settings->accelerometerFrequency = 60;
    StartMotionSensors();
    DeviceInput::AdvanceTo(2.0);
    EXPECT_EQ(0, GetAccelerationSampleCount());
}

TEST_F(MotionSensorsTest, SamplesOfAnEarlierFrameAreReplacedByTheFirstNewOne)
{
    Start(60);
    // 0.11 seconds at 60 a second are 6.6 intervals, so six samples arrive.
    DeviceInput::AdvanceTo(0.11);
    EXPECT_EQ(6, GetAccelerationSampleCount());
    TouchFrameAdvance();
    // Advancing the frame does not empty the list. The old samples stay readable until the seventh
    // reading, due at about 0.117, replaces all six.
    EXPECT_EQ(6, GetAccelerationSampleCount());
    DeviceInput::AdvanceTo(0.12);
    EXPECT_EQ(1, GetAccelerationSampleCount());
}

TEST_F(MotionSensorsTest, AFailedReadingAddsAZeroSample)
{
    // Null stands for a reading that failed. It still adds a sample, with zero values and no
    // delta, instead of being skipped.
    OnAccelerometerData(nullptr);
    ASSERT_EQ(1, GetAccelerationSampleCount());
    AccelerationSample sample;
    GetAccelerationSample(0, sample);
    EXPECT_EQ(0.0f, sample.x);
    EXPECT_EQ(0.0f, sample.deltaTime);
    // Index 5 lies beyond the single stored sample; the call must return normally and leave z at
    // zero.
    GetAccelerationSample(5, sample);
    EXPECT_EQ(0.0f, sample.z);
}

TEST_F(MotionSensorsTest, SamplesAddedOnAnotherThreadAreAllKept)
{
    // The producer adds samples while this thread reads them. No frame is advanced meanwhile, so
    // nothing is replaced and the count can grow to the full 500.
    std::thread producer([] {
        for (int i = 1; i <= 500; ++i)
            AddAccelerationSample(0.1f, 0.2f, -1.0f, i * 0.01);
    });
    int seen = 0;
    while (seen < 500)
    {
        seen = GetAccelerationSampleCount();
        AccelerationSample sample;
        GetAccelerationSample(seen - 1, sample);
        // Before the first sample arrives the index above is -1, so the value is checked only once
        // something has been counted.
        if (seen > 0)
        {
            EXPECT_EQ(0.2f, sample.y);
        }
    }
    // A std::thread must be joined before it is destroyed, and the final count is taken with no
    // writer left.
    producer.join();
    EXPECT_EQ(500, GetAccelerationSampleCount());
}

TEST_F(MotionSensorsTest, TheGyroscopeIntervalIsClampedAndStoredOnlyWithAManager)
{
    Start(60);
    // The interval is held between 1/60 of a second and 1 second: 0.001 is raised to 0.016666668
    // and 5 is lowered to 1. It is stored even though no gyroscope is available.
    SetGyroUpdateInterval(0.001f);
    EXPECT_EQ(0.016666668f, GetGyroUpdateInterval());
    SetGyroUpdateInterval(5.0f);
    EXPECT_EQ(1.0f, GetGyroUpdateInterval());
    EXPECT_FALSE(IsGyroAvailable());
    EXPECT_FALSE(IsGyroEnabled());
    // After the stop there is no manager to take the interval, so 0.5 is ignored and the earlier 1
    // remains.
    StopMotionSensors();
    SetGyroUpdateInterval(0.5f);
    EXPECT_EQ(1.0f, GetGyroUpdateInterval());
}

TEST_F(MotionSensorsTest, WithoutAGyroscopeThePollStoresZerosAndTheTurnedIdentity)
{
    Start(60);
    SetContentOrientation(4);
    PollMotionSensors();
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 0.0f), GetGyroRotationRate());
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 0.0f), GetGyroGravity());
    const Quaternionf attitude = GetGyroAttitude();
    EXPECT_EQ(0.0f, attitude.x);
    EXPECT_EQ(0.0f, attitude.y);
    // The attitude is the identity turned for orientation 4. Both parts being negative is no
    // different rotation, as a quaternion and its negation describe the same one, but the
    // comparison is exact and so depends on the sign.
    EXPECT_EQ(-0.70710677f, attitude.z);
    EXPECT_EQ(-0.70710677f, attitude.w);
}

struct CompensationCase
{
    int orientation;
    float x, y;
    float expectedX, expectedY;
};

// Needs no sensor fixture, because the compensation depends only on the orientation and the flag;
// the test resets the orientation itself.
class VectorCompensation : public testing::TestWithParam<CompensationCase>
{
};

TEST_P(VectorCompensation, TurnsXAndYForTheOrientation)
{
    SetCompensateSensors(true);
    SetContentOrientation(GetParam().orientation);
    const Vector2f v = CompensateVector(GetParam().x, GetParam().y);
    EXPECT_EQ(GetParam().expectedX, v.x);
    EXPECT_EQ(GetParam().expectedY, v.y);
    SetContentOrientation(1);
}

// Unequal, non-zero inputs make each turn distinct. From (0.5, 0.25), orientation 2 negates both,
// 3 gives (-y, x) and 4 gives (y, -x).
INSTANTIATE_TEST_SUITE_P(Orientations, VectorCompensation,
                         testing::Values(CompensationCase{1, 0.5f, 0.25f, 0.5f, 0.25f},
                                         CompensationCase{2, 0.5f, 0.25f, -0.5f, -0.25f},
                                         CompensationCase{3, 0.5f, 0.25f, -0.25f, 0.5f},
                                         CompensationCase{4, 0.5f, 0.25f, 0.25f, -0.5f}));

TEST(AttitudeCompensation, IsTheProductWithTheOrientationsQuaternion)
{
    SetCompensateSensors(true);
    SetContentOrientation(3);
    const Quaternionf q = CompensateAttitude(Quaternionf(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(0.70710677f, q.z);
    EXPECT_EQ(-0.70710677f, q.w);
    SetContentOrientation(2);
    // This input is a half turn about x. Combined with the half turn for orientation 2 it becomes
    // a half turn about y, here with y = -1.
    const Quaternionf turned = CompensateAttitude(Quaternionf(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(0.0f, turned.x);
    EXPECT_EQ(-1.0f, turned.y);
    SetCompensateSensors(false);
    EXPECT_EQ(1.0f, CompensateAttitude(Quaternionf(1.0f, 0.0f, 0.0f, 0.0f)).x);
    SetCompensateSensors(true);
    SetContentOrientation(1);
}

TEST_F(MotionSensorsTest, ARecordedRunDrivesTheSamplesTouchesAndJoysticksFrameByFrame)
{
    FixedScreenManager screen(640, 960);
    TamsoView root(Rectf(0.0f, 0.0f, 320.0f, 480.0f));
    // A local object does the cleanup so that it also runs when an ASSERT leaves the test early.
    // Being declared after the root view, it is destroyed first and detaches the view while that
    // still exists.
    struct Wiring
    {
        ~Wiring()
        {
            TouchScreen::SetRootView(nullptr);
            Seams::Set<DeviceInput::IKeyHandler>(nullptr);
            GameControllerFramework::DisconnectAll();
            ResetGameControllers();
        }
    } wiring;
    ConnectDeviceInput();
    TouchScreen::SetRootView(&root);
    ResetGameControllers();
    LoadGameControllerFramework();
    Start(60);
    SetContentOrientation(3);
    PollMotionSensors();
    RecordedInput events;
    // The tilt and the pad connection are due at time 0; the touch and the button fall between
    // later frames, so each frame below picks up its own events.
    ASSERT_TRUE(ReadInputRecording("tamso-input 1\n"
                                   "0 tilt 0.5 0 -0.8\n"
                                   "0 pad connect 1 basic wired V\n"
                                   "0.02 touch begin 0 160 240\n"
                                   "0.03 touch end 0 160 240\n"
                                   "0.03 pad button 1 a down\n",
                                   events));
    DeviceInput::SetRecording(events);

    // One frame: the run loop's input turn, then the frame's input poll.
    auto frame = [this](double time) {
        m_Input->EndFrame();
        DeviceInput::AdvanceTo(time);
        PollMotionSensors();
        TouchFrameAdvance();
    };
    frame(0.018);
    EXPECT_EQ(Vector3f(0.0f, 0.5f, -0.8f), GetLastAcceleration());
    EXPECT_EQ(1, GetAccelerationSampleCount());
    EXPECT_EQ(0, GetActiveTouchCount());
    // The touch at 0.02 has begun, but the next reading is not due until about 0.033, so the
    // sample of the previous frame is still the one counted.
    frame(0.025);
    TouchRecord touch;
    ASSERT_TRUE(GetActiveTouch(0, touch));
    EXPECT_EQ(kTouchPhaseBegan, touch.phase);
    EXPECT_EQ(1, GetAccelerationSampleCount());
    // The touch end and the button press are both due at 0.03. The ended touch stays visible for
    // this frame and is gone in the next.
    frame(0.035);
    ASSERT_TRUE(GetActiveTouch(0, touch));
    EXPECT_EQ(kTouchPhaseEnded, touch.phase);
    EXPECT_TRUE(m_Input->GetKey(StringToKey("joystick 1 button 14")));
    frame(0.05);
    EXPECT_EQ(0, GetActiveTouchCount());
}
