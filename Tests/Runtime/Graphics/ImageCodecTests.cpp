/*
 * Checks PNG and JPEG decoding, PNG encoding and the loader that picks between the decoders. Most
 * input files are built in memory, decoded into an ImageBuffer through an ImageBufferDecodeTarget,
 * and compared pixel by pixel as raw bytes. Image row 0 is the bottom of the picture while the
 * files store the top row first, so a file's row y is looked up at height - 1 - y. PNG files
 * decode to ARGB32, with alpha as the first byte, and JPEG files to RGB24. When loading fails, the
 * result is false, a message is logged and the buffer holds a placeholder image.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "ImageFixtures.h"
#include "LogCapture.h"
#include "Runtime/Graphics/Image/ImageBuffer.h"
#include "Runtime/Graphics/Image/ImageDecoding.h"
#include "Runtime/Graphics/Image/PNGEncoding.h"
#include "SurfaceTestUtilities.h"

namespace
{
typedef std::vector<uint8_t> Bytes;

// Returns one pixel in memory order, so an ARGB32 pixel reads as alpha, red, green, blue. Nothing
// is range checked: x and y must lie inside an image that has data.
Bytes PixelBytes(const ImageRef& image, int x, int y)
{
    const int bytes = TextureFormatBytesPerPixel(image.GetFormat());
    const uint8_t* at = image.GetRowPtr(y) + x * bytes;
    return Bytes(at, at + bytes);
}

Bytes ToVector(const dynamic_array<uint8_t>& array)
{
    return Bytes(array.begin(), array.end());
}

// Decodes through the loader into a fresh buffer.
struct Loaded
{
    // The target is needed just for the call; the pixels end up in the member buffer and stay
    // readable after the constructor returns.
    explicit Loaded(const Bytes& file)
    {
        ImageBufferDecodeTarget target(buffer);
        result = LoadImageFromMemory(target, file.data(), file.size());
    }
    ImageBuffer buffer;
    bool result;
};

// Format and size are asserted before any pixel is read, which keeps PixelBytes inside the 8 x 8
// image. A failed ASSERT leaves this helper alone, so the calling test carries on.
void ExpectPlaceholder(const ImageRef& image)
{
    ASSERT_EQ(kTexFormatRGB24, image.GetFormat());
    ASSERT_EQ(8, image.GetWidth());
    ASSERT_EQ(8, image.GetHeight());
    const Bytes white = {255, 255, 255}, red = {255, 0, 0};
    EXPECT_EQ(red, PixelBytes(image, 3, 0));
    EXPECT_EQ(white, PixelBytes(image, 0, 0));
    EXPECT_EQ(white, PixelBytes(image, 3, 2));
    EXPECT_EQ(red, PixelBytes(image, 1, 5));
    EXPECT_EQ(red, PixelBytes(image, 5, 7));
    EXPECT_EQ(white, PixelBytes(image, 7, 7));
}

TEST(PNGCodec, RoundTripKeepsPixelsAndRowOrder)
{
    // The word 0x40302010 has four different bytes, so a swapped channel cannot go unnoticed, and
    // the two rows differ, so a missing flip cannot either.
    TestPixels source(3, 2, kTexFormatRGBA32, Words32({0xFF0000FF, 0x80FF0000, 0x00000000, 0xFFFFFFFF, 0x40302010, 0xFF00FF00}));
    dynamic_array<uint8_t> png;
    ASSERT_TRUE(EncodeImageToPNG(source.Image(), png));

    ImageBuffer decoded;
    ImageBufferDecodeTarget target(decoded);
    ASSERT_TRUE(DecodePNGIntoImage(target, png.data(), png.size()));
    ASSERT_EQ(kTexFormatARGB32, decoded.GetFormat());
    TestPixels back(3, 2, kTexFormatRGBA32);
    // The decoder produces ARGB32, so the pixels are converted back to the source's RGBA32 before
    // the bytes are compared.
    BlitImage(back.Image(), decoded, 0);
    EXPECT_EQ(source.bytes, back.bytes);
}

TEST(PNGCodec, EncoderChoosesColourTypeAndWritesLastRowFirst)
{
    struct Case
    {
        int format;
        int colorType;
        Bytes firstRow; // the image's last row, all zero bytes
        Bytes secondRow; // the image's row 0, all bytes 0xFF
    };
    // PNG colour type 2 is RGB and 6 is RGBA. A full RGB565 pixel is written as 248, 252, 248
    // because its 5 and 6 bits are shifted up with zeros below them: 31 * 8 and 63 * 4. Alpha8 has
    // no colour of its own and is written as black with alpha.
    const Case cases[] = {{kTexFormatRGB565, 2, {0, 0, 0, 255}, {248, 252, 248, 255}},
                          {kTexFormatRGB24, 2, {0, 0, 0, 255}, {255, 255, 255, 255}},
                          {kTexFormatAlpha8, 6, {0, 0, 0, 0}, {0, 0, 0, 255}},
                          {kTexFormatBGRA32, 6, {0, 0, 0, 0}, {255, 255, 255, 255}}};
    for (const Case& c : cases)
    {
        TestPixels source(1, 2, c.format);
        // The image is one pixel wide, so filling one pixel's bytes fills row 0, which must come
        // out as the second row of the file.
        std::fill(source.bytes.begin(), source.bytes.begin() + TextureFormatBytesPerPixel(static_cast<TextureFormat>(c.format)), 0xFF);
        dynamic_array<uint8_t> png;
        ASSERT_TRUE(EncodeImageToPNG(source.Image(), png));
        // Byte 25 is the colour type: 8 signature bytes, 4 of chunk length, 4 of chunk type, 4
        // each for width and height, and 1 for the bit depth come before it.
        EXPECT_EQ(c.colorType, png[25]) << c.format;

        int width, height;
        Bytes rgba;
        ASSERT_TRUE(ReadPNGAsRGBA(ToVector(png), width, height, rgba));
        EXPECT_EQ(c.firstRow, Bytes(rgba.begin(), rgba.begin() + 4)) << c.format;
        EXPECT_EQ(c.secondRow, Bytes(rgba.begin() + 4, rgba.end())) << c.format;
    }
}

TEST(PNGCodec, EncodingFailsForImagesWithoutConvertiblePixels)
{
    uint8_t pixels[64] = {};
    for (int format : {int(kTexFormatDXT1), int(kTexFormatRGBAFloat)})
    {
        dynamic_array<uint8_t> png;
        // The capture has to exist before the call whose message it is meant to hold. A fresh one
        // for each format keeps the first message from satisfying the second check.
        LogCapture capture;
        EXPECT_FALSE(EncodeImageToPNG(ImageRef(static_cast<TextureFormat>(format), 2, 2, 32, pixels), png)) << format;
        EXPECT_TRUE(png.empty());
        EXPECT_TRUE(capture.Contains("Could not encode PNG image")) << format;
    }
}

TEST(PNGCodec, EncodesToFile)
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "tamso-graphics-encode-test.png";
    TestPixels source(2, 2, kTexFormatRGB24, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    ASSERT_TRUE(EncodeImageToPNGFile(source.Image(), path.string()));
    std::ifstream in(path, std::ios::binary);
    const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    Loaded loaded(file);
    ASSERT_TRUE(loaded.result);
    // Pixel (1, 1) is the fourth of the source, 10, 11, 12. Encoding and decoding each flip the
    // rows, so it returns to its place, now with an opaque alpha byte in front.
    EXPECT_EQ((Bytes{255, 10, 11, 12}), PixelBytes(loaded.buffer, 1, 1));
}

TEST(PNGCodec, PaletteWithTransparencyGetsAlpha)
{
    // The palette has two entries, red and blue, but tRNS covers just the first. PNG treats
    // palette entries beyond the end of tRNS as opaque, so index 1 gets alpha 255.
    const Bytes file = PNGBuilder(2, 1, 8, 3)
                           .Chunk("PLTE", {255, 0, 0, 0, 0, 255})
                           .Chunk("tRNS", {0x40})
                           .Rows({{0, 1}})
                           .End();
    Loaded loaded(file);
    ASSERT_TRUE(loaded.result);
    EXPECT_EQ(kTexFormatARGB32, loaded.buffer.GetFormat());
    EXPECT_EQ((Bytes{0x40, 255, 0, 0}), PixelBytes(loaded.buffer, 0, 0));
    EXPECT_EQ((Bytes{255, 0, 0, 255}), PixelBytes(loaded.buffer, 1, 0));
}

TEST(PNGCodec, GreyLowBitDepthAndSixteenBitSamplesBecomeARGB)
{
    // The byte packs four 2-bit samples, 0, 1, 2 and 3 from the high bits down. They spread over
    // the 8-bit range in steps of 0x55, so 1 becomes 0x55 and 3 becomes 255.
    const Bytes grey = PNGBuilder(4, 1, 2, 0).Rows({{0b00011011}}).End();
    Loaded greyLoaded(grey);
    ASSERT_TRUE(greyLoaded.result);
    EXPECT_EQ((Bytes{255, 0, 0, 0}), PixelBytes(greyLoaded.buffer, 0, 0));
    EXPECT_EQ((Bytes{255, 0x55, 0x55, 0x55}), PixelBytes(greyLoaded.buffer, 1, 0));
    EXPECT_EQ((Bytes{255, 255, 255, 255}), PixelBytes(greyLoaded.buffer, 3, 0));

    const Bytes deep = PNGBuilder(1, 2, 16, 6).Rows({{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0}, {0, 0, 0, 0, 0, 0, 0, 0}}).End();
    // The buffer already has the size and format the decoder wants, so decoding must reuse its
    // block.
    ImageBuffer buffer(1, 2, kTexFormatARGB32);
    uint8_t* const block = buffer.GetImageData();
    ImageBufferDecodeTarget target(buffer);
    ASSERT_TRUE(DecodePNGIntoImage(target, deep.data(), deep.size()));
    EXPECT_EQ(block, buffer.GetImageData());
    // Each 16-bit sample comes out as its high byte: 0x1234 gives 0x12 and the alpha 0xDEF0 gives
    // 0xDE.
    EXPECT_EQ((Bytes{0xDE, 0x12, 0x56, 0x9A}), PixelBytes(buffer, 0, 1)); // the file's first row is the top
}

TEST(PNGCodec, GammaChunkCorrectsForScreenGamma)
{
    const Bytes plain = PNGBuilder(1, 1, 8, 0).Rows({{128}}).End();
    // gAMA holds the file gamma times 100000 as a big-endian number; 0xB18F is 45455, or about 1 /
    // 2.2. The same grey of 128 must come out darker than in the file without the chunk, and the
    // accepted range leaves room for rounding.
    const Bytes withGamma = PNGBuilder(1, 1, 8, 0).Chunk("gAMA", {0, 0, 0xB1, 0x8F}).Rows({{128}}).End();
    EXPECT_EQ((Bytes{255, 128, 128, 128}), PixelBytes(Loaded(plain).buffer, 0, 0));
    const Bytes corrected = PixelBytes(Loaded(withGamma).buffer, 0, 0);
    EXPECT_GE(corrected[1], 118);
    EXPECT_LE(corrected[1], 121);
}

TEST(PNGCodec, InterlacedFilesDecodeEveryPass)
{
    // Adam7 repeats an 8 x 8 pattern, so 9 x 9 also reaches into the next tile in both directions,
    // and none of the seven passes is empty.
    Bytes rgba(9 * 9 * 4);
    for (size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = static_cast<uint8_t>(i * 7);
    Loaded loaded(EncodeInterlacedTestPNG(9, 9, rgba));
    ASSERT_TRUE(loaded.result);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
        {
            const uint8_t* in = rgba.data() + (y * 9 + x) * 4;
            EXPECT_EQ((Bytes{in[3], in[0], in[1], in[2]}), PixelBytes(loaded.buffer, x, 8 - y));
        }
}

TEST(PNGCodec, DamagedFilesAreRefusedWithAnError)
{
    const Bytes good = PNGBuilder(2, 2, 8, 2).Rows({{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}}).End();
    Bytes badCrc = good;
    // IHDR's 13 data bytes take positions 16 to 28 and its checksum 29 to 32, so this flips a
    // checksum byte and leaves the header fields intact.
    badCrc[30] ^= 0xFF; // inside IHDR
    // The last 20 bytes are the 12-byte IEND chunk, the IDAT checksum and the final 4 bytes of
    // compressed data, so the zlib stream itself is cut short.
    Bytes truncated(good.begin(), good.begin() + good.size() - 20);
    // The row has the right 20000 * 3 = 60000 bytes, so the width is the one thing to refuse here.
    // That is why the check below also accepts the range message.
    const Bytes huge = PNGBuilder(20000, 1, 8, 2).Rows({Bytes(60000, 0)}).End();
    const Bytes noData = PNGBuilder(2, 2, 8, 2).End();

    const Bytes* const files[] = {&badCrc, &truncated, &huge, &noData};
    for (const Bytes* file : files)
    {
        LogCapture capture;
        Loaded loaded(*file);
        EXPECT_FALSE(loaded.result);
        ExpectPlaceholder(loaded.buffer);
        EXPECT_TRUE(capture.Contains("Could not decode PNG image") || capture.Contains("out of range width / height"))
            << capture.Text();
        EXPECT_TRUE(capture.Contains("using the placeholder image"));
    }
}

TEST(JPEGCodec, GreyBecomesRGB24)
{
    Loaded loaded(EncodeTestJPEG(1, 1, 1, {77}));
    ASSERT_TRUE(loaded.result);
    EXPECT_EQ(kTexFormatRGB24, loaded.buffer.GetFormat());
    EXPECT_EQ((Bytes{77, 77, 77}), PixelBytes(loaded.buffer, 0, 0));
}

TEST(JPEGCodec, ColoursStayInPlaceWithTopRowLast)
{
    // 16 x 16: top half red, bottom half blue.
    Bytes rgb(16 * 16 * 3);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            uint8_t* p = rgb.data() + (y * 16 + x) * 3;
            p[0] = y < 8 ? 255 : 0;
            p[1] = 0;
            p[2] = y < 8 ? 0 : 255;
        }
    Loaded loaded(EncodeTestJPEG(16, 16, 3, rgb));
    ASSERT_TRUE(loaded.result);
    // Image rows 13 and 2 are file rows 2 and 13, well away from the colour edge at row 8. JPEG is
    // lossy, so the channels are compared with limits instead of exact values.
    const Bytes top = PixelBytes(loaded.buffer, 4, 13);
    const Bytes bottom = PixelBytes(loaded.buffer, 4, 2);
    EXPECT_GT(top[0], 240);
    EXPECT_LT(top[1], 16);
    EXPECT_LT(top[2], 16);
    EXPECT_LT(bottom[0], 16);
    EXPECT_GT(bottom[2], 240);
}

TEST(JPEGCodec, FourComponentFilesFallThroughToThePlaceholder)
{
    LogCapture capture;
    // Four components are encoded as CMYK. The JPEG message must still be in the log after the
    // loader has gone on to the placeholder.
    Loaded loaded(EncodeTestJPEG(8, 8, 4, Bytes(8 * 8 * 4, 100)));
    EXPECT_FALSE(loaded.result);
    ExpectPlaceholder(loaded.buffer);
    EXPECT_TRUE(capture.Contains("4 colour components are not supported"));
}

TEST(JPEGCodec, TruncatedFilesDecodePartiallyAndDamagedOnesAreRefused)
{
    // Busy pixels compress badly, which leaves a long scan to cut in the middle.
    Bytes noise(32 * 32 * 3);
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<uint8_t>(i * 37 + (i >> 5) * 11);
    const Bytes file = EncodeTestJPEG(32, 32, 3, noise);
    // The search starts after the two-byte start-of-image marker and stops at 0xFF 0xDA, the start
    // of scan. If no marker is found, scanStart ends at the last byte and the ASSERT below fails.
    size_t scanStart = 2;
    while (scanStart + 1 < file.size() && !(file[scanStart] == 0xFF && file[scanStart + 1] == 0xDA))
        ++scanStart;
    ASSERT_LT(scanStart + 100, file.size());
    {
        LogCapture capture;
        // The cut falls halfway through the scan data. libjpeg treats a premature end as a warning
        // and fills in the rest, so loading succeeds at full size and only the log tells of the
        // loss.
        Loaded truncated(Bytes(file.begin(), file.begin() + (scanStart + file.size()) / 2));
        EXPECT_TRUE(truncated.result) << capture.Text();
        EXPECT_EQ(32, truncated.buffer.GetWidth());
        EXPECT_TRUE(capture.Contains("JPEG decoding: Premature end of JPEG file"));
    }
    Bytes damaged(file.begin(), file.begin() + scanStart);
    // libjpeg writes the JFIF marker 0xFF 0xE0 here. The flip turns it into 0xC0, a baseline frame
    // header, so the JFIF bytes are parsed as frame data and refused. Unlike missing scan data,
    // this is a fatal error.
    damaged[3] ^= 0x20; // the first marker after the start of image
    LogCapture capture;
    Loaded loaded(damaged);
    EXPECT_FALSE(loaded.result);
    ExpectPlaceholder(loaded.buffer);
    EXPECT_TRUE(capture.Contains("Could not decode JPEG image"));
}

TEST(ImageLoading, GarbageGivesPlaceholderAndReportsFailure)
{
    // The inputs are shorter than a PNG signature, long but without a signature, and empty; for
    // the empty vector, data() may be null and the size is 0.
    for (const Bytes& garbage : {Bytes{1, 2, 3}, Bytes(100, 0x5A), Bytes{}})
    {
        LogCapture capture;
        Loaded loaded(garbage);
        EXPECT_FALSE(loaded.result);
        ExpectPlaceholder(loaded.buffer);
        EXPECT_TRUE(capture.Contains(
            "Could not load image: the data is neither a decodable JPEG nor PNG; using the placeholder image"));
    }
}
} // namespace
