#include "Tools/DataBuilder/WebStreamPacker.h"

#include <lzma.h>

namespace
{
constexpr size_t kLzmaHeaderSize = 13;

void PutUInt32(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value >> 24));
    out.push_back(static_cast<uint8_t>(value >> 16));
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}

void PutString(std::vector<uint8_t>& out, const std::string& text)
{
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

void SetUInt32(std::vector<uint8_t>& out, size_t at, uint32_t value)
{
    out[at] = static_cast<uint8_t>(value >> 24);
    out[at + 1] = static_cast<uint8_t>(value >> 16);
    out[at + 2] = static_cast<uint8_t>(value >> 8);
    out[at + 3] = static_cast<uint8_t>(value);
}

// The coding with the coded size noted after each of the given unpacked positions is consumed.
bool Encode(const std::vector<uint8_t>& body, uint32_t preset, uint32_t dictionarySize,
            const std::vector<uint32_t>& marks, std::vector<uint8_t>& coded, std::vector<uint32_t>& codedMarks,
            std::string& error)
{
    lzma_options_lzma options = {};
    if (lzma_lzma_preset(&options, preset) != 0)
    {
        error = "unknown LZMA preset " + std::to_string(preset);
        return false;
    }
    options.dict_size = dictionarySize;
    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1EXT, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    uint8_t properties[5] = {};
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_properties_encode(&filters[0], properties) != LZMA_OK ||
        lzma_raw_encoder(&stream, filters) != LZMA_OK)
    {
        error = "the LZMA encoder refuses its settings";
        return false;
    }
    coded.assign(properties, properties + 5);
    const uint64_t size = body.size();
    for (int i = 0; i < 8; ++i)
        coded.push_back(static_cast<uint8_t>(size >> (8 * i)));

    uint8_t buffer[65536];
    size_t fed = 0;
    size_t mark = 0;
    lzma_ret result = LZMA_OK;
    for (;;)
    {
        while (mark < marks.size() && fed == marks[mark])
        {
            codedMarks.push_back(static_cast<uint32_t>(coded.size()));
            ++mark;
        }
        const bool finishing = mark == marks.size();
        const size_t until = finishing ? body.size() : marks[mark];
        stream.next_in = body.data() + fed;
        stream.avail_in = until - fed;
        stream.next_out = buffer;
        stream.avail_out = sizeof(buffer);
        result = lzma_code(&stream, finishing ? LZMA_FINISH : LZMA_RUN);
        fed = until - stream.avail_in;
        coded.insert(coded.end(), buffer, buffer + (sizeof(buffer) - stream.avail_out));
        if (result != LZMA_OK)
            break;
    }
    lzma_end(&stream);
    if (result != LZMA_STREAM_END)
    {
        error = "the LZMA encoder failed (" + std::to_string(static_cast<int>(result)) + ")";
        return false;
    }
    return true;
}

size_t AlignedToMember(size_t position)
{
    return (position + 3) & ~size_t(3);
}
}

std::vector<uint8_t> BuildWebStreamBody(const std::vector<WebStreamMember>& members)
{
    const std::vector<size_t> offsets = WebStreamMemberOffsets(members);
    std::vector<uint8_t> body;
    PutUInt32(body, static_cast<uint32_t>(members.size()));
    for (size_t i = 0; i < members.size(); ++i)
    {
        PutString(body, members[i].name);
        PutUInt32(body, static_cast<uint32_t>(offsets[i]));
        PutUInt32(body, static_cast<uint32_t>(members[i].bytes.size()));
    }
    for (size_t i = 0; i < members.size(); ++i)
    {
        body.resize(offsets[i], 0);
        body.insert(body.end(), members[i].bytes.begin(), members[i].bytes.end());
    }
    return body;
}

std::vector<size_t> WebStreamMemberOffsets(const std::vector<WebStreamMember>& members)
{
    size_t offset = 4;
    for (const WebStreamMember& member : members)
        offset += member.name.size() + 1 + 8;
    std::vector<size_t> offsets;
    for (const WebStreamMember& member : members)
    {
        offset = AlignedToMember(offset);
        offsets.push_back(offset);
        offset += member.bytes.size();
    }
    return offsets;
}

