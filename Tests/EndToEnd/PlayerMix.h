#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The mix the player writes with --audio-output, read back for end-to-end tests of what is heard.
namespace PlayerMix
{
// The interleaved 16-bit frames of a WAV file the player wrote, as floats of the first channel.
struct Mix
{
    int rate = 0;
    std::vector<float> left;
};

inline Mix ReadMix(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Mix mix;
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0)
        return mix;
    auto word = [&bytes](size_t at, int size) {
        uint32_t value = 0;
        for (int i = size - 1; i >= 0; --i)
            value = value << 8 | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
        return value;
    };
    const uint32_t channels = word(22, 2);
    mix.rate = static_cast<int>(word(24, 4));
    const size_t frameBytes = 2 * channels;
    for (size_t at = 44; channels > 0 && at + frameBytes <= bytes.size(); at += frameBytes)
        mix.left.push_back(static_cast<float>(static_cast<int16_t>(word(at, 2))) / 32768.0F);
    return mix;
}

// The samples from first to last seconds.
inline std::vector<float> Window(const Mix& mix, double first, double last)
{
    const size_t begin = static_cast<size_t>(first * mix.rate);
    const size_t end = std::min(mix.left.size(), static_cast<size_t>(last * mix.rate));
    return begin < end ? std::vector<float>(mix.left.begin() + static_cast<std::ptrdiff_t>(begin),
                                            mix.left.begin() + static_cast<std::ptrdiff_t>(end))
                       : std::vector<float>();
}

inline double RMS(const std::vector<float>& samples)
{
    double sum = 0.0;
    for (float sample : samples)
        sum += static_cast<double>(sample) * sample;
    return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

}
