#pragma once

#include <cstdint>

#include "Runtime/Graphics/TextureFormat.h"

// How the bits of one pixel are laid out. A pixel is a little-endian word of its byte size;
// the masks select each channel's bits in that word.
struct PixelFormat
{
    uint32_t flagsAndBits; // bits 0-15 bits per pixel, bits 27-31 kind flags
    uint32_t redMask;
    uint32_t greenMask;
    uint32_t blueMask; // the intensity bits of an intensity layout
    uint32_t alphaMask;
    uint8_t bitCounts[4]; // blue (or intensity), green, red, alpha
    uint8_t topBits[4]; // same order; 255 for an empty mask
};
static_assert(sizeof(PixelFormat) == 28, "PixelFormat is a 28-byte value");

// Kind flags of flagsAndBits.
enum PixelFormatFlags : uint32_t
{
    kPixelFormatInteger = 0x80000000u, // the only kind the blitter converts, scales or clears
    kPixelFormatHalf = 0x40000000u, // 16-bit non-integer components
    kPixelFormatFloat = 0x20000000u, // 32-bit floating-point components
    kPixelFormatColor = 0x10000000u, // red, green, blue and alpha masks
    kPixelFormatIntensity = 0x08000000u // intensity (in blueMask) and alpha masks
};

// Indices of bitCounts and topBits.
enum { kChannelBlue = 0, kChannelGreen = 1, kChannelRed = 2, kChannelAlpha = 3 };

// Positions in the table of standard formats; the blitter's fast paths are keyed by them.
enum StandardPixelFormat
{
    kStandardI8 = 0,
    kStandardRGB332,
    kStandardRGB565,
    kStandardRGB888,
    kStandardARGB1555,
    kStandardARGB4444,
    kStandardARGB8888,
    kStandardFormatCount,
    kNotStandardFormat = -1
};

void MakeColorFormat(PixelFormat& format, uint32_t bits, uint32_t redMask, uint32_t greenMask, uint32_t blueMask,
                     uint32_t alphaMask, uint32_t flags);
void MakeIntensityFormat(PixelFormat& format, uint32_t bits, uint32_t intensityMask, uint32_t alphaMask, uint32_t flags);

// (bit count, index of the highest set bit) of a contiguous mask; (0, 255) for 0.
void MaskBitInfo(uint32_t mask, uint8_t& bitCount, uint8_t& topBit);

// Equal kind, size and masks; bitCounts and topBits take no part.
bool PixelFormatsEqual(const PixelFormat& a, const PixelFormat& b);

// The descriptor of a texture format number; all zero for numbers without one.
void PixelFormatForTextureFormat(PixelFormat& format, TextureFormat textureFormat);

const PixelFormat& GetStandardPixelFormat(StandardPixelFormat position);

// Position of the first standard format equal to the descriptor, or kNotStandardFormat.
StandardPixelFormat FindStandardPixelFormat(const PixelFormat& format);

inline int BytesPerPixel(const PixelFormat& format)
{
    return static_cast<int>((format.flagsAndBits >> 3) & 0x1FFF);
}

inline int BitsPerPixel(const PixelFormat& format)
{
    return static_cast<int>(format.flagsAndBits & 0xFFFF);
}

inline bool IsIntegerFormat(const PixelFormat& format)
{
    return (format.flagsAndBits & kPixelFormatInteger) != 0;
}

inline bool IsIntensityFormat(const PixelFormat& format)
{
    return (format.flagsAndBits & kPixelFormatIntensity) != 0;
}
