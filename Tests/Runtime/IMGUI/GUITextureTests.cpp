/*
 * Checks GUI textures by probing single pixels after a draw, by reading the texture scale from the
 * element's property sheet, and by a round trip of the stored bytes. MakeCentred sets an element
 * up so that its pixel inset alone decides the drawn square, which lets the tests name exact
 * pixels inside and outside it. With the inset used in the drawing tests the square covers pixels
 * 32 to 95 of the 128 pixel target. MainTexScaleOffset shows which part of a padded texture is
 * used.
 */
#include <gtest/gtest.h>

#include "GUITestFixture.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/IMGUI/GUITexture.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/TypeTrees/BuildTypeTree.h"
#include "Runtime/Serialize/TypeTrees/TypeTree.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Textures/Texture2D.h"
#include "Support/SerializeRoundTrip.h"
#include "Support/TypeTreeAssertions.h"

namespace
{
class GUITextureTest : public GUITestFixture
{
protected:
    // An element at the viewport centre with zero scale and the pixel inset.
    GUITexture& MakeCentred(Texture2D& texture, const Rectf& inset)
    {
        // With no scale the rectangle has no size of its own: it is the point 64, 64 plus the
        // inset. An inset of -32, -32, 64, 64 therefore runs from 32 up to 96.
        Tamso::GameObject& gameObject = MakeGameObject(Vector3f(0.5F, 0.5F, 0.0F));
        gameObject.GetTransform()->SetLocalScale(Vector3f(0.0F, 0.0F, 1.0F));
        GUITexture& element = Add<GUITexture>(gameObject);
        element.SetTexture(&texture);
        element.SetPixelInset(inset);
        return element;
    }
    static Vector4f MainTexScaleOffset(const GUITexture& element)
    {
        FastPropertyName mainTex;
        mainTex.Init("_MainTex");
        const ShaderScript::PropertySheet::TextureProperty* property =
            element.GetPropertySheet()->GetTextureProperty(mainTex.index);
        // A missing property gives zeros, so the comparison in a test fails instead of
        // dereferencing null. The scale is in x and y.
        return property != nullptr ? *property->scaleOffset : Vector4f(0.0F, 0.0F, 0.0F, 0.0F);
    }
};
}

TEST_F(GUITextureTest, APixelInsetAroundTheCentreDrawsASquareInTheTexturesColour)
{
    GUITexture& element = MakeCentred(MakeTexture(4, 4, ColorRGBA32(255, 0, 0, 255)), Rectf(-32.0F, -32.0F, 64.0F, 64.0F));
    EXPECT_EQ(element.GetScreenRect(camera->GetPixelRect()), Rectf(32.0F, 32.0F, 64.0F, 64.0F));
    RenderLayer();
    // The default grey tint shows the texture as it is.
    for (const auto& [x, y] : {std::pair{32, 32}, std::pair{95, 95}, std::pair{64, 64}, std::pair{32, 95}})
        EXPECT_TRUE(Near(Read(x, y), 255, 0, 0)) << x << ", " << y;
    // One pixel beyond each side: 31 and 96 are out while 32 and 95 were in, so the right and top
    // edges are exclusive.
    for (const auto& [x, y] : {std::pair{31, 64}, std::pair{96, 64}, std::pair{64, 31}, std::pair{64, 96}})
        EXPECT_TRUE(Near(Read(x, y), 0, 0, 0)) << x << ", " << y;
    // Without borders the nine-slice grid is drawn all the same.
    EXPECT_EQ(device->GetDynamicVBO().GetChunkVertexCount(), 16u);
    // Four by four grid points make the 16 vertices, and nine cells of two triangles make 9 * 6 =
    // 54 indices.
    EXPECT_EQ(device->GetDynamicVBO().GetChunkIndexCount(), 54u);

    // A darker tint halves the colour.
    element.SetColor(ColorRGBAf(0.25F, 0.25F, 0.25F, 0.5F));
    RenderLayer();
    // The default tint of 0.5 leaves the colour unchanged, so 0.25 gives half of it: 255 * 0.25 /
    // 0.5 = 127.5.
    EXPECT_TRUE(Near(Read(64, 64), 128, 0, 0, 3));
}

TEST_F(GUITextureTest, BordersKeepTheirPixelsWhileTheMiddleStretches)
{
    // Green edges of 2 texels around a red middle of a 8 x 8 texture.
    Texture2D& texture = MakeTexture(8, 8, ColorRGBA32(0, 255, 0, 255));
    // Texels 2 to 5 turn red both ways, which leaves two green texels on every side.
    for (int y = 2; y < 6; ++y)
    {
        for (int x = 2; x < 6; ++x)
            texture.SetPixel(0, x, y, ColorRGBAf(1.0F, 0.0F, 0.0F, 1.0F));
    }
    // Without filtering no probe lands on a mix of red and green.
    texture.SetFilterMode(kTexFilterNearest);
    texture.Apply(false, false);
    GUITexture& element = MakeCentred(texture, Rectf(-32.0F, -32.0F, 64.0F, 64.0F));
    // Stretched whole, the first 8 pixels show the first texel.
    RenderLayer();
    // Each of the 8 texels covers 64 / 8 = 8 pixels, so pixel 35 lies in the first one, which
    // covers 32 to 39.
    EXPECT_TRUE(Near(Read(35, 64), 0, 255, 0));
    // Borders of 2 keep the edge texels at 2 pixels and stretch the middle.
    element.SetBorder(2, 2, 2, 2);
    RenderLayer();
    // The left border is now only pixels 32 and 33. The four red texels share the 60 pixels from
    // 34 to 93, and the right border takes 94 and 95.
    EXPECT_TRUE(Near(Read(33, 64), 0, 255, 0));
    EXPECT_TRUE(Near(Read(35, 64), 255, 0, 0));
    EXPECT_TRUE(Near(Read(64, 64), 255, 0, 0));
    EXPECT_TRUE(Near(Read(94, 64), 0, 255, 0));
    // The same along y, with the bottom border below 35 and the top one at 95.
    EXPECT_TRUE(Near(Read(64, 35), 255, 0, 0));
    EXPECT_TRUE(Near(Read(64, 95), 0, 255, 0));
}

