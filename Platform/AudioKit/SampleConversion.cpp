/*
 * Converts between stored PCM or float samples and floats, using the same power-of-two scale in
 * both directions. Reading divides by the size of the negative range, so the lowest PCM value
 * becomes exactly -1 and the highest stays just under 1 for 8, 16 and 24 bits. Writing goes
 * through Saturate for the PCM formats, while floats are copied unclamped.
 */
#include "Platform/AudioKit/SampleConversion.h"

#include <cmath>
#include <cstring>

namespace AudioKit
{
namespace
{
int32_t ReadInt24(const uint8_t* bytes)
{
    // The three bytes are moved to the top of the word so that the arithmetic shift back extends
    // the sign: FF FF FF becomes 0xFFFFFF00, which is -256, and then -1.
    const uint32_t value = static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
                           (static_cast<uint32_t>(bytes[2]) << 16);
    return static_cast<int32_t>(value << 8) >> 8;
}

int32_t Saturate(float value, float scale, int32_t lowest, int32_t highest)
{
    // Rounds to the nearest step, halves upwards. The limits are tested before the cast, which is
    // undefined out of range: 1.0 at scale 32768 gives 32768 and is held at 32767.
    const double scaled = std::floor(static_cast<double>(value) * scale + 0.5);
    // Written as a negation so that a NaN also ends here, as the lowest value.
    if (!(scaled > lowest))
        return lowest;
    if (scaled > highest)
        return highest;
    return static_cast<int32_t>(scaled);
}
}

float SampleToFloat(const uint8_t* sample, SoundFormat format)
{
    switch (format)
    {
    case kSoundFormatPCM8: return static_cast<float>(static_cast<int8_t>(sample[0])) * (1.0F / 128.0F);
    case kSoundFormatPCM16:
    {
        int16_t value;
        // memcpy because the sample may lie at an address not aligned for its type.
        std::memcpy(&value, sample, 2);
        return static_cast<float>(value) * (1.0F / 32768.0F);
    }
    case kSoundFormatPCM24: return static_cast<float>(ReadInt24(sample)) * (1.0F / 8388608.0F);
    case kSoundFormatPCM32:
    {
        int32_t value;
        std::memcpy(&value, sample, 4);
        return static_cast<float>(static_cast<double>(value) * (1.0 / 2147483648.0));
    }
    case kSoundFormatFloat:
    {
        float value;
        std::memcpy(&value, sample, 4);
        return value;
    }
    default: return 0.0F;
    }
}

void SamplesToFloats(const void* samples, SoundFormat format, size_t count, float* floats)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(samples);
    switch (format)
    {
    case kSoundFormatPCM16:
        for (size_t i = 0; i < count; ++i)
        {
            int16_t value;
            std::memcpy(&value, bytes + i * 2, 2);
            floats[i] = static_cast<float>(value) * (1.0F / 32768.0F);
        }
        return;
    case kSoundFormatFloat: std::memcpy(floats, samples, count * sizeof(float)); return;
    default:
    {
        const int step = BytesPerSample(format);
        // A format without a sample size gives silence, and its bytes are not read.
        for (size_t i = 0; i < count; ++i)
            floats[i] = step != 0 ? SampleToFloat(bytes + i * step, format) : 0.0F;
    }
    }
}

void FloatsToSamples(const float* floats, size_t count, SoundFormat format, void* samples)
{
    uint8_t* bytes = static_cast<uint8_t*>(samples);
    for (size_t i = 0; i < count; ++i)
    {
        switch (format)
        {
        case kSoundFormatPCM8: bytes[i] = static_cast<uint8_t>(static_cast<int8_t>(Saturate(floats[i], 128.0F, -128, 127))); break;
        case kSoundFormatPCM16:
        {
            const int16_t value = static_cast<int16_t>(Saturate(floats[i], 32768.0F, -32768, 32767));
            std::memcpy(bytes + i * 2, &value, 2);
            break;
        }
        case kSoundFormatPCM24:
        {
            const int32_t value = Saturate(floats[i], 8388608.0F, -8388608, 8388607);
            // The low three bytes, lowest first, are what ReadInt24 joins again; -1 is stored as
            // FF FF FF.
            bytes[i * 3] = static_cast<uint8_t>(value);
            bytes[i * 3 + 1] = static_cast<uint8_t>(value >> 8);
            bytes[i * 3 + 2] = static_cast<uint8_t>(value >> 16);
            break;
        }
        case kSoundFormatPCM32:
        {
            const int32_t value = Saturate(floats[i], 2147483648.0F, INT32_MIN, INT32_MAX);
            std::memcpy(bytes + i * 4, &value, 4);
            break;
        }
        case kSoundFormatFloat: std::memcpy(bytes + i * 4, &floats[i], 4); break;
        // An unhandled format leaves the destination untouched.
        default: return;
        }
    }
}
}
