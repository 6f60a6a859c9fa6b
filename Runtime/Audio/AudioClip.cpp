/*
 * Turns stored bytes, a range of a resource file, a download or script callbacks into a kit sound
 * and hands out channels that play it. LoadSound is the common path: it drops the old sounds, lets
 * CreateSound choose the source with GetMode and FillCreateSoundInfo, and copies the kit's answers
 * back through ReadSoundInfo. CreateChannel then shares one sample among its channels, but gives
 * streams a sound per channel. Software streams are kept in m_StreamSlots, and m_Sound then points
 * at one of the slots' sounds instead of owning another.
 */
#include "Runtime/Audio/AudioClip.h"

#include <type_traits>

#include "Platform/AudioKit/Sound.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/WWW.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Mono/Embedding/AttachedScriptingThreads.h"
#include "Runtime/Mono/ManagedClasses/ScriptingManager.h"
#include "Runtime/Mono/ManagedClasses/ScriptingMethodRegistry.h"
#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"
#include "Runtime/Serialize/Files/PersistentManager.h"
#include "Runtime/Serialize/Streams/CachedReader.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
constexpr TransferMetaFlags kClipSettingMetaFlags = 16;

// The module formats, which InitWWWStream accepts as full downloads but not for playing while they
// arrive.
bool IsTrackerType(int type)
{
    return type == AudioClip::kTypeIT || type == AudioClip::kTypeMOD || type == AudioClip::kTypeS3M || type == AudioClip::kTypeXM;
}

// The kit's further types that keep a compressed sample as it is.
bool IsKitCompressedType(int type)
{
    return type == 9 || type == 22;
}
}

AudioClip::AudioClip(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode) {}

AudioClip::~AudioClip()
{
    // The sounds go first, since one of them may have been created from the download that is given
    // up next.
    CleanupSounds();
    ReleaseDownload();
}

void AudioClip::ReleaseDownload()
{
    if (m_Download == nullptr)
        return;
    // The back pointer is cleared before the reference is dropped: others may hold the download
    // too, and it would otherwise keep pointing at a destroyed clip.
    m_Download->SetAudioClip(nullptr);
    m_Download->Release();
    m_Download = nullptr;
}

template<class TransferFunction>
void AudioClip::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kTypeTreeVersion);
    if constexpr (std::is_same_v<TransferFunction, StreamedBinaryWrite>)
    {
        // Targets 18 and 20 get a shorter layout of sample count, 3D flag and data, without
        // format, type or load kind. The count is asked from the live sound, so a clip that has
        // none is written with 0. The two layouts differ in the alignment step after the flag,
        // which target 20 alone has.
        const int target = transfer.GetTargetPlatform();
        if (target == 18 || target == 20)
        {
            int32_t samples = static_cast<int32_t>(GetSampleCount());
            transfer.Transfer(samples, "m_SampleCount");
            transfer.Transfer(m_3D, "m_3D");
            if (target == 20)
                transfer.Align();
            transfer.Transfer(m_AudioData, "m_AudioData");
            transfer.Align();
            return;
        }
    }
    transfer.Transfer(m_Format, "m_Format", kClipSettingMetaFlags);
    transfer.Transfer(m_Type, "m_Type", kClipSettingMetaFlags);
    transfer.Transfer(m_3D, "m_3D", kClipSettingMetaFlags);
    transfer.Transfer(m_UseHardware, "m_UseHardware", kClipSettingMetaFlags);
    transfer.Align();
    transfer.Transfer(m_Stream, "m_Stream", kClipSettingMetaFlags);
    if constexpr (std::is_same_v<TransferFunction, StreamedBinaryRead>)
    {
        // With a resource image at hand, a clip of kind kStreamFromFile stores a size and an
        // offset where the others store their bytes. The path comes from the image, not from the
        // stream. The return skips m_AudioData, which such a record does not contain; reading it
        // would take the offset pair's successors for an array.
        const ResourceImage* streamed = transfer.GetCachedReader().GetResourceImageGroup().images[kResourceImageStreamed];
        if (m_Stream == kStreamFromFile && streamed != nullptr)
        {
            uint32_t size = 0;
            uint32_t offset = 0;
            transfer.Transfer(size, "size");
            transfer.Transfer(offset, "offset");
            m_StreamedResource.size = size;
            m_StreamedResource.offset = offset;
            m_StreamedResource.path = streamed->GetPath();
            return;
        }
    }
    transfer.Transfer(m_AudioData, "m_AudioData");
    transfer.Align();
}