TEST_F(GUITextureTest, AChangedMipLimitOrSizeRebuildsTheSheet)
{
    // The capabilities are global, so they are copied here and put back at the end for the tests
    // that follow.
    const GraphicsCaps saved = GetGraphicsCaps();
    // Has to be set before the texture is made, as its storage is padded to a power of two when it
    // is allocated.
    GetGraphicsCaps().npotSupport = kNPOTNone;
    // 36 texels padded to 64: the used share is 36/64 at full size and 4/8 three levels down.
    Texture2D& texture = MakeTexture(36, 36, ColorRGBA32(0, 0, 255, 255), true);
    GUITexture& element = MakeCentred(texture, Rectf(-32.0F, -32.0F, 64.0F, 64.0F));
    EXPECT_FLOAT_EQ(MainTexScaleOffset(element).x, 36.0F / 64.0F);
    RenderLayer();
    EXPECT_TRUE(Near(Read(64, 64), 0, 0, 255));
    // Close to the top right corner the texture's own colour must still show, not the padding.
    EXPECT_TRUE(Near(Read(94, 94), 0, 0, 255));

    // Three levels down the sizes are 36 >> 3 = 4 and 64 >> 3 = 8, so the used share drops from
    // 0.5625 to 0.5. This needs the mipmaps asked for above.
    Texture::SetMasterTextureLimit(3, false);
    RenderLayer();
    // The limit goes back before the checks, which still read the sheet left by the last render.
    Texture::SetMasterTextureLimit(0, false);
    EXPECT_FLOAT_EQ(MainTexScaleOffset(element).x, 0.5F);
    EXPECT_FLOAT_EQ(MainTexScaleOffset(element).y, 0.5F);
    GetGraphicsCaps() = saved;
}

TEST_F(GUITextureTest, TheStoredFormKeepsTheFieldOrder)
{
    ByteWriter bytes;
    bytes.Int(0).Int(0);        // m_GameObject
    bytes.Bool(true).Align();   // m_Enabled
    bytes.Int(0).Int(0);        // m_Texture
    // Colour, then the inset as x, y, width and height, then the left, right, top and bottom
    // borders. The values within each group differ, so two swapped fields would show.
    bytes.Float(0.25F).Float(0.5F).Float(0.75F).Float(1.0F);
    bytes.Float(-32.0F).Float(-16.0F).Float(64.0F).Float(32.0F);
    bytes.Int(1).Int(2).Int(3).Int(4);
    const std::vector<uint8_t> stored = bytes.Bytes();

    GUITexture& element =
        static_cast<GUITexture&>(Track(*Object::Produce(ClassID(GUITexture), 0, kMemBaseObject, kCreateObjectDefault)));
    element.Reset();
    // Has to be checked before the read below, which replaces the default colour.
    EXPECT_EQ(element.GetColor(), ColorRGBAf(0.5F, 0.5F, 0.5F, 0.5F));
    EXPECT_EQ(ReadObject(element, stored), stored.size());
    EXPECT_EQ(element.GetColor(), ColorRGBAf(0.25F, 0.5F, 0.75F, 1.0F));
    EXPECT_EQ(element.GetPixelInset(), Rectf(-32.0F, -16.0F, 64.0F, 32.0F));
    int left = 0, right = 0, top = 0, bottom = 0;
    element.GetBorder(left, right, top, bottom);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 2);
    EXPECT_EQ(top, 3);
    EXPECT_EQ(bottom, 4);
    EXPECT_EQ(WriteObject(element), stored);

    TypeTree tree;
    BuildObjectTypeTree(element, tree);
    EXPECT_STREQ(tree.m_Type.c_str(), "GUITexture");
    // The names must come in the same order in which the bytes were written above.
    EXPECT_EQ(ChildNames(tree), (std::vector<std::string>{"m_GameObject", "m_Enabled", "m_Texture", "m_Color", "m_PixelInset",
                                                          "m_LeftBorder", "m_RightBorder", "m_TopBorder", "m_BottomBorder"}));
    EXPECT_TRUE(HasTypes(tree, {{"m_Texture", "PPtr<Texture>"},
                                {"m_Color", "ColorRGBA"},
                                {"m_PixelInset", "Rectf"},
                                {"m_PixelInset.height", "float"},
                                {"m_LeftBorder", "int"}}));
}
