/*
 * Moves pixels between two raw surfaces with one set-up per blit and one routine call per
 * destination row. BlitSurfaces derives an operation from formats, sizes and scale mode; equal
 * formats without scaling go straight to CopyRows. Otherwise PrepareBlit picks a row routine,
 * preferring a fast path over a mask-driven one, and ConvertRows or ScaleRows walks the rows.
 * BlitSetup stays constant during the walk, while BlitRow carries the moving pointers.
 */
#include "Runtime/Graphics/Image/Blitter.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#include "Runtime/Graphics/Image/BlitSetup.h"
#include "Runtime/Utilities/Log.h"

namespace
{
typedef std::array<LuminanceEntry, 256> LuminanceTableData;

LuminanceTableData BuildLuminanceTable()
{
    LuminanceTableData table;
    for (int i = 0; i < 256; ++i)
    {
        const float value = static_cast<float>(i);
        // Each part is truncated on its own: index 255 gives 29, 149 and 76, which sum to 254.
        table[i].blue = static_cast<uint8_t>(value * 0.114f);
        table[i].green = static_cast<uint8_t>(value * 0.587f);
        table[i].red = static_cast<uint8_t>(value * 0.299f);
        table[i].unused = 0;
    }
    return table;
}

// The mask must not be zero, as __builtin_clz is undefined there; BilinearChannel tests for that
// first.
int TopBit(uint32_t mask)
{
    return 31 - __builtin_clz(mask);
}

// Bilinear channel: left is the shift up to 8 bits, right the shift back down.
BlitChannel BilinearChannel(uint32_t mask)
{
    if (mask == 0)
        return BlitChannel{0, 0, 0};
    // Brings the channel's top bit to bit 7. Mask 0x001F has top bit 4, so up is 3; mask 0xF800
    // has top bit 15, so down is 8. A wider channel loses low bits: 0x3FF gives down 2 and mask
    // 0x3FC.
    const int shift = 7 - TopBit(mask);
    const int up = shift >= 1 ? shift : 0;
    const int down = shift >= 1 ? 0 : -shift;
    return BlitChannel{up, down, mask & ((0xFFu >> up) << down)};
}

void PrepareGenericConversion(BlitSetup& setup)
{
    const PixelFormat& source = setup.source;
    const PixelFormat& destination = setup.destination;
    // An intensity format keeps its level in blueMask, so such a source feeds the same bits to
    // red, green and blue.
    const bool sourceIntensity = IsIntensityFormat(source);
    const uint32_t sourceRed = sourceIntensity ? source.blueMask : source.redMask;
    const uint32_t sourceGreen = sourceIntensity ? source.blueMask : source.greenMask;
    const uint32_t sourceBlue = source.blueMask;

    const bool intensityDestination = IsIntensityFormat(destination);
    if (intensityDestination)
    {
        // Colour channels come to 8 bits for the luminance; the grey level goes into the intensity bits.
        setup.red = MakeConversionChannel(sourceRed, 0xFF);
        setup.green = MakeConversionChannel(sourceGreen, 0xFF);
        setup.blue = MakeConversionChannel(sourceBlue, 0xFF);
        setup.intensity = MakeConversionChannel(0xFF, destination.blueMask);
    }
    else
    {
        setup.red = MakeConversionChannel(sourceRed, destination.redMask);
        setup.green = MakeConversionChannel(sourceGreen, destination.greenMask);
        setup.blue = MakeConversionChannel(sourceBlue, destination.blueMask);
    }
    setup.alpha = MakeConversionChannel(source.alphaMask, destination.alphaMask);
    // A source without alpha comes out opaque, with the destination's alpha bits all set.
    setup.fill = source.alphaMask == 0 ? destination.alphaMask : 0;
    setup.routine = GetGenericConversionRoutine(BytesPerPixel(source), BytesPerPixel(destination), intensityDestination,
                                                (setup.operation & kBlitOpScale) != 0);
}

void PrepareBilinear(BlitSetup& setup, StandardPixelFormat position)
{
    // This list has to agree with the cases of GetBilinearFastPath. Both surfaces share one format
    // here, so the source alone decides.
    if (position == kStandardRGB565 || position == kStandardRGB888 || position == kStandardARGB1555 ||
        position == kStandardARGB4444 || position == kStandardARGB8888)
    {
        setup.routine = GetBilinearFastPath(position);
        return;
    }
    const PixelFormat& format = setup.source;
    const bool intensity = IsIntensityFormat(format);
    if (intensity)
        setup.intensity = BilinearChannel(format.blueMask);
    else
    {
        setup.red = BilinearChannel(format.redMask);
        setup.green = BilinearChannel(format.greenMask);
        setup.blue = BilinearChannel(format.blueMask);
    }
    setup.alpha = BilinearChannel(format.alphaMask);
    setup.routine = GetGenericBilinearRoutine(BytesPerPixel(format), intensity);
}

// Start and step (16.16) of one axis of a scaled blit.
void ScaleAxis(uint32_t sourceSize, uint32_t destinationSize, bool bilinear, uint32_t& start, uint32_t& step)
{
    if (!bilinear)
    {
        // Samples at pixel centres. From 4 to 2 pixels the step is 0x20000 and the start 0x10000,
        // which picks columns 1 and 3. Sizes must stay below 65536 for the shift to fit.
        step = (sourceSize << 16) / destinationSize;
        start = step >> 1;
    }
    else if (destinationSize < sourceSize)
    {
        step = (sourceSize << 16) / destinationSize;
        // Half a pixel comes off because a whole position means a pixel's centre. From 4 to 2 the
        // positions are 0.5 and 2.5, even mixes of columns 0 and 1, then 2 and 3. The step is at
        // least 0x10000, so start cannot wrap.
        start = (step >> 1) - 0x8000u;
    }
    else
    {
        // Maps end pixels onto end pixels: 2 to 5 gives step 0x4000 and positions 0, 0.25, 0.5,
        // 0.75 and 1. For one destination pixel the divisor 1 avoids a division by zero, and the
        // step is 0.
        const uint32_t divisor = destinationSize == 1 ? 1 : destinationSize - 1;
        step = ((sourceSize << 16) - 0x10000u) / divisor;
        start = 0;
    }
}

// Both formats are equal here, so either gives the pixel size. Bytes between the copied width and
// the pitch stay untouched, and memmove lets the two ranges of a row overlap.
void CopyRows(const BlitSurface& destination, const BlitSurface& source)
{
    const size_t rowBytes = static_cast<size_t>(std::min(destination.width, source.width)) * BytesPerPixel(source.format);
    const int rows = std::min(destination.height, source.height);
    uint8_t* to = destination.pixels;
    const uint8_t* from = source.pixels;
    for (int y = 0; y < rows; ++y, to += destination.pitch, from += source.pitch)
        std::memmove(to, from, rowBytes);
}

void ConvertRows(const BlitSetup& setup, const BlitSurface& destination, const BlitSurface& source)
{
    // xStart and xStep stay zero; the unscaled routines step through the source by themselves.
    BlitRow row = {};
    row.count = std::min(destination.width, source.width);
    row.destination = destination.pixels;
    row.source = source.pixels;
    const int rows = std::min(destination.height, source.height);
    for (int y = 0; y < rows; ++y)
    {
        setup.routine(setup, row);
        row.destination += destination.pitch;
        row.source += source.pitch;
    }
}

void ScaleRows(const BlitSetup& setup, const BlitSurface& destination, const BlitSurface& source)
{
    const bool bilinear = (setup.operation & kBlitOpFilter) != 0;
    BlitRow row = {};
    uint32_t xStep, y, yStep;
    ScaleAxis(static_cast<uint32_t>(source.width), static_cast<uint32_t>(destination.width), bilinear, row.xStart, xStep);
    row.xStep = static_cast<int32_t>(xStep);
    ScaleAxis(static_cast<uint32_t>(source.height), static_cast<uint32_t>(destination.height), bilinear, y, yStep);
    row.count = destination.width;
    row.lastColumn = source.width - 1;
    row.destination = destination.pixels;
    const uint32_t lastRow = static_cast<uint32_t>(source.height - 1);
    for (int j = 0; j < destination.height; ++j, y += yStep)
    {
        // The whole part picks the row and the low 16 bits weigh the next: y = 0x18000 blends rows
        // 1 and 2 equally. The last row is paired with itself, so nothing below the image is read.
        const uint32_t sourceRow = y >> 16;
        const uint32_t nextRow = sourceRow < lastRow ? sourceRow + 1 : sourceRow;
        row.source = source.pixels + static_cast<ptrdiff_t>(sourceRow) * source.pitch;
        row.nextSource = source.pixels + static_cast<ptrdiff_t>(nextRow) * source.pitch;
        row.yFraction = y & 0xFFFFu;
        setup.routine(setup, row);
        row.destination += destination.pitch;
    }
}
} // namespace