IMPLEMENT_OBJECT_SERIALIZE(AudioClip)

void AudioClip::AwakeAfterLoadThreaded()
{
    Super::AwakeAfterLoadThreaded();
    // The check runs before LoadSound because it empties the sources of a clip with an unknown
    // code, which then creates no sound.
    CheckStoredFields();
    LoadSound();
}

void AudioClip::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    // AwakeAfterLoadThreaded has already checked the fields and created the sound. Loading again
    // would release that sound first, and a sample whose stored bytes were dropped after decoding
    // could not be built a second time.
    if ((awakeMode & kDidLoadThreaded) != 0)
        return;
    // A clip that was not read from disk skips the check, so one made in code is not reported for
    // having no stored data yet.
    if ((awakeMode & kDidLoadFromDisk) != 0)
        CheckStoredFields();
    LoadSound();
}

namespace
{
bool IsStoredFormat(int format)
{
    return format >= AudioKit::kSoundFormatNone && format <= AudioKit::kSoundFormatFloat;
}

// The types a clip is stored with: those of the table below and the kit's own codes the mode
// choice knows.
bool IsStoredType(int type)
{
    switch (type)
    {
    case AudioClip::kTypeUnknown:
    case 2:
    case 9:
    case AudioClip::kTypeIT:
    case AudioClip::kTypeMOD:
    case AudioClip::kTypeMPEG:
    case AudioClip::kTypeOggVorbis:
    case AudioClip::kTypeRaw:
    case AudioClip::kTypeS3M:
    case AudioClip::kTypeWAV:
    case AudioClip::kTypeXM:
    case 22:
    case AudioClip::kTypePlatformDecoder: return true;
    default: return false;
    }
}

bool IsStoredLoadKind(int kind)
{
    return kind >= AudioClip::kDecompressOnLoad && kind <= AudioClip::kStreamFromFile;
}
}

// Stops at the first unknown field, so a clip with both a bad format and a bad type reports the
// format alone. The codes are tested here because FillCreateSoundInfo later casts them straight to
// the kit's enums.
void AudioClip::CheckStoredFields()
{
    struct Field
    {
        const char* name;
        int stored;
        bool known;
        const char* meaning;
    };
    const Field fields[] = {{"m_Format", m_Format, IsStoredFormat(m_Format), "sample format"},
                            {"m_Type", m_Type, IsStoredType(m_Type), "sound type"},
                            {"m_Stream", m_Stream, IsStoredLoadKind(m_Stream), "load kind"}};
    const EngineString inFile = InFileOfObject(GetInstanceID());
    for (const Field& field : fields)
    {
        if (field.known)
            continue;
        ErrorStringWithID(FormatString("The audio clip '%s'%s stores %d in the field %s, which is no %s; it is left silent.",
                                       GetName(), inFile.c_str(), field.stored, field.name, field.meaning)
                              .c_str(),
                          GetInstanceID());
        // With both the bytes and the resource path gone, CreateSound returns null before it asks
        // the kit. The return also skips the message about missing data, which would be a second
        // report of the same clip.
        m_AudioData.clear_dealloc();
        m_StreamedResource = ResourceImageInfo();
        return;
    }
    if (m_AudioData.empty() && m_StreamedResource.path.empty())
    {
        ErrorStringWithID(FormatString("The audio clip '%s'%s holds no audio data in the field m_AudioData; it is left silent.",
                                       GetName(), inFile.c_str())
                              .c_str(),
                          GetInstanceID());
    }
}

