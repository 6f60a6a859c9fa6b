#pragma once

#include "Platform/AudioKit/AudioKitTypes.h"

// The built-in room reverberations, shared by reverb zones and reverb filters. Presets 0 to
// kReverbPresetCount - 1 select a row; every other value, negative ones included, stands for the
// properties the component holds itself.
constexpr int kReverbPresetCount = 27;
constexpr int kReverbPresetUser = 27;

inline bool IsTableReverbPreset(int preset)
{
    return preset >= 0 && preset < kReverbPresetCount;
}

// The row of a table preset; IsTableReverbPreset must hold.
const AudioKit::ReverbProperties& GetReverbPresetProperties(int preset);
