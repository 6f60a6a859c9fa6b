/*
 * Keeps the latest frames in a ring and derives wave data and spectra from it. Append writes at
 * m_Write, which is therefore also the oldest frame once the ring is full. GetWaveData copies a
 * run that ends just before m_Write, and GetSpectrum windows such a run, transforms it and scales
 * the magnitudes. The class takes no lock, so calls to Append and the getters must not overlap.
 */
#include "Platform/AudioKit/SignalHistory.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace AudioKit
{
namespace
{
constexpr size_t kFrames = kWaveDataMaxValues;

double WindowWeight(SpectrumWindow window, size_t i, size_t n)
{
    // x runs from 0 at the first sample to 1 at the last, so n must be at least 2.
    const double x = static_cast<double>(i) / static_cast<double>(n - 1);
    switch (window)
    {
    case kWindowTriangle: return 1.0 - std::fabs(2.0 * x - 1.0);
    case kWindowHamming: return 0.54 - 0.46 * std::cos(2.0 * std::numbers::pi * x);
    case kWindowHanning: return 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * x);
    case kWindowBlackman: return 0.42 - 0.5 * std::cos(2.0 * std::numbers::pi * x) + 0.08 * std::cos(4.0 * std::numbers::pi * x);
    case kWindowBlackmanHarris:
        return 0.35875 - 0.48829 * std::cos(2.0 * std::numbers::pi * x) + 0.14128 * std::cos(4.0 * std::numbers::pi * x) - 0.01168 * std::cos(6.0 * std::numbers::pi * x);
    default: return 1.0;
    }
}

// In-place radix-2 transform.
void Transform(KitVector<std::complex<double>>& data)
{
    // The size must be a power of two. This loop puts the data in bit-reversed order, with j
    // counting from the top bit down: for n = 8, i = 1, 2, 3 gives j = 4, 2, 6.
    const size_t n = data.size();
    for (size_t i = 1, j = 0; i < n; ++i)
    {
        size_t bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1)
            j ^= bit;
        j ^= bit;
        // Swapping only when i < j moves each pair once; a second swap would undo the first.
        if (i < j)
            std::swap(data[i], data[j]);
    }
    // Each pass joins neighbouring transforms of length / 2 into transforms of length, in place.
    for (size_t length = 2; length <= n; length <<= 1)
    {
        const std::complex<double> step = std::polar(1.0, -2.0 * std::numbers::pi / static_cast<double>(length));
        for (size_t start = 0; start < n; start += length)
        {
            std::complex<double> w = 1.0;
            for (size_t k = 0; k < length / 2; ++k)
            {
                const std::complex<double> a = data[start + k];
                const std::complex<double> b = data[start + k + length / 2] * w;
                data[start + k] = a + b;
                data[start + k + length / 2] = a - b;
                w *= step;
            }
        }
    }
}
}

SignalHistory::SignalHistory(int channels) : m_Channels(channels), m_Samples(kFrames * static_cast<size_t>(channels), 0.0F) {}

void SignalHistory::Append(const float* frames, unsigned int count, int channels)
{
    for (unsigned int i = 0; i < count; ++i)
    {
        // The ring keeps its own channel count: channels the input lacks become silence, and
        // surplus ones are dropped.
        for (int c = 0; c < m_Channels; ++c)
            m_Samples[m_Write * static_cast<size_t>(m_Channels) + static_cast<size_t>(c)] = c < channels ? frames[i * channels + c] : 0.0F;
        m_Write = m_Write + 1 == kFrames ? 0 : m_Write + 1;
    }
}

bool SignalHistory::GetWaveData(float* values, int numValues, int channel) const
{
    if (values == nullptr || numValues <= 0 || static_cast<size_t>(numValues) > kFrames || channel < 0 || channel >= m_Channels)
        return false;
    // kFrames is added before subtracting so the unsigned value cannot wrap: with m_Write at 1 and
    // 4 values wanted, reading starts at kFrames - 3. Slots never written hold 0.
    size_t index = (m_Write + kFrames - static_cast<size_t>(numValues)) % kFrames;
    for (int i = 0; i < numValues; ++i)
    {
        values[i] = m_Samples[index * static_cast<size_t>(m_Channels) + static_cast<size_t>(channel)];
        index = index + 1 == kFrames ? 0 : index + 1;
    }
    return true;
}

bool SignalHistory::GetSpectrum(float* values, int numValues, int channel, SpectrumWindow window) const
{
    // A power of two shares no bit with the number below it; 96 & 95 is 64, so 96 is refused.
    if (numValues < kSpectrumMinValues || numValues > kSpectrumMaxValues || (numValues & (numValues - 1)) != 0)
        return false;
    // A real signal's spectrum is mirrored, so n samples give n / 2 useful bands. For 1024 bands
    // at 48000 Hz, n is 2048 and a band is about 23.4 Hz wide.
    const size_t n = static_cast<size_t>(numValues) * 2;
    KitVector<float> samples(n);
    if (!GetWaveData(samples.data(), static_cast<int>(n), channel))
        return false;
    KitVector<std::complex<double>> data(n);
    double weightSum = 0.0;
    for (size_t i = 0; i < n; ++i)
    {
        const double weight = WindowWeight(window, i, n);
        weightSum += weight;
        data[i] = static_cast<double>(samples[i]) * weight;
    }
    Transform(data);
    // A full-scale sine gives a peak of 1.
    const double scale = weightSum > 0.0 ? 2.0 / weightSum : 0.0;
    for (int i = 0; i < numValues; ++i)
    {
        // A sine's energy is split between a band and its mirror, hence the 2 in scale:
        // unwindowed, 128 samples peak at 64, and 64 * 2 / 128 is 1. A constant signal has no such
        // split and would reach 2, so the result is capped.
        const double magnitude = std::abs(data[static_cast<size_t>(i)]) * scale;
        values[i] = static_cast<float>(magnitude > 1.0 ? 1.0 : magnitude);
    }
    return true;
}
}
