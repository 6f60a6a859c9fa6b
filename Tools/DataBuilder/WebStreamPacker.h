#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Writes packed web streams: a header with the level table (padded to a multiple of 4), then the
// body, either LZMA-coded
// behind the 13-byte LZMA header ("TamsoWeb") or stored ("TamsoRaw"). The body holds the
// directory and the members' bytes in the order given.
//
//     WebStreamPackDefinition definition;
//     definition.members = {{"CAB-level0", level0}, {"CAB-level1", level1}};
//     definition.levelEnds = {1, 2};  // level 0 ends after the first member, level 1 after both
//     std::vector<uint8_t> stream;
//     std::string error;
//     PackWebStream(definition, stream, error);

struct WebStreamMember
{
    std::string name;
    std::vector<uint8_t> bytes;
};

enum WebStreamPacking
{
    kWebStreamPackLzma,   // "TamsoWeb"
    kWebStreamPackStored  // "TamsoRaw"
};

struct WebStreamPackDefinition
{
    std::vector<WebStreamMember> members;
    // Per level, the number of members from the first that it completes (non-decreasing, the last
    // one all members). Empty: one level with every member.
    std::vector<size_t> levelEnds;
    // Levels, from the first, that must be complete before the stream counts as downloaded;
    // negative: all of them.
    int levelsToDownload = -1;
    WebStreamPacking packing = kWebStreamPackLzma;
    uint32_t streamVersion = 3;
    std::string playerVersion = "tamso";
    std::string engineVersion = "1.0.0f1";
    // LZMA encoder settings: preset 0..9 and the dictionary size.
    uint32_t lzmaPreset = 6;
    uint32_t dictionarySize = 8388608;
};

// The unpacked body: the directory, then the members' bytes, each starting at a multiple of 4
// (zero bytes in between).
std::vector<uint8_t> BuildWebStreamBody(const std::vector<WebStreamMember>& members);
// Where each member starts in the body.
std::vector<size_t> WebStreamMemberOffsets(const std::vector<WebStreamMember>& members);

// The 13-byte LZMA header and the LZMA1 coding (without an end marker) of body.
bool EncodeWebStreamLzma(const std::vector<uint8_t>& body, uint32_t preset, uint32_t dictionarySize,
                         std::vector<uint8_t>& coded, std::string& error);

// The whole stream. False, with the error, when the definition is inconsistent or the encoder fails.
bool PackWebStream(const WebStreamPackDefinition& definition, std::vector<uint8_t>& stream, std::string& error);
