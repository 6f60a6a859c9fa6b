/*
 * Checks the blitter's specialised routines for the standard pixel formats against slow reference
 * code and fixed values. StandardPixels supplies source and destination surfaces, BlitSurfaces
 * runs in one of the scale modes, and the result is read back pixel by pixel. ReferenceConvert and
 * ReferenceBilinear state the general rules for conversion and filtering, one channel at a time.
 * The pairs that treat alpha differently are left out of the general comparison and have tests of
 * their own, and fixed random seeds keep the inputs the same on every run.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "Runtime/Graphics/Image/Blitter.h"
#include "SurfaceTestUtilities.h"

namespace
{
// Standard-format surfaces over a byte buffer, optionally starting at an offset into it.
struct StandardPixels
{
    // An offset of 2 moves 16-bit pixels off 4-byte alignment. Four spare bytes follow the last
    // pixel.
    StandardPixels(StandardPixelFormat position, int width, int height, size_t offset = 0)
        : format(GetStandardPixelFormat(position)), width(width), height(height), offset(offset),
          storage(offset + static_cast<size_t>(width) * height * BytesPerPixel(format) + 4, 0)
    {
    }
    int Bytes() const { return BytesPerPixel(format); }
    uint8_t* Pixels() { return storage.data() + offset; }
    // The surface borrows the storage and must not outlive this object. Rows are packed without
    // padding.
    BlitSurface Surface()
    {
        BlitSurface surface;
        InitBlitSurface(surface, width, height, width * Bytes(), format, Pixels());
        return surface;
    }
    // The copy fills the low bytes of the value, which relies on a little-endian machine. Set
    // likewise stores only the low Bytes() bytes, so a full 32-bit random number can be passed for
    // narrower formats.
    uint32_t Get(int index)
    {
        uint32_t value = 0;
        std::memcpy(&value, Pixels() + index * Bytes(), Bytes());
        return value;
    }
    void Set(int index, uint32_t value) { std::memcpy(Pixels() + index * Bytes(), &value, Bytes()); }

    // Declared ahead of storage because members are initialized in this order and the storage size
    // is computed from the format.
    PixelFormat format;
    int width;
    int height;
    size_t offset;
    std::vector<uint8_t> storage;
};

// The mask must not be zero, as __builtin_clz is undefined for it. For 0xF800 the result is 15.
int Top(uint32_t mask)
{
    return 31 - __builtin_clz(mask);
}

// The generic rule written out: each channel's top bit onto the destination's, no replication.
uint32_t ReferenceConvert(uint32_t pixel, const PixelFormat& from, const PixelFormat& to)
{
    const uint32_t fromMasks[4] = {from.redMask, from.greenMask, from.blueMask, from.alphaMask};
    const uint32_t toMasks[4] = {to.redMask, to.greenMask, to.blueMask, to.alphaMask};
    // A source without alpha counts as opaque, so all alpha bits of the destination are set.
    uint32_t out = from.alphaMask == 0 ? to.alphaMask : 0;
    for (int c = 0; c < 4; ++c)
    {
        // A channel missing on either side is skipped, which also keeps a zero mask away from Top.
        if (fromMasks[c] == 0 || toMasks[c] == 0)
            continue;
        // Red from RGB565 to ARGB8888 goes from top bit 15 to 23, a shift of 8 that turns 0xF800
        // into 0xF80000. The other way the shift is -8, and the destination mask cuts off the low
        // bits that no longer fit.
        const int shift = Top(toMasks[c]) - Top(fromMasks[c]);
        const uint32_t value = pixel & fromMasks[c];
        out |= (shift >= 0 ? value << shift : value >> -shift) & toMasks[c];
    }
    return out;
}

// The three pairs that break the generic rule by repeating alpha bits; the next test checks them
// with fixed values.
bool ReplicatesAlpha(int from, int to)
{
    return (from == kStandardARGB1555 && (to == kStandardARGB4444 || to == kStandardARGB8888)) ||
           (from == kStandardARGB4444 && to == kStandardARGB8888);
}

TEST(BlitterFastPaths, ConversionsMatchGenericRuleForEveryPair)
{
    std::mt19937 random(7);
    for (int from = kStandardRGB332; from < kStandardFormatCount; ++from)
    {
        for (int to = kStandardRGB332; to < kStandardFormatCount; ++to)
        {
            if (from == to || ReplicatesAlpha(from, to))
                continue;
            // Odd offsets and both alignments exercise the paired 16-bit routines.
            for (size_t offset : {size_t(0), size_t(2)})
            {
                // Source and destination get opposite offsets, so one of them is misaligned in
                // each pass. The width of 7 leaves a single pixel over after the pairs.
                StandardPixels source(static_cast<StandardPixelFormat>(from), 7, 1, offset);
                StandardPixels destination(static_cast<StandardPixelFormat>(to), 7, 1, 2 - offset);
                for (int i = 0; i < 7; ++i)
                    source.Set(i, random());
                BlitSurfaces(destination.Surface(), source.Surface(), kBlitNoScaling);
                for (int i = 0; i < 7; ++i)
                    EXPECT_EQ(ReferenceConvert(source.Get(i), source.format, destination.format), destination.Get(i))
                        << "pair " << from << "->" << to << " pixel " << i << " offset " << offset;
            }
        }
    }
}

TEST(BlitterFastPaths, ThreePairsWidenAlphaByReplication)
{
    struct Case
    {
        StandardPixelFormat from;
        uint32_t source;
        StandardPixelFormat to;
        uint32_t expected;
    };
    // Alpha is repeated, so 7 becomes 0x77 and a single set bit 0xFF or 0xF. Colours are widened
    // with zeros: 15 becomes 0xF0, and 31 becomes 0xF8.
    const Case cases[] = {
        {kStandardARGB4444, 0xFFFF, kStandardARGB8888, 0xFFF0F0F0},
        {kStandardARGB4444, 0x7000, kStandardARGB8888, 0x77000000},
        {kStandardARGB1555, 0x8000, kStandardARGB8888, 0xFF000000},
        {kStandardARGB1555, 0x8000, kStandardARGB4444, 0xF000},
        {kStandardARGB1555, 0x7FFF, kStandardARGB8888, 0x00F8F8F8},
        {kStandardARGB1555, 0x0000, kStandardARGB4444, 0x0000},
    };
    for (const Case& c : cases)
    {
        for (int scaleMode : {kBlitNoScaling, kBlitPointSampling})
        {
            StandardPixels source(c.from, 1, 1);
            // The destination of the point-sampled pass is twice as wide, so that pass really
            // scales. Both modes must agree on the first pixel.
            StandardPixels destination(c.to, scaleMode == kBlitNoScaling ? 1 : 2, 1);
            source.Set(0, c.source);
            BlitSurfaces(destination.Surface(), source.Surface(), scaleMode);
            EXPECT_EQ(c.expected, destination.Get(0)) << std::hex << c.source << " mode " << scaleMode;
        }
    }
}

TEST(BlitterFastPaths, PairedPixelsKeepTheirOwnAlpha)
{
    for (size_t offset : {size_t(0), size_t(2)})
    {
        StandardPixels source(kStandardARGB1555, 4, 1, offset);
        StandardPixels destination(kStandardARGB4444, 4, 1, offset);
        // Alpha runs 1, 0, 0, 1, so a pair handled as one 32-bit word shows at once if the alpha
        // of one pixel spills into the other.
        const uint32_t pixels[4] = {0x8000, 0x7FFF, 0x7FFF, 0x801F};
        for (int i = 0; i < 4; ++i)
            source.Set(i, pixels[i]);
        BlitSurfaces(destination.Surface(), source.Surface(), kBlitNoScaling);
        EXPECT_EQ(0xF000u, destination.Get(0));
        EXPECT_EQ(0x0FFFu, destination.Get(1));
        EXPECT_EQ(0x0FFFu, destination.Get(2));
        EXPECT_EQ(0xF00Fu, destination.Get(3));
    }
}

TEST(BlitterFastPaths, PointScaledNarrowingKeepsTopAlphaBits)
{
    struct Case
    {
        uint32_t source;
        StandardPixelFormat to;
        uint32_t expected;
    };
    // Alpha is cut to its top bits and not rounded: 0x80 gives 1 in one bit and 8 in four, while
    // 0x7F gives 0 in one bit.
    const Case cases[] = {{0x80FFFFFF, kStandardARGB1555, 0xFFFF},
                          {0x7FFFFFFF, kStandardARGB1555, 0x7FFF},
                          {0x80FFFFFF, kStandardARGB4444, 0x8FFF}};
    for (const Case& c : cases)
    {
        StandardPixels source(kStandardARGB8888, 1, 1);
        StandardPixels destination(c.to, 3, 1);
        source.Set(0, c.source);
        BlitSurfaces(destination.Surface(), source.Surface(), kBlitPointSampling);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(c.expected, destination.Get(i)) << std::hex << c.source;
    }
}

TEST(BlitterFastPaths, BilinearMidpointsAtChannelPrecision)
{
    struct Case
    {
        StandardPixelFormat format;
        uint32_t high;
        uint32_t middle;
    };
    // Halves are rounded down at the precision of each channel. In RGB565, 31 becomes 15 and 63
    // becomes 31, which packs to 0x7BEF.
    const Case cases[] = {{kStandardRGB565, 0xFFFF, 0x7BEF},
                          {kStandardARGB4444, 0xFFFF, 0x7777},
                          {kStandardARGB8888, 0xFFFFFFFF, 0x7F7F7F7F},
                          {kStandardRGB888, 0xFFFFFF, 0x7F7F7F}};
    for (const Case& c : cases)
    {
        StandardPixels source(c.format, 2, 1);
        source.Set(0, 0);
        source.Set(1, c.high);
        StandardPixels destination(c.format, 3, 1);
        BlitSurfaces(destination.Surface(), source.Surface(), kBlitBilinearFiltering);
        EXPECT_EQ(0u, destination.Get(0));
        EXPECT_EQ(c.middle, destination.Get(1));
        EXPECT_EQ(c.high, destination.Get(2));
    }
}

// Per-channel filtering as the fast paths define it, for comparison with the packed forms.
uint32_t ReferenceBilinear(const PixelFormat& format, int bits, bool interpolateAlpha, uint32_t p00, uint32_t p01,
                           uint32_t p10, uint32_t p11, uint32_t fx, uint32_t fy)
{
    // Only the top bits of the 16-bit fractions count. With 5 bits, a fraction of 0x4000 gives a
    // weight of 8 out of 32.
    const uint32_t wx = fx >> (16 - bits);
    const uint32_t wy = fy >> (16 - bits);
    const uint32_t one = 1u << bits;
    // Without interpolation, alpha comes unchanged from the upper left pixel.
    uint32_t out = interpolateAlpha ? 0 : (p00 & format.alphaMask);
    const uint32_t masks[4] = {format.redMask, format.greenMask, format.blueMask, interpolateAlpha ? format.alphaMask : 0};
    for (uint32_t mask : masks)
    {
        if (mask == 0)
            continue;
        const int low = __builtin_ctz(mask);
        auto c = [&](uint32_t p) { return (p & mask) >> low; };
        // Each of the three blends rounds down by itself, first along both rows and then between
        // them. Rounding once at the end could give a different last bit. Between 0 and 31 with
        // weight 8 of 32, 248 >> 5 gives 7.
        const uint32_t x0 = (c(p00) * (one - wx) + c(p01) * wx) >> bits;
        const uint32_t x1 = (c(p10) * (one - wx) + c(p11) * wx) >> bits;
        out |= (((x0 * (one - wy) + x1 * wy) >> bits) << low) & mask;
    }
    return out;
}

TEST(BlitterFastPaths, BilinearPackedChannelsMatchPerChannelFiltering)
{
    struct Case
    {
        StandardPixelFormat format;
        int bits;
        bool interpolateAlpha;
    };
    // bits is the weight precision and not the width of each channel: the 6-bit green of RGB565 is
    // filtered with 5-bit weights too.
    const Case cases[] = {{kStandardRGB565, 5, true},
                          {kStandardRGB888, 8, true},
                          {kStandardARGB1555, 5, false},
                          {kStandardARGB4444, 4, true},
                          {kStandardARGB8888, 8, true}};
    std::mt19937 random(11);
    for (const Case& c : cases)
    {
        StandardPixels source(c.format, 2, 2);
        for (int i = 0; i < 4; ++i)
            source.Set(i, random());
        StandardPixels destination(c.format, 5, 3);
        BlitSurfaces(destination.Surface(), source.Surface(), kBlitBilinearFiltering);
        // Upscaling 2 -> 5 steps by 0x4000 horizontally, 2 -> 3 by 0x8000 vertically.
        for (int y = 0; y < 3; ++y)
        {
            for (int x = 0; x < 5; ++x)
            {
                // Positions are 16.16 fixed point. At x = 4 the position is 0x10000, which is
                // column 1 with a fraction of 0; the right neighbour is clamped to the last
                // column, so the index stays inside the source.
                const uint32_t px = x * 0x4000u;
                const uint32_t py = y * 0x8000u;
                const int c0 = px >> 16, c1 = std::min(c0 + 1, 1);
                const int r0 = py >> 16, r1 = std::min(r0 + 1, 1);
                const uint32_t expected = ReferenceBilinear(
                    source.format, c.bits, c.interpolateAlpha, source.Get(r0 * 2 + c0), source.Get(r0 * 2 + c1),
                    source.Get(r1 * 2 + c0), source.Get(r1 * 2 + c1), px & 0xFFFF, py & 0xFFFF);
                EXPECT_EQ(expected, destination.Get(y * 5 + x)) << "format " << c.format << " at " << x << "," << y;
            }
        }
    }
}

TEST(BlitterFastPaths, Bilinear1555TakesAlphaFromUpperLeftPixel)
{
    StandardPixels source(kStandardARGB1555, 2, 1);
    source.Set(0, 0x0000);
    source.Set(1, 0xFFFF);
    StandardPixels destination(kStandardARGB1555, 3, 1);
    BlitSurfaces(destination.Surface(), source.Surface(), kBlitBilinearFiltering);
    EXPECT_EQ(0u, destination.Get(0));
    EXPECT_EQ(0x3DEFu, destination.Get(1)); // colour halfway, alpha of column 0
    // This pixel falls exactly on column 1, so it takes the alpha of that column.
    EXPECT_EQ(0xFFFFu, destination.Get(2));
}
} // namespace
