/*
 * Tests cube maps on a recording device: creation, edge smoothing, mip rebuilding, upload and the
 * serialized form, with one case table for plain 2D textures at the end. Most cases start from
 * small faces with known pixels, or from raw bytes filled with one value, and then look for
 * changed pixels, a logged message or recorded GL calls. The image size a cube map reports covers
 * one face, so code that touches the whole buffer multiplies it by six.
 */
#include <cstring>
#include <vector>

#include "Runtime/Graphics/Image/ImageRef.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Textures/Cubemap.h"
#include "Support/SerializeRoundTrip.h"
#include "TextureTestFixture.h"

namespace
{
class CubemapTests : public TextureObjectTest
{
protected:
    // A cube map of 1 x 1 RGBA32 faces, face i holding (i * 40, 10 + i, 200, 6 * i).
    Cubemap* OnePixelFaces(bool mipMaps)
    {
        // The faces are written through image references and not uploaded. Face 5, for example,
        // holds (200, 15, 200, 30).
        Cubemap* const cubemap = Make<Cubemap>();
        EXPECT_TRUE(cubemap->InitTexture(1, 1, kTexFormatRGBA32, mipMaps));
        for (int face = 0; face < 6; ++face)
        {
            ImageRef image;
            EXPECT_TRUE(cubemap->GetWriteImageRef(image, face, 0));
            const uint8_t pixel[4] = {static_cast<uint8_t>(face * 40), static_cast<uint8_t>(10 + face), 200,
                                      static_cast<uint8_t>(6 * face)};
            std::memcpy(image.GetImageData(), pixel, 4);
        }
        return cubemap;
    }

