#include <vector>

#include "GfxDeviceTestFixture.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/GfxDevice/GLES20/TextureFormatsGLES20.h"
#include "Runtime/Graphics/Image/ImageRef.h"
#include "Runtime/Graphics/Image/ImageSizes.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "TexturePixelCapture.h"

namespace
{
class TextureUploadTests : public RecordedDeviceTest
{
protected:
    TextureUploadTests()
    {
        caps().maxTextureSize = 2048;
        caps().hasMipMaxLevel = true;
        caps().isAdrenoGPU = false;
        for (bool& supported : caps().supportsTextureFormat)
            supported = false;
        for (int format : {1, 2, 3, 4, 7, 13})
            caps().supportsTextureFormat[format] = true;
    }
    ~TextureUploadTests() override { device->DeleteTexture(kTexture); }

    void Upload(int format, int width, int height, int mipCount, int skip, const std::vector<uint8_t>& data,
                int colorSpace = 0)
    {
        TextureUpload2DDesc upload;
        upload.texture = kTexture;
        upload.data = data.empty() ? nullptr : data.data();
        upload.dataSize = data.size();
        upload.width = width;
        upload.height = height;
        upload.format = static_cast<TextureFormat>(format);
        upload.mipCount = mipCount;
        upload.uploadFlags = 1;
        upload.baseMipLevel = skip;
        upload.colorSpace = colorSpace;
        device->UploadTexture2D(upload);
    }

    std::vector<std::string> ImageCalls() const
    {
        std::vector<std::string> result = gl.CallsStartingWith("glTexImage2D");
        for (const std::string& call : gl.CallsStartingWith("glCompressedTexImage2D"))
            result.push_back(call);
        return result;
    }

    static std::string TexImage(int level, int internal, int size, int format, int type)
    {
        return Call("glTexImage2D", GL_TEXTURE_2D, level, internal, size, size, 0, format, type, "ptr");
    }

