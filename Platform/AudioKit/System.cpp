/*
 * Holds the state of the audio system and owns the sounds, DSPs, groups and reverbs made through
 * it, mostly under the one lock m_Lock. Settings of the output are chosen first; Init then builds
 * the mixer and stream feeder and starts the output, and Close takes these down again. Blocks are
 * mixed either by Update, which follows the clock, or by MixForDevice when the device asks for
 * frames. Playing a sound or DSP takes a slot in m_Voices, and callers get a Channel of slot index
 * and generation, which goes stale when the voice ends. Code that joins a thread or starts or
 * stops the output first gives up the lock, because those threads need it too.
 */
#include "Platform/AudioKit/System.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <new>

#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/Effect.h"
#include "Platform/AudioKit/Mixer.h"
#include "Platform/AudioKit/PlatformAudio.h"
#include "Platform/AudioKit/Recorder.h"
#include "Platform/AudioKit/Reverb.h"
#include "Platform/AudioKit/SignalHistory.h"
#include "Platform/AudioKit/Sound.h"
#include "Platform/AudioKit/StreamFeeder.h"

namespace AudioKit
{
namespace
{
// Shared by all systems in the process. Relaxed access is enough, since no other data is published
// through it.
constinit std::atomic<unsigned int> s_DebugLevel{0};
// The most an Update mixes at once when the clock leaps; the rest is skipped.
constexpr double kMaxCatchUpSeconds = 2.0;

// Takes out each entry equal to item and frees nothing. A list without the item stays as it is.
template<class T>
void Erase(KitVector<T*>& list, const T* item)
{
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// The monotonic clock does not jump when the wall time is set, so the elapsed time in MixUpToClock
// does not either.
double MonotonicSeconds()
{
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Silent at debug level 0 and for kResultOK, so callers need not test either.
void Report(const char* what, Result result)
{
    if (s_DebugLevel.load(std::memory_order_relaxed) != 0 && result != kResultOK)
        std::fprintf(stderr, "audio kit: %s: %s\n", what, ErrorText(result));
}
}

Result SetDebugLevel(unsigned int level)
{
    s_DebugLevel.store(level, std::memory_order_relaxed);
    return kResultOK;
}

unsigned int GetDebugLevel()
{
    return s_DebugLevel.load(std::memory_order_relaxed);
}

// A constructor has no result to return, so a failed allocation leaves m_Master or m_Recorder null
// and Create checks for that.
System::System()
{
    RetainKitHeap();
    m_Voices.resize(kMaxChannels);
    KitPtr<ChannelGroup> master = MakeKitPtr<ChannelGroup>(this, "FMOD master group");
    // A plain pointer to the group that m_Groups owns. The other groups hang below it.
    m_Master = master.get();
    if (master != nullptr)
        m_Groups.push_back(std::move(master));
    m_Recorder = MakeKitPtr<Recorder>(m_Lock);
}

// Release runs Close first, so the feeder thread and the mixer are already gone here.
System::~System()
{
    m_Sounds.clear();
    m_ReleasedWhileDecoding.clear();
    m_DSPs.clear();
    m_Groups.clear();
    m_Reverbs.clear();
    m_Voices.clear();
    m_Recorder.reset();
    m_Output.reset();
    ReleaseKitHeap();
}

Result System::Create(System** system)
{
    if (system == nullptr)
        return kResultInvalidParam;
    *system = nullptr;
    KitPtr<System> created = MakeKitPtr<System>();
    if (created == nullptr || created->m_Master == nullptr || created->m_Recorder == nullptr)
        return kResultMemory;
    *system = created.release();
    return kResultOK;
}

// Deletes the object itself: after KitDelete no member may be used, and the caller's pointer is
// dead.
Result System::Release()
{
    Close();
    KitDelete(this);
    return kResultOK;
}

// Makes the output on first need, so drivers can be listed before Init. Callers hold m_Lock. After
// a failure m_Output stays null and the next call tries again.
Result System::EnsureOutput() const
{
    if (m_Output != nullptr)
        return kResultOK;
    m_Output = CreateOutput(m_OutputType);
    return m_Output != nullptr ? kResultOK : kResultOutputInit;
}

// A speaker mode that has no channel count of its own gives 0, and the count from
// SetSoftwareFormat is used instead.
int System::OutputChannels() const
{
    const int channels = SpeakerModeChannels(m_SpeakerMode);
    return channels != 0 ? channels : m_RawChannels;
}

Result System::SetOutput(OutputType type)
{
    const KitLockGuard guard(m_Lock);
    if (m_Initialized)
        return kResultInitialized;
    if (type != kOutputAutoDetect && type != kOutputNoSound && type != kOutputWavWriter && type != kOutputSDL)
        return kResultInvalidParam;
    // The old output goes before the new one is made, and the driver index returns to 0 because it
    // counted the old output's drivers. If the new output can't be made, the new type is still
    // kept.
    m_Output.reset();
    m_OutputType = type;
    m_Driver = 0;
    return EnsureOutput();
}

Result System::GetOutput(OutputType* type) const
{
    if (type == nullptr)
        return kResultInvalidParam;
    const KitLockGuard guard(m_Lock);
    *type = m_OutputType;
    return kResultOK;
}

Result System::GetNumDrivers(int* count) const
{
    if (count == nullptr)
        return kResultInvalidParam;
    const KitLockGuard guard(m_Lock);
    // On failure the count is written as 0, so m_Output is used only when it exists.
    const Result result = EnsureOutput();
    *count = result == kResultOK ? m_Output->GetDriverCount() : 0;
    return result;
}

Result System::GetDriverInfo(int driver, char* name, int length) const
{
    const KitLockGuard guard(m_Lock);
    const Result result = EnsureOutput();
    return result != kResultOK ? result : m_Output->GetDriverName(driver, name, length);
}

Result System::GetDriver(int* driver) const
{
    if (driver == nullptr)
        return kResultInvalidParam;
    const KitLockGuard guard(m_Lock);
    *driver = m_Driver;
    return kResultOK;
}

Result System::SetDriver(int driver)
{
    const KitLockGuard guard(m_Lock);
    Result result = EnsureOutput();
    if (result != kResultOK)
        return result;
    if (driver < 0 || driver >= m_Output->GetDriverCount())
        return kResultInvalidParam;
    // Before Init the index is only stored, and Init passes it to Start. Afterwards the running
    // output switches at once, and if that fails m_Driver keeps its old value.
    if (m_Initialized && (result = m_Output->SelectDriver(driver)) != kResultOK)
    {
        Report("select driver", result);
        return result;
    }
    m_Driver = driver;
    return kResultOK;
}

Result System::GetDriverCaps(int driver, uint32_t* caps, int* minFrequency, int* maxFrequency, SpeakerMode* speakerMode) const
{
    const KitLockGuard guard(m_Lock);
    const Result result = EnsureOutput();
    return result != kResultOK ? result : m_Output->GetDriverCaps(driver, caps, minFrequency, maxFrequency, speakerMode);
}

Result System::SetSpeakerMode(SpeakerMode mode)
{
    const KitLockGuard guard(m_Lock);
    if (m_Initialized)
        return kResultInitialized;
    if (mode < 0 || mode >= kSpeakerModeCount)
        return kResultInvalidParam;
    const Result result = EnsureOutput();
    if (result != kResultOK)
        return result;
    // A mode within the enum's range can still be refused by the chosen output, so the output has
    // to exist first.
    if (!m_Output->AcceptsSpeakerMode(mode))
        return kResultInvalidSpeaker;
    m_SpeakerMode = mode;
    return kResultOK;
}

Result System::GetSpeakerMode(SpeakerMode* mode) const
{
    if (mode == nullptr)
        return kResultInvalidParam;
    const KitLockGuard guard(m_Lock);
    *mode = m_SpeakerMode;
    return kResultOK;
}

Result System::SetDSPBufferSize(unsigned int length, int count)
{
    const KitLockGuard guard(m_Lock);
    if (m_Initialized)
        return kResultInitialized;
    // The length is in frames per block, from 16 to 16384, with 2 to 16 blocks. Init hands both to
    // the output and the mixer, so they can't change while it runs.
    if (length < 16 || length > 16384 || count < 2 || count > 16)
        return kResultInvalidParam;
    m_BlockLength = length;
    m_BlockCount = count;
    return kResultOK;
}

Result System::GetDSPBufferSize(unsigned int* length, int* count) const
{
    const KitLockGuard guard(m_Lock);
    if (length != nullptr)
        *length = m_BlockLength;
    if (count != nullptr)
        *count = m_BlockCount;
    return kResultOK;
}

Result System::SetSoftwareFormat(int rate, SoundFormat format, int outputChannels, int maxInputChannels)
{
    const KitLockGuard guard(m_Lock);
    if (m_Initialized)
        return kResultInitialized;
    // All values are tested before one is stored, so a refused call changes nothing. The format is
    // checked but not stored, and GetSoftwareFormat answers float.
    if (rate < 8000 || rate > 192000 || outputChannels < 0 || outputChannels > 16 || maxInputChannels < 0 || maxInputChannels > 16 ||
        (format != kSoundFormatNone && format != kSoundFormatFloat && format != kSoundFormatPCM16))
        return kResultInvalidParam;
    m_Rate = rate;
    // Zero channels means leave the setting alone: a call with 48000, 0 and 0 changes just the
    // rate.
    if (outputChannels > 0)
        m_RawChannels = outputChannels;
    if (maxInputChannels > 0)
        m_MaxInputChannels = maxInputChannels;
    return kResultOK;
}

Result System::GetSoftwareFormat(int* rate, SoundFormat* format, int* outputChannels, int* maxInputChannels) const
{
    const KitLockGuard guard(m_Lock);
    if (rate != nullptr)
        *rate = m_Rate;
    if (format != nullptr)
        *format = kSoundFormatFloat;
    if (outputChannels != nullptr)
        *outputChannels = OutputChannels();
    if (maxInputChannels != nullptr)
        *maxInputChannels = m_MaxInputChannels;
    return kResultOK;
}

// Once m_Initialized is set, each failure has to clear it again and drop the mixer and feeder, so
// that Init can be called anew.
Result System::Init(int maxChannels, uint32_t flags, const DriverData* driverData)
{
    const KitLockGuard guard(m_Lock);
    if (m_Initialized)
        return kResultInitialized;
    if (maxChannels <= 0 || maxChannels > 4093)
        return kResultInvalidParam;
    Result result = EnsureOutput();
    if (result != kResultOK)
        return result;
    // The driver count can have changed since SetDriver, so the stored index is tested again.
    if (m_Output->GetDriverCount() == 0 || m_Driver >= m_Output->GetDriverCount())
        return kResultOutputInit;
    m_Voices.clear();
    m_Voices.resize(static_cast<size_t>(maxChannels));
    m_MaxChannels = maxChannels;
    m_InitFlags = flags;
    m_DriverData = driverData != nullptr ? *driverData : DriverData();

    OutputFormat format;
    format.rate = m_Rate;
    format.channels = OutputChannels();
    format.blockLength = m_BlockLength;
    format.blockCount = m_BlockCount;
    m_Mixer = MakeKitPtr<Mixer>(*this, format);
    m_Feeder = MakeKitPtr<StreamFeeder>(*this);
    if (m_Mixer == nullptr || m_Feeder == nullptr)
    {
        m_Mixer.reset();
        m_Feeder.reset();
        return kResultMemory;
    }
    m_DSPClock = 0;
    // MixUpToClock measures from here, so the clock origin and m_DSPClock have to be set together.
    m_ClockOrigin = ClockNow();
    m_LastDriverCount = m_Output->GetDriverCount();
    // Set before the output starts, because MixForDevice gives silence for as long as this is
    // false.
    m_Initialized = true;
    {
        // A device thread that asks for frames during Start needs the lock in MixForDevice, and a
        // Start that waits for that thread would otherwise hang.
        const KitLockRelease release(m_Lock);
        result = m_Output->Start(m_Driver, format, *this);
    }
    if (result != kResultOK)
    {
        m_Initialized = false;
        m_Mixer.reset();
        m_Feeder.reset();
        Report("init", result);
        return result;
    }
    // Started last, so the failure path above has no thread to stop. Without a device thread the
    // streams are filled during the mix in Update.
    if (m_Output->IsDeviceDriven())
        m_Feeder->StartThread();
    return kResultOK;
}

Result System::GetInitFlags(uint32_t* flags) const
{
    if (flags == nullptr)
        return kResultInvalidParam;
    const KitLockGuard guard(m_Lock);
    *flags = m_InitFlags;
    return kResultOK;
}

Result System::GetDriverData(DriverData* driverData) const
{
    if (driverData == nullptr)
        return kResultInvalidParam;
    const KitLockGuard guard(m_Lock);
    *driverData = m_DriverData;
    return kResultOK;
}

// Works in three steps: end the voices and recordings under the lock, stop the threads without it,
// then free what they used. On a system that is not initialized it does nothing and reports
// success.
Result System::Close()
{
    Output* output = nullptr;
    StreamFeeder* feeder = nullptr;
    {
        const KitLockGuard guard(m_Lock);
        if (!m_Initialized)
            return kResultOK;
        for (size_t i = 0; i < m_Voices.size(); ++i)
        {
            if (m_Voices[i].active)
                EndVoice(static_cast<int>(i));
        }
        for (int driver = 0; driver < m_Recorder->GetDriverCount(); ++driver)
            m_Recorder->Stop(driver);
        // Cleared before the lock is given up, so a device callback that comes in between gets
        // silence and a second Close returns at once.
        m_Initialized = false;
        output = m_Output.get();
        feeder = m_Feeder.get();
    }
    {
        // The guard above has ended; this lets go of the lock where a caller further up still
        // holds it, as when a callback run by Update calls Close. The stream thread must get the
        // lock to quit.
        const KitLockRelease release(m_Lock);
        feeder->StopThread();
        output->Stop();
    }
    const KitLockGuard guard(m_Lock);
    // Freed only now that neither the stream thread nor the output can still use them.
    m_Feeder.reset();
    m_Mixer.reset();
    return kResultOK;
}

// A clock set by the platform replaces the monotonic one, so the host can decide how fast Update
// mixes.
double System::ClockNow() const
{
    const PlatformAudio& platform = GetPlatformAudio();
    return platform.clock != nullptr ? platform.clock(platform.clockContext) : MonotonicSeconds();
}

Result System::Update()
{
    const KitLockGuard guard(m_Lock);
    if (!m_Initialized)
        return kResultNotInitialized;
    const int drivers = m_Output->GetDriverCount();
    if (drivers != m_LastDriverCount)
    {
        // Stored before the callback, so an Update called from within it does not report the same
        // change again.
        m_LastDriverCount = drivers;
        if (m_Callback != nullptr)
            m_Callback(this, kSystemCallbackDeviceListChanged, nullptr, nullptr);
        // The callback may have called Close, which frees the mixer.
        if (!m_Initialized)
            return kResultOK;
    }
    // Runs before the mix, so blocks mixed in this Update follow the latest 3D state.
    Update3D();
    if (!m_Output->IsDeviceDriven())
        MixUpToClock();
    return kResultOK;
}

// Mixes the whole blocks that have come due since the last call. At 48000 Hz with blocks of 1024,
// 0.1 seconds is 4800 frames, which rounds down to 4096: four blocks. The other 704 frames wait
// for a later Update.
void System::MixUpToClock()
{
    const double elapsed = ClockNow() - m_ClockOrigin;
    // Written this way round so that NaN returns too. A negative time must not reach the
    // conversion to unsigned below.
    if (!(elapsed > 0.0))
        return;
    uint64_t target = static_cast<uint64_t>(elapsed * m_Rate);
    target -= target % m_BlockLength;
    const uint64_t limit = m_DSPClock + static_cast<uint64_t>(kMaxCatchUpSeconds * m_Rate);
    if (target > limit)
    {
        // The clock leapt: the time past the limit is skipped, not mixed.
        m_ClockOrigin += static_cast<double>(target - limit) / m_Rate;
        target = limit - limit % m_BlockLength;
    }
    // Nothing in this loop raises m_DSPClock, so MixBlock has to do it or the loop would not end.
    while (m_Initialized && m_DSPClock + m_BlockLength <= target)
    {
        const float* block = m_Mixer->MixBlock();
        m_Output->Write(block, m_BlockLength);
    }
}

// Called for the device with room for frameCount frames of OutputChannels() samples each.
void System::MixForDevice(float* frames, unsigned int frameCount)
{
    const KitLockGuard guard(m_Lock);
    // Can happen while the output is still stopping in Close. The buffer is filled with zeros so
    // that the device does not play old memory.
    if (!m_Initialized || m_Mixer == nullptr)
    {
        std::fill(frames, frames + static_cast<size_t>(frameCount) * static_cast<size_t>(OutputChannels()), 0.0F);
        return;
    }
    m_Mixer->MixFrames(frames, frameCount);
    // The mix may have made room in a stream's ring, so the stream thread is woken to look for
    // work again.
    m_Lock.NotifyChanged();
}

// Null turns the callback off, since Update tests it before the call.
Result System::SetCallback(SystemCallback callback)
{
    const KitLockGuard guard(m_Lock);
    m_Callback = callback;
    return kResultOK;
}

Result System::Set3DRolloffCallback(RolloffCallback callback)
{
    const KitLockGuard guard(m_Lock);
    m_RolloffCallback = callback;
    return kResultOK;
}

Result System::Set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale)
{
    // The negated tests also refuse NaN. Zero is allowed for both scales but not for the distance
    // factor.
    if (!(dopplerScale >= 0.0F) || !(distanceFactor > 0.0F) || !(rolloffScale >= 0.0F))
        return kResultInvalidParam;
    const KitLockGuard guard(m_Lock);
    m_DopplerScale = dopplerScale;
    m_DistanceFactor = distanceFactor;
    m_RolloffScale = rolloffScale;
    return kResultOK;
}

Result System::Get3DSettings(float* dopplerScale, float* distanceFactor, float* rolloffScale) const
{
    const KitLockGuard guard(m_Lock);
    if (dopplerScale != nullptr)
        *dopplerScale = m_DopplerScale;
    if (distanceFactor != nullptr)
        *distanceFactor = m_DistanceFactor;
    if (rolloffScale != nullptr)
        *rolloffScale = m_RolloffScale;
    return kResultOK;
}

Result System::Set3DListenerAttributes(int listener, const Vector* position, const Vector* velocity, const Vector* forward,
                                       const Vector* up)
{
    // There is one listener, number 0.
    if (listener != 0)
        return kResultInvalidParam;
    const KitLockGuard guard(m_Lock);
    // A null pointer leaves that part as it was, so a caller can move the listener without turning
    // it.
    if (position != nullptr)
        m_Listener.position = *position;
    if (velocity != nullptr)
        m_Listener.velocity = *velocity;
    if (forward != nullptr)
        m_Listener.forward = *forward;
    if (up != nullptr)
        m_Listener.up = *up;
    return kResultOK;
}

Result System::Get3DListenerAttributes(int listener, Vector* position, Vector* velocity, Vector* forward, Vector* up) const
{
    if (listener != 0)
        return kResultInvalidParam;
    const KitLockGuard guard(m_Lock);
    if (position != nullptr)
        *position = m_Listener.position;
    if (velocity != nullptr)
        *velocity = m_Listener.velocity;
    if (forward != nullptr)
        *forward = m_Listener.forward;
    if (up != nullptr)
        *up = m_Listener.up;
    return kResultOK;
}

Result System::SetStreamBufferSize(unsigned int size, TimeUnit unit)
{
    if (size == 0 || (unit != kTimeUnitMilliseconds && unit != kTimeUnitPCM && unit != kTimeUnitPCMBytes))
        return kResultInvalidParam;
    const KitLockGuard guard(m_Lock);
    // The size is stored with its unit and not converted here.
    m_StreamBufferSize = size;
    m_StreamBufferUnit = unit;
    return kResultOK;
}

Result System::GetStreamBufferSize(unsigned int* size, TimeUnit* unit) const
{
    const KitLockGuard guard(m_Lock);
    if (size != nullptr)
        *size = m_StreamBufferSize;
    if (unit != nullptr)
        *unit = m_StreamBufferUnit;
    return kResultOK;
}

Result System::CreateSound(const char* nameOrData, Mode mode, const CreateSoundInfo* info, Sound** sound)
{
    if (sound == nullptr)
        return kResultInvalidParam;
    *sound = nullptr;
    // The caller fills in the size of its structure. A different size means it was built against
    // another layout, so no other field is read.
    if (info != nullptr && info->size != static_cast<int>(sizeof(CreateSoundInfo)))
        return kResultHeaderMismatch;
    // The name may be null only when the user supplies the samples or the info brings its own
    // function to open the file.
    if (nameOrData == nullptr && (mode & kModeOpenUser) == 0 && (info == nullptr || info->fileOpen == nullptr))
        return kResultInvalidParam;
    KitPtr<Sound> created = MakeKitPtr<Sound>(this);
    if (created == nullptr)
        return kResultMemory;
    // Loads without taking the lock here, so a slow file need not hold up the mix. The sound is
    // not in m_Sounds yet, so PlaySound can't find it half loaded.
    const Result result = LoadSound(nameOrData, mode, info, *created);
    if (result != kResultOK)
    {
        created.reset();
        Report("create sound", result);
        return result;
    }
    const KitLockGuard guard(m_Lock);
    *sound = created.get();
    // m_Sounds becomes the owner. The caller's pointer stays valid until the sound is released.
    m_Sounds.push_back(std::move(created));
    return kResultOK;
}

// A stream is an ordinary sound with one more mode bit, so all the checks of CreateSound hold for
// it.
Result System::CreateStream(const char* nameOrData, Mode mode, const CreateSoundInfo* info, Sound** sound)
{
    return CreateSound(nameOrData, mode | kModeCreateStream, info, sound);
}

Result System::CreateDSP(const DSPDescription* description, DSP** dsp)
{
    // The read callback is required.
    if (description == nullptr || dsp == nullptr || description->read == nullptr)
        return kResultInvalidParam;
    KitPtr<DSP> created = MakeKitPtr<DSP>(this, *description);
    if (created == nullptr)
        return kResultMemory;
    const KitLockGuard guard(m_Lock);
    *dsp = created.get();
    m_DSPs.push_back(std::move(created));
    return kResultOK;
}

Result System::CreateDSPByType(DSPType type, DSP** dsp)
{
    if (dsp == nullptr)
        return kResultInvalidParam;
    *dsp = nullptr;
    KitPtr<Effect> effect = CreateEffect(type);
    // No effect object for the type is reported as unsupported, before a DSP is made around it.
    if (effect == nullptr)
        return kResultUnsupported;
    KitPtr<DSP> created = MakeKitPtr<DSP>(this, type, std::move(effect));
    if (created == nullptr)
        return kResultMemory;
    const KitLockGuard guard(m_Lock);
    *dsp = created.get();
    m_DSPs.push_back(std::move(created));
    return kResultOK;
}

Result System::CreateChannelGroup(const char* name, ChannelGroup** group)
{
    if (group == nullptr)
        return kResultInvalidParam;
    const KitLockGuard guard(m_Lock);
    KitPtr<ChannelGroup> created = MakeKitPtr<ChannelGroup>(this, name != nullptr ? name : "");
    if (created == nullptr)
        return kResultMemory;
    // New groups start below the master group. The parent's list holds a plain pointer, while
    // m_Groups owns the group.
    created->m_Parent = m_Master;
    m_Master->m_Children.push_back(created.get());
    *group = created.get();
    m_Groups.push_back(std::move(created));
    return kResultOK;
}

Result System::GetMasterChannelGroup(ChannelGroup** group) const
{
    if (group == nullptr)
        return kResultInvalidParam;
    *group = m_Master;
    // Read without the lock: m_Master is set in the constructor and not changed by the methods
    // here.
    return kResultOK;
}

Result System::CreateReverb(Reverb** reverb)
{
    if (reverb == nullptr)
        return kResultInvalidParam;
    KitPtr<Reverb> created = MakeKitPtr<Reverb>(this);
    if (created == nullptr)
        return kResultMemory;
    const KitLockGuard guard(m_Lock);
    *reverb = created.get();
    m_Reverbs.push_back(std::move(created));
    return kResultOK;
}

// Turns the index and generation of a Channel back into a voice. A handle for slot 3 with
// generation 7 finds nothing once EndVoice has raised the slot to 8, even if another sound plays
// there. The result is only good while the lock is held.
Voice* System::FindVoice(uint32_t index, uint32_t generation)
{
    if (index >= m_Voices.size())
        return nullptr;
    Voice& voice = m_Voices[index];
    return voice.active && voice.generation == generation ? &voice : nullptr;
}

const Voice* System::FindVoice(uint32_t index, uint32_t generation) const
{
    return const_cast<System*>(this)->FindVoice(index, generation);
}

Result System::PlaySound(int index, Sound* sound, bool paused, Channel* channel)
{
    if (channel == nullptr)
        return kResultInvalidParam;
    *channel = Channel();
    const KitLockGuard guard(m_Lock);
    // The pointer is looked up in the list before it is followed, so a sound already released
    // gives an error.
    if (!Holds(m_Sounds, sound))
        return kResultInvalidHandle;
    if (sound->m_Locked)
        return kResultNotReady;
    return StartVoice(index, sound, nullptr, paused, channel);
}

Result System::PlayDSP(int index, DSP* dsp, bool paused, Channel* channel)
{
    if (channel == nullptr)
        return kResultInvalidParam;
    *channel = Channel();
    const KitLockGuard guard(m_Lock);
    if (!Holds(m_DSPs, dsp))
        return kResultInvalidHandle;
    // A DSP is either part of a chain or plays on a voice of its own. Both old uses end here,
    // before StartVoice can fail, so a failed call still leaves the DSP detached and stopped.
    dsp->DetachFromChain();
    if (dsp->m_PlayingVoice >= 0)
        EndVoice(dsp->m_PlayingVoice);
    return StartVoice(index, nullptr, dsp, paused, channel);
}

// Called with the lock held and with either a sound or a generator, the other being null. Picks a
// slot, ends what plays there and sets the voice up anew.
Result System::StartVoice(int index, Sound* sound, DSP* generator, bool paused, Channel* channel)
{
    if (!m_Initialized)
        return kResultNotInitialized;
    // A generator has no priority of its own and competes at 128.
    const int priority = sound != nullptr ? sound->m_Priority : 128;
    int chosen = -1;
    if (index == kChannelFree)
    {
        int stealable = -1;
        for (int i = 0; i < static_cast<int>(m_Voices.size()); ++i)
        {
            const Voice& voice = m_Voices[static_cast<size_t>(i)];
            if (!voice.active)
            {
                chosen = i;
                break;
            }
            // A larger number is less important, and a voice of equal priority may be taken. For a
            // new sound at 128 with all slots busy at 64, 128, 200 and 200, the third is taken,
            // since a tie keeps the first found. If all were below 128 the call would fail.
            if (voice.priority >= priority && (stealable < 0 || voice.priority > m_Voices[static_cast<size_t>(stealable)].priority))
                stealable = i;
        }
        if (chosen < 0)
            chosen = stealable;
        if (chosen < 0)
            return kResultChannelAlloc;
    }
    else if (index >= 0 && index < static_cast<int>(m_Voices.size()))
        chosen = index;
    else
        return kResultInvalidParam;

    if (m_Voices[static_cast<size_t>(chosen)].active)
        EndVoice(chosen);
    // A stream has one ring and one decoder, so it can play on one voice at a time. If the chosen
    // slot was playing this stream, the call above has already set m_StreamVoice to -1.
    if (sound != nullptr && sound->IsStream() && sound->m_StreamVoice >= 0)
        EndVoice(sound->m_StreamVoice);

    Voice& voice = m_Voices[static_cast<size_t>(chosen)];
    // The generation has to outlive the reset below, or old handles to this slot could match
    // again.
    const uint32_t generation = voice.generation;
    voice = Voice();
    voice.generation = generation;
    voice.active = true;
    voice.sound = sound;
    voice.generator = generator;
    voice.group = m_Master;
    voice.paused = paused;
    voice.priority = priority;
    if (sound != nullptr)
    {
        voice.frequency = sound->m_Frequency;
        // Only the loop, 2D/3D and rolloff bits are taken over; they are the part of the mode a
        // voice has for itself.
        voice.mode = sound->m_Mode & (kModeLoopMask | kMode2D | kMode3D | kMode3DHeadRelative | kMode3DLogRolloff |
                                      kMode3DLinearRolloff | kMode3DCustomRolloff);
        // A sound that names no loop mode plays once, and one that names neither 2D nor 3D plays
        // as 2D, so later code finds a bit set in both groups.
        if ((voice.mode & kModeLoopMask) == 0)
            voice.mode |= kModeLoopOff;
        if ((voice.mode & (kMode2D | kMode3D)) == 0)
            voice.mode |= kMode2D;
        if (sound->IsStream())
        {
            sound->m_StreamVoice = chosen;
            // Both loop modes become a plain restart here, as the feeder can only go back to frame
            // 0.
            sound->m_Ring.loop = (voice.mode & (kModeLoopNormal | kModeLoopBidi)) != 0;
            StreamFeeder::Restart(*sound, 0);
            // Filled on this thread at once, up to half the ring, so that the first mixed block
            // need not wait for the stream thread.
            m_Feeder->FillNow(*sound, StreamFeeder::ChunkFrames(*sound));
        }
    }
    else
    {
        // A generator makes its samples at the output rate, so it starts without resampling.
        voice.frequency = static_cast<float>(m_Rate);
        generator->m_PlayingVoice = chosen;
    }
    *channel = Channel(this, static_cast<uint32_t>(chosen), generation);
    return kResultOK;
}

// Called with the lock held. Ending a voice that is not active does nothing, so the generation
// rises once for each voice that ends.
void System::EndVoice(int index, bool waitForDecode)
{
    Voice& voice = m_Voices[static_cast<size_t>(index)];
    if (!voice.active)
        return;
    Sound* sound = voice.sound;
    // Done before the wait below: that wait has to let the decoding thread take the lock, and
    // others may then look at this voice.
    voice.active = false;
    ++voice.generation;
    voice.history.reset();
    if (voice.generator != nullptr)
        voice.generator->m_PlayingVoice = -1;
    if (sound != nullptr && sound->IsStream() && sound->m_StreamVoice == index)
    {
        sound->m_StreamVoice = -1;
        // Makes Run throw away the frames it is decoding for the ended voice.
        ++sound->m_Ring.epoch;
        // No callback of the stream may run once its channel is stopped.
        const pthread_t self = pthread_self();
        // A callback of the stream may itself stop the channel. It then runs on the decoding
        // thread, which must not wait for its own decode to finish.
        if (waitForDecode)
            m_Lock.WaitUntil([sound, self] { return !sound->m_Ring.decoding || pthread_equal(sound->m_Ring.decodingThread, self) != 0; });
    }
    voice.sound = nullptr;
    voice.generator = nullptr;
}

// Searches all slots, because a sound that is not a stream can play on several voices at once.
void System::StopVoicesOf(const Sound* sound)
{
    for (size_t i = 0; i < m_Voices.size(); ++i)
    {
        if (m_Voices[i].active && m_Voices[i].sound == sound)
            EndVoice(static_cast<int>(i));
    }
}

void System::ReleaseSound(Sound* sound)
{
    // The voices and the recorder hold plain pointers to the sound, so both must let go of it
    // before it can be freed.
    StopVoicesOf(sound);
    m_Recorder->ForgetSound(sound);
    // From here on PlaySound and RecordStart no longer find the sound in m_Sounds.
    KitPtr<Sound> owner = TakeOwner(m_Sounds, sound);
    const pthread_t self = pthread_self();
    m_Lock.WaitUntil([sound, self] { return !sound->m_Ring.decoding || pthread_equal(sound->m_Ring.decodingThread, self) != 0; });
    if (sound->m_Ring.decoding && pthread_equal(sound->m_Ring.decodingThread, self) == 0)
    {
        // Released from inside a callback while the stream thread decodes it: that thread frees it.
        sound->m_Ring.releasePending = true;
        m_ReleasedWhileDecoding.push_back(std::move(owner));
    }
}

// Called by Run with the lock held, once its decode is over. The owner that TakeOwner hands back
// is not kept, and that frees the sound.
void System::FreeReleasedWhileDecoding(const Sound* sound)
{
    TakeOwner(m_ReleasedWhileDecoding, sound);
}

// Takes the group out of the tree without stopping what plays in it. Its voices move to the master
// group, but its child groups move up to its parent: with master, A, B and C nested in that order,
// releasing B puts C below A.
void System::ReleaseGroup(ChannelGroup* group)
{
    ChannelGroup* parent = group->m_Parent != nullptr ? group->m_Parent : m_Master;
    for (Voice& voice : m_Voices)
    {
        if (voice.active && voice.group == group)
            voice.group = m_Master;
    }
    Erase(parent->m_Children, group);
    for (ChannelGroup* child : group->m_Children)
    {
        child->m_Parent = parent;
        parent->m_Children.push_back(child);
    }
    group->m_Children.clear();
    // The DSPs of the chain are only detached. m_DSPs still owns them, and they can be used
    // elsewhere.
    for (DSP* dsp : group->m_Chain)
        dsp->m_Chain = nullptr;
    group->m_Chain.clear();
    // Comes last, because this frees the group whose lists are read above.
    TakeOwner(m_Groups, group);
}

void System::ReleaseDSP(DSP* dsp)
{
    // The chain and the voice hold plain pointers to the DSP, so both uses end before it is freed.
    dsp->DetachFromChain();
    if (dsp->m_PlayingVoice >= 0)
        EndVoice(dsp->m_PlayingVoice);
    TakeOwner(m_DSPs, dsp);
}

void System::ReleaseReverb(Reverb* reverb)
{
    TakeOwner(m_Reverbs, reverb);
}

// Counts the active voices. Paused ones are among them, since a voice started paused is active
// too.
Result System::GetChannelsPlaying(int* count) const
{
    if (count == nullptr)
        return kResultInvalidParam;
    const KitLockGuard guard(m_Lock);
    *count = static_cast<int>(std::count_if(m_Voices.begin(), m_Voices.end(), [](const Voice& voice) { return voice.active; }));
    return kResultOK;
}

// The clock counts mixed frames and starts at 0 with each Init. At 48000 Hz a value of 96000
// stands for two seconds of mixed sound.
Result System::GetDSPClock(uint64_t* clock) const
{
    if (clock == nullptr)
        return kResultInvalidParam;
    const KitLockGuard guard(m_Lock);
    *clock = m_DSPClock;
    return kResultOK;
}

// The recorder is made in the constructor, so recording drivers can be listed before Init.
Result System::GetRecordNumDrivers(int* count) const
{
    if (count == nullptr)
        return kResultInvalidParam;
    const KitLockGuard guard(m_Lock);
    *count = m_Recorder->GetDriverCount();
    return kResultOK;
}

Result System::GetRecordDriverInfo(int driver, char* name, int length) const
{
    const KitLockGuard guard(m_Lock);
    return m_Recorder->GetDriverName(driver, name, length);
}

Result System::GetRecordDriverCaps(int driver, uint32_t* caps, int* minFrequency, int* maxFrequency) const
{
    const KitLockGuard guard(m_Lock);
    return m_Recorder->GetDriverCaps(driver, caps, minFrequency, maxFrequency);
}

Result System::RecordStart(int driver, Sound* sound, bool loop)
{
    const KitLockGuard guard(m_Lock);
    // Recording needs an initialized system, unlike the queries around it, and Close stops the
    // drivers again.
    if (!m_Initialized)
        return kResultNotInitialized;
    // The recorder gets a plain pointer, so the sound must be one this system holds. ReleaseSound
    // makes the recorder forget it later.
    if (!Holds(m_Sounds, sound))
        return kResultInvalidHandle;
    return m_Recorder->Start(driver, sound, loop);
}

Result System::RecordStop(int driver)
{
    const KitLockGuard guard(m_Lock);
    return m_Recorder->Stop(driver);
}

Result System::IsRecording(int driver, bool* recording) const
{
    const KitLockGuard guard(m_Lock);
    return m_Recorder->IsRecording(driver, recording);
}

Result System::GetRecordPosition(int driver, unsigned int* position) const
{
    const KitLockGuard guard(m_Lock);
    return m_Recorder->GetPosition(driver, position);
}

// The pointer is kept for the caller and handed back by GetUserData. It is not followed or freed
// here.
Result System::SetUserData(void* userData)
{
    const KitLockGuard guard(m_Lock);
    m_UserData = userData;
    return kResultOK;
}

Result System::GetUserData(void** userData) const
{
    if (userData == nullptr)
        return kResultInvalidParam;
    const KitLockGuard guard(m_Lock);
    *userData = m_UserData;
    return kResultOK;
}
}
