/*
 * Records into sample sounds from looping files or from SDL capture devices; both paths meet in
 * WriteFrames, which resamples and converts into the sound's buffer. For devices, SDL's thread
 * runs CaptureCallback, which takes the system lock itself; for files, Advance runs with that lock
 * already held. The constructor fixes the list of drivers, and Start and Stop attach a target
 * sound to a driver or detach it.
 */
#include "Platform/AudioKit/Recorder.h"

#include <SDL.h>
#include <cstdio>
#include <cstring>
#include <utility>

#include "Platform/AudioKit/ByteSource.h"
#include "Platform/AudioKit/Decoder.h"
#include "Platform/AudioKit/PlatformAudio.h"
#include "Platform/AudioKit/SampleConversion.h"
#include "Platform/AudioKit/Sound.h"

namespace AudioKit
{
// SDL keeps a raw pointer to this as callback data, so it lives behind a KitPtr and does not move
// when the list grows. The target is not owned: ForgetSound has to detach it before the sound goes
// away.
struct Recorder::Driver
{
    Recorder* owner = nullptr;
    int index = 0;
    Sound* target = nullptr;
    bool loop = false;
    bool recording = false;
    // Frames written into the target since the start, and the fraction of a frame carried over.
    uint64_t written = 0;
    double carry = 0.0;
    // A file driver's frames (mono floats at its rate) and where it plays.
    KitVector<float> file;
    int fileRate = 0;
    SoundFormat fileFormat = kSoundFormatNone;
    double filePosition = 0.0;
    // Zero while no device is open, which is also what SDL returns when opening fails.
    SDL_AudioDeviceID capture = 0;
};

Recorder::Recorder(KitLock& lock) : m_Lock(lock)
{
    const PlatformAudio& platform = GetPlatformAudio();
    int count = 0;
    if (platform.record == kPlatformRecordFiles)
        count = platform.recordFileCount < PlatformAudio::kMaxRecordFiles ? platform.recordFileCount : PlatformAudio::kMaxRecordFiles;
    else if (platform.record == kPlatformRecordSDL && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0)
    {
        // Selects the device path in the other methods and tells the destructor to balance the SDL
        // initialisation.
        m_SDLReady = true;
        count = SDL_GetNumAudioDevices(1);
        // SDL gives -1 when it cannot list the devices explicitly; that counts as none.
        count = count > 0 ? count : 0;
    }
    for (int i = 0; i < count; ++i)
    {
        KitPtr<Driver> driver = MakeKitPtr<Driver>();
        // Stopping at the first failed allocation keeps each driver's number equal to its place in
        // the list.
        if (driver == nullptr)
            break;
        driver->owner = this;
        driver->index = i;
        m_Drivers.push_back(std::move(driver));
    }
}

Recorder::~Recorder()
{
    for (const KitPtr<Driver>& driver : m_Drivers)
    {
        // Devices close before the drivers are destroyed, because a running callback still uses
        // its Driver. The lock must not be held here while a device is open, since closing waits
        // for a callback that takes it.
        if (driver->capture != 0)
            SDL_CloseAudioDevice(driver->capture);
    }
    m_Drivers.clear();
    if (m_SDLReady)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int Recorder::GetDriverCount() const
{
    return static_cast<int>(m_Drivers.size());
}

Result Recorder::GetDriverName(int driver, char* name, int length) const
{
    if (driver < 0 || driver >= GetDriverCount() || name == nullptr || length <= 0)
        return kResultInvalidParam;
    const PlatformAudio& platform = GetPlatformAudio();
    const char* text = "";
    if (m_SDLReady)
        text = SDL_GetAudioDeviceName(driver, 1);
    else if (platform.recordNames[driver][0] != '\0')
        text = platform.recordNames[driver];
    else
    {
        // Without a configured name, "mics/voice.wav" is shown as "voice.wav".
        text = platform.recordFiles[driver];
        const char* slash = std::strrchr(text, '/');
        if (slash != nullptr)
            text = slash + 1;
    }
    std::snprintf(name, static_cast<size_t>(length), "%s", text != nullptr ? text : "");
    return kResultOK;
}

// Decodes the whole file into memory once and keeps only the first channel of each frame. Later
// calls return at once, but a file that gave no frames is tried again.
bool Recorder::LoadFile(Driver& driver) const
{
    if (!driver.file.empty())
        return true;
    ByteSourcePtr source;
    if (FileByteSource::Open(GetPlatformAudio().recordFiles[driver.index], 0, 0, &source) != kResultOK)
        return false;
    DecoderPtr decoder;
    DecoderRequest request;
    if (OpenDecoder(std::move(source), request, &decoder) != kResultOK)
        return false;
    const DecodedFormat& format = decoder->GetFormat();
    KitVector<uint8_t> bytes(static_cast<size_t>(decoder->FrameBytes()) * 4096);
    KitVector<float> floats(static_cast<size_t>(format.channels) * 4096);
    for (;;)
    {
        unsigned int got = 0;
        const Result result = decoder->Read(bytes.data(), 4096, &got);
        // The frames are kept before the result is tested, so that a last short read that also
        // reports the end is not lost.
        SamplesToFloats(bytes.data(), format.format, static_cast<size_t>(got) * static_cast<size_t>(format.channels), floats.data());
        for (unsigned int i = 0; i < got; ++i)
            driver.file.push_back(floats[static_cast<size_t>(i) * static_cast<size_t>(format.channels)]);
        if (result != kResultOK || got == 0)
            break;
    }
    driver.fileRate = format.frequency;
    driver.fileFormat = format.format;
    return !driver.file.empty();
}

Result Recorder::GetDriverCaps(int driver, uint32_t* caps, int* minFrequency, int* maxFrequency) const
{
    if (driver < 0 || driver >= GetDriverCount())
        return kResultInvalidParam;
    uint32_t bits = kCapsPCM16 | kCapsFloat;
    if (!m_SDLReady)
    {
        Driver& entry = *m_Drivers[static_cast<size_t>(driver)];
        if (!LoadFile(entry))
            return kResultRecord;
        // Indexed by the SoundFormat value, so the entries must follow that enum's order and cover
        // the formats a decoder delivers.
        static constexpr uint32_t kFormatCaps[] = {0, kCapsPCM8, kCapsPCM16, kCapsPCM24, kCapsPCM32, kCapsFloat};
        bits = kFormatCaps[entry.fileFormat];
    }
    if (caps != nullptr)
        *caps = bits;
    if (minFrequency != nullptr)
        *minFrequency = 8000;
    if (maxFrequency != nullptr)
        *maxFrequency = 48000;
    return kResultOK;
}

// Takes mono samples and picks the one at or before each position, without interpolation. The lock
// must be held.
void Recorder::WriteFrames(Driver& driver, const float* samples, unsigned int count, int sourceRate)
{
    Sound& sound = *driver.target;
    const uint64_t length = sound.m_LengthFrames;
    const size_t frameBytes = sound.FrameBytes();
    if (length == 0 || frameBytes == 0 || sourceRate <= 0)
        return;
    // Source samples per target frame: 48000 into 24000 gives 2 and skips every other sample,
    // while 24000 into 48000 gives 0.5 and uses each twice.
    const double step = static_cast<double>(sourceRate) / static_cast<double>(sound.m_Frequency);
    double at = driver.carry;
    while (at < static_cast<double>(count) && driver.recording)
    {
        const float value = samples[static_cast<size_t>(at)];
        // The written count itself never wraps: with a length of 48000, frame 48010 goes to slot
        // 10.
        uint8_t* frame = sound.m_Data.data() + (driver.written % length) * frameBytes;
        for (int c = 0; c < sound.m_Channels; ++c)
            FloatsToSamples(&value, 1, sound.m_Format, frame + static_cast<size_t>(c) * static_cast<size_t>(BytesPerSample(sound.m_Format)));
        ++driver.written;
        if (!driver.loop && driver.written >= length)
            driver.recording = false;
        at += step;
    }
    // With 5 samples and a step of 2, samples 0, 2 and 4 are used and the next block begins at its
    // sample 1. A recording that ends inside a block can leave a negative value, which Start
    // resets.
    driver.carry = at - static_cast<double>(count);
}

void Recorder::CaptureCallback(void* self, uint8_t* stream, int length)
{
    Driver& driver = *static_cast<Driver*>(self);
    const KitLockGuard guard(driver.owner->m_Lock);
    // The length is in bytes, so 4096 bytes are 1024 mono floats. The device was opened at the
    // sound's rate, hence that rate is passed as the source rate.
    if (driver.recording && driver.target != nullptr)
        WriteFrames(driver, reinterpret_cast<const float*>(stream), static_cast<unsigned int>(length) / sizeof(float),
                    static_cast<int>(driver.target->m_Frequency));
}

Result Recorder::Start(int driver, Sound* sound, bool loop)
{
    if (driver < 0 || driver >= GetDriverCount())
        return kResultInvalidParam;
    if (sound == nullptr || sound->IsStream() || sound->m_Data.empty() || sound->m_Frequency <= 0.0F)
        return kResultInvalidParam;
    Driver& entry = *m_Drivers[static_cast<size_t>(driver)];
    // Ends an earlier recording and closes its device first, as a driver has one target and one
    // device.
    Stop(driver);
    if (m_SDLReady)
    {
        SDL_AudioSpec wanted = {};
        wanted.freq = static_cast<int>(sound->m_Frequency);
        // Float and mono must match how CaptureCallback reads the stream. With no changes allowed
        // in the open call, SDL converts from whatever the hardware delivers.
        wanted.format = AUDIO_F32SYS;
        wanted.channels = 1;
        wanted.samples = 1024;
        wanted.callback = &CaptureCallback;
        wanted.userdata = &entry;
        entry.capture = SDL_OpenAudioDevice(SDL_GetAudioDeviceName(driver, 1), 1, &wanted, nullptr, 0);
        if (entry.capture == 0)
            return kResultRecord;
    }
    else if (!LoadFile(entry))
        return kResultRecord;
    entry.target = sound;
    entry.loop = loop;
    entry.recording = true;
    entry.written = 0;
    entry.carry = 0.0;
    // SDL opens devices paused, so the callback starts only after the fields above are set.
    if (entry.capture != 0)
        SDL_PauseAudioDevice(entry.capture, 0);
    return kResultOK;
}

Result Recorder::Stop(int driver)
{
    if (driver < 0 || driver >= GetDriverCount())
        return kResultInvalidParam;
    Driver& entry = *m_Drivers[static_cast<size_t>(driver)];
    if (entry.capture != 0)
    {
        {
            // Closing waits for a running callback, which needs this lock, so keeping it would
            // deadlock. Stop must therefore be entered with the lock held, and the target has to
            // stay valid until the device is closed.
            const KitLockRelease release(m_Lock);
            SDL_CloseAudioDevice(entry.capture);
        }
        entry.capture = 0;
    }
    entry.recording = false;
    entry.target = nullptr;
    return kResultOK;
}

Result Recorder::IsRecording(int driver, bool* recording) const
{
    if (driver < 0 || driver >= GetDriverCount() || recording == nullptr)
        return kResultInvalidParam;
    *recording = m_Drivers[static_cast<size_t>(driver)]->recording;
    return kResultOK;
}

// A looping recording wraps, so 48010 frames into 48000 report 10. A finished single pass stays at
// 48000, and a stopped driver reports 0.
Result Recorder::GetPosition(int driver, unsigned int* position) const
{
    if (driver < 0 || driver >= GetDriverCount() || position == nullptr)
        return kResultInvalidParam;
    const Driver& entry = *m_Drivers[static_cast<size_t>(driver)];
    const uint64_t length = entry.target != nullptr ? entry.target->m_LengthFrames : 0;
    *position = static_cast<unsigned int>(length != 0 ? (entry.loop ? entry.written % length : (entry.written < length ? entry.written : length)) : 0);
    return kResultOK;
}

void Recorder::ForgetSound(const Sound* sound)
{
    for (int i = 0; i < GetDriverCount(); ++i)
    {
        // Compares the target, not the recording flag, because a finished single pass still points
        // at its sound.
        if (m_Drivers[static_cast<size_t>(i)]->target == sound)
            Stop(i);
    }
}

// Turns output time into file time: 480 frames at 48000 are 441 frames of a 44100 file. The output
// rate must not be zero.
void Recorder::Advance(unsigned int outputFrames, int outputRate)
{
    if (m_SDLReady)
        return;
    for (const KitPtr<Driver>& driver : m_Drivers)
    {
        if (!driver->recording || driver->file.empty())
            continue;
        // The file plays at its own rate for the time the output advanced.
        const double fileFrames = static_cast<double>(outputFrames) * driver->fileRate / outputRate;
        KitVector<float> chunk;
        chunk.reserve(static_cast<size_t>(fileFrames) + 2);
        double at = driver->filePosition;
        const double end = at + fileFrames;
        for (; at < end; at += 1.0)
            chunk.push_back(driver->file[static_cast<size_t>(at) % driver->file.size()]);
        // Drops whole passes through the file but keeps the fraction: in a file of 1000 frames,
        // 2300.5 becomes 300.5.
        driver->filePosition = end - static_cast<double>(static_cast<uint64_t>(end / driver->file.size()) * driver->file.size());
        WriteFrames(*driver, chunk.data(), static_cast<unsigned int>(chunk.size()), driver->fileRate);
    }
}
}
