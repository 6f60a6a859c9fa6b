#pragma once

#include <cstddef>
#include <cstdint>

// ETC2 and EAC block decoding (texture formats 45, 46 and 47) into RGBA32 pixels: rows of
// width * 4 bytes, no padding. Blocks are 4 x 4 pixels, stored row of blocks after row of
// blocks; pixels of edge blocks outside the image are not written. Each decoder refuses a
// source shorter than the image's blocks, logs the error, writes nothing and returns false.

bool DecodeETC2RGB(uint8_t* destination, const uint8_t* source, size_t sourceSize, int width, int height);
bool DecodeETC2RGBA1(uint8_t* destination, const uint8_t* source, size_t sourceSize, int width, int height);
bool DecodeETC2RGBA8(uint8_t* destination, const uint8_t* source, size_t sourceSize, int width, int height);

enum ETC2AlphaMode
{
    kETC2Opaque, // colour blocks of formats 45 and 47: alpha stays 255
    kETC2PunchThrough // format 46: the opaque bit replaces the differential bit
};

// One decoded 4 x 4 block; the pixel at row r and column c is entry r * 4 + c.
struct ETC2BlockPixels
{
    uint8_t rgb[16][3];
    uint8_t alpha[16];
};

// Decodes one 8-byte colour block (read as a big-endian 64-bit number).
void DecodeETC2Block(const uint8_t* block, ETC2AlphaMode mode, ETC2BlockPixels& pixels);
