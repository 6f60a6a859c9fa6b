/*
 * Exercises the property block, a list of entries whose float data lies in one shared value array.
 * Add calls append without looking for the name, while Set calls reuse an entry of the same name
 * and shape or refuse one of another shape. Lookups go by name and shape, and colours are
 * converted on the way in and out when the colour space is linear.
 */
#include <gtest/gtest.h>

#include "ShaderAssetFixture.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"

namespace
{
const char kShapeMismatch[] = "The material property is different from already stored property.";

TEST(MaterialPropertyBlock, AddsKeepEveryEntryAndLookupsTakeTheFirst)
{
    MaterialPropertyBlock block;
    block.AddFloat(1, 2.0f);
    block.AddFloat(1, 3.0f);
    EXPECT_EQ(block.GetProperties().size(), 2u);
    ASSERT_NE(block.FindFloat(1), nullptr);
    EXPECT_FLOAT_EQ(*block.FindFloat(1), 2.0f);
    EXPECT_EQ(block.FindVector(1), nullptr);
    const float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 4, 5, 6, 1};
    block.AddMatrix(2, matrix);
    // Offsets count floats, not bytes: the two floats before it put the matrix at 2, and 2 + 16
    // gives the 18 values checked below.
    EXPECT_EQ(block.GetProperties().back().offset, 2);
    EXPECT_FLOAT_EQ(block.FindMatrix(2)[12], 4.0f);
    EXPECT_EQ(block.GetValues().size(), 18u);
}

TEST(MaterialPropertyBlock, ASetterOfAnotherShapeLogsAndChangesNothing)
{
    MaterialPropertyBlock block;
    const float vector[4] = {1, 2, 3, 4};
    block.AddVector(7, vector);
    const LogCapture log;
    block.SetFloat(7, 9.0f);
    EXPECT_TRUE(log.Contains(kShapeMismatch));
    ASSERT_EQ(block.GetProperties().size(), 1u);
    EXPECT_FLOAT_EQ(block.FindVector(7)[0], 1.0f);
    // A texture on a vector's name is refused as well, which brings the message count to 2. The ID
    // of 0 below then means that nothing was stored.
    block.SetTexture(7, 2, TextureID(5));
    EXPECT_EQ(log.Count(kShapeMismatch), 2);
    EXPECT_EQ(block.FindTexture(7).m_ID, 0);
}

TEST(MaterialPropertyBlock, AComponentOfANewEntryLeavesTheOthersZero)
{
    MaterialPropertyBlock block;
    block.SetVectorComponent(3, 0.5f, 4, 2);
    const float* const values = block.FindVector(3);
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(std::vector<float>(values, values + 4), (std::vector<float>{0.0f, 0.0f, 0.5f, 0.0f}));
    // The entry exists now, so the component is written in place and the entry count stays at 1.
    block.SetVectorComponent(3, 1.5f, 4, 0);
    EXPECT_FLOAT_EQ(block.FindVector(3)[0], 1.5f);
    EXPECT_EQ(block.GetProperties().size(), 1u);
}

TEST(MaterialPropertyBlock, ATextureEntryOfIDZeroIsFound)
{
    MaterialPropertyBlock block;
    block.AddFloat(4, 1.0f);
    block.AddTexture(4, 2, TextureID(0));
    block.SetTexture(5, 2, TextureID(77));
    // An ID of 0 is also what a missing texture gives, so the entry itself is checked through its
    // dimension on the next line.
    EXPECT_EQ(block.FindTexture(4).m_ID, 0);
    EXPECT_EQ(block.GetProperties()[1].textureDimension, 2);
    EXPECT_EQ(block.FindTexture(5).m_ID, 77);
}

TEST(MaterialPropertyBlock, ClearKeepsTheCapacityForTheNextAdds)
{
    MaterialPropertyBlock block;
    for (int name = 0; name < 8; ++name)
        block.AddFloat(name, 1.0f);
    const float* const storage = block.GetValues().data();
    block.Clear();
    EXPECT_TRUE(block.IsEmpty());
    for (int name = 0; name < 8; ++name)
        block.AddFloat(name, 2.0f);
    // The same address means that the eight adds after Clear did not allocate again.
    EXPECT_EQ(block.GetValues().data(), storage);
}

class MaterialPropertyBlockColourTest : public ShaderAssetFixture
{
};

TEST_F(MaterialPropertyBlockColourTest, LinearColourSpaceStoresLinearAndGivesBackGamma)
{
    UseColorSpace(1);
    MaterialPropertyBlock block;
    block.AddColor(1, ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f));
    // The sRGB curve gives ((0.5 + 0.055) / 1.055)^2.4, about 0.214. Alpha is not a colour
    // intensity and stays 0.5.
    EXPECT_NEAR(block.FindVector(1)[0], 0.214f, 1e-3f);
    EXPECT_FLOAT_EQ(block.FindVector(1)[3], 0.5f);
    ColorRGBAf color;
    ASSERT_TRUE(block.GetColor(1, color));
    EXPECT_NEAR(color.r, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(color.a, 0.5f);
    EXPECT_FALSE(block.GetColor(2, color));

    // Alpha is set first and creates the entry unconverted. Green then joins the same entry and is
    // converted.
    block.SetColorComponent(3, 0.5f, 4, 3);
    block.SetColorComponent(3, 0.5f, 4, 1);
    EXPECT_FLOAT_EQ(block.FindVector(3)[3], 0.5f);
    EXPECT_NEAR(block.FindVector(3)[1], 0.214f, 1e-3f);
}
}
