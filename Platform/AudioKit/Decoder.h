#pragma once

#include <cstdint>

#include "Platform/AudioKit/ByteSource.h"

namespace AudioKit
{
class Sound;

// What a decoder gives: interleaved frames of one stored format.
struct DecodedFormat
{
    SoundType type = kSoundTypeUnknown;
    SoundFormat format = kSoundFormatNone;
    int channels = 0;
    int frequency = 0;
    // Total frames; 0 when the length is not known before the end.
    uint64_t lengthFrames = 0;
};

// One open piece of audio data. A decoder is used by one thread at a time.
class Decoder
{
public:
    virtual ~Decoder() = default;
    const DecodedFormat& GetFormat() const { return m_Format; }
    int FrameBytes() const { return m_Format.channels * BytesPerSample(m_Format.format); }

    // Decodes up to frames frames; fewer only at the end of the data (kResultFileEndOfData) or
    // while the data is not there yet (kResultNotReady).
    virtual Result Read(void* frames, unsigned int frameCount, unsigned int* framesRead) = 0;
    virtual Result Seek(uint64_t frame) = 0;
    // Bytes the decoder holds beyond its own object.
    virtual size_t MemoryUsed() const { return 0; }

protected:
    DecodedFormat m_Format;
};

// The owner of an open decoder.
typedef KitPtr<Decoder> DecoderPtr;

// What a sound is opened from and how.
struct DecoderRequest
{
    Mode mode = kModeDefault;
    const CreateSoundInfo* info = nullptr;
    Sound* sound = nullptr;  // user sounds call back with it
};

// Tells the format from the first bytes (the suggested type decides where the bytes do not) and
// opens its decoder over the source, which it takes. kResultFormat when no decoder fits; the
// platform decoder type takes MPEG data only.
Result OpenDecoder(ByteSourcePtr source, const DecoderRequest& request, DecoderPtr* decoder);

// A decoder over the caller's PCM callbacks.
Result OpenUserDecoder(const DecoderRequest& request, DecoderPtr* decoder);

// The decoders of each format; each takes the source.
Result OpenWavDecoder(ByteSourcePtr source, DecoderPtr* decoder);
Result OpenRawDecoder(ByteSourcePtr source, const CreateSoundInfo& info, DecoderPtr* decoder);
Result OpenVorbisDecoder(ByteSourcePtr source, DecoderPtr* decoder);
Result OpenMpegDecoder(ByteSourcePtr source, SoundType type, bool search, DecoderPtr* decoder);
Result OpenTrackerDecoder(ByteSourcePtr source, DecoderPtr* decoder);
// True when the first bytes begin a tracker module that the tracker decoder reads.
bool LooksLikeTracker(const uint8_t* header, unsigned int length, uint64_t fileSize);
}