bool EncodeWebStreamLzma(const std::vector<uint8_t>& body, uint32_t preset, uint32_t dictionarySize,
                         std::vector<uint8_t>& coded, std::string& error)
{
    std::vector<uint32_t> codedMarks;
    return Encode(body, preset, dictionarySize, {}, coded, codedMarks, error);
}

bool PackWebStream(const WebStreamPackDefinition& definition, std::vector<uint8_t>& stream, std::string& error)
{
    std::vector<size_t> levelEnds = definition.levelEnds;
    if (levelEnds.empty())
        levelEnds.push_back(definition.members.size());
    for (size_t i = 0; i < levelEnds.size(); ++i)
    {
        if (levelEnds[i] > definition.members.size() || (i > 0 && levelEnds[i] < levelEnds[i - 1]))
        {
            error = "level " + std::to_string(i) + " ends outside the members or before the level before it";
            return false;
        }
    }
    const uint32_t levelsToDownload =
        definition.levelsToDownload < 0 ? static_cast<uint32_t>(levelEnds.size()) : static_cast<uint32_t>(definition.levelsToDownload);
    if (levelsToDownload > levelEnds.size())
    {
        error = "more levels to download than levels";
        return false;
    }

    const std::vector<uint8_t> body = BuildWebStreamBody(definition.members);
    const std::vector<size_t> offsets = WebStreamMemberOffsets(definition.members);
    // The directory with its padding: everything before the first member.
    const size_t membersStart = offsets.empty() ? body.size() : offsets.front();
    // The unpacked end of each level: the end of its last member (the directory for none).
    std::vector<uint32_t> uncompressedEnds;
    for (const size_t end : levelEnds)
    {
        const size_t position = end == 0 ? membersStart : offsets[end - 1] + definition.members[end - 1].bytes.size();
        uncompressedEnds.push_back(static_cast<uint32_t>(position));
    }

    std::vector<uint8_t> packedBody;
    std::vector<uint32_t> compressedEnds;
    if (definition.packing == kWebStreamPackLzma)
    {
        std::vector<uint32_t> marks(uncompressedEnds.begin(), uncompressedEnds.end() - 1);
        if (!Encode(body, definition.lzmaPreset, definition.dictionarySize, marks, packedBody, compressedEnds, error))
            return false;
        // The coder lags behind its input: a level's coded end is where its input was taken, which
        // the progress of that level counts towards; the last level ends with the body.
        compressedEnds.push_back(static_cast<uint32_t>(packedBody.size()));
    }
    else
    {
        packedBody = body;
        compressedEnds = uncompressedEnds;
    }

    std::vector<uint8_t> header;
    PutString(header, definition.packing == kWebStreamPackLzma ? "TamsoWeb" : "TamsoRaw");
    PutUInt32(header, definition.streamVersion);
    PutString(header, definition.playerVersion);
    PutString(header, definition.engineVersion);
    const size_t byteSizeAt = header.size();
    PutUInt32(header, 0);
    const size_t headerSizeAt = header.size();
    PutUInt32(header, 0);
    PutUInt32(header, levelsToDownload);
    PutUInt32(header, static_cast<uint32_t>(levelEnds.size()));
    for (size_t i = 0; i < levelEnds.size(); ++i)
    {
        PutUInt32(header, compressedEnds[i]);
        PutUInt32(header, uncompressedEnds[i]);
    }
    const size_t completeSizeAt = header.size();
    if (definition.streamVersion >= 2)
        PutUInt32(header, 0);
    // The length of the directory, which an uncompressed bundle file is read by.
    if (definition.streamVersion >= 3)
        PutUInt32(header, static_cast<uint32_t>(membersStart));
    // Members start at multiples of 4 in the whole file too: the serialized-file reader aligns its
    // fields to positions in the bytes it reads, not to the start of the member.
    header.resize(AlignedToMember(header.size()), 0);
    const uint32_t total = static_cast<uint32_t>(header.size() + packedBody.size());
    SetUInt32(header, byteSizeAt, total);
    SetUInt32(header, headerSizeAt, static_cast<uint32_t>(header.size()));
    if (definition.streamVersion >= 2)
        SetUInt32(header, completeSizeAt, total);

    stream = std::move(header);
    stream.insert(stream.end(), packedBody.begin(), packedBody.end());
    return true;
}
