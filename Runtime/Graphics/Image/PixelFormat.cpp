/*
 * Builds pixel descriptors from channel masks and matches them against a fixed table of standard
 * layouts. Both makers derive bit counts and top bits from the masks through MaskBitInfo, which is
 * why equality can skip those fields. The standard table is built from kStandardFormatLayouts on
 * first use and is read-only afterwards; lookups by position and by content share it. A texture
 * format's descriptor need not be in that table: BGRA32 equals the ARGB8888 entry, while RGBA32
 * equals none.
 */
#include "Runtime/Graphics/Image/PixelFormat.h"

#include <array>
#include <cstring>

#include "Runtime/Graphics/Image/StandardFormatLayouts.h"
#include "Runtime/Graphics/TextureFormat.h"

void MaskBitInfo(uint32_t mask, uint8_t& bitCount, uint8_t& topBit)
{
    // Zero is handled apart because __builtin_clz and __builtin_ctz are undefined for it.
    if (mask == 0)
    {
        bitCount = 0;
        topBit = 255;
        return;
    }
    // For 0x07E0 the highest set bit is 10 and the lowest 5, which gives a count of 6.
    const int top = 31 - __builtin_clz(mask);
    const int bottom = __builtin_ctz(mask);
    bitCount = static_cast<uint8_t>(top - bottom + 1);
    topBit = static_cast<uint8_t>(top);
}

void MakeColorFormat(PixelFormat& format, uint32_t bits, uint32_t redMask, uint32_t greenMask, uint32_t blueMask,
                     uint32_t alphaMask, uint32_t flags)
{
    // The size shares a word with the kind flags, so bits must stay below 0x10000 for BitsPerPixel
    // to read it back.
    format.flagsAndBits = bits | flags | kPixelFormatColor;
    format.redMask = redMask;
    format.greenMask = greenMask;
    format.blueMask = blueMask;
    format.alphaMask = alphaMask;
    MaskBitInfo(blueMask, format.bitCounts[kChannelBlue], format.topBits[kChannelBlue]);
    MaskBitInfo(greenMask, format.bitCounts[kChannelGreen], format.topBits[kChannelGreen]);
    MaskBitInfo(redMask, format.bitCounts[kChannelRed], format.topBits[kChannelRed]);
    MaskBitInfo(alphaMask, format.bitCounts[kChannelAlpha], format.topBits[kChannelAlpha]);
}

void MakeIntensityFormat(PixelFormat& format, uint32_t bits, uint32_t intensityMask, uint32_t alphaMask, uint32_t flags)
{
    // Only the blue and alpha entries are filled below, so the red and green masks, counts and top
    // bits stay 0.
    std::memset(&format, 0, sizeof(format));
    format.flagsAndBits = bits | flags | kPixelFormatIntensity;
    format.blueMask = intensityMask;
    format.alphaMask = alphaMask;
    MaskBitInfo(intensityMask, format.bitCounts[kChannelBlue], format.topBits[kChannelBlue]);
    MaskBitInfo(alphaMask, format.bitCounts[kChannelAlpha], format.topBits[kChannelAlpha]);
}

bool PixelFormatsEqual(const PixelFormat& a, const PixelFormat& b)
{
    return a.flagsAndBits == b.flagsAndBits && a.redMask == b.redMask && a.greenMask == b.greenMask &&
           a.blueMask == b.blueMask && a.alphaMask == b.alphaMask;
}

void PixelFormatForTextureFormat(PixelFormat& format, TextureFormat textureFormat)
{
    switch (textureFormat)
    {
        case kTexFormatAlpha8:
            MakeIntensityFormat(format, 8, 0, 0xFF, kPixelFormatInteger);
            break;
        case kTexFormatARGB4444:
            MakeColorFormat(format, 16, 0x0F00, 0x00F0, 0x000F, 0xF000, kPixelFormatInteger);
            break;
        case kTexFormatRGB24:
        case kTexFormatRGB24Alternate:
            // Masks address a little-endian word, so 0x0000FF is the first byte in memory. Red
            // comes first here, and the standard RGB888 entry, with red in 0xFF0000, does not
            // match.
            MakeColorFormat(format, 24, 0x0000FF, 0x00FF00, 0xFF0000, 0, kPixelFormatInteger);
            break;
        case kTexFormatRGBA32:
            MakeColorFormat(format, 32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000, kPixelFormatInteger);
            break;
        case kTexFormatARGB32:
            MakeColorFormat(format, 32, 0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF, kPixelFormatInteger);
            break;
        // The tokens also pass through MaskBitInfo, so each bit count is 1 here and says nothing
        // of the 32-bit component width.
        case kTexFormatRGBAFloat:
            // The mask words hold component tokens, not bit masks.
            MakeColorFormat(format, 128, 2, 4, 8, 1, kPixelFormatFloat);
            break;
        case kTexFormatRGB565:
            MakeColorFormat(format, 16, 0xF800, 0x07E0, 0x001F, 0, kPixelFormatInteger);
            break;
        case kTexFormatRGBA4444:
            MakeColorFormat(format, 16, 0xF000, 0x0F00, 0x00F0, 0x000F, kPixelFormatInteger);
            break;
        case kTexFormatBGRA32:
            MakeColorFormat(format, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000, kPixelFormatInteger);
            break;
        default:
            std::memset(&format, 0, sizeof(format));
            break;
    }
}

namespace
{
typedef std::array<PixelFormat, kStandardFormatCount> StandardFormatTable;

StandardFormatTable BuildStandardFormats()
{
    // Starts uninitialised; either maker writes all fields of an entry.
    StandardFormatTable table;
    for (int i = 0; i < kStandardFormatCount; ++i)
    {
        const StandardFormatLayout& layout = kStandardFormatLayouts[i];
        const uint32_t bits = static_cast<uint32_t>(layout.bytes * 8);
        if (layout.intensity)
            MakeIntensityFormat(table[i], bits, layout.blue, layout.alpha, kPixelFormatInteger);
        else
            MakeColorFormat(table[i], bits, layout.red, layout.green, layout.blue, layout.alpha, kPixelFormatInteger);
    }
    return table;
}

const StandardFormatTable& StandardFormats()
{
    static const StandardFormatTable table = BuildStandardFormats(); // thread-safe one-time set-up
    return table;
}
} // namespace

const PixelFormat& GetStandardPixelFormat(StandardPixelFormat position)
{
    // The index is unchecked, so a caller must filter out kNotStandardFormat (-1) first.
    return StandardFormats()[position];
}

StandardPixelFormat FindStandardPixelFormat(const PixelFormat& format)
{
    const StandardFormatTable& table = StandardFormats();
    for (int i = 0; i < kStandardFormatCount; ++i)
    {
        if (PixelFormatsEqual(format, table[i]))
            return static_cast<StandardPixelFormat>(i);
    }
    return kNotStandardFormat;
}