int AudioClip::GetRuntimeMemorySize() const
{
    return Super::GetRuntimeMemorySize() + GetKitMemorySize();
}

// What is counted depends on where the samples live. A clip streamed from file counts the kit's
// stream buffer, or 0 without a running system. An Ogg Vorbis clip kept compressed with 300000
// stored bytes and 40000 kit bytes counts 340000, while an MPEG clip with the same numbers counts
// 40000, the kit's share.
int AudioClip::GetKitMemorySize() const
{
    unsigned int kitBytes = 0;
    if (m_Sound != nullptr)
        m_Sound->GetMemoryUsed(AudioKit::kMemoryAll, &kitBytes);
    if (m_Stream == kStreamFromFile)
    {
        const AudioManager* manager = GetAudioManagerPtr();
        unsigned int bufferSize = 0;
        if (manager != nullptr && manager->GetFMODSystem() != nullptr)
            manager->GetFMODSystem()->GetStreamBufferSize(&bufferSize, nullptr);
        return static_cast<int>(bufferSize);
    }
    if (m_Stream == kCompressedInMemory)
    {
        if (IsKitCompressedType(m_Type))
            return static_cast<int>(m_AudioData.capacity());
        if (m_Type == kTypeOggVorbis)
            return static_cast<int>(m_AudioData.capacity() + kitBytes);
    }
    return static_cast<int>(kitBytes);
}

// Expects the extension without its dot and ignores case: "OGG" gives kTypeOggVorbis, while an
// empty or unlisted extension gives kTypeUnknown.
AudioClip::Type AudioClip::GetTypeFromExtension(const EngineString& extension)
{
    const EngineString lower = ToLower(extension);
    static const struct
    {
        const char* extension;
        Type type;
    } kTypes[] = {{"ogg", kTypeOggVorbis}, {"mp2", kTypeMPEG}, {"mp3", kTypeMPEG}, {"wav", kTypeWAV},
                  {"it", kTypeIT},         {"xm", kTypeXM},     {"s3m", kTypeS3M},  {"mod", kTypeMOD}};
    for (const auto& entry : kTypes)
    {
        if (lower == entry.extension)
            return entry.type;
    }
    return kTypeUnknown;
}

bool AudioClip::IsFormatSupported(const char* extension)
{
    // Ogg Vorbis is recognised but not supported here, in step with InitWWWStream, which refuses
    // it for downloads.
    const int type = GetTypeFromExtension(extension);
    return type != kTypeUnknown && type != kTypeOggVorbis;
}

AudioKit::Mode AudioClip::GetMode() const
{
    // Derived afresh from the fields at each call. The first source that matches decides: a
    // download, then script callbacks, then a resource file, then bytes kept compressed, and last
    // bytes to be decoded. LoadSound and CreateChannel both test the stream bit of this result, so
    // they treat a clip alike as long as its fields stay the same.
    AudioKit::Mode mode = AudioKit::kModeLoopNormal | AudioKit::kModeSoftware | AudioKit::kModeMPEGSearch | AudioKit::kMode3DCustomRolloff;
    mode |= m_3D ? AudioKit::kMode3D : AudioKit::kMode2D;
    if (m_Streamed)
        mode |= AudioKit::kModeCreateStream;
    else if (m_ScriptClip)
        mode |= AudioKit::kModeOpenUser | (m_ScriptStream ? AudioKit::Mode{AudioKit::kModeCreateStream} : AudioKit::Mode{0});
    else if (!m_StreamedResource.path.empty())
        mode |= AudioKit::kModeCreateStream;
    else if (m_Stream == kCompressedInMemory)
    {
        switch (m_Type)
        {
        case 2:
        case 9:
        case kTypeIT:
        case kTypeMOD:
        case kTypeMPEG:
        case kTypeS3M:
        case kTypeWAV:
        case kTypeXM:
        case 22: mode |= AudioKit::kModeCreateCompressedSample | AudioKit::kModeOpenMemory; break;
        // A type without a compressed sample form, Ogg Vorbis among them, stays compressed by
        // being played as a stream from memory. CreateSound keeps m_AudioData for such a clip,
        // because the stream bit is set.
        default: mode |= AudioKit::kModeCreateStream | AudioKit::kModeOpenMemory; break;
        }
    }
    else
        mode |= AudioKit::kModeOpenMemory;
    if (m_Type == kTypeIT || m_Type == kTypeMOD || m_Type == kTypeMPEG || m_Type == kTypeS3M || m_Type == kTypeXM)
        mode |= AudioKit::kModeAccurateTime;
    return mode;
}

