/*
 * Provides the outputs that need no audio device, and the factory that chooses an output by type.
 * CreateOutput resolves the automatic type through the platform settings, then builds the matching
 * object. These outputs are not device-driven, so they ignore the mix source given to Start and
 * take their blocks through Write. The WAV writer depends on call order: Start opens the file and
 * reserves the header, Write appends samples and counts their bytes, and Stop goes back to fill in
 * the sizes.
 */
#include <cstdio>
#include <cstring>

#include "Platform/AudioKit/KitMemory.h"
#include "Platform/AudioKit/Output.h"
#include "Platform/AudioKit/PlatformAudio.h"
#include "Platform/AudioKit/SDLOutput.h"
#include "Platform/AudioKit/SampleConversion.h"

namespace AudioKit
{
namespace
{
// Reported by both the silent and the WAV driver, independently of the 16-bit samples that the WAV
// writer stores.
constexpr uint32_t kDeviceCaps = kCapsPCM8 | kCapsPCM16 | kCapsPCM24 | kCapsPCM32 | kCapsFloat | kCapsMultichannel;

// Cuts the text to fit and always terminates it: with length 4, "No sound" arrives as "No ". A
// null name or a length of zero or less copies nothing, and the callers still report success.
void CopyName(const char* text, char* name, int length)
{
    if (name != nullptr && length > 0)
        std::snprintf(name, static_cast<size_t>(length), "%s", text);
}

// Mixes and drops the result: one driver that takes every speaker mode.
class NoSoundOutput final : public Output
{
public:
    OutputType GetType() const override { return kOutputNoSound; }
    int GetDriverCount() const override { return 1; }
    Result GetDriverName(int driver, char* name, int length) const override
    {
        if (driver != 0)
            return kResultInvalidParam;
        CopyName("No sound", name, length);
        return kResultOK;
    }
    Result GetDriverCaps(int driver, uint32_t* caps, int* minFrequency, int* maxFrequency, SpeakerMode* speakerMode) const override
    {
        if (driver != 0)
            return kResultInvalidParam;
        if (caps != nullptr)
            *caps = kDeviceCaps;
        if (minFrequency != nullptr)
            *minFrequency = 8000;
        if (maxFrequency != nullptr)
            *maxFrequency = 192000;
        if (speakerMode != nullptr)
            *speakerMode = kSpeakerModeStereo;
        return kResultOK;
    }
    bool AcceptsSpeakerMode(SpeakerMode) const override { return true; }
    Result SelectDriver(int driver) override { return driver == 0 ? kResultOK : kResultInvalidParam; }
    // Nothing is opened, so any driver number and format succeed here, unlike in SelectDriver.
    Result Start(int, const OutputFormat&, MixSource&) override { return kResultOK; }
    void Stop() override {}
    bool IsDeviceDriven() const override { return false; }
    void Write(const float*, unsigned int) override {}
};

// Writes the mix as 16-bit PCM WAV to the platform's output file; the header gets its sizes when
// the output stops.
class WavWriterOutput final : public Output
{
public:
    // Completes the header even when the owner never called Stop; after an explicit Stop this does
    // nothing.
    ~WavWriterOutput() override { Stop(); }

    OutputType GetType() const override { return kOutputWavWriter; }
    // The driver exists only while an output path is set. Without one, the name, the caps and
    // Start all fail.
    int GetDriverCount() const override { return GetPlatformAudio().outputPath[0] != '\0' ? 1 : 0; }
    Result GetDriverName(int driver, char* name, int length) const override
    {
        if (driver != 0 || GetDriverCount() == 0)
            return kResultInvalidParam;
        CopyName(GetPlatformAudio().outputPath, name, length);
        return kResultOK;
    }
    Result GetDriverCaps(int driver, uint32_t* caps, int* minFrequency, int* maxFrequency, SpeakerMode* speakerMode) const override
    {
        if (driver != 0 || GetDriverCount() == 0)
            return kResultInvalidParam;
        if (caps != nullptr)
            *caps = kDeviceCaps;
        if (minFrequency != nullptr)
            *minFrequency = 8000;
        if (maxFrequency != nullptr)
            *maxFrequency = 192000;
        if (speakerMode != nullptr)
            *speakerMode = static_cast<SpeakerMode>(GetPlatformAudio().driverSpeakerMode);
        return kResultOK;
    }
    bool AcceptsSpeakerMode(SpeakerMode mode) const override
    {
        // The range test comes first so that a negative mode never reaches the shift. Mode 3 tests
        // the bit of value 8, so a mask of 0xff accepts modes 0 to 7.
        return mode >= 0 && mode < kSpeakerModeCount && (GetPlatformAudio().supportedSpeakerModes & (1U << mode)) != 0;
    }
    // A file being written cannot change.
    Result SelectDriver(int driver) override
    {
        if (driver != 0)
            return kResultInvalidParam;
        return m_File != nullptr ? kResultInitialized : kResultOK;
    }

    Result Start(int driver, const OutputFormat& format, MixSource&) override
    {
        if (driver != 0 || GetDriverCount() == 0)
            return kResultOutputInit;
        // Binary mode keeps sample bytes that look like line ends from being translated on
        // Windows. An existing file is emptied.
        m_File = std::fopen(GetPlatformAudio().outputPath, "wb");
        if (m_File == nullptr)
            return kResultOutputInit;
        m_Channels = format.channels;
        m_Rate = format.rate;
        // Cleared before the header is written, so that a restarted output does not count the
        // bytes of its previous file.
        m_DataBytes = 0;
        // Occupies the first 44 bytes with sizes for an empty file, so that the samples land
        // behind it.
        WriteHeader();
        return kResultOK;
    }

