/*
 * Fills a Sound for System::CreateSound while holding the decode lock from opening the source to
 * the last read. OpenSource picks callbacks, memory or a file, and OpenDecoder takes over the
 * source it returns; a user decoder skips both. The format fields are copied to the sound before
 * the two kinds part. A stream then takes over the decoder with an empty ring, while a sample is
 * read to its end and its decoder dropped.
 */
#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "Platform/AudioKit/ByteSource.h"
#include "Platform/AudioKit/Decoder.h"
#include "Platform/AudioKit/Sound.h"
#include "Platform/AudioKit/System.h"

// System::CreateSound's loading: where the bytes come from, the decoder, and then either the
// whole sample decoded into the kit's memory or the decoder kept for a stream.
namespace AudioKit
{
namespace
{
constexpr unsigned int kDecodeFrames = 16384;
// Lower bound for a stream's ring, which otherwise holds two decode chunks. At 48000 Hz the
// default chunk is 19200 frames and the ring 38400; at 8000 Hz two chunks are only 6400, so this
// bound applies.
constexpr unsigned int kMinimumRingFrames = 8192;
constexpr double kDefaultDecodeSeconds = 0.4;

// A UTF-16 path, ended by a zero, as UTF-8; false when it holds a broken surrogate pair.
bool WidePathToUTF8(const char* bytes, KitVector<char>& path)
{
    const uint8_t* data = reinterpret_cast<const uint8_t*>(bytes);
    // The scan stops after 2048 units, so a path without a terminating zero fails.
    for (size_t i = 0; i < 4096; i += 2)
    {
        // Units are read byte by byte as little endian, so the path needs no alignment.
        uint32_t unit = static_cast<uint32_t>(data[i]) | (static_cast<uint32_t>(data[i + 1]) << 8);
        if (unit == 0)
        {
            path.push_back('\0');
            return true;
        }
        uint32_t code = unit;
        if (unit >= 0xd800 && unit < 0xdc00)
        {
            const uint32_t low = static_cast<uint32_t>(data[i + 2]) | (static_cast<uint32_t>(data[i + 3]) << 8);
            if (low < 0xdc00 || low >= 0xe000)
                return false;
            // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, written below as F0 9F
            // 98 80. The extra step of i skips the low half.
            code = 0x10000 + ((unit - 0xd800) << 10) + (low - 0xdc00);
            i += 2;
        }
        else if (unit >= 0xdc00 && unit < 0xe000)
            return false;
        // The code point's size selects one to four bytes; U+20AC, for example, takes three: E2 82
        // AC.
        if (code < 0x80)
            path.push_back(static_cast<char>(code));
        else if (code < 0x800)
        {
            path.push_back(static_cast<char>(0xc0 | (code >> 6)));
            path.push_back(static_cast<char>(0x80 | (code & 0x3f)));
        }
        else if (code < 0x10000)
        {
            path.push_back(static_cast<char>(0xe0 | (code >> 12)));
            path.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3f)));
            path.push_back(static_cast<char>(0x80 | (code & 0x3f)));
        }
        else
        {
            path.push_back(static_cast<char>(0xf0 | (code >> 18)));
            path.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3f)));
            path.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3f)));
            path.push_back(static_cast<char>(0x80 | (code & 0x3f)));
        }
    }
    return false;
}

Result OpenSource(const char* nameOrData, Mode mode, const CreateSoundInfo* info, ByteSourcePtr* source)
{
    // An open callback takes precedence over the memory and Unicode flags and receives nameOrData
    // as it is.
    if (info != nullptr && info->fileOpen != nullptr)
        return CallbackByteSource::Open(nameOrData, *info, source);
    if ((mode & (kModeOpenMemory | kModeOpenMemoryPoint)) != 0)
    {
        // A bare pointer carries no size, so memory needs an explicit length; for a file, 0 is
        // passed on when there is no info.
        if (info == nullptr || info->length == 0)
            return kResultInvalidParam;
        return MemoryByteSource::Open(nameOrData, info->length, (mode & kModeOpenMemoryPoint) == 0, source);
    }
    const uint64_t offset = info != nullptr ? info->fileOffset : 0;
    const uint64_t length = info != nullptr ? info->length : 0;
    if ((mode & kModeUnicode) == 0)
        return FileByteSource::Open(nameOrData, offset, length, source);
    KitVector<char> path;
    if (!WidePathToUTF8(nameOrData, path))
        return kResultInvalidParam;
    return FileByteSource::Open(path.data(), offset, length, source);
}
}