    const TextureID kTexture = TextureID(40);
};

TEST_F(TextureUploadTests, LevelsAboveTheSizeLimitAreDroppedAndTheRestMoveDown)
{
    Upload(kTexFormatRGBA32, 4096, 4096, 13, 0, {});
    const std::vector<std::string> images = gl.CallsStartingWith("glTexImage2D");
    ASSERT_EQ(12u, images.size());
    for (int level = 0; level < 12; ++level)
        EXPECT_EQ(Call("glTexImage2D", GL_TEXTURE_2D, level, GL_RGBA, 2048 >> level, 2048 >> level, 0, GL_RGBA,
                       GL_UNSIGNED_BYTE, nullptr),
                  images[level]);
    EXPECT_EQ(1, gl.Count(Call("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL_APPLE, 11)));
}

TEST_F(TextureUploadTests, SkippedLevelsAreNotUploadedAndTheMaximumLevelCountsOnlyUploadedOnes)
{
    std::vector<uint8_t> chain(static_cast<size_t>(CalculateMipChainSize(16, 16, kTexFormatRGBA32, 3)));
    for (size_t i = 0; i < chain.size(); ++i)
        chain[i] = static_cast<uint8_t>(i / (16 * 16 * 4 + 8 * 8 * 4) + 1);
    TexturePixelCapture capture;
    Upload(kTexFormatRGBA32, 16, 16, 3, 2, chain);
    EXPECT_EQ(std::vector<std::string>{TexImage(0, GL_RGBA, 4, GL_RGBA, GL_UNSIGNED_BYTE)}, ImageCalls());
    ASSERT_EQ(1u, capture.Images().size());
    EXPECT_EQ(std::vector<uint8_t>(4 * 4 * 4, 2), capture.Images()[0].pixels);
    EXPECT_EQ(1, gl.Count(Call("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL_APPLE, 0)));
    EXPECT_EQ(1, gl.Count(Call("glPixelStorei", GL_UNPACK_ALIGNMENT, 1)));
}

TEST_F(TextureUploadTests, FormatsTheGPULacksAreConvertedToTheirFallback)
{
    // ARGB32 bytes a, r, g, b become RGBA32 r, g, b, a.
    TexturePixelCapture capture;
    Upload(kTexFormatARGB32, 1, 1, 1, 0, {40, 10, 20, 30});
    EXPECT_EQ(std::vector<std::string>{TexImage(0, GL_RGBA, 1, GL_RGBA, GL_UNSIGNED_BYTE)}, ImageCalls());
    ASSERT_EQ(1u, capture.Images().size());
    EXPECT_EQ((std::vector<uint8_t>{10, 20, 30, 40}), capture.Images()[0].pixels);
}

TEST_F(TextureUploadTests, BGRA32UsesAnRGBAInternalFormat)
{
    caps().supportsTextureFormat[kTexFormatBGRA32] = true;
    Upload(kTexFormatBGRA32, 2, 2, 1, 0, std::vector<uint8_t>(16));
    EXPECT_EQ(std::vector<std::string>{TexImage(0, GL_RGBA, 2, GL_BGRA_EXT, GL_UNSIGNED_BYTE)}, ImageCalls());
}

TEST_F(TextureUploadTests, SRGBColourSpacesSelectTheSRGBColumn)
{
    for (const int colorSpace : {1, 2})
    {
        gl.ClearCalls();
        Upload(kTexFormatRGBA32, 1, 1, 1, 0, std::vector<uint8_t>(4), colorSpace);
        EXPECT_EQ(std::vector<std::string>{TexImage(0, GL_SRGB_ALPHA_EXT, 1, GL_SRGB_ALPHA_EXT, GL_UNSIGNED_BYTE)},
                  ImageCalls());
    }
}

TEST_F(TextureUploadTests, UnsupportedCompressedFormatsAreDecodedWithOneWarning)
{
    struct Case
    {
        int format;
        const char* warning;
    };
    const Case cases[] = {{kTexFormatPVRTC_RGBA4, "WARNING: PVRTC texture format is not supported, decompressing texture\n"},
                          {kTexFormatDXT1, "WARNING: DXT texture format is not supported, decompressing texture\n"},
                          {kTexFormatETC_RGB4, "WARNING: ETC texture format is not supported, decompressing texture\n"},
                          {kTexFormatATC_RGB4, "WARNING: ATC texture format is not supported, decompressing texture\n"},
                          {kTexFormatETC2_RGB, ""}};
    for (const Case& c : cases)
    {
        gl.ClearCalls();
        LogCapture log;
        const TextureFormat format = static_cast<TextureFormat>(c.format);
        const size_t chainSize = static_cast<size_t>(CalculateMipChainSize(8, 8, format, 2));
        Upload(c.format, 8, 8, 2, 0, std::vector<uint8_t>(chainSize, 0x55));
        const std::vector<std::string> expected = {TexImage(0, GL_RGBA, 8, GL_RGBA, GL_UNSIGNED_BYTE),
                                                   TexImage(1, GL_RGBA, 4, GL_RGBA, GL_UNSIGNED_BYTE)};
        EXPECT_EQ(expected, ImageCalls()) << c.format;
        EXPECT_EQ(*c.warning != '\0' ? 1 : 0, log.Count("WARNING: ")) << c.format;
        if (*c.warning != '\0')
        {
            EXPECT_TRUE(log.Contains(c.warning)) << c.format;
        }
    }
}

TEST_F(TextureUploadTests, DecodedDXT5KeepsRGBAByteOrder)
{
    // Colour endpoints both pure red, alpha endpoints both 128: every texel is (255, 0, 0, 128).
    const std::vector<uint8_t> block = {128, 128, 0, 0, 0, 0, 0, 0, 0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0};
    TexturePixelCapture capture;
    LogCapture log;
    Upload(kTexFormatDXT5, 4, 4, 1, 0, block);
    ASSERT_EQ(1u, capture.Images().size());
    const std::vector<uint8_t>& pixels = capture.Images()[0].pixels;
    ASSERT_EQ(64u, pixels.size());
    for (size_t i = 0; i < pixels.size(); i += 4)
        EXPECT_EQ((std::vector<uint8_t>{255, 0, 0, 128}), std::vector<uint8_t>(&pixels[i], &pixels[i + 4])) << i;
}

TEST_F(TextureUploadTests, SmallDecodedLevelsArePackedAtTheirOwnWidth)
{
    // A 2 x 2 level goes to GL as 2 x 2 pixels, not as the corner of a 4 x 4 block.
    // Row 0 of the block takes colour 0 (red), row 1 colour 1 (blue); alpha 0.
    const std::vector<uint8_t> block = {0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0xF8, 0x1F, 0x00, 0x00, 0x05, 0, 0};
    TexturePixelCapture capture;
    LogCapture log;
    Upload(kTexFormatDXT5, 2, 2, 1, 0, block);
    ASSERT_EQ(1u, capture.Images().size());
    const std::vector<uint8_t> expected = {255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 0, 0, 0, 255, 0};
    EXPECT_EQ(expected, capture.Images()[0].pixels);
}

TEST_F(TextureUploadTests, SupportedCompressedFormatsGoStraightToGL)
{
    caps().supportsTextureFormat[kTexFormatPVRTC_RGB4] = true;
    Upload(kTexFormatPVRTC_RGB4, 8, 8, 2, 0,
           std::vector<uint8_t>(static_cast<size_t>(CalculateMipChainSize(8, 8, kTexFormatPVRTC_RGB4, 2))));
    const std::vector<std::string> expected = {
        Call("glCompressedTexImage2D", GL_TEXTURE_2D, 0, GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, 8, 8, 0, 32, "ptr"),
        Call("glCompressedTexImage2D", GL_TEXTURE_2D, 1, GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, 4, 4, 0, 32, "ptr")};
    EXPECT_EQ(expected, ImageCalls());
}

TEST_F(TextureUploadTests, AFormatWithoutAGLFormatEndsTheUpload)
{
    // PVRTC has no sRGB format.
    caps().supportsTextureFormat[kTexFormatPVRTC_RGB4] = true;
    LogCapture log;
    Upload(kTexFormatPVRTC_RGB4, 8, 8, 2, 0,
           std::vector<uint8_t>(static_cast<size_t>(CalculateMipChainSize(8, 8, kTexFormatPVRTC_RGB4, 2))), 1);
    EXPECT_TRUE(ImageCalls().empty());
    EXPECT_EQ(1, log.Count("Format not supported: 32!"));
}

TEST_F(TextureUploadTests, RefusedInputUploadsNothing)
{
    LogCapture log;
    TextureUpload2DDesc volume;
    volume.texture = kTexture;
    volume.dimension = kTexDim3D;
    volume.width = 4;
    volume.height = 4;
    volume.format = kTexFormatRGBA32;
    volume.uploadFlags = 1;
    device->UploadTexture2D(volume);
    EXPECT_TRUE(log.Contains("Incorrect texture dimension! (dimension = 3)"));
    Upload(kTexFormatRGBA32, 4, 4, 2, 0, std::vector<uint8_t>(64));
    EXPECT_TRUE(log.Contains("Texture data of 64 bytes is smaller than the 80 bytes of its images"));
    EXPECT_TRUE(ImageCalls().empty());
}

TEST_F(TextureUploadTests, TheMemoryTrackerHoldsTheSourceChainUntilDeleted)
{
    const size_t before = GetRegisteredAllocationSize();
    Upload(kTexFormatRGBA32, 4, 4, 2, 1, std::vector<uint8_t>(80));
    EXPECT_EQ(before + 80, GetRegisteredAllocationSize());
    {
        LogCapture log;
        Upload(kTexFormatRGBA32, 2, 2, 1, 0, std::vector<uint8_t>(16));
        EXPECT_FALSE(log.Contains("already registered"));
    }
    EXPECT_EQ(before + 16, GetRegisteredAllocationSize());
    device->DeleteTexture(kTexture);
    EXPECT_EQ(before, GetRegisteredAllocationSize());
}

TEST_F(TextureUploadTests, UploadsBindOnUnitZeroAndLeaveItSelected)
{
    device->RegisterNativeTexture(kTexture, 9);
    device->RegisterNativeTexture(TextureID(41), 10);
    device->SetTexture(2, 0, 0, kTexture, kTexDim2D, 0.0f);
    device->SetTexture(2, 3, 3, TextureID(41), kTexDim2D, 0.0f);
    gl.ClearCalls();
    Upload(kTexFormatRGBA32, 1, 1, 1, 0, std::vector<uint8_t>(4));
    const std::vector<std::string>& all = calls();
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(Call("glActiveTexture", GL_TEXTURE0), all[0]);
    EXPECT_EQ(0, device->GetActiveTextureUnit());
}

TEST_F(TextureUploadTests, CubeFacesTakeTheirOwnDataAndEveryLevel)
{
    const int faceBytes = CalculateMipChainSize(2, 2, kTexFormatRGBA32, 2);
    std::vector<uint8_t> data(6 * faceBytes);
    for (int face = 0; face < 6; ++face)
        std::fill(data.begin() + face * faceBytes, data.begin() + (face + 1) * faceBytes, static_cast<uint8_t>(face));
    const size_t before = GetRegisteredAllocationSize();
    TexturePixelCapture capture;
    TextureUploadCubeDesc cube;
    cube.texture = kTexture;
    cube.data = data.data();
    cube.dataSize = data.size();
    cube.faceDataSize = faceBytes;
    cube.faceSize = 2;
    cube.format = kTexFormatRGBA32;
    cube.mipCount = 2;
    cube.uploadFlags = 1;
    device->UploadTextureCube(cube);
    ASSERT_EQ(12u, capture.Images().size());
    for (int i = 0; i < 12; ++i)
    {
        const TexturePixelCapture::Image& image = capture.Images()[i];
        EXPECT_EQ(static_cast<GLenum>(GL_TEXTURE_CUBE_MAP_POSITIVE_X + i / 2), image.target);
        EXPECT_EQ(i % 2, image.level);
        EXPECT_EQ(2 >> (i % 2), image.width);
        EXPECT_EQ(std::vector<uint8_t>(image.pixels.size(), static_cast<uint8_t>(i / 2)), image.pixels);
    }
    EXPECT_EQ(1u, gl.CallsStartingWith("glBindTexture(" + std::to_string(GL_TEXTURE_CUBE_MAP) + ",").size());
    EXPECT_EQ(1, gl.Count(Call("glTexParameteri", GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAX_LEVEL_APPLE, 1)));
    EXPECT_EQ(before + 6 * faceBytes, GetRegisteredAllocationSize());
    device->DeleteTexture(kTexture);
}

TEST_F(TextureUploadTests, SubDataNeedsAnExistingTexture)
{
    const std::vector<uint8_t> pixels = {7, 8, 9, 10};
    TextureSubUpload2DDesc rectangle;
    rectangle.texture = kTexture;
    rectangle.data = pixels.data();
    rectangle.dataSize = pixels.size();
    rectangle.x = 1;
    rectangle.y = 2;
    rectangle.width = 1;
    rectangle.height = 1;
    rectangle.format = kTexFormatRGBA32;
    device->UploadTextureSubData2D(rectangle);
    EXPECT_TRUE(calls().empty());
    device->RegisterNativeTexture(kTexture, 12);
    TexturePixelCapture capture;
    device->UploadTextureSubData2D(rectangle);
    EXPECT_EQ(1, gl.Count(Call("glTexSubImage2D", GL_TEXTURE_2D, 0, 1, 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, "ptr")));
    ASSERT_EQ(1u, capture.Images().size());
    EXPECT_EQ(pixels, capture.Images()[0].pixels);
}

TEST_F(TextureUploadTests, ThreeDimensionalTexturesAreRefused)
{
    LogCapture log;
    TextureUpload3DDesc volume;
    volume.texture = kTexture;
    volume.width = 2;
    volume.height = 2;
    volume.depth = 2;
    volume.format = kTexFormatRGBA32;
    volume.uploadFlags = 1;
    device->UploadTexture3D(volume);
    EXPECT_TRUE(log.Contains("3D textures are not supported by OpenGLES!"));
    EXPECT_TRUE(calls().empty());
}

class ReadbackTests : public RecordedDeviceTest
{
protected:
    ReadbackTests()
    {
        gl.integers[GL_IMPLEMENTATION_COLOR_READ_FORMAT] = GL_RGBA;
        gl.integers[GL_IMPLEMENTATION_COLOR_READ_TYPE] = GL_UNSIGNED_BYTE;
    }
};

TEST_F(ReadbackTests, MatchingFormatAndWidthReadStraightIntoTheImage)
{
    std::vector<uint8_t> pixels(4 * 4 * 4);
    const ImageRef image(kTexFormatRGBA32, 4, 4, 16, pixels.data());
    EXPECT_TRUE(device->ReadbackImage(image, {.x = 1, .y = 2, .width = 4, .height = 2, .destY = 1}));
    EXPECT_EQ(1, gl.Count(Call("glReadPixels", 1, 2, 4, 2, GL_RGBA, GL_UNSIGNED_BYTE, "ptr")));
    EXPECT_EQ(1, gl.Count(Call("glPixelStorei", GL_PACK_ALIGNMENT, 1)));
}

TEST_F(ReadbackTests, OtherFormatsOrWidthsGoThroughAnRGBA32Block)
{
    std::vector<uint8_t> rgb(8 * 2 * 3);
    EXPECT_TRUE(
        device->ReadbackImage(ImageRef(kTexFormatRGB24, 8, 2, 24, rgb.data()), {.width = 4, .height = 2, .destX = 2}));
    std::vector<uint8_t> rgba(8 * 2 * 4);
    EXPECT_TRUE(device->ReadbackImage(ImageRef(kTexFormatRGBA32, 8, 2, 32, rgba.data()),
                                      {.width = 4, .height = 2, .destX = 2}));
    EXPECT_EQ(2, gl.Count(Call("glReadPixels", 0, 0, 4, 2, GL_RGBA, GL_UNSIGNED_BYTE, "ptr")));
}

TEST_F(ReadbackTests, RectanglesOutsideTheImageAndOtherFormatsAreRefused)
{
    std::vector<uint8_t> pixels(4 * 4 * 4);
    const ImageRef image(kTexFormatRGBA32, 4, 4, 16, pixels.data());
    struct Case
    {
        int width, height, destX, destY;
    };
    const Case cases[] = {{4, 4, 1, 0}, {4, 1, 0, 4}, {-1, 1, 0, 0}, {1, 1, -1, 0}, {2, 5, 0, 0}};
    for (const Case& c : cases)
    {
        LogCapture log;
        EXPECT_FALSE(
            device->ReadbackImage(image, {.width = c.width, .height = c.height, .destX = c.destX, .destY = c.destY}));
        EXPECT_TRUE(log.Contains("does not fit into the 4x4 image"));
    }
    std::vector<uint8_t> shorts(4 * 4 * 2);
    EXPECT_FALSE(
        device->ReadbackImage(ImageRef(kTexFormatRGBA4444, 4, 4, 8, shorts.data()), {.width = 4, .height = 4}));
    EXPECT_TRUE(gl.CallsStartingWith("glReadPixels").empty());
}
}