void AudioClip::FillCreateSoundInfo(AudioKit::CreateSoundInfo& info) const
{
    info = AudioKit::CreateSoundInfo();
    info.size = AudioManager::kCreateSoundInfoSize;
    info.suggestedSoundType = static_cast<AudioKit::SoundType>(m_Type);
    info.format = static_cast<AudioKit::SoundFormat>(m_Format);
    info.length = static_cast<unsigned int>(m_AudioData.size());
    info.defaultFrequency = m_Frequency;
    info.channels = m_Channels;
    if (m_ScriptClip)
    {
        // Script samples are floats of 4 bytes, so 2 channels of 44100 frames make 352800 bytes.
        // This replaces the length taken from m_AudioData above.
        info.length = static_cast<unsigned int>(m_Channels) * static_cast<unsigned int>(m_ScriptLength) * 4U;
        info.pcmReadCallback = &ScriptPCMReadCallback;
        info.pcmSetPositionCallback = &ScriptPCMSetPositionCallback;
    }
    if (!m_StreamedResource.path.empty())
    {
        // The clip is a range inside a larger file, so the length is that of the range and the
        // offset says where it starts. It comes after the other cases because it has to override
        // their length.
        info.length = static_cast<unsigned int>(m_StreamedResource.size);
        info.fileOffset = static_cast<unsigned int>(m_StreamedResource.offset);
    }
    // The kit takes a pointer that is not const, hence the cast. It points at this clip, which
    // therefore has to outlive the sound; the destructor releases the sounds for that reason.
    info.userData = const_cast<AudioClip*>(this);
}

