/*
 * Uploads textures to the GLES2 device on a real GL context, draws them and compares the pixels
 * read back with pixels worked out on the CPU. The usual path runs from PatternRGBA32 or
 * CompressedBlocks through Upload and DrawAndRead to ExpectPixelsNear. For compressed formats the
 * expectation is a CPU decode of the same blocks, and the captured log tells whether the device
 * had to decode them itself. The tests share one texture ID, so an upload has to come before each
 * draw that relies on it.
 */
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "LogCapture.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Image/ImageRef.h"
#include "Runtime/Graphics/Image/ImageSizes.h"
#include "Runtime/Graphics/Texture/CompressedImageDecoding.h"
#include "Runtime/Graphics/Texture/DXTDecoder.h"
#include "Runtime/Graphics/Texture/ETCDecoder.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Support/MesaDeviceFixture.h"

namespace
{
// The render target has this side too, so a texture covers it one texel per pixel. A DXT or ETC1
// image of this size has four blocks.
const int kUploadSide = 8;
typedef std::vector<uint8_t> Bytes;

// The device on a real Mesa context with an 8 x 8 target; texture kTexture is deleted afterwards.
class MesaTextureTest : public MesaDeviceFixture
{
protected:
    MesaTextureTest() : MesaDeviceFixture(kUploadSide) {}

    void SetUp() override
    {
        // A fatal failure in the base SetUp returns only from that call, so it is tested here
        // before the quad is built.
        MesaDeviceFixture::SetUp();
        if (!HasFatalFailure())
            quad = std::make_unique<TexturedQuad>();
    }
    void TearDown() override
    {
        // googletest runs TearDown even after SetUp has failed, so the device may be null here.
        // The texture and the quad go before the base fixture is torn down.
        if (device)
            device->DeleteTexture(kTexture);
        quad.reset();
        MesaDeviceFixture::TearDown();
    }

    // The texture drawn 1:1 and read back as RGBA32.
    Bytes DrawAndRead(bool mipMapped = false)
    {
        device->SetTextureParams(
            {.texture = kTexture, .filter = kTexFilterNearest, .wrap = kTexWrapClamp, .hasMipMaps = mipMapped});
        quad->Draw(*device);
        Bytes pixels(kUploadSide * kUploadSide * 4);
        EXPECT_TRUE(
            device->ReadbackImage(ImageRef(kTexFormatRGBA32, kUploadSide, kUploadSide, kUploadSide * 4, pixels.data()),
                                  {.width = kUploadSide, .height = kUploadSide}));
        return pixels;
    }

    // A new texture of one or more levels from the data.
    void Upload(const Bytes& data, int side, int format, int mipCount = 1, int baseMipLevel = 0)
    {
        // side is the size of the first level in data, even when baseMipLevel skips that level.
        // Levels follow one another, largest first.
        TextureUpload2DDesc upload;
        upload.texture = kTexture;
        upload.data = data.data();
        upload.dataSize = data.size();
        upload.width = side;
        upload.height = side;
        upload.format = static_cast<TextureFormat>(format);
        upload.mipCount = mipCount;
        upload.uploadFlags = 1;
        upload.baseMipLevel = baseMipLevel;
        device->UploadTexture2D(upload);
    }

