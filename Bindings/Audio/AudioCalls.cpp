/*
 * Carries script calls through to the native audio and webcam objects, checking and converting
 * values on the way. Clip and listener calls hand the managed array's memory straight to the
 * native side, with a length taken from the array. The output settings act on the one global audio
 * system, which is closed before a change and reloaded after it. Webcam reads first copy the
 * current frame into a local image and then take a pixel, a block or the whole frame from that
 * copy.
 */
#include "Bindings/Audio/AudioCalls.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "Platform/AudioKit/AudioKitResult.h"
#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/Graphics/Image/ImageBuffer.h"
#include "Runtime/Graphics/Texture/ImagePixels.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Mono/Marshalling/ScriptingArrays.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"
#include "Runtime/Mono/Marshalling/ScriptingStrings.h"
#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"
#include "Runtime/Textures/WebCamDevices.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// The 44100 is fixed and does not follow the output rate: a delay of 22050 is half a second even
// when the output runs at 48000 Hz.
constexpr double kSecondsPerDelaySample = 1.0 / 44100.0;

// Whole frames of the clip's channels that fit in the array.
int FramesIn(const AudioClip& clip, size_t floats)
{
    // For a stereo clip 1001 floats give 500 frames, and the last float is not used. A clip that
    // reports no channels gives 0, which also avoids the division by zero.
    const int channels = clip.GetChannelCount();
    return channels > 0 ? static_cast<int>(floats / static_cast<size_t>(channels)) : 0;
}

AudioKit::ChannelGroup* MasterGroup()
{
    // Null when there is no manager, no system or the kit reports an error. The listener calls
    // test for it and then leave the script's array as it was.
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
    // The count keeps frames times channels within the array, so the clip is not asked to write
    // past its end. An array shorter than one frame does nothing.
    const int frames = FramesIn(clip, data.size());
    if (frames > 0)
        clip.GetData(data.data(), frames, offsetFrames);
}

void SetClipData(AudioClip& clip, const ScriptingArrayArg<float>& data, int offsetFrames)
{
    // The same rounding bounds what is read from the array: a trailing part of a frame is left
    // out. The offset is passed on unchecked by this function.
    const int frames = FramesIn(clip, data.size());
    if (frames > 0)
        clip.SetData(data.data(), frames, offsetFrames);
}

AudioClip* ConstructScriptClip()
{
    AudioClip* clip = static_cast<AudioClip*>(Object::Produce(ClassID(AudioClip), 0, kMemBaseObject, kCreateObjectDefault));
    // Production can give null, which is returned as it is; a clip that was made is reset before
    // the caller sees it.
    if (clip != nullptr)
        clip->Reset();
    return clip;
}

void SetSourcePitchFromScript(AudioSource& source, float pitch)
{
    // Both infinities are refused here and NaN below. A refused value leaves the source's pitch
    // unchanged, and the warning carries the source's instance ID.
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
    // The delay is passed as negative seconds: 44100 samples become about -1.0. A delay of 0
    // becomes -0.0, which compares equal to 0.
    source.Play(-(static_cast<double>(delay) * kSecondsPerDelaySample));
}

void PlaySourceOneShot(ScriptingObjectPtr source, const ScriptingObjectArg<AudioClip>& clip, float volumeScale)
{
    // The source is still a managed object here and is resolved only in the last statement, so a
    // call without a clip returns before a missing source could raise.
    AudioClip* resolved = clip;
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

void GetListenerSpectrumData(const ScriptingArrayArg<float>& samples, int channel, AudioKit::SpectrumWindow window)
{
    // As for the output data, the array's own length is the number of values asked for; channel
    // and window go to the kit as given.
    if (AudioKit::ChannelGroup* master = MasterGroup())
        master->GetSpectrum(samples.data(), static_cast<int>(samples.size()), channel, window);
}

uint32_t EchoDelayFromScript(float milliseconds)
{
    // Written as a negated test so that NaN, for which every ordered comparison is false, also
    // gives 0. A plain test for <= 0 would let NaN reach the cast, where the result is undefined.
    if (!(milliseconds > 0.0F))
        return 0;
    // The bound is 2^32, which a float holds exactly, unlike 2^32 - 1. The largest float below it
    // is 4294967040, so whatever passes fits the cast: 12.9 becomes 12.
    if (milliseconds >= 4294967296.0F)
        return std::numeric_limits<uint32_t>::max();
    return static_cast<uint32_t>(milliseconds);
}

float ChorusFeedback(AudioChorusFilter&)
{
    // A constant that does not depend on the filter, so it reads 0 whatever was written before.
    return 0.0F;
}

// Accepts the write and drops it without a log entry.
void IgnoreChorusFeedback(AudioChorusFilter&, float) {}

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
    // Stays 0 without a manager or system, so callers can get 0 instead of a real rate.
    int rate = 0;
    if (system != nullptr)
        system->GetSoftwareFormat(&rate, nullptr, nullptr, nullptr);
    return rate;
}

