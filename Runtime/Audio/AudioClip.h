#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Allocator/STLAllocator.h"
#include "Platform/AudioKit/Channel.h"
#include "Platform/AudioKit/AudioKitTypes.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Mono/Embedding/ScriptingHandles.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"
#include "Runtime/Serialize/Streams/ResourceImage.h"
#include "Runtime/Utilities/dynamic_array.h"

class ScriptingMethod;
class WWW;

// One piece of audio (class 83) and the kit sound made from it. The audio comes from bytes stored
// in the asset (decoded on load or kept compressed), a region of a streamed resource file, a
// download (complete or still arriving), or a script that produces samples on request. The clip
// hands out kit channels to the sources that play it and converts samples to and from floats.
class AudioClip : public NamedObject
{
    TAMSO_OBJECT_CLASS(AudioClip, NamedObject)
    DECLARE_OBJECT_SERIALIZE()

public:
    // Audio types, by the kit's sound-type numbers; stored as int, so other numbers pass.
    enum Type : int
    {
        kTypeUnknown = 0,
        kTypeIT = 10,
        kTypeMOD = 12,
        kTypeMPEG = 13,
        kTypeOggVorbis = 14,
        kTypeRaw = 16,
        kTypeS3M = 17,
        kTypeWAV = 20,
        kTypeXM = 21,
        kTypePlatformDecoder = 24
    };
    enum LoadKind
    {
        kDecompressOnLoad = 0,
        kCompressedInMemory = 1,
        kStreamFromFile = 2
    };
    // Open states of a clip bound to a download.
    enum OpenState
    {
        kOpenStateReady = 0,
        kOpenStateConnecting = 3
    };
    static constexpr int kTypeTreeVersion = 4;

    // The bytes of a finished download and how the clip takes them; the bytes are copied.
    struct MemoryDesc
    {
        const uint8_t* bytes = nullptr;
        unsigned int size = 0;  // bytes at bytes
        bool threeD = false;
        bool hardware = false;
        LoadKind loadKind = kDecompressOnLoad;
        bool streamed = false;
        Type type = kTypeUnknown;
        AudioKit::SoundFormat format = AudioKit::kSoundFormatNone;
    };

    // A clip whose samples a script produces, as 32-bit floats.
    struct UserClipDesc
    {
        const char* name = "";
        int lengthFrames = 0;   // sample frames, each of one sample per channel
        int channels = 1;       // samples per frame
        int frequency = 44100;  // frames per second (Hz)
        bool threeD = true;
        bool stream = true;     // the script is asked for samples while the clip plays, not once at creation
    };

    AudioClip(MemLabelId label, ObjectCreationMode mode);
    ~AudioClip() override;

    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    void AwakeAfterLoadThreaded() override;
    int GetRuntimeMemorySize() const override;

    // The type of a file extension, compared lower-cased; 0 for one outside the table.
    static Type GetTypeFromExtension(const EngineString& extension);
    // A known extension that is not "ogg".
    static bool IsFormatSupported(const char* extension);

    bool LoadSound();
    void CleanupSounds();
    // After an audio restart: a clip without stored data reads its file again, then loads.
    void ReloadAfterRestart();
    // A paused channel for a source to play, or null.
    AudioKit::Channel CreateChannel();
    bool ReadyToPlay();

    int GetFrequency() const { return m_Frequency; }
    int GetChannelCount() const { return m_Channels; }
    int GetBitsPerSample() const { return m_BitsPerSample; }
    Type GetType() const { return static_cast<Type>(m_Type); }
    AudioKit::SoundFormat GetFormat() const { return static_cast<AudioKit::SoundFormat>(m_Format); }
    bool Is3D() const { return m_3D; }
    void Set3D(bool threeD) { m_3D = threeD; }
    bool GetUseHardware() const { return m_UseHardware; }
    int GetLoadKind() const { return m_Stream; }
    bool IsFMODStream() const;
    // Seconds; 0 without a sound.
    float GetLength() const;
    // Sample frames; 0 without a sound.
    unsigned int GetSampleCount() const;
    int GetKitMemorySize() const;
    AudioKit::Sound* GetSound() const { return m_Sound; }
    const dynamic_array<uint8_t>& GetAudioData() const { return m_AudioData; }
    const ResourceImageInfo& GetStreamedResource() const { return m_StreamedResource; }
    size_t GetStreamSlotCount() const { return m_StreamSlots.size(); }
    bool IsRealtimeDownload() const { return m_RealtimeDownload; }
    int GetOpenState() const { return m_OpenState; }
    AudioKit::Mode GetMode() const;