// Null can mean that there is nothing to play, that the download is not finished or that the kit
// refused the data; just the last is reported. A newly created sound belongs to the caller, who
// has to keep it in m_Sound or a slot for it to be released.
AudioKit::Sound* AudioClip::CreateSound()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr)
        return nullptr;
    if (m_Streamed && m_Download != nullptr)
    {
        // Without realtime playing the whole file has to be there. Null here means "not yet", and
        // ReadyToPlay tries again later.
        if (!m_RealtimeDownload && m_Download->GetProgress() != 1.0F)
            return nullptr;
        return manager->CreateSoundFromWWW(*m_Download, {.threeD = m_3D,
                                                         .type = static_cast<AudioKit::SoundType>(m_Type),
                                                         .format = static_cast<AudioKit::SoundFormat>(m_Format),
                                                         .frequency = m_Frequency,
                                                         .channels = m_Channels,
                                                         .realtimeStream = m_RealtimeDownload});
    }
    // Without its download such a clip cannot create a sound and gives back the one it has, which
    // is null after the cleanup in LoadSound.
    if (m_Streamed)
        return m_Sound;
    AudioKit::CreateSoundInfo info;
    FillCreateSoundInfo(info);
    const AudioKit::Mode mode = GetMode();
    // A sound the decoders refuse (damaged data) is reported with the kit's text.
    const auto reportRefusal = [this, manager](AudioKit::Sound* sound) {
        // Without a kit system no sound can be created at all, so the data is not blamed for it.
        if (sound == nullptr && manager->GetFMODSystem() != nullptr)
        {
            ErrorStringWithID(FormatString("The audio clip '%s'%s could not be decoded: %s", GetName(),
                                           InFileOfObject(GetInstanceID()).c_str(), manager->GetLastError().c_str())
                                  .c_str(),
                              GetInstanceID());
        }
        return sound;
    };
    // A script clip has no file or bytes to open: the name is passed in their place and the
    // samples come from the callbacks set in info.
    if (m_ScriptClip)
        return reportRefusal(manager->CreateFMODSound(GetName(), info, mode, m_UseHardware));
    if (m_StreamedResource.path.empty())
    {
        if (m_AudioData.empty())
            return nullptr;
        AudioKit::Sound* sound = reportRefusal(manager->CreateFMODSound(m_AudioData.data(), info, mode, m_UseHardware));
        // A sample is decoded into the kit's own memory: the stored bytes are not needed again,
        // unless the clip has no file to read them from after an audio restart.
        if (sound != nullptr && (mode & AudioKit::kModeCreateStream) == 0 && IsPersistent())
        {
            // ReloadAfterRestart takes the empty array as the sign that it has to read the clip
            // from disk again.
            m_AudioData.clear_dealloc();
        }
        return sound;
    }
    return reportRefusal(manager->CreateFMODSound(m_StreamedResource.path.c_str(), info, mode, m_UseHardware));
}

void AudioClip::ReadSoundInfo()
{
    if (m_Sound == nullptr)
        return;
    AudioKit::SoundType type = AudioKit::kSoundTypeUnknown;
    AudioKit::SoundFormat format = AudioKit::kSoundFormatNone;
    int channels = 0;
    int bits = 0;
    m_Sound->GetFormat(&type, &format, &channels, &bits);
    // A stored type or format is kept, and the kit's answer fills in just an unknown one.
    // Channels, bits, frequency and the 3D flag are overwritten with what the kit reports.
    if (m_Type == kTypeUnknown)
        m_Type = type;
    if (m_Format == AudioKit::kSoundFormatNone)
        m_Format = format;
    m_Channels = channels;
    m_BitsPerSample = bits;
    float frequency = 0.0F;
    int priority = 0;
    m_Sound->GetDefaults(&frequency, &priority);
    m_Frequency = static_cast<int>(frequency);
    AudioKit::Mode mode = 0;
    m_Sound->GetMode(&mode);
    m_3D = (mode & AudioKit::kMode3D) != 0;
}

bool AudioClip::LoadSound()
{
    // The old sounds go before the new one is created, so a failed load leaves the clip without a
    // sound rather than with an outdated one.
    CleanupSounds();
    m_Sound = CreateSound();
    if (m_Sound == nullptr)
        return false;
    m_OpenState = kOpenStateReady;
    const bool stream = (GetMode() & AudioKit::kModeCreateStream) != 0;
    // The sound enters a slot with a null channel, which GetFreeStreamChannel takes as free, so
    // the first playback uses this sound instead of opening another. Hardware streams and realtime
    // downloads stay out, because they open their sound anew for each channel.
    if (stream && !m_UseHardware && !m_RealtimeDownload)
        m_StreamSlots.push_back({m_Sound, AudioKit::Channel()});
    ReadSoundInfo();
    if (m_UseHardware && stream)
    {
        // A hardware stream was opened here to read its properties; CreateStreamChannel opens it
        // again for playing. LoadSound therefore returns true while m_Sound is null.
        m_Sound->Release();
        m_Sound = nullptr;
    }
    return true;
}

