/*
 * Drives the texture that a dynamic font fills with glyphs, from placing a single glyph to
 * uploading and drawing on a recorded device. A glyph goes into the current page, a square cell of
 * the texture, and moves on to the next page when it does not fit. When the pages run out,
 * CacheFontForText rebuilds the texture larger, up to the device maximum, and reports failure
 * beyond that. The maximum is a global capability that the tests change, so it is set before the
 * calls that depend on it. Expected positions are derived from the glyph's own quad, so they do
 * not depend on exact outlines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "Runtime/GfxDevice/GfxDeviceTestFixture.h"
#include "LogCapture.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/GfxDevice/VertexChannelBindings.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Runtime/Textures/Texture2D.h"
#include "TextTestSupport.h"

namespace
{
constexpr const char* kTooLarge =
    "Failed to generate dynamic font texture, because all the needed characters do not fit onto a single texture. "
    "Try using less text or a smaller font size.";

// Call this only after a glyph was added successfully: the count check does not stop the test, and
// back() needs an element. The reference points into the font's records, so read it before adding
// more glyphs.
const CharacterInfo& Only(const Font& font)
{
    EXPECT_EQ(font.GetCharacterRects().size(), 1u);
    return font.GetCharacterRects().back();
}

// Turns a texture fraction back into whole texels. Rounding matters because a product such as
// 8.9999 would be cut to 8 instead of 9; negative heights round the same way.
int Texels(float fraction, int size)
{
    return static_cast<int>(std::lround(fraction * static_cast<float>(size)));
}

class FontTextureTest : public testing::Test
{
protected:
    // The old maximum is saved in the initializer, before the body overwrites it. The destructor
    // restores it even when an ASSERT ends a test early, so a small limit cannot leak into later
    // tests.
    FontTextureTest() : m_SavedMax(GetGraphicsCaps().maxTextureSize) { GetGraphicsCaps().maxTextureSize = 4096; }
    ~FontTextureTest() override { GetGraphicsCaps().maxTextureSize = m_SavedMax; }

    TextTest::Objects objects;

private:
    int m_SavedMax;
};
}

TEST_F(FontTextureTest, TheFirstGlyphSitsAtTheOriginAndOpensTwoCandidates)
{
    Font& font = objects.NewDynamicFont(TextTest::kSansPath, 16);
    EXPECT_EQ(font.GetTexWidth(), 256);
    EXPECT_EQ(font.GetTexHeight(), 256);
    EXPECT_EQ(font.GetCellSize(), 128);
    ASSERT_TRUE(font.AddCharacterToTexture('l', 16, kFontStyleNormal));
    const CharacterInfo& info = Only(font);
    EXPECT_FALSE(info.flipped);
    const int w = Texels(info.uv.width, 256);
    // The uv height is stored negative, with y on the opposite edge. That is why the sign is
    // turned here and why y + height, not y, is expected at texel 0.
    const int h = -Texels(info.uv.height, 256);
    EXPECT_EQ(info.uv.x, 0.0F);
    EXPECT_EQ(Texels(info.uv.y + info.uv.height, 256), 0);
    EXPECT_EQ(w, static_cast<int>(info.vert.width));
    ASSERT_EQ(font.GetPacker().GetUsedRects().size(), 1u);
    const FontGlyphPacker::Rect used = font.GetPacker().GetUsedRects()[0];
    EXPECT_EQ(used.x, 0);
    EXPECT_EQ(used.y, 0);
    const FontGlyphPacker::Candidates& candidates = font.GetPacker().GetCandidates();
    // A placed glyph opens one spot to its right and one past its height, each a texel away as the
    // gap. A glyph 2 wide and 12 high would give {3, 0} and {0, 13}. Counting matches keeps the
    // test independent of their order.
    ASSERT_EQ(candidates.size(), 2u);
    EXPECT_EQ(std::count(candidates.begin(), candidates.end(), FontGlyphPacker::Point{w + 1, 0}), 1);
    EXPECT_EQ(std::count(candidates.begin(), candidates.end(), FontGlyphPacker::Point{0, h + 1}), 1);
    // The requested 16 is the font's own size and is recorded as 0, so a later request for either
    // 0 or 16 finds the same glyph.
    EXPECT_EQ(info.size, 0);
    EXPECT_TRUE(font.HasCharacterInTexture('l', 16, kFontStyleNormal));
}

TEST_F(FontTextureTest, AGlyphWiderThanTallIsStoredTurned)
{
    Font& font = objects.NewDynamicFont(TextTest::kSansPath, 24);
    ASSERT_TRUE(font.AddCharacterToTexture('-', 0, kFontStyleNormal));
    const CharacterInfo& info = Only(font);
    // Only the texture copy is turned; the quad keeps its drawn shape. The uv width therefore
    // matches the quad's height and the uv height matches its width.
    EXPECT_TRUE(info.flipped);
    EXPECT_GT(info.vert.width, -info.vert.height);
    EXPECT_EQ(Texels(info.uv.width, 256), static_cast<int>(-info.vert.height));
    EXPECT_EQ(-Texels(info.uv.height, 256), static_cast<int>(info.vert.width));
}

TEST_F(FontTextureTest, PaddingGrowsTheQuadAndSpacingSeparatesGlyphs)
{
    Font& font = objects.NewDynamicFont(TextTest::kSansPath, 16);
    font.SetCharacterPadding(2);
    font.SetCharacterSpacing(3);
    // The reset follows both setters and precedes the first glyph, so packing starts with the new
    // values.
    ASSERT_TRUE(font.ResetCachedTexture());
    ASSERT_TRUE(font.AddCharacterToTexture('l', 0, kFontStyleNormal));
    const FontGlyphPacker::Rect used = font.GetPacker().GetUsedRects()[0];
    const CharacterInfo& info = Only(font);
    // Spacing counts as occupied room but is not part of the image: a quad 6 texels wide takes up
    // 9, while its uv still spans 6.
    EXPECT_EQ(used.width, static_cast<int>(info.vert.width) + 3);
    EXPECT_EQ(Texels(info.uv.width, 256), static_cast<int>(info.vert.width));
    EXPECT_EQ(used.height, static_cast<int>(-info.vert.height) + 3);
}

TEST_F(FontTextureTest, TheCellFollowsTheFontSizeAndGrowthAlternatesSides)
{
    Font& font = objects.NewDynamicFont(TextTest::kSansPath, 16);
    EXPECT_EQ(font.GetCellSize(), 128);
    // 256 / 128 gives two cells along each side, hence four pages.
    const int pages = (font.GetTexHeight() / font.GetCellSize()) * (font.GetTexWidth() / font.GetCellSize());
    EXPECT_EQ(pages, 4);
    // Equal sides double the height first; when the height is already the larger, the width
    // catches up.
    const int expected[][2] = {{256, 512}, {512, 512}, {512, 1024}, {1024, 1024}};
    for (const auto& size : expected)
    {
        font.GrowCachedTexture(16);
        EXPECT_EQ(font.GetTexWidth(), size[0]);
        EXPECT_EQ(font.GetTexHeight(), size[1]);
    }
    EXPECT_EQ(font.GetCellSize(), 128);
    // The cell is worked out from the size passed in, not from the font's own 16, so one request
    // for 100 moves it from 128 to 512.
    font.GrowCachedTexture(100);
    EXPECT_EQ(font.GetCellSize(), 512);
}

TEST_F(FontTextureTest, TheLargestTextureIsTheDeviceMaximumUpTo4096)
{
    GetGraphicsCaps().maxTextureSize = 16384;
    EXPECT_EQ(Font::GetMaxTextureSize(), 4096);
    GetGraphicsCaps().maxTextureSize = 2048;
    EXPECT_EQ(Font::GetMaxTextureSize(), 2048);
}

TEST_F(FontTextureTest, AGlyphLargerThanTheCellTriesEveryPageThenFails)
{
    Font& font = objects.NewDynamicFont(TextTest::kSansPath, 4);
    EXPECT_EQ(font.GetCellSize(), 32);
    EXPECT_FALSE(font.AddCharacterToTexture('W', 120, kFontStyleNormal));
    // Cells of 32 divide the 256 texel texture into 8 * 8 = 64 pages, numbered from 0. Ending on
    // 63 shows that every page was tried before giving up, and the failed glyph leaves no record.
    EXPECT_EQ(font.GetPage(), 63);
    EXPECT_TRUE(font.GetCharacterRects().empty());
}

TEST_F(FontTextureTest, PagesFillInOrder)
{
    Font& font = objects.NewDynamicFont(TextTest::kSansPath, 4);
    // The size rises with every step, so no letter and size pair repeats and each call has to
    // place a new glyph. The loop stops as soon as the page changes; 40 is only an upper bound.
    for (int i = 0; i < 40 && font.GetPage() == 0; ++i)
        ASSERT_TRUE(font.AddCharacterToTexture('A' + i % 26, 12 + i, kFontStyleNormal));
    EXPECT_EQ(font.GetPage(), 1);
    const CharacterInfo& last = font.GetCharacterRects().back();
    // The last glyph is the first one on page 1, so it sits at that page's origin, one 32 texel
    // cell to the right.
    EXPECT_EQ(Texels(last.uv.x, 256), 32);
}

TEST_F(FontTextureTest, TextThatCannotFitFailsAndLeavesNoCharacter)
{
    GetGraphicsCaps().maxTextureSize = 512;
    Font& font = objects.NewDynamicFont(TextTest::kSansPath, 16);
    const std::u16string text = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    LogCapture log;
    EXPECT_FALSE(font.CacheFontForText(text.data(), static_cast<int>(text.size()), 160, kFontStyleNormal));
    // The whole text fails with a single message, however many of its letters found no room.
    EXPECT_EQ(log.Count(kTooLarge), 1);
    EXPECT_TRUE(font.GetCharacterRects().empty());
    EXPECT_FALSE(font.HasCharacterInTexture('A', 160, kFontStyleNormal));
    EXPECT_EQ(font.GetTexWidth(), 512);
    EXPECT_EQ(font.GetTexHeight(), 512);
    // The texture itself now has the size the packer assumes.
    ASSERT_NE(font.GetTexture(), nullptr);
    EXPECT_EQ(font.GetTexture()->GetPixelWidth(), 512);
    EXPECT_EQ(font.GetTexture()->GetPixelHeight(), 512);

    // The capture still holds the earlier failure, which would defeat the last check. The calls
    // after it show that a failed text leaves the font usable for a smaller one.
    log.Clear();
    const std::u16string small = u"Hi";
    EXPECT_TRUE(font.CacheFontForText(small.data(), 2, 0, kFontStyleNormal));
    EXPECT_TRUE(font.HasCharacterInTexture('H', 16, kFontStyleNormal));
    EXPECT_FALSE(log.Contains(kTooLarge));
}

TEST_F(FontTextureTest, ARebuildKeepsTheCharactersUsedThisFrame)
{
    Font& font = objects.NewDynamicFont(TextTest::kSansPath, 16);
    const std::u16string first = u"keep";
    ASSERT_TRUE(font.CacheFontForText(first.data(), 4, 0, kFontStyleNormal));
    // Large glyphs of a second text overflow the pages: the rebuild keeps the first text's.
    const std::u16string second = u"ABCDEFGHIJKLMNOP";
    ASSERT_TRUE(font.CacheFontForText(second.data(), static_cast<int>(second.size()), 100, kFontStyleNormal));
    EXPECT_TRUE(font.HasCharacterInTexture('k', 16, kFontStyleNormal));
    EXPECT_TRUE(font.HasCharacterInTexture('P', 100, kFontStyleNormal));
    // The area must have grown past the initial 256 * 256. Without that, no rebuild need have
    // happened and finding 'k' would prove nothing.
    EXPECT_GT(font.GetTexWidth() * font.GetTexHeight(), 256 * 256);
}

TEST_F(FontTextureTest, AnUnrenderableCodeIsRecordedEmptyAndNotCachedInTheAsciiRange)
{
    Font& font = objects.NewDynamicFont(TextTest::kSansPath, 16);
    // Adding succeeds although there is nothing to draw. The glyph has zero width, so its used
    // rectangle is just the one texel gap.
    ASSERT_TRUE(font.AddCharacterToTexture(0x7F, 0, kFontStyleNormal));
    EXPECT_EQ(font.GetCharacterWidth(0x7F), 0.0F);
    EXPECT_FALSE(font.HasCharacterInTexture(0x7F, 0, kFontStyleNormal));
    EXPECT_EQ(font.GetPacker().GetUsedRects()[0].width, 1);
}

// Uploads and draws on a recorded device.
class TextOnRecordedDeviceTest : public RecordedDeviceTest
{
protected:
    TextTest::Objects objects;
};

TEST_F(TextOnRecordedDeviceTest, NoGlyphIsWrittenOutsideTheTexture)
{
    // Set before the font is made, so the real texture can never grow beyond 256 on a side.
    caps().maxTextureSize = 256;
    Font& font = objects.NewDynamicFont(TextTest::kSansPath, 16);
    // The packer now assumes 256 x 512 while the texture is 256 x 256: glyphs of the lower
    // pages would lie outside it.
    font.GrowCachedTexture(16);
    // Drops the calls made while setting up, leaving only the uploads caused by the text.
    gl.ClearCalls();
    const std::u16string text = u"ABCDEFGHKMNOPQRSUVWXYZ";
    LogCapture log;
    EXPECT_FALSE(font.CacheFontForText(text.data(), static_cast<int>(text.size()), 110, kFontStyleNormal));
    EXPECT_TRUE(log.Contains(kTooLarge));
    int uploads = 0;
    for (const std::string& call : gl.CallsStartingWith("glTexSubImage2D"))
    {
        int target = 0, level = 0, x = 0, y = 0, w = 0, h = 0;
        // All six numbers must parse, otherwise the bounds below would be tested against the zeros
        // the variables start with.
        ASSERT_EQ(std::sscanf(call.c_str(), "glTexSubImage2D(%d, %d, %d, %d, %d, %d", &target, &level, &x, &y, &w, &h), 6);
        EXPECT_LE(x + w, 256) << call;
        EXPECT_LE(y + h, 256) << call;
        ++uploads;
    }
    // Guards against an empty loop: with no uploads the bounds checks would pass without checking
    // anything.
    EXPECT_GE(uploads, 4);
    EXPECT_EQ(font.GetTexture()->GetPixelHeight(), 256);
}

TEST_F(TextOnRecordedDeviceTest, ALayoutIsDrawnOnceThroughTheDynamicBuffer)
{
    Font& font = objects.NewDynamicFont(TextTest::kSansPath, 16);
    TextLayoutSettings settings;
    settings.fontID = font.GetInstanceID();
    settings.richText = true;
    // The material tag puts 'c' into a second submesh while 'a' and 'b' stay in the first. That
    // split is what makes the single draw call below worth checking.
    TextMeshGenerator& generator = *TextMeshGenerator::Get(TextTest::Text(u"ab<material=1>c</material>"), settings);
    ASSERT_EQ(generator.GetMesh()->GetSubMeshCount(), 2u);
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, 1);
    channels.Bind(kShaderChannelColor, 2);
    channels.Bind(kShaderChannelTexCoord0, 5);
    gl.ClearCalls();
    generator.Render(channels);
    const std::vector<std::string> draws = gl.CallsStartingWith("glDrawElements");
    ASSERT_EQ(draws.size(), 1u);
    // Every submesh's triangles in the one draw: three letters of six indices.
    EXPECT_EQ(draws[0].find(Call("glDrawElements", GL_TRIANGLES, 18, GL_UNSIGNED_SHORT).substr(0, 22)), 0u);
    TextMeshGenerator::Flush();
}
