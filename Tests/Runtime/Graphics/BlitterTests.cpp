/*
 * These tests pin down how BlitSurfaces converts, crops and scales pixels, using surfaces of a few
 * pixels whose exact output bytes are written out. A typical test builds a source and a
 * destination with TestPixels, blits with one of the scaling modes and compares the destination's
 * bytes. Surfaces with a standard format or a custom pitch are built by hand over a vector that
 * the test owns. LogCapture covers the cases where the blit has to report an unsupported float
 * conversion, or has to stay silent.
 */
#include <gtest/gtest.h>

#include <vector>

#include "LogCapture.h"
#include "Runtime/Graphics/Image/Blitter.h"
#include "SurfaceTestUtilities.h"

namespace
{
// The returned surface writes into the caller's vector, which is sized here for tightly packed
// rows. The vector must outlive the surface and must not be resized while the surface is in use.
BlitSurface StandardSurface(StandardPixelFormat position, int width, int height, std::vector<uint8_t>& bytes)
{
    const PixelFormat& format = GetStandardPixelFormat(position);
    bytes.resize(static_cast<size_t>(width) * height * BytesPerPixel(format));
    BlitSurface surface;
    InitBlitSurface(surface, width, height, width * BytesPerPixel(format), format, bytes.data());
    return surface;
}

struct ConversionCase
{
    const char* name;
    int sourceFormat;
    std::vector<uint8_t> source;
    int destinationFormat;
    std::vector<uint8_t> expected;
};

TEST(Blitter, ConvertsOnePixelByTheTopBitRule)
{
    // Narrow channels are shifted up without repeating their bits, so a full 5-bit red becomes 31
    // * 8 = 248 and a full 4-bit channel 240, not 255. Going down, the low bits are dropped: 0xFF,
    // 0x87, 0x0F become 31, 33 and 1, which pack to 0xFC21. A source without alpha counts as
    // opaque, and Alpha8 supplies zero for the colours.
    const ConversionCase cases[] = {
        {"565 red to RGBA32", kTexFormatRGB565, Words16({0xF800}), kTexFormatRGBA32, {0xF8, 0x00, 0x00, 0xFF}},
        {"4444 white to RGBA32 keeps 240", kTexFormatARGB4444, Words16({0xFFFF}), kTexFormatRGBA32, {0xF0, 0xF0, 0xF0, 0xF0}},
        {"RGB24 to Alpha8 fills alpha", kTexFormatRGB24, {0x12, 0x34, 0x56}, kTexFormatAlpha8, {0xFF}},
        {"RGBA32 to Alpha8 keeps alpha", kTexFormatRGBA32, {0xFF, 0xFF, 0xFF, 0x80}, kTexFormatAlpha8, {0x80}},
        {"Alpha8 to RGBA32", kTexFormatAlpha8, {0x80}, kTexFormatRGBA32, {0x00, 0x00, 0x00, 0x80}},
        {"RGBA32 to ARGB32 reorders", kTexFormatRGBA32, {1, 2, 3, 4}, kTexFormatARGB32, {4, 1, 2, 3}},
        {"RGB24 to BGRA32", kTexFormatRGB24, {1, 2, 3}, kTexFormatBGRA32, {3, 2, 1, 0xFF}},
        {"RGBA32 to RGB565 truncates", kTexFormatRGBA32, {0xFF, 0x87, 0x0F, 0}, kTexFormatRGB565, Words16({0xFC21})},
        {"RGBA4444 to RGBA32", kTexFormatRGBA4444, Words16({0x1234}), kTexFormatRGBA32, {0x10, 0x20, 0x30, 0x40}},
    };
    for (const ConversionCase& c : cases)
    {
        TestPixels source(1, 1, c.sourceFormat, c.source);
        TestPixels destination(1, 1, c.destinationFormat);
        BlitSurfaces(destination.Surface(), source.Surface(), kBlitNoScaling);
        EXPECT_EQ(c.expected, destination.bytes) << c.name;
    }
}

TEST(Blitter, IntensityDestinationUsesLuminanceTable)
{
    std::vector<uint8_t> grey;
    const BlitSurface intensity = StandardSurface(kStandardI8, 1, 1, grey);

    // White gives 254 because each weighted channel is truncated before the sum: 76 + 149 + 29.
    TestPixels white(1, 1, kTexFormatRGBA32, {0xFF, 0xFF, 0xFF, 0xFF});
    BlitSurfaces(intensity, white.Surface(), kBlitNoScaling);
    EXPECT_EQ(254, grey[0]);

    // Red arrives as 248 after the 565 expansion, so the luminance is taken from the expanded
    // value and not from 255.
    TestPixels red(1, 1, kTexFormatRGB565, Words16({0xF800}));
    BlitSurfaces(intensity, red.Surface(), kBlitNoScaling);
    EXPECT_EQ(74, grey[0]); // trunc(248 * 0.299)
}

TEST(Blitter, UnscaledBlitCoversCommonTopLeftArea)
{
    // The common area is 2 x 1, so only the first two pixels of the source's first row arrive;
    // nothing is squeezed to fit.
    TestPixels source(3, 2, kTexFormatRGBA32, Words32({1, 2, 3, 4, 5, 6}));
    TestPixels destination(2, 1, kTexFormatRGBA32);
    BlitSurfaces(destination.Surface(), source.Surface(), kBlitNoScaling);
    EXPECT_EQ(Words32({1, 2}), destination.bytes);

    // Here the destination is the larger one. The 9s mark pixels outside the common 2 x 2 area and
    // have to survive, while opaque red is converted to 0xF800 inside it.
    TestPixels wide(4, 3, kTexFormatRGB565, Words16({9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}));
    TestPixels small(2, 2, kTexFormatRGBA32, Words32({0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF}));
    BlitSurfaces(wide.Surface(), small.Surface(), kBlitNoScaling);
    EXPECT_EQ(Words16({0xF800, 0xF800, 9, 9, 0xF800, 0xF800, 9, 9, 9, 9, 9, 9}), wide.bytes);
}

TEST(Blitter, PointSamplingPicksSourceUnderPixelCentre)
{
    // Destination centres 0.5 and 1.5 are scaled by 4 / 2 to 1.0 and 3.0, which selects source
    // pixels 1 and 3.
    TestPixels four(4, 1, kTexFormatRGBA32, Words32({10, 11, 12, 13}));
    TestPixels two(2, 1, kTexFormatRGBA32);
    BlitSurfaces(two.Surface(), four.Surface(), kBlitPointSampling);
    EXPECT_EQ(Words32({11, 13}), two.bytes);

    // Enlarging puts the centres at 0.25, 0.75, 1.25 and 1.75, so each source pixel appears twice.
    // The earlier source is reused as the destination and its old values are overwritten.
    TestPixels twoSource(2, 1, kTexFormatRGBA32, Words32({20, 21}));
    BlitSurfaces(four.Surface(), twoSource.Surface(), kBlitPointSampling);
    EXPECT_EQ(Words32({20, 20, 21, 21}), four.bytes);

    // The same rule applies vertically, and together with a format conversion: rows 1 and 3 are
    // picked and their alpha is dropped.
    TestPixels tall(1, 4, kTexFormatRGBA32, Words32({0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004}));
    TestPixels converted(1, 2, kTexFormatRGB24);
    BlitSurfaces(converted.Surface(), tall.Surface(), kBlitPointSampling);
    EXPECT_EQ((std::vector<uint8_t>{2, 0, 0, 4, 0, 0}), converted.bytes);
}

TEST(Blitter, BilinearUpscaleHitsFirstAndLastSourcePixels)
{
    // When enlarging, the outer destination pixels land exactly on the outer source pixels. The
    // step is (2 - 1) / (3 - 1) = 0.5, so the middle pixel is 127.5, truncated to 0x7F.
    TestPixels source(2, 1, kTexFormatRGBA32, Words32({0x00000000, 0xFFFFFFFF}));
    TestPixels destination(3, 1, kTexFormatRGBA32);
    BlitSurfaces(destination.Surface(), source.Surface(), kBlitBilinearFiltering);
    EXPECT_EQ(Words32({0x00000000, 0x7F7F7F7F, 0xFFFFFFFF}), destination.bytes);

    // A single-channel column checks the same mapping along the vertical axis.
    TestPixels column(1, 2, kTexFormatAlpha8, {0x00, 0xFF});
    TestPixels taller(1, 3, kTexFormatAlpha8);
    BlitSurfaces(taller.Surface(), column.Surface(), kBlitBilinearFiltering);
    EXPECT_EQ((std::vector<uint8_t>{0x00, 0x7F, 0xFF}), taller.bytes);
}

TEST(Blitter, BilinearDownscaleAveragesPairs)
{
    // When shrinking by two, each result is the mean of its own pair: (0 + 100) / 2 = 50 = 0x32
    // and (200 + 50) / 2 = 125 = 0x7D. Mapping end to end as in the enlarging case would return
    // the outer pixels instead.
    TestPixels source(4, 1, kTexFormatRGBA32, Words32({0x00000000, 0x64646464, 0xC8C8C8C8, 0x32323232}));
    TestPixels destination(2, 1, kTexFormatRGBA32);
    BlitSurfaces(destination.Surface(), source.Surface(), kBlitBilinearFiltering);
    EXPECT_EQ(Words32({0x32323232, 0x7D7D7D7D}), destination.bytes);

    // Both axes are halved at once, so all four pixels count equally: (0 + 100 + 200 + 40) / 4 =
    // 85.
    TestPixels square(2, 2, kTexFormatRGB24, {0, 0, 0, 100, 100, 100, 200, 200, 200, 40, 40, 40});
    TestPixels single(1, 1, kTexFormatRGB24);
    BlitSurfaces(single.Surface(), square.Surface(), kBlitBilinearFiltering);
    EXPECT_EQ((std::vector<uint8_t>{85, 85, 85}), single.bytes);
}

TEST(Blitter, BilinearBetweenDifferentFormatsPointSamples)
{
    // No blended values may appear, only whole source pixels with their bytes reordered from RGBA
    // to ARGB. The middle centre falls on the border between the pixels, 1.5 * 2 / 3 = 1, and the
    // expected result there is the left one.
    TestPixels source(2, 1, kTexFormatRGBA32, Words32({0x04030201, 0x08070605}));
    TestPixels destination(3, 1, kTexFormatARGB32);
    BlitSurfaces(destination.Surface(), source.Surface(), kBlitBilinearFiltering);
    EXPECT_EQ(Words32({0x03020104, 0x03020104, 0x07060508}), destination.bytes);
}

TEST(Blitter, FloatFormatsOnlyCopyAtEqualShape)
{
    std::vector<uint8_t> pixels(2 * 16, 0x11);
    TestPixels floats(2, 1, kTexFormatRGBAFloat, pixels);
    TestPixels wider(3, 1, kTexFormatRGBAFloat);
    {
        // The inner scope ends this capture before the later one starts, so the message logged
        // here cannot satisfy the second check.
        LogCapture capture;
        BlitSurfaces(wider.Surface(), floats.Surface(), kBlitBilinearFiltering);
        EXPECT_TRUE(capture.Contains("Float blitting is not supported in the standalone player"));
    }
    EXPECT_EQ(std::vector<uint8_t>(3 * 16, 0), wider.bytes);

    // With equal format and size the bytes are copied, even though bilinear filtering is
    // requested.
    TestPixels same(2, 1, kTexFormatRGBAFloat);
    BlitSurfaces(same.Surface(), floats.Surface(), kBlitBilinearFiltering);
    EXPECT_EQ(pixels, same.bytes);

    // Equal size is not enough: a change of format is refused as well, and the destination keeps
    // its zeros.
    TestPixels converted(2, 1, kTexFormatRGBA32);
    LogCapture capture;
    BlitSurfaces(converted.Surface(), floats.Surface(), kBlitNoScaling);
    EXPECT_TRUE(capture.Contains("Float blitting is not supported"));
    EXPECT_EQ(std::vector<uint8_t>(8, 0), converted.bytes);
}

TEST(Blitter, EmptySurfacesAreIgnored)
{
    TestPixels source(2, 2, kTexFormatRGBA32, Words32({1, 2, 3, 4}));
    TestPixels destination(2, 2, kTexFormatRGBA32);
    // The descriptor is a copy that still refers to the destination's pixels, so a blit that
    // ignored the zero height could show up in the bytes checked below.
    BlitSurface empty = destination.Surface();
    empty.height = 0;
    LogCapture capture;
    BlitSurfaces(empty, source.Surface(), kBlitBilinearFiltering);
    // The descriptor is restored first, so that the null pointer is the only thing that makes this
    // surface empty.
    empty = destination.Surface();
    empty.pixels = nullptr;
    BlitSurfaces(empty, source.Surface(), kBlitNoScaling);
    EXPECT_EQ(std::vector<uint8_t>(16, 0), destination.bytes);
    EXPECT_TRUE(capture.Text().empty());
}

TEST(Blitter, PitchIsHonouredOnBothSides)
{
    // Source rows of 2 pixels padded to 12 bytes.
    std::vector<uint8_t> padded = Words32({1, 2, 0xEE, 3, 4, 0xEE});
    PixelFormat format;
    PixelFormatForTextureFormat(format, kTexFormatRGBA32);
    // Each row holds 8 bytes of pixels and 4 of padding. If the pitch were taken as width * 4, the
    // 0xEE word would appear as the first pixel of the second row.
    BlitSurface source;
    InitBlitSurface(source, 2, 2, 12, format, padded.data());
    TestPixels destination(2, 2, kTexFormatRGBA32);
    BlitSurfaces(destination.Surface(), source, kBlitNoScaling);
    EXPECT_EQ(Words32({1, 2, 3, 4}), destination.bytes);

    // The scaling path steps through source rows separately from the plain copy, so it is checked
    // with the same padded source.
    TestPixels scaled(4, 4, kTexFormatRGBA32);
    BlitSurfaces(scaled.Surface(), source, kBlitPointSampling);
    EXPECT_EQ(Words32({1, 1, 2, 2, 1, 1, 2, 2, 3, 3, 4, 4, 3, 3, 4, 4}), scaled.bytes);
}
} // namespace