void AudioClip::CleanupSounds()
{
    // While there are slots, m_Sound is one of their sounds and must not be released on its own.
    // With three slots and m_Sound equal to the second, three releases are made, not four. Each
    // channel is stopped before the sound it plays is released.
    if (!m_StreamSlots.empty())
    {
        for (StreamSlot& slot : m_StreamSlots)
        {
            slot.channel.Stop();
            if (slot.sound != nullptr)
                slot.sound->Release();
        }
        m_StreamSlots.clear();
    }
    else if (m_Sound != nullptr)
        m_Sound->Release();
    m_Sound = nullptr;
}

void AudioClip::ReloadAfterRestart()
{
    // Catches the clips whose bytes CreateSound dropped after decoding. Script clips, downloads
    // and resource clips still have their source, and a clip that is not persistent has no file to
    // be read from, so these go straight to LoadSound.
    if (m_AudioData.empty() && m_StreamedResource.path.empty() && !m_ScriptClip && !m_Streamed && IsPersistent())
    {
        if (PersistentManager* persistent = GetPersistentManager())
            persistent->ReloadFromDisk(this);
    }
    LoadSound();
}

AudioKit::Channel AudioClip::CreateChannel()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr)
        return AudioKit::Channel();
    const AudioKit::Mode mode = GetMode();
    AudioKit::Channel channel;
    // A sample can be played by many channels at once, so they all share m_Sound.
    if ((mode & AudioKit::kModeCreateStream) == 0)
        channel = manager->GetFreeFMODChannel(m_Sound, true);
    else if (m_RealtimeDownload)
    {
        // A realtime download has no slot, so m_Sound is its sole owner and has to be released
        // before it is replaced.
        if (m_Sound != nullptr)
            m_Sound->Release();
        m_Sound = CreateSound();
        channel = manager->GetFreeFMODChannel(m_Sound, true);
    }
    else
        channel = CreateStreamChannel();
    // The channel is set to the clip's own 2D or 3D mode, since m_3D may have changed after the
    // sound was created.
    if (!channel.IsNull())
        channel.SetMode(m_3D ? AudioKit::kMode3D : AudioKit::kMode2D);
    return channel;
}

AudioKit::Channel AudioClip::CreateStreamChannel()
{
    // Software streams reuse their slots. A hardware stream has none, so its previous sound is
    // released and a new one opened for each channel.
    if (!m_UseHardware)
        return GetFreeStreamChannel();
    if (m_Sound != nullptr)
        m_Sound->Release();
    m_Sound = CreateSound();
    return GetAudioManager().GetFreeFMODChannel(m_Sound, true);
}

// A stream has one reading position, so clips heard twice at once need two sounds. The first call
// takes the slot LoadSound made; a second call while that one plays opens another sound and makes
// two slots; once the first has ended, a third call takes its slot again. The slots stay until
// CleanupSounds, so their number is the highest count of simultaneous playbacks so far.
AudioKit::Channel AudioClip::GetFreeStreamChannel()
{
    AudioManager& manager = GetAudioManager();
    for (StreamSlot& slot : m_StreamSlots)
    {
        bool busy = false;
        if (!slot.channel.IsNull())
        {
            bool playing = false;
            bool paused = false;
            // A query that fails counts as "not busy", so a slot whose channel handle the kit no
            // longer accepts can be used again. Paused is asked separately, because a paused
            // playback still needs its place in the stream.
            busy = (slot.channel.IsPlaying(&playing) == AudioKit::kResultOK && playing) ||
                   (slot.channel.GetPaused(&paused) == AudioKit::kResultOK && paused);
        }
        if (busy)
            continue;
        // m_Sound follows the slot handed out last, so the length and mode queries ask that sound.
        m_Sound = slot.sound;
        // The source that played this slot before may still hold the old channel. It has to forget
        // it before the slot passes to someone else.
        if (ListedAudioSource* owner = GetSourceFromChannel(slot.channel))
            owner->ForgetChannel(slot.channel);
        slot.channel = manager.GetFreeFMODChannel(slot.sound, true);
        return slot.channel;
    }
    AudioKit::Sound* sound = CreateSound();
    // Nothing is added to the slots on failure, so each sound in them that was opened here is a
    // real one.
    if (sound == nullptr)
        return AudioKit::Channel();
    const AudioKit::Channel channel = manager.GetFreeFMODChannel(sound, true);
    m_StreamSlots.push_back({sound, channel});
    m_Sound = sound;
    return channel;
}

