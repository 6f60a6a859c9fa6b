#pragma once

#include <cstddef>
#include <cstdint>

#include "Platform/AudioKit/AudioKitTypes.h"

namespace AudioKit
{
// One sample of a stored format as a float in -1 .. 1: PCM8 is signed, PCM24 three bytes little
// endian, float copied.
float SampleToFloat(const uint8_t* sample, SoundFormat format);

// count samples of a stored format to floats.
void SamplesToFloats(const void* samples, SoundFormat format, size_t count, float* floats);

// count floats to a stored format, saturating at the format's range.
void FloatsToSamples(const float* floats, size_t count, SoundFormat format, void* samples);
}
