/*
 * Parses the big-endian header of a web stream through a bounds-checked reader. A read either
 * advances the position or fails and leaves it in place, and a failed read ends parsing with a
 * request for more data. Fields are stored as they are read, so only the result and the parsed
 * flag tell whether the header is complete.
 */
#include "Runtime/Streaming/WebStreamHeader.h"

#include <cstring>

namespace
{
class HeaderReader
{
public:
    HeaderReader(const uint8_t* begin, const uint8_t* end) : m_Position(begin), m_End(end) {}

    size_t Remaining() const { return static_cast<size_t>(m_End - m_Position); }

    bool ReadUInt32(uint32_t& value)
    {
        if (Remaining() < 4)
            return false;
        // Most significant byte first: 00 00 02 00 gives 512.
        value = (uint32_t(m_Position[0]) << 24) | (uint32_t(m_Position[1]) << 16) | (uint32_t(m_Position[2]) << 8) |
                uint32_t(m_Position[3]);
        m_Position += 4;
        return true;
    }

    bool ReadString(EngineString& text)
    {
        const size_t remaining = Remaining();
        // An empty range may consist of null pointers, which memchr must not be given.
        const void* nul = remaining != 0 ? std::memchr(m_Position, 0, remaining) : nullptr;
        if (nul == nullptr)
            return false;
        const uint8_t* stop = static_cast<const uint8_t*>(nul);
        text.assign(reinterpret_cast<const char*>(m_Position), static_cast<size_t>(stop - m_Position));
        m_Position = stop + 1;
        return true;
    }

private:
    const uint8_t* m_Position;
    const uint8_t* m_End;
};
}

WebStreamHeaderResult ParseWebStreamHeader(WebStreamHeader& header, const uint8_t* begin, const uint8_t* end)
{
    header.parsed = false;
    HeaderReader reader(begin, end);
    EngineString signature;
    if (!reader.ReadString(signature))
        return kWebStreamHeaderNeedsMoreData;
    if (signature != kWebStreamCompressedSignature && signature != kWebStreamUncompressedSignature)
        return kWebStreamHeaderUnknownFormat;
    header.compressed = signature == kWebStreamCompressedSignature;

    if (!reader.ReadUInt32(header.streamVersion) || !reader.ReadString(header.playerVersion) ||
        !reader.ReadString(header.engineVersion) || !reader.ReadUInt32(header.byteSize) ||
        !reader.ReadUInt32(header.headerSize))
        return kWebStreamHeaderNeedsMoreData;
    // The whole header must lie in the range, so a caller that skips headerSize bytes stays inside
    // it.
    if (header.headerSize > static_cast<size_t>(end - begin))
        return kWebStreamHeaderNeedsMoreData;

    uint32_t levelCount = 0;
    if (!reader.ReadUInt32(header.levelsToDownload) || !reader.ReadUInt32(levelCount))
        return kWebStreamHeaderNeedsMoreData;
    // Makes levelsToDownload - 1 a valid level index whenever at least one level is to be
    // downloaded.
    if (levelCount < header.levelsToDownload)
        return kWebStreamHeaderUnknownFormat;
    // The count is outside input: the table must fit in the bytes given before it is sized.
    if (static_cast<uint64_t>(levelCount) * 8 > reader.Remaining())
        return kWebStreamHeaderNeedsMoreData;
    // The loop fills every entry, and its reads cannot fail because 8 bytes per level were checked
    // above. That product is 64-bit: for 536870912 levels a 32-bit one would wrap to 0.
    header.levels.resize_uninitialized(levelCount);
    for (WebStreamLevel& level : header.levels)
    {
        reader.ReadUInt32(level.compressedEnd);
        reader.ReadUInt32(level.uncompressedEnd);
    }

    // Stays 0 below version 2, which WebStream::CreateFileStream refuses for uncompressed bodies.
    header.completeFileSize = 0;
    if (header.streamVersion >= 2 && !reader.ReadUInt32(header.completeFileSize))
        return kWebStreamHeaderNeedsMoreData;
    // From version 3 on one more field must be present, though its value is dropped.
    uint32_t unused = 0;
    if (header.streamVersion >= 3 && !reader.ReadUInt32(unused))
        return kWebStreamHeaderNeedsMoreData;

    header.parsed = true;
    return kWebStreamHeaderParsed;
}
