#pragma once

#include <cstdint>

#include "Platform/AudioKit/AudioKitTypes.h"

namespace AudioKit
{
// A handle to one playback on one of the system's channels. It goes stale when the playback ends,
// is stopped or its channel is taken for another sound: every operation then gives
// kResultInvalidHandle. A default handle is null.
class Channel
{
public:
    Channel() = default;
    bool IsNull() const { return m_System == nullptr; }
    explicit operator bool() const { return m_System != nullptr; }
    bool operator==(const Channel& other) const = default;

    Result Stop();
    Result SetPaused(bool paused);
    Result GetPaused(bool* paused) const;
    Result SetVolume(float volume);
    Result GetVolume(float* volume) const;
    Result SetFrequency(float frequency);
    Result GetFrequency(float* frequency) const;
    Result SetPan(float pan);
    Result GetPan(float* pan) const;
    Result SetMute(bool mute);
    Result GetMute(bool* mute) const;
    // 0 most important .. 256 least.
    Result SetPriority(int priority);
    Result GetPriority(int* priority) const;
    Result SetPosition(unsigned int position, TimeUnit unit);
    Result GetPosition(unsigned int* position, TimeUnit unit) const;
    // Start (kDelayDSPClockStart) or end (kDelayDSPClockEnd) on the system's DSP clock; 0 clears.
    Result SetDelay(DelayType type, uint64_t clock);
    Result GetDelay(DelayType type, uint64_t* clock) const;
    Result SetReverbProperties(const ChannelReverbProperties& properties);
    Result GetReverbProperties(ChannelReverbProperties* properties) const;
    Result SetChannelGroup(ChannelGroup* group);
    Result GetChannelGroup(ChannelGroup** group) const;
    Result Set3DAttributes(const Vector* position, const Vector* velocity);
    Result Get3DAttributes(Vector* position, Vector* velocity) const;
    Result Set3DMinMaxDistance(float minDistance, float maxDistance);
    Result Get3DMinMaxDistance(float* minDistance, float* maxDistance) const;
    Result Set3DConeSettings(float insideAngle, float outsideAngle, float outsideVolume);
    Result Get3DConeSettings(float* insideAngle, float* outsideAngle, float* outsideVolume) const;
    Result Set3DConeOrientation(const Vector& orientation);
    Result Set3DSpread(float degrees);
    Result Get3DSpread(float* degrees) const;
    Result Set3DPanLevel(float level);
    Result Get3DPanLevel(float* level) const;
    Result Set3DDopplerLevel(float level);
    Result Get3DDopplerLevel(float* level) const;
    // kMode2D or kMode3D, and the loop bits.
    Result SetMode(Mode mode);
    Result GetMode(Mode* mode) const;
    Result IsPlaying(bool* playing) const;
    Result GetCurrentSound(Sound** sound) const;
    // The newest samples of one channel of the playback's output; the spectrum over a window of
    // them, as magnitudes from 0 to 1 of numValues bands up to half the output rate.
    Result GetSpectrum(float* spectrum, int numValues, int channelOffset, SpectrumWindow window) const;
    Result GetWaveData(float* waveData, int numValues, int channelOffset) const;
    Result SetUserData(void* userData);
    Result GetUserData(void** userData) const;
    Result GetIndex(int* index) const;

private:
    friend class System;
    Channel(System* system, uint32_t index, uint32_t generation) : m_System(system), m_Index(index), m_Generation(generation) {}
    // Runs function(voice, system) with the system lock while the playback lasts.
    template<class Function>
    Result WithVoice(Function&& function) const;

    System* m_System = nullptr;
    uint32_t m_Index = 0;
    uint32_t m_Generation = 0;
};
}
