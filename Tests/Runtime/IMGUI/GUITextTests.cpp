/*
 * Checks GUI text by drawing it and measuring the lit pixels, and by reading and writing its
 * stored bytes. MakeText puts an element on a new game object, and DrawnBox renders the layer,
 * reads the target back and returns the box around the bright pixels. Most drawing tests change
 * one property between two calls of DrawnBox and compare the boxes, so the order of setters and
 * draws matters. The text is a solid block, which makes the box follow the character cell closely.
 */
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <vector>

#include "GUITestFixture.h"
#include "LogCapture.h"
#include "Runtime/IMGUI/GUIText.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/TypeTrees/BuildTypeTree.h"
#include "Runtime/Serialize/TypeTrees/TypeTree.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Support/SerializeRoundTrip.h"
#include "Support/TypeTreeAssertions.h"

namespace
{
// U+2588, a block that fills the character cell.
constexpr const char* kBlock = "\xE2\x96\x88";

// The box of the pixels brighter than half, in pixels from the bottom left; empty when none.
struct Box
{
    // The minimums start beyond any pixel and the maximums at -1, so the first bright pixel sets
    // all four and an untouched box is recognised by its negative maxX.
    int minX = 1 << 20, minY = 1 << 20, maxX = -1, maxY = -1;
    bool Empty() const { return maxX < 0; }
    // The last pixel reaches to its index plus one: pixels 60 to 67 have their centre at (60 + 67
    // + 1) / 2 = 64.
    float CentreX() const { return (minX + maxX + 1) / 2.0F; }
    float CentreY() const { return (minY + maxY + 1) / 2.0F; }
    // Counts both ends, so pixels 60 to 67 are 8 wide. An empty box gives a large negative number,
    // so Empty has to be asked first where that matters.
    int Width() const { return maxX - minX + 1; }
    int Height() const { return maxY - minY + 1; }
};

class GUITextTest : public GUITestFixture
{
protected:
    GUIText& MakeText(const Vector3f& position, const char* text = kBlock)
    {
        GUIText& element = Add<GUIText>(MakeGameObject(position));
        element.SetText(text);
        return element;
    }
    Box DrawnBox()
    {
        RenderLayer();
        std::vector<uint8_t> pixels(static_cast<size_t>(kTargetSize) * kTargetSize * 4);
        // Rows come from the bottom up, so y here runs the same way as the viewport position and
        // the screen rectangle.
        glReadPixels(0, 0, kTargetSize, kTargetSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        Box box;
        for (int y = 0; y < kTargetSize; ++y)
        {
            for (int x = 0; x < kTargetSize; ++x)
            {
                // Looks at the red byte alone, which is enough for light text on the black target;
                // a text colour without red would count as nothing drawn.
                if (pixels[(static_cast<size_t>(y) * kTargetSize + x) * 4] <= 128)
                    continue;
                box.minX = std::min(box.minX, x);
                box.maxX = std::max(box.maxX, x);
                box.minY = std::min(box.minY, y);
                box.maxY = std::max(box.maxY, y);
            }
        }
        return box;
    }
};
}

TEST_F(GUITextTest, AMiddleCentreTextIsCentredOnItsPositionInWholePixels)
{
    GUIText& text = MakeText(Vector3f(0.5F, 0.5F, 0.0F));
    text.SetAnchor(kMiddleCenter);
    const Box centred = DrawnBox();
    ASSERT_FALSE(centred.Empty());
    // Half of the 128 pixel target is 64. One pixel of slack allows for a block with an odd size.
    EXPECT_NEAR(centred.CentreX(), 64.0F, 1.0F);
    EXPECT_NEAR(centred.CentreY(), 64.0F, 1.0F);
    // The rectangle is the drawn one.
    const Rectf rect = text.GetScreenRect(camera->GetPixelRect());
    EXPECT_NEAR(rect.x, static_cast<float>(centred.minX), 1.0F);
    EXPECT_NEAR(rect.y, static_cast<float>(centred.minY), 1.0F);
    EXPECT_NEAR(rect.width, static_cast<float>(centred.Width()), 1.5F);
    EXPECT_NEAR(rect.height, static_cast<float>(centred.Height()), 1.5F);

    // A position less than half a pixel away rounds to the same pixels.
    text.GetGameObject()->GetTransform()->SetPosition(Vector3f(0.5F + 0.3F / kTargetSize, 0.5F - 0.3F / kTargetSize, 0.0F));
    // The shift is 0.3 pixel each way, which puts the position at 64.3 and 63.7; both round to 64.
    const Box nudged = DrawnBox();
    EXPECT_EQ(nudged.minX, centred.minX);
    EXPECT_EQ(nudged.minY, centred.minY);
}

TEST_F(GUITextTest, ThePixelOffsetMovesOnlyPixelCorrectText)
{
    GUIText& text = MakeText(Vector3f(0.5F, 0.5F, 0.0F));
    const Box before = DrawnBox();
    text.SetPixelOffset(Vector2f(10.0F, -5.0F));
    const Box moved = DrawnBox();
    // Compared exactly, as the offset is in whole pixels. The negative y moves the text down
    // because y counts from the bottom.
    EXPECT_EQ(moved.minX, before.minX + 10);
    EXPECT_EQ(moved.minY, before.minY - 5);

    text.SetPixelCorrect(false);
    text.SetPixelOffset(Vector2f(0.0F, 0.0F));
    // Measured anew with no offset, since turning pixel correction off can itself change the size
    // and place of the text.
    const Box scaled = DrawnBox();
    text.SetPixelOffset(Vector2f(10.0F, -5.0F));
    const Box unmoved = DrawnBox();
    EXPECT_EQ(unmoved.minX, scaled.minX);
    EXPECT_EQ(unmoved.minY, scaled.minY);
}

TEST_F(GUITextTest, TheTransformScaleSizesOnlyScaledText)
{
    GUIText& text = MakeText(Vector3f(0.25F, 0.75F, 0.0F));
    const Box pixelCorrect = DrawnBox();
    text.GetGameObject()->GetTransform()->SetLocalScale(Vector3f(2.0F, 2.0F, 1.0F));
    const Box stillPixelCorrect = DrawnBox();
    EXPECT_EQ(stillPixelCorrect.Width(), pixelCorrect.Width());
    EXPECT_EQ(stillPixelCorrect.Height(), pixelCorrect.Height());

    text.SetPixelCorrect(false);
    const Box doubled = DrawnBox();
    text.GetGameObject()->GetTransform()->SetLocalScale(Vector3f(1.0F, 1.0F, 1.0F));
    // The scale stays at 1 from here on, because the rectangle below is compared with this box.
    const Box single = DrawnBox();
    ASSERT_FALSE(single.Empty());
    // Rounding at both edges, doubled for the single box, is why two pixels are allowed.
    EXPECT_NEAR(doubled.Width(), 2.0F * single.Width(), 2.0F);
    EXPECT_NEAR(doubled.Height(), 2.0F * single.Height(), 2.0F);
    // Its rectangle follows the scaled drawing too.
    const Rectf rect = text.GetScreenRect(camera->GetPixelRect());
    EXPECT_NEAR(rect.height, static_cast<float>(single.Height()), 1.5F);
}

TEST_F(GUITextTest, TheMaterialFallsBackToTheFontsThenTheBuiltinFontsMaterial)
{
    GUIText& text = MakeText(Vector3f(0.5F, 0.5F, 0.0F));
    Font* font = nullptr;
    Tamso::Material* material = nullptr;
    // The element has neither a font nor a material of its own here, so both come from the
    // built-in lookup.
    text.GetFontAndMaterial(font, material);
    EXPECT_EQ(font, &BuiltinFont());
    EXPECT_EQ(material, &BuiltinFontMaterial());

    Tamso::Material& own = static_cast<Tamso::Material&>(
        Track(*Tamso::Material::CreateMaterialCopy(BuiltinFontMaterial(), kNoHideFlags)));
    // A material set on the element wins over that of the font.
    text.SetMaterial(&own);
    EXPECT_EQ(text.GetMaterial(), &own);

    // Without the built-in font, or with one that has no material, nothing is drawn.
    text.SetMaterial(nullptr);
    // The element's own material has been cleared first, so the only source left is the built-in
    // font, which can't be found now.
    SetBuiltinResourcesAvailable(false);
    {
        const LogCapture log;
        EXPECT_EQ(text.GetMaterial(), nullptr);
        EXPECT_TRUE(DrawnBox().Empty());
        EXPECT_TRUE(log.Contains("Couldn't load default font!"));
    }
    SetBuiltinResourcesAvailable(true);
    // The font is found again but has no material. This changes the fixture's font, which SetUp
    // makes afresh for each test.
    BuiltinFont().SetMaterial(nullptr);
    {
        const LogCapture log;
        // Both variables still hold the pointers from the first call, so the null checks show that
        // the call overwrites them. The font comes back null too, although it exists: the caller
        // gets both or neither.
        text.GetFontAndMaterial(font, material);
        EXPECT_EQ(font, nullptr);
        EXPECT_EQ(material, nullptr);
        EXPECT_TRUE(log.Contains("Couldn't load default font material!"));
    }
}

TEST_F(GUITextTest, AnEmptyTextHasNoRectangleAndACentredTextsRectangleStartsAtItsLeftEdge)
{
    GUIText& empty = MakeText(Vector3f(0.5F, 0.5F, 0.0F), "");
    // The whole rectangle is zero, not an empty one at the element's position of 64, 64.
    EXPECT_EQ(empty.GetScreenRect(camera->GetPixelRect()), Rectf(0.0F, 0.0F, 0.0F, 0.0F));

    // The first line has two blocks and the second one, so the centred second line starts further
    // right and the left edge must come from the longer line.
    const std::string twoLines = std::string(kBlock) + kBlock + "\n" + kBlock;
    GUIText& text = MakeText(Vector3f(0.25F, 0.75F, 0.0F), twoLines.c_str());
    text.SetAlignment(kAlignCenter);
    const Box drawn = DrawnBox();
    const Rectf rect = text.GetScreenRect(camera->GetPixelRect());
    EXPECT_NEAR(rect.x, static_cast<float>(drawn.minX), 1.0F);
    // The right edge lies one past the last lit pixel, and the same holds for the top edge below.
    EXPECT_NEAR(rect.x + rect.width, static_cast<float>(drawn.maxX + 1), 1.5F);
    EXPECT_NEAR(rect.y + rect.height, static_cast<float>(drawn.maxY + 1), 1.5F);
}

TEST_F(GUITextTest, TheStoredFormKeepsTheFieldOrderWithoutTrailingAlignment)
{
    ByteWriter bytes;
    bytes.Int(0).Int(0).Bool(true).Align();  // m_GameObject, m_Enabled
    // Anchor and alignment take two bytes each, low byte first: 7, 0 is anchor 7 and 2, 0 is
    // alignment 2.
    bytes.String("Go").Byte(7).Byte(0).Byte(2).Byte(0);
    // Pixel offset x and y, line spacing, tab size.
    bytes.Float(10.0F).Float(-5.0F).Float(1.5F).Float(8.0F);
    bytes.Int(0).Int(0).Int(0).Int(0);  // m_Font, m_Material
    // Font size, style, colour, then the two flags. The colour's bytes are 00 FF 00 FF from the
    // lowest up, which is opaque green. No padding follows the flags, so the stored form ends
    // right after them.
    bytes.Int(20).Int(1).UInt(0xFF00FF00u).Bool(false).Bool(true);
    const std::vector<uint8_t> stored = bytes.Bytes();

    GUIText& text = static_cast<GUIText&>(Track(*Object::Produce(ClassID(GUIText), 0, kMemBaseObject, kCreateObjectDefault)));
    text.Reset();
    // The reader must use up exactly the bytes given; one field or padding too many would change
    // the count.
    EXPECT_EQ(ReadObject(text, stored), stored.size());
    EXPECT_EQ(text.GetText(), "Go");
    EXPECT_EQ(text.GetAnchor(), 7);
    EXPECT_EQ(text.GetAlignment(), 2);
    EXPECT_EQ(text.GetPixelOffset(), Vector2f(10.0F, -5.0F));
    EXPECT_EQ(text.GetLineSpacing(), 1.5F);
    EXPECT_EQ(text.GetTabSize(), 8.0F);
    EXPECT_EQ(text.GetFontSize(), 20);
    EXPECT_EQ(text.GetFontStyle(), 1);
    EXPECT_EQ(text.GetColor(), ColorRGBA32(0x00, 0xFF, 0x00, 0xFF));
    EXPECT_FALSE(text.GetPixelCorrect());
    EXPECT_TRUE(text.GetRichText());
    // Writing gives back the same bytes, so no field is lost or moved, including those without a
    // getter check above.
    EXPECT_EQ(WriteObject(text), stored);

    TypeTree tree;
    BuildObjectTypeTree(text, tree);
    EXPECT_EQ(tree.m_Version, 3);
    // A dotted name reaches into a field: m_PixelOffset.x is the float inside the vector.
    EXPECT_TRUE(HasTypes(tree, {{"m_Text", "string"},
                                {"m_Anchor", "SInt16"},
                                {"m_PixelOffset", "Vector2f"},
                                {"m_PixelOffset.x", "float"},
                                {"m_Font", "PPtr<Font>"},
                                {"m_Material", "PPtr<Material>"},
                                {"m_FontSize", "int"},
                                {"m_Color", "ColorRGBA"},
                                {"m_PixelCorrect", "bool"},
                                {"m_RichText", "bool"}}));
}
