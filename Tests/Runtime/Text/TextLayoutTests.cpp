/*
 * Checks the numbers a text layout produces: cursor points, quad corners, triangles and the
 * bounding rectangle, and then how finished layouts are cached. Layout asks TextMeshGenerator::Get
 * for a generator, filling in the fixture's bitmap font when the settings name none, and Corner
 * picks vertices out of its mesh. The letters' fixed width makes each expected position a sum that
 * can be done by hand. The generators live in a static cache, so the fixtures flush it before the
 * fonts and the time manager go away.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "TextTestSupport.h"

namespace
{
// Layouts with a bitmap font whose letters and space are 10 pixels wide on 12-pixel lines.
class TextLayoutTest : public testing::Test
{
protected:
    TextLayoutTest() : font(objects.NewBitmapFont(10.0F, 12.0F)) {}
    // The destructor body runs before the members are destroyed, so the cached generators are gone
    // before objects deletes their fonts.
    ~TextLayoutTest() override { TextMeshGenerator::Flush(); }

    TextMeshGenerator& Layout(const std::u16string& text, TextLayoutSettings settings = {})
    {
        // A font ID of 0 counts as not set; tests with a font of their own pass its instance ID.
        if (settings.fontID == 0)
            settings.fontID = font.GetInstanceID();
        return *TextMeshGenerator::Get(TextTest::Text(text), settings);
    }
    // Every character owns four vertices in text order. Corner 0 is the upper left, 1 the upper
    // right, 2 the lower right and 3 the lower left, with y growing downwards.
    static Vector3f Corner(const TextMeshGenerator& generator, int character, int corner)
    {
        return generator.GetMesh()->GetVertexBegin()[4 * character + corner];
    }

    // Must stay declared before font, whose initializer calls NewBitmapFont on it.
    TextTest::Objects objects;
    Font& font;
};

TextLayoutSettings Aligned(int alignment)
{
    TextLayoutSettings settings;
    settings.alignment = alignment;
    return settings;
}

TextLayoutSettings Wrapped(float width)
{
    TextLayoutSettings settings;
    settings.wrapWidth = width;
    return settings;
}
}

TEST_F(TextLayoutTest, EmptyTextIsOneLineBreak)
{
    const TextMeshGenerator& generator = Layout(u"");
    // The layout ends with one extra quad for the closing line break, so n characters give 4 * (n
    // + 1) vertices, here 4.
    EXPECT_EQ(generator.GetMesh()->GetVertexCount(), 4u);
    EXPECT_EQ(generator.GetRect(), Rectf(0.0F, 0.0F, 0.0F, 12.0F));
    ASSERT_EQ(generator.GetCursorPoints().size(), 1u);
    EXPECT_EQ(generator.GetCursorPoints()[0], Vector2f(0.0F, 0.0F));
}

TEST_F(TextLayoutTest, QuadsFollowThePenWithTwoTrianglesEach)
{
    const TextMeshGenerator& generator = Layout(u"ab");
    const Mesh& mesh = *generator.GetMesh();
    // Two letters and the closing quad make 12 vertices, but the 12 indices below cover the
    // letters alone, as the closing quad has no triangles.
    EXPECT_EQ(mesh.GetVertexCount(), 12u);
    EXPECT_EQ(mesh.GetVertexData().GetVertexSize(), 24u);
    EXPECT_EQ(Corner(generator, 1, 0), Vector3f(10.0F, 0.0F, 0.0F));
    // The quad is 2 pixels narrower than the advance: it starts at 10 and is 8 wide, so it ends at
    // 18.
    EXPECT_EQ(Corner(generator, 1, 1), Vector3f(18.0F, 0.0F, 0.0F));
    EXPECT_EQ(Corner(generator, 1, 2), Vector3f(18.0F, 12.0F, 0.0F));
    EXPECT_EQ(Corner(generator, 1, 3), Vector3f(10.0F, 12.0F, 0.0F));
    dynamic_array<uint32_t> triangles;
    mesh.GetTriangles(triangles, 0);
    const uint32_t expected[] = {1, 2, 0, 2, 3, 0, 5, 6, 4, 6, 7, 4};
    ASSERT_EQ(triangles.size(), 12u);
    for (size_t i = 0; i < 12; ++i)
        EXPECT_EQ(triangles[i], expected[i]) << i;
    // Vertex 4 is the upper left corner of 'b', whose column in the font's texture starts at 98 /
    // 128; the top edge of a glyph has uv y 1.
    const Vector2f uv = mesh.GetUvBegin(0)[4];
    EXPECT_FLOAT_EQ(uv.x, 'b' / 128.0F);
    EXPECT_FLOAT_EQ(uv.y, 1.0F);
    EXPECT_EQ(generator.GetRect(), Rectf(0.0F, 0.0F, 20.0F, 12.0F));
}

TEST_F(TextLayoutTest, AlignmentShiftsEachLine)
{
    // The 20-pixel line is centred on x 0, so it runs from -10 to 10 and the second cursor point
    // falls on 0.
    const TextMeshGenerator& centred = Layout(u"ab", Aligned(kAlignCenter));
    EXPECT_EQ(centred.GetRect().x, -10.0F);
    EXPECT_EQ(Corner(centred, 0, 0).x, -10.0F);
    EXPECT_EQ(centred.GetCursorPoints()[1].x, 0.0F);
    // Lines end at x 0 and start at minus their own widths, -20 and -30. The line break takes
    // index 2, so character 3 is the first of the second line.
    const TextMeshGenerator& right = Layout(u"ab\nabc", Aligned(kAlignRight));
    EXPECT_EQ(right.GetRect(), Rectf(-30.0F, 0.0F, 30.0F, 24.0F));
    EXPECT_EQ(Corner(right, 0, 0).x, -20.0F);
    EXPECT_EQ(Corner(right, 3, 0).x, -30.0F);
}

TEST_F(TextLayoutTest, AWordLongerThanTheWrapWidthBreaksAtItsFirstOverflowingCharacter)
{
    // Three letters reach 30; the fourth would reach 40, past 35, and starts the next line.
    // Characters 3 and 6 therefore open lines two and three, and three lines are 36 high.
    const TextMeshGenerator& generator = Layout(u"abcdefgh", Wrapped(35.0F));
    EXPECT_EQ(generator.GetCursorPoints()[3], Vector2f(0.0F, 12.0F));
    EXPECT_EQ(Corner(generator, 3, 0), Vector3f(0.0F, 12.0F, 0.0F));
    EXPECT_EQ(Corner(generator, 2, 0), Vector3f(20.0F, 0.0F, 0.0F));
    EXPECT_EQ(generator.GetCursorPoints()[6], Vector2f(0.0F, 24.0F));
    EXPECT_EQ(generator.GetRect().height, 36.0F);
}

TEST_F(TextLayoutTest, WrappingMovesTheWholeWordAfterASpace)
{
    // The 'd' would end at 50, past 45, and takes the 'c' before it along: 'c' lands at x 0 and
    // 'd' at x 10 of the second line.
    const TextMeshGenerator& generator = Layout(u"ab cd", Wrapped(45.0F));
    EXPECT_EQ(generator.GetCursorPoints()[3], Vector2f(0.0F, 12.0F));
    EXPECT_EQ(Corner(generator, 4, 0), Vector3f(10.0F, 12.0F, 0.0F));
    EXPECT_EQ(Corner(generator, 1, 0), Vector3f(10.0F, 0.0F, 0.0F));
}

TEST_F(TextLayoutTest, TrailingSpacesDoNotCountButLeadingOnesDo)
{
    // Four advances would be 40, but the two spaces at the line's end are left out of the width.
    EXPECT_EQ(Layout(u"ab  ").GetRect().width, 20.0F);
    EXPECT_EQ(Layout(u"  ab").GetRect().width, 40.0F);
    EXPECT_EQ(Layout(u"a b").GetRect().width, 30.0F);
}

TEST_F(TextLayoutTest, TabsMoveToTheNextStop)
{
    TextLayoutSettings settings;
    settings.tabSize = 4.0F;
    settings.fontID = objects.NewBitmapFont(3.0F, 12.0F).GetInstanceID();
    // With stops every 4 pixels, a pen at 3 moves on to 4.
    EXPECT_EQ(Layout(u"a\tb", settings).GetCursorPoints()[2].x, 4.0F);
    settings.fontID = objects.NewBitmapFont(4.0F, 12.0F).GetInstanceID();
    // A pen already on a stop goes to the following one, here from 4 to 8.
    EXPECT_EQ(Layout(u"a\tb", settings).GetCursorPoints()[2].x, 8.0F);
    settings.tabSize = 0.0F;
    // A tab size of 0 leaves the pen where it is, after the 4 pixels of 'a'.
    EXPECT_EQ(Layout(u"a\tb", settings).GetCursorPoints()[2].x, 4.0F);
}

TEST_F(TextLayoutTest, PixelCorrectLayoutsRoundTheAdvance)
{
    TextLayoutSettings settings;
    settings.pixelCorrect = true;
    settings.fontID = objects.NewBitmapFont(2.6F, 12.0F).GetInstanceID();
    const TextMeshGenerator& generator = Layout(u"aa", settings);
    // The advance of 2.6 is rounded per character, so two letters measure 6; rounding the sum of
    // 5.2 would give 5.
    EXPECT_EQ(generator.GetCursorPoints()[1].x, 3.0F);
    EXPECT_EQ(generator.GetRect().width, 6.0F);
}

TEST_F(TextLayoutTest, KerningMovesThePen)
{
    // The pair's value is added to the advance before the second letter: 10 - 3 = 7.
    font.SetKerningValues({{{'a', 'b'}, -3.0F}});
    const TextMeshGenerator& generator = Layout(u"ab");
    EXPECT_EQ(Corner(generator, 1, 0).x, 7.0F);
}

TEST_F(TextLayoutTest, TagCharactersGetEmptyQuadsAndKeepTheCursorAtTheOrigin)
{
    Font& dynamic = objects.NewDynamicFont(TextTest::kSansPath, 16);
    TextLayoutSettings settings;
    settings.fontID = dynamic.GetInstanceID();
    settings.richText = true;
    const TextMeshGenerator& styled = Layout(u"a<b>b</b>", settings);
    settings.richText = false;
    const TextMeshGenerator& plain = Layout(u"ab", settings);
    // In the styled text the letters are characters 0 and 4; the other seven belong to the tags
    // and keep their indices, so cursor positions still match the source text.
    for (const int tag : {1, 2, 3, 5, 6, 7, 8})
    {
        EXPECT_EQ(styled.GetCursorPoints()[tag], Vector2f(0.0F, 0.0F)) << tag;
        EXPECT_EQ(Corner(styled, tag, 0), Corner(styled, tag, 2)) << tag;
    }
    // The opening tag does not move the pen, so the bold letter starts where the plain one does.
    EXPECT_EQ(styled.GetCursorPoints()[4], plain.GetCursorPoints()[1]);
    const float boldWidth = Corner(styled, 4, 1).x - Corner(styled, 4, 0).x;
    const float plainWidth = Corner(plain, 1, 1).x - Corner(plain, 1, 0).x;
    EXPECT_GT(boldWidth, plainWidth);
    dynamic_array<uint32_t> triangles;
    styled.GetMesh()->GetTriangles(triangles, 0);
    EXPECT_EQ(triangles.size(), 12u);
}

TEST_F(TextLayoutTest, MaterialIndicesChooseSubmeshesAndOnlyEightExist)
{
    TextLayoutSettings settings;
    settings.richText = true;
    const TextMeshGenerator& two = Layout(u"a<material=2>b</material>", settings);
    // The count is the highest index used plus one, so submesh 1 exists although no character uses
    // it.
    ASSERT_EQ(two.GetMesh()->GetSubMeshCount(), 3u);
    dynamic_array<uint32_t> triangles;
    two.GetMesh()->GetTriangles(triangles, 2);
    ASSERT_EQ(triangles.size(), 6u);
    // The tag's 12 characters follow the 'a', which makes 'b' character 13 with first vertex 52; a
    // quad's third index is its first vertex.
    EXPECT_EQ(triangles[2], 4u * 13u);
    // Indices 0 to 7 are valid. One outside that range is reported and the text stays in submesh
    // 0, which leaves a count of 1.
    for (const char16_t* text : {u"<material=8>a</material>", u"<material=-1>a</material>", u"<quad material=9>"})
    {
        LogCapture log;
        const TextMeshGenerator& generator = Layout(text, settings);
        EXPECT_TRUE(log.Contains("Only 8 materials are allowed per TextMesh.")) << std::string(text, text + 5);
        EXPECT_EQ(generator.GetMesh()->GetSubMeshCount(), 1u);
    }
}

TEST_F(TextLayoutTest, AnImageQuadTakesTheLastCharacterOfItsTag)
{
    font.SetAscent(10.0F);
    TextLayoutSettings settings;
    settings.richText = true;
    const TextMeshGenerator& generator = Layout(u"<quad width=0.5>a", settings);
    const int last = 15;  // the tag's '>'
    EXPECT_EQ(Corner(generator, last, 0), Vector3f(0.0F, 0.0F, 0.0F));
    // The image is half as wide as it is high, and the next character's pen starts at its right
    // edge, x 5.
    EXPECT_EQ(Corner(generator, last, 2), Vector3f(5.0F, 10.0F, 0.0F));
    EXPECT_EQ(Corner(generator, 16, 0).x, 5.0F);
    EXPECT_EQ(generator.GetMesh()->GetUvBegin(0)[4 * last + 1], Vector2f(0.5F, 1.0F));
}

TEST_F(TextLayoutTest, TheTextOffsetPlacesTheTextByItsAnchor)
{
    const Rectf rect(10.0F, 20.0F, 100.0F, 50.0F);
    const struct
    {
        // The anchor picks a point of the rectangle. Across, the text's width plays no part: right
        // is 10 + 100 = 110. Down, its height of 12 is taken off: the middle is 20 + (50 - 12) / 2
        // = 39 and the bottom 20 + 50 - 12 = 58.
        int anchor;
        Vector2f offset;
    } cases[] = {{kUpperLeft, {10.0F, 20.0F}},   {kUpperRight, {110.0F, 20.0F}}, {kMiddleCenter, {60.0F, 39.0F}},
                 {kLowerCenter, {60.0F, 58.0F}}, {kLowerRight, {110.0F, 58.0F}}};
    for (const auto& c : cases)
    {
        TextLayoutSettings settings;
        settings.anchor = c.anchor;
        EXPECT_EQ(Layout(u"ab", settings).GetTextOffset(rect), c.offset) << c.anchor;
    }
    const TextMeshGenerator& generator = Layout(u"ab");
    EXPECT_EQ(generator.GetCursorPosition(rect, 1), Vector2f(20.0F, 20.0F));
    // Indices outside the text are clamped: -4 gives the first point and 99 the last, 20 pixels
    // along.
    EXPECT_EQ(generator.GetCursorPosition(rect, -4), Vector2f(10.0F, 20.0F));
    EXPECT_EQ(generator.GetCursorPosition(rect, 99), Vector2f(30.0F, 20.0F));
}

TEST_F(TextLayoutTest, ThePointNearestACursorPositionIsFound)
{
    font.SetFontSize(12);
    const TextMeshGenerator& generator = Layout(u"abc\nde");
    const Rectf rect(0.0F, 0.0F, 200.0F, 100.0F);
    const struct
    {
        // The y picks the line and the x the nearest cursor point on it: 14 is closer to 10 and 16
        // closer to 20. Points beyond a line's ends give its first or last index, and one above
        // the text falls to the first line.
        Vector2f point;
        int index;
    } cases[] = {{{14.0F, 5.0F}, 1}, {{16.0F, 5.0F}, 2}, {{-50.0F, 5.0F}, 0}, {{500.0F, 5.0F}, 3},
                 {{12.0F, 15.0F}, 5}, {{3.0F, 15.0F}, 4}, {{90.0F, 18.0F}, 6}, {{5.0F, -30.0F}, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(generator.GetCursorIndexAtPosition(rect, c.point), c.index) << c.point.x << ", " << c.point.y;
}

// The cache of layouts over frames of the time manager.
class TextCacheTest : public TextLayoutTest
{
protected:
    TextCacheTest()
    {
        m_Time = static_cast<TimeManager*>(Object::Produce(ClassID(TimeManager), 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerPtrInContext(kTimeManagerSlot, m_Time);
    }
    ~TextCacheTest() override
    {
        // Generators go first, then the context slot is cleared, so that nothing reaches the
        // manager through it once it is deleted.
        TextMeshGenerator::Flush();
        SetManagerPtrInContext(kTimeManagerSlot, nullptr);
        DestroyAndDeleteObject(m_Time);
    }
    void NextFrame()
    {
        // The frame must advance before the expiry, which judges a generator by the frames passed
        // since it was last asked for.
        m_Time->Update();
        TextMeshGenerator::ExpireUnused();
    }

private:
    TimeManager* m_Time = nullptr;
};

TEST_F(TextCacheTest, TheSameTextAndSettingsGiveTheSameGenerator)
{
    TextMeshGenerator* const first = &Layout(u"same");
    EXPECT_EQ(&Layout(u"same"), first);
    TextLayoutSettings other;
    // One step of alpha is enough to make a different cache key, as is the case of a letter.
    other.color = ColorRGBA32(255, 255, 255, 254);
    EXPECT_NE(&Layout(u"same", other), first);
    EXPECT_NE(&Layout(u"Same"), first);
    EXPECT_EQ(TextMeshGenerator::GetCacheSize(), 3u);
}

TEST_F(TextCacheTest, AGeneratorNotAskedForInSixFramesIsGone)
{
    TextMeshGenerator* const stays = &Layout(u"stays");
    Layout(u"goes");
    // Asking again each frame renews one generator, while the other reaches an age of five frames
    // and is still cached; the sixth frame removes it.
    for (int frame = 0; frame < 5; ++frame)
    {
        NextFrame();
        EXPECT_EQ(&Layout(u"stays"), stays);
    }
    EXPECT_EQ(TextMeshGenerator::GetCacheSize(), 2u);
    NextFrame();
    ASSERT_EQ(TextMeshGenerator::GetCacheSize(), 1u);
    EXPECT_EQ(&Layout(u"stays"), stays);
}

TEST_F(TextCacheTest, AnchorNineMatchesAnyAnchor)
{
    TextLayoutSettings settings;
    settings.anchor = kLowerRight;
    settings.alignment = kAlignFromAnchor;
    TextMeshGenerator* const placed = &Layout(u"any", settings);
    // The alignment is worked out from the anchor before it is stored, so the settings hold the
    // resolved value.
    EXPECT_EQ(placed->GetSettings().alignment, kAlignRight);
    TextLayoutSettings any;
    any.anchor = kAnyAnchor;
    // The wildcard finds the layout cached for the lower right; when the cache has no match, as
    // for the next text, a new layout takes the upper left.
    EXPECT_EQ(&Layout(u"any", any), placed);
    TextMeshGenerator* const fresh = &Layout(u"new", any);
    EXPECT_EQ(fresh->GetSettings().anchor, kUpperLeft);
}

TEST_F(TextCacheTest, ABitmapFontIgnoresSizeAndStyleWithAWarning)
{
    TextLayoutSettings settings;
    settings.size = 30;
    settings.style = kFontStyleBold;
    LogCapture log;
    TextMeshGenerator* const generator = &Layout(u"abc", settings);
    EXPECT_EQ(log.Count("Font size and style overrides are only supported for dynamic fonts."), 1);
    // The overrides are cleared in the stored settings, yet the same request finds this generator
    // again, without a second warning.
    EXPECT_EQ(generator->GetSettings().size, 0);
    EXPECT_EQ(&Layout(u"abc", settings), generator);
    EXPECT_EQ(log.Count("Font size and style overrides are only supported for dynamic fonts."), 1);
}
