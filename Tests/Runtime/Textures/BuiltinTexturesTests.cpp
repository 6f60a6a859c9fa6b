/*
 * Reads the built-in textures back through their pixels, the device's named texture slots and the
 * default ids by dimension. The fixture initializes the textures and binds them before a test body
 * runs. A test then goes from a slot name to a texture id, from the id through the table to the
 * object, and from there to a pixel.
 */
#include <vector>

#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/Cubemap.h"
#include "TextureTestFixture.h"

namespace
{
// The built-in textures exist once per process: every test here looks at the same set, bound to
// the test's device.
class BuiltinTexturesTests : public RecordedDeviceTest
{
protected:
    BuiltinTexturesTests()
    {
        // The size limit is in place before the textures are made; the widest one checked here has
        // 1024 pixels. Initializing again has no effect, but the binding must be repeated because
        // the slots belong to this test's device.
        caps().maxTextureSize = 2048;
        InitializeBuiltinTextures();
        BindBuiltinTextures();
    }

    static const uint8_t* Pixel(Texture2D& texture, int x, int y)
    {
        // Rows are packed without padding: in a texture 16 pixels wide with four bytes per pixel,
        // (2, 0) starts at byte 8 and (0, 1) at byte 64.
        const int bytes = TextureFormatBytesPerPixel(texture.GetTextureFormat());
        return texture.GetRawImageData() + (y * texture.GetPixelWidth() + x) * bytes;
    }
    static std::vector<int> RGBA(const uint8_t* pixel) { return {pixel[0], pixel[1], pixel[2], pixel[3]}; }

    const BuiltinTexEnv& Slot(const char* name) const
    {
        int index = -1;
        EXPECT_TRUE(FindBuiltinTexEnvParam(name, index)) << name;
        return device->GetBuiltinParamValues().GetTexEnvParam(index);
    }
    Texture2D* SlotTexture(const char* name) const
    {
        return static_cast<Texture2D*>(TextureByIDTable::Find(Slot(name).textureID));
    }
};

TEST_F(BuiltinTexturesTests, LightingLookupsHoldTheirCurves)
{
    Texture2D& falloff = *GetBuiltinFalloffTexture();
    EXPECT_EQ(kTexFormatAlpha8, falloff.GetTextureFormat());
    EXPECT_EQ(191, *Pixel(falloff, 48, 32));
    EXPECT_EQ(255, *Pixel(falloff, 32, 32));
    EXPECT_EQ(1, falloff.GetSettings().m_WrapMode);
    Texture2D& attenuation = *GetBuiltinAttenuationTexture();
    EXPECT_EQ(1024, attenuation.GetPixelWidth());
    EXPECT_EQ(255, *Pixel(attenuation, 0, 0));
    EXPECT_EQ(19, *Pixel(attenuation, 512, 0));
}

TEST_F(BuiltinTexturesTests, SlotsAreBoundByName)
{
    EXPECT_EQ(GetBuiltinWhiteTexture(), SlotTexture("white"));
    EXPECT_EQ(GetBuiltinBlackTextureID(), Slot("tamso_Lightmap").textureID);
    EXPECT_EQ(GetBuiltinBlackTextureID(), Slot("lightmap").textureID);
    EXPECT_EQ(SlotTexture("gray"), SlotTexture("grey"));
    EXPECT_EQ(TextureID(), Slot("_DitherMaskLOD").textureID);

    Texture2D& bump = *SlotTexture("bump");
    EXPECT_EQ((std::vector<int>{127, 127, 255, 127}), RGBA(Pixel(bump, 3, 3)));
    Texture2D& ramp = *SlotTexture("greyscaleRamp");
    // The level equals the column, so x = 200 reads 200 in all four channels.
    EXPECT_EQ((std::vector<int>{200, 200, 200, 200}), RGBA(Pixel(ramp, 200, 1)));
    EXPECT_EQ(&ramp, SlotTexture("grayscaleRamp"));
    Texture2D& red = *SlotTexture("red");
    EXPECT_TRUE(red.UsesMipMaps());
    EXPECT_EQ((std::vector<int>{255, 0, 0, 0}), RGBA(Pixel(red, 0, 0)));

    int vector = -1;
    ASSERT_TRUE(FindBuiltinVectorParam("greyscaleRamp_TexelSize", vector));
    // The vector holds 1 / width, 1 / height, width and height, here for a ramp of 256 x 2 pixels.
    const Vector4f& size = device->GetBuiltinParamValues().GetVectorParam(vector);
    EXPECT_EQ(1.0f / 256.0f, size.x);
    EXPECT_EQ(0.5f, size.y);
    EXPECT_EQ(256.0f, size.z);
    EXPECT_EQ(2.0f, size.w);
}

TEST_F(BuiltinTexturesTests, RandomRotationsStartFromTheFixedGeneratorState)
{
    Texture2D& rotations = *SlotTexture("tamso_RandomRotation16");
    EXPECT_EQ(16, rotations.GetPixelWidth());
    // The channels read as a 2 x 2 rotation matrix mapped from -1..1 to 0..255: 17 is about -0.87
    // and 192 about 0.51, whose squares add up to about 1, and 63 is 192 with the sign turned. A
    // change in the generator's start or in the order of its draws would change these numbers.
    EXPECT_EQ((std::vector<int>{17, 192, 63, 17}), RGBA(Pixel(rotations, 0, 0)));
    EXPECT_EQ((std::vector<int>{69, 241, 14, 69}), RGBA(Pixel(rotations, 2, 0)));
}

TEST_F(BuiltinTexturesTests, DefaultsByDimension)
{
    Texture2D* const default2D = static_cast<Texture2D*>(TextureByIDTable::Find(GetDefaultTextureID(kTexDim2D)));
    ASSERT_NE(nullptr, default2D);
    EXPECT_EQ(16, default2D->GetPixelWidth());
    EXPECT_EQ((std::vector<int>{128, 128, 128, 128}), RGBA(Pixel(*default2D, 15, 15)));
    EXPECT_EQ(GetDefaultTextureID(kTexDim2D), GetDefaultTextureID(kTexDimAny));
    EXPECT_EQ(TextureID(), GetDefaultTextureID(kTexDim3D));
    Texture* const cube = TextureByIDTable::Find(GetDefaultTextureID(kTexDimCUBE));
    ASSERT_NE(nullptr, cube);
    EXPECT_EQ(kTexDimCUBE, cube->GetDimension());
    EXPECT_EQ(1, cube->GetSettings().m_WrapMode);
    EXPECT_EQ(13, cube->GetHideFlags());
}

TEST_F(BuiltinTexturesTests, ASecondInitializationChangesNothing)
{
    const TextureID white = Slot("white").textureID;
    // The calls recorded during the fixture's set-up are dropped, so whatever is in the list
    // afterwards comes from the second initialization.
    gl.ClearCalls();
    InitializeBuiltinTextures();
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(white, Slot("white").textureID);
}
}
