/*
 * Reads and changes the sample rate and DSP buffering of the one global audio system. A change
 * closes the system, applies the new value and reloads it, in that order. Getters only query, and
 * without a system the calls do nothing or report 0.
 */
#include "Bindings/AudioSettingsCalls.h"

#include <algorithm>

#include "Platform/AudioKit/System.h"
#include "Platform/AudioKit/AudioKitResult.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
constexpr int kMinimumDSPBufferLength = 64;
constexpr int kMaximumDSPBufferLength = 4096;
constexpr int kScriptInputChannels = 8;
}

int GetOutputSampleRate()
{
    const AudioManager* manager = GetAudioManagerPtr();
    AudioKit::System* system = manager != nullptr ? manager->GetFMODSystem() : nullptr;
    int rate = 0;
    if (system != nullptr)
        system->GetSoftwareFormat(&rate, nullptr, nullptr, nullptr);
    return rate;
}

void SetOutputSampleRate(int rate)
{
    AudioManager* manager = GetAudioManagerPtr();
    AudioKit::System* system = manager != nullptr ? manager->GetFMODSystem() : nullptr;
    // An unchanged rate returns before the close, which spares playing sources a needless rebuild.
    if (system == nullptr || GetOutputSampleRate() == rate)
        return;
    // The pointer fetched above is used after this close, so closing must keep the system object
    // alive.
    manager->CloseAudioSystem();
    if (system->SetSoftwareFormat(rate, AudioKit::kSoundFormatPCM16, 0, kScriptInputChannels) != AudioKit::kResultOK)
        ErrorString(FormatString("%dHz is an invalid output samplerate for this platform", rate).c_str());
    // Must run after a refusal as well, or audio would stay closed.
    manager->ReloadAudioSystem();
}

void SetDSPBufferSize(int bufferLength, int numBuffers)
{
    AudioManager* manager = GetAudioManagerPtr();
    AudioKit::System* system = manager != nullptr ? manager->GetFMODSystem() : nullptr;
    if (system == nullptr)
        return;
    // Bounded but not rounded: 10 becomes 64 and 1000 stays 1000.
    const int length = std::clamp(bufferLength, kMinimumDSPBufferLength, kMaximumDSPBufferLength);
    manager->CloseAudioSystem();
    if (system->SetDSPBufferSize(static_cast<unsigned int>(length), numBuffers) != AudioKit::kResultOK)
        ErrorString(FormatString("DSP ringbuffer of %d samples (x %d) is invalid for this platform", length, numBuffers).c_str());
    manager->ReloadAudioSystem();
}

void GetDSPBufferSize(int& bufferLength, int& numBuffers)
{
    AudioManager* manager = GetAudioManagerPtr();
    AudioKit::System* system = manager != nullptr ? manager->GetFMODSystem() : nullptr;
    if (system == nullptr)
        return;
    // A local in the kit's unsigned type; the caller's length is written only once the kit has
    // succeeded.
    unsigned int length = static_cast<unsigned int>(bufferLength);
    const AudioKit::Result result = system->GetDSPBufferSize(&length, &numBuffers);
    if (result != AudioKit::kResultOK)
    {
        ErrorString(AudioKit::ErrorText(result));
        return;
    }
    bufferLength = static_cast<int>(length);
}