    const TextureID kTexture = TextureID(900);
    std::unique_ptr<TexturedQuad> quad;
};

// Distinct values in every pixel and channel.
Bytes PatternRGBA32()
{
    // Nothing wraps in 8 bits: the colours peak at 229, 233 and 213, and alpha falls from 255 to
    // 59 at (7, 7).
    Bytes pixels(kUploadSide * kUploadSide * 4);
    for (int y = 0; y < kUploadSide; ++y)
    {
        for (int x = 0; x < kUploadSide; ++x)
        {
            uint8_t* p = &pixels[(y * kUploadSide + x) * 4];
            p[0] = static_cast<uint8_t>(x * 32 + 5);
            p[1] = static_cast<uint8_t>(y * 32 + 9);
            p[2] = static_cast<uint8_t>((x + y) * 15 + 3);
            p[3] = static_cast<uint8_t>(255 - x * y * 4);
        }
    }
    return pixels;
}

Bytes Convert(const Bytes& source, int fromFormat, int toFormat)
{
    Bytes out(static_cast<size_t>(CalculateImageSize(kUploadSide, kUploadSide, static_cast<TextureFormat>(toFormat))));
    BlitImage(ImageRef(static_cast<TextureFormat>(toFormat), kUploadSide, kUploadSide,
                       GetRowBytesFromWidthAndFormat(kUploadSide, static_cast<TextureFormat>(toFormat)), out.data()),
              ImageRef(static_cast<TextureFormat>(fromFormat), kUploadSide, kUploadSide,
                       GetRowBytesFromWidthAndFormat(kUploadSide, static_cast<TextureFormat>(fromFormat)),
                       const_cast<uint8_t*>(source.data())),
              0);
    return out;
}

// Deterministic block bytes: DXT colour endpoints ordered for the four-colour mode, ETC1 blocks
// in individual mode.
Bytes CompressedBlocks(int format)
{
    Bytes blocks(static_cast<size_t>(CalculateImageSize(kUploadSide, kUploadSide, static_cast<TextureFormat>(format))));
    uint32_t state = 12345;
    for (uint8_t& byte : blocks)
    {
        state = state * 1103515245u + 12345u;
        byte = static_cast<uint8_t>(state >> 16);
    }
    // PVRTC data also comes through here, in steps of 16. The endpoint ordering then merely
    // changes some bytes, which does not matter because the expected pixels are decoded from the
    // same result.
    const size_t blockBytes = format == kTexFormatDXT1 || format == kTexFormatETC_RGB4 ? 8 : 16;
    for (size_t block = 0; block < blocks.size(); block += blockBytes)
    {
        if (format == kTexFormatETC_RGB4)
        {
            // Bit 1 of byte 3 is the differential flag. With it set, random base colours could
            // overflow, which an ETC2 decoder takes as one of its extra modes.
            blocks[block + 3] &= ~0x02;
            continue;
        }
        // The colour half is the last 8 bytes, after the alpha half in DXT3 and DXT5. Endpoints
        // are little-endian RGB565, so the high bytes at 1 and 3 are compared first.
        uint8_t* colors = &blocks[block + blockBytes - 8];
        if (colors[1] < colors[3] || (colors[1] == colors[3] && colors[0] <= colors[2]))
        {
            std::swap(colors[0], colors[2]);
            std::swap(colors[1], colors[3]);
        }
        // A swap cannot order equal endpoints, so their top bits are forced apart: 0x1234 twice
        // becomes 0x9234 and 0x1234.
        if (colors[0] == colors[2] && colors[1] == colors[3])
            colors[1] |= 0x80, colors[3] &= 0x7F;
    }
    return blocks;
}

// ETC1 data goes through the ETC2 decoder, which reads individual-mode blocks the same way. EXPECT
// is used because ASSERT can only leave a void function.
Bytes DecodeOnCPU(int format, const Bytes& blocks)
{
    Bytes pixels(kUploadSide * kUploadSide * 4);
    if (format == kTexFormatETC_RGB4)
        EXPECT_TRUE(DecodeETC2RGB(pixels.data(), blocks.data(), blocks.size(), kUploadSide, kUploadSide));
    else
        EXPECT_TRUE(DecompressBlocks(static_cast<TextureFormat>(format), kUploadSide, kUploadSide, blocks.data(),
                                     blocks.size(), kUploadSide, kUploadSide, pixels.data()));
    return pixels;
}

void ExpectPixelsNear(const Bytes& expected, const Bytes& actual, int tolerance, int format)
{
    ASSERT_EQ(expected.size(), actual.size());
    // Only the largest difference is reported, so a wrong image gives one message and not one for
    // each of its bytes.
    int worst = 0;
    size_t worstAt = 0;
    for (size_t i = 0; i < expected.size(); ++i)
    {
        const int difference = std::abs(expected[i] - actual[i]);
        if (difference > worst)
            worst = difference, worstAt = i;
    }
    EXPECT_LE(worst, tolerance) << "format " << format << " byte " << worstAt << " expected "
                                << int(expected[worstAt]) << " read " << int(actual[worstAt]);
}

TEST_F(MesaTextureTest, EveryFormatReadsBackAsUploaded)
{
    struct Case
    {
        int format;
        int tolerance;  // GL widens narrow channels by repeating bits, the blitter by zeros
    };
    // A full 4-bit channel reads back as 255 from GL but as 240 from the blitter, hence 15. A full
    // 5-bit channel gives 255 against 248, hence 7.
    const Case uncompressed[] = {{kTexFormatAlpha8, 0},   {kTexFormatARGB4444, 15}, {kTexFormatRGB24, 0},
                                 {kTexFormatRGBA32, 0},   {kTexFormatARGB32, 0},    {kTexFormatRGB565, 7},
                                 {kTexFormatRGBA4444, 15}, {kTexFormatBGRA32, 0}};
    const Bytes pattern = PatternRGBA32();
    for (const Case& c : uncompressed)
    {
        const Bytes data = Convert(pattern, kTexFormatRGBA32, c.format);
        Upload(data, kUploadSide, c.format);
        // The expectation starts from the narrowed data, not from the pattern, so bits lost in the
        // first conversion do not count as errors.
        Bytes expected = Convert(data, c.format, kTexFormatRGBA32);
        if (c.format == kTexFormatAlpha8)
        {
            // GL samples an alpha-only texture with zero colour, so whatever the blitter puts in
            // the colour channels is dropped.
            for (size_t i = 0; i < expected.size(); i += 4)
                expected[i] = expected[i + 1] = expected[i + 2] = 0;
        }
        ExpectPixelsNear(expected, DrawAndRead(), c.tolerance, c.format);
    }
}

TEST_F(MesaTextureTest, CompressedFormatsReadBackAsTheirDecodedBlocks)
{
    // Taken by Mesa as they are, or decoded on the CPU when it lacks them.
    for (const int format : {kTexFormatDXT1, kTexFormatDXT3, kTexFormatDXT5, kTexFormatETC_RGB4})
    {
        const Bytes blocks = CompressedBlocks(format);
        LogCapture log;
        Upload(blocks, kUploadSide, format);
        // A format the context lacks must give exactly one warning, a supported one none. The
        // tolerance of 2 below lets GL and the CPU decoder round interpolated colours differently.
        EXPECT_EQ(GetGraphicsCaps().supportsTextureFormat[format] ? 0 : 1, log.Count("WARNING: ")) << format;
        ExpectPixelsNear(DecodeOnCPU(format, blocks), DrawAndRead(), 2, format);
    }
}

TEST_F(MesaTextureTest, FormatsWithoutADecoderBecomeTransparentBlack)
{
    ASSERT_FALSE(GetGraphicsCaps().supportsTextureFormat[kTexFormatATC_RGBA8]);
    // The blocks are non-zero, so the zeros read back cannot be the uploaded data.
    const Bytes blocks(static_cast<size_t>(CalculateImageSize(kUploadSide, kUploadSide, kTexFormatATC_RGBA8)), 0x77);
    LogCapture log;
    Upload(blocks, kUploadSide, kTexFormatATC_RGBA8);
    EXPECT_EQ(1, log.Count("WARNING: ATC texture format is not supported, decompressing texture\n"));
    EXPECT_EQ(Bytes(kUploadSide * kUploadSide * 4, 0), DrawAndRead());
}

TEST_F(MesaTextureTest, PVRTCUploadsAsItsDecodedPixels)
{
    ASSERT_FALSE(GetGraphicsCaps().supportsTextureFormat[kTexFormatPVRTC_RGBA4]);
    for (const int format : {int(kTexFormatPVRTC_RGBA4), int(kTexFormatPVRTC_RGB2)})
    {
        const Bytes blocks = CompressedBlocks(format);
        Bytes expected(kUploadSide * kUploadSide * 4);
        ASSERT_TRUE(DecodeCompressedImage(static_cast<TextureFormat>(format), kUploadSide, kUploadSide, blocks.data(),
                                          kUploadSide, kUploadSide, expected.data()));
        LogCapture log;
        Upload(blocks, kUploadSide, format);
        EXPECT_EQ(1, log.Count("WARNING: PVRTC texture format is not supported, decompressing texture\n"));
        ExpectPixelsNear(expected, DrawAndRead(), 1, format);
    }
}

TEST_F(MesaTextureTest, SkippedLevelsLeaveAMipMapCompleteTexture)
{
    // 16 x 16 with three levels, the first skipped: GL has 8 x 8 and 4 x 4 only. A maximum
    // level past them would leave the texture incomplete, and it would sample black.
    const int sizes[] = {16, 8, 4};
    Bytes chain;
    for (int level = 0; level < 3; ++level)
    {
        // The levels are flat with reds of 60, 120 and 180, so a single pixel tells which one was
        // drawn: 120 is the 8 x 8 level.
        const uint8_t value = static_cast<uint8_t>(60 * (level + 1));
        for (int i = 0; i < sizes[level] * sizes[level]; ++i)
            chain.insert(chain.end(), {value, 200, 30, 255});
    }
    Upload(chain, 16, kTexFormatRGBA32, 3, 1);
    const Bytes pixels = DrawAndRead(true);
    EXPECT_EQ((Bytes{120, 200, 30, 255}), Bytes(pixels.begin(), pixels.begin() + 4));
}

TEST_F(MesaTextureTest, CubeFacesUploadWithoutErrors)
{
    // Each face carries its own full chain: 16 + 4 + 1 pixels, or 84 bytes, and the six faces
    // follow one another.
    const size_t faceBytes = static_cast<size_t>(CalculateFullMipChainSize(4, 4, kTexFormatRGBA32));
    const Bytes faces(6 * faceBytes, 0x40);
    TextureUploadCubeDesc cube;
    cube.texture = kTexture;
    cube.data = faces.data();
    cube.dataSize = faces.size();
    cube.faceDataSize = faceBytes;
    cube.faceSize = 4;
    cube.format = kTexFormatRGBA32;
    cube.mipCount = CalculateMipCount(4, 4, 1);
    cube.uploadFlags = 1;
    device->UploadTextureCube(cube);
    // This looks at the binding the upload leaves behind, so nothing that binds another cube map
    // may come in between.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_CUBE_MAP, &bound);
    EXPECT_EQ(static_cast<GLint>(device->GetNativeTexture(kTexture)), bound);
}

TEST_F(MesaTextureTest, ReadBackFillsOtherFormatsAndRectangles)
{
    const Bytes pattern = PatternRGBA32();
    Upload(pattern, kUploadSide, kTexFormatRGBA32);
    const Bytes full = DrawAndRead();
    ASSERT_EQ(pattern, full);

    // Columns 2..5 of rows 1..3 into an RGB24 image 12 wide, at (3, 0).
    Bytes rgb(12 * 3 * 3, 0xEE);
    // The four columns land in 3..6 of each row, and the 0xEE fill shows writes outside them.
    // Pixel (3, 0) of the image must equal pattern pixel (2, 1).
    ASSERT_TRUE(device->ReadbackImage(ImageRef(kTexFormatRGB24, 12, 3, 36, rgb.data()),
                                      {.x = 2, .y = 1, .width = 4, .height = 3, .destX = 3}));
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 12; ++column)
        {
            const uint8_t* got = &rgb[(row * 12 + column) * 3];
            if (column < 3 || column >= 7)
            {
                EXPECT_EQ((Bytes{0xEE, 0xEE, 0xEE}), Bytes(got, got + 3)) << row << "," << column;
                continue;
            }
            const uint8_t* want = &pattern[((row + 1) * kUploadSide + column - 3 + 2) * 4];
            EXPECT_EQ(Bytes(want, want + 3), Bytes(got, got + 3)) << row << "," << column;
        }
    }

    Bytes alpha(kUploadSide * kUploadSide);
    ASSERT_TRUE(device->ReadbackImage(ImageRef(kTexFormatAlpha8, kUploadSide, kUploadSide, kUploadSide, alpha.data()),
                                      {.width = kUploadSide, .height = kUploadSide}));
    for (int i = 0; i < kUploadSide * kUploadSide; ++i)
        EXPECT_EQ(pattern[i * 4 + 3], alpha[i]) << i;

    LogCapture log;
    // Eight columns starting at column 1 would end past the 8-wide image, so the read must be
    // refused.
    EXPECT_FALSE(
        device->ReadbackImage(ImageRef(kTexFormatRGBA32, kUploadSide, kUploadSide, kUploadSide * 4, alpha.data()),
                              {.width = kUploadSide, .height = 1, .destX = 1}));
}
}
