/*
 * Maps sample formats to byte sizes and speaker modes to channel counts, with 0 for values that
 * have none.
 */
#include "Platform/AudioKit/AudioKitTypes.h"

namespace AudioKit
{
int BytesPerSample(SoundFormat format)
{
    switch (format)
    {
    case kSoundFormatPCM8: return 1;
    case kSoundFormatPCM16: return 2;
    case kSoundFormatPCM24: return 3;
    case kSoundFormatPCM32:
    case kSoundFormatFloat: return 4;
    default: return 0;
    }
}

int SpeakerModeChannels(SpeakerMode mode)
{
    // Indexed by the enum's values, so the order must match: kSpeakerMode5Point1 is 5 and gives 6.
    static constexpr int kChannels[kSpeakerModeCount] = {0, 1, 2, 4, 5, 6, 8, 2};
    return mode >= 0 && mode < kSpeakerModeCount ? kChannels[mode] : 0;
}
}
