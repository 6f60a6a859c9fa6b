/*
 * Moves a clip's samples between the kit's sound memory and arrays of floats, and feeds script
 * clips from script code. SetData and GetData clamp the frame count, turn frames into bytes, lock
 * that range of the sound, convert it and unlock it; both rest on one table of integer formats, so
 * writing and reading use the same scale. The two static callbacks go the other way: the kit calls
 * them with a sound, they find the clip through its user data, attach the calling thread to the
 * clip's scripting domain and invoke the cached script method.
 */
#include <climits>
#include <cmath>
#include <cstring>

#include "Platform/AudioKit/Sound.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/ScriptBufferManager.h"
#include "Runtime/Mono/Embedding/AttachedScriptingThreads.h"
#include "Runtime/Mono/Invocation/ScriptingInvocation.h"
#include "Runtime/Serialize/Files/PersistentManager.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

// A clip's samples as floats for scripts, and the kit callbacks of script clips.
namespace
{
// Called by GetData when ReadFloats refuses the format. The message carries the format number as
// well as the clip's name, so the stored value can be checked.
void ReportUnconvertibleSamples(const AudioClip& clip)
{
    ErrorStringWithID(FormatString("Conversion from this format NOT supported: the audio clip '%s'%s holds samples of format %d.",
                                   clip.GetName(), InFileOfObject(clip.GetInstanceID()).c_str(), static_cast<int>(clip.GetFormat()))
                          .c_str(),
                      clip.GetInstanceID());
}

// Full scale and range of each integer format.
struct IntegerFormat
{
    // The magnitude of the lowest value, which is highest + 1. ToSample multiplies by it and
    // ReadFloats divides by it, so in 16 bits 0.5 becomes 16384 and reads back as 0.5, while 1.0
    // is held to 32767 and reads back as about 0.99997.
    double scale;
    int32_t lowest;
    int32_t highest;
    int bytes;
};

// Fills integer for the four PCM integer formats. On false, integer is left unset, so callers must
// test the result before using it.
bool GetIntegerFormat(int format, IntegerFormat& integer)
{
    switch (format)
    {
    case AudioKit::kSoundFormatPCM8: integer = {128.0, -128, 127, 1}; return true;
    case AudioKit::kSoundFormatPCM16: integer = {32768.0, -32768, 32767, 2}; return true;
    case AudioKit::kSoundFormatPCM24: integer = {8388608.0, -8388608, 8388607, 3}; return true;
    case AudioKit::kSoundFormatPCM32: integer = {2147483648.0, INT32_MIN, INT32_MAX, 4}; return true;
    default: return false;
    }
}

// A float as a sample: scaled, cut toward zero, and held to the format's range, so that full
// scale stays the largest value instead of wrapping to the most negative.
int32_t ToSample(float value, const IntegerFormat& integer)
{
    // Worked out in double because a float has too few bits to hold the 32-bit limits exactly.
    const double scaled = std::trunc(static_cast<double>(value) * integer.scale);
    // Written as a negated comparison so that NaN, which compares false with everything, ends here
    // as the lowest value and never reaches the cast below, where it would be undefined.
    if (!(scaled > integer.lowest))
        return integer.lowest;
    if (scaled >= integer.highest)
        return integer.highest;
    return static_cast<int32_t>(scaled);
}

// Stores count samples in the given format, packed without gaps. A format that is neither float
// nor in the integer table leaves bytes untouched.
void WriteFloats(const float* floats, size_t count, int format, uint8_t* bytes)
{
    if (format == AudioKit::kSoundFormatFloat)
    {
        std::memcpy(bytes, floats, count * sizeof(float));
        return;
    }
    IntegerFormat integer;
    if (!GetIntegerFormat(format, integer))
        return;
    for (size_t i = 0; i < count; ++i)
    {
        // Going through unsigned makes the shifts below well defined for negative samples. The
        // lowest byte goes first: 16384 in 16 bits is 0x4000, stored as 00 40.
        const uint32_t sample = static_cast<uint32_t>(ToSample(floats[i], integer));
        for (int b = 0; b < integer.bytes; ++b)
            bytes[i * static_cast<size_t>(integer.bytes) + static_cast<size_t>(b)] = static_cast<uint8_t>(sample >> (8 * b));
    }
}

// The reverse of WriteFloats. False means the format has no conversion, and floats is then
// unchanged; this holds for a count of 0 too, since the format is tested before the loop.
bool ReadFloats(const uint8_t* bytes, size_t count, int format, float* floats)
{
    if (format == AudioKit::kSoundFormatFloat)
    {
        std::memcpy(floats, bytes, count * sizeof(float));
        return true;
    }
    IntegerFormat integer;
    if (!GetIntegerFormat(format, integer))
        return false;
    for (size_t i = 0; i < count; ++i)
    {
        uint32_t sample = 0;
        for (int b = 0; b < integer.bytes; ++b)
            sample |= static_cast<uint32_t>(bytes[i * static_cast<size_t>(integer.bytes) + static_cast<size_t>(b)]) << (8 * b);
        // Moves the sample's sign bit up to bit 31 and back down, which extends the sign. The
        // 24-bit bytes FF FF FF give 0x00FFFFFF; shifted left by 8 and back they become -1 instead
        // of 16777215.
        const int shift = 32 - 8 * integer.bytes;
        const int32_t value = static_cast<int32_t>(sample << shift) >> shift;
        floats[i] = static_cast<float>(static_cast<double>(value) / integer.scale);
    }
    return true;
}

// The cast is unchecked, so the user data of a sound that uses these callbacks must be its
// AudioClip. Both callbacks test the result for null.
AudioClip* ClipOfSound(AudioKit::Sound* sound)
{
    void* userData = nullptr;
    sound->GetUserData(&userData);
    return static_cast<AudioClip*>(userData);
}
}