    void Stop() override
    {
        if (m_File == nullptr)
            return;
        std::fflush(m_File);
        // The header has a fixed size, so rewriting it at offset zero leaves the samples after it
        // untouched.
        std::fseek(m_File, 0, SEEK_SET);
        WriteHeader();
        std::fclose(m_File);
        // Null marks the output as stopped: a second Stop returns at once and later blocks are
        // dropped.
        m_File = nullptr;
    }

    bool IsDeviceDriven() const override { return false; }

    void Write(const float* frames, unsigned int frameCount) override
    {
        if (m_File == nullptr)
            return;
        // Counts samples, not frames. A block of 5000 stereo frames is 10000 samples and goes out
        // as 4096, 4096 and 1808. With six channels a chunk can end inside a frame, which does no
        // harm because the next chunk continues at the following sample.
        constexpr size_t kChunk = 4096;
        int16_t samples[kChunk];
        size_t left = static_cast<size_t>(frameCount) * static_cast<size_t>(m_Channels);
        while (left > 0)
        {
            const size_t count = left < kChunk ? left : kChunk;
            FloatsToSamples(frames, count, kSoundFormatPCM16, samples);
            std::fwrite(samples, sizeof(int16_t), count, m_File);
            m_DataBytes += static_cast<uint32_t>(count * sizeof(int16_t));
            frames += count;
            left -= count;
        }
    }

private:
    // Stores the low byte first on any host, as WAV requires: 44100 becomes 44 AC 00 00 in
    // hexadecimal.
    static void Put32(uint8_t* at, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            at[i] = static_cast<uint8_t>(value >> (8 * i));
    }
    static void Put16(uint8_t* at, uint16_t value)
    {
        at[0] = static_cast<uint8_t>(value);
        at[1] = static_cast<uint8_t>(value >> 8);
    }

    // Writes at the current file position, so the caller must be at offset zero.
    void WriteHeader()
    {
        uint8_t header[44];
        std::memcpy(header, "RIFF", 4);
        // The RIFF size leaves out its own first 8 bytes, so 36 of the 44 header bytes count: 1000
        // data bytes give 1036.
        Put32(header + 4, 36 + m_DataBytes);
        std::memcpy(header + 8, "WAVEfmt ", 8);
        // The format chunk has 16 bytes, from the PCM tag 1 to the sample width. Stereo at 44100
        // gives 176400 bytes per second and 4 bytes per frame.
        Put32(header + 16, 16);
        Put16(header + 20, 1);
        Put16(header + 22, static_cast<uint16_t>(m_Channels));
        Put32(header + 24, static_cast<uint32_t>(m_Rate));
        Put32(header + 28, static_cast<uint32_t>(m_Rate * m_Channels * 2));
        Put16(header + 32, static_cast<uint16_t>(m_Channels * 2));
        Put16(header + 34, 16);
        std::memcpy(header + 36, "data", 4);
        Put32(header + 40, m_DataBytes);
        std::fwrite(header, 1, sizeof(header), m_File);
    }

    FILE* m_File = nullptr;
    int m_Channels = 2;
    int m_Rate = 44100;
    uint32_t m_DataBytes = 0;
};

// The automatic output on a machine without a device: no driver at all.
class NoDeviceOutput final : public Output
{
public:
    OutputType GetType() const override { return kOutputAutoDetect; }
    int GetDriverCount() const override { return 0; }
    Result GetDriverName(int, char*, int) const override { return kResultInvalidParam; }
    Result GetDriverCaps(int, uint32_t*, int*, int*, SpeakerMode*) const override { return kResultInvalidParam; }
    bool AcceptsSpeakerMode(SpeakerMode) const override { return true; }
    Result SelectDriver(int) override { return kResultInvalidParam; }
    Result Start(int, const OutputFormat&, MixSource&) override { return kResultOutputInit; }
    void Stop() override {}
    bool IsDeviceDriven() const override { return false; }
    void Write(const float*, unsigned int) override {}
};
}

// A platform without a device keeps the automatic type, which CreateOutput then turns into the
// output with no drivers.
OutputType ResolveAutomaticOutput()
{
    switch (GetPlatformAudio().output)
    {
    case kPlatformOutputWavFile: return kOutputWavWriter;
    case kPlatformOutputSDL: return kOutputSDL;
    default: return kOutputAutoDetect;
    }
}

// Returns null for a type it does not list. A WAV writer asked for explicitly is created even
// without an output path; the failure then shows in Start.
KitPtr<Output> CreateOutput(OutputType type)
{
    if (type == kOutputAutoDetect)
        type = ResolveAutomaticOutput();
    switch (type)
    {
    case kOutputNoSound: return KitPtr<Output>(KitNew<NoSoundOutput>());
    case kOutputWavWriter: return KitPtr<Output>(KitNew<WavWriterOutput>());
    case kOutputSDL: return CreateSDLOutput();
    // Reached only when the resolution above found no device.
    case kOutputAutoDetect: return KitPtr<Output>(KitNew<NoDeviceOutput>());
    default: return nullptr;
    }
}
}
