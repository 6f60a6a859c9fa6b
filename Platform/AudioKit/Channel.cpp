/*
 * Carries out the operations on one playback. A Channel holds no playback state itself: it names a
 * voice by system, index and generation, and every method reaches that voice through WithVoice,
 * under the system's lock. Setters mostly check their arguments before taking the lock and then
 * store into the voice; getters copy out of it. Position and loop changes also reach into the
 * sound when it is a stream.
 */
#include "Platform/AudioKit/Channel.h"

#include <algorithm>
#include <cmath>

#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/SignalHistory.h"
#include "Platform/AudioKit/Sound.h"
#include "Platform/AudioKit/StreamFeeder.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Math/FiniteValues.h"

namespace AudioKit
{
// Finds the voice and runs function on it with the system's lock held, then returns what function
// returned. The voice reference is meant for that call only; function must not keep it, as nothing
// protects it once the lock is released.
template<class Function>
Result Channel::WithVoice(Function&& function) const
{
    // Tested before locking, because the lock is a member of the system.
    if (m_System == nullptr)
        return kResultInvalidHandle;
    const KitLockGuard guard(m_System->m_Lock);
    // Looked up afresh on each call, so a handle may outlive its playback and then just gets
    // kResultInvalidHandle.
    Voice* voice = m_System->FindVoice(m_Index, m_Generation);
    if (voice == nullptr)
        return kResultInvalidHandle;
    return function(*voice, *m_System);
}

namespace
{
// A position in frames of the playback's sound.
bool ToFrames(const Voice& voice, unsigned int position, TimeUnit unit, uint64_t& frames)
{
    const Sound* sound = voice.sound;
    // A voice may have no sound, and then there is no format to convert with.
    if (sound == nullptr)
        return false;
    float frequency = 0.0F;
    int priority = 0;
    sound->GetDefaults(&frequency, &priority);
    SoundType type;
    SoundFormat format;
    int channels = 0;
    int bits = 0;
    sound->GetFormat(&type, &format, &channels, &bits);
    switch (unit)
    {
    // Uses the sound's default frequency, not the voice's current one, so a changed pitch does not
    // shift the result. At 44100 Hz, 500 ms is frame 22050; fractions are cut, so 1 ms is frame
    // 44. The double keeps large positions exact where a float would round.
    case kTimeUnitMilliseconds: frames = static_cast<uint64_t>(static_cast<double>(position) * frequency / 1000.0); return true;
    case kTimeUnitPCM: frames = position; return true;
    case kTimeUnitPCMBytes:
        // Rounds down to a whole frame: 16-bit stereo has 4 bytes a frame, so byte 10 lies in
        // frame 2. An unknown channel count or sample size gives frame 0 instead of a division by
        // zero.
        frames = channels * bits != 0 ? position / static_cast<unsigned int>(channels * bits / 8) : 0;
        return true;
    default: return false;
    }
}
}

Result Channel::Stop()
{
    return WithVoice([this](Voice&, System& system) {
        // EndVoice takes only the index. The lookup in WithVoice has just confirmed, under the
        // same lock, that the index still belongs to this handle.
        system.EndVoice(static_cast<int>(m_Index));
        return kResultOK;
    });
}

Result Channel::SetPaused(bool paused)
{
    return WithVoice([paused](Voice& voice, System&) {
        voice.paused = paused;
        return kResultOK;
    });
}

Result Channel::GetPaused(bool* paused) const
{
    if (paused == nullptr)
        return kResultInvalidParam;
    return WithVoice([paused](Voice& voice, System&) {
        *paused = voice.paused;
        return kResultOK;
    });
}

Result Channel::SetVolume(float volume)
{
    // std::clamp would let NaN through, so it is refused here, and infinities with it.
    if (!IsFinite(volume))
        return kResultInvalidParam;
    return WithVoice([volume](Voice& voice, System&) {
        // Finite values out of range are clamped, not refused: 1.5 is stored as 1.
        voice.volume = std::clamp(volume, 0.0F, 1.0F);
        return kResultOK;
    });
}

Result Channel::GetVolume(float* volume) const
{
    if (volume == nullptr)
        return kResultInvalidParam;
    return WithVoice([volume](Voice& voice, System&) {
        *volume = voice.volume;
        return kResultOK;
    });
}

Result Channel::SetFrequency(float frequency)
{
    if (!IsFinite(frequency))
        return kResultInvalidParam;
    return WithVoice([frequency](Voice& voice, System&) {
        // Stored without a range check: zero and negative values are kept as given.
        voice.frequency = frequency;
        return kResultOK;
    });
}

Result Channel::GetFrequency(float* frequency) const
{
    if (frequency == nullptr)
        return kResultInvalidParam;
    return WithVoice([frequency](Voice& voice, System&) {
        *frequency = voice.frequency;
        return kResultOK;
    });
}

Result Channel::SetPan(float pan)
{
    if (!IsFinite(pan))
        return kResultInvalidParam;
    return WithVoice([pan](Voice& voice, System&) {
        // Clamped like the volume: -3 is stored as -1.
        voice.pan = std::clamp(pan, -1.0F, 1.0F);
        return kResultOK;
    });
}

Result Channel::GetPan(float* pan) const
{
    if (pan == nullptr)
        return kResultInvalidParam;
    return WithVoice([pan](Voice& voice, System&) {
        *pan = voice.pan;
        return kResultOK;
    });
}

Result Channel::SetMute(bool mute)
{
    return WithVoice([mute](Voice& voice, System&) {
        voice.mute = mute;
        return kResultOK;
    });
}

Result Channel::GetMute(bool* mute) const
{
    if (mute == nullptr)
        return kResultInvalidParam;
    return WithVoice([mute](Voice& voice, System&) {
        *mute = voice.mute;
        return kResultOK;
    });
}

Result Channel::SetPriority(int priority)
{
    // Both ends are valid; 257 is refused rather than clamped.
    if (priority < 0 || priority > 256)
        return kResultInvalidParam;
    return WithVoice([priority](Voice& voice, System&) {
        voice.priority = priority;
        return kResultOK;
    });
}

Result Channel::GetPriority(int* priority) const
{
    if (priority == nullptr)
        return kResultInvalidParam;
    return WithVoice([priority](Voice& voice, System&) {
        *priority = voice.priority;
        return kResultOK;
    });
}

Result Channel::SetPosition(unsigned int position, TimeUnit unit)
{
    return WithVoice([position, unit](Voice& voice, System& system) {
        uint64_t frame = 0;
        // ToFrames fails for two reasons, told apart by the result: no sound to position in, or an
        // unknown unit.
        if (!ToFrames(voice, position, unit, frame))
            return voice.sound == nullptr ? kResultBadCommand : kResultInvalidParam;
        Sound& sound = *voice.sound;
        unsigned int length = 0;
        sound.GetLength(&length, kTimeUnitPCM);
        // Length 0 is treated as unknown and skips the check. Otherwise the last valid position is
        // length - 1: in a sound of 1000 frames, 999 passes and 1000 does not.
        if (length != 0 && frame >= length)
            return kResultInvalidPosition;
        // Nothing has been changed up to here, so a refused position leaves the playback where it
        // was.
        voice.position = static_cast<double>(frame);
        // Setting the voice's position is not enough for a stream: it is also restarted at the
        // same frame, and one chunk is asked for before the lock is released.
        if (sound.IsStream())
        {
            StreamFeeder::Restart(sound, frame);
            system.m_Feeder->FillNow(sound, StreamFeeder::ChunkFrames(sound));
        }
        return kResultOK;
    });
}

Result Channel::GetPosition(unsigned int* position, TimeUnit unit) const
{
    if (position == nullptr)
        return kResultInvalidParam;
    return WithVoice([position, unit](Voice& voice, System&) {
        if (voice.sound == nullptr)
            return kResultBadCommand;
        unsigned int length = 0;
        voice.sound->GetLength(&length, kTimeUnitPCM);
        // A position below 0 is raised to 0 first, since converting a negative double to an
        // unsigned integer is undefined.
        uint64_t frame = static_cast<uint64_t>(std::max(0.0, voice.position));
        // Folds a position that has run past the end back into the sound: 2500 in a sound of 1000
        // frames reads as 500.
        if (length != 0)
            frame %= length;
        float frequency = 0.0F;
        int priority = 0;
        voice.sound->GetDefaults(&frequency, &priority);
        switch (unit)
        {
        // The reverse of ToFrames, with the same default frequency: frame 22050 at 44100 Hz gives
        // 500 ms. A frequency of 0 gives 0 instead of dividing by it.
        case kTimeUnitMilliseconds: *position = frequency > 0.0F ? static_cast<unsigned int>(static_cast<double>(frame) * 1000.0 / frequency) : 0; break;
        case kTimeUnitPCM: *position = static_cast<unsigned int>(frame); break;
        case kTimeUnitPCMBytes:
        {
            // The bytes of one frame come from the two lengths: 4000 bytes over 1000 frames is 4,
            // so frame 500 is byte 2000. The division comes first, so the result is a whole number
            // of frames.
            unsigned int bytes = 0;
            voice.sound->GetLength(&bytes, kTimeUnitPCMBytes);
            *position = length != 0 ? static_cast<unsigned int>(frame * (bytes / length)) : 0;
            break;
        }
        default: return kResultInvalidParam;
        }
        return kResultOK;
    });
}

Result Channel::SetDelay(DelayType type, uint64_t clock)
{
    // Tested here because the choice below treats everything but the start type as the end clock.
    if (type != kDelayDSPClockStart && type != kDelayDSPClockEnd)
        return kResultInvalidParam;
    return WithVoice([type, clock](Voice& voice, System&) {
        (type == kDelayDSPClockStart ? voice.startClock : voice.endClock) = clock;
        return kResultOK;
    });
}

Result Channel::GetDelay(DelayType type, uint64_t* clock) const
{
    if (clock == nullptr || (type != kDelayDSPClockStart && type != kDelayDSPClockEnd))
        return kResultInvalidParam;
    return WithVoice([type, clock](Voice& voice, System&) {
        *clock = type == kDelayDSPClockStart ? voice.startClock : voice.endClock;
        return kResultOK;
    });
}

Result Channel::SetReverbProperties(const ChannelReverbProperties& properties)
{
    // Capturing by reference is enough, because WithVoice runs the lambda before this method
    // returns. The record is stored whole, without a range check.
    return WithVoice([&properties](Voice& voice, System&) {
        voice.reverb = properties;
        return kResultOK;
    });
}

Result Channel::GetReverbProperties(ChannelReverbProperties* properties) const
{
    if (properties == nullptr)
        return kResultInvalidParam;
    return WithVoice([properties](Voice& voice, System&) {
        *properties = voice.reverb;
        return kResultOK;
    });
}

Result Channel::SetChannelGroup(ChannelGroup* group)
{
    return WithVoice([group](Voice& voice, System& system) {
        // Only a group in this system's own list is accepted, so a group that is not in it is
        // refused instead of being stored in the voice.
        if (group != nullptr && !Holds(system.m_Groups, group))
            return kResultInvalidHandle;
        // Null does not leave the voice without a group; it moves it to the master group.
        voice.group = group != nullptr ? group : system.m_Master;
        return kResultOK;
    });
}

Result Channel::GetChannelGroup(ChannelGroup** group) const
{
    if (group == nullptr)
        return kResultInvalidParam;
    return WithVoice([group](Voice& voice, System&) {
        *group = voice.group;
        return kResultOK;
    });
}

Result Channel::Set3DAttributes(const Vector* position, const Vector* velocity)
{
    return WithVoice([position, velocity](Voice& voice, System&) {
        // A null pointer leaves that vector as it was, so the position can be moved without giving
        // a velocity.
        if (position != nullptr)
            voice.position3D = *position;
        if (velocity != nullptr)
            voice.velocity3D = *velocity;
        return kResultOK;
    });
}

Result Channel::Get3DAttributes(Vector* position, Vector* velocity) const
{
    return WithVoice([position, velocity](Voice& voice, System&) {
        if (position != nullptr)
            *position = voice.position3D;
        if (velocity != nullptr)
            *velocity = voice.velocity3D;
        return kResultOK;
    });
}

Result Channel::Set3DMinMaxDistance(float minDistance, float maxDistance)
{
    // Written as negated comparisons so that NaN, which fails every comparison, is refused too.
    // Equal distances are allowed.
    if (!(minDistance >= 0.0F) || !(maxDistance >= minDistance))
        return kResultInvalidParam;
    // Both distances change under one lock, so Get3DMinMaxDistance cannot see a new minimum with
    // an old maximum.
    return WithVoice([minDistance, maxDistance](Voice& voice, System&) {
        voice.minDistance = minDistance;
        voice.maxDistance = maxDistance;
        return kResultOK;
    });
}

Result Channel::Get3DMinMaxDistance(float* minDistance, float* maxDistance) const
{
    // Unlike the getters with one result, this accepts null and skips it, so a caller can ask for
    // one distance alone.
    return WithVoice([minDistance, maxDistance](Voice& voice, System&) {
        if (minDistance != nullptr)
            *minDistance = voice.minDistance;
        if (maxDistance != nullptr)
            *maxDistance = voice.maxDistance;
        return kResultOK;
    });
}

Result Channel::Set3DConeSettings(float insideAngle, float outsideAngle, float outsideVolume)
{
    // The outside angle may not be smaller than the inside one: 90 and 60 are refused, 60 and 60
    // pass. NaN in any of the three is refused as well.
    if (!(insideAngle >= 0.0F && insideAngle <= 360.0F) || !(outsideAngle >= insideAngle && outsideAngle <= 360.0F) ||
        !(outsideVolume >= 0.0F && outsideVolume <= 1.0F))
        return kResultInvalidParam;
    return WithVoice([insideAngle, outsideAngle, outsideVolume](Voice& voice, System&) {
        voice.coneInsideAngle = insideAngle;
        voice.coneOutsideAngle = outsideAngle;
        voice.coneOutsideVolume = outsideVolume;
        return kResultOK;
    });
}

Result Channel::Get3DConeSettings(float* insideAngle, float* outsideAngle, float* outsideVolume) const
{
    // Each value is optional, as in Get3DMinMaxDistance.
    return WithVoice([insideAngle, outsideAngle, outsideVolume](Voice& voice, System&) {
        if (insideAngle != nullptr)
            *insideAngle = voice.coneInsideAngle;
        if (outsideAngle != nullptr)
            *outsideAngle = voice.coneOutsideAngle;
        if (outsideVolume != nullptr)
            *outsideVolume = voice.coneOutsideVolume;
        return kResultOK;
    });
}

Result Channel::Set3DConeOrientation(const Vector& orientation)
{
    return WithVoice([&orientation](Voice& voice, System&) {
        voice.coneOrientation = orientation;
        return kResultOK;
    });
}

Result Channel::Set3DSpread(float degrees)
{
    // Refused rather than clamped when out of range; the comparison form also catches NaN.
    if (!(degrees >= 0.0F && degrees <= 360.0F))
        return kResultInvalidParam;
    return WithVoice([degrees](Voice& voice, System&) {
        voice.spread = degrees;
        return kResultOK;
    });
}

Result Channel::Get3DSpread(float* degrees) const
{
    if (degrees == nullptr)
        return kResultInvalidParam;
    return WithVoice([degrees](Voice& voice, System&) {
        *degrees = voice.spread;
        return kResultOK;
    });
}

Result Channel::Set3DPanLevel(float level)
{
    // Unlike SetVolume, a level outside 0 to 1 is an error and the stored level stays.
    if (!(level >= 0.0F && level <= 1.0F))
        return kResultInvalidParam;
    return WithVoice([level](Voice& voice, System&) {
        voice.panLevel = level;
        return kResultOK;
    });
}

Result Channel::Get3DPanLevel(float* level) const
{
    if (level == nullptr)
        return kResultInvalidParam;
    return WithVoice([level](Voice& voice, System&) {
        *level = voice.panLevel;
        return kResultOK;
    });
}

Result Channel::Set3DDopplerLevel(float level)
{
    // The level may go above 1, up to 5; NaN fails the test.
    if (!(level >= 0.0F && level <= 5.0F))
        return kResultInvalidParam;
    return WithVoice([level](Voice& voice, System&) {
        voice.dopplerLevel = level;
        return kResultOK;
    });
}

Result Channel::Get3DDopplerLevel(float* level) const
{
    if (level == nullptr)
        return kResultInvalidParam;
    return WithVoice([level](Voice& voice, System&) {
        *level = voice.dopplerLevel;
        return kResultOK;
    });
}

// Treats the bits as three groups: 2D or 3D, looping, and rolloff with head-relative. A group is
// replaced only when mode names one of its bits, otherwise it stays. A voice at kMode3D |
// kModeLoopOff (0x11) given kModeLoopNormal (0x2) becomes 0x12 and is still 3D. Bits outside the
// groups are ignored.
Result Channel::SetMode(Mode mode)
{
    return WithVoice([mode](Voice& voice, System&) {
        // Checked before anything is stored, so a contradictory mode changes nothing.
        if ((mode & kMode2D) != 0 && (mode & kMode3D) != 0)
            return kResultInvalidParam;
        if ((mode & (kMode2D | kMode3D)) != 0)
            voice.mode = (voice.mode & ~(kMode2D | kMode3D)) | (mode & (kMode2D | kMode3D));
        if ((mode & kModeLoopMask) != 0)
        {
            voice.mode = (voice.mode & ~kModeLoopMask) | (mode & kModeLoopMask);
            // A stream keeps a loop flag of its own in its ring, which has to follow the voice's
            // mode. Normal and bidirectional looping both set it; kModeLoopOff clears it.
            if (voice.sound != nullptr && voice.sound->IsStream())
                voice.sound->m_Ring.loop = (mode & (kModeLoopNormal | kModeLoopBidi)) != 0;
        }
        // Head-relative is replaced together with the rolloff, so a mode that names only a rolloff
        // clears it. Pass both to keep it.
        const Mode rolloff = kMode3DLogRolloff | kMode3DLinearRolloff | kMode3DCustomRolloff | kMode3DHeadRelative;
        if ((mode & rolloff) != 0)
            voice.mode = (voice.mode & ~rolloff) | (mode & rolloff);
        return kResultOK;
    });
}

Result Channel::GetMode(Mode* mode) const
{
    if (mode == nullptr)
        return kResultInvalidParam;
    return WithVoice([mode](Voice& voice, System&) {
        *mode = voice.mode;
        return kResultOK;
    });
}

// Finding the voice is the whole test. A paused voice counts as playing, since the paused flag is
// not looked at. Once the voice is gone the answer is false and the result is
// kResultInvalidHandle, so callers should not take that result for a fault.
Result Channel::IsPlaying(bool* playing) const
{
    if (playing == nullptr)
        return kResultInvalidParam;
    *playing = false;
    return WithVoice([playing](Voice&, System&) {
        *playing = true;
        return kResultOK;
    });
}

// The output is cleared before the lookup, so a dead handle leaves null. Null together with
// kResultOK means that the voice plays without a sound.
Result Channel::GetCurrentSound(Sound** sound) const
{
    if (sound == nullptr)
        return kResultInvalidParam;
    *sound = nullptr;
    return WithVoice([sound](Voice& voice, System&) {
        *sound = voice.sound;
        return kResultOK;
    });
}

Result Channel::GetSpectrum(float* spectrum, int numValues, int channelOffset, SpectrumWindow window) const
{
    if (spectrum == nullptr)
        return kResultInvalidParam;
    return WithVoice([=](Voice& voice, System& system) {
        // The history is made on the first request, so a voice nobody analyses need not carry one.
        // When memory runs out it stays null and the next call tries again.
        if (voice.history == nullptr && (voice.history = MakeKitPtr<SignalHistory>(system.OutputChannels())) == nullptr)
            return kResultMemory;
        // The history checks the number of values, the channel and the window; its refusal becomes
        // kResultInvalidParam.
        return voice.history->GetSpectrum(spectrum, numValues, channelOffset, window) ? kResultOK : kResultInvalidParam;
    });
}

Result Channel::GetWaveData(float* waveData, int numValues, int channelOffset) const
{
    if (waveData == nullptr)
        return kResultInvalidParam;
    return WithVoice([=](Voice& voice, System& system) {
        // The same history serves GetSpectrum; whichever is called first makes it.
        if (voice.history == nullptr && (voice.history = MakeKitPtr<SignalHistory>(system.OutputChannels())) == nullptr)
            return kResultMemory;
        return voice.history->GetWaveData(waveData, numValues, channelOffset) ? kResultOK : kResultInvalidParam;
    });
}

Result Channel::SetUserData(void* userData)
{
    return WithVoice([userData](Voice& voice, System&) {
        // Only the pointer is stored, and it belongs to this playback, not to the sound.
        voice.userData = userData;
        return kResultOK;
    });
}

// Cleared first, so a dead handle gives null along with its error.
Result Channel::GetUserData(void** userData) const
{
    if (userData == nullptr)
        return kResultInvalidParam;
    *userData = nullptr;
    return WithVoice([userData](Voice& voice, System&) {
        *userData = voice.userData;
        return kResultOK;
    });
}

Result Channel::GetIndex(int* index) const
{
    if (index == nullptr)
        return kResultInvalidParam;
    // The index is in the handle already, but it is given out only while the voice is still found.
    return WithVoice([this, index](Voice&, System&) {
        *index = static_cast<int>(m_Index);
        return kResultOK;
    });
}
}
