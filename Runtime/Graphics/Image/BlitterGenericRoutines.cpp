// The mask-driven inner routines: point-scaled copies, conversions to colour and intensity
// layouts (unscaled and point-scaled) for every pair of byte sizes 1 to 4, and bilinear
// filtering of one format.
#include <array>
#include <cstring>
#include <utility>

#include "Runtime/Graphics/Image/BlitPixelAccess.h"
#include "Runtime/Graphics/Image/BlitSetup.h"

namespace
{
// Moves whole pixels without looking at their channels, so only the byte size matters and the
// BlitSetup is ignored.
template<int Bytes>
void PointCopy(const BlitSetup&, const BlitRow& row)
{
    uint32_t x = row.xStart;
    uint8_t* destination = row.destination;
    for (int i = 0; i < row.count; ++i, destination += Bytes, x += row.xStep)
        std::memcpy(destination, row.source + (x >> 16) * Bytes, Bytes);
}

template<int SourceBytes, int DestinationBytes, bool IntensityDestination, bool Scaled>
void GenericConvert(const BlitSetup& setup, const BlitRow& row)
{
    // Local copies: stores through the byte pointers could otherwise alias the set-up.
    const BlitChannel red = setup.red, green = setup.green, blue = setup.blue, alpha = setup.alpha;
    const BlitChannel intensity = setup.intensity;
    const uint32_t fill = setup.fill;
    // Fetched once per row, and only for intensity destinations, to keep the lookup out of the
    // pixel loop.
    const LuminanceEntry* luminance = IntensityDestination ? GetLuminanceTable() : nullptr;
    const uint8_t* const source = row.source;
    const int count = row.count;
    const int32_t step = row.xStep;
    uint32_t x = row.xStart;
    uint8_t* destination = row.destination;
    for (int i = 0; i < count; ++i, destination += DestinationBytes, x += step)
    {
        // Unscaled rows must index by i, because ConvertRows leaves xStart and xStep at zero and x
        // would stay on the first pixel.
        const uint8_t* at = Scaled ? source + (x >> 16) * SourceBytes : source + i * SourceBytes;
        const uint32_t pixel = LoadPixel<SourceBytes>(at);
        uint32_t out;
        if constexpr (IntensityDestination)
        {
            const uint32_t grey =
                Luminance(luminance, ApplyChannel(pixel, red), ApplyChannel(pixel, green), ApplyChannel(pixel, blue));
            // The grey level is an 8-bit value, which the intensity record places in the
            // destination's bits. Alpha comes from the pixel itself, or from fill when the source
            // has none.
            out = ApplyChannel(grey, intensity) | ApplyChannel(pixel, alpha) | fill;
        }
        else
        {
            out = fill | ApplyChannel(pixel, red) | ApplyChannel(pixel, green) | ApplyChannel(pixel, blue) |
                  ApplyChannel(pixel, alpha);
        }
        StorePixel<DestinationBytes>(destination, out);
    }
}

// Channel records hold the shift up to 8 bits in left and the shift back down in right.
inline uint32_t EightBits(uint32_t pixel, const BlitChannel& channel)
{
    // Blue 0x1F of a 5-6-5 pixel has left 3 and becomes 0xF8; red has right 8, so 0xF800 also
    // becomes 0xF8. The final mask drops channels lying higher in the pixel.
    return ((pixel >> channel.right) << channel.left) & 0xFFu;
}

// Filters channel by channel with the full 16-bit fractions, which is finer than the packed fast
// paths but takes more steps per pixel.
template<int Bytes, bool Intensity>
void GenericBilinear(const BlitSetup& setup, const BlitRow& row)
{
    const BlitChannel* channels[4];
    int channelCount = 0;
    const BlitChannel* const candidates[4] = {Intensity ? &setup.intensity : &setup.red,
                                              Intensity ? nullptr : &setup.green, Intensity ? nullptr : &setup.blue,
                                              &setup.alpha};
    // Keeps just the channels the format has, so the pixel loop needs no tests. Pixel bits that
    // belong to no channel are written as zero.
    for (const BlitChannel* channel : candidates)
    {
        if (channel != nullptr && channel->mask != 0)
            channels[channelCount++] = channel;
    }

    const uint32_t fy = row.yFraction;
    uint32_t x = row.xStart;
    uint8_t* destination = row.destination;
    for (int i = 0; i < row.count; ++i, destination += Bytes, x += row.xStep)
    {
        const uint32_t c0 = x >> 16;
        // The last column is blended with itself rather than with bytes past the row.
        const uint32_t c1 = static_cast<int32_t>(c0) < row.lastColumn ? c0 + 1 : c0;
        const uint32_t fx = x & 0xFFFFu;
        const uint32_t p00 = LoadPixel<Bytes>(row.source + c0 * Bytes);
        const uint32_t p01 = LoadPixel<Bytes>(row.source + c1 * Bytes);
        const uint32_t p10 = LoadPixel<Bytes>(row.nextSource + c0 * Bytes);
        const uint32_t p11 = LoadPixel<Bytes>(row.nextSource + c1 * Bytes);
        uint32_t out = 0;
        for (int c = 0; c < channelCount; ++c)
        {
            const BlitChannel& channel = *channels[c];
            // The weights sum to 0x10000, so 8-bit inputs reach at most 0xFF0000 and fit in 32
            // bits. With fx = 0x4000, values 200 and 100 give 150 + 25 = 175.
            const uint32_t x0 = (fx * EightBits(p01, channel) + (0x10000u - fx) * EightBits(p00, channel)) >> 16;
            const uint32_t x1 = (fx * EightBits(p11, channel) + (0x10000u - fx) * EightBits(p10, channel)) >> 16;
            const uint32_t value = (fy * x1 + (0x10000u - fy) * x0) >> 16;
            // Returns the value to its place and cuts bits the channel cannot hold: 175 in 5-bit
            // blue is stored as 175 >> 3 = 21. The mask also keeps neighbouring channels clear.
            out |= ((value >> channel.left) << channel.right) & channel.mask;
        }
        StorePixel<Bytes>(destination, out);
    }
}

typedef std::array<BlitRoutine, 16> ByteConversionTable;

template<bool IntensityDestination, bool Scaled, int... Index>
constexpr ByteConversionTable MakeByteConversionTable(std::integer_sequence<int, Index...>)
{
    // Index 6 stands for 2 source bytes and 3 destination bytes. GetGenericConversionRoutine
    // computes the same order, so the two must stay in step.
    return ByteConversionTable{&GenericConvert<Index / 4 + 1, Index % 4 + 1, IntensityDestination, Scaled>...};
}

template<bool IntensityDestination, bool Scaled>
constexpr ByteConversionTable kByteConversions = MakeByteConversionTable<IntensityDestination, Scaled>(std::make_integer_sequence<int, 16>());

// These tables are indexed by byte size minus one.
constexpr BlitRoutine kPointCopies[4] = {&PointCopy<1>, &PointCopy<2>, &PointCopy<3>, &PointCopy<4>};
constexpr BlitRoutine kColorBilinear[4] = {&GenericBilinear<1, false>, &GenericBilinear<2, false>,
                                           &GenericBilinear<3, false>, &GenericBilinear<4, false>};
constexpr BlitRoutine kIntensityBilinear[4] = {&GenericBilinear<1, true>, &GenericBilinear<2, true>,
                                               &GenericBilinear<3, true>, &GenericBilinear<4, true>};

// Guards every table lookup below; a size outside 1 to 4 yields a null routine, on which
// BlitSurfaces stops.
bool ValidBytes(int bytes)
{
    return bytes >= 1 && bytes <= 4;
}
} // namespace

BlitRoutine GetPointCopyRoutine(int bytesPerPixel)
{
    return ValidBytes(bytesPerPixel) ? kPointCopies[bytesPerPixel - 1] : nullptr;
}

BlitRoutine GetGenericConversionRoutine(int sourceBytes, int destinationBytes, bool intensityDestination, bool scaled)
{
    if (!ValidBytes(sourceBytes) || !ValidBytes(destinationBytes))
        return nullptr;
    // From 2 to 4 bytes this is 1 * 4 + 3 = 7.
    const int index = (sourceBytes - 1) * 4 + (destinationBytes - 1);
    if (intensityDestination)
        return scaled ? kByteConversions<true, true>[index] : kByteConversions<true, false>[index];
    return scaled ? kByteConversions<false, true>[index] : kByteConversions<false, false>[index];
}

BlitRoutine GetGenericBilinearRoutine(int bytesPerPixel, bool intensityLayout)
{
    if (!ValidBytes(bytesPerPixel))
        return nullptr;
    return intensityLayout ? kIntensityBilinear[bytesPerPixel - 1] : kColorBilinear[bytesPerPixel - 1];
}
