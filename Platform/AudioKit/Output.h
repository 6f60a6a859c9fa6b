#pragma once

#include <cstdint>

#include "Platform/AudioKit/AudioKitTypes.h"
#include "Platform/AudioKit/KitMemory.h"

namespace AudioKit
{
// What an output device asks of the system once it runs: one block of mixed frames.
class MixSource
{
public:
    // Mixes frames frames of interleaved float output.
    virtual void MixForDevice(float* frames, unsigned int frameCount) = 0;

protected:
    ~MixSource() = default;
};

struct OutputFormat
{
    int rate = 44100;
    int channels = 2;
    unsigned int blockLength = 1024;
    int blockCount = 4;
};

// An output the system mixes into. Device-driven outputs pull blocks from their own thread;
// the others take the blocks the system mixes inside System::Update.
class Output
{
public:
    virtual ~Output() = default;

    virtual OutputType GetType() const = 0;
    virtual int GetDriverCount() const = 0;
    virtual Result GetDriverName(int driver, char* name, int length) const = 0;
    virtual Result GetDriverCaps(int driver, uint32_t* caps, int* minFrequency, int* maxFrequency, SpeakerMode* speakerMode) const = 0;
    virtual bool AcceptsSpeakerMode(SpeakerMode mode) const = 0;
    // Switching the driver of a running output.
    virtual Result SelectDriver(int driver) = 0;

    virtual Result Start(int driver, const OutputFormat& format, MixSource& source) = 0;
    virtual void Stop() = 0;
    virtual bool IsDeviceDriven() const = 0;
    // Blocks mixed inside System::Update.
    virtual void Write(const float* frames, unsigned int frameCount) = 0;
};

// The output of a type; the automatic type resolves to the platform's device.
KitPtr<Output> CreateOutput(OutputType type);
// The type the automatic output stands for on this platform.
OutputType ResolveAutomaticOutput();
}
