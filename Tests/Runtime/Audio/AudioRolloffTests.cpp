/*
 * Checks the gain CalculateRolloffAttenuation gives for a source's mode, minimum, maximum and
 * distance under a rolloff scale of 2, and that a channel with no source behind it gets a gain of
 * 0.
 */
#include <gtest/gtest.h>

#include "AudioSceneFixture.h"
#include "Runtime/Audio/AudioEnums.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Scene/GameObject.h"

namespace
{
AudioTest::ManagerSettings ScaledRolloff()
{
    AudioTest::ManagerSettings settings;
    settings.rolloffScale = 2.0F;
    return settings;
}

// The project's rolloff scale is 2.
class AudioRolloffTest : public AudioSceneTest
{
protected:
    AudioRolloffTest() : AudioSceneTest(ScaledRolloff()) {}
};

struct RolloffCase
{
    int mode;
    float minDistance;
    float maxDistance;
    float distance;
    float gain;
};
}

TEST_F(AudioRolloffTest, GainFollowsTheSourcesRolloffMode)
{
    AudioSource& source = Add<AudioSource>(MakeGameObject("Speaker"));
    // Linear falls from the minimum to the maximum: with 1 and 11, distance 6 gives (11 - 6) / (11
    // - 1) = 0.5. Equal limits give 1 at any tested distance instead of dividing by zero. The
    // custom rows read the source's default curve at distance / maximum, 250 / 500, and the
    // unknown mode 7 leaves the gain at 1.
    const RolloffCase cases[] = {
        {kRolloffLogarithmic, 1.0F, 500.0F, 4.0F, 1.0F / 7.0F},  // scaled by 2: d becomes 7
        {kRolloffLogarithmic, 1.0F, 500.0F, 0.0F, 1.0F},
        {kRolloffLogarithmic, 1.0F, 500.0F, 0.5F, 1.0F},
        {kRolloffLinear, 3.0F, 3.0F, 0.0F, 1.0F},
        {kRolloffLinear, 3.0F, 3.0F, 100.0F, 1.0F},
        {kRolloffLinear, 1.0F, 11.0F, 6.0F, 0.5F},
        {kRolloffLinear, 1.0F, 11.0F, 20.0F, 0.0F},
        {kRolloffLinear, 1.0F, 11.0F, 0.0F, 1.0F},
        {kRolloffCustom, 1.0F, 500.0F, 250.0F, 0.5F},
        {kRolloffCustom, 1.0F, 500.0F, 1000.0F, 0.0F},
        {7, 1.0F, 500.0F, 250.0F, 1.0F},
    };
    for (const RolloffCase& c : cases)
    {
        source.SetRolloffMode(static_cast<AudioRolloffMode>(c.mode));
        // The rows share one source, and SetMaxDistance does not go below the current minimum, so
        // the row's minimum goes in first.
        source.SetMinDistance(c.minDistance);
        source.SetMaxDistance(c.maxDistance);
        EXPECT_NEAR(CalculateRolloffAttenuation(source, c.distance), c.gain, 1e-6F)
            << "mode " << c.mode << " distance " << c.distance;
    }
}

TEST(AudioRolloffCallback, AChannelWithoutASourceIsSilent)
{
    EXPECT_EQ(AudioRolloffCallback(AudioKit::Channel(), 3.0F), 0.0F);
}
