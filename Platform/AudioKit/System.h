#pragma once

#include <cstdint>
#include <mutex>

#include "Platform/AudioKit/AudioKitTypes.h"
#include "Platform/AudioKit/Channel.h"
#include "Platform/AudioKit/KitLock.h"
#include "Platform/AudioKit/KitMemory.h"
#include "Platform/AudioKit/Output.h"
#include "Platform/AudioKit/Voice.h"

namespace AudioKit
{
class Mixer;
class Recorder;
class StreamFeeder;

// The kit's global diagnostics level; the kit reports failures on the standard error stream when
// it is not 0.
Result SetDebugLevel(unsigned int level);
unsigned int GetDebugLevel();

// The audio system: output, channels, groups, DSP units and 3D state. Created by Create, set up
// before Init (output, driver, speaker mode, buffer sizes, software format), mixed once Init has
// run: by the device's own thread for device-driven outputs (a stream thread then decodes
// ahead), else inside Update, up to the platform clock. Every operation may be called from any
// thread; callbacks may call the kit again.
class System final : private MixSource
{
public:
    static Result Create(System** system);
    // Closes it first.
    Result Release();

    Result SetOutput(OutputType type);
    Result GetOutput(OutputType* type) const;
    Result GetNumDrivers(int* count) const;
    Result GetDriverInfo(int driver, char* name, int length) const;
    Result GetDriver(int* driver) const;
    // Before Init chooses the driver to open; afterwards switches the running output to it.
    Result SetDriver(int driver);
    Result GetDriverCaps(int driver, uint32_t* caps, int* minFrequency, int* maxFrequency, SpeakerMode* speakerMode) const;
    // Before Init; a mode the output does not take is refused.
    Result SetSpeakerMode(SpeakerMode mode);
    Result GetSpeakerMode(SpeakerMode* mode) const;
    // Block length in samples and number of blocks the device buffers; before Init.
    Result SetDSPBufferSize(unsigned int length, int count);
    Result GetDSPBufferSize(unsigned int* length, int* count) const;
    // Output rate, and the output channels of the raw speaker mode; before Init.
    Result SetSoftwareFormat(int rate, SoundFormat format, int outputChannels, int maxInputChannels);
    Result GetSoftwareFormat(int* rate, SoundFormat* format, int* outputChannels, int* maxInputChannels) const;
    Result Init(int maxChannels, uint32_t flags, const DriverData* driverData);
    Result GetInitFlags(uint32_t* flags) const;
    Result GetDriverData(DriverData* driverData) const;
    // Stops everything and closes the output; the objects created stay valid, the system can be
    // set up and initialised again.
    Result Close();
    // Once per frame on the main thread: 3D attenuation, panning and doppler (the rolloff
    // callback runs here), finished channels, device-list changes, and for outputs mixed here
    // the blocks up to the platform clock.
    Result Update();

    Result SetCallback(SystemCallback callback);
    Result Set3DRolloffCallback(RolloffCallback callback);
    Result Set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale);
    Result Get3DSettings(float* dopplerScale, float* distanceFactor, float* rolloffScale) const;
    Result Set3DListenerAttributes(int listener, const Vector* position, const Vector* velocity, const Vector* forward,
                                   const Vector* up);
    Result Get3DListenerAttributes(int listener, Vector* position, Vector* velocity, Vector* forward, Vector* up) const;
    Result SetStreamBufferSize(unsigned int size, TimeUnit unit);
    Result GetStreamBufferSize(unsigned int* size, TimeUnit* unit) const;

    // nameOrData is a path (UTF-8, or UTF-16 with kModeUnicode), memory (kModeOpenMemory copies it,
    // kModeOpenMemoryPoint uses it in place), or ignored for kModeOpenUser and file callbacks.
    Result CreateSound(const char* nameOrData, Mode mode, const CreateSoundInfo* info, Sound** sound);
    Result CreateStream(const char* nameOrData, Mode mode, const CreateSoundInfo* info, Sound** sound);
    Result CreateDSP(const DSPDescription* description, DSP** dsp);
    Result CreateDSPByType(DSPType type, DSP** dsp);
    Result CreateChannelGroup(const char* name, ChannelGroup** group);
    Result GetMasterChannelGroup(ChannelGroup** group) const;
    Result CreateReverb(Reverb** reverb);
    // index kChannelFree takes a free channel, or the least important playing one when none is.
    Result PlaySound(int index, Sound* sound, bool paused, Channel* channel);
    Result PlayDSP(int index, DSP* dsp, bool paused, Channel* channel);
    Result GetChannelsPlaying(int* count) const;
    // Output samples mixed since Init, at the output rate.
    Result GetDSPClock(uint64_t* clock) const;

