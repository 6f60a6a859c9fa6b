/*
 * Renders 3D sounds into a wav file and judges panning, distance gain, Doppler pitch and reverb by
 * measuring the samples written. A test places a source through its channel, calls Mix for a
 * stretch of time, may change a setting and mix again, then calls Finish and measures frame
 * windows that lie inside one stretch, clear of the change. The custom rolloff callback is a plain
 * function, so it reaches the fixture's log through a static pointer that the fixture sets and
 * clears.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <pthread.h>

#include "AudioKitTestSupport.h"

using namespace AudioKit;
using namespace AudioKitTest;

namespace
{
constexpr unsigned int kSpatialBlock = 512;

struct RolloffLog
{
    int calls = 0;
    // Starts at a value no distance can have, so a callback that never ran cannot pass for one at
    // distance 0.
    float distance = -1.0F;
    void* userData = nullptr;
    bool onCallingThread = true;
    // Taken when the log is built, which is on the thread that runs the test; LogRolloff compares
    // its own thread with it.
    pthread_t thread = pthread_self();
    float gain = 0.25F;
};
RolloffLog* s_Rolloff = nullptr;

// Dereferences s_Rolloff unchecked, so it may run only while a Spatial fixture is alive. The gain
// it returns does not depend on the distance, which lets a test tell the callback's effect from a
// built-in rolloff.
float LogRolloff(Channel channel, float distance)
{
    ++s_Rolloff->calls;
    s_Rolloff->distance = distance;
    channel.GetUserData(&s_Rolloff->userData);
    if (pthread_equal(s_Rolloff->thread, pthread_self()) == 0)
        s_Rolloff->onCallingThread = false;
    return s_Rolloff->gain;
}

class Spatial : public testing::Test
{
protected:
    Spatial() : m_Mix(kOutputWavWriter, kRate, kSpatialBlock) { s_Rolloff = &m_Log; }
    ~Spatial() override { s_Rolloff = nullptr; }

    // Loops the signal so that it lasts however long the test mixes. The position is set after
    // PlaySound because it belongs to the channel, and before any Mix, so no block is rendered
    // from the default place. EXPECT is used since ASSERT cannot return from a function with a
    // result.
    Channel Play3D(const std::vector<float>& signal, Mode rolloff, const Vector& position)
    {
        Sound* sound = m_Mix.SampleFrom(MakeWav(signal, 1, kRate, kSoundFormatFloat), kModeLoopNormal | kMode3D | rolloff);
        Channel channel;
        EXPECT_EQ(m_Mix.System().PlaySound(kChannelFree, sound, false, &channel), kResultOK);
        channel.Set3DAttributes(&position, nullptr);
        return channel;
    }

    MixFixture m_Mix;
    RolloffLog m_Log;
};
}

TEST_F(Spatial, CustomRolloffAsksTheCallbackOnTheUpdatingThreadWithTheDistance)
{
    m_Mix.System().Set3DRolloffCallback(&LogRolloff);
    // Only the address matters: it has to come back unchanged from GetUserData inside the
    // callback.
    int owner = 0;
    Channel channel = Play3D(Constant(0.8F, kRate), kMode3DCustomRolloff, {0.0F, 0.0F, 5.0F});
    channel.SetUserData(&owner);
    m_Mix.Mix(0.2);
    m_Mix.Mix(0.2);
    EXPECT_GE(m_Log.calls, 2);
    EXPECT_FLOAT_EQ(m_Log.distance, 5.0F);
    EXPECT_EQ(m_Log.userData, &owner);
    EXPECT_TRUE(m_Log.onCallingThread);
    const WavContents mix = m_Mix.Finish();
    // The constant 0.8 times the callback's 0.25 gives a peak of 0.2.
    EXPECT_NEAR(Peak(mix, 0, 10000, 17000), 0.8F * 0.25F, 0.003F);
}

TEST_F(Spatial, ASoundToTheRightIsLouderOnTheRightUnlessThePanLevelIsZero)
{
    Vector forward{0.0F, 0.0F, 1.0F};
    Vector up{0.0F, 1.0F, 0.0F};
    Vector origin{};
    m_Mix.System().Set3DListenerAttributes(0, &origin, nullptr, &forward, &up);
    Channel channel = Play3D(Constant(0.8F, kRate), kMode3DLinearRolloff, {1.0F, 0.0F, 0.0F});
    // The source is at distance 1, which equals the minimum, so the linear rolloff leaves the gain
    // at 1 and only panning shapes the result.
    channel.Set3DMinMaxDistance(1.0F, 100.0F);
    m_Mix.Mix(0.2);
    channel.Set3DPanLevel(0.0F);
    m_Mix.Mix(0.2);
    const WavContents mix = m_Mix.Finish();
    // Channel 1 is the right side and 0 the left. The first window is fully panned; in the second,
    // with pan level 0, both sides carry the full 0.8.
    EXPECT_NEAR(Peak(mix, 1, 2000, 8000), 0.8F, 0.003F);
    EXPECT_LT(Peak(mix, 0, 2000, 8000), 0.003F);
    EXPECT_NEAR(Peak(mix, 0, 10000, 17000), 0.8F, 0.003F);
    EXPECT_NEAR(Peak(mix, 1, 10000, 17000), 0.8F, 0.003F);
}

TEST_F(Spatial, DistanceAttenuatesByTheRolloffAndItsScale)
{
    m_Mix.System().Set3DSettings(1.0F, 1.0F, 2.0F);
    Channel logarithmic = Play3D(Constant(0.8F, kRate), 0, {0.0F, 0.0F, 4.0F});
    logarithmic.Set3DMinMaxDistance(1.0F, 100.0F);
    m_Mix.Mix(0.2);
    // The sound loops, so without this stop it would add to the linear sound's window.
    logarithmic.Stop();
    Channel linear = Play3D(Constant(0.8F, kRate), kMode3DLinearRolloff, {0.0F, 0.0F, 6.0F});
    linear.Set3DMinMaxDistance(1.0F, 11.0F);
    m_Mix.Mix(0.2);
    const WavContents mix = m_Mix.Finish();
    // With minimum 1, scale 2 and distance 4 the logarithmic gain is 1 / (1 + 2 * (4 - 1)) = 1/7.
    // The linear gain is (11 - 6) / (11 - 1) = 0.5, which the scale does not touch.
    EXPECT_NEAR(Peak(mix, 0, 4000, 8000), 0.8F / 7.0F, 0.003F);
    EXPECT_NEAR(Peak(mix, 0, 12000, 17000), 0.8F * 0.5F, 0.003F);
}

TEST_F(Spatial, ASourceComingCloserSoundsHigher)
{
    // Counts sign changes on the left channel of the interleaved stereo samples. It is a measure
    // of pitch that does not depend on loudness.
    auto crossings = [](const WavContents& mix, size_t from, size_t to) {
        int count = 0;
        for (size_t frame = from + 1; frame < to && frame < mix.Frames(); ++frame)
            count += (mix.samples[(frame - 1) * 2] < 0.0F) != (mix.samples[frame * 2] < 0.0F) ? 1 : 0;
        return count;
    };
    Channel channel = Play3D(Sine(1000.0F, kRate, kRate), kMode3DCustomRolloff, {0.0F, 0.0F, 100.0F});
    m_Mix.System().Set3DRolloffCallback(&LogRolloff);
    m_Log.gain = 1.0F;
    m_Mix.Mix(0.2);
    // Only the velocity changes; the source stays at z = 100. Moving at 34 towards the listener
    // against a sound speed of 340 raises the pitch by 340 / (340 - 34) = 340 / 306, about 1.11.
    Vector approaching{0.0F, 0.0F, -34.0F};
    channel.Set3DAttributes(nullptr, &approaching);
    m_Mix.Mix(0.4);
    const WavContents mix = m_Mix.Finish();
    const int still = crossings(mix, 1000, 7000);
    const int moving = crossings(mix, 10000, 16000);
    EXPECT_NEAR(static_cast<double>(moving) / still, 340.0 / 306.0, 0.02);
}

// Distances and places that are not finite would weigh the zone by NaN and size the reverb's
// delay lines by it: the zone refuses them and keeps what it had, and the mix goes on.
TEST_F(Spatial, AReverbZoneRefusesDistancesAndPlacesThatAreNotFinite)
{
    Reverb* zone = nullptr;
    ASSERT_EQ(m_Mix.System().CreateReverb(&zone), kResultOK);
    Vector origin{};
    ASSERT_EQ(zone->Set3DAttributes(&origin, 10.0F, 20.0F), kResultOK);
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(zone->Set3DAttributes(&origin, inf, inf), kResultInvalidParam);
    EXPECT_EQ(zone->Set3DAttributes(&origin, 1.0F, inf), kResultInvalidParam);
    EXPECT_EQ(zone->Set3DAttributes(&origin, nan, 20.0F), kResultInvalidParam);
    Vector nowhere{nan, 0.0F, 0.0F};
    EXPECT_EQ(zone->Set3DAttributes(&nowhere, 10.0F, 20.0F), kResultInvalidParam);
    float minDistance = 0.0F;
    float maxDistance = 0.0F;
    // Starts away from the origin, so reading back x = 0 proves that the zone wrote its old
    // position.
    Vector position{1.0F, 1.0F, 1.0F};
    zone->Get3DAttributes(&position, &minDistance, &maxDistance);
    EXPECT_EQ(minDistance, 10.0F);
    EXPECT_EQ(maxDistance, 20.0F);
    EXPECT_EQ(position.x, 0.0F);
    m_Mix.Mix(0.1);
    m_Mix.Finish();
}

TEST_F(Spatial, AReverbZoneAroundTheListenerLeavesATail)
{
    Reverb* zone = nullptr;
    ASSERT_EQ(m_Mix.System().CreateReverb(&zone), kResultOK);
    Vector origin{};
    ASSERT_EQ(zone->Set3DAttributes(&origin, 10.0F, 20.0F), kResultOK);
    ReverbProperties properties;
    properties.room = 0;
    properties.decayTime = 2.0F;
    ASSERT_EQ(zone->SetProperties(properties), kResultOK);
    ReverbProperties back;
    zone->GetProperties(&back);
    EXPECT_EQ(back.room, 0);
    EXPECT_EQ(back.flags, 0x3fU);
    // A 2000-frame tone followed by silence: whatever is heard from frame 6000 on comes from the
    // reverb and not from the source.
    std::vector<float> burst(kRate, 0.0F);
    const std::vector<float> tone = Sine(500.0F, kRate, 2000);
    std::copy(tone.begin(), tone.end(), burst.begin());
    Sound* sound = m_Mix.SampleFrom(MakeWav(burst, 1, kRate, kSoundFormatFloat), kMode3D | kModeLoopOff);
    Channel channel;
    m_Mix.System().PlaySound(kChannelFree, sound, false, &channel);
    Vector near{0.0F, 0.0F, 1.0F};
    channel.Set3DAttributes(&near, nullptr);
    m_Mix.Mix(0.5);
    // Switching the zone off must silence the tail, although a decay time of 2 s would carry it
    // well into the second half.
    zone->SetActive(false);
    m_Mix.Mix(0.5);
    const WavContents mix = m_Mix.Finish();
    EXPECT_GT(Peak(mix, 0, 6000, 20000), 0.005F);
    EXPECT_LT(Peak(mix, 0, 26000, 40000), 0.0005F);
}
