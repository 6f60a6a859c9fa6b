#pragma once

#include <cstddef>

#include "Platform/AudioKit/AudioKitTypes.h"
#include "Platform/AudioKit/KitMemory.h"

namespace AudioKit
{
// The newest output frames of a channel or group, kept once someone asked for them, for wave
// data and spectra.
class SignalHistory
{
public:
    explicit SignalHistory(int channels);

    void Append(const float* frames, unsigned int count, int channels);
    // The newest numValues samples of one channel, oldest first; false for a bad channel or count.
    bool GetWaveData(float* values, int numValues, int channel) const;
    // Magnitudes of numValues bands from 0 Hz to half the rate, from the newest 2 x numValues
    // samples under the window; numValues a power of two from 64 to 8192.
    bool GetSpectrum(float* values, int numValues, int channel, SpectrumWindow window) const;

private:
    int m_Channels;
    KitVector<float> m_Samples;  // kWaveDataMaxValues frames, interleaved, as a ring
    size_t m_Write = 0;
};
}
