/*
 * Carries script calls on clips, sources and the listener through to the native audio objects.
 * Sample data moves directly between the managed array and the clip or master group, with counts
 * taken from the array's length. Values a source should not get are filtered out before the call
 * is forwarded.
 */
#include "Bindings/AudioCalls.h"

#include <cmath>

#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// Converts delays at a fixed 44100 Hz, whatever rate the output uses.
constexpr double kSecondsPerDelaySample = 1.0 / 44100.0;

// Whole frames of the clip's channels that fit in the array.
int FramesIn(const AudioClip& clip, size_t floats)
{
    // Rounds down to whole frames: 7 floats for a two-channel clip give 3. No channels gives 0
    // rather than a division by zero.
    const int channels = clip.GetChannelCount();
    return channels > 0 ? static_cast<int>(floats / static_cast<size_t>(channels)) : 0;
}

AudioKit::ChannelGroup* MasterGroup()
{
    // Any missing piece or kit error ends in null, which the listener calls take as nothing to do.
    AudioManager* manager = GetAudioManagerPtr();
    AudioKit::ChannelGroup* master = nullptr;
    if (manager == nullptr || manager->GetFMODSystem() == nullptr ||
        manager->GetFMODSystem()->GetMasterChannelGroup(&master) != AudioKit::kResultOK)
        return nullptr;
    return master;
}
}

void GetClipData(AudioClip& clip, const ScriptingArrayArg<float>& data, int offsetFrames)
{
    // The array's length limits the frames requested, so the clip's data cannot run past its end.
    const int frames = FramesIn(clip, data.size());
    if (frames > 0)
        clip.GetData(data.data(), frames, offsetFrames);
}

void SetClipData(AudioClip& clip, const ScriptingArrayArg<float>& data, int offsetFrames)
{
    const int frames = FramesIn(clip, data.size());
    if (frames > 0)
        clip.SetData(data.data(), frames, offsetFrames);
}

AudioClip* ConstructScriptClip()
{
    AudioClip* clip = static_cast<AudioClip*>(Object::Produce(ClassID(AudioClip), 0, kMemBaseObject, kCreateObjectDefault));
    if (clip != nullptr)
        clip->Reset();
    return clip;
}

void SetSourcePitchFromScript(AudioSource& source, float pitch)
{
    // The infinity and NaN tests return before SetPitch, so the source keeps its last accepted
    // pitch.
    if (std::isinf(pitch))
    {
        TAMSO_LOG_ENTRY("Attempt to set pitch to infinite value from script ignored!", kScriptingWarning, source.GetInstanceID());
        return;
    }
    if (std::isnan(pitch))
    {
        TAMSO_LOG_ENTRY("Attempt to set pitch to NaN value from script ignored!", kScriptingWarning, source.GetInstanceID());
        return;
    }
    source.SetPitch(pitch);
}

void PlaySourceWithSampleDelay(AudioSource& source, uint64_t delay)
{
    if (delay != 0)
        TAMSO_LOG_ENTRY("Delayed playback via the optional argument of Play is deprecated. Use PlayDelayed instead!", kScriptingWarning,
                        source.GetInstanceID());
    // Play gets the delay as negative seconds: 11025 samples become -0.25.
    source.Play(-(static_cast<double>(delay) * kSecondsPerDelaySample));
}

void PlaySourceOneShot(ScriptingObjectPtr source, const ScriptingObjectArg<AudioClip>& clip, float volumeScale)
{
    AudioClip* resolved = clip;
    // Tested before the source is resolved, so a missing clip does nothing even when the source is
    // gone.
    if (resolved == nullptr)
        return;
    ScriptingObjectToNativeOrThrow<AudioSource>(source)->PlayOneShot(*resolved, volumeScale);
}

float ReportRetiredSourceProperty(const char* property)
{
    ErrorString(FormatString("%s is not supported anymore. Use min-, maxDistance and rolloffMode instead.", property).c_str());
    return 0.0F;
}

void GetListenerOutputData(const ScriptingArrayArg<float>& samples, int channel)
{
    if (AudioKit::ChannelGroup* master = MasterGroup())
        master->GetWaveData(samples.data(), static_cast<int>(samples.size()), channel);
}

void GetListenerSpectrumData(const ScriptingArrayArg<float>& samples, int channel, int window)
{
    // The script's integer is cast to the kit's window type without a range check here.
    if (AudioKit::ChannelGroup* master = MasterGroup())
        master->GetSpectrum(samples.data(), static_cast<int>(samples.size()), channel, static_cast<AudioKit::SpectrumWindow>(window));
}