    static std::vector<uint8_t> Face(Cubemap& cubemap, int face)
    {
        ImageRef image;
        EXPECT_TRUE(cubemap.GetWriteImageRef(image, face, 0));
        return std::vector<uint8_t>(image.GetImageData(), image.GetImageData() + 4);
    }
};

TEST_F(CubemapTests, CreationNeedsSquarePowerOfTwoFaces)
{
    // The same object goes through both refusals and then a valid creation, so a refused call must
    // leave it without image data and still usable.
    Cubemap* const cubemap = Make<Cubemap>();
    struct Case
    {
        int width, height;
        const char* message;
    };
    // 64 x 32 has power of two sides but is not square; 48 x 48 is square but not a power of two.
    // Each case therefore breaks one rule and gets that rule's message.
    const Case cases[] = {{64, 32, "Cubemap faces must be square"}, {48, 48, "Texture has non-power of two size"}};
    for (const Case& c : cases)
    {
        LogCapture log;
        EXPECT_FALSE(cubemap->InitTexture(c.width, c.height, kTexFormatRGBA32, false));
        EXPECT_TRUE(log.Contains(c.message)) << c.width;
        EXPECT_EQ(nullptr, cubemap->GetRawImageData());
    }
    ASSERT_TRUE(cubemap->InitTexture(8, 8, kTexFormatRGBA32, true));
    EXPECT_EQ(6, cubemap->GetImageCount());
    // One face with its mip chain: 8 x 8, 4 x 4, 2 x 2 and 1 x 1 pixels of four bytes, 340 bytes
    // in four levels.
    EXPECT_EQ(4 * (64 + 16 + 4 + 1), cubemap->GetCompleteImageSize());
    EXPECT_EQ(4, cubemap->CountMipmaps());
    EXPECT_EQ(kTexDimCUBE, cubemap->GetDimension());
}

TEST_F(CubemapTests, SmoothingOnePixelFacesGivesTheSixFaceMean)
{
    Cubemap* const cubemap = OnePixelFaces(true);
    cubemap->SmoothEdges(1);
    // Red is (0 + 40 + 80 + 120 + 160 + 200) / 6 = 100 and alpha 90 / 6 = 15. Green is 75 / 6 =
    // 12.5, which must round up to 13.
    for (int face = 0; face < 6; ++face)
        EXPECT_EQ((std::vector<uint8_t>{100, 13, 200, 15}), Face(*cubemap, face)) << face;
}

TEST_F(CubemapTests, SmoothingWithoutMipMapsChangesNothing)
{
    Cubemap* const cubemap = OnePixelFaces(false);
    cubemap->SmoothEdges(4);
    EXPECT_EQ((std::vector<uint8_t>{200, 15, 200, 30}), Face(*cubemap, 5));
}

TEST_F(CubemapTests, SmoothingStopsAtFacesThatCannotBeWritten)
{
    Cubemap* const compressed = Make<Cubemap>();
    ASSERT_TRUE(compressed->InitTexture(8, 8, kTexFormatDXT1, true));
    // A known byte fills all six faces, so the check of the very last byte at the end shows that
    // the smoothing wrote nothing there.
    std::memset(compressed->GetRawImageData(), 0x5A, 6 * compressed->GetCompleteImageSize());
    Cubemap* const oneFace = Make<Cubemap>();
    // Allocating through the base class with an image count of 1 gives a cube map with a single
    // face, which InitTexture would not produce.
    ASSERT_TRUE(static_cast<Texture2D*>(oneFace)->AllocateImage(4, 4, kTexFormatRGBA32, Texture2D::kMipmapMask, 1));
    for (Cubemap* cubemap : {compressed, oneFace})
    {
        LogCapture log;
        cubemap->SmoothEdges(2);
        EXPECT_TRUE(log.Contains("Can't draw into cubemap"));
    }
    EXPECT_EQ(0x5A, compressed->GetRawImageData()[6 * compressed->GetCompleteImageSize() - 1]);
}

TEST_F(CubemapTests, UploadClampsAndSendsSixFaces)
{
    Cubemap* const cubemap = OnePixelFaces(false);
    cubemap->SetWrapMode(kTexWrapRepeat);
    gl.ClearCalls();
    cubemap->UploadTexture(false);
    // Without mip maps there is one image call per face. The repeat mode set above must have
    // turned into clamping by then, both in the stored settings and in the GL parameter.
    EXPECT_EQ(6u, gl.CallsStartingWith("glTexImage2D").size());
    EXPECT_EQ(1, cubemap->GetSettings().m_WrapMode);
    EXPECT_EQ(1, gl.Count(Call("glTexParameteri", GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE)));
    EXPECT_TRUE(cubemap->IsUploaded());
    EXPECT_EQ(cubemap, TextureByIDTable::Find(cubemap->GetTextureID()));

    // Once the texture is not readable, an upload gives up the copy in memory: the data pointer
    // becomes null and the size 0.
    cubemap->SetIsReadable(false);
    cubemap->UploadTexture(false);
    EXPECT_EQ(nullptr, cubemap->GetRawImageData());
    EXPECT_EQ(0, cubemap->GetCompleteImageSize());
}

TEST_F(CubemapTests, MipRebuildRefusesCompressedFormatsAndOtherFaceCounts)
{
    Cubemap* const compressed = Make<Cubemap>();
    ASSERT_TRUE(compressed->InitTexture(8, 8, kTexFormatDXT1, true));
    std::memset(compressed->GetRawImageData(), 0x5A, 6 * compressed->GetCompleteImageSize());
    {
        // The capture ends with this block, so the second refusal below is looked for in a log of
        // its own.
        LogCapture log;
        compressed->RebuildMipMaps();
        EXPECT_TRUE(log.Contains("Rebuilding mipmaps of compressed textures is not supported"));
    }
    EXPECT_EQ(0x5A, compressed->GetRawImageData()[6 * compressed->GetCompleteImageSize() - 1]);

    Cubemap* const single = Make<Cubemap>();
    ASSERT_TRUE(static_cast<Texture2D*>(single)->AllocateImage(4, 4, kTexFormatRGBA32, Texture2D::kMipmapMask, 1));
    LogCapture log;
    single->RebuildMipMaps();
    EXPECT_TRUE(log.Contains("Cubemap must have 6 faces"));
}

TEST_F(CubemapTests, SerializedFormEndsWithTheSourceTextures)
{
    Cubemap* const cubemap = OnePixelFaces(false);
    const std::vector<uint8_t> bytes = WriteToBytes(*cubemap);
    // The last field: a count of six, then six null references of two int32 each.
    ASSERT_GE(bytes.size(), 4u + 6 * 8);
    std::vector<uint8_t> tail;
    AppendInt(tail, 6);
    tail.resize(tail.size() + 6 * 8, 0);
    // The tail is 4 + 48 = 52 bytes long and is compared with the end of the stream, so this check
    // does not depend on the fields before it.
    EXPECT_EQ(tail, std::vector<uint8_t>(bytes.end() - tail.size(), bytes.end()));

    Cubemap* const copy = Make<Cubemap>();
    // The reader must consume exactly what was written; writing the copy again then has to give
    // the same bytes.
    EXPECT_EQ(bytes.size(), ReadFromBytes(*copy, bytes));
    EXPECT_EQ(6, copy->GetImageCount());
    EXPECT_EQ(kTexFormatRGBA32, copy->GetTextureFormat());
    EXPECT_EQ(Face(*cubemap, 3), Face(*copy, 3));
    EXPECT_EQ(bytes, WriteToBytes(*copy));
}

TEST_F(CubemapTests, TextureCreationRefusesBadShapes)
{
    Texture2D* const texture = Make<Texture2D>();
    struct Case
    {
        int width, height, format;
        const char* message;
    };
    // The format is kept as an int so that a value such as 14, which is refused, can stand in the
    // table. A null message marks the zero width case, which fails without logging.
    const Case cases[] = {{10001, 1, kTexFormatRGBA32, "Texture has out of range width / height"},
                          {4, -1, kTexFormatRGBA32, "Texture has out of range width / height"},
                          {4, 4, 14, "TextureFormat is invalid!"},
                          {0, 4, kTexFormatRGBA32, nullptr}};
    for (const Case& c : cases)
    {
        LogCapture log;
        EXPECT_FALSE(texture->AllocateImage(c.width, c.height, static_cast<TextureFormat>(c.format), 0, 1));
        // The null test comes first so that Contains is not called without a message. The next
        // check covers the other direction: the log is empty exactly when no message is expected.
        EXPECT_EQ(c.message != nullptr, c.message != nullptr && log.Contains(c.message)) << c.width;
        EXPECT_EQ(c.message == nullptr, log.Text().empty()) << c.width;
    }
}
}
