// Hand-tuned inner routines for pairs of standard formats: conversions with constant shifts
// and masks, and bilinear filtering at each channel's own precision with several channels
// per 32-bit register.
#include <array>
#include <cstring>
#include <utility>

#include "Runtime/Graphics/Image/BlitPixelAccess.h"
#include "Runtime/Graphics/Image/BlitSetup.h"
#include "Runtime/Graphics/Image/StandardFormatLayouts.h"

namespace
{
// The generic channel rule with constant masks, except that three pairs widen alpha by
// repeating its bits.
template<int Source, int Destination>
inline uint32_t ConvertStandardPixel(uint32_t pixel)
{
    // All shifts and masks are compile-time constants, so each format pair gets its own
    // straight-line code and needs nothing from the BlitSetup.
    constexpr StandardFormatLayout from = kStandardFormatLayouts[Source];
    constexpr StandardFormatLayout to = kStandardFormatLayouts[Destination];
    constexpr BlitChannel red = MakeConversionChannel(from.red, to.red);
    constexpr BlitChannel green = MakeConversionChannel(from.green, to.green);
    constexpr BlitChannel blue = MakeConversionChannel(from.blue, to.blue);
    uint32_t out = ApplyChannel(pixel, red) | ApplyChannel(pixel, green) | ApplyChannel(pixel, blue);
    // Without source alpha the pixel becomes opaque; this adds nothing when the destination has no
    // alpha.
    if constexpr (from.alpha == 0)
        out |= to.alpha;
    else if constexpr (Source == kStandardARGB1555 && Destination == kStandardARGB4444)
        out |= (pixel & 0x8000u) ? 0xF000u : 0u;
    else if constexpr (Source == kStandardARGB1555 && Destination == kStandardARGB8888)
        out |= (pixel & 0x8000u) ? 0xFF000000u : 0u;
    else if constexpr (Source == kStandardARGB4444 && Destination == kStandardARGB8888)
        out |= ((pixel >> 12) & 0xFu) * 0x11000000u;
    else
    {
        constexpr BlitChannel alpha = MakeConversionChannel(from.alpha, to.alpha);
        out |= ApplyChannel(pixel, alpha);
    }
    return out;
}

template<int Source, int Destination>
inline void ConvertOne(const uint8_t* from, uint8_t* to)
{
    StorePixel<kStandardFormatLayouts[Destination].bytes>(
        to, ConvertStandardPixel<Source, Destination>(LoadPixel<kStandardFormatLayouts[Source].bytes>(from)));
}

// Between two 16-bit formats, pixels go in pairs through 32-bit words when the two
// addresses agree modulo 4.
template<int Source, int Destination>
void ConvertPairs(const uint8_t* from, uint8_t* to, int count)
{
    // With different remainders no single leading pixel could bring both addresses to a 4-byte
    // boundary, so the row goes pixel by pixel.
    if ((reinterpret_cast<uintptr_t>(from) & 3) != (reinterpret_cast<uintptr_t>(to) & 3))
    {
        for (int i = 0; i < count; ++i, from += 2, to += 2)
            ConvertOne<Source, Destination>(from, to);
        return;
    }
    // One leading pixel aligns both pointers. With both remainders 2 and count 5, one pixel goes
    // alone and the other four make two words. The count test keeps an empty row from writing a
    // pixel.
    if (count > 0 && (reinterpret_cast<uintptr_t>(from) & 3) == 2)
    {
        ConvertOne<Source, Destination>(from, to);
        from += 2;
        to += 2;
        --count;
    }
    for (; count >= 2; count -= 2, from += 4, to += 4)
    {
        uint32_t pair;
        std::memcpy(&pair, from, 4);
        // Each half is converted in place, so pixel order is kept whatever the byte order. Results
        // must fit in 16 bits, or the first would spill into the second.
        const uint32_t out = ConvertStandardPixel<Source, Destination>(pair & 0xFFFFu) |
                             (ConvertStandardPixel<Source, Destination>(pair >> 16) << 16);
        std::memcpy(to, &out, 4);
    }
    // An odd pixel may be left over after the pairs.
    if (count == 1)
        ConvertOne<Source, Destination>(from, to);
}

template<int Source, int Destination>
void ConvertRow(const BlitSetup&, const BlitRow& row)
{
    constexpr int sourceBytes = kStandardFormatLayouts[Source].bytes;
    constexpr int destinationBytes = kStandardFormatLayouts[Destination].bytes;
    if constexpr (sourceBytes == 2 && destinationBytes == 2)
        ConvertPairs<Source, Destination>(row.source, row.destination, row.count);
    else
    {
        const uint8_t* from = row.source;
        uint8_t* to = row.destination;
        for (int i = 0; i < row.count; ++i, from += sourceBytes, to += destinationBytes)
            ConvertOne<Source, Destination>(from, to);
    }
}

// Pixels go singly, since neighbours in the destination need not be neighbours in the source. The
// whole part of x is the column; the fraction only accumulates.
template<int Source, int Destination>
void ConvertRowPointScaled(const BlitSetup&, const BlitRow& row)
{
    constexpr int sourceBytes = kStandardFormatLayouts[Source].bytes;
    constexpr int destinationBytes = kStandardFormatLayouts[Destination].bytes;
    uint32_t x = row.xStart;
    uint8_t* to = row.destination;
    for (int i = 0; i < row.count; ++i, to += destinationBytes, x += row.xStep)
        ConvertOne<Source, Destination>(row.source + (x >> 16) * sourceBytes, to);
}

typedef std::array<BlitRoutine, kStandardFormatCount * kStandardFormatCount> ConversionTable;

// I8 takes part in no fast path; equal formats never convert.
template<int Index, bool Scaled>
constexpr BlitRoutine ConversionEntry()
{
    // Undoes the index formula of GetConversionFastPath: the source format selects the row of the
    // table, the destination the column. Both places must change together.
    constexpr int source = Index / kStandardFormatCount;
    constexpr int destination = Index % kStandardFormatCount;
    if constexpr (source == kStandardI8 || destination == kStandardI8 || source == destination)
        return nullptr;
    else if constexpr (Scaled)
        return &ConvertRowPointScaled<source, destination>;
    else
        return &ConvertRow<source, destination>;
}

// Expands the sequence into one entry per format pair, which also instantiates the row routine
// behind each non-null entry.
template<bool Scaled, int... Index>
constexpr ConversionTable MakeConversionTable(std::integer_sequence<int, Index...>)
{
    return ConversionTable{ConversionEntry<Index, Scaled>()...};
}

// Only the type of this value matters: it carries the indices 0 to the number of pairs minus one.
constexpr auto kPairCount = std::make_integer_sequence<int, kStandardFormatCount * kStandardFormatCount>();
constexpr ConversionTable kUnscaledConversions = MakeConversionTable<false>(kPairCount);
constexpr ConversionTable kPointScaledConversions = MakeConversionTable<true>(kPairCount);

// (a * (2^n - w) + b * w) >> n on every field of a spread word at once; the fields are far
// enough apart that no product reaches its neighbour.
template<int Bits, uint32_t FieldMask>
inline uint32_t LerpFields(uint32_t a, uint32_t b, uint32_t weight)
{
    // The two weights sum to 2^Bits, so equal inputs come back unchanged. With Bits 5 and weight
    // 8, fields 31 and 0 give (31 * 24) >> 5 = 23. The mask removes fraction bits that slid down
    // from the field above.
    return ((a * ((1u << Bits) - weight) + b * weight) >> Bits) & FieldMask;
}

// Blends along x in both rows, then along y. The weights must be below 2^Bits.
template<int Bits, uint32_t FieldMask>
inline uint32_t FilterFields(uint32_t s00, uint32_t s01, uint32_t s10, uint32_t s11, uint32_t wx, uint32_t wy)
{
    const uint32_t top = LerpFields<Bits, FieldMask>(s00, s01, wx);
    const uint32_t bottom = LerpFields<Bits, FieldMask>(s10, s11, wx);
    return LerpFields<Bits, FieldMask>(top, bottom, wy);
}

// 5-6-5 and the colour of 1-5-5-5: green moves into the upper half, red and blue stay. A
// 1-bit alpha is not filtered but taken from the upper-left pixel.
template<uint32_t Fields, uint32_t AlphaMask>
struct Filter16
{
    static constexpr int kBytes = 2;
    // Five bits is the most the layout allows: blue times 32 reaches at most 992, which ends at
    // bit 9, just below red in 1-5-5-5. Six-bit green starts at bit 21, and 63 * 32 ends exactly
    // at bit 31.
    static constexpr int kBits = 5;
    // Doubles the pixel and keeps green from the upper copy only, which leaves empty bits above
    // each field for the products.
    static uint32_t Spread(uint32_t p) { return (p | (p << 16)) & Fields; }
    static uint32_t Apply(uint32_t p00, uint32_t p01, uint32_t p10, uint32_t p11, uint32_t wx, uint32_t wy)
    {
        const uint32_t r = FilterFields<kBits, Fields>(Spread(p00), Spread(p01), Spread(p10), Spread(p11), wx, wy);
        // Folds green back down beside red and blue. The mask drops the upper half and the alpha
        // place, which is then filled from p00.
        return ((r | (r >> 16)) & (0xFFFFu & ~AlphaMask)) | (p00 & AlphaMask);
    }
};
typedef Filter16<0x07E0F81Fu, 0> Filter565;
typedef Filter16<0x03E07C1Fu, 0x8000u> Filter1555;

// 4-4-4-4: blue and red in the lower half, green and alpha in the upper, 8 bits apart.
struct Filter4444
{
    static constexpr int kBytes = 2;
    static constexpr int kBits = 4;
    static constexpr uint32_t kFields = 0x0F0F0F0Fu;
    // 0xABCD becomes 0x0A0C0B0D, so every 4-bit channel has 4 free bits above it. A product
    // reaches at most 15 * 16 = 240 and fits in 8 bits. Alpha is filtered like the colours.
    static uint32_t Spread(uint32_t p) { return (p & 0x0F0Fu) | ((p & 0xF0F0u) << 12); }
    static uint32_t Apply(uint32_t p00, uint32_t p01, uint32_t p10, uint32_t p11, uint32_t wx, uint32_t wy)
    {
        const uint32_t r = FilterFields<kBits, kFields>(Spread(p00), Spread(p01), Spread(p10), Spread(p11), wx, wy);
        return (r & 0x0F0Fu) | ((r >> 12) & 0xF0F0u);
    }
};

// 8-bit channels: two per register, one in each 16-bit half.
template<int Bytes>
struct Filter8888
{
    static constexpr int kBytes = Bytes;
    static constexpr int kBits = 8;
    static constexpr uint32_t kFields = 0x00FF00FFu;
    static uint32_t Apply(uint32_t p00, uint32_t p01, uint32_t p10, uint32_t p11, uint32_t wx, uint32_t wy)
    {
        // Bytes 0 and 2 are filtered together, then bytes 1 and 3 shifted down by 8: 0x11223344
        // splits into 0x00220044 and 0x00110033. A product of at most 255 * 256 fits its 16-bit
        // half.
        const uint32_t even = FilterFields<kBits, kFields>(p00 & kFields, p01 & kFields, p10 & kFields, p11 & kFields, wx, wy);
        const uint32_t odd = FilterFields<kBits, kFields>((p00 >> 8) & kFields, (p01 >> 8) & kFields, (p10 >> 8) & kFields,
                                                          (p11 >> 8) & kFields, wx, wy);
        return even | (odd << 8);
    }
};

template<class Filter>
void BilinearRow(const BlitSetup&, const BlitRow& row)
{
    constexpr int bytes = Filter::kBytes;
    // Cuts the 16-bit fraction to the filter's precision: with 5 bits, 0x8000 becomes 16, half of
    // 32.
    constexpr int dropBits = 16 - Filter::kBits;
    const uint32_t wy = row.yFraction >> dropBits;
    uint32_t x = row.xStart;
    uint8_t* to = row.destination;
    for (int i = 0; i < row.count; ++i, to += bytes, x += row.xStep)
    {
        const uint32_t c0 = x >> 16;
        // At the last column the right neighbour is the pixel itself, so the row is not read past
        // its end. ScaleAxis keeps c0 within the row.
        const uint32_t c1 = static_cast<int32_t>(c0) < row.lastColumn ? c0 + 1 : c0;
        const uint32_t wx = (x & 0xFFFFu) >> dropBits;
        const uint32_t out = Filter::Apply(LoadPixel<bytes>(row.source + c0 * bytes), LoadPixel<bytes>(row.source + c1 * bytes),
                                           LoadPixel<bytes>(row.nextSource + c0 * bytes),
                                           LoadPixel<bytes>(row.nextSource + c1 * bytes), wx, wy);
        StorePixel<bytes>(to, out);
    }
}
} // namespace

BlitRoutine GetConversionFastPath(StandardPixelFormat source, StandardPixelFormat destination, bool scaled)
{
    // The tables are indexed without further checks, so values outside the enum's counted range
    // must stop here.
    if (source < 0 || source >= kStandardFormatCount || destination < 0 || destination >= kStandardFormatCount)
        return nullptr;
    const int index = source * kStandardFormatCount + destination;
    return scaled ? kPointScaledConversions[index] : kUnscaledConversions[index];
}

BlitRoutine GetBilinearFastPath(StandardPixelFormat format)
{
    switch (format)
    {
        case kStandardRGB565:
            return &BilinearRow<Filter565>;
        case kStandardRGB888:
            return &BilinearRow<Filter8888<3>>;
        case kStandardARGB1555:
            return &BilinearRow<Filter1555>;
        case kStandardARGB4444:
            return &BilinearRow<Filter4444>;
        case kStandardARGB8888:
            return &BilinearRow<Filter8888<4>>;
        // I8 ends here too; PrepareBilinear sends it to the mask-driven routine instead.
        default:
            return nullptr;
    }
}