const LuminanceEntry* GetLuminanceTable()
{
    // Built on the first call and kept for the life of the program, so callers may hold the
    // pointer.
    static const LuminanceTableData table = BuildLuminanceTable();
    return table.data();
}

void PrepareBlit(BlitSetup& setup, const PixelFormat& destination, const PixelFormat& source, int operation)
{
    // Fast paths fill no channel records, so they stay zero. A null routine on return means no
    // routine fits, and the caller must test for it.
    std::memset(&setup, 0, sizeof(setup));
    setup.destination = destination;
    setup.source = source;
    setup.operation = operation;
    setup.routine = nullptr;
    // Row routines hold a pixel in a uint32_t.
    if (BitsPerPixel(destination) > 32 || BitsPerPixel(source) > 32)
        return;

    const StandardPixelFormat sourcePosition = FindStandardPixelFormat(source);
    const StandardPixelFormat destinationPosition = FindStandardPixelFormat(destination);

    switch (operation)
    {
        case kBlitOpScale:
            setup.routine = GetPointCopyRoutine(BytesPerPixel(source));
            break;
        case kBlitOpConvert:
        case kBlitOpConvert | kBlitOpScale:
            if (sourcePosition != kNotStandardFormat && destinationPosition != kNotStandardFormat)
                setup.routine = GetConversionFastPath(sourcePosition, destinationPosition, operation != kBlitOpConvert);
            // The fast table has null entries, for I8 among others; those pairs are converted by
            // masks.
            if (setup.routine == nullptr)
                PrepareGenericConversion(setup);
            break;
        case kBlitOpFilter | kBlitOpScale:
            PrepareBilinear(setup, sourcePosition);
            break;
        default:
            break;
    }
}

