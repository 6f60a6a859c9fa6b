/*
 * Lists the recording devices and records from them into clips. A device ID is the kit's driver
 * number and also the index into m_MicrophoneDevices, so the list must keep one entry per driver,
 * in driver order. StartRecord has CreateRecordSound make an empty sound that fits the device,
 * starts the kit recording into it and only then wraps it in a clip. The remaining methods pass
 * the device ID on to the kit and do without a kit system by giving a neutral answer.
 */
#include <algorithm>
#include <cstdio>

#include "Platform/AudioKit/AudioKitResult.h"
#include "Platform/AudioKit/Sound.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/Utilities/Log.h"

// The audio manager's microphones: the device list, recordings into user sounds and the clips
// that hold them.
namespace
{
constexpr int kDriverNameLength = 255;

struct RecordFormat
{
    AudioKit::SoundFormat format;
    int bytesPerSample;
};

// The first format the device can deliver, PCM16 first.
RecordFormat ChooseRecordFormat(uint32_t caps)
{
    if ((caps & AudioKit::kCapsPCM16) != 0)
        return {AudioKit::kSoundFormatPCM16, 2};
    // The order of the tests decides, not the quality: a device offering only PCM8 and float
    // records in PCM8.
    if ((caps & AudioKit::kCapsPCM8) != 0)
        return {AudioKit::kSoundFormatPCM8, 1};
    if ((caps & AudioKit::kCapsPCM24) != 0)
        return {AudioKit::kSoundFormatPCM24, 3};
    if ((caps & AudioKit::kCapsPCM32) != 0)
        return {AudioKit::kSoundFormatPCM32, 4};
    if ((caps & AudioKit::kCapsFloat) != 0)
        return {AudioKit::kSoundFormatFloat, 4};
    // With none of the known capability bits set, PCM16 is tried anyway and the kit decides
    // whether to accept it.
    return {AudioKit::kSoundFormatPCM16, 2};
}
}

// Rebuilds the list on each call and returns the member itself, so references to its elements from
// an earlier call become invalid. Without a kit, or when the count can't be read, the list is
// empty.
const std::vector<EngineString>& AudioManager::GetRecordDevices()
{
    m_MicrophoneDevices.clear();
    int count = 0;
    if (m_System == nullptr || m_System->GetRecordNumDrivers(&count) != AudioKit::kResultOK)
        return m_MicrophoneDevices;
    for (int driver = 0; driver < count; ++driver)
    {
        // Zero-filled and one byte longer than the length given to the kit, so the name is
        // terminated. If the query writes nothing, an empty name is still added, which keeps later
        // indices equal to their driver numbers.
        char name[kDriverNameLength + 1] = {};
        m_System->GetRecordDriverInfo(driver, name, kDriverNameLength);
        EngineString unique(name);
        // Each try starts from the plain name, so three drivers called "Mic" become "Mic", "Mic 1"
        // and "Mic 2".
        for (int suffix = 1; std::find(m_MicrophoneDevices.begin(), m_MicrophoneDevices.end(), unique) != m_MicrophoneDevices.end();
             ++suffix)
        {
            char numbered[kDriverNameLength + 16];
            std::snprintf(numbered, sizeof(numbered), "%s %i", name, suffix);
            unique = numbered;
        }
        m_MicrophoneDevices.push_back(unique);
    }
    return m_MicrophoneDevices;
}

int AudioManager::GetMicrophoneDeviceIDFromName(const char* name)
{
    // The list is filled only when empty; otherwise the search uses the names found by the last
    // GetRecordDevices call. Names must match exactly, including an added number.
    if (m_MicrophoneDevices.empty())
        GetRecordDevices();
    if (name == nullptr || name[0] == '\0')
        return 0;
    const auto found = std::find(m_MicrophoneDevices.begin(), m_MicrophoneDevices.end(), EngineString(name));
    return found != m_MicrophoneDevices.end() ? static_cast<int>(found - m_MicrophoneDevices.begin()) : 0;
}

