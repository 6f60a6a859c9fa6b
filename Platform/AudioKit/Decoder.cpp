/*
 * Reads the first bytes of a source, tells the format from them and hands the source to the open
 * function of the matching decoder. The bytes used for this go on with the source in a prefixed
 * source, because reading them has already consumed them. Raw PCM skips the test, as it has no
 * header to recognise, and sounds fed by callbacks have an entry point of their own that needs no
 * source. Both of these kinds are served by decoders defined here.
 */
#include "Platform/AudioKit/Decoder.h"

#include <cstring>
#include <utility>


namespace AudioKit
{
namespace
{
constexpr unsigned int kHeaderBytes = 4096;

// Without search only offset 0 is tested; with it, each offset that has two more bytes behind it.
// A leading ID3 tag is enough by itself. The bytes FF FB 90, for example, pass.
bool HasMpegSync(const uint8_t* bytes, unsigned int length, bool search)
{
    if (length >= 3 && std::memcmp(bytes, "ID3", 3) == 0)
        return true;
    const unsigned int last = search ? length : (length >= 2 ? 1 : 0);
    for (unsigned int i = 0; i + 1 < length && i < last; ++i)
    {
        // Frame sync, a known version and layer, and a bitrate index that is neither free nor bad.
        if (bytes[i] == 0xff && (bytes[i + 1] & 0xe0) == 0xe0 && (bytes[i + 1] & 0x18) != 0x08 &&
            (bytes[i + 1] & 0x06) != 0 && i + 2 < length && (bytes[i + 2] & 0xf0) != 0xf0 && (bytes[i + 2] & 0x0c) != 0x0c)
            return true;
    }
    return false;
}

bool IsTrackerType(SoundType type)
{
    return type == kSoundTypeIT || type == kSoundTypeMOD || type == kSoundTypeS3M || type == kSoundTypeXM;
}

// The caller's PCM read and set-position callbacks as a decoder of the creation record's format.
class UserDecoder final : public Decoder
{
public:
    UserDecoder(const CreateSoundInfo& info, Sound* sound) : m_Read(info.pcmReadCallback), m_SetPosition(info.pcmSetPositionCallback), m_Sound(sound)
    {
        m_Format.type = kSoundTypeUser;
        m_Format.format = info.format;
        m_Format.channels = info.channels;
        m_Format.frequency = info.defaultFrequency;
        // FrameBytes() works from m_Format, so channels and format must be set before this. The
        // division drops a partial last frame: 10 bytes of 4-byte frames make 2 frames.
        m_Format.lengthFrames = info.length / static_cast<unsigned int>(FrameBytes());
    }

    Result Read(void* frames, unsigned int frameCount, unsigned int* framesRead) override
    {
        // Cannot wrap below zero: Seek refuses positions past the end, and Read moves on by no
        // more than what is left.
        const uint64_t left = m_Format.lengthFrames - m_Frame;
        const unsigned int count = left < frameCount ? static_cast<unsigned int>(left) : frameCount;
        const unsigned int bytes = count * static_cast<unsigned int>(FrameBytes());
        // Cleared first, so a missing callback, or one that fills only part of the block, leaves
        // zeros and not old memory.
        std::memset(frames, 0, bytes);
        if (m_Read != nullptr && bytes > 0)
            m_Read(m_Sound, frames, bytes);
        m_Frame += count;
        *framesRead = count;
        // A request that ends exactly on the last frame still returns kResultOK; the next one
        // gives 0 frames and the end of data.
        return count < frameCount ? kResultFileEndOfData : kResultOK;
    }

    Result Seek(uint64_t frame) override
    {
        // The position just past the last frame is allowed; a read from there reports the end.
        if (frame > m_Format.lengthFrames)
            return kResultInvalidPosition;
        m_Frame = frame;
        if (m_SetPosition != nullptr)
            m_SetPosition(m_Sound, 0, static_cast<unsigned int>(frame), kTimeUnitPCM);
        return kResultOK;
    }

private:
    PCMReadCallback m_Read;
    PCMSetPositionCallback m_SetPosition;
    Sound* m_Sound;
    uint64_t m_Frame = 0;
};

// Interleaved PCM of the creation record's format, from the first byte to the last.
class RawDecoder final : public Decoder
{
public:
    RawDecoder(ByteSourcePtr source, const CreateSoundInfo& info) : m_Source(std::move(source))
    {
        m_Format.type = kSoundTypeRaw;
        m_Format.format = info.format;
        m_Format.channels = info.channels;
        m_Format.frequency = info.defaultFrequency;
        m_Format.lengthFrames = m_Source->Size() / static_cast<uint64_t>(FrameBytes());
    }

