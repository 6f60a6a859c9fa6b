/*
 * Overwrites chosen channels of a surface and mirrors its rows, both in place. A clear first turns
 * the ARGB colour into one pixel word plus a mask of the bits to replace, then runs a fill loop
 * compiled for the pixel's byte size. A flip works on raw bytes and so also takes half and float
 * formats, which the clear refuses. Both step by the surface's pitch and leave padding after a row
 * untouched.
 */
#include "Runtime/Graphics/Image/SurfaceClearAndFlip.h"

#include <algorithm>
#include <cstddef>

#include "Runtime/Graphics/Image/BlitPixelAccess.h"
#include "Runtime/Graphics/Image/BlitSetup.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// Reads, merges and writes each pixel, so bits outside selected survive. With colour only on
// ARGB1555, selected is 0x7FFF and bit 0x8000 keeps its old alpha.
template<int Bytes>
void FillMasked(const BlitSurface& surface, uint32_t value, uint32_t selected)
{
    uint8_t* row = surface.pixels;
    for (int y = 0; y < surface.height; ++y, row += surface.pitch)
    {
        uint8_t* pixel = row;
        for (int x = 0; x < surface.width; ++x, pixel += Bytes)
            StorePixel<Bytes>(pixel, (LoadPixel<Bytes>(pixel) & ~selected) | (value & selected));
    }
}

// The colour in the surface's layout, and the bits the flags select.
void ClearValue(const PixelFormat& format, uint32_t argbColor, int channelFlags, uint32_t& value, uint32_t& selected)
{
    const PixelFormat& argb = GetStandardPixelFormat(kStandardARGB8888);
    const uint32_t alpha = ApplyChannel(argbColor, MakeConversionChannel(argb.alphaMask, format.alphaMask));
    // A layout without alpha has mask 0, so the alpha flag selects nothing there.
    const uint32_t alphaBits = (channelFlags & kClearAlphaChannel) ? format.alphaMask : 0;
    if (IsIntensityFormat(format))
    {
        // An intensity layout has one colour channel, so the colour is first reduced to its
        // luminance, then converted from mask 0xFF to the intensity mask.
        const uint32_t grey = Luminance(GetLuminanceTable(), (argbColor >> 16) & 0xFF, (argbColor >> 8) & 0xFF, argbColor & 0xFF);
        value = ApplyChannel(grey, MakeConversionChannel(0xFF, format.blueMask)) | alpha;
        selected = ((channelFlags & kClearColorChannels) ? format.blueMask : 0) | alphaBits;
        return;
    }
    value = ApplyChannel(argbColor, MakeConversionChannel(argb.redMask, format.redMask)) |
            ApplyChannel(argbColor, MakeConversionChannel(argb.greenMask, format.greenMask)) |
            ApplyChannel(argbColor, MakeConversionChannel(argb.blueMask, format.blueMask)) | alpha;
    selected = ((channelFlags & kClearColorChannels) ? (format.redMask | format.greenMask | format.blueMask) : 0) | alphaBits;
}

// Bytes swapped per row, or 0 when the format cannot be flipped.
size_t FlippedRowBytes(const BlitSurface& surface)
{
    const size_t width = static_cast<size_t>(surface.width);
    const size_t bytes = static_cast<size_t>(BytesPerPixel(surface.format));
    const uint32_t flags = surface.format.flagsAndBits;
    // Rounds down to whole 2-byte components; the float case below does the same with 4.
    if (flags & kPixelFormatHalf)
        return width * bytes / 2 * 2;
    if (flags & kPixelFormatFloat)
        return width * bytes / 4 * 4;
    if ((flags & kPixelFormatInteger) && bytes >= 1 && bytes <= 4)
        return width * bytes;
    return 0;
}
} // namespace

void ClearSurface(const BlitSurface& surface, uint32_t argbColor, int channelFlags)
{
    if (!IsIntegerFormat(surface.format))
    {
        LogStringToConsole("Clearing float images not supported in player", 0, "", 3987, kError);
        return;
    }
    if (surface.pixels == nullptr)
        return;
    uint32_t value, selected;
    ClearValue(surface.format, argbColor, channelFlags, value, selected);
    switch (BytesPerPixel(surface.format))
    {
        case 1:
            FillMasked<1>(surface, value, selected);
            break;
        case 2:
            FillMasked<2>(surface, value, selected);
            break;
        case 3:
            FillMasked<3>(surface, value, selected);
            break;
        case 4:
            FillMasked<4>(surface, value, selected);
            break;
        default:
            break;
    }
}

void FlipSurfaceRows(const BlitSurface& surface)
{
    if (surface.width <= 0 || surface.height <= 0 || surface.pixels == nullptr)
        return;
    const size_t rowBytes = FlippedRowBytes(surface);
    if (rowBytes == 0 || surface.height == 1)
        return;
    uint8_t* top = surface.pixels;
    uint8_t* bottom = surface.pixels + static_cast<ptrdiff_t>(surface.pitch) * (surface.height - 1);
    // The rows close in from both ends: with height 5, rows 0 and 4 swap, then 1 and 3, and row 2
    // stays. The comparison relies on a positive pitch.
    for (; top < bottom; top += surface.pitch, bottom -= surface.pitch)
        std::swap_ranges(top, top + rowBytes, bottom);
}