void AudioClip::SetData(const float* floats, int frames, int offsetFrames)
{
    if (m_Sound == nullptr || frames < 0 || offsetFrames < 0)
        return;
    if (IsFMODStream())
    {
        ErrorStringWithID("Cannot set data on streamed sample", GetInstanceID());
        return;
    }
    const int sampleCount = static_cast<int>(GetSampleCount());
    // Only the frame count is held to the clip's length; the offset plays no part here. For a clip
    // of 1000 frames, 1500 frames are cut to 1000 and 500 are reported as discarded.
    if (frames > sampleCount)
    {
        TAMSO_LOG_ENTRY(FormatString("Data too long to fit the audioclip: %s. %i sample(s) discarded", GetName(), frames - sampleCount).c_str(), kScriptingWarning, GetInstanceID());
        frames = sampleCount;
    }
    const int bytesPerSample = m_BitsPerSample / 8;
    // Lock works in bytes. In a 16-bit stereo clip a frame takes 2 * 2 = 4 bytes, so frame 100
    // starts at byte 400.
    const unsigned int offset = static_cast<unsigned int>(offsetFrames) * static_cast<unsigned int>(m_Channels * bytesPerSample);
    const unsigned int length = static_cast<unsigned int>(frames) * static_cast<unsigned int>(m_Channels * bytesPerSample);
    void* first = nullptr;
    void* second = nullptr;
    unsigned int firstLength = 0;
    unsigned int secondLength = 0;
    const AudioKit::Result result = m_Sound->Lock(offset, length, &first, &second, &firstLength, &secondLength);
    if (result != AudioKit::kResultOK)
    {
        ErrorStringWithID(AudioKit::ErrorText(result), GetInstanceID());
        return;
    }
    // Counts single samples, not frames, as floats holds one value per channel. The test avoids a
    // division by zero for a clip whose sample size is under one byte.
    const size_t firstCount = bytesPerSample != 0 ? firstLength / static_cast<unsigned int>(bytesPerSample) : 0;
    WriteFloats(floats, firstCount, m_Format, static_cast<uint8_t*>(first));
    // The kit may return the range in two pieces; the second takes up the floats where the first
    // ended.
    if (second != nullptr && bytesPerSample != 0)
        WriteFloats(floats + firstCount, secondLength / static_cast<unsigned int>(bytesPerSample), m_Format, static_cast<uint8_t*>(second));
    // Takes the same pointers and lengths that Lock returned, so they must not be changed in
    // between.
    m_Sound->Unlock(first, second, firstLength, secondLength);
}

