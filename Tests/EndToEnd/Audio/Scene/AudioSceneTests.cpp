/*
 * Runs the player in a child process that writes its sound to a WAV file, then measures pitch and
 * loudness in three windows of that mix. Each window lies inside the time of one level, clear of
 * the switches.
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

// Rising zero crossings per second.
double Frequency(const std::vector<float>& samples, int rate)
{
    // A plain tone rises through zero once per cycle, so 352 crossings in a window of 0.8 s give
    // 440 Hz. An empty window gives 0 instead of dividing by zero.
    int crossings = 0;
    for (size_t i = 1; i < samples.size(); ++i)
    {
        if (samples[i - 1] < 0.0F && samples[i] >= 0.0F)
            ++crossings;
    }
    return samples.empty() ? 0.0 : crossings * static_cast<double>(rate) / static_cast<double>(samples.size());
}
}

// 120 frames of the display link at interval 2 are 4 s of virtual time; the director switches
// levels after 40 and 80 frames, so each level holds about 1.33 s of the mix.
TEST(AudioSceneEndToEnd, DistanceRolloffAndScriptClipsReachTheMix)
{
    const TemporaryFolder folder;
    const std::string mix = folder / "mix.wav";
    const std::string log = folder / "player.log";
    // Both home variables point into the temporary folder, which keeps the run apart from the
    // user's own files. A player that hangs is ended after 120 s with a non-zero status.
    const std::string command = std::string("HOME=") + folder.Path() + " XDG_DATA_HOME=" + folder.Path() + " timeout 120 " +
                                TAMSO_PLAYER + " " + TAMSO_AUDIO_SCENE_APP + " --frames 120 --audio-output " + mix + " >" + log + " 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream logFile(log);
    const std::string text((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    ASSERT_EQ(status, 0) << text;
    EXPECT_EQ(text.find("FMOD failed"), std::string::npos) << text;
    EXPECT_EQ(text.find("Exception:"), std::string::npos) << text;

    const Mix output = ReadMix(mix);
    ASSERT_GT(output.rate, 0);
    ASSERT_GE(output.left.size(), static_cast<size_t>(3.9 * output.rate)) << text;
    const std::vector<float> near = Window(output, 0.4, 1.2);
    const std::vector<float> close = Window(output, 1.75, 2.55);
    const std::vector<float> reader = Window(output, 3.1, 3.9);
    EXPECT_NEAR(Frequency(near, output.rate), 440.0, 5.0);
    EXPECT_NEAR(Frequency(close, output.rate), 440.0, 5.0);
    EXPECT_NEAR(Frequency(reader, output.rate), 440.0, 5.0);
    ASSERT_GT(RMS(close), 0.05);
    // The first level must be a quarter as loud as the second, within 2%: if the second has an RMS
    // of 0.2, the first may lie between 0.049 and 0.051.
    EXPECT_NEAR(RMS(near) / RMS(close), 0.25, 0.25 * 0.02);
    EXPECT_GT(RMS(reader), 0.02);
}
