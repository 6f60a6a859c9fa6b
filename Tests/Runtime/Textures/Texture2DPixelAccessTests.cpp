/*
 * Checks how a Texture2D's pixels are read and written: one at a time, in blocks, as whole levels,
 * from the framebuffer and through PNG. Most tests run on a recording device and judge the result
 * by log text, raw bytes and the list of readbacks; those of MesaPixelAccessTest clear, draw and
 * read real pixels. Tests of ReadPixels mark the device as inside a frame first, because outside
 * one the call logs an error.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "LogCapture.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image/ImageRef.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/TextureImageLoading.h"
#include "StubRenderTextureCameras.h"
#include "Support/MesaDeviceFixture.h"
#include "TextureCallsDevice.h"

namespace
{
const ColorRGBAf kWhite(1.0f, 1.0f, 1.0f, 1.0f);

class PixelAccessTest : public TextureCallsTest
{
protected:
    // Named "pixels", as the messages show it.
    Texture2D* MakeTexture(int width, int height, int format, int flags = 0)
    {
        // The base class has to be named here, as a plain call would find this method again and
        // never end.
        Texture2D* texture = TextureObjectTest::MakeTexture(width, height, format, flags);
        texture->SetName("pixels");
        return texture;
    }
};

TEST_F(PixelAccessTest, ATextureWithoutPixelsReadsWhiteAndSaysWhy)
{
    Texture2D* texture = MakeTexture(4, 4, kTexFormatRGBA32);
    // The second argument drops the pixels after the upload, so reads have to fall back to white.
    texture->Apply(false, true);
    LogCapture log;
    EXPECT_EQ(kWhite, texture->GetPixel(0, 1, 1));
    EXPECT_EQ(1, log.Count("Texture 'pixels' is not readable, the texture memory can not be accessed from scripts. "
                           "You can make the texture readable in the Texture Import Settings."));
    log.Clear();
    // Nothing was ever allocated for this one, which gives a different message from pixels that
    // were dropped.
    Texture2D* empty = Make<Texture2D>();
    empty->SetName("empty");
    EXPECT_EQ(kWhite, empty->GetPixelBilinear(0, 0.5f, 0.5f));
    EXPECT_EQ(1, log.Count("Texture 'empty' has no data"));
}

TEST_F(PixelAccessTest, AnImageIndexPastTheLastIsRefusedByName)
{
    // Made without mipmaps, so image 0 is the only one and 1 is the first index to be refused.
    Texture2D* texture = MakeTexture(4, 4, kTexFormatRGBA32);
    struct Case
    {
        const char* message;
        void (*call)(Texture2D&);
    };
    const Case cases[] = {
        {"GetPixel called on an undefined image (valid values are 0 - 0", [](Texture2D& t) { t.GetPixel(1, 0, 0); }},
        {"GetPixelBilinear called on an undefined image (valid values are 0 - 0",
         [](Texture2D& t) { t.GetPixelBilinear(1, 0.0f, 0.0f); }},
        {"SetPixel called on an undefined image (valid values are 0 - 0",
         [](Texture2D& t) { t.SetPixel(1, 0, 0, ColorRGBAf(0, 0, 0, 0)); }},
    };
    for (const Case& c : cases)
    {
        // A new capture for each case keeps the messages apart, so a count of 1 is down to this
        // call.
        LogCapture log;
        c.call(*texture);
        EXPECT_EQ(1, log.Count(c.message)) << c.message;
    }
}

TEST_F(PixelAccessTest, SetAndGetPixelFollowTheWrapMode)
{
    Texture2D* texture = MakeTexture(4, 4, kTexFormatRGBA32);
    texture->SetPixel(0, 0, 0, ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f));
    // The wrap mode is repeat at first, so 4 on a side of 4 comes back to 0 and finds the red
    // pixel. With clamp below, 9 is held at 3.
    EXPECT_EQ(ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f), texture->GetPixel(0, 4, 4));
    texture->SetWrapMode(kTexWrapClamp);
    texture->SetPixel(0, 3, 3, ColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(ColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f), texture->GetPixel(0, 9, 9));

    Texture2D* compressed = MakeTexture(4, 4, kTexFormatDXT1);
    LogCapture log;
    compressed->SetPixel(0, 0, 0, kWhite);
    EXPECT_EQ(1, log.Count("Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8"));
}

TEST_F(PixelAccessTest, RectanglesOfEmptySizeOrBadLevelsChangeNothing)
{
    Texture2D* texture = MakeTexture(4, 4, kTexFormatRGBA32, Texture2D::kMipmapMask);
    ColorRGBAf untouched(0.25f, 0.25f, 0.25f, 0.25f);
    // The width is left out, which makes the rectangle empty: the call succeeds and must not write
    // to the output.
    EXPECT_TRUE(texture->GetPixels({.height = 4}, &untouched));
    EXPECT_EQ(ColorRGBAf(0.25f, 0.25f, 0.25f, 0.25f), untouched);
    LogCapture log;
    // A 4 x 4 chain has the levels 4, 2 and 1, numbered 0 to 2, so 3 is the first bad level.
    EXPECT_FALSE(texture->GetPixels({.width = 1, .height = 1, .mipLevel = 3}, &untouched));
    EXPECT_EQ(1, log.Count("Invalid mip level"));

    const std::vector<uint8_t> before(texture->GetRawImageData(), texture->GetRawImageData() + 64);
    // One colour short of the 16 that level 0 needs. The call must write nothing at all, not just
    // the first 15.
    const std::vector<ColorRGBA32> colors(15, ColorRGBA32(1, 2, 3, 4));
    texture->SetPixels32(0, colors.data(), 15);
    EXPECT_EQ(before, std::vector<uint8_t>(texture->GetRawImageData(), texture->GetRawImageData() + 64));
}

TEST_F(PixelAccessTest, PixelsRoundTripThroughBlocksAnd32BitLevels)
{
    Texture2D* texture = MakeTexture(4, 2, kTexFormatARGB32, Texture2D::kMipmapMask);
    std::vector<ColorRGBA32> colors;
    // The largest value is 7 * 30 = 210, so each channel fits a byte, and the channels differ so
    // that a swapped order would show.
    for (uint8_t i = 0; i < 8; ++i)
        colors.emplace_back(i * 10, i * 20, i * 30, 255);
    texture->SetPixels32(0, colors.data(), 8);
    std::vector<ColorRGBA32> read(8);
    ASSERT_TRUE(texture->GetPixels32(0, read.data()));
    EXPECT_EQ(colors, read);

    std::vector<ColorRGBAf> block(2);
    // Pixel (1, 1) in rows of 4 has index 5, and the one after it 6. That gives 5 * 10 = 50 for
    // the first red and 6 * 20 = 120 for the second green.
    ASSERT_TRUE(texture->GetPixels({.x = 1, .y = 1, .width = 2, .height = 1}, block.data()));
    EXPECT_FLOAT_EQ(50.0f / 255.0f, block[0].r);
    EXPECT_FLOAT_EQ(120.0f / 255.0f, block[1].g);
    const std::vector<ColorRGBAf> written(2, ColorRGBAf(1.0f, 0.0f, 1.0f, 1.0f));
    // Level 1 of a 4 x 2 texture is 2 x 1, so this block of two colours covers it completely.
    ASSERT_TRUE(texture->SetPixels({.width = 2, .height = 1, .mipLevel = 1}, 2, written.data()));
    std::vector<ColorRGBA32> level1(2);
    ASSERT_TRUE(texture->GetPixels32(1, level1.data()));
    EXPECT_EQ(ColorRGBA32(255, 0, 255, 255), level1[1]);
}

TEST_F(PixelAccessTest, ADecodedCompressedLevelIsCutFromItsSmallestDecodableSize)
{
    // A 4-bit PVRTC texture decodes at no less than 8 x 8; its 2 x 2 level is the corner of that.
    Texture2D* texture = MakeTexture(8, 8, kTexFormatPVRTC_RGB4, Texture2D::kMipmapMask);
    std::memset(texture->GetRawImageData(), 0, static_cast<size_t>(texture->GetCompleteImageSize()));
    const ColorRGBA32 sentinel(9, 9, 9, 9);
    // Four entries for the 2 x 2 level and one more as a guard. Decoding 8 x 8 pixels straight
    // into this buffer would run far past it; the fourth entry must change and the fifth must not.
    std::vector<ColorRGBA32> level(5, sentinel);
    ASSERT_TRUE(texture->GetPixels32(2, level.data()));
    EXPECT_NE(sentinel, level[3]);
    EXPECT_EQ(sentinel, level[4]);
}

TEST_F(PixelAccessTest, ReadPixelsFromTheBackBufferStartsAtTheWindowOrigin)
{
    Texture2D* texture = MakeTexture(16, 4, kTexFormatARGB32);
    {
        ScopedRenderTextureSeams seams;
        // The window origin is added to the rectangle: 6 - 2 = 4 and 3 + 1 = 4. The negative x is
        // then inside the screen, so the width stays 8; clipping before adding the origin would
        // have cut it to 6.
        seams.cameras.windowRect = Rectf(6, 3, 100, 50);
        GetGfxDevice().SetInsideFrame(true);
        texture->ReadPixels({.region = {.x = -2, .y = 1, .width = 8, .height = 2}});
    }
    ASSERT_EQ(1u, recorder->readbacks.size());
    EXPECT_EQ(4, recorder->readbacks[0].x);
    EXPECT_EQ(4, recorder->readbacks[0].y);
    EXPECT_EQ(8, recorder->readbacks[0].width);
}

TEST_F(PixelAccessTest, TheScriptsReadPixelsFlipsTheRowsWhenTheDeviceHasASurfaceHint)
{
    Texture2D* texture = MakeTexture(4, 4, kTexFormatARGB32);
    GetGfxDevice().SetInsideFrame(true);
    // Makes the device fill each row it reads back with its number, counted from 1, so the order
    // of rows shows in their first bytes.
    recorder->numberRows = true;
    const auto firstByteOfRow = [&](int row) { return texture->GetRawImageData()[row * 4 * 4]; };

    texture->ReadPixelsFromScript({.width = 4, .height = 3}, false);
    EXPECT_EQ((std::vector<int>{firstByteOfRow(0), firstByteOfRow(1), firstByteOfRow(2)}), (std::vector<int>{1, 2, 3}));

    // With a hint set, the three rows that were read swap places among themselves. The fourth row
    // of the texture takes no part.
    recorder->surfaceHint = 1;
    texture->ReadPixelsFromScript({.width = 4, .height = 3}, false);
    EXPECT_EQ((std::vector<int>{firstByteOfRow(0), firstByteOfRow(1), firstByteOfRow(2)}), (std::vector<int>{3, 2, 1}));
}

TEST_F(PixelAccessTest, ReadPixelsClipsTheRectangleAndChecksItsTarget)
{
    Texture2D* texture = MakeTexture(128, 4, kTexFormatARGB32);
    GetGfxDevice().SetInsideFrame(true);
    // Ten columns lie left of the screen, so the read starts at 0 and 90 of the 100 columns
    // remain.
    texture->ReadPixels({.region = {.x = -10, .width = 100, .height = 4}});
    ASSERT_EQ(1u, recorder->readbacks.size());
    EXPECT_EQ(0, recorder->readbacks[0].x);
    EXPECT_EQ(90, recorder->readbacks[0].width);
    // From column 60 a texture 128 wide has room for 68 more columns, which limits the width.
    texture->ReadPixels({.region = {.width = 100, .height = 4, .destX = 60}});
    ASSERT_EQ(2u, recorder->readbacks.size());
    EXPECT_EQ(68, recorder->readbacks[1].width);

    struct Case
    {
        int image, width, destX, format;
        const char* message;
    };
    // Each case breaks one rule: a destination just past the last column, a negative width, an
    // image index past the last, or a format ReadPixels does not take.
    const Case cases[] = {
        {0, 4, 128, kTexFormatARGB32, "Trying to read pixels out of bounds"},
        {0, -1, 0, kTexFormatARGB32, "Negative read pixels rectangle width"},
        {1, 4, 0, kTexFormatARGB32, "ReadPixels called on undefined image 1 (valid values are 0 - 0"},
        {0, 4, 0, kTexFormatRGBA32, "Unsupported image format - the texture needs to be ARGB32 or RGB24"},
    };
    for (const Case& c : cases)
    {
        Texture2D* target = MakeTexture(128, 4, c.format);
        LogCapture log;
        target->ReadPixels({.region = {.width = c.width, .height = 4, .destX = c.destX}, .image = c.image});
        EXPECT_EQ(1, log.Count(c.message)) << c.message;
    }
    // Still the two readbacks from before, so the refused calls stopped ahead of the device.
    EXPECT_EQ(2u, recorder->readbacks.size());

    // Outside a frame the call logs an error but goes on to read, which the third readback shows.
    GetGfxDevice().SetInsideFrame(false);
    LogCapture log;
    texture->ReadPixels({.region = {.width = 4, .height = 4}});
    EXPECT_EQ(1, log.Count("ReadPixels was called to read pixels from system frame buffer, while not inside drawing "
                           "frame."));
    EXPECT_EQ(3u, recorder->readbacks.size());
}

TEST_F(PixelAccessTest, ResizeAndCompressRefuseWhatTheyCannotDo)
{
    Texture2D* texture = MakeTexture(4, 4, kTexFormatRGBA32);
    {
        LogCapture log;
        EXPECT_FALSE(texture->Resize(8, 8, kTexFormatDXT5, false));
        EXPECT_EQ(1, log.Count("Can't resize to a compressed texture format"));
    }
    // A side of 8 halves to 4, 2 and 1, which makes 4 levels.
    EXPECT_TRUE(texture->Resize(8, 2, kTexFormatRGB24, true));
    EXPECT_EQ(8, texture->GetPixelWidth());
    EXPECT_EQ(4, texture->CountMipmaps());
    // From here both Resize and Compress must refuse, each with a message of its own.
    texture->SetIsReadable(false);
    LogCapture log;
    EXPECT_FALSE(texture->Resize(2, 2, kTexFormatRGB24, false));
    EXPECT_EQ(1, log.Count("Texture is not readable."));
    texture->Compress(true);
    EXPECT_EQ(1, log.Count("Texture 'pixels' is not readable, Compress will not work. You can make the texture "
                           "readable in the Texture Import Settings."));
}

// Textures on a real Mesa device of 8 x 8 pixels.
class MesaPixelAccessTest : public MesaDeviceFixture
{
protected:
    MesaPixelAccessTest() : MesaDeviceFixture(8) {}

    void TearDown() override
    {
        // Textures are destroyed before the fixture's own teardown, as they may still hold images
        // on its device.
        for (Texture2D* texture : m_Textures)
            DestroyAndDeleteObject(texture);
        MesaDeviceFixture::TearDown();
    }

    Texture2D* MakeTexture(int width, int height, int format)
    {
        Texture2D* texture =
            static_cast<Texture2D*>(Object::Produce(Texture2D::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        texture->Reset();
        // Listed before the allocation is checked, so a texture whose allocation fails is
        // destroyed as well.
        m_Textures.push_back(texture);
        EXPECT_TRUE(texture->AllocateImage(width, height, static_cast<TextureFormat>(format), 0, 1));
        return texture;
    }

private:
    std::vector<Texture2D*> m_Textures;
};

TEST_F(MesaPixelAccessTest, ReadPixelsTakesTheClearedFramebuffer)
{
    ClearTo(1.0f, 0.5f, 0.0f);
    Texture2D* texture = MakeTexture(8, 8, kTexFormatRGB24);
    device->SetInsideFrame(true);
    // Two columns lie left of the screen, so 6 of 8 are read into columns 0 to 5. Pixel (3, 3) is
    // among them; column 7 is not.
    texture->ReadPixels({.region = {.x = -2, .width = 8, .height = 8}});
    device->SetInsideFrame(false);
    const ColorRGBAf read = texture->GetPixel(0, 3, 3);
    EXPECT_FLOAT_EQ(1.0f, read.r);
    // Half cannot be held exactly in 8 bits, so the value read may be one step of 1/255 off.
    EXPECT_NEAR(0.5f, read.g, 1.0f / 255.0f);
    EXPECT_FLOAT_EQ(0.0f, read.b);
    // Columns past the cut-off width keep what they held.
    EXPECT_EQ(0xCD, texture->GetRawImageData()[(3 * 8 + 7) * 3]);
}

TEST_F(MesaPixelAccessTest, EncodedPNGLoadsBackToTheSamePixels)
{
    Texture2D* texture = MakeTexture(5, 3, kTexFormatARGB32);
    // Every pixel gets its own red and green, so a flipped or shifted image would not compare
    // equal. Index 7, for example, lands at (2, 1).
    for (int i = 0; i < 15; ++i)
        texture->SetPixel(0, i % 5, i / 5, ColorRGBAf(i / 15.0f, 1.0f - i / 15.0f, 0.5f, 1.0f));
    dynamic_array<uint8_t> png(kMemTempAlloc);
    ASSERT_TRUE(texture->EncodeToPNG(png));
    // Starts at 1 x 1, so loading has to give it the size found in the PNG.
    Texture2D* loaded = MakeTexture(1, 1, kTexFormatARGB32);
    ASSERT_TRUE(LoadImageIntoTexture(*loaded, png.data(), png.size(), false, false));
    ASSERT_EQ(5, loaded->GetPixelWidth());
    ASSERT_EQ(3, loaded->GetPixelHeight());
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(texture->GetPixel(0, x, y), loaded->GetPixel(0, x, y)) << x << "," << y;
}

TEST_F(MesaPixelAccessTest, ThePaddedCopyRepeatsTheLastColumnAndRow)
{
    // Set before the texture is made, so that 3 x 3 becomes 4 x 4 on the device and a padded copy
    // is needed.
    GetGraphicsCaps().npotSupport = kNPOTNone;
    Texture2D* texture = MakeTexture(3, 3, kTexFormatRGBA32);
    // Nearest filtering keeps neighbouring texels from blending, so the drawn pixels can be
    // compared with single texels.
    texture->SetFilterMode(kTexFilterNearest);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            texture->SetPixel(0, x, y, ColorRGBAf(x * 0.4f, y * 0.4f, 1.0f, 1.0f));
    texture->Apply(false, false);
    ASSERT_EQ(4, texture->GetDeviceWidth());
    ASSERT_NE(texture->GetTextureID(), texture->GetPaddedTextureID());

    // Drawn 8 x 8 from the 4 x 4 padded copy: each texel covers 2 x 2 pixels.
    const TexturedQuad quad;
    device->SetTexture(2, 0, 0, texture->GetPaddedTextureID(), kTexDim2D, 0.0f);
    quad.Draw(*device);
    // Halving a pixel position gives its texel. Pixel 5 falls on texel 2, the last stored one,
    // with 2 * 0.4 * 255 = 204. Pixel 7 falls on texel 3, which is padding and must repeat that
    // 204. The corner (7, 7) is padding in both directions.
    EXPECT_TRUE(Near(Read(1, 1), 0, 0, 255));
    EXPECT_TRUE(Near(Read(5, 5), 204, 204, 255));
    EXPECT_TRUE(Near(Read(7, 1), 204, 0, 255));
    EXPECT_TRUE(Near(Read(1, 7), 0, 204, 255));
    EXPECT_TRUE(Near(Read(7, 7), 204, 204, 255));
}
} // namespace