// Text beyond 511 characters is cut off. The last error text and code stay as they were, unlike
// with CheckResult.
void AudioManager::LogKitError(const char* message, AudioKit::Result result)
{
    char text[512];
    std::snprintf(text, sizeof(text), "%s. result=%d (%s)", message, static_cast<int>(result), AudioKit::ErrorText(result));
    ErrorString(text);
}

// Needs a kit system, which StartRecord has checked. The caller must release the returned sound or
// hand it on.
AudioKit::Sound* AudioManager::CreateRecordSound(int deviceID, int lengthSec, int frequency)
{
    uint32_t caps = 0;
    int minimum = 0;
    int maximum = 0;
    AudioKit::Result result = m_System->GetRecordDriverCaps(deviceID, &caps, &minimum, &maximum);
    if (result != AudioKit::kResultOK)
    {
        LogKitError("Failed to get record driver caps", result);
        return nullptr;
    }
    const RecordFormat format = ChooseRecordFormat(caps);
    // Ten seconds at 44100 Hz in PCM16 take 882000 bytes. The product is formed in 64 bits, where
    // even the largest int arguments fit, and is then capped to the kit's 32-bit length.
    const uint64_t bytes = static_cast<uint64_t>(lengthSec) * static_cast<uint64_t>(frequency) * format.bytesPerSample;
    AudioKit::CreateSoundInfo info;
    info.length = static_cast<unsigned int>(std::min<uint64_t>(bytes, UINT32_MAX));
    info.channels = 1;
    info.defaultFrequency = frequency;
    info.format = format.format;
    AudioKit::Sound* sound = nullptr;
    result = m_System->CreateSound(nullptr, AudioKit::kModeOpenUser | AudioKit::kModeSoftware | AudioKit::kMode2D, &info, &sound);
    if (result != AudioKit::kResultOK)
    {
        LogKitError("Failed to create sound clip for recording", result);
        return nullptr;
    }
    return sound;
}

AudioClip* AudioManager::StartRecord(int deviceID, bool loop, int lengthSec, int frequency)
{
    if (m_System == nullptr)
        return nullptr;
    if (lengthSec < 1)
    {
        ErrorString("Length of the recording must be greater than zero (0)");
        return nullptr;
    }
    if (frequency < 1)
    {
        ErrorString("Frequency must be greater than zero (0)");
        return nullptr;
    }
    AudioKit::Sound* sound = CreateRecordSound(deviceID, lengthSec, frequency);
    if (sound == nullptr)
        return nullptr;
    const AudioKit::Result result = m_System->RecordStart(deviceID, sound, loop);
    if (result != AudioKit::kResultOK)
    {
        LogKitError("Starting Microphone failed", result);
        // No clip holds the sound yet, so it has to be released here.
        sound->Release();
        return nullptr;
    }
    AudioClip* clip = static_cast<AudioClip*>(Object::Produce(ClassID(AudioClip), 0, kMemBaseObject, kCreateObjectDefault));
    // Reset runs before the sound and name are set, so that both go onto an object already in its
    // default state.
    clip->Reset();
    clip->SetSound(sound);
    clip->SetName("Microphone");
    return clip;
}

// True means only that there is a kit system, not that the device was recording.
bool AudioManager::EndRecord(int deviceID)
{
    if (m_System == nullptr)
        return false;
    m_System->RecordStop(deviceID);
    return true;
}

bool AudioManager::IsRecording(int deviceID) const
{
    bool recording = false;
    if (m_System != nullptr)
        m_System->IsRecording(deviceID, &recording);
    return recording;
}

unsigned int AudioManager::GetRecordPosition(int deviceID) const
{
    unsigned int position = 0;
    if (m_System != nullptr)
        m_System->GetRecordPosition(deviceID, &position);
    return position;
}

void AudioManager::GetDeviceCaps(int deviceID, int* minFrequency, int* maxFrequency)
{
    // Both outputs stay untouched here, so callers should initialise them.
    if (m_System == nullptr)
        return;
    uint32_t caps = 0;
    const AudioKit::Result result = m_System->GetRecordDriverCaps(deviceID, &caps, minFrequency, maxFrequency);
    if (result != AudioKit::kResultOK)
        LogKitError("Failed to get record driver caps", result);
}