// A clip without a download has nothing to wait for and is ready at once. With one, each call
// tries LoadSound again until a sound can be created, so callers can simply keep asking.
bool AudioClip::ReadyToPlay()
{
    if (m_Download == nullptr || m_OpenState == kOpenStateReady)
        return true;
    if (!LoadSound())
    {
        m_OpenState = kOpenStateConnecting;
        return false;
    }
    m_OpenState = kOpenStateReady;
    return true;
}

// Asks the sound itself instead of GetMode, so the answer is false while the clip has no sound,
// even if its fields describe a stream.
bool AudioClip::IsFMODStream() const
{
    AudioKit::Mode mode = 0;
    return m_Sound != nullptr && m_Sound->GetMode(&mode) == AudioKit::kResultOK && (mode & AudioKit::kModeCreateStream) != 0;
}

float AudioClip::GetLength() const
{
    unsigned int milliseconds = 0;
    if (m_Sound == nullptr || m_Sound->GetLength(&milliseconds, AudioKit::kTimeUnitMilliseconds) != AudioKit::kResultOK)
        return 0.0F;
    // The kit answers in whole milliseconds, so 2500 becomes 2.5 seconds. A result of 0 also
    // stands for a missing sound or a failed query.
    return static_cast<float>(milliseconds) / 1000.0F;
}

unsigned int AudioClip::GetSampleCount() const
{
    unsigned int frames = 0;
    if (m_Sound == nullptr || m_Sound->GetLength(&frames, AudioKit::kTimeUnitPCM) != AudioKit::kResultOK)
        return 0;
    return frames;
}

bool AudioClip::InitWWWStream(WWW& download, bool realtime, Type type)
{
    // The extension is worked out even when a type is given, because the Ogg Vorbis message below
    // shows it. A given type wins over the extension. All refusals come before the first field is
    // set, so a false return leaves the clip and the download as they were.
    const EngineString extension = ToLower(GetPathNameExtension(download.GetUrl() != nullptr ? download.GetUrl() : ""));
    if (type == kTypeUnknown)
        type = GetTypeFromExtension(extension);
    if (type == kTypeUnknown)
    {
        ErrorStringWithID(FormatString("Unable to determine the audio type from the URL (%s) . Please specify the type.",
                                       download.GetUrl() != nullptr ? download.GetUrl() : "").c_str(), GetInstanceID());
        return false;
    }
    if (realtime && IsTrackerType(type))
    {
        ErrorStringWithID("Tracker files (XM/IT/MOD/S3M) cannot be streamed in realtime but must be fully downloaded before they "
                          "can play.", GetInstanceID());
        return false;
    }
    if (type == kTypeOggVorbis)
    {
        ErrorStringWithID(FormatString("Streaming of '%s' on this platform is not supported", extension.c_str()).c_str(), GetInstanceID());
        return false;
    }
    m_Type = type;
    m_Download = &download;
    // The reference taken here is the one ReleaseDownload gives back.
    download.Retain();
    download.SetAudioClip(this);
    m_Streamed = true;
    m_RealtimeDownload = realtime;
    // The result is ignored on purpose: a download that has not finished yields no sound yet, and
    // ReadyToPlay loads it later.
    LoadSound();
    return true;
}

