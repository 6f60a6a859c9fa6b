/*
 * Checks audio effects by the trace they leave in the player's mix: the echo by peaks at known
 * delays, the low-pass by the power left in high frequencies, the reverb by the sound that remains
 * after its source stops. The suite's set-up runs the player in a child process and keeps status,
 * log and samples in statics, which the tests only read. The windows are fixed times in the mix,
 * so they depend on the order and length of the levels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "EndToEnd/PlayerMix.h"
#include "Runtime/Files/TemporaryFolder.h"

namespace
{
using PlayerMix::Mix;
using PlayerMix::ReadMix;
using PlayerMix::RMS;
using PlayerMix::Window;

// The largest magnitude within `reach` samples of the index.
float PeakNear(const std::vector<float>& samples, size_t index, size_t reach)
{
    float peak = 0.0F;
    // The start is held at 0 because an unsigned subtraction would wrap, and the end is cut at the
    // sample count. Index 1 with reach 3 searches samples 0 to 4.
    for (size_t i = index > reach ? index - reach : 0; i <= index + reach && i < samples.size(); ++i)
        peak = std::max(peak, std::fabs(samples[i]));
    return peak;
}

// The mean power at a few frequencies above 5 kHz (Goertzel).
double HighBandPower(const std::vector<float>& samples, int rate)
{
    const double frequencies[] = {5500.0, 7000.0, 9000.0, 11000.0, 13000.0};
    double total = 0.0;
    for (double frequency : frequencies)
    {
        // At a rate of 48000 Hz, 9000 Hz gives a coefficient of about 0.765. The loop then needs
        // just the last two states to measure that frequency.
        const double coefficient = 2.0 * std::cos(2.0 * M_PI * frequency / rate);
        double previous = 0.0;
        double before = 0.0;
        for (float sample : samples)
        {
            const double current = sample + coefficient * previous - before;
            before = previous;
            previous = current;
        }
        // This is the squared magnitude, not divided by the number of samples, so only windows of
        // equal length can be compared.
        total += previous * previous + before * before - coefficient * previous * before;
    }
    return total / static_cast<double>(std::size(frequencies));
}

// One headless run over the four levels (each 40 frames of the display link at interval 2, about
// 1.33 s of the mix), shared by the tests.
class AudioEffectsEndToEnd : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Held by pointer so that the folder's destructor runs in the suite's tear-down and not at
        // program exit.
        s_Folder = new TemporaryFolder();
        const std::string mix = *s_Folder / "mix.wav";
        const std::string log = *s_Folder / "player.log";
        const std::string command = std::string("HOME=") + s_Folder->Path() + " XDG_DATA_HOME=" + s_Folder->Path() +
                                    " timeout 120 " + TAMSO_PLAYER + " " + TAMSO_AUDIO_EFFECTS_APP + " --frames 170 --audio-output " +
                                    mix + " >" + log + " 2>&1";
        s_Status = std::system(command.c_str());
        std::ifstream logFile(log);
        s_Log.assign(std::istreambuf_iterator<char>(logFile), std::istreambuf_iterator<char>());
        s_Mix = ReadMix(mix);
    }
    static void TearDownTestSuite()
    {
        delete s_Folder;
        s_Folder = nullptr;
    }

    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so the tests needn't check the
        // run themselves.
        ASSERT_EQ(s_Status, 0) << s_Log;
        ASSERT_EQ(s_Log.find("Exception:"), std::string::npos) << s_Log;
        ASSERT_GT(s_Mix.rate, 0);
        // 170 frames at interval 2 are about 5.67 s. Asking for 5.4 s leaves some slack and still
        // covers the last window, which ends at 4.9 s.
        ASSERT_GE(s_Mix.left.size(), static_cast<size_t>(5.4 * s_Mix.rate)) << s_Log;
    }

    static TemporaryFolder* s_Folder;
    static int s_Status;
    static std::string s_Log;
    static Mix s_Mix;
};

TemporaryFolder* AudioEffectsEndToEnd::s_Folder = nullptr;
// Stays at -1, which SetUp rejects, until a run has set it.
int AudioEffectsEndToEnd::s_Status = -1;
std::string AudioEffectsEndToEnd::s_Log;
Mix AudioEffectsEndToEnd::s_Mix;
}

TEST_F(AudioEffectsEndToEnd, AnImpulseComesBackFromTheEchoATenthOfASecondLaterAtHalfItsSize)
{
    const std::vector<float> echo = Window(s_Mix, 0.2, 1.3);
    const float loudest = PeakNear(echo, echo.size() / 2, echo.size());
    ASSERT_GT(loudest, 0.1F);
    // The first sample above 70% of the loudest is taken as the impulse; an echo of half its size
    // stays below that mark.
    const auto first = std::find_if(echo.begin(), echo.end(), [&](float sample) { return std::fabs(sample) > 0.7F * loudest; });
    ASSERT_NE(first, echo.end());
    const size_t impulse = static_cast<size_t>(first - echo.begin());
    const size_t tenth = static_cast<size_t>(s_Mix.rate / 10);
    const float direct = PeakNear(echo, impulse, 2);
    // Dividing by the direct peak makes the check independent of volume. The second echo is half
    // of the first, hence 0.25 below, and the reach of 3 samples allows for rounding of the delay.
    EXPECT_NEAR(PeakNear(echo, impulse + tenth, 3) / direct, 0.5F, 0.06F);
    EXPECT_NEAR(PeakNear(echo, impulse + 2 * tenth, 3) / direct, 0.25F, 0.06F);
    // Halfway between the impulse and its echo there is nothing.
    EXPECT_LT(PeakNear(echo, impulse + tenth / 2, tenth / 4), 0.05F * direct);
}

TEST_F(AudioEffectsEndToEnd, TheLowPassTakesMoreThanTwentyDecibelsOffTheNoiseAboveFiveKilohertz)
{
    const std::vector<float> noise = Window(s_Mix, 1.6, 2.5);
    const std::vector<float> filtered = Window(s_Mix, 2.95, 3.85);
    ASSERT_GT(RMS(noise), 0.02);
    ASSERT_GT(RMS(filtered), 0.0);
    // A power ratio takes a factor of 10 in decibels, so -20 dB means a hundredth of the power.
    // Both windows are 0.9 s long, as HighBandPower needs.
    const double loss = 10.0 * std::log10(HighBandPower(filtered, s_Mix.rate) / HighBandPower(noise, s_Mix.rate));
    EXPECT_LT(loss, -20.0);
}

TEST_F(AudioEffectsEndToEnd, AReverbZoneAroundTheListenerLeavesATailAfterTheSourceStops)
{
    // The burst plays from about 4.03 s for 0.2 s.
    ASSERT_GT(RMS(Window(s_Mix, 4.08, 4.2)), 0.02);
    // The burst is over by about 4.23 s, so what sounds from 4.4 s on is the tail.
    EXPECT_GT(RMS(Window(s_Mix, 4.4, 4.9)), 0.003);
}
