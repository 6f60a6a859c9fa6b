/*
 * Reads WAVE files straight from the source, with no conversion except for 8-bit samples.
 * ReadHeader walks the chunks until it meets the data chunk and leaves the source at its first
 * byte, where Read carries on. From then on m_Frame follows the source's position, and both Read
 * and Seek keep the two in step. OpenWavDecoder hands out a decoder only when the header was
 * accepted.
 */
#include <cstring>
#include <utility>

#include "Platform/AudioKit/Decoder.h"

namespace AudioKit
{
namespace
{
constexpr uint16_t kWavePCM = 1;
constexpr uint16_t kWaveFloat = 3;
constexpr uint16_t kWaveExtensible = 0xfffe;

// Assembles little-endian bytes whatever the host's byte order or alignment: 0x44 0xAC gives
// 0xAC44, or 44100.
uint16_t Read16(const uint8_t* bytes)
{
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

uint32_t Read32(const uint8_t* bytes)
{
    // Each byte is widened before the shift, as a top byte of 0x80 or more would not fit a signed
    // int.
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

// RIFF WAVE files of integer PCM (8 to 32 bits) or 32-bit float; 8-bit data is unsigned in the
// file and handed out signed.
class WavDecoder final : public Decoder
{
public:
    explicit WavDecoder(ByteSourcePtr source) : m_Source(std::move(source)) {}

    Result ReadHeader()
    {
        uint8_t riff[12];
        // The size in bytes 4 to 7 is not checked.
        if (!ReadExactly(*m_Source, riff, sizeof(riff)) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
            return kResultFormat;
        bool haveFormat = false;
        // Offset in the file, counted by hand; the 12 bytes are the RIFF header just read.
        uint64_t position = 12;
        for (;;)
        {
            uint8_t chunk[8];
            if (!ReadExactly(*m_Source, chunk, sizeof(chunk)))
                return kResultFormat;
            position += 8;
            const uint32_t chunkSize = Read32(chunk + 4);
            if (std::memcmp(chunk, "fmt ", 4) == 0)
            {
                // Zeroed because a plain format chunk has only 16 bytes. Of a chunk longer than 40
                // the rest is skipped by the seek at the end of the loop.
                uint8_t format[40] = {};
                if (chunkSize < 16 || !ReadExactly(*m_Source, format, chunkSize < sizeof(format) ? chunkSize : sizeof(format)))
                    return kResultFormat;
                if (!ParseFormat(format, chunkSize))
                    return kResultFormat;
                haveFormat = true;
            }
            else if (std::memcmp(chunk, "data", 4) == 0)
            {
                // Without the format there is no frame size to turn bytes into frames.
                if (!haveFormat)
                    return kResultFormat;
                m_DataStart = position;
                // A size past the end of the file (as written by a stream that never finished) is cut.
                uint64_t dataBytes = chunkSize;
                // A size of 0 means unknown, and the chunk's own size then stands. With data at
                // offset 44 of a 1044-byte file and a declared size of 0xffffffff, 1000 bytes
                // remain, or 250 frames of 4 bytes.
                const uint64_t size = m_Source->Size();
                if (size != 0 && (size < position || dataBytes > size - position))
                    dataBytes = size > position ? size - position : 0;
                // An incomplete last frame is dropped by the division.
                m_Format.lengthFrames = dataBytes / static_cast<uint64_t>(m_FileFrameBytes);
                m_Format.type = kSoundTypeWAV;
                return m_Format.lengthFrames > 0 ? kResultOK : kResultFormat;
            }
            // Chunks are padded to an even length: one of 5 bytes whose content starts at 20 is
            // followed by the next at 26. The sum is 64-bit, so a huge chunk size cannot wrap it.
            const uint64_t next = position + chunkSize + (chunkSize & 1U);
            if (m_Source->Seek(next) != kResultOK)
                return kResultFormat;
            position = next;
        }
    }

    Result Read(void* frames, unsigned int frameCount, unsigned int* framesRead) override
    {
        // Limits the read to the data chunk, so that chunks stored after it are not played as
        // sound.
        const uint64_t left = m_Format.lengthFrames - m_Frame;
        const unsigned int wanted = left < frameCount ? static_cast<unsigned int>(left) : frameCount;
        unsigned int got = 0;
        Result result = m_Source->Read(frames, wanted * static_cast<unsigned int>(m_FileFrameBytes), &got);
        const unsigned int gotFrames = got / static_cast<unsigned int>(m_FileFrameBytes);
        if (m_Format.format == kSoundFormatPCM8)
        {
            uint8_t* bytes = static_cast<uint8_t*>(frames);
            // Flipping the top bit moves the midpoint from 128 to 0: 0x80 becomes 0, 0xFF becomes
            // 127 and 0x00 becomes -128.
            for (unsigned int i = 0; i < gotFrames * static_cast<unsigned int>(m_Format.channels); ++i)
                bytes[i] = static_cast<uint8_t>(bytes[i] ^ 0x80);
        }
        m_Frame += gotFrames;
        *framesRead = gotFrames;
        // Only an OK result is turned into end of data; any other result of the source reaches the
        // caller along with the frames that did arrive.
        if (gotFrames < frameCount && result == kResultOK)
            result = kResultFileEndOfData;
        return result;
    }

    // The position just past the last frame is allowed, and the next Read then delivers nothing
    // and reports the end. m_Frame moves only when the source did.
    Result Seek(uint64_t frame) override
    {
        if (frame > m_Format.lengthFrames)
            return kResultInvalidPosition;
        const Result result = m_Source->Seek(m_DataStart + frame * static_cast<uint64_t>(m_FileFrameBytes));
        if (result == kResultOK)
            m_Frame = frame;
        return result;
    }

private:
    // Takes the zero-padded 40-byte buffer and the chunk's real size, and sets m_FileFrameBytes,
    // which the frame arithmetic elsewhere depends on.
    bool ParseFormat(const uint8_t* format, uint32_t size)
    {
        uint16_t tag = Read16(format);
        const uint16_t channels = Read16(format + 2);
        const uint32_t rate = Read32(format + 4);
        const uint16_t blockAlign = Read16(format + 12);
        const uint16_t bits = Read16(format + 14);
        // The extensible form keeps the actual tag in the first two bytes of its subformat field
        // at offset 24. In a shorter chunk the tag stays as it is and is refused below.
        if (tag == kWaveExtensible && size >= 40)
            tag = Read16(format + 24);
        if (channels == 0 || channels > 16 || rate == 0 || rate > 384000)
            return false;
        // The cast relies on the integer formats being numbered by their bytes per sample, 1 to 4.
        if (tag == kWavePCM && (bits == 8 || bits == 16 || bits == 24 || bits == 32))
            m_Format.format = static_cast<SoundFormat>(bits / 8);
        else if (tag == kWaveFloat && bits == 32)
            m_Format.format = kSoundFormatFloat;
        else
            return false;
        m_Format.channels = channels;
        m_Format.frequency = static_cast<int>(rate);
        m_FileFrameBytes = channels * (bits / 8);
        // Samples must be tightly packed: 24-bit stereo has to declare 6 bytes per frame, and 8 is
        // refused. A declared 0 is let through as unset.
        return blockAlign == 0 || blockAlign == m_FileFrameBytes;
    }

    ByteSourcePtr m_Source;
    uint64_t m_DataStart = 0;
    uint64_t m_Frame = 0;
    int m_FileFrameBytes = 1;
};
}

// The source is consumed even on failure, and *decoder is written only on success.
Result OpenWavDecoder(ByteSourcePtr source, DecoderPtr* decoder)
{
    KitPtr<WavDecoder> opened = MakeKitPtr<WavDecoder>(std::move(source));
    if (opened == nullptr)
        return kResultMemory;
    const Result result = opened->ReadHeader();
    if (result != kResultOK)
        return result;
    *decoder = std::move(opened);
    return kResultOK;
}
}
