#pragma once

#include "Platform/AudioKit/AudioKitTypes.h"

// The built-in room reverberations, shared by reverb zones and reverb filters, numbered as
// scripts number them. Presets below kReverbPresetCount select a row; every other value, negative
// ones included, stands for the properties the component holds itself. Stored as int, so such
// numbers are kept as they are.
enum AudioReverbPreset : int
{
    kReverbPresetOff = 0,
    kReverbPresetGeneric = 1,
    kReverbPresetPaddedCell = 2,
    kReverbPresetRoom = 3,
    kReverbPresetBathroom = 4,
    kReverbPresetLivingroom = 5,
    kReverbPresetStoneroom = 6,
    kReverbPresetAuditorium = 7,
    kReverbPresetConcerthall = 8,
    kReverbPresetCave = 9,
    kReverbPresetArena = 10,
    kReverbPresetHangar = 11,
    kReverbPresetCarpetedHallway = 12,
    kReverbPresetHallway = 13,
    kReverbPresetStoneCorridor = 14,
    kReverbPresetAlley = 15,
    kReverbPresetForest = 16,
    kReverbPresetCity = 17,
    kReverbPresetMountains = 18,
    kReverbPresetQuarry = 19,
    kReverbPresetPlain = 20,
    kReverbPresetParkingLot = 21,
    kReverbPresetSewerPipe = 22,
    kReverbPresetUnderwater = 23,
    kReverbPresetDrugged = 24,
    kReverbPresetDizzy = 25,
    kReverbPresetPsychotic = 26,
    kReverbPresetUser = 27
};

constexpr int kReverbPresetCount = 27;

inline bool IsTableReverbPreset(AudioReverbPreset preset)
{
    return preset >= 0 && preset < kReverbPresetCount;
}

// The row of a table preset; IsTableReverbPreset must hold.
const AudioKit::ReverbProperties& GetReverbPresetProperties(AudioReverbPreset preset);