void SetOutputSampleRate(int rate)
{
    AudioManager* manager = GetAudioManagerPtr();
    AudioKit::System* system = manager != nullptr ? manager->GetFMODSystem() : nullptr;
    // Returning before the close matters: setting 44100 while 44100 is in use would otherwise
    // interrupt every playing source for no change.
    if (system == nullptr || GetOutputSampleRate() == rate)
        return;
    // The format is changed between close and reload. The system pointer was fetched before the
    // close and is used after it, so closing must not destroy the system object.
    manager->CloseAudioSystem();
    if (system->SetSoftwareFormat(rate, AudioKit::kSoundFormatPCM16, 0, kScriptInputChannels) != AudioKit::kResultOK)
        ErrorString(FormatString("%dHz is an invalid output samplerate for this platform", rate).c_str());
    // Runs after a refused rate too; without it the audio system would stay closed.
    manager->ReloadAudioSystem();
}

void SetDSPBufferSize(int bufferLength, int numBuffers)
{
    AudioManager* manager = GetAudioManagerPtr();
    AudioKit::System* system = manager != nullptr ? manager->GetFMODSystem() : nullptr;
    if (system == nullptr)
        return;
    // 32 becomes 64 and 5000 becomes 4096, while 100 stays 100, as nothing is rounded to a power
    // of two. The error below reports this bounded length, not the one the script gave.
    const int length = std::clamp(bufferLength, kMinimumDSPBufferLength, kMaximumDSPBufferLength);
    // Same order as for the sample rate: close, change, then reload whether or not the kit took
    // the values.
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
    // The kit wants an unsigned length, so it works on a local that is copied back only on
    // success. Without a system both arguments keep what the caller put in them.
    unsigned int length = static_cast<unsigned int>(bufferLength);
    const AudioKit::Result result = system->GetDSPBufferSize(&length, &numBuffers);
    if (result != AudioKit::kResultOK)
    {
        ErrorString(AudioKit::ErrorText(result));
        return;
    }
    bufferLength = static_cast<int>(length);
}

namespace
{
// Logs why the pixels cannot be read; false then.
bool CanReadPixels(const WebCamTexture& texture)
{
    // Only the first reason is logged: a stopped and non-readable texture reports that it is not
    // running.
    if (!texture.IsCaptureRunning())
    {
        ErrorStringObject("Cannot get pixels when webcam is not running", &texture);
        return false;
    }
    if (!texture.IsReadable())
    {
        ErrorStringObject("Cannot get pixels when webcam is non-readable", &texture);
        return false;
    }
    return true;
}

// The frame at the video size as 32-bit RGBA; empty before the first frame.
void SnapshotImage(const WebCamTexture& texture, ImageBuffer& image)
{
    // The image is left untouched here, so callers pass a fresh one and test its data for null to
    // learn that there is no frame yet.
    if (texture.GetImageBuffer() == nullptr)
        return;
    image.Reinit(texture.GetPixelWidth(), texture.GetPixelHeight(), kTexFormatRGBA32, true);
    texture.CopyToImage(image, 0);
}
}

void CreateWebCamTextureForScript(const ScriptingObjectArg<WebCamTexture>& wrapper, const ScriptingStringArg& device,
                                  int requestedWidth, int requestedHeight, int requestedFPS)
{
    WebCamTexture& texture =
        *static_cast<WebCamTexture*>(Object::Produce(ClassID(WebCamTexture), 0, kMemBaseObject, kCreateObjectDefault));
    texture.Reset();
    // The wrapper is bound before the awake call, so the managed object is already tied to the
    // texture when that runs. The requested values follow Reset and awake so that neither can
    // overwrite them.
    BindScriptingWrapper(wrapper.GetWrapper(), &texture);
    texture.AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    texture.SetRequestedWidth(requestedWidth);
    texture.SetRequestedHeight(requestedHeight);
    texture.SetRequestedFPS(static_cast<float>(requestedFPS));
    texture.SetDeviceName(device.c_str());
}

EngineString GetWebCamTextureDeviceName(const WebCamTexture& texture)
{
    if (!texture.GetDeviceName().empty())
        return texture.GetDeviceName();
    // The fallback name is returned but not stored in the texture, so the answer can change as
    // cameras come and go.
    std::vector<WebCamDeviceInfo> devices;
    EnumerateWebCamDevices(devices);
    return devices.empty() ? EngineString("no camera available.") : devices[0].name;
}

ScriptingArrayPtr GetWebCamDevicesForScript()
{
    std::vector<WebCamDeviceInfo> devices;
    EnumerateWebCamDevices(devices);
    // With no cameras this is an empty array, not null.
    const ScriptingArrayPtr array =
        CreateScriptingArray(FindScriptingBindingClass("TamsoEngine", "WebCamDevice"), static_cast<int>(devices.size()));
    for (size_t i = 0; i < devices.size(); ++i)
    {
        ScriptingWebCamDevice& entry = GetScriptingArrayElements<ScriptingWebCamDevice>(array)[i];
        StoreScriptingReference(entry.name, reinterpret_cast<ScriptingObjectPtr>(CreateScriptingString(devices[i].name.c_str())));
        entry.flags = devices[i].flags;
    }
    return array;
}