    Result GetRecordNumDrivers(int* count) const;
    Result GetRecordDriverInfo(int driver, char* name, int length) const;
    Result GetRecordDriverCaps(int driver, uint32_t* caps, int* minFrequency, int* maxFrequency) const;
    Result RecordStart(int driver, Sound* sound, bool loop);
    Result RecordStop(int driver);
    Result IsRecording(int driver, bool* recording) const;
    Result GetRecordPosition(int driver, unsigned int* position) const;

    Result SetUserData(void* userData);
    Result GetUserData(void** userData) const;

private:
    template<class T, class... Args>
    friend T* KitNew(Args&&... args);
    friend struct KitDeleter;
    friend class Channel;
    friend class ChannelGroup;
    friend class DSP;
    friend class Reverb;
    friend class Sound;
    friend class Mixer;
    friend class StreamFeeder;

    System();
    ~System();
    System(const System&) = delete;
    System& operator=(const System&) = delete;

    struct Listener
    {
        Vector position;
        Vector velocity;
        Vector forward{0.0F, 0.0F, 1.0F};
        Vector up{0.0F, 1.0F, 0.0F};
    };

    void MixForDevice(float* frames, unsigned int frameCount) override;

    Result EnsureOutput() const;
    int OutputChannels() const;
    Voice* FindVoice(uint32_t index, uint32_t generation);
    const Voice* FindVoice(uint32_t index, uint32_t generation) const;
    Result StartVoice(int index, Sound* sound, DSP* generator, bool paused, Channel* channel);
    // Ends a playback: its handles go stale. Unless asked not to (the mixer, which must not let go
    // of the lock), waits for a decode of its stream under way on another thread.
    void EndVoice(int index, bool waitForDecode = true);
    void StopVoicesOf(const Sound* sound);
    void ReleaseSound(Sound* sound);
    void ReleaseGroup(ChannelGroup* group);
    void ReleaseDSP(DSP* dsp);
    void ReleaseReverb(Reverb* reverb);
    // Called by the stream thread, with the lock, when the decode of a sound released meanwhile ends.
    void FreeReleasedWhileDecoding(const Sound* sound);
    Result LoadSound(const char* nameOrData, Mode mode, const CreateSoundInfo* info, Sound& sound);
    void Update3D();
    void MixUpToClock();
    double ClockNow() const;

    mutable KitLock m_Lock;
    // Serialises every decode, so that read callbacks of one kind never overlap.
    std::mutex m_DecodeLock;

    bool m_Initialized = false;
    OutputType m_OutputType = kOutputAutoDetect;
    mutable KitPtr<Output> m_Output;
    int m_Driver = 0;
    SpeakerMode m_SpeakerMode = kSpeakerModeStereo;
    unsigned int m_BlockLength = 1024;
    int m_BlockCount = 4;
    int m_Rate = 44100;
    int m_RawChannels = 2;
    int m_MaxInputChannels = 6;
    int m_MaxChannels = kMaxChannels;
    uint32_t m_InitFlags = 0;
    DriverData m_DriverData;
    void* m_UserData = nullptr;

    SystemCallback m_Callback = nullptr;
    RolloffCallback m_RolloffCallback = nullptr;
    float m_DopplerScale = 1.0F;
    float m_DistanceFactor = 1.0F;
    float m_RolloffScale = 1.0F;
    Listener m_Listener;
    unsigned int m_StreamBufferSize = 16384;
    TimeUnit m_StreamBufferUnit = kTimeUnitPCMBytes;

    KitVector<Voice> m_Voices;
    // The objects made here, each until its Release or the system's.
    KitVector<KitPtr<Sound>> m_Sounds;
    KitVector<KitPtr<ChannelGroup>> m_Groups;
    KitVector<KitPtr<DSP>> m_DSPs;
    KitVector<KitPtr<Reverb>> m_Reverbs;
    // Sounds released while the stream thread decodes them, which it frees when the decode ends.
    KitVector<KitPtr<Sound>> m_ReleasedWhileDecoding;
    ChannelGroup* m_Master = nullptr;

    uint64_t m_DSPClock = 0;
    double m_ClockOrigin = 0.0;
    int m_LastDriverCount = -1;
    KitPtr<Mixer> m_Mixer;
    KitPtr<Recorder> m_Recorder;
    KitPtr<StreamFeeder> m_Feeder;
};
}