void BlitSurfaces(const BlitSurface& destination, const BlitSurface& source, int scaleMode)
{
    GetLuminanceTable();
    if (destination.width <= 0 || destination.height <= 0 || destination.pixels == nullptr || source.width <= 0 ||
        source.height <= 0 || source.pixels == nullptr)
        return;

    const bool sizeDiffers = destination.width != source.width || destination.height != source.height;
    int operation = PixelFormatsEqual(destination.format, source.format) ? kBlitOpCopy : kBlitOpConvert;
    if (scaleMode == kBlitBilinearFiltering && sizeDiffers)
        operation |= kBlitOpScale | kBlitOpFilter;
    else if (scaleMode == kBlitPointSampling && sizeDiffers)
        operation |= kBlitOpScale;

    // Tested before the integer check because a plain copy never interprets pixels, so float
    // formats can pass.
    if (operation == kBlitOpCopy)
    {
        CopyRows(destination, source);
        return;
    }
    if (!IsIntegerFormat(destination.format) || !IsIntegerFormat(source.format))
    {
        LogStringToConsole("Float blitting is not supported in the standalone player", 0, "", 4095, kError);
        return;
    }
    // Filtering works within one format, so a scaled conversion falls back to point sampling.
    if (operation & kBlitOpConvert)
        operation &= ~kBlitOpFilter;

    BlitSetup setup;
    PrepareBlit(setup, destination.format, source.format, operation);
    if (setup.routine == nullptr)
        return;
    if (operation == kBlitOpConvert)
        ConvertRows(setup, destination, source);
    else
        ScaleRows(setup, destination, source);
}