// Mirrors SetData with the conversion reversed. When it returns early or cannot convert the first
// piece, floats keeps what the caller had in it.
void AudioClip::GetData(float* floats, int frames, int offsetFrames)
{
    if (m_Sound == nullptr || frames < 0 || offsetFrames < 0)
        return;
    if (IsFMODStream())
    {
        ErrorStringWithID("Cannot get data from streamed sample", GetInstanceID());
        return;
    }
    const int sampleCount = static_cast<int>(GetSampleCount());
    if (frames > sampleCount)
    {
        TAMSO_LOG_ENTRY(FormatString("Data longer than the AudioClip: %s. %i sample(s) copied", GetName(), sampleCount).c_str(), kScriptingWarning, GetInstanceID());
        frames = sampleCount;
    }
    const int bytesPerSample = m_BitsPerSample / 8;
    const unsigned int offset = static_cast<unsigned int>(offsetFrames) * static_cast<unsigned int>(m_Channels * bytesPerSample);
    const unsigned int length = static_cast<unsigned int>(frames) * static_cast<unsigned int>(m_Channels * bytesPerSample);
    void* first = nullptr;
    void* second = nullptr;
    unsigned int firstLength = 0;
    unsigned int secondLength = 0;
    const AudioKit::Result result = m_Sound->Lock(offset, length, &first, &second, &firstLength, &secondLength);
    if (result != AudioKit::kResultOK)
    {
        ErrorStringWithID(AudioKit::ErrorText(result), GetInstanceID());
        return;
    }
    const size_t firstCount = bytesPerSample != 0 ? firstLength / static_cast<unsigned int>(bytesPerSample) : 0;
    if (second == nullptr)
    {
        // With a sample size of zero the count is 0, yet ReadFloats still refuses an unknown
        // format, so the error is logged.
        if (!ReadFloats(static_cast<const uint8_t*>(first), firstCount, m_Format, floats))
            ReportUnconvertibleSamples(*this);
    }
    else if (firstLength + secondLength <= length)
    {
        // The second piece is read only if the first could be converted, so a call logs at most
        // one conversion error.
        if (!ReadFloats(static_cast<const uint8_t*>(first), firstCount, m_Format, floats) ||
            !ReadFloats(static_cast<const uint8_t*>(second), secondLength / static_cast<unsigned int>(bytesPerSample), m_Format,
                        floats + firstCount))
            ReportUnconvertibleSamples(*this);
    }
    else
        TAMSO_LOG_ENTRY(FormatString("Array can not hold the number of samples (%d)",
                                         static_cast<int>((firstLength + secondLength - length) / static_cast<unsigned int>(bytesPerSample))).c_str(), kScriptingWarning, GetInstanceID());
    // Reached from each branch above, also after a failed conversion, so that the lock is always
    // given back.
    m_Sound->Unlock(first, second, firstLength, secondLength);
}

AudioKit::Result AudioClip::ScriptPCMReadCallback(AudioKit::Sound* sound, void* data, unsigned int byteCount)
{
    AudioClip* clip = ClipOfSound(sound);
    AudioManager* manager = GetAudioManagerPtr();
    if (clip == nullptr || manager == nullptr || clip->m_ReaderMethod == nullptr)
        return AudioKit::kResultOK;
    // The kit decides which thread calls this, so the thread is attached to the clip's domain
    // before any scripting object is touched.
    const ScriptingThreadScope attach(clip->m_Domain);
    ScriptFloatBuffer& reader = manager->GetScriptBuffers().GetReader();
    ScriptingObjectPtr instance = clip->GetCachedScriptingObject();
    // The reader array is lent in parts no larger than it is.
    float* out = static_cast<float*>(data);
    // A request for 10000 floats with a reader capacity of 4096 takes three calls of the script:
    // 4096, 4096 and 1808.
    int left = static_cast<int>(byteCount / sizeof(float));
    while (left > 0 && instance != nullptr)
    {
        const int part = left < reader.GetCapacity() ? left : reader.GetCapacity();
        ScriptingArrayPtr array = reader.Lend(part);
        if (array == nullptr || reader.GetLength() != part)
            break;
        float* samples = reader.GetSamples();
        // The array is reused between calls; clearing it makes samples the script leaves unwritten
        // silent instead of repeating an earlier part.
        std::memset(samples, 0, static_cast<size_t>(part) * sizeof(float));
        ScriptingInvocation invocation(clip->m_ReaderMethod);
        invocation.object = instance;
        invocation.logContext = clip->GetInstanceID();
        invocation.arguments.AddArray(array);
        ScriptingObjectPtr exception = nullptr;
        invocation.Invoke(&exception);
        // Leaves before out and left move on, so the part that threw is silenced below along with
        // the rest, while parts already copied stay.
        if (exception != nullptr)
            break;
        std::memcpy(out, samples, static_cast<size_t>(part) * sizeof(float));
        out += part;
        left -= part;
    }
    // What no script wrote is silence.
    if (left > 0)
        std::memset(out, 0, static_cast<size_t>(left) * sizeof(float));
    return AudioKit::kResultOK;
}

AudioKit::Result AudioClip::ScriptPCMSetPositionCallback(AudioKit::Sound* sound, int, unsigned int position, AudioKit::TimeUnit)
{
    AudioClip* clip = ClipOfSound(sound);
    if (clip == nullptr || clip->m_SetPositionMethod == nullptr)
        return AudioKit::kResultOK;
    const ScriptingThreadScope attach(clip->m_Domain);
    ScriptingObjectPtr instance = clip->GetCachedScriptingObject();
    if (instance == nullptr)
        return AudioKit::kResultOK;
    ScriptingInvocation invocation(clip->m_SetPositionMethod);
    invocation.object = instance;
    invocation.logContext = clip->GetInstanceID();
    invocation.arguments.AddInt(static_cast<int>(position));
    ScriptingObjectPtr exception = nullptr;
    // An exception is caught here so that it does not unwind into the kit, and the callback still
    // reports success.
    invocation.Invoke(&exception);
    return AudioKit::kResultOK;
}