    // Counts whole frames only and passes the source's result on, so end of data and not ready are
    // reported as the source tells them.
    Result Read(void* frames, unsigned int frameCount, unsigned int* framesRead) override
    {
        const unsigned int frameBytes = static_cast<unsigned int>(FrameBytes());
        unsigned int got = 0;
        const Result result = m_Source->Read(frames, frameCount * frameBytes, &got);
        *framesRead = got / frameBytes;
        return result;
    }

    Result Seek(uint64_t frame) override { return m_Source->Seek(frame * static_cast<uint64_t>(FrameBytes())); }

private:
    ByteSourcePtr m_Source;
};

// The highest sample rate a caller's raw or generated samples may name: far above any device's,
// and low enough that the buffers sized by it stay small.
constexpr int kMostPCMFrequency = 1000000;

// Both PCM decoders divide by FrameBytes() in their constructors; a positive channel count and a
// known sample size keep that divisor above zero.
bool ValidPCMLayout(const CreateSoundInfo* info)
{
    return info != nullptr && info->channels > 0 && info->channels <= 16 && info->defaultFrequency > 0 &&
           info->defaultFrequency <= kMostPCMFrequency && BytesPerSample(info->format) != 0;
}
}

Result OpenUserDecoder(const DecoderRequest& request, DecoderPtr* decoder)
{
    // The layout check also refuses a null record, so it must come before the length is read.
    if (!ValidPCMLayout(request.info) || request.info->length == 0)
        return kResultInvalidParam;
    DecoderPtr opened = MakeKitPtr<UserDecoder>(*request.info, request.sound);
    if (opened == nullptr)
        return kResultMemory;
    *decoder = std::move(opened);
    return kResultOK;
}

Result OpenRawDecoder(ByteSourcePtr source, const CreateSoundInfo& info, DecoderPtr* decoder)
{
    if (!ValidPCMLayout(&info))
        return kResultInvalidParam;
    DecoderPtr opened = MakeKitPtr<RawDecoder>(std::move(source), info);
    if (opened == nullptr)
        return kResultMemory;
    *decoder = std::move(opened);
    return kResultOK;
}

Result OpenDecoder(ByteSourcePtr source, const DecoderRequest& request, DecoderPtr* decoder)
{
    const CreateSoundInfo* info = request.info;
    const SoundType suggested = info != nullptr ? info->suggestedSoundType : kSoundTypeUnknown;
    if ((request.mode & kModeOpenRaw) != 0 || suggested == kSoundTypeRaw)
    {
        if (info == nullptr)
            return kResultInvalidParam;
        return OpenRawDecoder(std::move(source), *info, decoder);
    }

    uint8_t header[kHeaderBytes];
    unsigned int length = 0;
    const Result read = source->Read(header, kHeaderBytes, &length);
    if (length == 0)
        return read == kResultNotReady ? kResultNotReady : kResultFormat;
    // Has to be asked before the source is moved into the prefixed one.
    const uint64_t size = source->Size();
    ByteSourcePtr prefixed = MakeKitPtr<PrefixedByteSource>(std::move(source), header, length);
    if (prefixed == nullptr)
        return kResultMemory;

    const bool search = (request.mode & kModeMPEGSearch) != 0 || suggested == kSoundTypeMPEG;
    // The flags exclude each other in the order WAV, Ogg, tracker, MPEG. MPEG comes last because
    // its sync is only a few bits, which other data can contain by chance.
    const bool isWav = length >= 12 && std::memcmp(header, "RIFF", 4) == 0 && std::memcmp(header + 8, "WAVE", 4) == 0;
    const bool isOgg = length >= 4 && std::memcmp(header, "OggS", 4) == 0;
    const bool isTracker = !isWav && !isOgg && LooksLikeTracker(header, length, size);
    const bool isMpeg = !isWav && !isOgg && !isTracker && HasMpegSync(header, length, search);

    // This type needs MPEG data to be recognised; it does not switch the search on by itself,
    // unlike a suggested kSoundTypeMPEG.
    if (suggested == kSoundTypePlatformDecoder)
    {
        if (!isMpeg)
            return kResultFormat;
        return OpenMpegDecoder(std::move(prefixed), kSoundTypePlatformDecoder, search, decoder);
    }
    // A suggested WAV counts only if no signature matched: data that begins with OggS still goes
    // to the Vorbis decoder.
    if (isWav || (suggested == kSoundTypeWAV && !isOgg && !isTracker && !isMpeg))
        return OpenWavDecoder(std::move(prefixed), decoder);
    if (isOgg || suggested == kSoundTypeOggVorbis)
        return OpenVorbisDecoder(std::move(prefixed), decoder);
    if (isTracker || IsTrackerType(suggested))
        return OpenTrackerDecoder(std::move(prefixed), decoder);
    if (isMpeg || suggested == kSoundTypeMPEG)
        return OpenMpegDecoder(std::move(prefixed), kSoundTypeMPEG, search, decoder);
    return kResultFormat;
}
}
