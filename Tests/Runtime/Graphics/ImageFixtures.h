#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Image files made in memory for the codec tests: PNG files chunk by chunk, and JPEG and
// interlaced PNG files through the real encoders.

// A PNG built from raw chunks; rows are given unfiltered and stored with filter type 0.
class PNGBuilder
{
public:
    PNGBuilder(uint32_t width, uint32_t height, int bitDepth, int colorType, int interlace = 0);
    PNGBuilder& Chunk(const char* type, const std::vector<uint8_t>& data);
    PNGBuilder& Rows(const std::vector<std::vector<uint8_t>>& rows);
    std::vector<uint8_t> End();

private:
    std::vector<uint8_t> m_Bytes;
};

// A baseline JPEG of the given components (1 grey, 3 RGB, 4 CMYK), rows top first.
std::vector<uint8_t> EncodeTestJPEG(int width, int height, int components, const std::vector<uint8_t>& pixels,
                                    int quality = 95);

// An Adam7-interlaced RGBA PNG, rows top first.
std::vector<uint8_t> EncodeInterlacedTestPNG(int width, int height, const std::vector<uint8_t>& rgba);

// The pixels of a PNG as 8-bit RGBA, rows in file order, through libpng alone.
bool ReadPNGAsRGBA(const std::vector<uint8_t>& file, int& width, int& height, std::vector<uint8_t>& rgba);
