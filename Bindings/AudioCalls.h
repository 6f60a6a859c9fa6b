#pragma once

#include <cstdint>

#include "Runtime/Mono/ScriptingBindings.h"

class AudioClip;
class AudioSource;

// The bodies of the audio internal calls that are more than a forward. Each takes the object it
// works on first, already resolved (gone ones raise before the body runs), unless it takes the
// managed object itself.

// Clips.
void GetClipData(AudioClip& clip, const ScriptingArrayArg<float>& data, int offsetFrames);
void SetClipData(AudioClip& clip, const ScriptingArrayArg<float>& data, int offsetFrames);
// A new native clip with an instance ID, for a script to fill.
AudioClip* ConstructScriptClip();

// Sources.
void SetSourcePitchFromScript(AudioSource& source, float pitch);
// delay counts samples at 44100 Hz; a non-zero one is deprecated and logged.
void PlaySourceWithSampleDelay(AudioSource& source, uint64_t delay);
// The clip first: nothing for a clip that is null or gone, before the source is looked at.
void PlaySourceOneShot(ScriptingObjectPtr source, const ScriptingObjectArg<AudioClip>& clip, float volumeScale);
// Logs that the property is no longer supported; reads 0.
float ReportRetiredSourceProperty(const char* property);

// The listener: the master group's wave data and spectrum; a kit error leaves the array alone.
void GetListenerOutputData(const ScriptingArrayArg<float>& samples, int channel);
void GetListenerSpectrumData(const ScriptingArrayArg<float>& samples, int channel, int window);
