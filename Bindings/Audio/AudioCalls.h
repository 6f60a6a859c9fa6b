#pragma once

#include <cstdint>

#include "Runtime/Audio/AudioChorusFilter.h"
#include "Runtime/Audio/AudioDistortionFilter.h"
#include "Runtime/Audio/AudioEchoFilter.h"
#include "Runtime/Audio/AudioHighPassFilter.h"
#include "Runtime/Audio/AudioLowPassFilter.h"
#include "Runtime/Audio/AudioReverbFilter.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"
#include "Runtime/Textures/WebCamTexture.h"

class AudioClip;
class AudioSource;

// Hand-written bodies of the internal calls of Bindings/Audio/Audio.bindings: clips, sources, the
// listener, the filters, the output settings and the camera textures. Each takes the object it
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
void GetListenerSpectrumData(const ScriptingArrayArg<float>& samples, int channel, AudioKit::SpectrumWindow window);

// Filters: stores the value as written and makes it audible at once.
template<class Filter, class Value>
void SetAndPush(Filter& filter, void (Filter::*set)(Value), Value value)
{
    (filter.*set)(value);
    filter.Update();
}

// The fraction is dropped; negative values and NaN give 0, values past the range its top.
uint32_t EchoDelayFromScript(float milliseconds);

float ChorusFeedback(AudioChorusFilter& filter);
void IgnoreChorusFeedback(AudioChorusFilter& filter, float feedback);

// The global output settings. Both setters rebuild the audio system, so
// every playing source falls silent until it is played again; a value the kit refuses is logged
// and the system is rebuilt all the same.

int GetOutputSampleRate();
// Nothing when the rate is the current one.
void SetOutputSampleRate(int rate);
// The length is kept within 64 .. 4096 samples; the count goes to the kit as it is.
void SetDSPBufferSize(int bufferLength, int numBuffers);
// A kit failure is logged and leaves the outputs as they were.
void GetDSPBufferSize(int& bufferLength, int& numBuffers);

// Camera textures. The managed WebCamDevice as the runtime lays it out: the name, then the flags.
struct ScriptingWebCamDevice
{
    ScriptingObjectPtr name;
    int flags;
};

// Makes the native texture of a new managed one, woken and bound, with what was asked of it.
void CreateWebCamTextureForScript(const ScriptingObjectArg<WebCamTexture>& wrapper, const ScriptingStringArg& device,
                                  int requestedWidth, int requestedHeight, int requestedFPS);
// The stored name; else the first camera's, or "no camera available." without one.
EngineString GetWebCamTextureDeviceName(const WebCamTexture& texture);
// One WebCamDevice a camera of the device list, in its order.
ScriptingArrayPtr GetWebCamDevicesForScript();
// (0, 0, 0, 0) with an error while the capture is not running or the texture is not readable.
ColorRGBAf GetWebCamTexturePixel(const WebCamTexture& texture, int x, int y);
// Always an array of blockWidth x blockHeight colours; zeroed, with an error, when the capture is
// not running, the texture is not readable or the block does not lie inside the image.
ScriptingArrayPtr GetWebCamTexturePixels(const WebCamTexture& texture, int x, int y, int blockWidth, int blockHeight);
// The whole image as 32-bit colours, into the given array (it must hold width x height) or a new
// one; null, with an error, for an array of another length.
ScriptingArrayPtr GetWebCamTexturePixels32(const WebCamTexture& texture, ScriptingArrayPtr colors);
