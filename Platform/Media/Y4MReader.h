#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "Platform/Media/PixelBuffer.h"

enum Y4MChroma
{
    kY4MChroma420,
    kY4MChroma444
};

struct Y4MHeader
{
    int width = 0;
    int height = 0;
    int rateNumerator = 0;
    int rateDenominator = 1;
    Y4MChroma chroma = kY4MChroma420;
};

// Reads uncompressed YUV4MPEG2 movies (4:2:0 in any of its siting variants, and 4:4:4) and
// turns their frames into BGRA with the BT.601 full-range equations. Opening checks the header
// and walks every frame marker once, so a cut or damaged file is refused before any frame is
// handed out.
class Y4MReader
{
public:
    // Logs why and returns false when the file is missing, not a regular file, or damaged.
    bool Open(const std::string& path);

    const Y4MHeader& Header() const { return m_Header; }
    int FrameCount() const { return static_cast<int>(m_FrameOffsets.size()); }

    // Frame `index` as BGRA, or null (with a logged error) when it cannot be read.
    PixelBufferRef ReadFrame(int index);

private:
    bool ParseHeader(const std::string& line);
    bool IndexFrames(uint64_t fileSize);
    uint64_t FramePayloadSize() const;

    std::string m_Path;
    std::ifstream m_File;
    Y4MHeader m_Header;
    std::vector<uint64_t> m_FrameOffsets;
};

// One BT.601 full-range conversion, written to b, g, r.
void ConvertYUVToBGRA(uint8_t y, uint8_t u, uint8_t v, uint8_t* bgra);