ColorRGBAf GetWebCamTexturePixel(const WebCamTexture& texture, int x, int y)
{
    if (!CanReadPixels(texture))
        return ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f);
    ImageBuffer image;
    // The whole frame is copied for a single pixel, so a loop over many pixels costs one frame
    // copy each; the block reads below copy it once.
    SnapshotImage(texture, image);
    if (image.GetImageData() == nullptr)
        return ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f);
    // Coordinates are not checked here. The pixel read gets them as they are, with clamping asked
    // for under any non-zero wrap mode.
    const bool clamp = texture.GetSettings().m_WrapMode != 0;
    const ColorRGBA32 pixel = GetPixel32FromImage(image.GetImageData(), image.GetWidth(), image.GetHeight(), image.GetFormat(), clamp, x, y);
    // Maps bytes to the range 0 to 1: 255 gives 1.0 and 51 gives 0.2.
    return ColorRGBAf(pixel.r / 255.0f, pixel.g / 255.0f, pixel.b / 255.0f, pixel.a / 255.0f);
}

// The largest frame a camera gives: 8192 x 8192 pixels.
constexpr int64_t kMostWebCamBlockPixels = int64_t(8192) * 8192;

ScriptingArrayPtr GetWebCamTexturePixels(const WebCamTexture& texture, int x, int y, int blockWidth, int blockHeight)
{
    // The count is worked out wide: a block too large for any camera's frame is refused before
    // it is made.
    const int64_t wide = blockWidth > 0 && blockHeight > 0 ? int64_t(blockWidth) * blockHeight : 0;
    // The limit is 67108864 pixels, so the later cast to int loses nothing. A 65536 x 65536 block
    // is 2^32 pixels, which would wrap to 0 in 32 bits but is refused here with an empty array.
    if (wide > kMostWebCamBlockPixels)
    {
        ErrorStringObject("The requested block is larger than any webcam image", &texture);
        return CreateScriptingArray(FindScriptingBindingClass("TamsoEngine", "Color"), 0);
    }
    const int count = static_cast<int>(wide);
    const ScriptingArrayPtr array = CreateScriptingArray(FindScriptingBindingClass("TamsoEngine", "Color"), count);
    // A width or height of zero or less ends here with an empty array and no error, before the
    // capture state is looked at.
    if (count == 0 || !CanReadPixels(texture))
        return array;
    ImageBuffer image;
    SnapshotImage(texture, image);
    // Subtracting the origin avoids the overflow that x + blockWidth could have. In a 640 wide
    // image with x at 600, a width of 40 fits and 41 is refused. The sign tests come first, so the
    // subtraction cannot overflow either.
    if (image.GetImageData() == nullptr || x < 0 || y < 0 || blockWidth > image.GetWidth() - x || blockHeight > image.GetHeight() - y)
    {
        ErrorStringObject("The requested block does not lie inside the webcam image", &texture);
        return array;
    }
    GetPixelsFromImage(image.GetImageData(), image.GetWidth(), image.GetHeight(), image.GetFormat(), x, y, blockWidth, blockHeight,
                       GetScriptingArrayElements<ColorRGBAf>(array));
    return array;
}

ScriptingArrayPtr GetWebCamTexturePixels32(const WebCamTexture& texture, ScriptingArrayPtr colors)
{
    const int width = texture.GetPixelWidth();
    const int height = texture.GetPixelHeight();
    // The length is checked before any copy, because the blit below writes width * height pixels
    // into this array.
    if (colors != nullptr && GetScriptingArraySize(colors) != width * height)
    {
        char message[160];
        std::snprintf(message, sizeof(message), "Input color array length needs to match width * height, but %d != %d * %d",
                      GetScriptingArraySize(colors), width, height);
        ErrorStringObject(message, &texture);
        return nullptr;
    }
    if (colors == nullptr)
        colors = CreateScriptingArray(FindScriptingBindingClass("TamsoEngine", "Color32"), width * height);
    ImageBuffer image;
    SnapshotImage(texture, image);
    // The snapshot reads the video size again, so it is compared with the size the array was made
    // or checked for. Without a frame, or on a mismatch, a passed array keeps its old contents and
    // is still returned.
    if (image.GetImageData() != nullptr && image.GetWidth() == width && image.GetHeight() == height)
    {
        // Wraps the managed array's memory as an image, so the blit writes into it directly. Rows
        // are packed at 4 bytes a pixel: 640 pixels take 2560 bytes.
        ImageRef destination(kTexFormatRGBA32, width, height, width * 4, GetScriptingArrayElements<ColorRGBA32>(colors));
        BlitImage(destination, image, 0);
    }
    return colors;
}