// Sizes the kit's heap cannot give (a caller's length, channels and rate that multiply past it)
// are a refusal: the sound is left to the caller to release.
Result System::LoadSound(const char* nameOrData, Mode mode, const CreateSoundInfo* info, Sound& sound)
try
{
    DecoderPtr decoder;
    DecoderRequest request;
    request.mode = mode;
    request.info = info;
    request.sound = &sound;
    // Creation may run a caller's read callbacks: they never overlap those of streams.
    std::unique_lock<std::mutex> decodeGuard(m_DecodeLock);
    Result result = kResultOK;
    if ((mode & kModeOpenUser) != 0)
        result = OpenUserDecoder(request, &decoder);
    else
    {
        ByteSourcePtr source;
        if ((result = OpenSource(nameOrData, mode, info, &source)) != kResultOK)
            return result;
        // Asked before the source is moved into OpenDecoder, after which the pointer here is
        // empty. File and callback sources fail the cast and count as 0 bytes.
        const MemoryByteSource* memory = dynamic_cast<const MemoryByteSource*>(source.get());
        sound.m_SourceBytes = memory != nullptr ? memory->OwnedBytes() : 0;
        result = OpenDecoder(std::move(source), request, &decoder);
    }
    if (result != kResultOK)
        return result;

    const DecodedFormat& format = decoder->GetFormat();
    sound.m_Mode = mode;
    sound.m_Type = format.type;
    sound.m_Format = format.format;
    sound.m_Channels = format.channels;
    sound.m_Frequency = static_cast<float>(format.frequency);
    sound.m_LengthFrames = format.lengthFrames;
    sound.m_UserData = info != nullptr ? info->userData : nullptr;
    sound.m_DecoderPolicy = info != nullptr ? info->decoderPolicy : 0;

    if ((mode & kModeCreateStream) != 0)
    {
        // decodeBufferSize counts frames, not bytes.
        const unsigned int chunk = info != nullptr && info->decodeBufferSize != 0
                                       ? info->decodeBufferSize
                                       : static_cast<unsigned int>(kDefaultDecodeSeconds * format.frequency);
        sound.m_Ring.capacity = std::max(2 * chunk, kMinimumRingFrames);
        sound.m_Ring.frames.assign(static_cast<size_t>(sound.m_Ring.capacity) * static_cast<size_t>(format.channels), 0.0F);
        // Holding a decoder is what makes IsStream() true. The move comes last because format may
        // refer into the decoder.
        sound.m_Decoder = std::move(decoder);
        return kResultOK;
    }

    // A sample: every frame decoded now, in the sound's own format.
    const size_t frameBytes = static_cast<size_t>(decoder->FrameBytes());
    // The stated length is only a hint for the allocation; the loop below counts what really
    // arrives.
    if (format.lengthFrames != 0)
        sound.m_Data.reserve(static_cast<size_t>(format.lengthFrames) * frameBytes);
    uint64_t frames = 0;
    for (;;)
    {
        // Read writes straight into m_Data, so room for a full chunk is made first, and the
        // address is taken anew each time because growing may move the buffer. A 40000-frame sound
        // arriving in full chunks comes as 16384, 16384 and 7232 frames.
        sound.m_Data.resize(static_cast<size_t>(frames + kDecodeFrames) * frameBytes);
        unsigned int got = 0;
        result = decoder->Read(sound.m_Data.data() + frames * frameBytes, kDecodeFrames, &got);
        // Counted before the result is tested, so frames delivered together with the end of data
        // are kept.
        frames += got;
        if (result != kResultOK || got == 0)
            break;
    }
    // The decoder goes before shrink_to_fit, which may need a second buffer while it copies; this
    // keeps the peak lower. Its source goes too, hence the zero m_SourceBytes.
    decoder.reset();
    sound.m_Data.resize(static_cast<size_t>(frames) * frameBytes);
    sound.m_Data.shrink_to_fit();
    sound.m_SourceBytes = 0;
    // End of data is the normal finish. Not-ready is passed on as it is, and other failures become
    // kResultFileBad even if some frames were decoded.
    if (result != kResultOK && result != kResultFileEndOfData)
        return result == kResultNotReady ? kResultNotReady : kResultFileBad;
    if (frames == 0)
        return kResultFormat;
    sound.m_LengthFrames = frames;
    return kResultOK;
}
catch (const std::bad_alloc&)
{
    // The function's locals are already destroyed here, so the decode lock is free again; sound
    // belongs to the caller and keeps whatever was set.
    return kResultMemory;
}
}
