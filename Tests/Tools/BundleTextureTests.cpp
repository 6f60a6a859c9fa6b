/*
 * Draws a small picture, saves it as a PNG, builds a bundle file from it through a text
 * description and reads the resulting texture back through the persistent manager. The fixture
 * owns the temporary folder, the picture and the texture it read, so a test supplies a file name
 * and a texture line and then checks the object it gets. One test compares settings and pixels
 * with the source picture, the other checks that a non-readable texture holds no raw pixels after
 * its upload.
 */
#include <gtest/gtest.h>

#include <string>

#include "LogCapture.h"
#include "Runtime/Files/CurrentDirectory.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Files/TemporaryFolder.h"
#include "Runtime/Graphics/Image/ImageBuffer.h"
#include "Runtime/Graphics/Image/PNGEncoding.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Serialize/Files/PersistentManager.h"
#include "Runtime/Textures/Texture2D.h"
#include "Support/MesaDeviceFixture.h"
#include "Tools/DataBuilder/BundleWriter.h"

namespace
{
// A bundle with one texture written from a PNG file and read back onto a Mesa device.
class BundleTextureTest : public MesaDeviceFixture
{
protected:
    void SetUp() override
    {
        MesaDeviceFixture::SetUp();
        for (int y = 0; y < picture.GetHeight(); ++y)
            for (int x = 0; x < picture.GetWidth(); ++x)
            {
                uint8_t* const pixel = picture.GetRowPtr(y) + x * 4;
                // Red, green and alpha vary with position, so a flipped or shifted picture fails
                // the comparison. The factors fit a byte at 5 x 3: red ends at 4 * 40 = 160, green
                // at 2 * 60 = 120 and alpha at 255 - 4 * 2 * 10 = 175. A picture wider than 7
                // pixels would wrap the red.
                pixel[0] = static_cast<uint8_t>(x * 40);
                pixel[1] = static_cast<uint8_t>(y * 60);
                pixel[2] = 200;
                pixel[3] = static_cast<uint8_t>(255 - x * y * 10);
            }
        ASSERT_TRUE(EncodeImageToPNGFile(picture, AppendPathName(folder.Path().c_str(), "Tile.png").c_str()));
    }
    void TearDown() override
    {
        // Null when the read failed or gave another class. The texture goes before the base
        // fixture is torn down.
        if (read != nullptr)
            DestroyAndDeleteObject(read);
        SetCurrentDirectory("");
        MesaDeviceFixture::TearDown();
    }

    // Writes a file of the one texture line and reads its object back. The persistent manager
    // keeps the files it opened by name, so each test names its own.
    Texture2D* WriteAndReadBack(const std::string& fileName, const std::string& textureLine)
    {
        const std::string text = "file " + fileName + "\n  " + textureLine + "\n";
        BundleDescription description;
        EngineString error;
        // EXPECT, not ASSERT, because the fatal macros need a function that returns void. After a
        // failure the code runs on, and the caller's null check ends the test.
        EXPECT_TRUE(ParseBundleDescription(text, description, error)) << error;
        description.sourceFolder = folder.Path().c_str();
        EXPECT_TRUE(WriteBundle(description, folder.Path()));
        SetCurrentDirectory(folder.Path());
        PersistentManager& manager = *GetPersistentManager();
        // The description has a single object line, and its texture is expected at local ID 1.
        const int instanceID = manager.GetInstanceIDFromPathAndFileID(fileName.c_str(), 1);
        read = dynamic_cast<Texture2D*>(manager.ReadObject(instanceID));
        return read;
    }

    TemporaryFolder folder;
    // Unequal sides make a mix-up of width and height show.
    ImageBuffer picture{5, 3, kTexFormatRGBA32};
    Texture2D* read = nullptr;
};

TEST_F(BundleTextureTest, ATextureLineStoresThePicturesPixelsWithItsOptions)
{
    const Texture2D* texture =
        WriteAndReadBack("sharedassets1.assets", "texture2d Tile.png format=RGBA32 mipmaps=1 wrap=1 filter=0");
    ASSERT_NE(texture, nullptr);
    EXPECT_STREQ("Tile", texture->GetName());
    EXPECT_EQ(kTexFormatRGBA32, texture->GetTextureFormat());
    EXPECT_TRUE(texture->UsesMipMaps());
    EXPECT_EQ(1, texture->GetSettings().m_WrapMode);
    EXPECT_EQ(0, texture->GetSettings().m_FilterMode);
    EXPECT_TRUE(texture->IsUploaded());
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
        {
            const uint8_t* const expected = picture.GetRowPtr(y) + x * 4;
            // The same object as texture, reached through the fixture's non-const pointer.
            const ColorRGBAf pixel = read->GetPixel(0, x, y);
            EXPECT_FLOAT_EQ(expected[0] / 255.0f, pixel.r) << x << "," << y;
            EXPECT_FLOAT_EQ(expected[1] / 255.0f, pixel.g) << x << "," << y;
            EXPECT_FLOAT_EQ(expected[3] / 255.0f, pixel.a) << x << "," << y;
        }
}

TEST_F(BundleTextureTest, ANonReadableTextureKeepsNoPixelsOnceUploaded)
{
    const Texture2D* texture = WriteAndReadBack("sharedassets2.assets", "texture2d Tile.png format=RGB24 readable=0");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(kTexFormatRGB24, texture->GetTextureFormat());
    EXPECT_FALSE(texture->IsReadable());
    EXPECT_TRUE(texture->IsUploaded());
    // The format and flags outlive the upload, the pixel copy does not.
    EXPECT_EQ(nullptr, read->GetRawImageData());
}
} // namespace