    // A clip bound to a download; false, after the reason is logged, when it cannot be played.
    // kTypeUnknown takes the type from the URL's extension.
    bool InitWWWStream(WWW& download, bool realtime, Type type);
    // A clip of the bytes of a finished download.
    bool InitFromMemory(const MemoryDesc& desc);
    // A clip whose samples a script produces; the kit refuses sizes it cannot make a sound of.
    // Counts below 1, or more than kMostUserClipSamples samples, are refused with an error.
    static constexpr int64_t kMostUserClipSamples = int64_t(1) << 27;
    bool InitUserClip(const UserClipDesc& desc);
    // Adopts a kit sound made elsewhere (a recording).
    void SetSound(AudioKit::Sound* sound);
    // Stored audio bytes of the asset, as the data builder writes them.
    void SetAudioData(const uint8_t* bytes, size_t size, Type type, AudioKit::SoundFormat format, bool threeD);

    // frames frames of channels floats each, from or into the sample at offsetFrames.
    void SetData(const float* floats, int frames, int offsetFrames);
    void GetData(float* floats, int frames, int offsetFrames);

    // The script callbacks the kit calls for a script clip's sound.
    static AudioKit::Result ScriptPCMReadCallback(AudioKit::Sound* sound, void* data, unsigned int byteCount);
    static AudioKit::Result ScriptPCMSetPositionCallback(AudioKit::Sound* sound, int subsound, unsigned int position,
                                                         AudioKit::TimeUnit unit);

private:
    struct StreamSlot
    {
        AudioKit::Sound* sound;
        AudioKit::Channel channel;
    };

    AudioKit::Sound* CreateSound();
    // Damaged data: a loaded clip whose stored format, type or load kind is none the kit knows, or
    // which holds no audio data, is refused with one error naming the clip, its file and the
    // field; it keeps no data and stays silent.
    void CheckStoredFields();
    void FillCreateSoundInfo(AudioKit::CreateSoundInfo& info) const;
    void ReadSoundInfo();
    AudioKit::Channel CreateStreamChannel();
    AudioKit::Channel GetFreeStreamChannel();
    void CacheScriptCallbacks();
    void ReleaseDownload();

    int m_Frequency = 0;
    int m_Type = kTypeUnknown;
    int m_Format = AudioKit::kSoundFormatNone;
    int m_Channels = 0;
    bool m_3D = true;
    bool m_UseHardware = false;
    int m_BitsPerSample = 0;
    dynamic_array<uint8_t> m_AudioData{kMemAudio};
    int m_Stream = kDecompressOnLoad;
    ResourceImageInfo m_StreamedResource;
    bool m_ScriptClip = false;
    int m_ScriptLength = 0;
    bool m_ScriptStream = true;
    WWW* m_Download = nullptr;
    bool m_Streamed = false;
    AudioKit::Sound* m_Sound = nullptr;
    int m_OpenState = kOpenStateConnecting;
    ScriptingDomainPtr m_Domain = nullptr;
    ScriptingMethod* m_ReaderMethod = nullptr;
    ScriptingMethod* m_SetPositionMethod = nullptr;
    std::vector<StreamSlot, stl_allocator<StreamSlot, kMemAudio>> m_StreamSlots;
    bool m_RealtimeDownload = false;
};

void RegisterAudioClipClass();
