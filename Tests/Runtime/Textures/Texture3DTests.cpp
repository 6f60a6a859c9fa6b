/*
 * Exercises a volume texture through a plain life cycle: refused and accepted initialisation,
 * pixel access, an Apply on a device without volumes, and loading and storing. The tests build
 * their object with Make on the shared texture fixture and judge it by its getters, by the text a
 * LogCapture gathered and by the recorded GL calls. VolumeBytes writes the stored form by hand, so
 * the load tests do not depend on the class's own writer for their input. The fixture's caps and
 * GL recording are shared state, so a test sets or clears them before the step it measures.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Textures/Texture3D.h"
#include "Support/SerializeRoundTrip.h"
#include "TextureTestFixture.h"

namespace
{
class Texture3DTest : public TextureObjectTest
{
};

struct RefusedInit
{
    int width, height, depth, format;
    const char* message;
};

TEST_F(Texture3DTest, InitRefusesSizesAndFormatsItCannotHoldAndChangesNothing)
{
    Texture3D& texture = *Make<Texture3D>();
    ASSERT_TRUE(texture.Init(4, 4, 4, kTexFormatARGB32, false));
    // Each case breaks one rule. In 32 x 32 x 3 the depth alone is no power of two, 2048 x 1 x 1
    // is all powers of two but too wide, and 32 x 32 x 32 has a good size with a format that is
    // refused.
    const RefusedInit cases[] = {
        {32, 32, 3, kTexFormatARGB32, "Texture3D has non-power of two size"},
        {2048, 1, 1, kTexFormatARGB32, "Texture3D has out of range width / height / depth"},
        {32, 32, 32, 10, "Invalid texture format for Texture3D"},
    };
    for (const RefusedInit& c : cases)
    {
        LogCapture log;
        EXPECT_FALSE(texture.Init(c.width, c.height, c.depth, static_cast<TextureFormat>(c.format), false)) << c.message;
        EXPECT_TRUE(log.Contains(c.message)) << log.Text();
        EXPECT_EQ(texture.GetPixelWidth(), 4);
        EXPECT_EQ(texture.GetDepth(), 4);
        // The 4 x 4 x 4 volume from the first Init has 64 pixels of 4 bytes, so 256 shows that the
        // refused call left the old storage size in place.
        EXPECT_EQ(texture.GetDataSize(), 256u);
    }
}

TEST_F(Texture3DTest, AMipmappedVolumeHoldsEveryLevelBackToBack)
{
    Texture3D& texture = *Make<Texture3D>();
    ASSERT_TRUE(texture.Init(4, 4, 4, kTexFormatARGB32, true));
    EXPECT_EQ(texture.GetMipCount(), 3);
    // The levels are 4 x 4 x 4, 2 x 2 x 2 and 1 x 1 x 1, at 4 bytes a pixel 256 + 32 + 4 = 292
    // bytes.
    EXPECT_EQ(texture.GetDataSize(), 256u + 32u + 4u);
    // Byte 291 is the last of the 292. No pixel has been set yet, so 0xCD is the fill that Init
    // leaves, and it must reach the end of the smallest level.
    EXPECT_EQ(texture.GetImageData()[291], 0xCD);
    EXPECT_EQ(texture.GetDimension(), 3);
    EXPECT_FLOAT_EQ(texture.GetTexelSizeX(), 0.25f);
}

TEST_F(Texture3DTest, WithoutDeviceVolumesApplyTouchesNoStateAndThePixelsStayReadable)
{
    // Must come before Init and Apply, so that both run as on a device without volume textures.
    caps().has3DTexture = false;
    Texture3D& texture = *Make<Texture3D>();
    ASSERT_TRUE(texture.Init(2, 2, 2, kTexFormatRGBA32, false));
    std::vector<ColorRGBAf> colors(8);
    for (size_t i = 0; i < colors.size(); ++i)
        colors[i] = ColorRGBAf(float(i) / 8.0f, 0.0f, 1.0f, 1.0f);
    texture.SetPixels(int(colors.size()), colors.data(), 0);
    // Drops what creation and SetPixels may have recorded, so the empty list below speaks for
    // Apply alone.
    gl.ClearCalls();
    texture.Apply(true);
    EXPECT_TRUE(calls().empty());
    EXPECT_FALSE(texture.IsUploaded());
    std::vector<ColorRGBAf> read(8);
    ASSERT_TRUE(texture.GetPixels(read.data(), 0));
    // The reds run from 0 to 7/8 and are stored in 8 bits, so a value may come back up to one step
    // of 1/255 away.
    for (size_t i = 0; i < read.size(); ++i)
        EXPECT_NEAR(read[i].r, colors[i].r, 1.0f / 255.0f) << i;
    LogCapture log;
    // The volume was made without mipmaps, so level 0 is its last and level 1 is already out of
    // range.
    EXPECT_FALSE(texture.GetPixels(read.data(), 1));
    EXPECT_TRUE(log.Contains("Invalid mip level"));
}

TEST_F(Texture3DTest, AnEmptyVolumeHasNoPixelsToReadOrWrite)
{
    Texture3D& texture = *Make<Texture3D>();
    ColorRGBAf color;
    LogCapture log;
    EXPECT_FALSE(texture.GetPixels(&color, 0));
    texture.SetPixels(1, &color, 0);
    // The failed read and the failed write log the message once each. SetPixels returns nothing
    // here, so the log is the one sign of its refusal.
    EXPECT_EQ(log.Count("Texture has no data"), 2);
}

// The stored form of a 2 x 2 x 2 RGBA32 volume named "vol" (its name takes 8 bytes): sizes,
// format, mip flag and padding, data size, the four sampler words, then the counted bytes.
std::vector<uint8_t> VolumeBytes(int32_t dataSize, int32_t count)
{
    // The declared data size and the byte count are separate arguments so that a test can make
    // them disagree. Payload byte i holds i, which makes a shifted or shortened read visible.
    std::vector<uint8_t> bytes;
    const auto word = [&bytes](int32_t value) {
        const uint8_t* const raw = reinterpret_cast<const uint8_t*>(&value);
        bytes.insert(bytes.end(), raw, raw + 4);
    };
    // The name's length comes first, then its three letters and one zero that brings the stream
    // back to a multiple of four.
    word(3);
    bytes.insert(bytes.end(), {'v', 'o', 'l', 0});
    word(2);
    word(2);
    word(2);
    word(kTexFormatRGBA32);
    bytes.insert(bytes.end(), {0, 0, 0, 0});
    word(dataSize);
    word(1);
    word(1);
    word(0);
    word(0);
    word(count);
    for (int i = 0; i < count; ++i)
        bytes.push_back(static_cast<uint8_t>(i));
    return bytes;
}

TEST_F(Texture3DTest, TheStoredFormRoundTripsFromAHandMadeFixture)
{
    // 2 x 2 x 2 pixels of 4 bytes make 32, so the declared size and the count both fit the volume.
    const std::vector<uint8_t> bytes = VolumeBytes(32, 32);
    Texture3D& read = *Make<Texture3D>();
    LogCapture log;
    EXPECT_EQ(ReadObject(read, bytes), bytes.size());
    EXPECT_EQ(log.Text(), "");
    EXPECT_EQ(read.GetDepth(), 2);
    EXPECT_EQ(read.GetDataSize(), 32u);
    ASSERT_NE(read.GetImageData(), nullptr);
    EXPECT_EQ(read.GetImageData()[31], 31);
    // Writing must give back the same bytes, padding included, so a change to the field order or
    // alignment fails here even if reading and writing still agree with each other.
    EXPECT_EQ(WriteObject(read), bytes);
}

TEST_F(Texture3DTest, AVolumeWhoseDataDoesNotFitItsSizesIsRefusedAtLoad)
{
    // The volume needs 32 bytes. The first pair declares 32 but carries 28, the second agrees with
    // itself at 36 and is too long, the third agrees at 28 and is too short.
    for (const auto& [dataSize, count] : {std::pair{32, 28}, {36, 36}, {28, 28}})
    {
        const std::vector<uint8_t> bytes = VolumeBytes(dataSize, count);
        Texture3D& read = *Make<Texture3D>();
        LogCapture log;
        // A refused volume is still read to its end, so the refusal does not leave the stream
        // position in the middle of the object.
        EXPECT_EQ(ReadObject(read, bytes), bytes.size()) << dataSize << " " << count;
        EXPECT_TRUE(log.Contains("that do not match its 2x2x2 format 4 volume")) << log.Text();
        EXPECT_EQ(read.GetImageData(), nullptr);
        EXPECT_EQ(read.GetDataSize(), 0u);
    }
}
}
