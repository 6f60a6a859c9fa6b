#pragma once

#include <cstdint>

#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

// The header of a packed web stream: the signature, versions, the level table and the sizes. All
// integers are unsigned 32-bit big-endian, strings end with one NUL byte, fields follow each
// other without padding; the body begins at the header size.
//
// The body is one LZMA stream behind a 13-byte LZMA header ("TamsoWeb") or stored ("TamsoRaw").
// Unpacked, it starts with the directory: a member count, then per member its NUL-ended name,
// its offset (from the directory's first byte) and its size.

inline constexpr char kWebStreamCompressedSignature[] = "TamsoWeb";
inline constexpr char kWebStreamUncompressedSignature[] = "TamsoRaw";

// The ends of one level: the body bytes that must have arrived (counted from the header size)
// and the unpacked bytes that complete it (counted from the directory's first byte).
struct WebStreamLevel
{
    uint32_t compressedEnd = 0;
    uint32_t uncompressedEnd = 0;
};

struct WebStreamHeader
{
    uint32_t streamVersion = 0;
    EngineString playerVersion;
    EngineString engineVersion;
    uint32_t byteSize = 0;
    uint32_t headerSize = 0;
    uint32_t completeFileSize = 0;  // 0 below stream version 2
    uint32_t levelsToDownload = 0;
    dynamic_array<WebStreamLevel> levels{kMemFile};
    bool parsed = false;      // set only when parsing succeeded
    bool compressed = false;  // "TamsoWeb"
};

enum WebStreamHeaderResult
{
    kWebStreamHeaderParsed = 0,
    kWebStreamHeaderNeedsMoreData = 1,
    kWebStreamHeaderUnknownFormat = 2
};

// Parses [begin, end) from the first byte of the file into header. On kWebStreamHeaderParsed the
// parsed flag is set and the body begins at begin + header size; after a failure some fields may
// be written, only the parsed flag tells a complete record.
WebStreamHeaderResult ParseWebStreamHeader(WebStreamHeader& header, const uint8_t* begin, const uint8_t* end);
