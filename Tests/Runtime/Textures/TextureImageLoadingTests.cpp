/*
 * Loads PNG and JPEG files into a texture and checks the result twice, in the pixel memory and as
 * drawn by a Mesa device. Helpers build a 16 x 16 picture together with the RGBA pixels it should
 * show; Load hands the file to LoadImageIntoTexture, and DrawAndRead draws the texture and returns
 * it with the top row first, for ExpectPixelsNear to compare. Failure tests start from a small
 * grey texture and check that it survives. The fixture owns the texture and the quad, and both
 * must go before the device does.
 */
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <ostream>
#include <vector>

#include "../Graphics/ImageFixtures.h"
#include "LogCapture.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Image/ImageRef.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/TextureImageLoading.h"
#include "Support/MesaDeviceFixture.h"

namespace
{
// Picture, render target and readback share this size, which is what makes one texel land on one
// pixel.
const int kImageSize = 16;
typedef std::vector<uint8_t> Bytes;

// Four 8 x 8 quadrants of one colour each, rows top first: top left, top right, bottom left,
// bottom right. Whole blocks of one colour come out of a JPEG almost exactly.
Bytes Quadrants(const Bytes (&colors)[4], int components)
{
    Bytes pixels;
    for (int y = 0; y < kImageSize; ++y)
    {
        for (int x = 0; x < kImageSize; ++x)
        {
            // The row picks 0 or 2 and the column adds 0 or 1: x = 3, y = 12 gives 2 + 0, the
            // bottom left colour.
            const Bytes& color = colors[(y < kImageSize / 2 ? 0 : 2) + (x < kImageSize / 2 ? 0 : 1)];
            // Takes the leading components of the four-byte colour, so one table serves a grey
            // file with 1, a colour file with 3 and the expected RGBA pixels with 4.
            pixels.insert(pixels.end(), color.begin(), color.begin() + components);
        }
    }
    return pixels;
}

const Bytes kQuadrantColors[4] = {{220, 30, 40, 255}, {30, 200, 60, 255}, {40, 50, 210, 255}, {240, 230, 20, 255}};
const Bytes kQuadrantGreys[4] = {{30, 30, 30, 255}, {90, 90, 90, 255}, {160, 160, 160, 255}, {230, 230, 230, 255}};

// An RGBA PNG of 16 x 16 with a distinct colour in every pixel and some transparency, rows top
// first; the bit depth 16 repeats each byte.
std::vector<uint8_t> PatternPNG(Bytes& rgba, int bitDepth = 8)
{
    std::vector<std::vector<uint8_t>> rows;
    rgba.clear();
    for (int y = 0; y < kImageSize; ++y)
    {
        std::vector<uint8_t> row;
        for (int x = 0; x < kImageSize; ++x)
        {
            // Pixel x = 2, y = 1 becomes 35, 23, 22, 255. The largest values are 243, 247 and 211,
            // so nothing wraps in a byte, and red and green alone already tell every pixel from
            // the others.
            const uint8_t pixel[4] = {static_cast<uint8_t>(x * 16 + 3), static_cast<uint8_t>(y * 16 + 7),
                                      static_cast<uint8_t>((x + y) * 7 + 1), static_cast<uint8_t>(x == y ? 128 : 255)};
            rgba.insert(rgba.end(), pixel, pixel + 4);
            // A doubled byte such as 0x23 0x23 is 35 * 257, which reduces to 35 whether a decoder
            // takes the high byte or scales, so both depths expect the same pixels.
            for (const uint8_t value : pixel)
                row.insert(row.end(), bitDepth == 16 ? 2 : 1, value);
        }
        rows.push_back(row);
    }
    // Colour type 6 is PNG's truecolour with alpha, four samples a pixel as the rows above hold
    // them.
    return PNGBuilder(kImageSize, kImageSize, bitDepth, 6).Rows(rows).End();
}

// A Mesa device with one texture object made on it.
class TextureImageLoadingTest : public MesaDeviceFixture
{
protected:
    TextureImageLoadingTest() : MesaDeviceFixture(kImageSize) {}

