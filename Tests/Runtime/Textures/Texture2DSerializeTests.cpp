/*
 * Checks the stored form of a Texture2D: it must survive a round trip, have bad settings clamped,
 * be refused when its sizes disagree, and list its fields in the type tree. StoredTexture writes a
 * known texture, Poke overwrites one field in the bytes, and a fresh texture reads the result. The
 * offsets follow the field order that the last test spells out, so a change to the stored layout
 * has to be made in both places.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "LogCapture.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Serialize/TypeTrees/BuildTypeTree.h"
#include "Runtime/Serialize/TypeTrees/TypeTree.h"
#include "Runtime/Textures/Texture2D.h"
#include "Support/TypeTreeAssertions.h"
#include "Support/SerializeRoundTrip.h"
#include "TextureCallsDevice.h"

namespace
{
// Offsets in the stored form of a texture named "tex" (its name takes 8 bytes).
const size_t kWidthOffset = 8;
// Width and height take 4 bytes each from offset 8, which puts this field at 16.
const size_t kCompleteImageSizeOffset = 16;
const size_t kFormatOffset = 20;
const size_t kMipMapOffset = 24;
// The three flags from offset 24 take one byte each and are padded to 4, so the count starts at
// 28.
const size_t kImageCountOffset = 28;
// The settings follow the image count and the dimension. Filter mode, anisotropy and mip bias take
// 4 bytes each, which leads to 48 for the wrap mode.
const size_t kFilterModeOffset = 36;
const size_t kWrapModeOffset = 48;

class Texture2DSerializeTest : public TextureCallsTest
{
protected:
    // A 4 x 4 RGBA32 texture with distinct bytes, stored.
    std::vector<uint8_t> StoredTexture()
    {
        Texture2D* texture = MakeTexture(4, 4);
        texture->SetName("tex");
        // The last value is 63 * 3 = 189, so no byte wraps round and all 64 differ.
        for (int i = 0; i < 64; ++i)
            texture->GetRawImageData()[i] = static_cast<uint8_t>(i * 3);
        return WriteObject(*texture);
    }

    // Writes 4 bytes in the machine's own byte order and does not check the offset, which must
    // leave room for them. At the mip flag this also covers the two flags behind it and the
    // padding.
    static void Poke(std::vector<uint8_t>& bytes, size_t offset, int32_t value)
    {
        std::memcpy(bytes.data() + offset, &value, sizeof(value));
    }
};

TEST_F(Texture2DSerializeTest, TheStoredFormRoundTripsWithItsPixels)
{
    const std::vector<uint8_t> bytes = StoredTexture();
    // 64 bytes of fields, ending with the byte count of the image data, and then 4 * 4 * 4 = 64
    // bytes of pixels.
    ASSERT_EQ(64u + 64u, bytes.size());
    Texture2D* read = Make<Texture2D>();
    LogCapture log;
    EXPECT_EQ(bytes.size(), ReadObject(*read, bytes));
    EXPECT_EQ("", log.Text());
    ASSERT_NE(nullptr, read->GetRawImageData());
    // The byte at index 3 was written as 3 * 3.
    EXPECT_EQ(9, read->GetRawImageData()[3]);
    EXPECT_EQ(bytes, WriteObject(*read));
}

TEST_F(Texture2DSerializeTest, StoredSettingsOutsideTheirRangeAreClampedAfterLoad)
{
    std::vector<uint8_t> bytes = StoredTexture();
    Poke(bytes, kFilterModeOffset, 7);
    Poke(bytes, kWrapModeOffset, -1);
    Texture2D* read = Make<Texture2D>();
    ReadObject(*read, bytes);
    // Called before the settings are looked at: the filter mode 7 comes down to 2 and the wrap
    // mode -1 goes up to 0.
    read->CheckConsistency();
    EXPECT_EQ(2, read->GetSettings().m_FilterMode);
    EXPECT_EQ(0, read->GetSettings().m_WrapMode);
}

TEST_F(Texture2DSerializeTest, AByteCountThatDisagreesWithTheShapeIsRefused)
{
    struct Case
    {
        const char* what;
        size_t offset;
        int32_t value;
    };
    // Each entry changes one field and leaves the 64 bytes of pixels alone. A width of 8 would
    // need 8 * 4 * 4 = 128 bytes, for example, and RGB24 only 48.
    const Case cases[] = {
        {"image size", kCompleteImageSizeOffset, 32},
        {"image count", kImageCountOffset, 2},
        {"width", kWidthOffset, 8},
        {"mip flag", kMipMapOffset, 1},
        {"format", kFormatOffset, kTexFormatRGB24},
        {"invalid format", kFormatOffset, 14},
        {"negative width", kWidthOffset, -4},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> bytes = StoredTexture();
        Poke(bytes, c.offset, c.value);
        Texture2D* read = Make<Texture2D>();
        LogCapture log;
        ReadObject(*read, bytes);
        EXPECT_TRUE(log.Contains("Texture 'tex' has image data of 64 bytes that does not match")) << c.what;
        EXPECT_EQ(nullptr, read->GetRawImageData()) << c.what;
        recorder->uploads.clear();
        // A refused texture has no pixels, so waking it up must not send anything to the device.
        read->AwakeAfterLoad(kDidLoadFromDisk);
        EXPECT_TRUE(recorder->uploads.empty()) << c.what;
    }
}
TEST_F(Texture2DSerializeTest, TheTypeTreeNamesTheStoredFieldsInOrder)
{
    Texture2D* texture = MakeTexture(4, 4);
    TypeTree tree;
    BuildObjectTypeTree(*texture, tree);
    EXPECT_STREQ("Texture2D", tree.m_Type.c_str());
    EXPECT_EQ((std::vector<std::string>{"m_Name", "m_Width", "m_Height", "m_CompleteImageSize", "m_TextureFormat",
                                        "m_MipMap", "m_IsReadable", "m_ReadAllowed", "m_ImageCount",
                                        "m_TextureDimension", "m_TextureSettings", "m_LightmapFormat", "m_ColorSpace",
                                        "image data"}),
              ChildNames(tree));
    // A dot in the name leads to a field inside another one.
    EXPECT_TRUE(HasTypes(tree, {{"m_Width", "int"},
                                {"m_TextureFormat", "int"},
                                {"m_MipMap", "bool"},
                                {"m_ReadAllowed", "bool"},
                                {"m_TextureSettings", "GLTextureSettings"},
                                {"m_TextureSettings.m_FilterMode", "int"},
                                {"m_TextureSettings.m_Aniso", "int"},
                                {"m_TextureSettings.m_MipBias", "float"},
                                {"m_TextureSettings.m_WrapMode", "int"},
                                {"m_ColorSpace", "int"},
                                {"image data", "TypelessData"}}));
    const std::vector<std::string> settings = {"m_FilterMode", "m_Aniso", "m_MipBias", "m_WrapMode"};
    // The loop checks nothing if the settings are missing, but the list of names above would have
    // failed already.
    for (const TypeTree& child : tree.m_Children)
        if (child.m_Name == "m_TextureSettings")
            EXPECT_EQ(settings, ChildNames(child));
}
} // namespace