bool AudioClip::InitFromMemory(const MemoryDesc& desc)
{
    m_3D = desc.threeD;
    m_UseHardware = desc.hardware;
    m_Stream = desc.loadKind;
    m_Streamed = desc.streamed;
    m_Type = desc.type;
    m_Format = desc.format;
    // The bytes are copied, so the caller may free its buffer afterwards. All fields are set
    // before LoadSound, because the mode and the sound info are built from them.
    m_AudioData.assign(desc.bytes, desc.bytes + desc.size);
    return LoadSound();
}

// Replaces the stored data without touching the present sound, which stays in use until LoadSound
// runs.
void AudioClip::SetAudioData(const uint8_t* bytes, size_t size, Type type, AudioKit::SoundFormat format, bool threeD)
{
    m_AudioData.assign(bytes, bytes + size);
    m_Type = type;
    m_Format = format;
    m_3D = threeD;
}

// The product is formed in 64 bits: 2000000000 frames of 2 channels are 4000000000 samples, which
// would overflow a 32-bit int and could slip under the limit. A refused description leaves the
// clip unchanged.
bool AudioClip::InitUserClip(const UserClipDesc& desc)
{
    // A clip made once is decoded whole at its creation, a streamed one keeps a ring of its
    // samples: neither may ask for more memory than a game's sounds take.
    if (desc.lengthFrames <= 0 || desc.channels <= 0 || desc.frequency <= 0 ||
        static_cast<int64_t>(desc.lengthFrames) * desc.channels > kMostUserClipSamples)
    {
        ErrorStringObject(FormatString("AudioClip.Create: %d frames of %d channels at %d Hz is no clip that can be made (at most "
                                       "%lld samples, each count at least 1)",
                                       desc.lengthFrames, desc.channels, desc.frequency,
                                       static_cast<long long>(kMostUserClipSamples))
                              .c_str(),
                          this);
        return false;
    }
    // Reset comes before the assignments below, so that it cannot undo them.
    Reset();
    CleanupSounds();
    m_ScriptClip = true;
    m_ScriptLength = desc.lengthFrames;
    m_ScriptStream = desc.stream;
    m_Channels = desc.channels;
    m_Frequency = desc.frequency;
    m_3D = desc.threeD;
    m_Format = AudioKit::kSoundFormatFloat;
    // Matches the float format above and the 4 bytes per sample that FillCreateSoundInfo reckons
    // with.
    m_BitsPerSample = 32;
    SetName(desc.name);
    // The script methods have to be known before LoadSound, because a clip that is not streamed
    // asks for its samples while it is being created.
    CacheScriptCallbacks();
    return LoadSound();
}

// Takes over the sound: a later CleanupSounds releases it. Null is accepted and leaves the clip
// without a sound. The user data is set here because this sound was not created with the info from
// FillCreateSoundInfo.
void AudioClip::SetSound(AudioKit::Sound* sound)
{
    CleanupSounds();
    CacheScriptCallbacks();
    m_Sound = sound;
    m_OpenState = kOpenStateReady;
    ReadSoundInfo();
    if (sound != nullptr)
        sound->SetUserData(this);
}

void AudioClip::CacheScriptCallbacks()
{
    m_Domain = GetCurrentScriptingDomain();
    // Without a scripting domain or manager the methods are not looked up and keep the values they
    // had.
    if (m_Domain == nullptr || GetManagerPtrFromContext(kMonoManagerSlot) == nullptr)
        return;
    // The wrapper is made now, so the managed object exists before a callback has to be invoked on
    // it.
    GetOrCreateScriptingWrapper(this);
    ScriptingMethodRegistry& methods = GetScriptingManager().GetScriptingMethodRegistry();
    m_ReaderMethod = methods.GetMethod("TamsoEngine", "AudioClip", "InvokePCMReaderCallback_Internal");
    m_SetPositionMethod = methods.GetMethod("TamsoEngine", "AudioClip", "InvokePCMSetPositionCallback_Internal");
}

void RegisterAudioClipClass()
{
    RegisterClassImplementation<AudioClip>();
}
