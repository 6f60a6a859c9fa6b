#pragma once

#include <cstdint>

// What the application tells the audio kit about the machine before any system starts: which
// device the automatic output and the recording drivers stand for, and, for the outputs mixed
// inside System::Update, the clock they follow.
namespace AudioKit
{
enum PlatformOutputKind
{
    // No output device: the automatic output has no driver.
    kPlatformOutputNone,
    // The mix is written as 16-bit PCM WAV to outputPath.
    kPlatformOutputWavFile,
    // The default SDL2 audio device, fed by a mixer thread.
    kPlatformOutputSDL
};

enum PlatformRecordKind
{
    kPlatformRecordNone,
    // Each recordFiles entry is one record driver that plays its WAV file in a loop.
    kPlatformRecordFiles,
    // The SDL2 capture devices.
    kPlatformRecordSDL
};

// Seconds since an origin of the caller's choosing; it never goes back.
typedef double (*PlatformClock)(void* context);

struct PlatformAudio
{
    enum { kPathLength = 1024, kMaxRecordFiles = 4, kNameLength = 64 };

    PlatformOutputKind output = kPlatformOutputNone;
    char outputPath[kPathLength] = {};
    // The speaker mode of the device's own settings, and the modes it accepts (bit per mode).
    int driverSpeakerMode = 2;
    uint32_t supportedSpeakerModes = 0xff;

    PlatformRecordKind record = kPlatformRecordNone;
    int recordFileCount = 0;
    char recordFiles[kMaxRecordFiles][kPathLength] = {};
    // Driver names of the file drivers; empty gives the file's name.
    char recordNames[kMaxRecordFiles][kNameLength] = {};

    // Outputs mixed inside System::Update mix up to this clock; null: real time.
    PlatformClock clock = nullptr;
    void* clockContext = nullptr;
};

// Takes effect for systems initialised afterwards.
void SetPlatformAudio(const PlatformAudio& platform);
const PlatformAudio& GetPlatformAudio();
}