    void SetUp() override
    {
        MesaDeviceFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked here before anything uses the device.
        if (HasFatalFailure())
            return;
        quad = std::make_unique<TexturedQuad>();
        texture = static_cast<Texture2D*>(Object::Produce(Texture2D::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        texture->Reset();
        // Nearest filtering keeps neighbouring texels from blending, which the exact comparisons
        // with tolerance 0 rely on.
        texture->SetFilterMode(kTexFilterNearest);
    }
    void TearDown() override
    {
        // The texture is still null when SetUp stopped early. Otherwise texture and quad are
        // destroyed while the device exists, and the base TearDown comes last.
        if (texture != nullptr)
            DestroyAndDeleteObject(texture);
        quad.reset();
        MesaDeviceFixture::TearDown();
    }

    bool Load(const std::vector<uint8_t>& file, bool compressRequest = false, bool markNonReadable = false)
    {
        return LoadImageIntoTexture(*texture, file.data(), file.size(), compressRequest, markNonReadable);
    }

    // The texture drawn 1:1 and read back as RGBA32, rows top first like the image files.
    Bytes DrawAndRead()
    {
        device->SetTexture(2, 0, 0, texture->GetTextureID(), kTexDim2D, 0.0f);
        quad->Draw(*device);
        Bytes pixels(kImageSize * kImageSize * 4);
        EXPECT_TRUE(
            device->ReadbackImage(ImageRef(kTexFormatRGBA32, kImageSize, kImageSize, kImageSize * 4, pixels.data()),
                                  {.width = kImageSize, .height = kImageSize}));
        Bytes topFirst;
        // The readback delivers the bottom row first, so the rows are appended from 15 down to 0
        // to match the order of the image files.
        for (int row = kImageSize - 1; row >= 0; --row)
            topFirst.insert(topFirst.end(), pixels.begin() + row * kImageSize * 4, pixels.begin() + (row + 1) * kImageSize * 4);
        return topFirst;
    }

    // A 4 x 4 RGBA32 texture of one grey, uploaded: what a failed load must leave alone.
    Bytes MakeSmallGreyTexture()
    {
        EXPECT_TRUE(texture->AllocateImage(4, 4, kTexFormatRGBA32, 0, 1));
        std::memset(texture->GetRawImageData(), 99, static_cast<size_t>(texture->GetCompleteImageSize()));
        // Without this upload the grey would exist in pixel memory only, and the drawing in
        // ExpectSmallGreyTexture would not show it.
        texture->UpdateImageAndMipmaps();
        return Bytes(texture->GetRawImageData(), texture->GetRawImageData() + texture->GetCompleteImageSize());
    }

    void ExpectSmallGreyTexture(const Bytes& pixels)
    {
        EXPECT_EQ(4, texture->GetPixelWidth());
        EXPECT_EQ(4, texture->GetPixelHeight());
        EXPECT_EQ(kTexFormatRGBA32, texture->GetTextureFormat());
        ASSERT_NE(texture->GetRawImageData(), nullptr);
        EXPECT_EQ(pixels, Bytes(texture->GetRawImageData(), texture->GetRawImageData() + texture->GetCompleteImageSize()));
        // The 4 x 4 texture is stretched over the 16 x 16 target, but as every byte is 99 the
        // scaling cannot change a value. This checks the device's copy, the lines above the one in
        // memory.
        EXPECT_EQ(Bytes(kImageSize * kImageSize * 4, 99), DrawAndRead());
    }

    std::unique_ptr<TexturedQuad> quad;
    Texture2D* texture = nullptr;
};

// Compares RGBA pixels, leaving out those within margin pixels of the quadrants' edges.
void ExpectPixelsNear(const Bytes& expected, const Bytes& actual, int tolerance, int margin = 0)
{
    // Stops before the loop, which indexes both arrays by the expected size.
    ASSERT_EQ(expected.size(), actual.size());
    const auto nearEdge = [margin](int coordinate) {
        // Margin 2 leaves out coordinates 6 to 9, two on either side of the edge at 8. With margin
        // 0 the range is empty and every pixel is compared.
        return coordinate >= kImageSize / 2 - margin && coordinate < kImageSize / 2 + margin;
    };
    int worst = 0;
    size_t worstAt = 0;
    for (size_t i = 0; i < expected.size(); ++i)
    {
        const int pixel = static_cast<int>(i / 4);
        if (nearEdge(pixel % kImageSize) || nearEdge(pixel / kImageSize))
            continue;
        // The bytes are promoted to int before the subtraction, so a negative difference does not
        // wrap.
        const int difference = std::abs(expected[i] - actual[i]);
        if (difference > worst)
            worst = difference, worstAt = i;
    }
    // One check on the worst byte reports a bad picture once, with its position, instead of once
    // for each of up to 1024 bytes.
    EXPECT_LE(worst, tolerance) << "byte " << worstAt << " (pixel " << worstAt / 4 << ") expected "
                                << int(expected[worstAt]) << " read " << int(actual[worstAt]);
}

struct FileCase
{
    const char* name;
    // Returns the encoded file and fills drawn with the RGBA pixels the texture should show, so a
    // case cannot pair a file with the wrong expectation.
    std::vector<uint8_t> (*file)(Bytes& drawn);
    int format;
    // The largest difference allowed per byte: 0 for lossless files, more where JPEG rounding
    // moves the values.
    int tolerance;
    int margin;  // colour JPEGs share colour samples across the quadrants' edges
};

// GoogleTest calls this to print a parameter, so a failure shows the case's name and not the raw
// bytes of the struct.
void PrintTo(const FileCase& fileCase, std::ostream* out)
{
    *out << fileCase.name;
}

class TextureImageFileTest : public TextureImageLoadingTest, public testing::WithParamInterface<FileCase>
{
};

TEST_P(TextureImageFileTest, TheTextureTakesThePicturesSizeAndFormatAndDrawsItUpright)
{
    // The texture starts with a size and format that no case has, so both can only match below if
    // the load set them.
    ASSERT_TRUE(texture->AllocateImage(2, 2, kTexFormatAlpha8, 0, 1));
    Bytes expected;
    const std::vector<uint8_t> file = GetParam().file(expected);
    ASSERT_TRUE(Load(file));
    EXPECT_EQ(kImageSize, texture->GetPixelWidth());
    EXPECT_EQ(kImageSize, texture->GetPixelHeight());
    EXPECT_EQ(GetParam().format, texture->GetTextureFormat());
    EXPECT_TRUE(texture->IsReadable());
    EXPECT_NE(texture->GetRawImageData(), nullptr);
    ExpectPixelsNear(expected, DrawAndRead(), GetParam().tolerance, GetParam().margin);
}

// The PNG cases must come back exactly and become ARGB32. Both JPEG cases, grey included, become
// RGB24 with an opaque alpha when drawn. Colour JPEG gets tolerance 12 and margin 2, grey has no
// colour samples to share and needs no margin.
INSTANTIATE_TEST_SUITE_P(
    Files, TextureImageFileTest,
    testing::Values(FileCase{"PNG", [](Bytes& drawn) { return PatternPNG(drawn); }, kTexFormatARGB32, 0, 0},
                    FileCase{"SixteenBitPNG", [](Bytes& drawn) { return PatternPNG(drawn, 16); }, kTexFormatARGB32, 0, 0},
                    FileCase{"ColourJPEG",
                             [](Bytes& drawn) {
                                 drawn = Quadrants(kQuadrantColors, 4);
                                 return EncodeTestJPEG(kImageSize, kImageSize, 3, Quadrants(kQuadrantColors, 3), 100);
                             },
                             kTexFormatRGB24, 12, 2},
                    FileCase{"GreyJPEG",
                             [](Bytes& drawn) {
                                 drawn = Quadrants(kQuadrantGreys, 4);
                                 return EncodeTestJPEG(kImageSize, kImageSize, 1, Quadrants(kQuadrantGreys, 1), 100);
                             },
                             kTexFormatRGB24, 1, 0}),
    [](const testing::TestParamInfo<FileCase>& info) { return info.param.name; });

TEST_F(TextureImageLoadingTest, APictureOfTheSameShapeReusesThePixelMemoryAndKeepsTheMipmaps)
{
    // Same size and format as the PNG will have, with a full mip chain, which is the condition for
    // the pixel memory to be kept.
    ASSERT_TRUE(texture->AllocateImage(kImageSize, kImageSize, kTexFormatARGB32, Texture2D::kMipmapMask, 1));
    const uint8_t* const memory = texture->GetRawImageData();
    Bytes rgba;
    ASSERT_TRUE(Load(PatternPNG(rgba, 16)));
    EXPECT_EQ(memory, texture->GetRawImageData());
    EXPECT_TRUE(texture->UsesMipMaps());
    // 16, 8, 4, 2 and 1 pixels wide make five levels.
    EXPECT_EQ(5, texture->CountMipmaps());
    ExpectPixelsNear(rgba, DrawAndRead(), 0);

    // A grey JPEG of one value: every rebuilt level holds that value.
    const Bytes greys[4] = {{77, 77, 77, 255}, {77, 77, 77, 255}, {77, 77, 77, 255}, {77, 77, 77, 255}};
    ASSERT_TRUE(Load(EncodeTestJPEG(kImageSize, kImageSize, 1, Quadrants(greys, 1), 100)));
    // The JPEG changes the format from ARGB32 to RGB24, so this load tests that the mip chain
    // survives a change of format too.
    EXPECT_EQ(kTexFormatRGB24, texture->GetTextureFormat());
    EXPECT_TRUE(texture->UsesMipMaps());
    ImageRef smallest;
    // Level 4 is the single pixel at the end of the chain. It holds 77 only if the lower levels
    // were rebuilt from the new picture, since the PNG before it filled them with other colours.
    ASSERT_TRUE(texture->GetWriteImageRef(smallest, 0, 4));
    EXPECT_EQ(1, smallest.GetWidth());
    EXPECT_EQ((Bytes{77, 77, 77}), Bytes(smallest.GetImageData(), smallest.GetImageData() + 3));
}

TEST_F(TextureImageLoadingTest, MarkingNonReadableDropsThePixelsButTheTextureStillDraws)
{
    Bytes rgba;
    const std::vector<uint8_t> file = PatternPNG(rgba);
    // The last argument marks the texture as no longer readable; no compression is asked for.
    ASSERT_TRUE(Load(file, false, true));
    EXPECT_FALSE(texture->IsReadable());
    EXPECT_TRUE(texture->IsUnreloadable());
    EXPECT_EQ(nullptr, texture->GetRawImageData());
    // The pixel memory is gone at this point, so the drawing proves that the upload happened
    // before the pixels were dropped.
    ExpectPixelsNear(rgba, DrawAndRead(), 0);

    // Unmarked, the next load keeps the flags it finds: the picture reaches the device and its
    // pixels are dropped again.
    ASSERT_TRUE(Load(EncodeTestJPEG(kImageSize, kImageSize, 1, Quadrants(kQuadrantGreys, 1), 100)));
    EXPECT_FALSE(texture->IsReadable());
    EXPECT_EQ(nullptr, texture->GetRawImageData());
    EXPECT_EQ(kTexFormatRGB24, texture->GetTextureFormat());
    ExpectPixelsNear(Quadrants(kQuadrantGreys, 4), DrawAndRead(), 1);
}

TEST_F(TextureImageLoadingTest, UndecodableDataFailsWithAnErrorAndLeavesTheTextureAsItWas)
{
    const Bytes before = MakeSmallGreyTexture();
    Bytes rgba;
    std::vector<uint8_t> truncatedPNG = PatternPNG(rgba);
    truncatedPNG.resize(truncatedPNG.size() / 2);
    // No bytes at all, the signature of a format that is not supported, a PNG that starts well and
    // ends half way, and a JPEG header with no picture behind it. The last two pass a look at the
    // signature and fail later, in decoding.
    const std::vector<uint8_t> cases[] = {{}, {'G', 'I', 'F', '8', '9', 'a'}, truncatedPNG,
                                          {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0x00}};
    for (const std::vector<uint8_t>& file : cases)
    {
        LogCapture capture;
        EXPECT_FALSE(Load(file)) << file.size();
        EXPECT_TRUE(capture.Contains("Could not load the image into the texture: the data is neither a decodable JPEG nor PNG"))
            << capture.Text();
        // Checked after each file, so a failure that damages the texture is tied to the file that
        // caused it.
        ExpectSmallGreyTexture(before);
    }
    // A null pointer with length 0 must fail like the empty file, without being read.
    EXPECT_FALSE(LoadImageIntoTexture(*texture, nullptr, 0, false, false));
    ExpectSmallGreyTexture(before);
}

TEST_F(TextureImageLoadingTest, ACompressedLoadIsRefusedOnlyWhereTheDeviceCompressesOnLoad)
{
    const Bytes before = MakeSmallGreyTexture();
    const std::vector<uint8_t> file = EncodeTestJPEG(kImageSize, kImageSize, 1, Quadrants(kQuadrantGreys, 1), 100);
    // With the option on, a request to compress is refused outright and the texture keeps its old
    // picture, even though the file itself is decodable.
    GetGraphicsCaps().textureLoadOption = true;
    EXPECT_FALSE(Load(file, true));
    ExpectSmallGreyTexture(before);

    GetGraphicsCaps().textureLoadOption = false;
    // With the option off the same request is ignored: the load succeeds and the texture is plain
    // RGB24, not a compressed format.
    ASSERT_TRUE(Load(file, true));
    EXPECT_EQ(kTexFormatRGB24, texture->GetTextureFormat());
    ExpectPixelsNear(Quadrants(kQuadrantGreys, 4), DrawAndRead(), 1);
}
}
