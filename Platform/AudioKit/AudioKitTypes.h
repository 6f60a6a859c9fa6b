#pragma once

#include <cstdint>

#include "Platform/AudioKit/AudioKitResult.h"

// The value sets and records of the audio kit's programming interface.
namespace AudioKit
{
class System;
class Sound;
class Channel;
class ChannelGroup;
class DSP;
class Reverb;

struct Vector
{
    float x = 0.0F;
    float y = 0.0F;
    float z = 0.0F;
};

// Creation and playback mode bits of sounds and channels.
typedef uint32_t Mode;
enum : Mode
{
    kModeDefault = 0,
    kModeLoopOff = 0x1,
    kModeLoopNormal = 0x2,
    kModeLoopBidi = 0x4,
    kMode2D = 0x8,
    kMode3D = 0x10,
    kModeHardware = 0x20,
    kModeSoftware = 0x40,
    kModeCreateStream = 0x80,
    kModeCreateSample = 0x100,
    kModeCreateCompressedSample = 0x200,
    kModeOpenUser = 0x400,
    kModeOpenMemory = 0x800,
    kModeOpenRaw = 0x1000,
    kModeOpenOnly = 0x2000,
    kModeAccurateTime = 0x4000,
    kModeMPEGSearch = 0x8000,
    kModeNonBlocking = 0x10000,
    kModeUnique = 0x20000,
    kMode3DHeadRelative = 0x40000,
    kMode3DWorldRelative = 0x80000,
    kMode3DLogRolloff = 0x100000,
    kMode3DLinearRolloff = 0x200000,
    kModeUnicode = 0x1000000,
    kModeIgnoreTags = 0x2000000,
    kMode3DCustomRolloff = 0x4000000,
    kModeOpenMemoryPoint = 0x10000000,
    kModeLoopMask = kModeLoopOff | kModeLoopNormal | kModeLoopBidi
};

enum SoundType : int
{
    kSoundTypeUnknown = 0,
    kSoundTypeIT = 10,
    kSoundTypeMOD = 12,
    kSoundTypeMPEG = 13,
    kSoundTypeOggVorbis = 14,
    kSoundTypeRaw = 16,
    kSoundTypeS3M = 17,
    kSoundTypeWAV = 20,
    kSoundTypeXM = 21,
    kSoundTypeUser = 23,
    // The platform's own decoder: MPEG, decoded in software here.
    kSoundTypePlatformDecoder = 24
};

enum SoundFormat : int
{
    kSoundFormatNone = 0,
    kSoundFormatPCM8 = 1,
    kSoundFormatPCM16 = 2,
    kSoundFormatPCM24 = 3,
    kSoundFormatPCM32 = 4,
    kSoundFormatFloat = 5
};

// Bytes of one sample of a format; 0 for none.
int BytesPerSample(SoundFormat format);

enum TimeUnit : uint32_t
{
    kTimeUnitMilliseconds = 1,
    kTimeUnitPCM = 2,
    kTimeUnitPCMBytes = 4
};

enum OutputType : int
{
    kOutputAutoDetect = 0,
    kOutputUnknown = 1,
    kOutputNoSound = 2,
    kOutputWavWriter = 3,
    kOutputSDL = 4
};

enum SpeakerMode : int
{
    kSpeakerModeRaw = 0,
    kSpeakerModeMono = 1,
    kSpeakerModeStereo = 2,
    kSpeakerModeQuad = 3,
    kSpeakerModeSurround = 4,
    kSpeakerMode5Point1 = 5,
    kSpeakerMode7Point1 = 6,
    // Stereo encoded for a surround decoder.
    kSpeakerModePrologic = 7,
    kSpeakerModeCount = 8
};

// Output channels of a speaker mode; raw gives 0 (the software format decides).
int SpeakerModeChannels(SpeakerMode mode);

// Driver capability bits: the sample formats a device takes, and its channel layouts.
enum : uint32_t
{
    kCapsHardware = 0x1,
    kCapsPCM8 = 0x8,
    kCapsPCM16 = 0x10,
    kCapsPCM24 = 0x20,
    kCapsPCM32 = 0x40,
    kCapsFloat = 0x80,
    kCapsMultichannel = 0x100
};

// Flags of System::Init.
enum : uint32_t
{
    kInitNormal = 0,
    kInitEnableProfile = 0x20
};

enum SystemCallbackType : int
{
    kSystemCallbackDeviceListChanged = 0
};

enum DelayType : int
{
    kDelayDSPClockStart = 1,
    kDelayDSPClockEnd = 2
};

enum DSPType : int
{
    kDSPTypeUnknown = 0,
    kDSPTypeLowPass = 3,
    kDSPTypeHighPass = 5,
    kDSPTypeEcho = 6,
    kDSPTypeDistortion = 8,
    kDSPTypeChorus = 12,
    kDSPTypeSFXReverb = 17
};

enum SpectrumWindow : int
{
    kWindowRect = 0,
    kWindowTriangle = 1,
    kWindowHamming = 2,
    kWindowHanning = 3,
    kWindowBlackman = 4,
    kWindowBlackmanHarris = 5
};

enum : int
{
    // The channel index of System::PlaySound and PlayDSP that picks any free channel.
    kChannelFree = -1,
    kMaxChannels = 100,
    kSpectrumMinValues = 64,
    kSpectrumMaxValues = 8192,
    kWaveDataMaxValues = 16384
};

// Memory hooks: every allocation of the kit goes through them once installed.
typedef void* (*MemoryAllocCallback)(unsigned int size, uint32_t type);
typedef void* (*MemoryReallocCallback)(void* pointer, unsigned int size, uint32_t type);
typedef void (*MemoryFreeCallback)(void* pointer, uint32_t type);
enum : uint32_t
{
    kMemoryNormal = 0x1,
    kMemoryStreamFile = 0x2,
    kMemoryStreamDecode = 0x4,
    kMemoryAll = 0xffffffff
};

// Callbacks. Each receives the user data of the object it belongs to.
typedef Result (*SystemCallback)(System* system, SystemCallbackType type, void* data1, void* data2);
typedef float (*RolloffCallback)(Channel channel, float distance);
typedef Result (*PCMReadCallback)(Sound* sound, void* data, unsigned int byteCount);
typedef Result (*PCMSetPositionCallback)(Sound* sound, int subsound, unsigned int position, TimeUnit unit);
typedef Result (*FileOpenCallback)(const char* name, unsigned int* fileSize, void** handle, void* userData);
typedef Result (*FileCloseCallback)(void* handle, void* userData);
typedef Result (*FileReadCallback)(void* handle, void* buffer, unsigned int size, unsigned int* bytesRead, void* userData);
typedef Result (*FileSeekCallback)(void* handle, unsigned int position, void* userData);

// The extended creation record of System::CreateSound. Zero it and set size to its size.
struct CreateSoundInfo
{
    int size = sizeof(CreateSoundInfo);
    unsigned int length = 0;           // bytes of memory, of a file region, or of user PCM data
    unsigned int fileOffset = 0;       // start of the region of a file
    int channels = 0;                  // raw and user sounds
    int defaultFrequency = 0;          // raw and user sounds
    SoundFormat format = kSoundFormatNone;  // raw and user sounds
    unsigned int decodeBufferSize = 0; // sample frames a stream decodes ahead; 0: 400 ms
    PCMReadCallback pcmReadCallback = nullptr;
    PCMSetPositionCallback pcmSetPositionCallback = nullptr;
    void* userData = nullptr;          // becomes the sound's user data, and goes to the file callbacks
    SoundType suggestedSoundType = kSoundTypeUnknown;
    FileOpenCallback fileOpen = nullptr;
    FileCloseCallback fileClose = nullptr;
    FileReadCallback fileRead = nullptr;
    FileSeekCallback fileSeek = nullptr;
    // 0: the platform decoder first, then software; 1: software only.
    int decoderPolicy = 0;
};

// The platform data handed to System::Init: the session the audio runs in. Stored only.
struct DriverData
{
    int sessionCategory = 0;
    bool forceSpeakerOutput = false;
    bool mixWithOthers = true;
};

// A DSP unit's block: read callbacks find their unit here.
struct DSPState
{
    DSP* instance = nullptr;
    void* pluginData = nullptr;
};
typedef Result (*DSPReadCallback)(DSPState* state, float* input, float* output, unsigned int length, int inChannels,
                                  int outChannels);

struct DSPDescription
{
    char name[32] = {};
    int channels = 0;                 // 0: any
    DSPReadCallback read = nullptr;
    void* userData = nullptr;
};

// The properties of a 3D reverb: twenty four-byte fields in this order.
struct ReverbProperties
{
    int instance = 0;
    int environment = -1;
    float environmentDiffusion = 1.0F;
    int room = -1000;              // mB
    int roomHF = -100;             // mB
    int roomLF = 0;                // mB
    float decayTime = 1.49F;       // s
    float decayHFRatio = 0.83F;
    float decayLFRatio = 1.0F;
    int reflections = -2602;       // mB
    float reflectionsDelay = 0.007F;  // s
    int reverb = 200;              // mB
    float reverbDelay = 0.011F;    // s
    float modulationTime = 0.25F;
    float modulationDepth = 0.0F;
    float hfReference = 5000.0F;   // Hz
    float lfReference = 250.0F;    // Hz
    float diffusion = 100.0F;      // %
    float density = 100.0F;        // %
    uint32_t flags = 0x3f;
};
static_assert(sizeof(ReverbProperties) == 20 * 4, "the reverb properties are twenty four-byte fields");

// How much of a channel reaches the 3D reverb.
struct ChannelReverbProperties
{
    int direct = 0;   // mB
    int room = 0;     // mB; -10000 sends nothing
    uint32_t flags = 0;
    DSP* connectionPoint = nullptr;
};
}
